// The frame of the cleaning scenes that carry their own tool tray (the
// classroom and the bus) instead of the in-scene panel: tools slide in from
// beside the screen and out again, a progress bar of their own stands up on
// the left, a hint hand shows the way, and a level, a next and a
// more-games button sit at the bottom. One finger at a time: a touch that
// begins claims the touch and is swallowed.
//
// A place derives from ToolTray, gives its Frame (how it differs from the
// other tray place), its tool table (one row per tool: where it waits, where
// it stands in the tray, the hint it brings) and its stage table (one row per
// stage: it waits for a tool, waits for a touch of its own, works, or only
// bridges an animation). The frame runs what every stage does alike once:
//
//   began  the next and level buttons, then the lock, then the row: a
//          waiting row picks its tool (the pick form), a touch row runs the
//          place's own step;
//   moved  in a working row the held tool follows the finger, then the
//          row's hit test runs;
//   ended  in a working row the tool goes back (the release form) and the
//          stage falls back to the waiting row before it.
//
// A task ends through endTask (the task-end form), which also voids any
// "back to the waiting stage" step an earlier item of the same task left
// pending, so a task finished by two items in one move cannot fall back.
// The stage moves only through goTo.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/Exit_PopUp_Ad_View.h"
#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

namespace eng {
class Event;
class ParticleEmitter;
class ProgressBar;
class Sprite;
class Touch;
}  // namespace eng

class ToolTray;

namespace tooltray {

// A place as the tables write it: a design point (mapped by the design-space
// rule) and a raw offset added after the mapping.
struct Place {
    eng::Vec2 design;
    eng::Vec2 raw{};
};

// Dirt keeps what is left of it in its opacity: at this or below it is
// clean.
constexpr std::uint8_t kClean = 10;

// How foam waiting unseen is soaped on: a spot shows once the sponge has
// met it on this many moves, then beats between the two scales for as long
// as the room lives.
struct Soap {
    int contacts;
    float barStep;
    float shownScale;
    float beatScale;
};

// Where a tool waits beside the screen: its tray place, 1000 raw units to
// the right.
constexpr float kParkedDx = 1000.f;
constexpr Place beside(eng::Vec2 tray) {
    return {tray, {kParkedDx, 0.f}};
}

eng::Vec2 at(eng::Vec2 design);
eng::Vec2 at(const Place& place);
// Where a tool waits before it first comes: beside its tray place, mapped.
eng::Vec2 besideTray(eng::Vec2 tray);

// A picture of `file` at `position` (mapped), scaled, added to `parent` at z.
eng::Sprite* addPicture(eng::Node* parent, const std::string& file, eng::Vec2 position,
                        float scale = 1.f, int z = 0);
// A red ring that turns for as long as the room lives, hidden until its task
// shows it.
eng::Sprite* addRing(eng::Node* parent, eng::Vec2 position);
// The dust a cleaner raises, a hidden endless particle fixed to the tool.
eng::ParticleEmitter* addDustParticle(eng::Sprite* cleaner);
// A hidden endless sparkle over a waiting piece of litter, at z 10.
eng::ParticleEmitter* addSparkle(eng::Node* room, eng::Vec2 position);

// The tray place parked to the right, as ToolOut leaves a tool.
struct Tool {
    int number;
    Place tray;
    // Where ToolOut sends it (its waiting place before the first ToolCome
    // is the place's own, built there).
    Place away;
    eng::Vec2 hintStart;
    eng::Vec2 hintEnd;
    // Below 0: the tool brings no hint.
    float handDelay = 1.f;
    // progressbar_Come 0.5 s after ToolCome; progressbar_go 0.1 s after
    // ToolOut.
    bool barOnCome = false;
    bool barOnOut = false;
    float outSeconds = 0.5f;
    // A tool that only comes: its ToolOut plays the sound and nothing more.
    bool goesOut = true;
};

// The touch lock. Held by every pick and tap; released only by
// touch_manage, which releaseAfter schedules (re-timing one already
// waiting).
class Lock {
  public:
    explicit Lock(ToolTray& owner) : owner_(owner) {}
    void hold() { value_ = 1; }
    void releaseAfter(float seconds);
    // touch_manage's own step.
    void release() { value_ = 0; }
    bool held() const { return value_ != 0; }

  private:
    ToolTray& owner_;
    int value_ = 0;
};

enum class Kind {
    // A touch on `picks` takes `tool` (the picture itself when null) with
    // the pick form, then runs `began` for what the place adds.
    WaitsForTool,
    // The place's own `began` step decides.
    WaitsForTouch,
    // A tool is in hand: `moved` is its hit test, `release` its way back.
    Works,
    // An animation runs (or the place is finished): only the buttons answer.
    Bridge,
};

using Step = void (ToolTray::*)(eng::Vec2 point);
using Extra = void (ToolTray::*)();
using Test = bool (ToolTray::*)() const;
using SpriteOf = eng::Sprite* ToolTray::*;

// Casts a place's member to the frame's row types; the rows are read only
// on the place they were written for.
template <class Room>
constexpr Step step(void (Room::*fn)(eng::Vec2)) {
    return static_cast<Step>(fn);
}
template <class Room>
constexpr Extra extra(void (Room::*fn)()) {
    return static_cast<Extra>(fn);
}
template <class Room>
constexpr Test test(bool (Room::*fn)() const) {
    return static_cast<Test>(fn);
}
template <class Room>
constexpr SpriteOf sprite(eng::Sprite* Room::*member) {
    return static_cast<SpriteOf>(member);
}

// What a working row does when the finger lifts, after the release form
// (hand hidden, the hint path set again, "return_tool.mp3", the loop
// stopped, the tool back to its pick-up place in 0.5 s, touch_manage after
// 0.6 s, the stage back to the waiting row).
struct Release {
    eng::Vec2 hintStart;
    eng::Vec2 hintEnd;
    // The hand comes back when this holds; when null, while no item of the
    // task is done.
    Test handWhen = nullptr;
    float handDelay = 0.5f;
    Extra then = nullptr;
    // Something drawn rather than carried (a cable) has no tool to send
    // back and no "return_tool.mp3".
    bool returnsTool = true;
    float unlockAfter = 0.6f;
};

struct Stage {
    int number;
    Kind kind;
    SpriteOf picks = nullptr;
    SpriteOf tool = nullptr;
    // The tool's loop, started and paused at the pick; none when null.
    const char* loop = nullptr;
    Step began = nullptr;
    Step moved = nullptr;
    Release release{};
};

// How one tray place differs from the other.
struct Frame {
    // The class name, given to the layer so traces and tests can tell it.
    const char* name;
    const char* background;
    // The next button is shown from the set-up (and answers from then on);
    // otherwise it waits hidden and answers once shown.
    bool nextShownFromStart;
    int nextZ;
    // What the next button writes before Loading_AD opens (0 writes
    // nothing to WhichLevel).
    int nextWhichLevel;
    int nextLevelSelected;
    // Of the design scale.
    float colliderScale;
};

// The end of a task: the tool that goes out and the one that comes after.
struct TaskEnd {
    int toolOut = 0;
    float outAfter = 0.f;
    int toolCome = 0;
    float comeAfter = 0.f;
    // The held tool goes back to its pick-up place in this time first; 0
    // leaves it where it is.
    float returnSeconds = 0.f;
    // The delays count from the end of the tool's return (the sequence runs
    // on the tool) rather than from now (on the layer).
    bool afterReturn = false;
    bool appreciate = true;
    bool fillBar = true;
    // A loop the task stops on its own clock is left to it.
    bool stopLoop = true;
};

// A drag-to-bin task: ten pieces of litter, each dropped into the bin on
// the tool tray. After each piece but the last the waiting stage comes back
// 0.8 s on; after the last the bin goes out and the next tool comes.
struct LitterTask {
    int binTool;
    int nextTool;
    // The stage that waits for a piece; the one after it drags a piece.
    int waits;
    // Set at once when a piece goes in.
    int bridge;
    // Where a binned piece lands on the bin and where it sinks to (design).
    eng::Vec2 dropAt;
    eng::Vec2 sinksTo;
};

// The bin's three pictures: shut, open, and the front a piece drops behind.
struct BinSprites {
    eng::Sprite* closed = nullptr;
    eng::Sprite* open = nullptr;
    eng::Sprite* front = nullptr;
};

// What a place offers for its drag-to-bin task: the settings, the litter
// with a sparkle each (for table_object_scalling), and the bin. A place
// without one offers no task.
struct Litter {
    const LitterTask* task = nullptr;
    std::span<eng::Sprite* const> pieces;
    std::span<eng::Node* const> sparkles;
    BinSprites bin;
};

}  // namespace tooltray

class ToolTray : public eng::Layer {
  public:
    int stageCounter() const { return stage_; }
    int taskCounter() const { return taskCounter_; }
    bool touchLocked() const { return lock_.held(); }
    eng::Node* heldTool() const { return held_; }
    eng::Vec2 pickUpPosition() const { return pickUp_; }
    unsigned loopEffect() const { return loopId_; }

    // Why a child could not go on from here, once every finger is up and
    // the timed steps have run: a tool still in hand, or a stage that waits
    // for a tool that is out of sight. Empty when the place can go on.
    std::string whyStuck() const;

    // Bring tool n in, send it out; a number without a row only plays the
    // sound.
    void ToolCome(int n);
    void ToolOut(int n);

    // One-shot selectors; the elapsed time is not read.
    void progressbar_Come(float dt);
    void progressbar_go(float dt);
    void callhandpointer(float dt);
    void Scallhandpointer(float dt);
    void touch_manage(float dt);
    void appreciate_sound(float dt);
    void table_object_scalling(float dt);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    // The back key does nothing in a tray place.
    void onKeyReleased(int, eng::Event*) {}

    // The frame's nodes, for the hosts' and tests' eyes.
    eng::Sprite* background = nullptr;
    eng::Sprite* progressFrame = nullptr;
    eng::ProgressBar* progressFill = nullptr;
    eng::Sprite* levelButton = nullptr;
    eng::Sprite* moreGames = nullptr;
    eng::Sprite* nextButton = nullptr;
    eng::Sprite* collider = nullptr;
    eng::Sprite* hand = nullptr;

    // How the level button opens the exit popup; a test may put a failing
    // factory here.
    ExitPopUpFactory exitPopUp = &Exit_PopUp_Ad_View::create;

  protected:
    ToolTray() = default;

    // Steps before the place's content: the base set-up, the banner squeeze
    // and the background.
    bool beginSetUp(const tooltray::Frame& frame);
    // Steps after it: the progress bar, the buttons, the collider, the hand,
    // the listeners, tool 1 brought in and stage 0. False when the stage
    // table does not list every stage in order from 0.
    bool endSetUp();

    // --- what the place gives -------------------------------------------------
    virtual std::span<const tooltray::Tool> tools() const = 0;
    virtual std::span<const tooltray::Stage> stages() const = 0;
    // The nodes tool n moves as one, the first standing at the row's
    // places and the others keeping their offsets from it.
    virtual std::vector<eng::Node*> toolNodes(int n) = 0;
    // What a place adds when tool n comes (after the row's hint is set,
    // before the hand is asked) and when it goes out (before it slides).
    virtual void onToolCome(int) {}
    virtual void onToolOut(int) {}
    virtual tooltray::Litter litter() { return {}; }

    // --- litter into the bin ------------------------------------------------------
    // A waiting stage's step: takes the highest-numbered waiting piece under
    // the point (the one drawn on top), one piece a touch.
    void takeLitter(eng::Vec2 point);
    // A dragging stage's step: the piece rides above the bin's front and
    // goes in the moment it meets it, before the finger lifts.
    void dragLitter(eng::Vec2 point);
    // A dragging stage's release: the piece waits again where it was, and
    // the pieces pulse 3 s on.
    void litterBack();
    // 1 to 10, the piece last taken; 0 before the first.
    int litterIndex() const { return litterIndex_; }

    // --- stages ---------------------------------------------------------------
    // The one way the stage moves.
    void goTo(int stage);
    // After `seconds` the stage goes back to `stage`, unless the task ends
    // first.
    void backToAfter(int stage, float seconds);
    // The task-end form: the task counter back to 0, the pending step back
    // and the pending touch_manage of its earlier items voided, the bar full,
    // the appreciation after 0.1 s, the loop stopped, the tool back, then
    // (delay, ToolOut, delay, ToolCome); the stage goes to `next` and the
    // lock stays held until ToolCome releases it.
    void endTask(int next, const tooltray::TaskEnd& end);
    int& taskCount() { return taskCounter_; }
    tooltray::Lock& lock() { return lock_; }

    // One rub of `tool` over dirt that is not clean yet: one off the dirt's
    // opacity, `barStep` on the bar, the loop on. False, and nothing done,
    // when they do not meet or the dirt is clean already.
    bool rub(const eng::Node* tool, eng::Sprite* dirt, float barStep);

    // A sponge's move over the foam: each spot under it not yet soaped
    // counts a contact (the loop on); at the last one it shows and beats,
    // bubbles, puts the step on the bar and counts an item of the task.
    void soapFoam(const eng::Node* sponge, std::span<eng::Sprite* const> foam,
                  std::span<int> contacts, const tooltray::Soap& soap);

    // --- picking and the loop -------------------------------------------------
    // The pick form: the hand hidden, "button_touch.mp3", the loop started
    // and paused, the tool's place kept, the next stage, the lock held.
    void pick(eng::Sprite* tool, const char* loop);
    // The tool (or item) in hand and the place it goes back to.
    void takeInHand(eng::Node* node, eng::Vec2 pickUp);
    // Nothing is in hand any more (an item dropped where it belongs).
    void letGo() { held_ = nullptr; }
    void resumeLoop();
    void pauseLoop();
    void stopLoop();

    // --- the bar, the hand and sounds -----------------------------------------
    void addToBar(float step);
    void fillBar();
    float barPercent() const;
    void setHint(eng::Vec2 start, eng::Vec2 end);
    void setHintStart(eng::Vec2 start);
    void hideHand();
    // The appreciation, 0.1 s on.
    void appreciateSoon();
    // The sound and a half-second burst of `file` at a point.
    eng::ParticleEmitter* burstAt(const char* file, eng::Vec2 point,
                                  const char* sound = "ParticleSound2.mp3");
    // The same, with the appreciation 0.1 s on: an item of a task done.
    eng::ParticleEmitter* cheerAt(const char* file, eng::Vec2 point,
                                  const char* sound = "ParticleSound2.mp3");
    // The red ring over each target still to do shows; the rings hide.
    static void showRingsOver(std::span<eng::Sprite* const> rings,
                              std::span<eng::Sprite* const> targets,
                              bool (*stillToDo)(const eng::Sprite*));
    static void hideAll(std::span<eng::Sprite* const> sprites);
    // A release row's hand that comes back whatever is done.
    bool always() const { return true; }
    // A particle system of `file` at scale 1 added to the layer at a point,
    // with the file's own duration.
    eng::ParticleEmitter* addParticles(const char* file, eng::Vec2 point, int z = 0);
    // The collider at the touch point plus an offset in design units.
    void placeCollider(eng::Vec2 point, eng::Vec2 designOffset);
    // The node's box in the layer's space, for a node inside a popup.
    eng::Rect2 boxInRoom(const eng::Node* node) const;
    // Whether the two nodes' boxes meet, each in the layer's space.
    bool meet(const eng::Node* a, const eng::Node* b) const;
    // Where a node inside a popup stands in the layer's space.
    eng::Vec2 inRoom(const eng::Node* node) const;
    // --- popups and a needle ---------------------------------------------------------
    // "popup_open.mp3" and the popup grows to 1 in 0.5 s, easing out.
    void openPopup(eng::Node* popup);
    // After 1 s "popup_close.mp3" and the popup shrinks to 0 in 0.5 s.
    void closePopupAfterASecond(eng::Node* popup);
    // The needle stands at the path's first point, then after 0.2 s sews
    // through the others, 0.3 s each, and goes back to its pick-up place in
    // 0.5 s.
    void sewAlong(eng::Node* needle, std::span<const eng::Vec2> path);
    // The node shows or hides after `seconds`.
    static void showAfter(eng::Node* node, float seconds);
    static void hideAfter(eng::Node* node, float seconds);

    // `fn` after `seconds`, on the layer.
    void after(float seconds, std::function<void()> fn);

  private:
    const tooltray::Stage* row() const;
    const tooltray::Tool* toolRow(int n) const;
    void slide(int n, tooltray::Place target, float seconds);
    void releaseTool(const tooltray::Stage& row);
    void pressNext();
    eng::Vec2 touchIn(eng::Touch* touch) const;

    tooltray::Frame frame_{};
    int stage_ = 0;
    tooltray::Lock lock_{*this};
    int taskCounter_ = 0;
    eng::Vec2 touchPoint_;
    eng::Vec2 pickUp_;
    eng::Node* held_ = nullptr;
    eng::Vec2 hintStart_;
    eng::Vec2 hintEnd_;
    unsigned loopId_ = 0;
    int appreciation_ = 0;
    int touchEnds_ = 0;
    int litterIndex_ = 0;
    // Counts the task ends, so a delayed step back that an earlier item of
    // a finished task left knows it is void.
    unsigned taskEnds_ = 0;
};
