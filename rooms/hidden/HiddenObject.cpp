/*
 * Runs a find-the-object round as a chain of one-shot timers around a touch lock. init builds the
 * scene locked and starts the draw, which schedules itself again until five thumbnails are out and
 * then opens the lock. A touch on an offered object goes to find, which locks again and sets
 * timers for the sounds, the refill, the unlock and, at the tenth find, the hand-over. A selector
 * has one timer, so scheduling it while it is pending moves that timer instead of adding another;
 * the lock keeps a find from doing this to a draw.
 */
#include "rooms/hidden/HiddenObject.h"

#include <cmath>
#include <string>

#include "app/AppDelegate.h"
#include "app/Exit_PopUp_Ad_View.h"
#include "app/design.h"
#include "app/globals.h"
#include "app/level_table.h"
#include "app/screen_parts.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/runtime/director.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "rooms/frame/building.h"
#include "rooms/frame/hand_pointer.h"

using namespace eng;
using room_frame::numbered;
using room_frame::playOnce;

namespace {

constexpr int kClassroom = 6;
constexpr int kBus = 7;

// Design points of objects 1..10.
constexpr Vec2 kClassroomAt[HiddenObject::kObjects] = {
    {512, 608}, {128, 578}, {405, 365}, {273, 716}, {544, 237},
    {596, 814}, {659, 475}, {170, 253}, {253, 453}, {457, 456}};
constexpr Vec2 kBusAt[HiddenObject::kObjects] = {{125, 636}, {614, 813}, {158, 502}, {676, 283},
                                                 {349, 535}, {70, 215},  {31, 740},  {548, 219},
                                                 {471, 829}, {687, 528}};
constexpr Vec2 kSlotAt[HiddenObject::kSlots] = {
    {129, 53}, {231, 61}, {349, 54}, {481, 55}, {601, 54}};
constexpr Vec2 kTableAt[3] = {{123, 315}, {399, 315}, {659, 315}};
constexpr Vec2 kChairAt[2] = {{91, 280}, {687, 283}};

constexpr Vec2 kMiddle{384, 512};
constexpr Vec2 kPanelAt{384, 73.200211f};
// Where an unoffered thumbnail waits, off the design window.
constexpr Vec2 kParkedAt{2000, 2000};
// The trail's first place, before it is moved to the found object.
constexpr Vec2 kTrailParkedAt{1100, 10000};

constexpr float kHintDelay = 0.5f;
constexpr float kHintRetry = 0.1f;
constexpr float kSoundDelay = 0.1f;
constexpr float kRefillDelay = 1.3f;
constexpr float kHandOverDelay = 1.5f;
constexpr float kUnlockDelay = 1.9f;
constexpr float kThumbnailHideDelay = 1.1f;

constexpr const char* kWrongSounds[3] = {"Noo.mp3", "Oho.mp3", "no.mp3"};
constexpr int kFindSounds = 6;

Vec2 at(Vec2 p) {
    return design::point(p.x, p.y);
}

Sprite* add(Node* parent, const std::string& file, Vec2 position, float scale) {
    return screen_parts::addSprite(parent, file, position, scale);
}

// Null for a level other than 6 or 7; init then leaves the objects at the zero point they were
// added at.
const Vec2* objectPoints(int level) {
    if (level == kClassroom) return kClassroomAt;
    if (level == kBus) return kBusAt;
    return nullptr;
}

}  // namespace

Scene* HiddenObject::createScene() {
    Scene* scene = Scene::create();
    // If the layer cannot be made, the caller still gets a scene, only an empty one.
    if (HiddenObject* layer = create()) scene->addChild(layer);
    return scene;
}

HiddenObject* HiddenObject::create() {
    return makeNode<HiddenObject>();
}

bool HiddenObject::init() {
    if (!Layer::init()) return false;
    setName("HiddenObject");
    touchEnds_ = 1;

    AppDelegate::GetBannerHeight(this);
    // The loop waits a second before its own first call, hence the direct call above it.
    runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1.f),
                          CallFunc::create([this] { AppDelegate::GetBannerHeight(this); })})));

    const int level = WhichLevel;
    const Size2 window = design::window();
    const float s = design::uniform();
    // The mean of width over width and height over height: always 1.
    const float one = (window.width / window.width + window.height / window.height) * 0.5f;

    background = Sprite::create(numbered("BG_%d.png", level));
    background->setScale(window.width / window.width, window.height / window.height);
    background->setPosition(at(kMiddle));
    addChild(background);
    const room_frame::OwnButtons buttons = room_frame::addOwnButtons(this);
    levelButton = buttons.level;
    moreGames = buttons.moreGames;
    if (level == kBus) bus = add(this, "bus1SL7.png", at(kMiddle), one);
    if (level == kClassroom) {
        // The main table takes the uniform design scale, while the small tables and chairs keep
        // the scale of 1.
        mainTable = add(this, "main_table.png", at(kMiddle), s);
        for (int i = 0; i < 3; ++i) {
            tables[i] = add(this, numbered("table%d.png", i + 1), at(kTableAt[i]), one);
        }
        for (int i = 0; i < 2; ++i) {
            chairs[i] = add(this, numbered("chair_%d.png", i + 1), at(kChairAt[i]), one);
        }
    }
    objectPanel = add(this, "Object_panel.png", at(kPanelAt), one);
    for (int i = 0; i < kSlots; ++i) slots[i] = at(kSlotAt[i]);
    for (int i = 0; i < kObjects; ++i) {
        thumbnails[i] =
            add(this, numbered("hidden_object_%d_%d_thumb.png", i + 1, level), at(kParkedAt), one);
        // The states are 255, 254 and 253, too close for the eye to tell apart, so opacity can
        // carry them unseen. Fading a thumbnail would therefore change its state.
        thumbnails[i]->setOpacity(kWaiting);
    }
    for (int i = 0; i < kObjects; ++i) {
        objects[i] = add(this, numbered("hidden_object_%d_%d.png", i + 1, level), {}, one);
    }
    if (const Vec2* points = objectPoints(level)) {
        for (int i = 0; i < kObjects; ++i) objects[i]->setPosition(at(points[i]));
    }

    // A find before the fifth offer would re-time the opening's next draw
    // to the refill's 1.3 s, and the tenth thumbnail would never come.
    touchLock_ = 1;
    scheduleOnce(&HiddenObject::random_panel_object_show, 0.f);
    // Draws come one a frame, so most or all of the opening has normally run by this time; if
    // nothing suitable is offered yet, Hint simply tries again.
    scheduleOnce(&HiddenObject::Hint, kHintDelay);

    hand = room_frame::addOwnHand(this);

    room_frame::listenAsOwnFrame(this);
    return true;
}

// --- the panel ----------------------------------------------------------------------

void HiddenObject::random_panel_object_show(float) {
    // One try a frame; hitting a thumbnail that is already out costs another frame. For the tenth,
    // one candidate in ten is still waiting, so it takes ten tries on average. The draw ends only
    // if some thumbnail is waiting, which holds because five come in the opening and find asks for
    // just five more.
    Sprite* candidate = thumbnails[random32() % kObjects];
    if (candidate->getOpacity() != kWaiting) {
        scheduleOnce(&HiddenObject::random_panel_object_show, 0.f);
        return;
    }
    candidate->setVisible(true);
    candidate->setOpacity(kOffered);
    const int n = ++offered_;
    if (n <= kSlots) {
        candidate->setPosition(slots[n - 1]);
        scheduleOnce(&HiddenObject::random_panel_object_show, 0.f);
        // The first offering ends with the fifth thumbnail.
        if (n == kSlots) {
            // Takes back the draw scheduled just above: the sixth thumbnail has to wait for a
            // find.
            unschedule(&HiddenObject::random_panel_object_show);
            touchLock_ = 0;
        }
        return;
    }
    // From the sixth offer on, a draw answers a find. Clearing the flag is what lets touch_manage
    // open the lock.
    refillPending_ = false;
    candidate->setPosition(freedSlot);
    candidate->runAction(RotateTo::create(0.5f, Vec3{720.f, 0.f, 0.f}));
}

void HiddenObject::Hint(float) {
    // With five of the ten offered, about every second try succeeds. Success does not schedule
    // Hint again and find cancels it, so one object at most is made to beat.
    const std::uint32_t k = random32() % kObjects;
    if (thumbnails[k]->getOpacity() == kOffered) {
        objects[k]->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.5f, 1.f)})));
        return;
    }
    scheduleOnce(&HiddenObject::Hint, kHintRetry);
}

// --- sounds -------------------------------------------------------------------------

void HiddenObject::random_find_object_sound(float) {
    playOnce(numbered("CompleteParticle_%d.mp3", randomInt(1, kFindSounds)));
}

void HiddenObject::random_sound(float) {
    const std::uint32_t c = random32() % 3;
    playOnce(kWrongSounds[c]);
    // Stored from 1 to 3, which leaves 0 for "no wrong touch yet".
    wrongSound_ = static_cast<int>(c) + 1;
}

void HiddenObject::appreciate_sound(float) {
    appreciation_ = room_frame::playAppreciation();
}

// --- lock and hand-over ---------------------------------------------------------------

void HiddenObject::touch_manage(float) {
    // A refill still drawing (repeats are drawn again frame by frame) would
    // be re-timed by the next find and lost, leaving a thumbnail never
    // offered: the lock holds until it lands.
    if (refillPending_) {
        scheduleOnce(&HiddenObject::touch_manage, 0.f);
        return;
    }
    // From the sixth find on there is no refill to wait for, so the lock opens at 1.9 s exactly as
    // scheduled, give or take a frame.
    touchLock_ = 0;
}

void HiddenObject::NextView(float) {
    // The level is read again from the global, not kept from init, so it must still be this
    // scene's level when the timer fires.
    if (WhichLevel != kClassroom && WhichLevel != kBus) return;
    // A scene already being left (the exit popup's yes) must not start a
    // second change of scene.
    if (!Director::instance().isSettled(this)) return;
    // The classroom's and the bus's cleaning scenes plug into the level
    // table's rows 6 and 7; until they do, the scene stays.
    if (Scene* next = level_table::makeCleaningScene(WhichLevel)) {
        Director::instance().replaceScene(next);
    }
}

// --- the pointer, unused ------------------------------------------------------------

void HiddenObject::callhandpointer(float) {
    hand_pointer::slide(hand, handStart_, handEnd_);
}

void HiddenObject::Scallhandpointer(float) {
    hand_pointer::tap(hand, handStart_);
}

// --- touches ------------------------------------------------------------------------

bool HiddenObject::findable(int index, Vec2 point) const {
    // An object and its thumbnail share an index: the place is tested on the object, the state on
    // the thumbnail. The box is the picture's whole rectangle, so a touch on a clear corner counts
    // as well.
    const Sprite* thumbnail = thumbnails[index];
    return objects[index]->getBoundingBox().containsPoint(point) &&
           thumbnail->getOpacity() == kOffered && thumbnail->isVisible() && touchLock_ == 0;
}

bool HiddenObject::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    // A layer squeezed to nothing has no point to offer.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return true;
    touchPoint_ = p;

    // Tested before the lock, so the exit popup can be reached during the opening and after a find
    // too.
    if (levelButton->getBoundingBox().containsPoint(p)) {
        playOnce("button_touch.mp3");
        openExitPopUp(this);
    }
    // Every path answers true, so the swallowing listener keeps the touch even when it hits
    // nothing.
    if (touchLock_ != 0) return true;
    for (int i = 0; i < kObjects; ++i) {
        if (findable(i, p)) {
            find(i);
            return true;
        }
        if (objects[i]->getBoundingBox().containsPoint(p) &&
            thumbnails[i]->getOpacity() == kWaiting) {
            // Only an object whose thumbnail has not been offered yet earns this sound; bare
            // background and found objects stay silent. Several such boxes under one finger share
            // the one timer, so one sound plays.
            scheduleOnce(&HiddenObject::random_sound, kSoundDelay);
        }
    }
    return true;
}

void HiddenObject::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void HiddenObject::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    ++touchEnds_;
}

void HiddenObject::onKeyReleased(int, Event*) {}

void HiddenObject::find(int index) {
    // Without this a hint still being retried could start an object beating in the middle of the
    // find.
    unschedule(&HiddenObject::Hint);
    for (Sprite* object : objects) {
        // This stops the hint's beat, whichever object has it. An earlier find is not cut short:
        // its flight takes 1.3 s and the lock holds for at least 1.9 s.
        object->stopAllActions();
        object->setRotation(0.f);
    }
    scheduleOnce(&HiddenObject::random_find_object_sound, kSoundDelay);

    Sprite* object = objects[index];
    Sprite* thumbnail = thumbnails[index];
    lastFound_ = index + 1;
    // The refill reads this 1.3 s later or more, so no other find may overwrite it before then;
    // the lock sees to that.
    freedSlot = thumbnail->getPosition();
    ++found_;

    trail = ParticleEmitter::create("doneParticles.plist");
    trail->setPosition(at(kTrailParkedAt));
    trail->setDuration(-1.f);
    addChild(trail, 10);
    trail->setPosition(object->getPosition());
    // Endless, so it stops emitting once hidden rather than run on unseen.
    ParticleEmitter* thisTrail = trail;
    // The wait of 0.4 s equals the object's first two scale steps, so trail and object set out
    // together and reach the slot at 0.9 s. The callback holds this find's own emitter, because
    // `trail` will point to another after the next find.
    trail->runAction(Sequence::create(
        {DelayTime::create(0.4f), MoveTo::create(0.5f, thumbnail->getPosition()), Hide::create(),
         CallFunc::create([thisTrail] { thisTrail->stopSystem(); })}));

    ParticleEmitter* stars = ParticleEmitter::create("successStarsParticles.plist");
    stars->setPosition(thumbnail->getPosition());
    stars->setDuration(0.5f);
    addChild(stars, 0);

    object->runAction(Sequence::create({ScaleTo::create(0.2f, 1.3f), ScaleTo::create(0.2f, 1.f),
                                        MoveTo::create(0.5f, thumbnail->getPosition()),
                                        ScaleTo::create(0.2f, 1.3f), ScaleTo::create(0.2f, 0.f),
                                        Hide::create()}));
    // At 1.1 s the object has arrived and swollen to 1.3, so the thumbnail goes out of sight
    // behind it at its largest.
    thumbnail->runAction(
        Sequence::create({DelayTime::create(kThumbnailHideDelay), Hide::create()}));
    // Set at once, although the thumbnail stays visible for another 1.1 s, so the same object
    // cannot be found twice.
    thumbnail->setOpacity(kFound);

    // Five of ten thumbnails came in the opening, so finds 1 to 5 bring numbers 6 to 10. From the
    // sixth find on the freed slot stays empty.
    if (found_ <= kSlots) {
        scheduleOnce(&HiddenObject::random_panel_object_show, kRefillDelay);
        refillPending_ = true;
    }
    scheduleOnce(&HiddenObject::appreciate_sound, kHandOverDelay);
    scheduleOnce(&HiddenObject::touch_manage, kUnlockDelay);
    if (found_ == kObjects) {
        scheduleOnce(&HiddenObject::NextView, kHandOverDelay);
        unschedule(&HiddenObject::random_panel_object_show);
    }
    touchLock_ = 1;
}
