/*
 * Runs the living room level as a chain of stages in which the player clears litter, mops,
 * vacuums, repairs a television and replants a flower pot. init builds the sprites up front, with
 * tools parked aside and both popups at zero scale, and kStages then binds each stage to its
 * entrance, hint and touch handlers. A handler moves what is in the finger, tests it against a
 * target, tags finished sprites kDone, and names the next stage once its work is complete. The
 * handlers share toolHeld_, heldIndex_ (one-based, 0 for nothing) and homePosition_, and the wires
 * and screws are used twice, so their tags must be cleared in between.
 */
#include "rooms/house/LivingRoomCleaningViewPlay.h"

#include <cstdio>
#include <string>
#include <utility>

#include "app/design.h"
#include "app/kit/Hint.h"
#include "app/kit/setting_penal.h"
#include "app/scene_of.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "rooms/frame/building.h"

using namespace eng;
using room_frame::kEndless;
using viewplay::all;
using viewplay::at;
using viewplay::besideAt;
using viewplay::kSlide;
using viewplay::ToDo;

namespace {

constexpr viewplay::Frame kFrame{
    .name = "LivingRoomCleaningViewPlay",
    .background = "living_room_bg.png",
    .firstPlayDelay = 0.f,
    .nextAtSetUp = viewplay::NextButton::Hidden,
    .hintClearing = viewplay::HintClearing::HandAndArrows,
    .dropSound = true,
    .backKey = viewplay::BackKey::Leaves,
};

// Design points, mapped by viewplay::at; tools park kSlide raw points aside.
constexpr Vec2 kTelevisionAt{384, 801};
constexpr Vec2 kPotAt{729, 445};
constexpr Vec2 kAntAt[] = {{734, 439}, {734, 309}};
constexpr Vec2 kWallDirtAt[] = {{60, 519}, {374, 365}, {475, 554}, {240, 496}};
constexpr Vec2 kWetSpotAt[] = {{596, 228}, {282, 136}, {99, 208}};
constexpr Vec2 kPlaceAt[] = {{68, 573}, {550, 462}, {218, 457}};
constexpr Vec2 kThingAt[] = {{303, 299}, {457, 171}, {214, 64}};
// Index i goes with picture number i + 1, so the order here must follow the numbered files: the
// first point, {375, 428}, belongs to LivingRoom_DustBinObj_1.png.
constexpr Vec2 kLitterAt[] = {{375, 428}, {388, 252}, {433, 40},  {97, 530},  {66, 309},
                              {258, 427}, {179, 167}, {628, 462}, {394, 630}, {85, 35}};
constexpr Vec2 kProbeAt{400, 603};
constexpr Vec2 kBinAt{680, 173};     // + kSlide raw
constexpr Vec2 kMopAt{662, 233};     // + kSlide raw
constexpr Vec2 kVacuumAt{652, 370};  // + kSlide raw
constexpr Vec2 kSprayAt{499, 425};   // - kSlide raw
constexpr Vec2 kSoilFallAt{380, 654};

// The flower popup, in its own space.
constexpr Vec2 kPopupCentre{384, 512};
constexpr Vec2 kSoilPotAt{402, 360};
constexpr Vec2 kOldPlantAt{396, 640};
constexpr Vec2 kNewFlowerAt{646, 640};  // + kSlide raw
constexpr Vec2 kSoilToolAt{568, 238};   // + kSlide raw

// The television popup, in its own space.
constexpr Vec2 kTvDirtAt[] = {{94, 509}, {531, 629}, {592, 416}};
// These points serve twice: the burnt wires hang here, and init's copy of them in wirePlaces is
// where the new wires must be plugged.
constexpr Vec2 kWireAt[] = {{260, 654}, {385, 479}};
constexpr Vec2 kNewWireAt[] = {{185, 144}, {530, 144}};
constexpr const char* kNewWirePicture[] = {"TV_wire_1_new.png", "TV_wire_2_new.png"};
constexpr Vec2 kScrewAt[] = {{144, 700}, {624, 700}, {144, 330}, {624, 330}};
constexpr Vec2 kTvToolAt{611, 152};  // + kSlide raw: the screwdriver and the towel

// Drop points.
constexpr Vec2 kBinPoint{655, 258};
constexpr Vec2 kSoilPoint{412, 608};
constexpr Vec2 kFlowerPoint{396, 640};

// Raw offsets from the touch.
constexpr Vec2 kMopProbe{-70, -160};
constexpr Vec2 kVacuumProbe{-87, -66};
constexpr Vec2 kSprayProbe{30, 45};
constexpr Vec2 kSprayMist{-2, 43};
constexpr Vec2 kIntoBin{0, 30};
constexpr Vec2 kOverSoil{0, 100};
// Measured from the plant's home position, not from the touch: movedOldPlant compares the finger
// with homePosition_ and then sends the plant kThrow further.
constexpr float kThrowBeyond = 100.f;
constexpr float kThrow = 500.f;
// The mop and the vacuum cleaner leave further than they came.
constexpr float kLongSlide = 868.f;
// Off the bottom of the popup and back.
constexpr float kCoverDrop = 768.f;
constexpr float kMopBarY = 50.f;
// The z a new wire takes while it is in the finger.
constexpr int kHeldWireZ = 5;

// Raw parking spots.
constexpr Vec2 kMistParked{11, 1111111};
// turnScrew sends the tip probe here, far from every screw, until the next move of the screwdriver
// places it again.
constexpr Vec2 kProbeParked{10000, 200000};

constexpr int kRubStep = 3;
using viewplay::kDone;
// Three frames of 0.33 take 0.99 seconds, which fits the one-second sideways move of the
// screwdriver in turnScrew. Change the two together.
constexpr float kScrewFrame = 0.33f;

// The kDone tag is the whole record of progress for a sprite; allDone decides from these tags
// whether a stage is finished.
bool tagged(const Sprite* s) {
    return s->getTag() == kDone;
}

// An ant walks left along the pot and back, for ever.
Action* antWalk(float dx, float seconds) {
    // The two moves cancel out, so the ant does not drift however long it walks. Each flip comes
    // before its leg so that the ant faces the way it goes.
    return Repeat::create(
        Sequence::create({FlipX::create(true), MoveBy::create(seconds, {-dx, 0}),
                          FlipX::create(false), MoveBy::create(seconds, {dx, 0})}),
        kEndless);
}

}  // namespace

Scene* LivingRoomCleaningViewPlay::createScene() {
    return sceneOf<LivingRoomCleaningViewPlay>();
}

LivingRoomCleaningViewPlay* LivingRoomCleaningViewPlay::create() {
    return makeNode<LivingRoomCleaningViewPlay>();
}

bool LivingRoomCleaningViewPlay::init() {
    // Nothing is built when the set-up fails here, so the sprite members may be used only after
    // init has returned true.
    if (!beginSetUp(kFrame)) return false;

    television = addPicture("LivingRoom_tv_broken.png", at(kTelevisionAt));
    flowerPot = addPicture("LivingRoom_pot_1.png", at(kPotAt));
    // Distance and seconds for each ant: the first covers 30 in 1 second, the second 100 in 2
    // seconds, so the second walks faster as well as further.
    constexpr float kAntWalk[][2] = {{30, 1}, {100, 2}};
    for (int i = 0; i < kAnts; ++i) {
        ants[i] = addPicture("BathRoom_ant.png", at(kAntAt[i]));
        ants[i]->setScale(0.9f * design::factorX(), 0.9f * design::factorY());
        ants[i]->runAction(antWalk(kAntWalk[i][0], kAntWalk[i][1]));
    }
    char file[64];
    // Files are numbered from 1 and the arrays from 0, hence i + 1 here and in the loops below:
    // wallDirt[0] is LivingRoom_dirt_1.png at the mapped point of {60, 519}.
    for (int i = 0; i < kWallDirt; ++i) {
        std::snprintf(file, sizeof file, "LivingRoom_dirt_%d.png", i + 1);
        wallDirt[i] = addPicture(file, at(kWallDirtAt[i]));
    }
    for (int i = 0; i < kWetSpots; ++i) {
        std::snprintf(file, sizeof file, "LivinRoom_floor_water_%d.png", i + 1);
        wetSpots[i] = addPicture(file, at(kWetSpotAt[i]));
    }
    // places[i] and things[i] belong together by index. The place shows the thing already tidied
    // and stays hidden until movedThing brings the loose one to it.
    for (int i = 0; i < kThings; ++i) {
        std::snprintf(file, sizeof file, "LivingRoom_FloorObjFixed_%d.png", i + 1);
        places[i] = addPicture(file, at(kPlaceAt[i]));
        places[i]->setVisible(false);
        std::snprintf(file, sizeof file, "LivingRoom_FloorObj_%d.png", i + 1);
        things[i] = addPicture(file, at(kThingAt[i]));
    }
    for (int i = 0; i < kLitter; ++i) {
        std::snprintf(file, sizeof file, "LivingRoom_DustBinObj_%d.png", i + 1);
        litter[i] = addPicture(file, at(kLitterAt[i]));
    }
    probe = addProbe(at(kProbeAt));
    // The bin is two pictures, the back at z 5 and the front at z 10, so that a piece drawn at a z
    // between them looks as if it were inside. Both need the same point and the same slides.
    binBack = addPicture("dustbin_back.png", besideAt(kBinAt, kSlide), 5);
    binFront = addPicture("dustbin_front.png", besideAt(kBinAt, kSlide), 10);
    mop = addPicture("Mop_water_cleaner.png", besideAt(kMopAt, kSlide));
    vacuum = addPicture("LivingRoom_Vaccum-cleaner.png", besideAt(kVacuumAt, kSlide));
    // The spray waits on the opposite side from the other tools, so the signs of its slides are
    // reversed: it comes in with +kSlide and leaves with -kSlide.
    spray = addPicture("BathRoom_ant_spray.png", besideAt(kSprayAt, -kSlide));
    spray->setFlippedX(true);

    sprayMist = ParticleEmitter::create("WhiteSpray.plist");
    sprayMist->setPosition(kMistParked);
    sprayMist->setRotation(180.f);
    // Half a second makes each resetSystem in sprayAnt one short puff that ends by itself.
    sprayMist->setDuration(0.5f);
    addChild(sprayMist);
    soilFall = ParticleEmitter::create("mudParticle.plist");
    soilFall->setPosition(at(kSoilFallAt));
    // A duration of -1 means the soil falls until it is stopped, so whoever starts it must also
    // stop it; movedSoilTool does both. It is stopped at once here so that none falls during
    // set-up.
    soilFall->setDuration(-1.f);
    soilFall->stopSystem();
    // Z 25 puts the falling soil over the flower popup, which is at 20. The emitter is a child of
    // the room and not of the popup, so it does not scale with it.
    addChild(soilFall, 25);

    buildFlowerPopup();
    buildTvPopup();
    return endSetUp();
}

void LivingRoomCleaningViewPlay::buildFlowerPopup() {
    flowerPopup = Layer::create();
    // Zero scale keeps the popup and all its children out of sight until tapPot opens it.
    flowerPopup->setScale(0.f);
    addChild(flowerPopup, 20);
    addPicture("popup_bg.png", at(kPopupCentre), 0, flowerPopup);
    addPicture("LivingRoom_Flower_Pop.png", at(kPopupCentre), 0, flowerPopup);
    soilPot = addPicture("LivingRoom_Flower_Pot.png", at(kSoilPotAt), 0, flowerPopup);
    oldPlant = addPicture("LivingRoom_Flower_popup_1.png", at(kOldPlantAt), 0, flowerPopup);
    newFlower =
        addPicture("LivingRoom_Flower_popup_2.png", besideAt(kNewFlowerAt, kSlide), 0, flowerPopup);
    // The flower is shrunk as well as parked aside. newFlowerComes has to restore the scale before
    // it slides the flower in, or nothing would be seen.
    newFlower->setScale(0.f);
    soilTool = addPicture("LivingRoom_Flower_popup_sand_tool.png", besideAt(kSoilToolAt, kSlide), 0,
                          flowerPopup);
}

// Everything goes in at z 0, so the layering rests on the order of adding: the back of the set,
// dirt, wires, cover, screws, then the tools. newWiresCome later raises some of these explicitly.
void LivingRoomCleaningViewPlay::buildTvPopup() {
    tvPopup = Layer::create();
    tvPopup->setScale(0.f);
    addChild(tvPopup, 25);
    addPicture("tv_Pop_bg.png", at(kPopupCentre), 0, tvPopup);
    addPicture("TV_zoom_tv_back.png", at(kPopupCentre), 0, tvPopup);
    char file[64];
    for (int i = 0; i < kTvDirt; ++i) {
        std::snprintf(file, sizeof file, "TV_dirt_%d.png", i + 1);
        tvDirt[i] = addPicture(file, at(kTvDirtAt[i]), 0, tvPopup);
    }
    for (int i = 0; i < kWires; ++i) {
        std::snprintf(file, sizeof file, "TV_wire_%d_dirty.png", i + 1);
        wires[i] = addPicture(file, at(kWireAt[i]), 0, tvPopup);
        // Remembered now because newWiresCome moves the same sprites elsewhere, and both the hint
        // and the plug test of stage 9 need the original spot.
        wirePlaces[i] = wires[i]->getPosition();
    }
    backCover = addPicture("TV_zoom_tv_broken.png", at(kPopupCentre), 0, tvPopup);
    for (int i = 0; i < kScrews; ++i) {
        screws[i] = addPicture("TV_screw_1.png", at(kScrewAt[i]), 0, tvPopup);
    }
    screwdriver = addPicture("TV_screwdriwer.png", besideAt(kTvToolAt, kSlide), 0, tvPopup);
    towel = addPicture("TV_towel.png", besideAt(kTvToolAt, kSlide), 0, tvPopup);
    // The probe is a child of the popup, like the screws, so their boxes and its position can be
    // compared without conversion.
    tvProbe = addProbe(at(kProbeAt), tvPopup);
}

// --- the stages ------------------------------------------------------------------------

using viewplay::act;
using viewplay::node;
using viewplay::Pick;
using viewplay::sprite;
using viewplay::step;
using Living = LivingRoomCleaningViewPlay;

// One row for each stage. The order of play comes from the handlers, which name the next stage
// themselves, so a stage put in between needs both a row and a change in the handler before it.
// Rows with a .space work on children of that popup, and their handlers compare the touch directly
// with the positions there. Rows without a .tool, such as the mop's, do their own picking in
// .began.
const viewplay::Stage LivingRoomCleaningViewPlay::kStages[] = {
    {.number = kLitterIntoBin,
     .entrance = act(&Living::binComes),
     .hintDelay = 1.f,
     .hint = act(&Living::hintLitter),
     .began = step(&Living::takeLitter),
     .moved = step(&Living::movedLitter)},
    {.number = kMopping,
     .entrance = act(&Living::mopComes),
     .hintDelay = 2.f,
     .hint = act(&Living::hintMop),
     .began = step(&Living::takeMop),
     .moved = step(&Living::movedMop)},
    {.number = kVacuuming,
     .entrance = act(&Living::vacuumComes),
     .hintDelay = 2.f,
     .hint = act(&Living::hintVacuum),
     .tool = sprite(&Living::vacuum),
     .pick = Pick::RubbingTool,
     .moved = step(&Living::movedVacuum)},
    {.number = kThingsBack,
     .entrance = act(&Living::vacuumGoes),
     .hintDelay = 0.5f,
     .hint = act(&Living::hintThings),
     .began = step(&Living::takeThing),
     .moved = step(&Living::movedThing)},
    {.number = kTelevisionTap,
     .hint = act(&Living::hintTelevision),
     .began = step(&Living::tapTelevision)},
    {.number = kUnscrewing,
     .entrance = act(&Living::screwdriverComes),
     .hintDelay = 1.f,
     .hint = act(&Living::hintScrews),
     .space = node(&Living::tvPopup),
     .tool = sprite(&Living::screwdriver),
     .moved = step(&Living::unscrew)},
    {.number = kBurntWiresOut,
     .entrance = act(&Living::coverOff),
     .hintDelay = 2.f,
     .hint = act(&Living::hintBurntWires),
     .space = node(&Living::tvPopup),
     .began = step(&Living::pullWires)},
    {.number = kWiping,
     .entrance = act(&Living::towelComes),
     .hintDelay = 1.f,
     .hint = act(&Living::hintTowel),
     .space = node(&Living::tvPopup),
     .tool = sprite(&Living::towel),
     .pick = Pick::RubbingTool,
     .moved = step(&Living::movedTowel)},
    {.number = kNewWiresIn,
     .entrance = act(&Living::newWiresCome),
     .hintDelay = 2.f,
     .hint = act(&Living::hintNewWires),
     .space = node(&Living::tvPopup),
     .began = step(&Living::takeNewWire),
     .moved = step(&Living::movedNewWire),
     .released = act(&Living::wireBack)},
    {.number = kScrewingBack,
     .entrance = act(&Living::coverBack),
     .hintDelay = 3.f,
     .hint = act(&Living::hintScrews),
     .space = node(&Living::tvPopup),
     .tool = sprite(&Living::screwdriver),
     .moved = step(&Living::screwBack)},
    {.number = kSprayingAnts,
     .entrance = act(&Living::sprayComes),
     .hintDelay = 3.f,
     .hint = act(&Living::hintSpray),
     .tool = sprite(&Living::spray),
     .moved = step(&Living::movedSpray),
     .released = act(&Living::sprayStays)},
    {.number = kPotTap,
     .entrance = act(&Living::sprayGoes),
     .hintDelay = 1.f,
     .hint = act(&Living::hintPot),
     .began = step(&Living::tapPot)},
    {.number = kPlantAway,
     .hint = act(&Living::hintPlant),
     .space = node(&Living::flowerPopup),
     .tool = sprite(&Living::oldPlant),
     .began = step(&Living::handAway),
     .moved = step(&Living::movedOldPlant)},
    {.number = kSoilIn,
     .entrance = act(&Living::soilToolComes),
     .hintDelay = 1.f,
     .hint = act(&Living::hintSoil),
     .space = node(&Living::flowerPopup),
     .tool = sprite(&Living::soilTool),
     .began = step(&Living::handAway),
     .moved = step(&Living::movedSoilTool)},
    {.number = kPlanting,
     .entrance = act(&Living::newFlowerComes),
     .hintDelay = 2.f,
     .hint = act(&Living::hintFlower),
     .space = node(&Living::flowerPopup),
     .tool = sprite(&Living::newFlower),
     .began = step(&Living::handAway),
     .moved = step(&Living::movedNewFlower)},
    // Its pointers only clear what the last stage showed.
    {.number = kLevelEnd, .entrance = act(&Living::finish)},
};

std::span<const viewplay::Stage> LivingRoomCleaningViewPlay::stages() const {
    return kStages;
}

// --- the rubbing tools (the mop, the vacuum cleaner, the towel) --------------------------

void LivingRoomCleaningViewPlay::hintRubbing(const Sprite* tool, std::span<Sprite* const> spots) {
    // The hint follows the player: with the tool still lying there it points at the tool, and once
    // it is held it points at the spots left to clean.
    if (toolHeld_) {
        showArrowsOver(spots, ToDo::Dirty);
    } else {
        hint_->ShowArrowHint(0, tool->getPosition());
    }
}

// --- 1. litter into the bin ------------------------------------------------------------

void LivingRoomCleaningViewPlay::binComes() {
    // Both halves get the same distance and delay, or the bin would come apart on the way.
    slideIn(binBack, -kSlide, 0.f);
    slideIn(binFront, -kSlide, 0.f);
}

void LivingRoomCleaningViewPlay::hintLitter() {
    arrowAtPlaceOrOverOpen(at(kBinPoint), all(litter));
}

void LivingRoomCleaningViewPlay::takeLitter(Vec2 p) {
    pickUpFirstOpen(all(litter), p);
}

void LivingRoomCleaningViewPlay::movedLitter(Vec2 p) {
    // False means that nothing fell into the bin on this move, so the check for the end of the
    // stage is made only after a drop. The lip lies 30 raw units above the mouth.
    if (!carryIntoBin(all(litter), p,
                      {.mouth = at(kBinPoint), .lip = at(kBinPoint) + kIntoBin, .back = binBack})) {
        return;
    }
    // Each piece dropped is reported, and the first argument tells whether it was the last; only
    // then does mopping follow.
    targetDone(allDone(all(litter)), {kMopping, background_->getPosition(), 0.f, 1.f, 0.5f});
}

// --- 2. the floor mopped ---------------------------------------------------------------

void LivingRoomCleaningViewPlay::mopComes() {
    slideOut(binBack, kSlide);
    slideOut(binFront, kSlide);
    // The mop waits a second so that the bin is on its way out before it arrives.
    slideIn(mop, -kSlide, 1.f);
}

void LivingRoomCleaningViewPlay::hintMop() {
    hintRubbing(mop, all(wetSpots));
}

void LivingRoomCleaningViewPlay::takeMop(Vec2 p) {
    // The mop's bar stands lower than the other tools' bars.
    if (canPick(mop, p)) pickUpRubbingTool(mop, kMopBarY);
}

void LivingRoomCleaningViewPlay::movedMop(Vec2 p) {
    // Dirt is tested at the probe and not at the finger. With a touch at {400, 500} the mop's
    // probe stands at {330, 340}, down and to the left. A new picture of the mop needs a new
    // kMopProbe.
    moveRubbingTool(p, {.tool = mop,
                        .targets = all(wetSpots),
                        .probe = probe,
                        .probeOffset = kMopProbe,
                        .step = kRubStep,
                        .sound = "mopClean.mp3",
                        .barShare = 33,
                        .end = {.nextStage = kVacuuming, .burst = true}});
}

// --- 3. the wall vacuumed --------------------------------------------------------------

void LivingRoomCleaningViewPlay::vacuumComes() {
    slideOut(mop, kLongSlide);
    slideIn(vacuum, -kSlide, 1.f);
}

void LivingRoomCleaningViewPlay::hintVacuum() {
    hintRubbing(vacuum, all(wallDirt));
}

void LivingRoomCleaningViewPlay::movedVacuum(Vec2 p) {
    // This shares the probe sprite with the mop and the spray, which works because the stages do
    // not overlap. A touch at {400, 500} puts it at {313, 434}.
    moveRubbingTool(p, {.tool = vacuum,
                        .targets = all(wallDirt),
                        .probe = probe,
                        .probeOffset = kVacuumProbe,
                        .step = kRubStep,
                        .sound = "air_vaccum.mp3",
                        .seconds = 2.f,
                        .barShare = 25,
                        .end = {.nextStage = kThingsBack, .burst = true}});
}

// --- 4. three things put back ----------------------------------------------------------

void LivingRoomCleaningViewPlay::vacuumGoes() {
    slideOut(vacuum, kLongSlide);
}

void LivingRoomCleaningViewPlay::hintThings() {
    // While something is held heldIndex_ is at least 1, so subtracting 1 gives the matching place;
    // with empty hands the arrows go to the things still open.
    if (toolHeld_) {
        hint_->ShowArrowHint(0, places[heldIndex_ - 1]->getPosition());
    } else {
        showArrowsOver(all(things), ToDo::Open);
    }
}

void LivingRoomCleaningViewPlay::takeThing(Vec2 p) {
    // A thing that reached its place stays there.
    pickUpFirstOpen(all(things), p);
}

void LivingRoomCleaningViewPlay::movedThing(Vec2 p) {
    // Moves also arrive with nothing in the finger; without this check the index below would be
    // -1.
    if (heldIndex_ == 0) return;
    const int i = heldIndex_ - 1;
    Sprite* thing = things[i];
    Sprite* place = places[i];
    thing->setPosition(p);
    // The thing counts as home when its box covers the position of its own place. Touching the
    // edge of the place is not enough, and another thing's place does not count.
    if (!thing->getBoundingBox().containsPoint(place->getPosition())) return;
    // Let go before the glide starts, so that the finger and the MoveTo do not both set the
    // position.
    letGo();
    thing->setTag(kDone);
    place->setTag(kDone);
    thing->runAction(Sequence::create(
        {MoveTo::create(0.5f, place->getPosition()), Hide::create(), CallFunc::create([this] {
             heldIndex_ = 0;
             HintFunc(0.f);
             panel_->PlaySound("put_items.mp3");
         })}));
    // The wait equals the 0.5 second glide above, so the fixed picture appears just as the loose
    // one hides. Change both times together.
    place->runAction(Sequence::create({DelayTime::create(0.5f), Show::create()}));
    // The tag was set before the glide, so the last thing already counts here. The stage changes
    // at once, and the 0.5 second play delay covers the glide still running.
    if (allDone(all(things))) {
        goTo(kTelevisionTap);
        burstAt(background_->getPosition(), 0.f);
        schedulePlay(0.5f);
    }
}

// --- 5. the television tapped open -----------------------------------------------------

void LivingRoomCleaningViewPlay::hintTelevision() {
    hint_->pressHint(0, television->getPosition());
}

void LivingRoomCleaningViewPlay::tapTelevision(Vec2 p) {
    // A touch beside the television does nothing, and the stage stays as it is until the set
    // itself is hit.
    if (!canPick(television, p)) return;
    hint_->HideHandHint();
    openPopup(tvPopup);
    goTo(kUnscrewing);
    schedulePlay(1.f);
}

// --- the screwdriver (6. and 10.) ------------------------------------------------------

void LivingRoomCleaningViewPlay::movedScrewdriver(Vec2 p, const ScrewTurn& how, Stage next) {
    screwdriver->setPosition(p);
    // The tip is drawn at the picture's lower left corner.
    const Rect2 box = screwdriver->getBoundingBox();
    const Vec2 half{box.size.width / 2, box.size.height / 2};
    // The tip is half a box left of and below the touch: with a 100 by 200 picture held at {300,
    // 400} the probe stands at {250, 300}.
    tvProbe->setPosition(p - half);
    // The first screw under the tip that is not yet done is turned, and the return ends the
    // search, so one move cannot turn two screws.
    for (Sprite* screw : screws) {
        if (tagged(screw) || !screw->getBoundingBox().containsPoint(tvProbe->getPosition())) {
            continue;
        }
        turnScrew(screw, half, how);
        targetDone(allDone(all(screws)), {next, background_->getPosition(), 1.5f, 2.f, 2.f});
        return;
    }
}

// Takes the screwdriver out of the finger and plays one turn by itself: half a second to the
// screw, one second of turning, half a second home. Stages 6 and 10 share it and differ only in
// the ScrewTurn.
void LivingRoomCleaningViewPlay::turnScrew(Sprite* screw, Vec2 half, const ScrewTurn& how) {
    hint_->HideAllMultiArrowHint();
    tvProbe->setPosition(kProbeParked);
    // Tagged before the animation starts, so a further move during the turn passes over this
    // screw, and the caller's allDone already counts it.
    screw->setTag(kDone);
    letGo();
    // Adding half undoes the offset of the tip, so the tip and not the middle of the picture lands
    // on the screw. tipDx starts it a little to one side and how.turn carries it across: when
    // unscrewing, from -9 to +8.
    const Vec2 onScrew = screw->getPosition() + half + Vec2{how.tipDx, 0.f};
    screwdriver->runAction(
        Sequence::create({MoveTo::create(0.5f, onScrew), MoveBy::create(1.f, {how.turn, 0.f}),
                          MoveTo::create(0.5f, homePosition_)}));
    // A fresh copy for each screw, because Animate takes the vector by move while how.frames has
    // to serve the following screws too.
    std::vector<std::string> frames(how.frames.begin(), how.frames.end());
    // The delay matches the half second the screwdriver needs to arrive, so the sound and the
    // frames begin as the turning does. The sound is stopped when the last frame has been shown.
    screw->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] {
                                           panel_->PlaySound("single_screw_effect.mp3", true);
                                       }),
                                       Animate::create(std::move(frames), kScrewFrame),
                                       CallFunc::create([this] { panel_->stopAllSound(); })}));
}

void LivingRoomCleaningViewPlay::hintScrews() {
    pressToolThenArrows(screwdriver->getPosition(), all(screws), ToDo::Open);
}

// Moves the cover by dy over two seconds. A call with -kCoverDrop and a later one with +kCoverDrop
// cancel out, so the cover and the screws end exactly where they began.
void LivingRoomCleaningViewPlay::moveCover(float dy) {
    backCover->runAction(
        Sequence::create({DelayTime::create(0.f), MoveBy::create(2.f, {0.f, dy})}));
    // The screws are siblings of the cover and not its children, so they need the same move, with
    // the same times, to stay on it.
    for (Sprite* screw : screws) {
        screw->runAction(
            Sequence::create({DelayTime::create(0.f), MoveBy::create(2.f, {0.f, dy})}));
    }
}

const LivingRoomCleaningViewPlay::ScrewTurn LivingRoomCleaningViewPlay::kScrewOut{
    .tipDx = -9.f, .turn = 17.f, .frames = {"TV_screw_2.png", "TV_screw_3.png", "TV_screw_4.png"}};
// The mirror of kScrewOut: the tip goes from +10 to -7, and the frames run backwards to
// TV_screw_1.png, the picture the screws had at set-up.
const LivingRoomCleaningViewPlay::ScrewTurn LivingRoomCleaningViewPlay::kScrewIn{
    .tipDx = 10.f, .turn = -17.f, .frames = {"TV_screw_3.png", "TV_screw_2.png", "TV_screw_1.png"}};

// --- 6. the screws out -----------------------------------------------------------------

void LivingRoomCleaningViewPlay::screwdriverComes() {
    slideIn(screwdriver, -kSlide, 0.f);
}

void LivingRoomCleaningViewPlay::unscrew(Vec2 p) {
    movedScrewdriver(p, kScrewOut, kBurntWiresOut);
}

// --- 7. the burnt wires out ------------------------------------------------------------

void LivingRoomCleaningViewPlay::coverOff() {
    slideOut(screwdriver, kSlide);
    backCover->setTexture("TV_zoom_tv_fixed.png");
    // The drop takes two seconds, and the stage's hintDelay of 2 keeps the arrows away until the
    // wires are uncovered.
    moveCover(-kCoverDrop);
}

void LivingRoomCleaningViewPlay::hintBurntWires() {
    showArrowsOver(all(wires), ToDo::Open);
}

void LivingRoomCleaningViewPlay::pullWires(Vec2 p) {
    // There is no break, so a touch where both wires can be picked pulls both at once.
    for (Sprite* wire : wires) {
        if (!canPick(wire, p)) continue;
        wire->setTag(kDone);
        // Faded out but kept, because newWiresCome turns the same sprites into the new wires.
        wire->runAction(FadeTo::create(1.f, 0));
        panel_->PlaySound("Electric zap 2.mp3");
        HintFunc(0.f);
    }
    if (allDone(all(wires))) {
        goTo(kWiping);
        hint_->HideAllMultiArrowHint();
        schedulePlay(1.f);
    }
}

// --- 8. the inside wiped ---------------------------------------------------------------

void LivingRoomCleaningViewPlay::towelComes() {
    slideIn(towel, -kSlide, 0.f);
}

void LivingRoomCleaningViewPlay::hintTowel() {
    hintRubbing(towel, all(tvDirt));
}

void LivingRoomCleaningViewPlay::movedTowel(Vec2 p) {
    // The towel wipes with its whole cloth.
    moveRubbingTool(p, {.tool = towel,
                        .targets = all(tvDirt),
                        .step = kRubStep,
                        .sound = "DustToolClean.mp3",
                        .barShare = 33,
                        .end = {.nextStage = kNewWiresIn, .burst = true}});
}

// --- 9. the new wires in ---------------------------------------------------------------

void LivingRoomCleaningViewPlay::newWiresCome() {
    slideOut(towel, kSlide);
    for (int i = 0; i < kWires; ++i) {
        Sprite* wire = wires[i];
        // At zero scale the change of picture and the jump to the new spot go unseen. The wire
        // then grows and fades in there for a second, which also undoes the fade of pullWires.
        wire->setScale(0.f);
        // Clears the kDone left by pullWires; otherwise the new wires would count as plugged
        // before they were touched.
        wire->setTag(0);
        wire->setTexture(kNewWirePicture[i]);
        wire->runAction(Sequence::create(
            {Place::create(at(kNewWireAt[i])),
             Spawn::create({FadeTo::create(1.f, 255),
                            ScaleTo::create(1.f, design::factorX(), design::factorY())})}));
        wire->setLocalZOrder(10);
    }
    // From here the cover is at 10, the screws at 11 and, from coverBack on, the screwdriver at
    // 15, so the screws stay over the cover and the tool over both. A wire in the finger is held
    // at 5, below the cover.
    backCover->setLocalZOrder(10);
    // The screws are turned again once the cover is back.
    for (Sprite* screw : screws) {
        screw->setLocalZOrder(11);
        screw->setTag(0);
    }
}

void LivingRoomCleaningViewPlay::hintNewWires() {
    // A held wire is pointed to its own socket in wirePlaces, not to the spot in kNewWireAt where
    // it was laid out.
    if (toolHeld_) {
        hint_->ShowArrowHint(0, wirePlaces[heldIndex_ - 1]);
    } else {
        showArrowsOver(all(wires), ToDo::Open);
    }
}

void LivingRoomCleaningViewPlay::takeNewWire(Vec2 p) {
    pickUpFirstOpen(all(wires), p, kHeldWireZ);
}

void LivingRoomCleaningViewPlay::movedNewWire(Vec2 p) {
    if (heldIndex_ == 0) return;
    const int i = heldIndex_ - 1;
    Sprite* wire = wires[i];
    wire->setPosition(p);
    // Only the socket with the wire's own index accepts it; carrying it over the other one has no
    // effect.
    if (!wire->getBoundingBox().containsPoint(wirePlaces[i])) return;
    letGo();
    wire->setTag(kDone);
    wire->runAction(MoveTo::create(0.5f, wirePlaces[i]));
    panel_->PlaySound("Electric zap 2.mp3");
    // Cleared right away, so further moves of the same touch stop at the check at the top and do
    // not pull the wire out of its glide.
    heldIndex_ = 0;
    targetDone(allDone(all(wires)), {kScrewingBack, background_->getPosition(), 0.5f, 1.f, 0.5f});
}

// A wire that was plugged has already been let go, so toolHeld_ is false and it stays in its
// socket; only one released on the way goes back.
void LivingRoomCleaningViewPlay::wireBack() {
    // A new wire is not put down but plugged: no drop sound.
    if (toolHeld_) sendHome({}, viewplay::DropSound::None);
}

// --- 10. the screws back in ------------------------------------------------------------

void LivingRoomCleaningViewPlay::coverBack() {
    moveCover(kCoverDrop);
    // The cover needs two seconds to rise, and the screwdriver waits just as long before it comes.
    slideIn(screwdriver, -kSlide, 2.f);
    screwdriver->setLocalZOrder(15);
}

void LivingRoomCleaningViewPlay::screwBack(Vec2 p) {
    movedScrewdriver(p, kScrewIn, kSprayingAnts);
}

// --- 11. the ants sprayed off the pot --------------------------------------------------

void LivingRoomCleaningViewPlay::sprayComes() {
    slideOut(screwdriver, kSlide);
    // The popup waits one second and shrinks for another, which is why the spray's slide below has
    // a delay of 2: it arrives when the room is in view again.
    tvPopup->runAction(Sequence::create(
        {DelayTime::create(1.f), CallFunc::create([this] { panel_->popupOpenClose(false); }),
         EaseBackIn(ScaleTo::create(1.f, 0.f))}));
    slideIn(spray, kSlide, 2.f);
    // Swapped while the popup is still open, so the repaired set is simply there when the popup
    // has closed.
    television->setTexture("LivingRoom_tv_fixed.png");
}

void LivingRoomCleaningViewPlay::hintSpray() {
    pressToolThenArrowAt(spray->getPosition(), flowerPot->getPosition());
}

void LivingRoomCleaningViewPlay::movedSpray(Vec2 p) {
    spray->setPosition(p);
    // The can hits ants at its probe, up and to the right of the finger: a touch at {600, 400}
    // tests the probe's box around {630, 445}.
    probe->setPosition(p + kSprayProbe);
    sprayMist->setPosition(p + kSprayMist);
    const Rect2 box = probe->getBoundingBox();
    // Here boxes need only overlap, and the loop goes on after a hit, so one move can catch both
    // ants. The can stays in the finger until the last ant is done.
    for (Sprite* ant : ants) {
        if (tagged(ant) || !ant->getBoundingBox().intersectsRect(box)) continue;
        sprayAnt(ant);
    }
    if (!allDone(all(ants))) return;
    letGo();
    potStepDone(kPotTap, flowerPot->getPosition(), 0.5f, 0.5f);
}

void LivingRoomCleaningViewPlay::sprayAnt(Sprite* ant) {
    sprayMist->resetSystem();
    ant->setTag(kDone);
    // The walk repeats for ever and would go on shifting the ant sideways during the jump and the
    // fade, so it has to be stopped before the new sequence.
    ant->stopAllActions();
    // Up 100 in a quarter of a second, turned over, and down 100 again, so the ant lands where it
    // was hit. The sprite fades to nothing but stays in the scene.
    ant->runAction(Sequence::create({MoveBy::create(0.25f, {0.f, 100.f}), FlipY::create(true),
                                     MoveBy::create(0.25f, {0.f, -100.f}), CallFunc::create([this] {
                                         panel_->PlaySound("SqueeseSound.mp3");
                                     }),
                                     FadeTo::create(1.f, 0)}));
    panel_->PlaySound("1_spray.mp3");
}

void LivingRoomCleaningViewPlay::sprayStays() {
    // The spray stays where the finger left it, to be taken from there.
    letGo();
}

// --- 12. the pot tapped open -----------------------------------------------------------

void LivingRoomCleaningViewPlay::sprayGoes() {
    slideOut(spray, -kSlide);
}

void LivingRoomCleaningViewPlay::hintPot() {
    hint_->pressHint(0, flowerPot->getPosition());
}

void LivingRoomCleaningViewPlay::tapPot(Vec2 p) {
    if (!canPick(flowerPot, p)) return;
    hint_->HideHandHint();
    openPopup(flowerPopup);
    goTo(kPlantAway);
    schedulePlay(1.f);
}

// --- in the flower popup (13. to 15.) --------------------------------------------------

void LivingRoomCleaningViewPlay::handAway(Vec2) {
    // The hand is put away as soon as the piece is in the finger.
    if (toolHeld_) hint_->HideAllHints();
}

void LivingRoomCleaningViewPlay::potStepDone(Stage next, Vec2 burst, float burstDelay,
                                             float playDelay) {
    // Closes a step that does not go through targetDone. The stage is set first, so that the play
    // scheduled in the last line belongs to the new stage.
    goTo(next);
    hint_->HideAllMultiArrowHint();
    burstAt(burst, burstDelay);
    schedulePlay(playDelay);
}

// --- 13. the withered plant swiped away ------------------------------------------------

void LivingRoomCleaningViewPlay::hintPlant() {
    // The hint shows a swipe to the left, although movedOldPlant accepts either side.
    showTheWayUntilHeld(oldPlant->getPosition(), oldPlant->getPosition() - Vec2{kThrowBeyond, 0.f});
}

void LivingRoomCleaningViewPlay::movedOldPlant(Vec2 p) {
    oldPlant->setPosition(p);
    // Only a swipe past kThrowBeyond either way throws the plant.
    float dx = 0.f;
    // With home at x = 400, a finger at 299 throws the plant left and one at 501 throws it right,
    // while 300 and 500 still only drag it.
    if (p.x < homePosition_.x - kThrowBeyond) dx = -kThrow;
    if (p.x > homePosition_.x + kThrowBeyond) dx = kThrow;
    if (dx == 0.f) return;
    letGo();
    // The plant flies half a second and is then shrunk to nothing in no time, so it is gone even
    // if the throw ends inside the popup.
    oldPlant->runAction(
        Sequence::create({MoveBy::create(0.5f, {dx, 0.f}), ScaleTo::create(0.f, 0.f)}));
    potStepDone(kSoilIn, soilPot->getPosition(), 0.5f, 0.5f);
}

// --- 14. the soil in -------------------------------------------------------------------

void LivingRoomCleaningViewPlay::soilToolComes() {
    slideIn(soilTool, -kSlide, 0.f);
}

void LivingRoomCleaningViewPlay::hintSoil() {
    showTheWayUntilHeld(soilTool->getPosition(), at(kSoilPoint));
}

void LivingRoomCleaningViewPlay::movedSoilTool(Vec2 p) {
    soilTool->setPosition(p);
    if (!soilTool->getBoundingBox().containsPoint(at(kSoilPoint))) return;
    letGo();
    // The tool glides to 100 above the soil point, pours for two seconds and flies home, three
    // seconds in all. The stage moves on only in the last callback, so both delays given to
    // potStepDone are 0, unlike in the other steps.
    soilTool->runAction(Sequence::create(
        {MoveTo::create(0.5f, at(kSoilPoint) + kOverSoil), CallFunc::create([this] {
             soilFall->resetSystem();
             panel_->PlaySound("SandDrop.mp3", true);
         }),
         DelayTime::create(2.f), CallFunc::create([this] {
             soilFall->stopSystem();
             panel_->stopAllSound();
         }),
         MoveTo::create(0.5f, homePosition_),
         CallFunc::create([this] { potStepDone(kPlanting, soilPot->getPosition(), 0.f, 0.f); })}));
}

// --- 15. the new flower planted --------------------------------------------------------

void LivingRoomCleaningViewPlay::newFlowerComes() {
    slideOut(soilTool, kSlide);
    newFlower->setScale(design::factorX(), design::factorY());
    slideIn(newFlower, -kSlide, 1.f);
}

void LivingRoomCleaningViewPlay::hintFlower() {
    showTheWayUntilHeld(newFlower->getPosition(), at(kFlowerPoint));
}

void LivingRoomCleaningViewPlay::movedNewFlower(Vec2 p) {
    newFlower->setPosition(p);
    if (!newFlower->getBoundingBox().containsPoint(at(kFlowerPoint))) return;
    letGo();
    // The flower settles while the stage is already kLevelEnd. The burst waits for the half-second
    // glide, and the two-second play delay lets it be seen before finish closes the popup.
    newFlower->runAction(MoveTo::create(0.5f, at(kFlowerPoint)));
    potStepDone(kLevelEnd, soilPot->getPosition(), 0.5f, 2.f);
}

// --- 16. the level end -----------------------------------------------------------------

void LivingRoomCleaningViewPlay::finish() {
    // The room's pot gets its new picture before the popup starts to close, so the planted flower
    // is there when the room comes back into view.
    flowerPot->setTexture("LivingRoom_pot_2.png");
    closePopup(flowerPopup);
    levelEnd(5, true, 2.f);
}
