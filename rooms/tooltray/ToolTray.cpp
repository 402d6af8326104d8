/*
 * Runs a chain of touch tasks in which a tool is picked up, moved over its targets and put back. A
 * subclass supplies the tool and stage rows; the current stage number selects a row, and the touch
 * handlers act by that row's kind. Picking moves the stage one up, moves call the row's step, and
 * lifting the finger steps one back down unless the step has ended the task. endTask then jumps
 * ahead and queues the slides of the old and new tools. Set-up is split because endSetUp slides in
 * tool 1, so the subclass must have built its nodes between beginSetUp and endSetUp.
 */
#include "rooms/tooltray/ToolTray.h"

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "app/Loading_AD.h"
#include "app/design.h"
#include "app/globals.h"
#include "app/screen_parts.h"
#include "engine/core/random.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/runtime/director.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"
#include "rooms/frame/building.h"
#include "rooms/frame/hand_pointer.h"

using namespace eng;
using room_frame::numbered;
using room_frame::playOnce;

namespace tooltray {

Vec2 at(Vec2 design) {
    return design::point(design.x, design.y);
}

// The design part goes through the screen conversion; raw is added afterwards as it is, so it does
// not grow with the screen.
Vec2 at(const Place& place) {
    return at(place.design) + place.raw;
}

Vec2 besideTray(Vec2 tray) {
    return at(beside(tray));
}

Sprite* addPicture(Node* parent, const std::string& file, Vec2 position, float scale, int z) {
    return screen_parts::addSprite(parent, file, position, scale, z);
}

Sprite* addRing(Node* parent, Vec2 position) {
    Sprite* ring = addPicture(parent, "redRing.png", position);
    ring->setVisible(false);
    ring->runAction(RepeatForever::create(RotateTo::create(2.f, 720.f)));
    return ring;
}

// The dust is a child of the cleaner and so travels with it; the negative z places it behind the
// cleaner's picture.
ParticleEmitter* addDustParticle(Sprite* cleaner) {
    // Where the cleaner's brush is, in its own space.
    constexpr Vec2 kBrush{34.899048f, 157.767578f};
    ParticleEmitter* dust = ParticleEmitter::create("Update_dirtDust.plist");
    dust->setPosition(at(kBrush));
    dust->setScale(0.3f, 0.6f);
    dust->setDuration(-1.f);
    dust->setVisible(false);
    cleaner->addChild(dust, -1);
    return dust;
}

ParticleEmitter* addSparkle(Node* room, Vec2 position) {
    ParticleEmitter* sparkle = ParticleEmitter::create("indication_particle.plist");
    sparkle->setPosition(position);
    sparkle->setScale(0.6f);
    sparkle->setDuration(-1.f);
    sparkle->setVisible(false);
    room->addChild(sparkle, 10);
    return sparkle;
}

// The release arrives through touch_manage, a named selector, so that endTask can unschedule one
// that is still pending.
void Lock::releaseAfter(float seconds) {
    owner_.scheduleOnce(&ToolTray::touch_manage, seconds);
}

}  // namespace tooltray

using tooltray::at;

namespace {

constexpr Vec2 kMiddle{384, 512};
constexpr float kBarX = 26.f;
constexpr float kBarY = 742.f;
constexpr float kBarTravel = 300.f;
constexpr float kFillX = 34.f;
constexpr Vec2 kNextButtonAt{687, 965};
constexpr Vec2 kColliderAt{656, 503};
constexpr int kBarZ = 10;

constexpr float kComeSeconds = 1.f;
constexpr float kBarComesAfter = 0.5f;
constexpr float kBarGoesAfter = 0.1f;
// Outlasts the 1 s slide by 0.1 s, so the tool lies in its place before touches count again.
constexpr float kUnlockAfterCome = 1.1f;
constexpr float kReturnSeconds = 0.5f;
constexpr float kAppreciateAfter = 0.1f;
constexpr float kBurstSeconds = 0.5f;

Action* easedMoveTo(float seconds, Vec2 target) {
    return EaseBackInOut(MoveTo::create(seconds, target));
}

// The progress frame's two places; moves go to them rather than by 300, so
// a second call cannot push the frame off its place.
Vec2 barShown() {
    return {kBarX * design::factorX(), kBarY * design::factorY()};
}
// The travel is subtracted after scaling: with a horizontal factor of 2 the frame shows at x 52
// and parks at x -248.
Vec2 barParked() {
    return barShown() - Vec2{kBarTravel, 0.f};
}

}  // namespace

// --- set-up ------------------------------------------------------------------------

bool ToolTray::beginSetUp(const tooltray::Frame& frame) {
    // frame_ has to be filled here because endSetUp reads the next button's z and visibility and
    // the collider's scale from it.
    if (!Layer::init()) return false;
    frame_ = frame;
    setName(frame.name);
    touchEnds_ = 1;
    AppDelegate::GetBannerHeight(this);
    runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1.f),
                          CallFunc::create([this] { AppDelegate::GetBannerHeight(this); })})));
    background = Sprite::create(frame.background);
    background->setPosition(at(kMiddle));
    background->setScale(design::uniform());
    addChild(background);
    return true;
}

// Refuses a stage table that is empty or whose numbers differ from their positions, since row()
// uses the stage number directly as an index. A row numbered 5 at index 4, for example, makes
// set-up return false before any of the nodes below are built.
bool ToolTray::endSetUp() {
    const std::span<const tooltray::Stage> rows = stages();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].number != static_cast<int>(i)) return false;
    }
    if (rows.empty()) return false;

    const Size2 window = design::window();
    const float s = design::uniform();
    progressFrame = Sprite::create("Progress-bar-back.png");
    progressFrame->setPosition(barParked());
    progressFrame->setScale(window.width / window.width, window.height / window.height);
    progressFrame->setRotation(90.f);
    addChild(progressFrame, kBarZ);
    progressFill = ProgressBar::create(Sprite::create("Progress-bar-front.png"));
    progressFill->setType(ProgressBar::Type::Bar);
    // The fill grows along the picture's own x axis, from its right end; the frame's quarter turn
    // makes that vertical on the screen.
    progressFill->setMidpoint({1.f, 0.f});
    progressFill->setBarChangeRate({1.f, 0.f});
    progressFill->setPercentage(0.f);
    progressFill->setAnchorPoint({0.1f, 0.f});
    progressFill->setPosition({kFillX * design::factorX(), 0.f});
    progressFrame->addChild(progressFill, kBarZ);

    const room_frame::OwnButtons buttons = room_frame::addOwnButtons(this);
    levelButton = buttons.level;
    moreGames = buttons.moreGames;
    nextButton = screen_parts::addSprite(this, "next_btn.png", at(kNextButtonAt), s, frame_.nextZ);
    nextButton->setVisible(frame_.nextShownFromStart);

    collider =
        screen_parts::addSprite(this, "CloseNormal.png", at(kColliderAt), frame_.colliderScale * s);
    // Hiding it does not matter to meet, which compares boxes and does not look at visibility.
    collider->setVisible(false);

    hand = room_frame::addOwnHand(this);

    room_frame::listenAsOwnFrame(this);

    ToolCome(1);
    goTo(0);
    return true;
}

// --- the tray ------------------------------------------------------------------------

const tooltray::Tool* ToolTray::toolRow(int n) const {
    // Found by the row's own number, not its position, so rows may stand in any order; a number
    // without a row gives null.
    for (const tooltray::Tool& t : tools()) {
        if (t.number == n) return &t;
    }
    return nullptr;
}

// Moves a tool together with its companions: the front node goes to the target and the others keep
// their present offset from it. If the front stands at (900, 100) and the target converts to (700,
// 100), by is (-200, 0) and a companion at (920, 130) ends at (720, 130). The nodes need a common
// parent space for this to hold.
void ToolTray::slide(int n, tooltray::Place target, float seconds) {
    const std::vector<Node*> nodes = toolNodes(n);
    if (nodes.empty()) return;
    const Vec2 to = at(target);
    const Vec2 by = to - nodes.front()->getPosition();
    for (Node* node : nodes) {
        node->runAction(
            easedMoveTo(seconds, node == nodes.front() ? to : node->getPosition() + by));
    }
}

void ToolTray::ToolCome(int n) {
    playOnce("panel_come.mp3");
    const tooltray::Tool* t = toolRow(n);
    if (!t) return;
    hideHand();
    // Set before onToolCome, so the hook can still replace the hint. The hand reads the hint when
    // its delay runs out, not here.
    setHint(t->hintStart, t->hintEnd);
    onToolCome(n);
    // A negative delay means that no hand is scheduled for this tool.
    if (t->handDelay >= 0.f) scheduleOnce(&ToolTray::callhandpointer, t->handDelay);
    slide(n, t->tray, kComeSeconds);
    if (t->barOnCome) scheduleOnce(&ToolTray::progressbar_Come, kBarComesAfter);
    lock_.releaseAfter(kUnlockAfterCome);
}

void ToolTray::ToolOut(int n) {
    playOnce("exit_sfx.mp3");
    const tooltray::Tool* t = toolRow(n);
    // A tool whose row says it stays gets the sound but no slide, no hook call and no bar
    // movement.
    if (!t || !t->goesOut) return;
    if (t->barOnOut) scheduleOnce(&ToolTray::progressbar_go, kBarGoesAfter);
    onToolOut(n);
    slide(n, t->away, t->outSeconds);
}

// --- the bar, the hand, the sounds ------------------------------------------------------

void ToolTray::progressbar_Come(float) {
    progressFrame->runAction(MoveTo::create(0.4f, barShown()));
}

void ToolTray::progressbar_go(float) {
    progressFrame->runAction(MoveTo::create(0.5f, barParked()));
    // Emptied once the frame has finished its 0.5 s move, so the drop to zero is not seen on the
    // way. Counted from ToolOut this is 0.6 s, and it wipes whatever was added to the bar in
    // between.
    after(0.5f, [this] { progressFill->setPercentage(0.f); });
}

void ToolTray::addToBar(float step) {
    progressFill->setPercentage(progressFill->getPercentage() + step);
}

void ToolTray::fillBar() {
    progressFill->setPercentage(100.f);
}

float ToolTray::barPercent() const {
    return progressFill->getPercentage();
}

void ToolTray::setHint(Vec2 start, Vec2 end) {
    hintStart_ = start;
    hintEnd_ = end;
}

void ToolTray::setHintStart(Vec2 start) {
    hintStart_ = start;
}

void ToolTray::hideHand() {
    hand_pointer::hide(hand);
}

void ToolTray::callhandpointer(float) {
    hand_pointer::slide(hand, at(hintStart_), at(hintEnd_));
}

void ToolTray::Scallhandpointer(float) {
    hand_pointer::tap(hand, at(hintStart_));
}

void ToolTray::touch_manage(float) {
    lock_.release();
}

void ToolTray::appreciate_sound(float) {
    appreciation_ = room_frame::playAppreciation();
}

void ToolTray::appreciateSoon() {
    scheduleOnce(&ToolTray::appreciate_sound, kAppreciateAfter);
}

// Draws the eye to the litter still lying about: it shows the sparkles and starts an endless
// pulse. The pulses last until takeLitter stops them, and takeLitter also unschedules a call that
// is still pending.
void ToolTray::table_object_scalling(float) {
    playOnce("magical_stars.mp3");
    const tooltray::Litter offered = litter();
    const std::span<Sprite* const> pieces = offered.pieces;
    const std::span<Node* const> sparkles = offered.sparkles;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Opacity carries a piece's state: one in hand (254) or binned (253) is passed over and
        // does not pulse.
        if (pieces[i]->getOpacity() != 255) continue;
        if (i < sparkles.size()) sparkles[i]->setVisible(true);
        pieces[i]->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.5f, 1.f)})));
    }
}

ParticleEmitter* ToolTray::addParticles(const char* file, Vec2 point, int z) {
    ParticleEmitter* particles = ParticleEmitter::create(file);
    particles->setPosition(point);
    particles->setScale(1.f);
    addChild(particles, z);
    return particles;
}

ParticleEmitter* ToolTray::burstAt(const char* file, Vec2 point, const char* sound) {
    playOnce(sound);
    ParticleEmitter* burst = addParticles(file, point);
    burst->setDuration(kBurstSeconds);
    return burst;
}

// The point is already in layer coordinates; the offset is in design units and is scaled for each
// axis separately.
void ToolTray::placeCollider(Vec2 point, Vec2 designOffset) {
    collider->setPosition(
        point + Vec2{designOffset.x * design::factorX(), designOffset.y * design::factorY()});
}

ParticleEmitter* ToolTray::cheerAt(const char* file, Vec2 point, const char* sound) {
    ParticleEmitter* burst = burstAt(file, point, sound);
    appreciateSoon();
    return burst;
}

// Turns rings on but never off: a ring whose target is done keeps the state it had, and hideAll
// clears them. Rings and targets pair by index, and surplus ones in the longer row are ignored.
void ToolTray::showRingsOver(std::span<Sprite* const> rings, std::span<Sprite* const> targets,
                             bool (*stillToDo)(const Sprite*)) {
    for (std::size_t i = 0; i < rings.size() && i < targets.size(); ++i) {
        if (stillToDo(targets[i])) rings[i]->setVisible(true);
    }
}

void ToolTray::hideAll(std::span<Sprite* const> sprites) {
    for (Sprite* s : sprites) s->setVisible(false);
}

// A bounding box is given in the parent's space, so a node inside a popup must be converted before
// it can be compared with one on the layer. Two opposite corners are enough while the parents only
// move and scale.
Rect2 ToolTray::boxInRoom(const Node* node) const {
    const Rect2 box = node->getBoundingBox();
    const Node* parent = node->getParent();
    if (!parent || parent == this) return box;
    const Vec2 a = convertToNodeSpace(parent->convertToWorldSpace({box.minX(), box.minY()}));
    const Vec2 b = convertToNodeSpace(parent->convertToWorldSpace({box.maxX(), box.maxY()}));
    // Sorts the corners again in case a parent flips them: (300, 40) and (200, 90) give a box at
    // (200, 40), 100 wide and 50 high.
    return Rect2(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Compares upright boxes, not picture outlines, so transparent corners count as contact, and so do
// hidden nodes.
bool ToolTray::meet(const Node* a, const Node* b) const {
    return boxInRoom(a).intersectsRect(boxInRoom(b));
}

Vec2 ToolTray::inRoom(const Node* node) const {
    const Node* parent = node->getParent();
    if (!parent || parent == this) return node->getPosition();
    return convertToNodeSpace(parent->convertToWorldSpace(node->getPosition()));
}

void ToolTray::openPopup(Node* popup) {
    playOnce("popup_open.mp3");
    popup->runAction(EaseBackOut(ScaleTo::create(0.5f, 1.f)));
}

// The sound waits on the layer and the shrinking on the popup, both for 1 s; the popup reaches
// scale 0 after 1.5 s.
void ToolTray::closePopupAfterASecond(Node* popup) {
    after(1.f, [] { playOnce("popup_close.mp3"); });
    popup->runAction(
        Sequence::create({DelayTime::create(1.f), EaseBackIn(ScaleTo::create(0.5f, 0.f))}));
}

// The path is in design coordinates and must hold at least one point, as its front is read
// unchecked. The needle jumps there, rests 0.2 s, takes 0.3 s for each further point and 0.5 s to
// go home: four points take 0.2 + 0.9 + 0.5 = 1.6 s. Home is pickUp_, so the needle should be the
// last tool taken in hand.
void ToolTray::sewAlong(Node* needle, std::span<const Vec2> path) {
    needle->setPosition(at(path.front()));
    std::vector<Action*> run{DelayTime::create(0.2f)};
    for (Vec2 p : path.subspan(1)) run.push_back(MoveTo::create(0.3f, at(p)));
    run.push_back(MoveTo::create(0.5f, pickUp_));
    needle->runAction(Sequence::create(run));
}

void ToolTray::showAfter(Node* node, float seconds) {
    node->runAction(Sequence::create({DelayTime::create(seconds), Show::create()}));
}

void ToolTray::hideAfter(Node* node, float seconds) {
    node->runAction(Sequence::create({DelayTime::create(seconds), Hide::create()}));
}

// Each call starts an action of its own on the layer, so several can be pending at once. A
// callback that may come too late has to check for itself, as backToAfter does.
void ToolTray::after(float seconds, std::function<void()> fn) {
    runAction(Sequence::create({DelayTime::create(seconds), CallFunc::create(std::move(fn))}));
}

// --- stages --------------------------------------------------------------------------

const tooltray::Stage* ToolTray::row() const {
    const std::span<const tooltray::Stage> rows = stages();
    // A stage outside the table gives null, which the touch handlers take as nothing to do; the
    // buttons still answer.
    if (stage_ < 0 || static_cast<std::size_t>(stage_) >= rows.size()) return nullptr;
    return &rows[static_cast<std::size_t>(stage_)];
}

void ToolTray::goTo(int stage) {
    stage_ = stage;
}

void ToolTray::backToAfter(int stage, float seconds) {
    // If two tasks have ended so far, task is 2; an endTask during the wait makes taskEnds_ 3, and
    // the return is dropped.
    const unsigned task = taskEnds_;
    after(seconds, [this, stage, task] {
        // A task that ended meanwhile (its last item met in the same move)
        // has moved on; going back would strand every later task.
        if (task == taskEnds_) goTo(stage);
    });
}

// Closes a task and queues what follows. The delays add up: with outAfter 1.5 and comeAfter 1 the
// old tool leaves at 1.5 s, the new one comes at 2.5 s, and ToolCome opens the lock at 3.6 s.
void ToolTray::endTask(int next, const tooltray::TaskEnd& end) {
    ++taskEnds_;
    // A release left over from an earlier releaseAfter would otherwise open the lock in the middle
    // of the change of tools. If end names no tool to come, the caller has to arrange the next
    // release.
    unschedule(&ToolTray::touch_manage);
    lock_.hold();
    taskCounter_ = 0;
    if (end.fillBar) fillBar();
    if (end.stopLoop) stopLoop();
    if (end.appreciate) appreciateSoon();

    std::vector<Action*> steps;
    if (end.returnSeconds > 0.f && held_) {
        // With afterReturn the way home becomes the first step, so the delays count from its end;
        // otherwise it runs alongside them.
        if (end.afterReturn)
            steps.push_back(easedMoveTo(end.returnSeconds, pickUp_));
        else
            held_->runAction(easedMoveTo(end.returnSeconds, pickUp_));
    }
    if (end.toolOut != 0) {
        steps.push_back(DelayTime::create(end.outAfter));
        steps.push_back(CallFunc::create([this, n = end.toolOut] { ToolOut(n); }));
    }
    if (end.toolCome != 0) {
        steps.push_back(DelayTime::create(end.comeAfter));
        steps.push_back(CallFunc::create([this, n = end.toolCome] { ToolCome(n); }));
    }
    if (!steps.empty()) {
        // A move acts on the node that runs it, so a sequence that begins with the return must run
        // on the held tool, not on the layer.
        Node* runner = end.afterReturn && held_ ? held_ : this;
        runner->runAction(Sequence::create(steps));
    }
    // Cleared last because the return and the runner need it. With nothing held, the rest of this
    // touch neither drags the tool nor calls releaseTool, which would set the stage back.
    held_ = nullptr;
    goTo(next);
}

// Takes one step of opacity per call, so progress follows the number of move events and not the
// time or distance: forty hits bring 255 down to 215. Returns true only when this call changed the
// dirt.
bool ToolTray::rub(const Node* tool, Sprite* dirt, float barStep) {
    if (!meet(tool, dirt) || dirt->getOpacity() <= tooltray::kClean) return false;
    dirt->setOpacity(dirt->getOpacity() - 1);
    addToBar(barStep);
    resumeLoop();
    return true;
}

void ToolTray::soapFoam(const Node* sponge, std::span<Sprite* const> foam, std::span<int> contacts,
                        const tooltray::Soap& soap) {
    constexpr std::uint8_t kShown = 255;
    for (std::size_t i = 0; i < foam.size() && i < contacts.size(); ++i) {
        Sprite* spot = foam[i];
        if (!meet(sponge, spot) || contacts[i] >= soap.contacts) continue;
        resumeLoop();
        // With soap.contacts at 40, contacts 1 to 39 only keep the loop sounding; the 40th shows
        // the spot. Later ones are skipped above, so a spot adds to the bar and the counter once.
        if (++contacts[i] < soap.contacts) continue;
        addToBar(soap.barStep);
        spot->runAction(RepeatForever::create(Sequence::create(
            {ScaleTo::create(0.5f, soap.shownScale), ScaleTo::create(0.5f, soap.beatScale)})));
        spot->setOpacity(kShown);
        // Counts finished spots; ending the task is left to the caller.
        ++taskCounter_;
        addParticles("Flying_Bubbles.plist", spot->getPosition());
    }
}

// --- picking and the loop ----------------------------------------------------------------

void ToolTray::takeInHand(Node* node, Vec2 pickUp) {
    held_ = node;
    pickUp_ = pickUp;
}

void ToolTray::pick(Sprite* tool, const char* loop) {
    hideHand();
    playOnce("button_touch.mp3");
    if (loop) {
        auto& effects = EffectPlayer::instance();
        // Started and paused at once: this yields the id that resumeLoop needs, while the sound
        // stays silent until the tool touches something.
        loopId_ = effects.playEffect(loop, true);
        effects.pauseEffect(loopId_);
    }
    takeInHand(tool, tool->getPosition());
    // The working row must directly follow its waiting row, since releaseTool finds the way back
    // by subtracting one.
    goTo(stage_ + 1);
    // While a tool is in hand, a second finger can reach the buttons but cannot pick anything
    // else.
    lock_.hold();
}

void ToolTray::resumeLoop() {
    EffectPlayer::instance().resumeEffect(loopId_);
}

void ToolTray::pauseLoop() {
    EffectPlayer::instance().pauseEffect(loopId_);
}

void ToolTray::stopLoop() {
    EffectPlayer::instance().stopEffect(loopId_);
}

// --- litter into the bin ----------------------------------------------------------------

namespace {

constexpr std::uint8_t kPieceWaits = 255;
constexpr std::uint8_t kPieceInHand = 254;
constexpr std::uint8_t kPieceBinned = 253;
constexpr float kDropSeconds = 0.6f;
constexpr float kDropHeight = 100.f;
// Must outlast the wobble, which takes four steps of 0.2 s, or the open bin would vanish before it
// is back in shape.
constexpr float kBinShutAfter = 0.9f;
constexpr float kWobbleStep = 0.2f;

// Builds a new action for each call, because the bin's front and its open picture each run their
// own.
Action* wobble() {
    return Sequence::create({Spawn::create({ScaleTo::create(kWobbleStep, 1.f, 1.1f),
                                            RotateTo::create(kWobbleStep, -2.f)}),
                             Spawn::create({ScaleTo::create(kWobbleStep, 1.f, 1.2f),
                                            RotateTo::create(kWobbleStep, 0.f)}),
                             Spawn::create({ScaleTo::create(kWobbleStep, 1.f, 1.1f),
                                            RotateTo::create(kWobbleStep, 2.f)}),
                             Spawn::create({ScaleTo::create(kWobbleStep, 1.f, 1.f),
                                            RotateTo::create(kWobbleStep, 0.f)})});
}

}  // namespace

void ToolTray::takeLitter(Vec2 point) {
    const tooltray::Litter offered = litter();
    const tooltray::LitterTask* task = offered.task;
    const std::span<Sprite* const> pieces = offered.pieces;
    int taken = -1;
    // The loop does not stop at the first hit, so where waiting pieces overlap the one with the
    // highest index is taken.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i]->getBoundingBox().containsPoint(point) &&
            pieces[i]->getOpacity() == kPieceWaits) {
            taken = static_cast<int>(i);
        }
    }
    if (!task || taken < 0) return;
    hideHand();
    for (Node* sparkle : offered.sparkles) sparkle->setVisible(false);
    playOnce("button_touch.mp3");
    unschedule(&ToolTray::table_object_scalling);
    // Freed from the pulse, which may have stopped at any size. Binned pieces are reset too, but
    // stay unseen: their 0.6 s drop ends in Hide, well before the lock opens at 1 s. A shorter
    // lock could cut a drop off halfway.
    for (Sprite* piece : pieces) {
        piece->stopAllActions();
        piece->setScale(1.f);
    }
    // Kept one higher than the array index, so that 0 can mean no piece has been taken.
    litterIndex_ = taken + 1;
    Sprite* piece = pieces[static_cast<std::size_t>(taken)];
    takeInHand(piece, piece->getPosition());
    piece->setOpacity(kPieceInHand);
    goTo(task->waits + 1);
    lock_.hold();
}

void ToolTray::dragLitter(Vec2) {
    const tooltray::Litter offered = litter();
    const tooltray::LitterTask* task = offered.task;
    const tooltray::BinSprites b = offered.bin;
    if (!task || litterIndex_ < 1) return;
    Sprite* piece = offered.pieces[static_cast<std::size_t>(litterIndex_ - 1)];
    // In front of the bin while dragged; after the drop it goes one below the front, so that it
    // sinks behind it.
    piece->setLocalZOrder(b.front->getLocalZOrder() + 1);
    // The front counts while hidden.
    if (!meet(piece, b.front)) return;
    ++taskCounter_;
    b.open->setVisible(true);
    b.front->setVisible(true);
    b.closed->setVisible(false);
    after(kBinShutAfter, [b] {
        b.closed->setVisible(true);
        b.open->setVisible(false);
        b.front->setVisible(false);
    });
    playOnce("item_dust.mp3");
    piece->setLocalZOrder(b.front->getLocalZOrder() - 1);
    // The drop starts from a fixed place, wherever on the bin the finger let the piece touch; the
    // burst below reads this position too.
    piece->setPosition(at(task->dropAt));
    piece->runAction(Sequence::create(
        {Spawn::create({JumpTo::create(kDropSeconds, at(task->dropAt), kDropHeight, 1),
                        RotateBy::create(kDropSeconds, 360.f),
                        MoveTo::create(kDropSeconds, at(task->sinksTo)),
                        ScaleTo::create(kDropSeconds, 0.f)}),
         Hide::create()}));
    b.front->runAction(wobble());
    b.open->runAction(wobble());
    addParticles("clean.plist", piece->getPosition())->setDuration(kBurstSeconds);
    piece->setOpacity(kPieceBinned);
    letGo();
    if (taskCounter_ == static_cast<int>(offered.pieces.size())) {
        endTask(task->bridge, {.toolOut = task->binTool,
                               .outAfter = 1.5f,
                               .toolCome = task->nextTool,
                               .comeAfter = 1.f,
                               .appreciate = false,
                               .fillBar = false});
        return;
    }
    // The bridge ignores moves and releases, so lifting the finger now does not count as putting
    // the piece back. Waiting resumes at 0.8 s, the lock opens at 1 s, and the remaining pieces
    // pulse again at 2.5 s.
    goTo(task->bridge);
    scheduleOnce(&ToolTray::table_object_scalling, 2.5f);
    lock_.releaseAfter(1.f);
    scheduleOnce(&ToolTray::appreciate_sound, 0.8f);
    backToAfter(task->waits, 0.8f);
}

// Undoes the state of a drag, not its path: the full opacity lets takeLitter accept the piece
// again, while the move home belongs to releaseTool.
void ToolTray::litterBack() {
    const tooltray::Litter offered = litter();
    const tooltray::BinSprites b = offered.bin;
    if (litterIndex_ < 1) return;
    Sprite* piece = offered.pieces[static_cast<std::size_t>(litterIndex_ - 1)];
    piece->setLocalZOrder(0);
    b.front->setScale(1.f);
    b.open->setScale(1.f);
    scheduleOnce(&ToolTray::table_object_scalling, 3.f);
    piece->setOpacity(kPieceWaits);
}

// --- whether a child can go on ------------------------------------------------------------

std::string ToolTray::whyStuck() const {
    // Meant to be asked with no finger down, as a tool in hand counts as stuck.
    if (held_) return "a tool stays in hand";
    const tooltray::Stage* current = row();
    if (!current) return "stage " + std::to_string(stage_) + " has no row";
    if (current->kind != tooltray::Kind::WaitsForTool) return {};
    const Sprite* tool = this->*(current->picks);
    const Vec2 p = convertToWorldSpace(tool->getPosition());
    const Size2 window = design::window();
    // Judged by the tool's position point, edges included, so a tool partly outside the window
    // passes while that point is inside.
    const bool inSight = tool->isVisible() && tool->getScale() > 0.f && p.x >= 0 &&
                         p.x <= window.width && p.y >= 0 && p.y <= window.height;
    if (!inSight) {
        return "stage " + std::to_string(stage_) + " waits for " + tool->getTexture() +
               ", which is out of sight";
    }
    return {};
}

// --- touches ---------------------------------------------------------------------------

Vec2 ToolTray::touchIn(Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

void ToolTray::pressNext() {
    nextButton->runAction(
        Sequence::create({ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.5f, 1.f)}));
    // Zero leaves WhichLevel as it was; whichLevelSelected is written in either case.
    if (frame_.nextWhichLevel != 0) WhichLevel = frame_.nextWhichLevel;
    whichLevelSelected = frame_.nextLevelSelected;
    Director::instance().replaceScene(Loading_AD::createScene());
}

bool ToolTray::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touchIn(touch);
    // A layer squeezed to nothing has no point to offer.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return true;
    touchPoint_ = p;

    // Both buttons are tested before the lock, so they answer during slides and while a tool is in
    // hand.
    if (nextButton->isVisible() && nextButton->getBoundingBox().containsPoint(p)) pressNext();
    if (levelButton->getBoundingBox().containsPoint(p)) {
        playOnce("button_touch.mp3");
        openExitPopUp(this, exitPopUp);
    }
    if (lock_.held()) return true;

    const tooltray::Stage* current = row();
    if (!current) return true;
    switch (current->kind) {
        case tooltray::Kind::WaitsForTool: {
            Sprite* target = this->*(current->picks);
            // The sprite to press and the tool taken in hand can differ; without a tool of its own
            // the row gives the pressed sprite. The tool must have no action running, so one with
            // an endless action could not be picked.
            Sprite* tool = current->tool ? this->*(current->tool) : target;
            // A tool still sliding in (the first one comes before any lock
            // is set) would slide on under the finger and come to rest off
            // its tray place.
            if (!target->getBoundingBox().containsPoint(p) ||
                tool->getNumberOfRunningActions() > 0) {
                break;
            }
            pick(tool, current->loop);
            // Called after pick, so the hook finds the tool in hand and the stage already one up.
            // A row that waits for a plain touch gets neither and must do both itself, as
            // takeLitter does.
            if (current->began) (this->*(current->began))(p);
            break;
        }
        case tooltray::Kind::WaitsForTouch:
            (this->*(current->began))(p);
            break;
        case tooltray::Kind::Works:
        case tooltray::Kind::Bridge:
            break;
    }
    return true;
}

void ToolTray::onTouchMoved(Touch* touch, Event*) {
    const Vec2 p = touchIn(touch);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    touchPoint_ = p;
    const tooltray::Stage* current = row();
    if (!current || current->kind != tooltray::Kind::Works || !held_) return;
    // Moved before the row's step, so that its contact tests see the new place. The point is in
    // layer coordinates and fits a node whose parent shares that space.
    held_->setPosition(p);
    (this->*(current->moved))(p);
}

void ToolTray::onTouchEnded(Touch* touch, Event*) {
    const Vec2 p = touchIn(touch);
    // An unusable point keeps the last good one, but the release below still happens, so the tool
    // does not stay in hand.
    if (std::isfinite(p.x) && std::isfinite(p.y)) touchPoint_ = p;
    ++touchEnds_;
    const tooltray::Stage* current = row();
    if (current && current->kind == tooltray::Kind::Works && held_) releaseTool(*current);
}

void ToolTray::releaseTool(const tooltray::Stage& current) {
    const tooltray::Release& r = current.release;
    hideHand();
    setHint(r.hintStart, r.hintEnd);
    if (r.returnsTool) playOnce("return_tool.mp3");
    stopLoop();
    if (r.returnsTool) held_->runAction(easedMoveTo(kReturnSeconds, pickUp_));
    lock_.releaseAfter(r.unlockAfter);
    goTo(current.number - 1);
    // Without a rule of its own, the row brings the hand back only while the counter is 0, that
    // is, before anything has been finished in this task.
    const bool handBack = r.handWhen ? (this->*(r.handWhen))() : taskCounter_ == 0;
    if (handBack) scheduleOnce(&ToolTray::callhandpointer, r.handDelay);
    // Runs after the stage has gone back and before held_ is cleared, so the hook can still use
    // the tool and can choose another stage.
    if (r.then) (this->*(r.then))();
    held_ = nullptr;
}
