// The classroom, school level 6: ten tasks on the tool tray, one after the
// other. Wipe the main table with the towel; drop ten pieces of litter into
// the dustbin; soap the three tables and two chairs with the sponge (41
// foam spots); wipe the foam away with the towel; mend the broken chair in
// its popup (the leg, then two cuts stitched); wipe the board with the
// duster; mend the globe in its popup from seven pieces; clean three dusty
// spots on the wall; vacuum six patches of floor dirt; paint over the crack
// in the wall. The end celebration shows the next button, which stores 7 in
// WhichLevel and whichLevelSelected and leads to Loading_AD.
//
// The state of each target lives in its own properties, which tests and
// dumps read back: opacity for the dirt (255 down to 0), the litter and the
// globe thumbnails (kWaiting, kInHand, kDone) and the stitch marks; opacity,
// rotation and tag for a foam spot (254 and scale 0 until soaped, 255 once
// soaped, rotation 1 once wiped, tag 1 once its bubbles played); scale and
// opacity for the floor dirt.
#pragma once

#include <array>
#include <cstdint>

#include "rooms/tooltray/ToolTray.h"

namespace eng {
class ParticleEmitter;
}

class SchoolCleaning : public ToolTray {
  public:
    // The stages, by the numbers the tasks are told with: even ones wait,
    // odd ones work, except the bridges 4, 13 and 18 noted below.
    enum Stage : int {
        kTowelForTable = 0,
        kWipingTable = 1,
        kLitterWaits = 2,
        kDraggingLitter = 3,
        // 0.8 s after a drop, then (after the tenth piece) the sponge.
        kSpongeWaits = 4,
        kSoaping = 5,
        kTowelForFoam = 6,
        kWipingFoam = 7,
        kBrokenChairWaits = 8,
        kChairLegWaits = 9,
        kDraggingLeg = 10,
        kNeedleWaits = 11,
        kStitching = 12,
        kStitchRunning = 13,
        kDusterWaits = 14,
        kWipingBoard = 15,
        kGlobeWaits = 16,
        kDraggingGlobePiece = 17,
        // 0.5 s after a fitted piece, then (after the seventh) the cleaner.
        kDustCleanerWaits = 18,
        kCleaningWallDust = 19,
        kNozzleWaits = 20,
        kVacuuming = 21,
        kPaintWaits = 22,
        kPainting = 23,
        kFinished = 24,
    };

    static constexpr int kLitter = 10;
    static constexpr int kFoamSpots = 41;
    // The foam task ends when this many spots are wiped.
    static constexpr int kFoamWiped = 35;
    static constexpr int kContactsToSoap = 40;
    static constexpr int kGlobePieces = 7;
    static constexpr int kWallDusts = 3;
    static constexpr int kFloorDirts = 6;
    static constexpr std::uint8_t kWaiting = 255;
    static constexpr std::uint8_t kInHand = 254;
    static constexpr std::uint8_t kDone = 253;

    static eng::Scene* createScene();
    static SchoolCleaning* create();
    bool init() override;

    // The end celebration; the elapsed time is not read.
    void end_particle(float dt);

    int floorDirtCounter() const { return floorDirt_; }
    int contacts(int spot) const { return contacts_[spot]; }

    // What the scene holds, for the hosts' and tests' eyes; number k of a
    // row stands at index k - 1.
    eng::Sprite* wallCrack = nullptr;
    std::array<eng::Sprite*, kWallDusts> wallDusts{};
    std::array<eng::Sprite*, kWallDusts> redRings{};
    eng::Sprite* boardDirt = nullptr;
    eng::Sprite* dusterThumb = nullptr;
    eng::Sprite* mainTable = nullptr;
    eng::Sprite* mainTableOverlay = nullptr;
    eng::Sprite* brokenGlobe = nullptr;
    std::array<eng::Sprite*, 3> tables{};
    std::array<eng::Sprite*, 3> tableDirt{};
    std::array<eng::Sprite*, 2> chairs{};
    std::array<eng::Sprite*, 2> chairDirt{};
    eng::Sprite* brokenChair = nullptr;
    std::array<eng::Sprite*, kFloorDirts> floorDirt{};
    eng::Sprite* binClosed = nullptr;
    eng::Sprite* binOpen = nullptr;
    eng::Sprite* binFront = nullptr;
    std::array<eng::Sprite*, kLitter> litterPieces{};
    std::array<eng::Node*, kLitter> sparkles{};
    std::array<eng::Sprite*, kFoamSpots> foam{};
    eng::Sprite* towel = nullptr;
    eng::Sprite* sponge = nullptr;
    eng::Node* chairPopup = nullptr;
    eng::Sprite* legShadow = nullptr;
    std::array<eng::Sprite*, 2> cuts{};
    std::array<eng::Sprite*, 2> stitchMarks{};
    eng::Sprite* chairLeg = nullptr;
    eng::Sprite* needle = nullptr;
    eng::Sprite* duster = nullptr;
    eng::Node* globePopup = nullptr;
    eng::Sprite* bigGlobe = nullptr;
    std::array<eng::Sprite*, kGlobePieces> globeTargets{};
    eng::Sprite* globePanel = nullptr;
    std::array<eng::Sprite*, kGlobePieces> globeThumbs{};
    std::array<eng::Sprite*, kGlobePieces> globePieces{};
    eng::Sprite* dustCleaner = nullptr;
    eng::ParticleEmitter* dustParticle = nullptr;
    eng::Sprite* nozzle = nullptr;
    eng::Sprite* wallPaint = nullptr;

  protected:
    std::span<const tooltray::Tool> tools() const override;
    std::span<const tooltray::Stage> stages() const override;
    std::vector<eng::Node*> toolNodes(int n) override;
    void onToolCome(int n) override;
    void onToolOut(int n) override;
    tooltray::Litter litter() override;

  private:
    // In drawing order: the room and its dirt, then the towel, the sponge and
    // the chair's popup with its tools, the globe's popup and panel, and the
    // last three tools.
    void buildRoom();
    void buildChairTask();
    void buildGlobeTask();
    void buildLastTools();

    // --- the stages' own steps, in task order -----------------------------------
    void wipeMainTable(eng::Vec2 point);
    bool mainTableDirty() const;
    void soap(eng::Vec2 point);
    void wipeFoam(eng::Vec2 point);
    void openChairPopup(eng::Vec2 point);
    void showLegShadow(eng::Vec2 point);
    void fitLeg(eng::Vec2 point);
    void stitch(eng::Vec2 point);
    void swapInDuster(eng::Vec2 point);
    void wipeBoard(eng::Vec2 point);
    bool boardDirty() const;
    void dusterBack();
    void touchGlobe(eng::Vec2 point);
    void fitGlobePiece(eng::Vec2 point);
    void globePieceBack();
    void showRings(eng::Vec2 point);
    void cleanWallDust(eng::Vec2 point);
    void hideRings();
    void vacuum(eng::Vec2 point);
    void paintCrack(eng::Vec2 point);
    bool crackOpen() const;

    void closeChair();
    void closeGlobe();

    static const tooltray::Stage kStages[];

    int globeIndex_ = 0;
    int floorDirt_ = 0;
    std::array<int, kFoamSpots> contacts_{};
    std::array<eng::ParticleEmitter*, 3> celebration_{};
};
