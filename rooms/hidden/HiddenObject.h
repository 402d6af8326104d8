// The find-ten-objects scene of the classroom (WhichLevel 6) and the bus
// (WhichLevel 7). A picture of the place hides ten objects; the panel at the
// bottom offers five thumbnails at a time, drawn at random; touching an
// object whose thumbnail is offered finds it, and each of the first five
// finds brings a new thumbnail spinning into the freed slot. 1.5 s after the
// tenth find the scene hands over, without a fade, to the level's cleaning
// scene through the level table.
//
// It keeps a frame of its own, smaller than the in-scene panel's: a level
// button that opens the exit popup, a more-games button that is only drawn,
// and a lock that holds object touches until the first five thumbnails are
// out and for 1.9 s after each find (longer while its refill is drawn). The
// state of object k lives in the opacity of thumbnail k (kWaiting,
// kOffered, kFound), which the hosts and tests read too.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

namespace eng {
class Event;
class ParticleEmitter;
class Sprite;
class Touch;
}  // namespace eng

class HiddenObject : public eng::Layer {
  public:
    static constexpr int kObjects = 10;
    static constexpr int kSlots = 5;
    static constexpr std::uint8_t kWaiting = 255;
    static constexpr std::uint8_t kOffered = 254;
    static constexpr std::uint8_t kFound = 253;

    static eng::Scene* createScene();
    static HiddenObject* create();
    bool init() override;

    // One-shot selectors; the elapsed time is not read.
    void random_panel_object_show(float dt);
    void Hint(float dt);
    void random_find_object_sound(float dt);
    void random_sound(float dt);
    void appreciate_sound(float dt);
    void touch_manage(float dt);
    void NextView(float dt);

    // The tool-tray scenes' pointer steps; nothing here calls them.
    void ToolCome(int) {}
    void ToolOut(int) {}
    void callhandpointer(float dt);
    void Scallhandpointer(float dt);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onKeyReleased(int keyCode, eng::Event* event);

    // What the scene holds, for the hosts' and tests' eyes; object k and
    // thumbnail k stand at index k - 1.
    std::array<eng::Sprite*, kObjects> thumbnails{};
    std::array<eng::Sprite*, kObjects> objects{};
    eng::Sprite* background = nullptr;
    eng::Sprite* levelButton = nullptr;
    eng::Sprite* moreGames = nullptr;
    eng::Sprite* objectPanel = nullptr;
    eng::Sprite* hand = nullptr;
    // The classroom's furniture (level 6) and the bus picture (level 7).
    eng::Sprite* mainTable = nullptr;
    std::array<eng::Sprite*, 3> tables{};
    std::array<eng::Sprite*, 2> chairs{};
    eng::Sprite* bus = nullptr;
    // The trail of the latest find.
    eng::ParticleEmitter* trail = nullptr;
    // Mapped points of the panel's five slots.
    std::array<eng::Vec2, kSlots> slots{};
    // Where the thumbnail of the object found last stood.
    eng::Vec2 freedSlot;

    int offeredCount() const { return offered_; }
    int foundCount() const { return found_; }
    int lastFound() const { return lastFound_; }
    bool touchLocked() const { return touchLock_ != 0; }

  private:
    bool findable(int index, eng::Vec2 point) const;
    void find(int index);

    eng::Vec2 touchPoint_;
    eng::Vec2 handStart_;
    eng::Vec2 handEnd_;
    int touchLock_ = 0;
    // A refill is due or still drawing.
    bool refillPending_ = false;
    int offered_ = 0;
    int found_ = 0;
    int lastFound_ = 0;
    // Counted and stored, read by nobody.
    int touchEnds_ = 0;
    int wrongSound_ = 0;
    int appreciation_ = 0;
};
