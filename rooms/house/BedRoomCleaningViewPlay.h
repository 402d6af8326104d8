// House level 1, the bedroom: trash into the bin, toys onto the shelf, colour
// balls onto the abacus, four cuts sewn, the mirror and the lamp mended with
// cream, the floor mopped, the wall dusted. The back key does nothing here.
#pragma once

#include <array>

#include "rooms/viewplay/ViewPlay.h"

class BedRoomCleaningViewPlay : public ViewPlay {
  public:
    static constexpr int kTrash = 10;
    static constexpr int kToys = 8;
    static constexpr int kColours = 5;
    static constexpr int kSlots = 9;
    static constexpr int kCuts = 4;
    static constexpr int kPuddles = 3;
    static constexpr int kDusts = 4;

    // The stages, numbered as the level is told.
    enum Stage : int {
        kTrashIntoBin = 1,
        kToysOntoShelf,
        kColourBalls,
        kSewing,
        kMirror,
        kLamp,
        kMopping,
        kDusting,
        kCleanerExit,
        kLevelEnd,
    };

    static eng::Scene* createScene();
    static BedRoomCleaningViewPlay* create();
    bool init() override;

    // What the room holds, for the hosts' and tests' eyes.
    std::array<eng::Sprite*, kTrash> trash{};
    eng::Sprite* binBack = nullptr;
    eng::Sprite* binFront = nullptr;
    std::array<eng::Sprite*, kToys> floorToys{};
    std::array<eng::Sprite*, kToys> shelfToys{};
    eng::Sprite* ballToy = nullptr;
    eng::Node* ballPopup = nullptr;
    std::array<eng::Sprite*, kColours> thumbnails{};
    // Row r (0 yellow .. 4 red), slot s (0..8).
    std::array<std::array<eng::Sprite*, kSlots>, kColours> slots{};
    eng::Sprite* draggedBall = nullptr;
    std::array<eng::Sprite*, kCuts> cuts{};
    std::array<eng::Sprite*, kCuts> stitches{};
    eng::Sprite* mirror = nullptr;
    eng::Sprite* brokenMirror = nullptr;
    eng::Sprite* mirrorCream = nullptr;
    eng::Sprite* lamp = nullptr;
    eng::Sprite* lampCrack = nullptr;
    eng::Sprite* creamDrop = nullptr;
    std::array<eng::Sprite*, kPuddles> puddles{};
    std::array<eng::Sprite*, kDusts> dusts{};
    eng::Sprite* needle = nullptr;
    eng::Sprite* cream = nullptr;
    eng::Sprite* mop = nullptr;
    eng::Sprite* dustCleaner = nullptr;
    eng::Sprite* popupProbe = nullptr;
    eng::Sprite* roomProbe = nullptr;
    // Whether the last all-done test passed.
    bool done = false;

    // Where the needle runs along cut i (0-based): the two ends of the cut's
    // long axis.
    eng::Vec2 needleStart(int cut) const;
    eng::Vec2 needleEnd(int cut) const;

  protected:
    std::span<const viewplay::Stage> stages() const override;

  private:
    static const viewplay::Stage kStages[];

    void buildBallPopup();

    void binComes();
    void hintTrash();
    void takeTrash(eng::Vec2 p);
    void movedTrash(eng::Vec2 p);

    void binGoes();
    void hintToys();
    void takeToy(eng::Vec2 p);
    void movedToys(eng::Vec2 p);

    void hintBalls();
    void beganBalls(eng::Vec2 p);
    void movedBalls(eng::Vec2 p);
    void ballBack();

    void needleComes();
    void hintNeedle();
    void movedNeedle(eng::Vec2 p);

    void creamComes();
    void hintMirror();
    void hintLamp();
    void beganLamp(eng::Vec2 p);
    void creamOnMirror(eng::Vec2 p);
    void creamOnLamp(eng::Vec2 p);
    void movedCream(eng::Vec2 p, eng::Sprite* target);
    // The cream's run onto a target and home again.
    void creamOnto(eng::Sprite* target);

    void mopComes();
    void hintMop();
    void movedMop(eng::Vec2 p);
    void dustCleanerComes();
    void hintDust();
    void movedDust(eng::Vec2 p);

    void dustCleanerGoes();
    void finish();

    // The picture names of the five colours' balls and thumbnails.
    std::array<const char*, kColours> ballPictures_{};
    std::array<const char*, kColours> thumbPictures_{};
};
