// The frame every cleaning room on the in-scene panel shares, and the
// hidden-object scene of the panel levels: a layer that squeezes itself for
// the top banner, carries the panel (z 100), the celebration layer and the
// pointer layer, a stretched background, a stage counter driven by PlayFunc
// (a stage's entrance) and HintFunc (its pointers), all-at-once touch
// handlers that read only the first touch, and the back key.
//
// A room derives from ViewPlay, gives its Frame (how it differs from the
// others), builds its content between beginSetUp and endSetUp, and tells its
// stages as a table of viewplay::Stage rows: each row names the stage's
// entrance, pointers, pick, move and release as the room's own member
// functions, written with the steps below (pick up, follow, rub, drop, send
// home, end a stage, end the level). The frame reads the row of the current
// stage for PlayFunc, HintFunc and each touch; the stage moves only through
// goTo. Every node a room makes belongs to the scene graph; the room keeps
// plain pointers to them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

namespace eng {
class Event;
class ParticleEmitter;
class Sprite;
class Touch;
}  // namespace eng

class Hint;
class Particle;
class ViewPlay;
class setting_penal;

namespace viewplay {

enum class BackKey {
    Ignored,
    // Stops every effect and the room's callbacks, fades to SelectionScreen.
    Leaves,
    // Stops every effect and the room's callbacks; the room stays.
    SilencesAndStays,
};

enum class HintClearing { HandAndArrows, AllHints };

// Where the panel's next button goes at set-up.
// ParkedAway: at raw (10000, 10000). HiddenThenParkedNear: hidden, then,
// once the pointer layer is in, moved to raw (1000, 1000).
enum class NextButton { Hidden, ParkedAway, HiddenThenParkedNear };

// Whether a tool sent home makes the drop sound. Frame: when the room has
// one. None: never, for a piece that is plugged in rather than put down.
enum class DropSound { Frame, None };

struct Frame {
    // The class name, given to the layer so traces and tests can tell it.
    const char* name;
    const char* background;
    // Seconds from set-up to the first PlayFunc; below 0 for none.
    float firstPlayDelay;
    NextButton nextAtSetUp;
    HintClearing hintClearing;
    bool dropSound;
    BackKey backKey;
    int particleZ = 100;
    int hintZ = 90;
};

// The design-space rule for a point written for the 768 x 1024 screen.
eng::Vec2 at(eng::Vec2 designPoint);
// A design point with a raw x offset, for tools parked beside the screen.
eng::Vec2 besideAt(eng::Vec2 designPoint, float rawDx);

// The tag that marks a target or an item as done.
constexpr int kDone = 100;

// The vector a tool parked `side` raw points away slides in by.
constexpr float kSlide = 768.f;

// A room's row of sprites as the span the frame's tests take.
template <class T, std::size_t N>
std::span<T* const> all(const std::array<T*, N>& row) {
    return {row.data(), row.size()};
}

// --- stage rows ----------------------------------------------------------------------------------

// A room's steps, cast to the frame's types; a row is read only on the room
// it was written for.
using Act = void (ViewPlay::*)();
using Step = void (ViewPlay::*)(eng::Vec2 point);
using SpriteOf = eng::Sprite* ViewPlay::*;
using NodeOf = eng::Node* ViewPlay::*;

template <class Room>
constexpr Act act(void (Room::*fn)()) {
    return static_cast<Act>(fn);
}
template <class Room>
constexpr Step step(void (Room::*fn)(eng::Vec2)) {
    return static_cast<Step>(fn);
}
template <class Room>
constexpr SpriteOf sprite(eng::Sprite* Room::*member) {
    return static_cast<SpriteOf>(member);
}
template <class Room>
constexpr NodeOf node(eng::Node* Room::*member) {
    return static_cast<NodeOf>(member);
}

// The hint delay of an entrance that asks for its pointers itself (or
// never).
constexpr float kOwnHint = -1.f;

// How a row's tool is taken: whole, or as a rubbing tool whose bar comes in.
enum class Pick { Tool, RubbingTool };

// What marks a target of a row as still to do, for its arrows.
enum class ToDo {
    // Not yet tagged kDone.
    Open,
    // Dirt still on it: opacity above 0.
    Dirty,
};

struct Stage {
    int number;
    // PlayFunc's step; the pointers follow after `hintDelay` unless it is
    // kOwnHint.
    Act entrance = nullptr;
    float hintDelay = 0.f;
    // HintFunc's step, after the pointers are cleared.
    Act hint = nullptr;
    // The space touches are read in (the room's when null): a popup's.
    NodeOf space = nullptr;
    // A touch on the tool takes it with the pick rule (a moving tool cannot
    // be taken), then runs `picked`.
    SpriteOf tool = nullptr;
    Pick pick = Pick::Tool;
    Act picked = nullptr;
    // A touch that began, where the row names no tool, or names one and
    // also has more to do; the point is in the row's space.
    Step began = nullptr;
    // A move while the room follows moves (a tool is held).
    Step moved = nullptr;
    // The finger lifts: in place of sending a held tool home.
    Act released = nullptr;
};

}  // namespace viewplay

class ViewPlay : public eng::Layer {
  public:
    // The current task, 1 at the start.
    int stageCounter() const { return stage_; }
    bool isToolHeld() const { return toolHeld_; }
    int heldIndex() const { return heldIndex_; }
    setting_penal* panel() const { return panel_; }
    Hint* hintLayer() const { return hint_; }
    Particle* particleLayer() const { return particle_; }
    eng::Sprite* background() const { return background_; }

    // The current stage's entrance, then its pointers after the row's
    // delay; nothing for a stage without a row. Run as a one-shot selector.
    virtual void PlayFunc(float dt);
    // The pointers cleared, then the current stage's; nothing for a stage
    // without a row. Run as a one-shot selector or straight from the touch
    // handlers.
    virtual void HintFunc(float dt);

    // The current row's pick and `began` step.
    virtual void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    // The current row's `moved` step, while the room follows moves.
    virtual void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    // Also bound to cancelled touches: a cancelled touch acts as an ended one.
    // The row's `released` step, or a held tool sent home; then the end is
    // counted.
    virtual void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void onKeyReleased(int keyCode, eng::Event* event);

    // Nothing calls these; they switch the engine's event dispatch.
    void TouchOn();
    void TouchOff();
    void EntrySound() {}
    void update(float dt) override;

  protected:
    // --- set-up ----------------------------------------------------------------------------------
    // Steps before the room's own content: the banner squeeze, the key
    // listener, the panel, Particle and Hint layers and the background.
    bool beginSetUp(const viewplay::Frame& frame);
    // Steps after it: stage 1, the first PlayFunc, the touch listener, the
    // per-frame update and the event dispatch.
    bool endSetUp();

    // A sprite of `file` stretched by the design factors at `position`
    // (already mapped), added to `parent` (the room when null) at z.
    eng::Sprite* addPicture(const char* file, eng::Vec2 position, int z = 0,
                            eng::Node* parent = nullptr);
    // The invisible probe whose box stands for the tool's working point.
    eng::Sprite* addProbe(eng::Vec2 position, eng::Node* parent = nullptr, int z = 0);
    // A particle system that waits, stopped, until a tool starts it.
    eng::ParticleEmitter* addEmitter(const char* file, eng::Vec2 position, float duration,
                                     eng::Node* parent = nullptr, int z = 0);
    // Walks `dx` raw points in `seconds` facing its way, then back, for as
    // long as the room lives (4294967295 rounds).
    static void walkToAndFro(eng::Sprite* walker, float dx, float seconds);

    // --- where a touch lands ---------------------------------------------------------------------
    // The first touch in the node's space (the room's when null); nothing for
    // an empty list or a space that cannot hold a point (a popup at scale 0).
    std::optional<eng::Vec2> touchIn(const std::vector<eng::Touch*>& touches,
                                     const eng::Node* space = nullptr) const;
    // The touch lies on the node and the node runs no action (a tool still
    // sliding in, out or home cannot be taken).
    static bool canPick(const eng::Node* node, eng::Vec2 point);
    // The first node of the list that can be picked at the point, 1-based;
    // 0 for none. Null entries are skipped.
    template <class NodeT>
    static int firstPickable(std::span<NodeT* const> nodes, eng::Vec2 point) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i] && canPick(nodes[i], point)) return static_cast<int>(i) + 1;
        }
        return 0;
    }
    // The 1-based index of the last node of the row whose box holds the
    // point; 0 for none. Every node is tested, so where boxes overlap the
    // last one wins. A node at scale 0 has no box and is never hit.
    template <class NodeT>
    static int lastHit(std::span<NodeT* const> nodes, eng::Vec2 point) {
        int hit = 0;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i] && nodes[i]->getBoundingBox().containsPoint(point)) {
                hit = static_cast<int>(i) + 1;
            }
        }
        return hit;
    }

    // --- picking and sending home ----------------------------------------------------------------
    // Picks up a tool (index 0) or the index-th item of a row (raised to z):
    // the pick sound, the held flag, the home position, then the pointers
    // change at once. On release the tool goes home; an item also gets z 1
    // and the held index 0 back.
    void pickUp(eng::Node* tool, int index = 0, int itemZ = 11);
    // As pickUp, and the progress bar comes in empty at raw height barY.
    void pickUpRubbingTool(eng::Node* tool, float barY = 100.f);
    // The progress bar comes in empty at raw height barY, or goes below the
    // screen, in 0.25 s.
    void barComesEmpty(float barY = 100.f);
    void barGoes();
    eng::Node* heldNode() const { return held_; }
    // Clears the held flag without sending anything home (a finished drop).
    void letGo();

    // Sends the held tool or item home in 0.5 s with the drop sound (as
    // `drop` says) and brings the pointers back 0.5 s later. `then` runs
    // when it is home, after an item's z and held index are restored.
    void sendHome(std::function<void()> then = {},
                  viewplay::DropSound drop = viewplay::DropSound::Frame);
    // While no item of the row is held, picks up the first one not yet done
    // (tag 100) that the point lies on, raised to itemZ as pickUp does; true
    // when one was taken.
    bool pickUpFirstOpen(std::span<eng::Sprite* const> items, eng::Vec2 point, int itemZ = 11);
    // The held item has reached the bin's mouth: it is done and let go,
    // settles on the lip, drops inside with the sound (behind the bin's
    // front, z 6, the held index cleared) and vanishes at the bin.
    void dropIntoBin(eng::Sprite* item, eng::Vec2 lip, eng::Vec2 inside, const char* sound);
    // A bin litter is carried into: the point an item's box must hold, the
    // lip it settles on, the bin's back (the item vanishes at its position)
    // and the sound it drops with.
    struct Bin {
        eng::Vec2 mouth;
        eng::Vec2 lip;
        const eng::Node* back;
        const char* sound = "trash_in_place.mp3";
    };
    // The held item of the row follows the finger and, once its box holds
    // the bin's mouth, drops into the bin. Answers whether it went in; the
    // room then tells whether the stage is over. Nothing while no item is
    // held.
    bool carryIntoBin(std::span<eng::Sprite* const> items, eng::Vec2 point, const Bin& bin);

    // --- rubbing ---------------------------------------------------------------------------------
    // Rubs each target whose box meets the probe's box and whose opacity is
    // above 0 by `step`, never below 0; plays the rubbing sound for `seconds`
    // (the panel keeps one per window) and hides the arrow of each target
    // that is clean. Answers how many targets are clean after the move.
    int rub(std::span<eng::Sprite* const> targets, const eng::Node* probe, int step,
            const char* sound, float seconds, const std::function<void(eng::Sprite*)>& onRub = {});
    // A rub that moves each target's opacity by `step` toward `end`: 0 for
    // dirt rubbed off, 255 for foam or a patch put on.
    struct RubToward {
        int step;
        std::uint8_t end;
        const char* sound;
        float seconds;
        // Only the first target met changes on a move (a cloth that works
        // one spot at a time).
        bool firstOnly = false;
    };
    // Moves each target the box meets that is not yet at the end value, never
    // past it; plays the rubbing sound for `seconds` (the panel keeps one per
    // window) and hides the arrow of each target that reaches the end.
    // Answers how many targets stand at the end value after the move.
    // `onRub` sees each target just before it changes.
    int rubToward(std::span<eng::Sprite* const> targets, const eng::Rect2& box,
                  const RubToward& how, const std::function<void(eng::Sprite*)>& onRub = {});
    static int countAt(std::span<eng::Sprite* const> targets, std::uint8_t end);
    // One target rubbed by the box of `rubber` (the tool itself or a probe):
    // while it overlaps and the target is not clean, the opacity falls by
    // `step`, the paced sound plays and the bar follows the opacity. A clean
    // target is reported on the next move wherever the tool is, which is
    // when such a stage ends.
    enum class OneRub { Rubbed, Clean, Missed };
    OneRub rubOne(eng::Sprite* target, const eng::Node* rubber, int step, const char* sound,
                  float seconds);
    // Every sprite of the row carries the done tag (100).
    static bool allDone(std::span<eng::Sprite* const> sprites);
    // How a closed stage brings in the next: its PlayFunc scheduled for the
    // next frame, or run at once within the move.
    enum class NextEntrance { Scheduled, AtOnce };
    // How a rubbing stage ends once its last target is clean.
    struct RubbingEnd {
        int nextStage;
        // The panel's sounds stopped first.
        bool stopSounds = false;
        // A burst at the background once the stage is closed.
        bool burst;
        NextEntrance entrance = NextEntrance::Scheduled;
    };
    // The sounds stopped when asked, the stage closed with its bar sent
    // away, the burst when asked, then the next entrance.
    void endRubbingStage(const RubbingEnd& end);
    // A rubbing stage's move, as the room tells it.
    struct RubbingMove {
        eng::Sprite* tool;
        std::span<eng::Sprite* const> targets;
        // Stands at the touch plus `probeOffset` and rubs; without one the
        // tool's own box rubs.
        eng::Node* probe = nullptr;
        eng::Vec2 probeOffset{};
        int step;
        const char* sound;
        float seconds = 1.f;
        std::function<void(eng::Sprite*)> onRub = {};
        // The bar shows this much per clean target.
        int barShare;
        RubbingEnd end;
    };
    // The tool follows the touch and rubs the targets (rub); the bar shows
    // the clean share. With the last target clean the stage ends as `end`
    // says. Answers whether it ended.
    bool moveRubbingTool(eng::Vec2 point, const RubbingMove& how);

    // --- popups ----------------------------------------------------------------------------------
    // A room's popup grows to 1 or shrinks to 0 in 1 s with its sound.
    void openPopup(eng::Node* popup);
    void closePopup(eng::Node* popup);
    // A popup grows to 1 in 1 s without its sound: a stage that comes back
    // to an open popup.
    static void growPopup(eng::Node* popup);
    // After `delay` the popup's close sound, then it shrinks to 0 in 1 s,
    // easing out as it grew.
    void closePopupAfter(eng::Node* popup, float delay);
    // A popup shrinks to 0 in 1 s without easing; its closing sound comes as
    // it starts, `delay` seconds on.
    void shrinkPopup(eng::Node* popup, float delay);
    // Where a node stands in the room's space, for a pointer or a burst at a
    // part of a popup.
    eng::Vec2 inRoom(const eng::Node* node) const;

    // --- slides ----------------------------------------------------------------------------------
    // Tool slides (raw vectors, ease-back): in after `delay`, out at once.
    static void slideIn(eng::Node* tool, float dx, float delay);
    static void slideOut(eng::Node* tool, float dx);
    // A popup's tool: shown, then slides in after `delay`; slides out at once,
    // then hidden, so a closed popup keeps no tool beside the screen.
    static void showAndSlideIn(eng::Node* tool, float dx, float delay);
    static void slideOutAndHide(eng::Node* tool, float dx);

    // --- hints -----------------------------------------------------------------------------------
    // The pointers of the stage are cleared (hand and arrows or all of them,
    // as the room's frame says).
    void clearHints();
    // One multi-arrow (index i + 1) over each target i still to do.
    void showArrowsOver(std::span<eng::Sprite* const> targets,
                        const std::function<bool(int)>& stillToDo);
    // The same over each target that `which` marks as still to do.
    void showArrowsOver(std::span<eng::Sprite* const> targets, viewplay::ToDo which);
    // A tool stage's pointers: while the tool is held, an arrow over each
    // target still to do; before, the hand pressing the tool at `tool`.
    void pressToolThenArrows(eng::Vec2 tool, std::span<eng::Sprite* const> targets,
                             viewplay::ToDo which);
    void pressToolThenArrows(eng::Vec2 tool, std::span<eng::Sprite* const> targets,
                             const std::function<bool(int)>& toDo);
    // A one-target tool stage: while the tool is held, one arrow at the
    // target; before, the hand pressing the tool.
    void pressToolThenArrowAt(eng::Vec2 tool, eng::Vec2 target);
    // A carry stage: while an item is held, one arrow at the place it goes
    // (a bin's mouth, a shelf); before, an arrow over each item still to
    // carry (not yet tagged done, or as `toDo` says).
    void arrowAtPlaceOrOverOpen(eng::Vec2 place, std::span<eng::Sprite* const> items);
    void arrowAtPlaceOrOver(eng::Vec2 place, std::span<eng::Sprite* const> items,
                            const std::function<bool(int)>& toDo);
    // While the tool is held, one arrow at the target; before, the hand
    // sliding from the tool to the target.
    void showTheWay(eng::Vec2 tool, eng::Vec2 target);
    // Before the tool is taken, the hand sliding from it to the target;
    // nothing while it is held (the drop needs no pointer).
    void showTheWayUntilHeld(eng::Vec2 tool, eng::Vec2 target);

    // --- stages ----------------------------------------------------------------------------------
    // The room's stage table; none for a room without stages.
    virtual std::span<const viewplay::Stage> stages() const { return {}; }
    // The row of the current stage; null where the table has none.
    const viewplay::Stage* row() const;
    // The one way the stage moves.
    void goTo(int stage) { stage_ = stage; }
    // Whether a move is followed; while a tool is held, unless the room says
    // otherwise (a pen that draws without one).
    virtual bool followsMoves() const { return toolHeld_; }
    // The touches being handled, for a step that reads them in a second
    // space; empty outside a handler.
    const std::vector<eng::Touch*>& currentTouches() const;
    // A held tool sent home: the release of a row that names none.
    void releaseHeld();

    void schedulePlay(float delay);
    void scheduleHint(float delay);
    // The end of a stage whose last target is done: the held flag cleared,
    // a rubbing stage's bar sent away, the pointers cleared, the next stage.
    // The room asks its burst and its PlayFunc itself (their delays differ).
    void closeStage(int nextStage, bool rubbingStage);
    // The move on from a stage that ends with a tap or a single step: the
    // pointers cleared, the next stage, its PlayFunc after `playDelay`, or
    // at once within the step.
    void moveOn(int nextStage, float playDelay);
    void moveOnAtOnce(int nextStage);
    // After a target of a collect stage is done: when it was the last, the
    // pointers cleared, the next stage, its burst and its PlayFunc; while
    // targets remain, the pointers again after `hintDelay`.
    struct StageEnd {
        int nextStage;
        eng::Vec2 burst;
        float burstDelay;
        float playDelay;
        float hintDelay;
    };
    void targetDone(bool lastOne, const StageEnd& end);

    // --- the level end ---------------------------------------------------------------------------
    // Asks an event-complete burst at a point (already mapped).
    void burstAt(eng::Vec2 position, float delay);
    // The level end: the cheer straight on the effect player, the next level
    // in whichLevelSelected (0 writes nothing), the next button shown when
    // asked, the level-complete burst at the background after `burstDelay`.
    void levelEnd(int nextLevel, bool showNext, float burstDelay);
    // The cheer alone, straight on the effect player (it plays whatever the
    // panel's sound flag says).
    void cheer();
    // The level-complete burst alone, at the background after `delay`.
    void levelBurst(float delay);

    viewplay::Frame frame_{};
    eng::Vec2 homePosition_;
    int touchEndCount_ = 0;
    setting_penal* panel_ = nullptr;
    Particle* particle_ = nullptr;
    eng::Sprite* background_ = nullptr;
    Hint* hint_ = nullptr;
    bool toolHeld_ = false;
    int heldIndex_ = 0;

  private:
    // The test of a row's target that `which` names, by index.
    static std::function<bool(int)> toDoOf(std::span<eng::Sprite* const> targets,
                                           viewplay::ToDo which);
    bool isOtherFinger(const std::vector<eng::Touch*>& touches) const;
    std::optional<eng::Vec2> rowPoint(const std::vector<eng::Touch*>& touches,
                                      const viewplay::Stage& row) const;

    const std::vector<eng::Touch*>* touches_ = nullptr;
    // Written only by goTo.
    int stage_ = 1;

    int holdingFinger_ = 0;
    eng::Node* held_ = nullptr;
    bool heldIsItem_ = false;
};
