// The bus, school level 7: thirteen tasks on the tool tray. Outside: soap
// the bus with the sponge (123 foam spots), rinse it with the shower, fill
// four cracks with the tube, pump the two flat tyres, mend the wiper in its
// popup (the piece, then two screws), join three cables behind the
// headlight in its popup. A tap on the bus front opens its inside: ten
// pieces of litter into the dustbin, the dust off the seat, six seat cuts
// stitched, four puddles dried. Last the child paints the bus in one of
// five colours, as often as wanted. The level has no end of its own: the
// next button is shown from the start and stores 8 in whichLevelSelected.
//
// Target state lives in the sprites, which tests and dumps read back: a
// foam spot waits at opacity 254 and scale 0, shows at 255 while it pulses,
// is washed at rotation 1 and opacity 0; a crack, tyre, screw or cable end
// waits at 255; a pumped tyre is 250, a fitted screw 254; a cable end is
// 254 while its cable is drawn and 253 once joined; a cut is 253 once
// stitched; the dirt, the seat dust and the puddles keep what is left in
// their opacity.
#pragma once

#include <array>
#include <cstdint>

#include "rooms/tooltray/ToolTray.h"

namespace eng {
class ParticleEmitter;
}

class BusCleaning : public ToolTray {
  public:
    // The stages, by the numbers the tasks are told with. 6, 8, 13, 19 and
    // 23 are also bridges while a crack, tyre, screw, piece of litter or
    // cut that is not the task's last settles.
    enum Stage : int {
        kSpongeWaits = 0,
        kSoaping = 1,
        kShowerWaits = 2,
        kRinsing = 3,
        kTubeWaits = 4,
        kFillingCracks = 5,
        kAirMachineWaits = 6,
        kPumping = 7,
        kBrokenWiperWaits = 8,
        kWiperPieceWaits = 9,
        kDraggingWiperPiece = 10,
        kScrewdriverWaits = 11,
        kScrewing = 12,
        kBrokenHeadlightWaits = 13,
        kCableEndWaits = 14,
        kDrawingCable = 15,
        kBusFrontWaits = 16,
        kLitterWaits = 17,
        kDraggingLitter = 18,
        kDustCleanerWaits = 19,
        kDustingSeat = 20,
        kNeedleWaits = 21,
        kStitching = 22,
        kStitchRunning = 23,
        kWaterCleanerWaits = 24,
        kDrying = 25,
        kColourWaits = 26,
        kPainting = 27,
    };

    static constexpr int kFoamSpots = 123;
    // The sponge and the shower each end their task at this many spots.
    static constexpr int kSpotsToFinish = 120;
    static constexpr int kContactsToSoap = 50;
    static constexpr int kCracks = 4;
    static constexpr int kScrews = 2;
    static constexpr int kCablePairs = 3;
    static constexpr int kLitter = 10;
    static constexpr int kCuts = 6;
    static constexpr int kPuddles = 4;
    static constexpr int kColours = 5;

    static eng::Scene* createScene();
    static BusCleaning* create();
    bool init() override;

    // 0.4 s after each joined cable; closes the popup after the third.
    void HeadLightPopupClose(float dt);
    // 0.7 s after each colour pick: the bus takes the colour.
    void texture_change(float dt);

    int contacts(int spot) const { return contacts_[static_cast<std::size_t>(spot)]; }
    int chosenColour() const { return colour_; }
    unsigned electricLoop() const { return electricLoop_; }

    // What the scene holds, for the hosts' and tests' eyes; number k of a
    // row stands at index k - 1.
    eng::Sprite* busBody = nullptr;
    eng::Sprite* busBack = nullptr;
    eng::Sprite* busFront = nullptr;
    eng::Sprite* dirt = nullptr;
    eng::Sprite* frontTyreTarget = nullptr;
    eng::Sprite* flatFrontTyre = nullptr;
    eng::Sprite* backTyre = nullptr;
    eng::Sprite* wiper = nullptr;
    eng::Sprite* brokenWiper = nullptr;
    eng::Sprite* headlight = nullptr;
    std::array<eng::Sprite*, kCracks> cracks{};
    std::array<eng::Sprite*, kCracks> filledMarks{};
    std::array<eng::Sprite*, kCracks> crackRings{};
    std::array<eng::Sprite*, kFoamSpots> foam{};
    eng::Node* wiperPopup = nullptr;
    eng::Sprite* wiperPiece = nullptr;
    std::array<eng::Sprite*, kScrews> screws{};
    eng::Node* headlightPopup = nullptr;
    std::array<eng::Sprite*, kCablePairs> cutParts{};
    // Pair k's two ends at indices 2k and 2k + 1.
    std::array<eng::Sprite*, 2 * kCablePairs> cableEnds{};
    eng::Sprite* cableProbe = nullptr;
    eng::ParticleEmitter* spark = nullptr;
    eng::Node* inside = nullptr;
    eng::Sprite* seatDirt = nullptr;
    std::array<eng::Sprite*, kCuts> cuts{};
    std::array<eng::Sprite*, kCuts> stitches{};
    std::array<eng::Sprite*, kCuts> cutRings{};
    std::array<eng::Sprite*, kPuddles> puddles{};
    std::array<eng::Sprite*, kPuddles> puddleRings{};
    std::array<eng::Sprite*, kLitter> litterPieces{};
    std::array<eng::Node*, kLitter> litterHints{};
    eng::Sprite* binClosed = nullptr;
    eng::Sprite* binOpen = nullptr;
    eng::Sprite* binFront = nullptr;
    eng::Sprite* sponge = nullptr;
    eng::Sprite* shower = nullptr;
    eng::Sprite* showerWater = nullptr;
    eng::Sprite* tube = nullptr;
    eng::Sprite* airMachine = nullptr;
    eng::Sprite* screwdriver = nullptr;
    eng::Sprite* dustCleaner = nullptr;
    eng::ParticleEmitter* dustParticle = nullptr;
    eng::Sprite* needle = nullptr;
    eng::Sprite* waterCleaner = nullptr;
    std::array<eng::Sprite*, kColours> colourThumbs{};

  protected:
    std::span<const tooltray::Tool> tools() const override;
    std::span<const tooltray::Stage> stages() const override;
    std::vector<eng::Node*> toolNodes(int n) override;
    void onToolCome(int n) override;
    void onToolOut(int n) override;
    tooltray::Litter litter() override;

  private:
    // In drawing order: the bus and its broken parts, the foam, the two
    // popups, the inside, then the tools.
    void buildOutside();
    void buildPopups();
    void buildInside();
    void buildTools();

    // --- the stages' own steps, in task order -----------------------------------
    void soap(eng::Vec2 point);
    void startShower(eng::Vec2 point);
    void rinse(eng::Vec2 point);
    void showerOff();
    void showCrackRings(eng::Vec2 point);
    void fillCracks(eng::Vec2 point);
    void hideCrackRings();
    void pump(eng::Vec2 point);
    void openWiper(eng::Vec2 point);
    void fitWiperPiece(eng::Vec2 point);
    void fitScrews(eng::Vec2 point);
    void openHeadlight(eng::Vec2 point);
    void startCable(eng::Vec2 point);
    void drawCable(eng::Vec2 point);
    void dropCable();
    void openInside(eng::Vec2 point);
    void dustSeat(eng::Vec2 point);
    bool seatDusty() const;
    void hideDustParticle();
    void showCutRings(eng::Vec2 point);
    void stitchCuts(eng::Vec2 point);
    void hideCutRings();
    void showPuddleRings(eng::Vec2 point);
    void dry(eng::Vec2 point);
    void hidePuddleRings();
    void pickColour(eng::Vec2 point);

    // A tyre met by the air machine, front (0) or back (1).
    void pumpTyre(int tyre);
    void closeWiper();
    void closeInside();

    static const tooltray::Stage kStages[];

    std::array<int, kFoamSpots> contacts_{};
    int colour_ = 0;
    unsigned electricLoop_ = 0;
    unsigned waterLoop_ = 0;
};
