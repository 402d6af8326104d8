/*
 * Runs a room as a table of stages: the row whose number equals stage_ supplies the entrance, the
 * hint and the touch steps as member pointers, which are called from here. A touch passes the
 * one-finger filter, is mapped into the row's space and reaches the row's steps, which lean on the
 * helpers for picking up, rubbing, dropping and closing. A finished stage goes through goTo, then
 * PlayFunc runs the new row's entrance and schedules its hint. toolHeld_, held_, heldIndex_ and
 * homePosition_ are the hold state these helpers share. beginSetUp must succeed before a room adds
 * content; endSetUp then enters stage 1 and starts listening.
 */
#include "rooms/viewplay/ViewPlay.h"

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "app/SelectionScreen.h"
#include "app/design.h"
#include "app/globals.h"
#include "app/kit/Hint.h"
#include "app/kit/Particle.h"
#include "app/kit/setting_penal.h"
#include "app/screen_parts.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/runtime/director.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"
#include "rooms/frame/building.h"

using namespace eng;

namespace viewplay {

Vec2 at(Vec2 p) {
    return design::point(p.x, p.y);
}

// rawDx is added after the mapping, so it is not scaled with the design.
Vec2 besideAt(Vec2 p, float rawDx) {
    return at(p) + Vec2{rawDx, 0.f};
}

}  // namespace viewplay

namespace {
// Lends a probe its size: addProbe hides the picture, and the rubbing tests read its bounding box.
constexpr const char* kProbe = "blue_ball_use.png";
constexpr const char* kCheer = "cheer_Pindrel_Sorvak_1.mp3";
// Times both the way home and the hint after it, so the hint comes back as the tool lands.
constexpr float kReturnSeconds = 0.5f;
}  // namespace

// --- set-up ---------------------------------------------------------------------

bool ViewPlay::beginSetUp(const viewplay::Frame& frame) {
    // A false return means the steps after the failing one have not run, so the room must stop its
    // own set-up too.
    if (!Layer::init()) return false;
    frame_ = frame;
    setName(frame.name);

    AppDelegate::GetBannerHeight(this);
    // The banner height is asked once above and again each second, so a banner that changes later
    // is still taken into account.
    runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1.f),
                          CallFunc::create([this] { AppDelegate::GetBannerHeight(this); })})));

    auto* keys = KeyboardListener::create();
    keys->onKeyReleased = [this](int key, Event* event) { onKeyReleased(key, event); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);

    touchEndCount_ = 1;

    panel_ = setting_penal::create();
    if (!panel_) return false;
    addChild(panel_, 100);
    // The parked button keeps its visibility and the other modes hide it. levelEnd changes the
    // visibility and not the position.
    if (frame.nextAtSetUp == viewplay::NextButton::ParkedAway) {
        panel_->UI_next_top->setPosition(10000.f, 10000.f);
    } else {
        panel_->UI_next_top->setVisible(false);
    }

    particle_ = Particle::create();
    if (!particle_) return false;
    addChild(particle_, frame.particleZ);
    hint_ = Hint::create();
    if (!hint_) return false;
    addChild(hint_, frame.hintZ);
    if (frame.nextAtSetUp == viewplay::NextButton::HiddenThenParkedNear) {
        panel_->UI_next_top->setPosition(1000.f, 1000.f);
    }

    background_ = Sprite::create(frame.background);
    background_->setScale(design::factorX(), design::factorY());
    addChild(background_);
    // Bursts at the end of a rubbing stage or a level are placed at this position, so moving the
    // background moves them too.
    background_->setPosition(design::point(384.f, 512.f));
    return true;
}

bool ViewPlay::endSetUp() {
    goTo(1);
    // 0 means no item is held; items count from 1.
    heldIndex_ = 0;
    // A negative delay leaves stage 1's entrance to the room: nothing here runs PlayFunc then.
    if (frame_.firstPlayDelay >= 0.f) {
        scheduleOnce(&ViewPlay::PlayFunc, frame_.firstPlayDelay);
    }

    screen_parts::listenAllAtOnce(
        this,
        [this](const std::vector<Touch*>& t, Event* e) {
            if (t.empty() || isOtherFinger(t)) return;
            // The finger is noted before the step runs, so when the step picks a tool up,
            // holdingFinger_ is already the finger that took it. With nothing held, a new finger
            // simply replaces the old one.
            holdingFinger_ = t.front()->getId();
            onTouchesBegan(t, e);
        },
        [this](const std::vector<Touch*>& t, Event* e) {
            if (!t.empty() && !isOtherFinger(t)) onTouchesMoved(t, e);
        },
        [this](const std::vector<Touch*>& t, Event* e) {
            // A second finger lifting is dropped here; otherwise it would send home the tool the
            // first one still holds.
            if (!t.empty() && !isOtherFinger(t)) onTouchesEnded(t, e);
        },
        true);

    scheduleUpdate();
    // The dispatcher belongs to the director and not to the room, so a TouchOff from before would
    // still be in force without this.
    Director::instance().getEventDispatcher().setEnabled(true);
    return true;
}

// Reads the front touch, so the callers test for an empty list first. With nothing held, each
// finger passes.
bool ViewPlay::isOtherFinger(const std::vector<Touch*>& touches) const {
    // While a tool is held only the finger that took it is read: a second
    // finger would otherwise take the held tool again from where it is, or
    // drag it away from the first.
    return toolHeld_ && touches.front()->getId() != holdingFinger_;
}

Sprite* ViewPlay::addPicture(const char* file, Vec2 position, int z, Node* parent) {
    Sprite* sprite = Sprite::create(file);
    sprite->setScale(design::factorX(), design::factorY());
    // The position is used as given: it must already be mapped and in the parent's space.
    sprite->setPosition(position);
    (parent ? parent : this)->addChild(sprite, z);
    return sprite;
}

Sprite* ViewPlay::addProbe(Vec2 position, Node* parent, int z) {
    Sprite* probe = addPicture(kProbe, position, z, parent);
    probe->setVisible(false);
    return probe;
}

// --- the frame's own operations -----------------------------------------------------

const viewplay::Stage* ViewPlay::row() const {
    // The first row with the number wins. With no such row the result is null, and entrance, hint,
    // began and moved then do nothing, while a lifted finger still sends a held tool home.
    for (const viewplay::Stage& row : stages()) {
        if (row.number == stage_) return &row;
    }
    return nullptr;
}

// The list is the caller's and is set just while a row's touch step runs; outside one this gives
// an empty list. Do not keep the reference.
const std::vector<Touch*>& ViewPlay::currentTouches() const {
    static const std::vector<Touch*> kNone;
    return touches_ ? *touches_ : kNone;
}

std::optional<Vec2> ViewPlay::rowPoint(const std::vector<Touch*>& touches,
                                       const viewplay::Stage& row) const {
    // A row without a space of its own gets the point in the room's space. The point must be in
    // the space of the tool's parent, since picks and moves compare it with the tool's box and
    // position.
    return touchIn(touches, row.space ? this->*(row.space) : nullptr);
}

void ViewPlay::PlayFunc(float) {
    const viewplay::Stage* current = row();
    if (!current) return;
    // The delay is the row's that entered, though its entrance may move on.
    const float hintDelay = current->hintDelay;
    if (current->entrance) (this->*(current->entrance))();
    // kOwnHint marks a row whose hint is not scheduled here. Otherwise HintFunc looks the row up
    // afresh when it fires, so after an entrance that moved on it draws the new stage's hint.
    if (hintDelay != viewplay::kOwnHint) scheduleHint(hintDelay);
}

void ViewPlay::HintFunc(float) {
    const viewplay::Stage* current = row();
    if (!current) return;
    // The old hint goes first, so this can run again at any point of a stage, as pickUp does to
    // switch from the tool to its target.
    clearHints();
    if (current->hint) (this->*(current->hint))();
}

void ViewPlay::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    const viewplay::Stage* current = row();
    if (!current) return;
    const auto p = rowPoint(touches, *current);
    if (!p) return;
    touches_ = &touches;
    if (current->tool) {
        Sprite* tool = this->*(current->tool);
        if (canPick(tool, *p)) {
            if (current->pick == viewplay::Pick::RubbingTool) {
                pickUpRubbingTool(tool);
            } else {
                pickUp(tool);
            }
            if (current->picked) (this->*(current->picked))();
        }
    }
    // Runs whether or not a tool was just picked, so the step must check that itself. `current` is
    // the row read at the start: even if `picked` moved the stage on, this row's step still runs.
    if (current->began) (this->*(current->began))(*p);
    touches_ = nullptr;
}

void ViewPlay::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (!followsMoves()) return;
    const viewplay::Stage* current = row();
    if (!current || !current->moved) return;
    const auto p = rowPoint(touches, *current);
    if (!p) return;
    touches_ = &touches;
    (this->*(current->moved))(*p);
    touches_ = nullptr;
}

void ViewPlay::onTouchesEnded(const std::vector<Touch*>& touches, Event*) {
    const viewplay::Stage* current = row();
    touches_ = &touches;
    // A row with its own release step replaces the default, so it has to send the tool home or let
    // go itself. No point is needed here, so a touch that cannot be mapped still releases.
    if (current && current->released) {
        (this->*(current->released))();
    } else {
        releaseHeld();
    }
    touches_ = nullptr;
    // Starts at 1 in beginSetUp, so it reads 2 after the first release handled here.
    ++touchEndCount_;
}

void ViewPlay::releaseHeld() {
    // Does nothing once a step has closed the stage or dropped the item, because those clear
    // toolHeld_ while the finger is still down.
    if (toolHeld_) sendHome();
}

void ViewPlay::onKeyReleased(int keyCode, Event*) {
    if (keyCode != kKeyBack || frame_.backKey == viewplay::BackKey::Ignored) return;
    // The engine stands still under the exit popup: leaving now would leave
    // the popup's pauses and open_check behind.
    if (open_check != 0) return;
    EffectPlayer::instance().stopAllEffects();
    unscheduleUpdate();
    // Drops a waiting PlayFunc or HintFunc, so neither changes the stage or draws a hint once the
    // key has been answered.
    unscheduleAllCallbacks();
    if (frame_.backKey == viewplay::BackKey::SilencesAndStays) return;
    // The panel's own timer would otherwise still hand over to the cleaning
    // scene after the fade to the world screen has begun.
    panel_->unschedule(&setting_penal::level_btn_effect);
    Director::instance().replaceScene(SelectionScreen::createScene(), 0.5f);
}

void ViewPlay::TouchOn() {
    Director::instance().getEventDispatcher().setEnabled(true);
}

void ViewPlay::TouchOff() {
    // Stops every event that goes through the dispatcher, the back key included, until TouchOn.
    Director::instance().getEventDispatcher().setEnabled(false);
}

void ViewPlay::update(float) {}

// --- touches --------------------------------------------------------------------

std::optional<Vec2> ViewPlay::touchIn(const std::vector<Touch*>& touches, const Node* space) const {
    if (touches.empty()) return std::nullopt;
    const Vec2 p = (space ? space : this)->convertToNodeSpace(touches.front()->getLocation());
    // A popup shrunk to scale 0 has no inverse transform, so the conversion can give infinities or
    // NaN. Such a point must not reach a step that would set a tool's position from it.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    return p;
}

// A node with a running action is refused. pickUp takes the present position as home, so picking a
// tool in mid-slide would make that halfway point its home.
bool ViewPlay::canPick(const Node* node, Vec2 point) {
    return node->getBoundingBox().containsPoint(point) && node->getNumberOfRunningActions() == 0;
}

// Index 0 is a tool; 1 and up is an item, numbered one above its place in its list. Just an item
// is raised to itemZ.
void ViewPlay::pickUp(Node* tool, int index, int itemZ) {
    panel_->ToolPickSound();
    toolHeld_ = true;
    held_ = tool;
    heldIsItem_ = index > 0;
    heldIndex_ = index;
    // Must be read before the first move drags the tool away.
    homePosition_ = tool->getPosition();
    if (heldIsItem_) tool->setLocalZOrder(itemZ);
    // Called with toolHeld_ already true, so the row's hint now points at the target instead of
    // the tool.
    HintFunc(0.f);
}

void ViewPlay::pickUpRubbingTool(Node* tool, float barY) {
    pickUp(tool);
    barComesEmpty(barY);
}

void ViewPlay::barComesEmpty(float barY) {
    // Emptied before it comes in, so the last stage's fill is not shown.
    panel_->setprogressbar(0.f);
    panel_->Moveprogressbar({design::window().width * 0.5f, barY}, 0.25f);
}

// The fill is left as it is; barComesEmpty resets it for the next tool.
void ViewPlay::barGoes() {
    panel_->Moveprogressbar({design::window().width * 0.5f, -200.f}, 0.25f);
}

// heldIndex_ is left set, so no other item can be picked until the drop in progress clears it.
void ViewPlay::letGo() {
    toolHeld_ = false;
}

// The hold ends at once but the move takes 0.5 s. An item keeps heldIndex_ until it lands, which
// blocks pickUpFirstOpen meanwhile. With held_ null there is no move and `then` does not run, but
// the hint is still scheduled.
void ViewPlay::sendHome(std::function<void()> then, viewplay::DropSound drop) {
    toolHeld_ = false;
    if (drop == viewplay::DropSound::Frame && frame_.dropSound) panel_->ToolDropSound();
    if (held_) {
        // Copied for the callback, since another tool may be in held_ by the time this one lands.
        Node* tool = held_;
        const bool item = heldIsItem_;
        tool->runAction(Sequence::create({MoveTo::create(kReturnSeconds, homePosition_),
                                          CallFunc::create([this, tool, item, then] {
                                              if (item) {
                                                  tool->setLocalZOrder(1);
                                                  heldIndex_ = 0;
                                              }
                                              // Runs after the item's order and index are reset,
                                              // so it may pick or move on freely.
                                              if (then) then();
                                          })}));
    }
    scheduleHint(kReturnSeconds);
}

// --- tests of a move ----------------------------------------------------------------

int ViewPlay::rub(std::span<Sprite* const> targets, const Node* probe, int step, const char* sound,
                  float seconds, const std::function<void(Sprite*)>& onRub) {
    // Fades the targets toward 0 and returns how many stand at 0 altogether, not how many this
    // move cleaned.
    return rubToward(targets, probe->getBoundingBox(),
                     {.step = step, .end = 0, .sound = sound, .seconds = seconds}, onRub);
}

bool ViewPlay::moveRubbingTool(Vec2 point, const RubbingMove& how) {
    how.tool->setPosition(point);
    const Node* rubber = how.tool;
    if (how.probe) {
        // With a probe, its small box does the rubbing in place of the tool's whole picture. It is
        // set from the same point, so it needs the same parent space as the tool.
        how.probe->setPosition(point + how.probeOffset);
        rubber = how.probe;
    }
    const int clean = rub(how.targets, rubber, how.step, how.sound, how.seconds, how.onRub);
    // With four targets and a barShare of 25, two clean ones put the bar at 50.
    panel_->setprogressbar(static_cast<float>(clean * how.barShare));
    // True on the move that cleans the last target. An empty list also passes (0 equals 0) and
    // ends the stage on the first move.
    if (clean != static_cast<int>(how.targets.size())) return false;
    endRubbingStage(how.end);
    return true;
}

void ViewPlay::endRubbingStage(const RubbingEnd& end) {
    if (end.stopSounds) panel_->stopAllSound();
    // Must come before the entrance below, because PlayFunc reads the row of the stage set here.
    closeStage(end.nextStage, true);
    if (end.burst) burstAt(background_->getPosition(), 0.f);
    if (end.entrance == NextEntrance::AtOnce) {
        PlayFunc(0.f);
    } else {
        schedulePlay(0.f);
    }
}

// --- stages -------------------------------------------------------------------------

void ViewPlay::clearHints() {
    if (frame_.hintClearing == viewplay::HintClearing::AllHints) {
        hint_->HideAllHints();
    } else {
        hint_->HideAllMultiArrowHint();
        hint_->HideHandHint();
    }
}

void ViewPlay::schedulePlay(float delay) {
    scheduleOnce(&ViewPlay::PlayFunc, delay);
}

void ViewPlay::scheduleHint(float delay) {
    scheduleOnce(&ViewPlay::HintFunc, delay);
}

void ViewPlay::slideIn(Node* tool, float dx, float delay) {
    // The delay is part of the action, so canPick refuses the tool from this call until it has
    // landed. The move is relative: the tool must stand at its waiting place, and a second call
    // would shift it by dx again.
    tool->runAction(
        Sequence::create({DelayTime::create(delay), EaseBackOut(MoveBy::create(1.f, {dx, 0.f}))}));
}

void ViewPlay::slideOut(Node* tool, float dx) {
    tool->runAction(
        Sequence::create({DelayTime::create(0.f), EaseBackIn(MoveBy::create(1.f, {dx, 0.f}))}));
}

void ViewPlay::openPopup(Node* popup) {
    panel_->popupOpenClose(true);
    popup->runAction(EaseBackOut(ScaleTo::create(1.f, 1.f)));
}

void ViewPlay::closePopup(Node* popup) {
    panel_->popupOpenClose(false);
    popup->runAction(
        Sequence::create({DelayTime::create(0.f), EaseBackIn(ScaleTo::create(1.f, 0.f))}));
}

// Clearing toolHeld_ keeps the coming finger lift from sending the tool home. The entrance is not
// run here; the caller starts it with PlayFunc or schedulePlay.
void ViewPlay::closeStage(int nextStage, bool rubbingStage) {
    toolHeld_ = false;
    if (rubbingStage) barGoes();
    clearHints();
    goTo(nextStage);
}

// Unlike closeStage, this leaves toolHeld_ alone, so a tool in hand is carried into the next
// stage.
void ViewPlay::moveOn(int nextStage, float playDelay) {
    clearHints();
    goTo(nextStage);
    schedulePlay(playDelay);
}

void ViewPlay::moveOnAtOnce(int nextStage) {
    clearHints();
    goTo(nextStage);
    PlayFunc(0.f);
}

void ViewPlay::targetDone(bool lastOne, const StageEnd& end) {
    if (!lastOne) {
        scheduleHint(end.hintDelay);
        return;
    }
    clearHints();
    // The stage changes now but its entrance waits for playDelay, so touches in between already go
    // to the new row.
    goTo(end.nextStage);
    burstAt(end.burst, end.burstDelay);
    schedulePlay(end.playDelay);
}

void ViewPlay::burstAt(Vec2 position, float delay) {
    particle_->showParticle(position, false, delay);
}

void ViewPlay::levelEnd(int nextLevel, bool showNext, float burstDelay) {
    cheer();
    // 0 or less leaves the selected level as it was.
    if (nextLevel > 0) whichLevelSelected = nextLevel;
    if (showNext) panel_->UI_next_top->setVisible(true);
    levelBurst(burstDelay);
}

// --- shared by the popup rooms (kitchen on) --------------------------------------------

int ViewPlay::rubToward(std::span<Sprite* const> targets, const Rect2& box, const RubToward& how,
                        const std::function<void(Sprite*)>& onRub) {
    const int end = how.end;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Sprite* target = targets[i];
        // A target already at the end value is passed over, so it gives no sound and no further
        // onRub.
        if (target->getOpacity() == end || !target->getBoundingBox().intersectsRect(box)) continue;
        // Called before the opacity is read, so a change it makes to the opacity counts in this
        // step.
        if (onRub) onRub(target);
        const int now = target->getOpacity();
        // Clamped, so a step that does not divide the distance still ends
        // exactly at the end value.
        const int next = now < end ? std::min(end, now + how.step) : std::max(end, now - how.step);
        // With step 40 and end 0, 255 comes down to 15 in six rubs and the seventh gives 0, not
        // -25. Going up to 255 by 10, 250 gives 255; 260 would wrap to 4 in the cast.
        target->setOpacity(static_cast<std::uint8_t>(next));
        panel_->PlaySound(how.sound, how.seconds);
        // Arrows are numbered from 1, as showArrowsOver numbers them.
        if (next == end) hint_->HideMultiArrowHint(static_cast<int>(i) + 1);
        // Limits a move to one target, the first in the list that is met and unfinished.
        if (how.firstOnly) break;
    }
    return countAt(targets, how.end);
}

int ViewPlay::countAt(std::span<Sprite* const> targets, std::uint8_t end) {
    return static_cast<int>(std::count_if(targets.begin(), targets.end(),
                                          [end](Sprite* t) { return t->getOpacity() == end; }));
}

// --- popups with their own tools, walkers, one-target rubs ---------------------------

void ViewPlay::showAndSlideIn(Node* tool, float dx, float delay) {
    // Show comes after the delay, so a hidden tool stays unseen until it starts to move;
    // slideOutAndHide leaves it hidden for the next time.
    tool->runAction(Sequence::create(
        {DelayTime::create(delay), Show::create(), EaseBackOut(MoveBy::create(1.f, {dx, 0.f}))}));
}

void ViewPlay::slideOutAndHide(Node* tool, float dx) {
    tool->runAction(Sequence::create(
        {DelayTime::create(0.f), EaseBackIn(MoveBy::create(1.f, {dx, 0.f})), Hide::create()}));
}

void ViewPlay::shrinkPopup(Node* popup, float delay) {
    if (delay <= 0.f) {
        panel_->popupOpenClose(false);
        popup->runAction(ScaleTo::create(1.f, 0.f));
        return;
    }
    // The panel is told when the shrinking starts, not when it is asked for. Without a delay both
    // happen within this call.
    popup->runAction(Sequence::create({DelayTime::create(delay),
                                       CallFunc::create([this] { panel_->popupOpenClose(false); }),
                                       ScaleTo::create(1.f, 0.f)}));
}

Vec2 ViewPlay::inRoom(const Node* node) const {
    const Node* parent = node->getParent();
    if (!parent || parent == this) return node->getPosition();
    // Goes through world space with the popup's present scale, so the result holds for this
    // moment: taken while the popup is still growing, it would be off.
    return convertToNodeSpace(parent->convertToWorldSpace(node->getPosition()));
}

void ViewPlay::showArrowsOver(std::span<Sprite* const> targets,
                              const std::function<bool(int)>& stillToDo) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (stillToDo(static_cast<int>(i))) {
            hint_->ShowMultiArrowHint(static_cast<int>(i) + 1, inRoom(targets[i]));
        }
    }
}

// The test goes by tag for items that are put away and by opacity for dirt that fades to 0. It
// copies the span but not the sprites, so the array behind it must outlive the returned function.
std::function<bool(int)> ViewPlay::toDoOf(std::span<Sprite* const> targets, viewplay::ToDo which) {
    if (which == viewplay::ToDo::Open) {
        return [targets](int i) { return targets[i]->getTag() != viewplay::kDone; };
    }
    return [targets](int i) { return targets[i]->getOpacity() > 0; };
}

void ViewPlay::showArrowsOver(std::span<Sprite* const> targets, viewplay::ToDo which) {
    showArrowsOver(targets, toDoOf(targets, which));
}

void ViewPlay::pressToolThenArrows(Vec2 tool, std::span<Sprite* const> targets,
                                   viewplay::ToDo which) {
    pressToolThenArrows(tool, targets, toDoOf(targets, which));
}

void ViewPlay::pressToolThenArrows(Vec2 tool, std::span<Sprite* const> targets,
                                   const std::function<bool(int)>& toDo) {
    // Relies on pickUp and sendHome running the hint again: first the tool is pressed, then the
    // targets left to do are marked, then the tool again once it is back.
    if (toolHeld_) {
        showArrowsOver(targets, toDo);
    } else {
        hint_->pressHint(0.f, tool);
    }
}

void ViewPlay::pressToolThenArrowAt(Vec2 tool, Vec2 target) {
    if (toolHeld_) {
        hint_->ShowArrowHint(0.f, target);
    } else {
        hint_->pressHint(0.f, tool);
    }
}

void ViewPlay::arrowAtPlaceOrOverOpen(Vec2 place, std::span<Sprite* const> items) {
    arrowAtPlaceOrOver(place, items, toDoOf(items, viewplay::ToDo::Open));
}

void ViewPlay::arrowAtPlaceOrOver(Vec2 place, std::span<Sprite* const> items,
                                  const std::function<bool(int)>& toDo) {
    // The reverse of pressToolThenArrows: here the items themselves are carried, so the arrows
    // mark them until one is held and then the place it goes to.
    if (toolHeld_) {
        hint_->ShowArrowHint(0.f, place);
    } else {
        showArrowsOver(items, toDo);
    }
}

void ViewPlay::showTheWay(Vec2 tool, Vec2 target) {
    if (toolHeld_) {
        hint_->ShowArrowHint(0.f, target);
    } else {
        hint_->OneWayHint(0.f, tool, target);
    }
}

void ViewPlay::showTheWayUntilHeld(Vec2 tool, Vec2 target) {
    // When held, no new hint is drawn, and HintFunc has already cleared the old one.
    if (!toolHeld_) hint_->OneWayHint(0.f, tool, target);
}

// True for an empty list.
bool ViewPlay::allDone(std::span<Sprite* const> sprites) {
    return std::all_of(sprites.begin(), sprites.end(),
                       [](Sprite* s) { return s->getTag() == viewplay::kDone; });
}

bool ViewPlay::pickUpFirstOpen(std::span<Sprite* const> items, Vec2 point, int itemZ) {
    // Tests the index rather than toolHeld_, so a new item is also refused while the last one is
    // flying home or to the bin's lip.
    if (heldIndex_ != 0) return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->getTag() != viewplay::kDone && canPick(items[i], point)) {
            pickUp(items[i], static_cast<int>(i) + 1, itemZ);
            return true;
        }
    }
    return false;
}

void ViewPlay::dropIntoBin(Sprite* item, Vec2 lip, Vec2 inside, const char* sound) {
    // Tagged before the fall, so allDone counts the item from this moment and it cannot be picked
    // again on its way.
    item->setTag(viewplay::kDone);
    letGo();
    item->runAction(
        Sequence::create({MoveTo::create(0.5f, lip), CallFunc::create([this, item, sound] {
                              panel_->PlaySound(sound);
                              item->setLocalZOrder(6);
                              // Cleared at the lip, 0.5 s in, so the next item can be taken while
                              // this one is still sinking. At the end it is scaled to 0 rather
                              // than removed, which keeps the item lists valid.
                              heldIndex_ = 0;
                          }),
                          MoveTo::create(0.5f, inside), ScaleTo::create(0.f, 0.f)}));
}

bool ViewPlay::carryIntoBin(std::span<Sprite* const> items, Vec2 point, const Bin& bin) {
    if (heldIndex_ == 0) return false;
    Sprite* item = items[heldIndex_ - 1];
    item->setPosition(point);
    // The bin's mouth has to lie inside the item's box, so the item goes in during the move,
    // before the finger lifts. True is returned for that one move, when the caller can ask
    // allDone.
    if (!item->getBoundingBox().containsPoint(bin.mouth)) return false;
    dropIntoBin(item, bin.lip, bin.back->getPosition(), bin.sound);
    return true;
}

void ViewPlay::growPopup(Node* popup) {
    // Says nothing to the panel, unlike openPopup.
    popup->runAction(
        Sequence::create({DelayTime::create(0.f), EaseBackOut(ScaleTo::create(1.f, 1.f))}));
}

void ViewPlay::closePopupAfter(Node* popup, float delay) {
    popup->runAction(Sequence::create({DelayTime::create(delay),
                                       CallFunc::create([this] { panel_->popupOpenClose(false); }),
                                       EaseBackOut(ScaleTo::create(1.f, 0.f))}));
}

ViewPlay::OneRub ViewPlay::rubOne(Sprite* target, const Node* rubber, int step, const char* sound,
                                  float seconds) {
    // Tested before the boxes, so a clean target answers Clean wherever the rubber is. The rub
    // that reaches 0 still answers Rubbed; Clean comes with the next call.
    if (target->getOpacity() == 0) return OneRub::Clean;
    if (!target->getBoundingBox().intersectsRect(rubber->getBoundingBox())) return OneRub::Missed;
    target->setOpacity(static_cast<std::uint8_t>(std::max(0, target->getOpacity() - step)));
    panel_->PlaySound(sound, seconds);
    // An opacity of 204 gives 51 * 100 / 255 = 20 on the bar, and 0 gives 100.
    panel_->setprogressbar(static_cast<float>(255 - target->getOpacity()) * 100.f / 255.f);
    return OneRub::Rubbed;
}

ParticleEmitter* ViewPlay::addEmitter(const char* file, Vec2 position, float duration, Node* parent,
                                      int z) {
    ParticleEmitter* emitter = ParticleEmitter::create(file);
    emitter->setDuration(duration);
    emitter->setPosition(position);
    // Stopped before it is added, so it gives off nothing until it is started again.
    emitter->stopSystem();
    (parent ? parent : this)->addChild(emitter, z);
    return emitter;
}

// With dx -300 the walker flips left, goes 300 left, flips back and returns, so each round ends
// where it began. The action keeps running, so canPick refuses a walker.
void ViewPlay::walkToAndFro(Sprite* walker, float dx, float seconds) {
    // Unflipped it faces right, flipped left.
    walker->runAction(Repeat::create(
        Sequence::create({FlipX::create(dx < 0.f), MoveBy::create(seconds, {dx, 0.f}),
                          FlipX::create(dx > 0.f), MoveBy::create(seconds, {-dx, 0.f})}),
        room_frame::kEndless));
}

void ViewPlay::cheer() {
    // Straight on the player: the cheer plays whatever the panel's sound flag says.
    EffectPlayer::instance().playEffect(kCheer, false, 1.f, 0.f, 1.f);
}

void ViewPlay::levelBurst(float delay) {
    particle_->showParticle(background_->getPosition(), true, delay);
}
