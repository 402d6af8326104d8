// The frame every cleaning room on the in-scene panel shares, and the
// hidden-object scene of the panel levels: a layer that squeezes itself for
// the top banner, carries the panel (z 100), the celebration layer and the
// pointer layer, a stretched background, a stage counter driven by PlayFunc
// (a stage's entrance) and HintFunc (its pointers), all-at-once touch
// handlers that read only the first touch, and the back key.
//
// A room derives from ViewPlay, gives its Frame (how it differs from the
// others), builds its content between beginSetUp and endSetUp, and writes
// its stage machine in PlayFunc, HintFunc and the three touch handlers with
// the steps below: pick up, follow, rub, drop, send home, end a stage, end
// the level. Every node a room makes belongs to the scene graph; the room
// keeps plain pointers to them.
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
class setting_penal;

namespace viewplay {

enum class BackKey {
    Ignored,
    // Stops every effect and the room's callbacks, fades to SelectionScreen.
    Leaves,
};

enum class HintClearing { HandAndArrows, AllHints };

// Where the panel's next button goes at set-up.
enum class NextButton { Hidden, ParkedAway };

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
};

// The design-space rule for a point written for the 768 x 1024 screen.
eng::Vec2 at(eng::Vec2 designPoint);
// A design point with a raw x offset, for tools parked beside the screen.
eng::Vec2 besideAt(eng::Vec2 designPoint, float rawDx);

// The vector a tool parked `side` raw points away slides in by.
constexpr float kSlide = 768.f;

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

    // A stage's entrance; a switch on the stage counter. Run as a one-shot
    // selector.
    virtual void PlayFunc(float dt);
    // A stage's pointers. Run as a one-shot selector or straight from the
    // touch handlers.
    virtual void HintFunc(float dt);

    virtual void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    // Also bound to cancelled touches: a cancelled touch acts as an ended one.
    // Sends a held tool home, then counts the end.
    virtual void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void onKeyReleased(int keyCode, eng::Event* event);

    // Nothing calls these; they switch the engine's event dispatch.
    void TouchOn();
    void TouchOff();
    void EntrySound() {}
    void update(float dt) override;

  protected:
    // Steps before the room's own content: the banner squeeze, the key
    // listener, the panel, Particle and Hint layers and the background.
    bool beginSetUp(const viewplay::Frame& frame);
    // Steps after it: stage 1, the first PlayFunc, the touch listener, the
    // per-frame update and the event dispatch.
    bool endSetUp();

    // --- building -----------------------------------------------------------
    // A sprite of `file` stretched by the design factors at `position`
    // (already mapped), added to `parent` (the room when null) at z.
    eng::Sprite* addPicture(const char* file, eng::Vec2 position, int z = 0,
                            eng::Node* parent = nullptr);
    // The invisible probe whose box stands for the tool's working point.
    eng::Sprite* addProbe(eng::Vec2 position, eng::Node* parent = nullptr, int z = 0);

    // --- touches ------------------------------------------------------------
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

    // Picks up a tool (index 0) or the index-th item of a row (raised to z):
    // the pick sound, the held flag, the home position, then the pointers
    // change at once. On release the tool goes home; an item also gets z 1
    // and the held index 0 back.
    void pickUp(eng::Node* tool, int index = 0, int itemZ = 11);
    // As pickUp, and the progress bar comes in empty at raw height barY.
    void pickUpRubbingTool(eng::Node* tool, float barY = 100.f);
    eng::Node* heldNode() const { return held_; }
    // Clears the held flag without sending anything home (a finished drop).
    void letGo();

    // Sends the held tool or item home in 0.5 s with the drop sound (when
    // the room has one) and brings the pointers back 0.5 s later. `then`
    // runs when it is home, after an item's z and held index are restored.
    void sendHome(std::function<void()> then = {});

    // --- the tests of a move ---------------------------------------------------
    // Rubs each target whose box meets the probe's box and whose opacity is
    // above 0 by `step`, never below 0; plays the rubbing sound for `seconds`
    // (the panel keeps one per window) and hides the arrow of each target
    // that is clean. Answers how many targets are clean after the move.
    int rub(std::span<eng::Sprite* const> targets, const eng::Node* probe, int step,
            const char* sound, float seconds, const std::function<void(eng::Sprite*)>& onRub = {});
    static int countClean(std::span<eng::Sprite* const> targets);

    // --- stages -------------------------------------------------------------
    // The pointers of the stage are cleared (hand and arrows or all of them,
    // as the room's frame says).
    void clearHints();
    void schedulePlay(float delay);
    void scheduleHint(float delay);
    // Tool slides (raw vectors, ease-back): in after `delay`, out at once.
    static void slideIn(eng::Node* tool, float dx, float delay);
    static void slideOut(eng::Node* tool, float dx);
    // A room's popup grows to 1 or shrinks to 0 in 1 s with its sound.
    void openPopup(eng::Node* popup);
    void closePopup(eng::Node* popup);
    // The end of a stage whose last target is done: the held flag cleared,
    // a rubbing stage's bar sent away, the pointers cleared, the next stage.
    // The room asks its burst and its PlayFunc itself (their delays differ).
    void closeStage(int nextStage, bool rubbingStage);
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
    void setStage(int stage) { stage_ = stage; }
    // Asks an event-complete burst at a point (already mapped).
    void burstAt(eng::Vec2 position, float delay);
    // The level end: the cheer straight on the effect player, the next level
    // in whichLevelSelected (0 writes nothing), the next button shown when
    // asked, the level-complete burst at the background after `burstDelay`.
    void levelEnd(int nextLevel, bool showNext, float burstDelay);

    viewplay::Frame frame_{};
    eng::Vec2 homePosition_;
    int touchEndCount_ = 0;
    setting_penal* panel_ = nullptr;
    Particle* particle_ = nullptr;
    eng::Sprite* background_ = nullptr;
    Hint* hint_ = nullptr;
    int stage_ = 1;
    bool toolHeld_ = false;
    int heldIndex_ = 0;

    // --- choices, emitters and a cheer ahead of the level end --------------------
    // (Used by the backyard; kept general for any room with thumbnails to
    // choose from, running effects, or a cheer that comes a stage early.)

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
    // A room's row of like sprites, for the tests that walk it.
    template <std::size_t N>
    static std::span<eng::Sprite* const> all(const std::array<eng::Sprite*, N>& sprites) {
        return {sprites.data(), sprites.size()};
    }
    // Every sprite of the row is done (tag 100).
    static bool allTagged(std::span<eng::Sprite* const> sprites);
    // An emitter of `plist` at `position` (already mapped), added to
    // `parent` (the room when null) at z: endless once started, and stopped
    // until a stage starts it.
    eng::ParticleEmitter* addEmitter(const char* plist, eng::Vec2 position, int z = 0,
                                     eng::Node* parent = nullptr);
    // The cheer alone, straight on the effect player (it plays whatever the
    // panel's sound flag says).
    void cheer();
    // The level-complete burst alone, at the background after `delay`.
    void levelBurst(float delay);

  private:
    bool isOtherFinger(const std::vector<eng::Touch*>& touches) const;

    int holdingFinger_ = 0;
    eng::Node* held_ = nullptr;
    bool heldIsItem_ = false;
};
