// The find-ten-objects scene that opens every level played on the panel
// (1 to 5 and 8 to 10), read from whichLevelSelected. Ten objects are drawn
// into the room; the object panel at the bottom shows five thumbnails at a
// time. Touching an object whose thumbnail stands on the panel finds it: the
// object pulses and fades, its thumbnail shrinks away and the next one grows
// into the freed slot. After the tenth the panel hands over to the level's
// cleaning scene.
//
// The scene writes no global and asks the host for nothing beyond what the
// frame asks (the banner height). The pointer layer is there but never used.
#pragma once

#include <array>

#include "rooms/viewplay/ViewPlay.h"

class HiddenObjectViewPlay : public ViewPlay {
  public:
    static constexpr int kObjects = 10;
    static constexpr int kSlots = 5;
    // The tag of a found object and of its thumbnail.
    static constexpr int kFound = 100;

    // Makes the layer itself (there is no separate factory): null layer, an
    // empty scene, when the set-up fails, as it does for a level that has
    // no objects.
    static eng::Scene* createScene();
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // Fills the panel: all five slots before the first find, afterwards the
    // next thumbnail into the slot the last find freed; once everything is
    // found, the level-complete burst and the hand-over 2 s later.
    void CheckHiddenObject();

    // What the scene holds, for the hosts' and tests' eyes. Thumbnail i and
    // object i stand at index i - 1.
    std::array<eng::Sprite*, kObjects> thumbnails{};
    std::array<eng::Sprite*, kObjects> objects{};
    eng::Sprite* objectPanel = nullptr;
    // Raw window points.
    std::array<eng::Vec2, kSlots> slots{};
    // 0 until the first find, then 1..10.
    int lastFound = 0;
    // The backyard's own scenery (level 5 only).
    eng::Sprite* bench = nullptr;
    eng::Sprite* fountain = nullptr;
    eng::Sprite* fountainWater = nullptr;

  private:
    void buildPanel();
    // Puts thumbnail `index` (0-based) at `position` and grows it in.
    void offer(int index, eng::Vec2 position);
    bool findable(int index, eng::Vec2 point) const;
    void find(int index);
    bool allFound() const;

    int count_ = 0;
    // Thumbnails put on the panel so far; they are offered in number order,
    // so this is also the index of the next one. Counted from the moment one
    // is chosen, so two finds in quick succession never offer the same one.
    int offered_ = 0;
};
