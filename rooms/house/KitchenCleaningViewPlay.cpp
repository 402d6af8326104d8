/*
 * Plays the kitchen level as a chain of touch tasks: kStages ties stage numbers to entrances,
 * hints and touch handlers, and handlers move on by calling goTo, as a rule followed by
 * schedulePlay. init builds the room and both popups up front, with tools parked aside and popups
 * at scale 0, so entrances merely slide or grow what already exists. Move handlers test bounding
 * boxes against a target and keep progress in the sprites themselves, as opacity, tag or
 * visibility. The four stages from kDishToSink to kDishToStack repeat for three dishes, with
 * washing_ carrying the dish across them while heldIndex_ changes hands. Held indices are 1-based,
 * with 0 for none.
 */
#include "rooms/house/KitchenCleaningViewPlay.h"

#include <cstdio>
#include <iterator>

#include "app/design.h"
#include "app/kit/Hint.h"
#include "app/kit/setting_penal.h"
#include "app/scene_of.h"
#include "engine/core/random.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"

using namespace eng;
using viewplay::all;
using viewplay::at;
using viewplay::besideAt;
using viewplay::kSlide;
using viewplay::ToDo;

namespace {

constexpr viewplay::Frame kFrame{
    .name = "KitchenCleaningViewPlay",
    .background = "kitchen_view_bg.png",
    .firstPlayDelay = 1.f,
    .nextAtSetUp = viewplay::NextButton::Hidden,
    .hintClearing = viewplay::HintClearing::AllHints,
    .dropSound = false,
    .backKey = viewplay::BackKey::Leaves,
};

// Design points, mapped by viewplay::at; tools park kSlide raw points aside.
constexpr Vec2 kRoomBurnerDirtAt[] = {{233, 269}, {521, 269}};
// Parallel to kRoomBurnerDirtAt: entry i of both tables makes one stain, so they must keep the
// same length and order.
constexpr const char* kRoomBurnerDirt[] = {"Kitchen_Left-burner-dirt.png",
                                           "Kitchen_right-burner-dirt.png"};
constexpr Vec2 kDirtyDishAt{362, 625};
constexpr Vec2 kTrashAt[] = {{734, 451}, {430, 637}, {383, 314}, {590, 672}, {202, 493},
                             {496, 446}, {305, 433}, {81, 312},  {53, 641},  {667, 219}};
constexpr Vec2 kWallDirtAt[] = {{70, 752}, {272, 528}, {628, 530}, {658, 968}, {120, 972}};
// The four plate tables share one index: plate i lies at kPlateAt[i] and fits just the rack place
// kRackAt[i]. Entries 0 to 3 are glass and 4 to 7 steel, an order kFirstGlassPlates and kRackHint
// rely on.
constexpr Vec2 kPlateAt[] = {{59, 243},  {711, 285}, {311, 382}, {394, 455},
                             {182, 618}, {508, 621}, {703, 397}, {167, 380}};
constexpr const char* kPlate[] = {"glass_plate_thumb2.png", "glass_plate_thumb1.png",
                                  "glass_plate_thumb2.png", "glass_plate_thumb1.png",
                                  "steel_plate_thumb.png",  "steel_plate_thumb.png",
                                  "steel_plate_thumb.png",  "steel_plate_thumb.png"};
constexpr Vec2 kRackAt[] = {{342, 775}, {326, 775}, {309, 775}, {294, 775},
                            {329, 720}, {317, 720}, {307, 720}, {296, 720}};
constexpr const char* kRackPlate[] = {"glass_palte2.png", "glass_palte1.png", "glass_palte2.png",
                                      "glass_palte1.png", "steel_plate.png",  "steel_plate.png",
                                      "steel_plate.png",  "steel_plate.png"};
constexpr Vec2 kCookerBackAt{240, 447};
constexpr Vec2 kCookerFrontAt{140, 420};
// Multiplied by the design factors in init, so the cooker keeps this share of its size however the
// window stretches the room.
constexpr float kCookerScale = 0.4f;
constexpr Vec2 kFireAt{233, 481};
constexpr Vec2 kProbeAt{400, 603};
// The bin starts kSlide to the left of this point and slides in by +kSlide; an entrance and its
// parking offset must cancel out for the picture to land here.
constexpr Vec2 kBinAt{55, 462};    // - kSlide raw
// Shared by two tools in turn: the extinguisher has to slide out before the towel slides in.
constexpr Vec2 kToolAt{595, 470};  // + kSlide raw: extinguisher, towel
constexpr Vec2 kFoamJetAt{317, 634};

// The sink popup, in its own space.
constexpr Vec2 kPopupCentre{384, 512};
// Mirrored about the popup's centre line at x 384, so a dish and its stack place add up to 768:
// 157 + 611, 147 + 621, 137 + 631. Change both tables together.
constexpr Vec2 kDishAt[] = {{157, 335}, {147, 345}, {137, 355}};
// The clean stack mirrors the dirty one across the sink.
constexpr Vec2 kDishStackAt[] = {{611, 335}, {621, 345}, {631, 355}};
constexpr Vec2 kFoamAt[] = {{334, 585}, {302, 538}, {311, 487}, {345, 442}, {398, 437},
                            {459, 470}, {466, 526}, {411, 508}, {362, 514}, {397, 568},
                            {453, 570}, {413, 600}, {372, 604}};
constexpr Vec2 kWaterAt{376, 549};
constexpr Vec2 kTapSpoutAt{437, 729};
constexpr Vec2 kTapHandleAt{511, 757};
constexpr Vec2 kSpongeAt{645, 630};  // + kSlide raw until stage 6

// The burner popup, in its own space.
constexpr Vec2 kBurnerDirtAt[] = {{217, 576}, {540, 578}};
constexpr const char* kBurnerDirt[] = {"Kitchen_Left-burner-popup-dirt.png",
                                       "Kitchen_right-burner--popup-dirt.png"};
constexpr Vec2 kBowlAt{262, 370};
constexpr Vec2 kStreamAt{268, 450};
constexpr Vec2 kBottleAt{541, 371};  // soda and cloth + kSlide raw
constexpr Vec2 kPouringAt{340, 565};

// Drop points and pointer points.
constexpr Vec2 kBinMouth{85, 522};
constexpr Vec2 kBinLip{85, 542};
constexpr Vec2 kStackHint{391, 518};
constexpr Vec2 kRackHint[] = {{318, 775}, {312, 720}};  // glass plates, steel plates
// The band above the sink popup's picture a child taps to move on; raw
// points, it does not scale with the window.
const Rect2 kMoveOnBand{0, 108, 768, 250};
// The middle of kMoveOnBand: 0 + 768 / 2 = 384 and 108 + 250 / 2 = 233.
constexpr Vec2 kMoveOnHint{384, 233};  // raw

// Offsets from the touch (raw).
constexpr Vec2 kFireProbeOffset{-70, 55};
constexpr Vec2 kFoamJetOffset{-35, 54};
constexpr Vec2 kSodaOverBowl{75, 100};

// Opacity change per rub. 255 / 3 = 85 with no remainder, so stepping between 0 and 255 lands
// exactly on either end.
constexpr int kRubStep = 3;
using viewplay::kDone;
// The tap handle's tag while water flows; beganTap reads it to tell the opening tap from the
// closing one.
constexpr int kWaterRuns = 10;
// The number of glass plates at the front of the plate tables. Compared with the 1-based
// heldIndex_, so 4 is still glass and 5 is the first steel plate.
constexpr int kFirstGlassPlates = 4;
// Where a plate on the rack waits, for ever (raw).
constexpr Vec2 kPlateParked{12345678848.f, 12345678848.f};

// A child of a sprite stands in the sprite's own, already stretched space.
Sprite* addChildPicture(const char* file, Sprite* parent, Vec2 local, int z = 0) {
    Sprite* child = Sprite::create(file);
    child->setPosition(local);
    parent->addChild(child, z);
    return child;
}

}  // namespace

Scene* KitchenCleaningViewPlay::createScene() {
    return sceneOf<KitchenCleaningViewPlay>();
}

KitchenCleaningViewPlay* KitchenCleaningViewPlay::create() {
    return makeNode<KitchenCleaningViewPlay>();
}

// The drop test and the resting place use the same point: a dish is accepted once its box covers
// the spot where it will stand. The index goes straight into the table, so it must be 0 to 2.
Vec2 KitchenCleaningViewPlay::dishDropPoint(int dish) {
    return dishStackPoint(dish);
}

Vec2 KitchenCleaningViewPlay::dishStackPoint(int dish) {
    return at(kDishStackAt[dish]);
}

// Builds everything the stages touch before endSetUp, since the handlers use these pointers
// without null checks. A failed beginSetUp stops here with the room still empty.
bool KitchenCleaningViewPlay::init() {
    if (!beginSetUp(kFrame)) return false;

    for (int i = 0; i < kBurnerDirts; ++i) {
        roomBurnerDirts[i] = addPicture(kRoomBurnerDirt[i], at(kRoomBurnerDirtAt[i]));
    }
    dirtyDish = addPicture("Kitchen_Dish-dirty.png", at(kDirtyDishAt));
    char file[64];
    for (int i = 0; i < kTrash; ++i) {
        std::snprintf(file, sizeof file, "Kitchen_DustBin_Obj_%d.png", i + 1);
        trash[i] = addPicture(file, at(kTrashAt[i]));
    }
    for (int i = 0; i < kWallDirts; ++i) {
        std::snprintf(file, sizeof file, "Kitchen_wall_dirt_%d.png", i + 1);
        wallDirts[i] = addPicture(file, at(kWallDirtAt[i]));
    }
    for (int i = 0; i < kPlates; ++i) plates[i] = addPicture(kPlate[i], at(kPlateAt[i]));
    // Rack plates are placed now but hidden. Their boxes serve as the drop targets, and their
    // visibility later records which plates have been put away.
    for (int i = 0; i < kPlates; ++i) {
        rackPlates[i] = addPicture(kRackPlate[i], at(kRackAt[i]));
        rackPlates[i]->setVisible(false);
    }
    cookerBack = addPicture("cooker_back.png", at(kCookerBackAt));
    cookerFront = addPicture("cooker_front.png", at(kCookerFrontAt));
    // Sets the full scale, not a change on top of the current one, which is why the design factors
    // appear here again.
    for (Sprite* part : {cookerBack, cookerFront}) {
        part->setScale(kCookerScale * design::factorX(), kCookerScale * design::factorY());
    }
    fire = addPicture("fire_1.png", at(kFireAt));
    fire->runAction(RepeatForever::create(Animate::create({"fire_1.png"}, 0.1f)));
    // A separate hit box for the foam: movedFire keeps it at an offset from the finger, so the
    // fire reacts to where the spray lands and not to the extinguisher's body.
    fireProbe = addProbe(at(kProbeAt));
    // The bin is split into a back at z 5 and a front at z 10, which leaves room between them for
    // trash to look as if it were inside.
    binBack = addPicture("Kitchen_dustbin_1.png", besideAt(kBinAt, -kSlide), 5);
    binFront = addPicture("Kitchen_dustbin_2.png", besideAt(kBinAt, -kSlide), 10);
    extinguisher = addPicture("Fire-extinguisher1.png", besideAt(kToolAt, kSlide));
    towel = addPicture("Kitchen_towel.png", besideAt(kToolAt, kSlide));
    foamJet = ParticleEmitter::create("fireExtinguisherFoam.plist");
    foamJet->setPosition(at(kFoamJetAt));
    // Stopped at once so that no foam flies before the extinguisher is picked up; takeExtinguisher
    // restarts it.
    foamJet->stopSystem();
    addChild(foamJet, 25);
    buildSinkPopup();
    buildBurnerPopup();
    return endSetUp();
}

// Places the sink's pictures in the popup's own space. The sink stages name this node as their
// .space, so touch points arrive in the same coordinates and can be compared with these positions
// directly. Scale 0 hides the popup until sinkPopupGrows.
void KitchenCleaningViewPlay::buildSinkPopup() {
    sinkPopup = Layer::create();
    sinkPopup->setScale(0.f);
    addChild(sinkPopup, 20);

    addPicture("popup_bg.png", at(kPopupCentre), 0, sinkPopup);
    addPicture("Kitchen-View-zoom-bg.png", at(kPopupCentre), 0, sinkPopup);
    for (int i = 0; i < kDishes; ++i) {
        // Dishes share z 0, so a later one lies over an earlier one; the searches for a dish
        // therefore run from the last index down.
        dishes[i] = addPicture("Kitchen_Pop_dish.png", at(kDishAt[i]), 0, sinkPopup);
        const Size2 size = dishes[i]->getContentSize();
        // The dirt is a child at the middle of its dish, so it follows every drag and needs only
        // its own fade when rinsed.
        dishDirts[i] = addChildPicture("Kitchen_Pop_dish_dirt.png", dishes[i],
                                       {size.width / 2, size.height / 2});
    }
    for (int i = 0; i < kFoams; ++i) {
        foams[i] = addPicture("Kitchen_foam.png", at(kFoamAt[i]), 5, sinkPopup);
        // Foam starts invisible and is rubbed up to 255, the reverse of dirt, which is rubbed down
        // to 0.
        foams[i]->setOpacity(0);
        foams[i]->setRotation(static_cast<float>(randomInt(1, 360)));
    }
    water = addPicture("Kitchen_tap_water.png", at(kWaterAt), 10, sinkPopup);
    water->setOpacity(0);
    tapSpout = addPicture("Kitchen_tap_1.png", at(kTapSpoutAt), 10, sinkPopup);
    tapHandle = addPicture("Kitchen_tap_2.png", at(kTapHandleAt), 10, sinkPopup);
    sponge = addPicture("Kitchen_Spondge.png", besideAt(kSpongeAt, kSlide), 11, sinkPopup);
}

void KitchenCleaningViewPlay::buildBurnerPopup() {
    burnerPopup = Layer::create();
    burnerPopup->setScale(0.f);
    addChild(burnerPopup, 25);

    addPicture("popup_bg.png", at(kPopupCentre), 0, burnerPopup);
    addPicture("Kitchen_Burner_Pop.png", at(kPopupCentre), 0, burnerPopup);
    for (int i = 0; i < kBurnerDirts; ++i) {
        burnerDirts[i] = addPicture(kBurnerDirt[i], at(kBurnerDirtAt[i]), 0, burnerPopup);
    }
    // The bowl is layered by the order of adding, as its parts share z 0: lower part, water,
    // vinegar, stream, then the upper part over them. Moving one of these calls changes what hides
    // what.
    bowl = addPicture("Kitchen_bowl_down.png", at(kBowlAt), 0, burnerPopup);
    bowlWater = addPicture("Kitchen_bowl_water.png", at(kBowlAt), 0, burnerPopup);
    bowlVinegar = addPicture("Kitchen_bowl_vinegar.png", at(kBowlAt), 0, burnerPopup);
    bowlVinegar->setOpacity(0);
    vinegarStream = addPicture("Kitchen_vinegar_filling1.png", at(kStreamAt), 0, burnerPopup);
    vinegarStream->setOpacity(0);
    addPicture("Kitchen_bowl_up.png", at(kBowlAt), 0, burnerPopup);
    vinegar = addPicture("Kitchen_vinegar_thumb.png", at(kBottleAt), 0, burnerPopup);
    // Soda and cloth wait kSlide to the right of the bottle's place, and take it in turn after the
    // vinegar has left.
    soda = addPicture("Kitchen_baking_soda_use.png", besideAt(kBottleAt, kSlide), 0, burnerPopup);
    addChildPicture("Kitchen_baking_soda_shadow.png", soda, {soda->getContentSize().width / 2, 0},
                    -1);
    cloth = addPicture("Kitchen_cleaning-cloth.png", besideAt(kBottleAt, kSlide), 0, burnerPopup);
}

// --- the stages ------------------------------------------------------------------------

using viewplay::act;
using viewplay::node;
using viewplay::Pick;
using viewplay::sprite;
using viewplay::step;
using Kitchen = KitchenCleaningViewPlay;

// One row per stage. A row with .space gets its touches in that popup's coordinates; a row with
// .tool names the sprite to be picked up and needs no .began of its own here. Rows without
// .entrance carry on with what is already on the screen, as kBurner does with the cloth just
// wetted. kLevelEnd has no handlers, so touches have nothing left to do.
const viewplay::Stage KitchenCleaningViewPlay::kStages[] = {
    {.number = kFire,
     .entrance = act(&Kitchen::fireStarts),
     .hintDelay = 1.f,
     .hint = act(&Kitchen::hintFire),
     .began = step(&Kitchen::takeExtinguisher),
     .moved = step(&Kitchen::movedFire),
     .released = act(&Kitchen::extinguisherBack)},
    {.number = kTrashIntoBin,
     .entrance = act(&Kitchen::binComes),
     .hintDelay = 2.f,
     .hint = act(&Kitchen::hintTrash),
     .began = step(&Kitchen::takeTrash),
     .moved = step(&Kitchen::movedTrash)},
    {.number = kWipingWall,
     .entrance = act(&Kitchen::towelComes),
     .hintDelay = 2.f,
     .hint = act(&Kitchen::hintWall),
     .tool = sprite(&Kitchen::towel),
     .pick = Pick::RubbingTool,
     .moved = step(&Kitchen::movedTowel)},
    {.number = kTappingDirtyDish,
     .entrance = act(&Kitchen::towelGoes),
     .hintDelay = 1.f,
     .hint = act(&Kitchen::hintDirtyDish),
     .began = step(&Kitchen::tapDirtyDish)},
    {.number = kDishToSink,
     .entrance = act(&Kitchen::sinkPopupGrows),
     .hintDelay = 1.f,
     .hint = act(&Kitchen::hintDishToSink),
     .space = node(&Kitchen::sinkPopup),
     .began = step(&Kitchen::beganDish),
     .moved = step(&Kitchen::movedDishToSink)},
    {.number = kFoaming,
     .entrance = act(&Kitchen::spongeComes),
     .hintDelay = 1.f,
     .hint = act(&Kitchen::hintFoam),
     .space = node(&Kitchen::sinkPopup),
     .tool = sprite(&Kitchen::sponge),
     .pick = Pick::RubbingTool,
     .moved = step(&Kitchen::movedSponge)},
    {.number = kRinsing,
     .entrance = act(&Kitchen::spongeGoes),
     .hint = act(&Kitchen::hintTap),
     .space = node(&Kitchen::sinkPopup),
     .began = step(&Kitchen::beganTap)},
    {.number = kDishToStack,
     .hint = act(&Kitchen::hintDishToStack),
     .space = node(&Kitchen::sinkPopup),
     .began = step(&Kitchen::takeWashedDish),
     .moved = step(&Kitchen::movedDishToStack)},
    {.number = kTappingOn,
     .entrance = act(&Kitchen::sinkPopupCloses),
     .hintDelay = 1.5f,
     .hint = act(&Kitchen::hintMoveOn),
     .began = step(&Kitchen::tapMoveOn)},
    {.number = kVinegar,
     .entrance = act(&Kitchen::burnerPopupOpens),
     .hintDelay = 1.f,
     .hint = act(&Kitchen::hintVinegar),
     .space = node(&Kitchen::burnerPopup),
     .tool = sprite(&Kitchen::vinegar),
     .moved = step(&Kitchen::movedVinegar)},
    {.number = kBakingSoda,
     .entrance = act(&Kitchen::sodaComes),
     .hintDelay = 1.f,
     .hint = act(&Kitchen::hintSoda),
     .space = node(&Kitchen::burnerPopup),
     .tool = sprite(&Kitchen::soda),
     .moved = step(&Kitchen::movedSoda)},
    {.number = kCloth,
     .entrance = act(&Kitchen::clothComes),
     .hintDelay = 1.f,
     .hint = act(&Kitchen::hintCloth),
     .space = node(&Kitchen::burnerPopup),
     .tool = sprite(&Kitchen::cloth),
     .moved = step(&Kitchen::movedCloth)},
    {.number = kBurner,
     .hint = act(&Kitchen::hintBurner),
     .space = node(&Kitchen::burnerPopup),
     .began = step(&Kitchen::takeWetCloth),
     .moved = step(&Kitchen::movedWetCloth)},
    {.number = kPlatesOntoRack,
     .entrance = act(&Kitchen::burnerPopupCloses),
     .hintDelay = 1.5f,
     .hint = act(&Kitchen::hintPlates),
     .began = step(&Kitchen::beganPlate),
     .moved = step(&Kitchen::movedPlate)},
    {.number = kLevelEnd},
};

std::span<const viewplay::Stage> KitchenCleaningViewPlay::stages() const {
    return kStages;
}

// goTo comes before schedulePlay so that the entrance being scheduled belongs to the new stage and
// not to the one just finished.
void KitchenCleaningViewPlay::nextStageWithBurst(int nextStage, float playDelay) {
    goTo(nextStage);
    burstAt(background_->getPosition(), 0.f);
    schedulePlay(playDelay);
}

// --- 1. the fire -----------------------------------------------------------------------

void KitchenCleaningViewPlay::fireStarts() {
    // Straight on the player, looping until the fire is out.
    EffectPlayer::instance().playEffect("fire place.mp3", true, 1.f, 0.f, 1.f);
    slideIn(extinguisher, -kSlide, 0.5f);
}

void KitchenCleaningViewPlay::hintFire() {
    showTheWay(extinguisher->getPosition(), fire->getPosition());
}

// Runs on the first touch. The emitter is moved to the nozzle before it restarts, otherwise the
// first foam would appear where the last spray ended.
void KitchenCleaningViewPlay::takeExtinguisher(Vec2 p) {
    if (!canPick(extinguisher, p)) return;
    pickUpRubbingTool(extinguisher);
    foamJet->setPosition(p + kFoamJetOffset);
    foamJet->resetSystem();
}

void KitchenCleaningViewPlay::movedFire(Vec2 p) {
    // Tool, probe and foam all follow the finger, the last two at fixed raw offsets, so the three
    // keep their arrangement during the drag.
    extinguisher->setPosition(p);
    fireProbe->setPosition(p + kFireProbeOffset);
    foamJet->setPosition(p + kFoamJetOffset);
    // The fire is out only once the child sprays on after its last flicker.
    if (fire->getOpacity() == 0) {
        closeStage(kTrashIntoBin, true);
        // Ends the looping fire sound started in fireStarts, which would otherwise play on into
        // the next stage.
        EffectPlayer::instance().stopAllEffects();
        foamJet->stopSystem();
        nextStageWithBurst(kTrashIntoBin, 0.f);
        return;
    }
    // The fire is passed as a list of one to the same helper that rubs off stains. Its step of 1
    // instead of kRubStep makes it slower to fade than they are.
    rubToward({&fire, 1}, fireProbe->getBoundingBox(),
              {.step = 1, .end = 0, .sound = "fireextinguishertwice.mp3", .seconds = 1.f});
    // Opacity turned into a percentage: at 204 the bar shows (255 - 204) / 255 * 100 = 20.
    panel_->setprogressbar(static_cast<float>(255 - fire->getOpacity()) / 255.f * 100.f);
}

// Letting go stops the spray but leaves the fire's opacity alone, so the child resumes from the
// progress already made.
void KitchenCleaningViewPlay::extinguisherBack() {
    foamJet->stopSystem();
    releaseHeld();
}

// --- 2. trash into the bin -------------------------------------------------------------

void KitchenCleaningViewPlay::binComes() {
    // The cooker leaves together with the extinguisher, clearing the left side where the bin comes
    // to stand.
    slideOut(extinguisher, 1000.f);
    slideOut(cookerBack, -kSlide);
    slideOut(cookerFront, -kSlide);
    slideIn(binBack, kSlide, 1.f);
    slideIn(binFront, kSlide, 1.f);
}

void KitchenCleaningViewPlay::hintTrash() {
    arrowAtPlaceOrOverOpen(at(kBinMouth), all(trash));
}

void KitchenCleaningViewPlay::takeTrash(Vec2 p) {
    pickUpFirstOpen(all(trash), p);
}

void KitchenCleaningViewPlay::movedTrash(Vec2 p) {
    // A false result means this move dropped nothing into the bin, so the check for the end of the
    // task is skipped until a piece goes in.
    if (!carryIntoBin(all(trash), p,
                      {.mouth = at(kBinMouth), .lip = at(kBinLip), .back = binBack})) {
        return;
    }
    targetDone(allDone(all(trash)), {kWipingWall, background_->getPosition(), 0.f, 1.f, 0.5f});
}

// --- 3. the wall wiped -----------------------------------------------------------------

void KitchenCleaningViewPlay::towelComes() {
    slideOut(binBack, -kSlide);
    slideOut(binFront, -kSlide);
    slideIn(towel, -kSlide, 1.f);
}

void KitchenCleaningViewPlay::hintWall() {
    // Arrows over the stains make sense once the towel is in hand; until then this hint adds
    // nothing.
    if (toolHeld_) showArrowsOver(all(wallDirts), ToDo::Dirty);
}

void KitchenCleaningViewPlay::movedTowel(Vec2 p) {
    towel->setPosition(p);
    const int clean =
        rubToward(all(wallDirts), towel->getBoundingBox(),
                  {.step = kRubStep, .end = 0, .sound = "DustToolClean.mp3", .seconds = 1.f});
    // Five stains at 20 each fill the bar: three clean ones show 60. A change of kWallDirts needs
    // a new factor.
    panel_->setprogressbar(static_cast<float>(clean * 20));
    if (clean == kWallDirts) {
        closeStage(kTappingDirtyDish, true);
        nextStageWithBurst(kTappingDirtyDish, 0.f);
    }
}

// --- 4. the dirty dish tapped ----------------------------------------------------------

void KitchenCleaningViewPlay::towelGoes() {
    slideOut(towel, 1000.f);
    // beganDish refuses a touch while heldIndex_ is not 0, so the index is cleared here before the
    // dishes come into play.
    heldIndex_ = 0;
}

void KitchenCleaningViewPlay::hintDirtyDish() {
    hint_->pressHint(0, dirtyDish->getPosition());
}

void KitchenCleaningViewPlay::tapDirtyDish(Vec2 p) {
    if (!dirtyDish->getBoundingBox().containsPoint(p)) return;
    clearHints();
    goTo(kDishToSink);
    panel_->popupOpenClose(true);
    schedulePlay(0.f);
}

// --- 5. to 8. each dish into the sink, foamed, rinsed, stacked -------------------------

void KitchenCleaningViewPlay::sinkPopupGrows() {
    // This entrance runs once for each dish, so growPopup is also called on a sink that is already
    // open.
    growPopup(sinkPopup);
}

// Searches from the top of the pile down and returns a 1-based number, leaving 0 free for none.
// With dish 3 stacked and tagged kDone it returns 2.
int KitchenCleaningViewPlay::topmostUnwashed() const {
    for (int i = kDishes; i >= 1; --i) {
        if (dishes[i - 1]->getTag() != kDone) return i;
    }
    return 0;
}

void KitchenCleaningViewPlay::hintDishToSink() {
    if (toolHeld_) {
        // With a dish in hand the arrow marks the sink; with an empty hand the hint presses on the
        // next dish to take.
        hint_->ShowArrowHint(0, at(kPopupCentre));
    } else if (const int dish = topmostUnwashed()) {
        hint_->pressHint(0, dishes[dish - 1]->getPosition());
    }
}

void KitchenCleaningViewPlay::beganDish(Vec2 inSink) {
    // Touches wait until the popup has its full scale, compared exactly with 1, and a dish in hand
    // blocks a second one.
    if (sinkPopup->getScale() != 1.f || heldIndex_ != 0) return;
    for (int i = kDishes; i >= 1; --i) {
        Sprite* dish = dishes[i - 1];
        // A lower dish may be taken too where it shows; testing from the top gives an overlapping
        // touch to the dish the child sees.
        if (dish->getTag() != kDone && canPick(dish, inSink)) {
            clearHints();
            // The 1-based i is what movedDishToSink reads back as heldIndex_ - 1.
            pickUp(dish, i, 2);
            return;
        }
    }
}

void KitchenCleaningViewPlay::movedDishToSink(Vec2 inSink) {
    if (heldIndex_ == 0) return;
    Sprite* dish = dishes[heldIndex_ - 1];
    dish->setPosition(inSink);
    // The background's position serves as the middle of the sink. The dish counts as dropped when
    // its box covers that point, then glides the rest of the way.
    if (!dish->getBoundingBox().containsPoint(background_->getPosition())) return;
    dish->runAction(MoveTo::create(0.5f, background_->getPosition()));
    // Kept for the next three stages: beganTap fades this dish's dirt and takeWashedDish accepts
    // no other dish.
    washing_ = heldIndex_;
    letGo();
    goTo(kFoaming);
    schedulePlay(0.f);
}

void KitchenCleaningViewPlay::spongeComes() {
    sponge->runAction(EaseBackOut(MoveTo::create(1.f, at(kSpongeAt))));
}

void KitchenCleaningViewPlay::hintFoam() {
    pressToolThenArrows(sponge->getPosition(), all(foams),
                        [this](int i) { return foams[i]->getOpacity() < 255; });
}

void KitchenCleaningViewPlay::movedSponge(Vec2 inSink) {
    sponge->setPosition(inSink);
    // .end is 255 here, so rubbing raises the foam's opacity, and the result counts the foams that
    // have reached it.
    const int foamed =
        rubToward(all(foams), sponge->getBoundingBox(),
                  {.step = kRubStep, .end = 255, .sound = "Cleaning Sponge.mp3", .seconds = 1.f});
    panel_->setprogressbar(static_cast<float>(foamed * 7));
    if (foamed == kFoams) {
        closeStage(kRinsing, true);
        nextStageWithBurst(kRinsing, 0.f);
    }
}

void KitchenCleaningViewPlay::spongeGoes() {
    sponge->runAction(EaseBackIn(MoveTo::create(1.f, besideAt(kSpongeAt, kSlide))));
}

void KitchenCleaningViewPlay::hintTap() {
    hint_->pressHint(0, tapHandle->getPosition());
}

// Two taps make up the stage. The first opens the tap and rinses; the second closes it and moves
// on. The handle's tag tells them apart.
void KitchenCleaningViewPlay::beganTap(Vec2 inSink) {
    if (!canPick(tapHandle, inSink)) return;
    if (tapHandle->getTag() != kWaterRuns) {
        clearHints();
        tapHandle->setTag(kWaterRuns);
        // The half-second turn and the delay last 3.5 seconds together, the same as the foam and
        // dirt fades and the wait before the next hint.
        tapHandle->runAction(
            Sequence::create({RotateBy::create(0.5f, -100.f), DelayTime::create(3.f)}));
        panel_->PlaySound("tapButton.mp3");
        water->runAction(FadeTo::create(0.5f, 255));
        panel_->PlaySound("Tap_water.mp3", true);
        // Fading to 0 also resets the foam for the next dish, which has to be covered afresh.
        for (Sprite* foam : foams) foam->runAction(FadeTo::create(3.5f, 0));
        if (washing_ != 0) dishDirts[washing_ - 1]->runAction(FadeTo::create(3.5f, 0));
        // Hints were cleared by this tap, so a new one is timed for the end of the rinse to invite
        // the closing tap.
        scheduleHint(3.5f);
        return;
    }
    // Stops the looping water before the click is played; the other way round the click would be
    // cut off as well.
    EffectPlayer::instance().stopAllEffects();
    panel_->PlaySound("tapButton.mp3");
    clearHints();
    tapHandle->runAction(Sequence::create({RotateBy::create(0.5f, 100.f), DelayTime::create(1.f)}));
    // Back to 0 so that the next dish starts with an opening tap. The handle's turns of -100 and
    // +100 degrees cancel out too.
    tapHandle->setTag(0);
    water->setOpacity(0);
    nextStageWithBurst(kDishToStack, 0.f);
}

void KitchenCleaningViewPlay::hintDishToStack() {
    if (washing_ != 0) hint_->OneWayHint(0, dishes[washing_ - 1]->getPosition(), at(kStackHint));
}

void KitchenCleaningViewPlay::takeWashedDish(Vec2 inSink) {
    // The guard on washing_ comes first, since 0 would index the dishes at -1.
    if (washing_ == 0 || !canPick(dishes[washing_ - 1], inSink)) return;
    clearHints();
    pickUp(dishes[washing_ - 1], washing_, 2);
}

void KitchenCleaningViewPlay::movedDishToStack(Vec2 inSink) {
    if (heldIndex_ == 0) return;
    const int i = heldIndex_ - 1;
    Sprite* dish = dishes[i];
    dish->setPosition(inSink);
    if (!dish->getBoundingBox().containsPoint(dishDropPoint(i))) return;
    // Stacked dishes stand at z 1, above the z 0 they were built with.
    dish->setLocalZOrder(1);
    dish->runAction(MoveTo::create(0.5f, dishStackPoint(i)));
    // Must be set before allDone is asked. The tag also takes the dish out of topmostUnwashed and
    // beganDish.
    dish->setTag(kDone);
    // Both indices return to 0, because beganDish accepts the next dish only with an empty hand.
    heldIndex_ = 0;
    washing_ = 0;
    letGo();
    if (allDone(all(dishes))) {
        nextStageWithBurst(kTappingOn, 0.f);
    } else {
        // The next dish is washed from its first step.
        goTo(kDishToSink);
        schedulePlay(1.f);
    }
}

// --- 9. on to the burner ---------------------------------------------------------------

void KitchenCleaningViewPlay::sinkPopupCloses() {
    // The room's own dish is a separate picture from those in the popup, so it is swapped for the
    // clean one as the popup closes to reveal it.
    dirtyDish->setTexture("Kitchen_Dish-clean.png");
    closePopupAfter(sinkPopup, 0.5f);
}

void KitchenCleaningViewPlay::hintMoveOn() {
    hint_->pressHint(0, kMoveOnHint);
}

void KitchenCleaningViewPlay::tapMoveOn(Vec2 p) {
    // The band and the touch are both in raw scene coordinates, as this stage has no .space.
    if (!kMoveOnBand.containsPoint(p)) return;
    moveOn(kVinegar, 0.f);
}

// --- 10. to 13. the burner: vinegar, baking soda, the cloth wetted, the burner wiped ---

void KitchenCleaningViewPlay::burnerPopupOpens() {
    openPopup(burnerPopup);
}

void KitchenCleaningViewPlay::hintVinegar() {
    showTheWayUntilHeld(vinegar->getPosition(), bowl->getPosition());
}

// Touching the bowl is enough; the rest plays by itself. letGo comes first so that the drag does
// not fight the sequence over the bottle's position. The bottle glides for 0.5 seconds, pours for
// 2, leaves in 0.5 and shrinks to nothing, and the last callback starts the next stage, so the
// soda cannot arrive while the bottle is still there.
void KitchenCleaningViewPlay::movedVinegar(Vec2 inBurner) {
    vinegar->setPosition(inBurner);
    if (!vinegar->getBoundingBox().intersectsRect(bowl->getBoundingBox())) return;
    letGo();
    vinegar->runAction(
        Sequence::create({MoveTo::create(0.5f, at(kPouringAt)), CallFunc::create([this] {
                              vinegar->setTexture("Kitchen_Vinegar-bottle-use.png");
                              vinegarStream->setOpacity(255);
                              panel_->PlaySound("LiquidDrop.mp3");
                          }),
                          DelayTime::create(2.f), CallFunc::create([this] {
                              vinegar->setTexture("Kitchen_vinegar_thumb.png");
                              vinegarStream->setOpacity(0);
                              panel_->stopAllSound();
                          }),
                          MoveBy::create(0.5f, {kSlide, 0.f}), ScaleTo::create(0.f, 0.f),
                          CallFunc::create([this] { nextStageWithBurst(kBakingSoda, 0.f); })}));
    // Runs beside the bottle's sequence: the 0.5 second delay matches the glide and the 2 second
    // fade matches the pouring. Change these times together.
    bowlVinegar->runAction(Sequence::create({DelayTime::create(0.5f), FadeTo::create(2.f, 255)}));
}

void KitchenCleaningViewPlay::sodaComes() {
    slideIn(soda, -kSlide, 0.f);
}

void KitchenCleaningViewPlay::hintSoda() {
    showTheWayUntilHeld(soda->getPosition(), bowl->getPosition());
}

void KitchenCleaningViewPlay::movedSoda(Vec2 inBurner) {
    soda->setPosition(inBurner);
    if (!soda->getBoundingBox().intersectsRect(bowl->getBoundingBox())) return;
    letGo();
    // Builds a new action on each call, so the two shakes in the sequence are separate objects.
    auto shake = [this] {
        return CallFunc::create([this] { panel_->PlaySound("Salt shaker.mp3"); });
    };
    // The four small moves of 10 points cancel out, two down and two up, with a shake sound at
    // each low point. The whole run takes 4 seconds before kCloth begins.
    soda->runAction(Sequence::create(
        {MoveTo::create(0.5f, bowl->getPosition() + kSodaOverBowl), RotateBy::create(0.5f, -100.f),
         MoveBy::create(0.5f, {-10.f, -10.f}), shake(), MoveBy::create(0.5f, {10.f, 10.f}),
         MoveBy::create(0.5f, {-10.f, -10.f}), shake(), MoveBy::create(0.5f, {10.f, 10.f}),
         MoveBy::create(1.f, {kSlide, 0.f}), ScaleTo::create(0.f, 0.f),
         CallFunc::create([this] { nextStageWithBurst(kCloth, 0.f); })}));
}

void KitchenCleaningViewPlay::clothComes() {
    slideIn(cloth, -kSlide, 0.f);
}

void KitchenCleaningViewPlay::hintCloth() {
    showTheWayUntilHeld(cloth->getPosition(), bowl->getPosition());
}

void KitchenCleaningViewPlay::movedCloth(Vec2 inBurner) {
    cloth->setPosition(inBurner);
    if (!cloth->getBoundingBox().intersectsRect(bowlWater->getBoundingBox())) return;
    letGo();
    cloth->runAction(
        Sequence::create({MoveTo::create(0.5f, bowlWater->getPosition()), CallFunc::create([this] {
                              panel_->PlaySound("LiquidDrop.mp3");
                              cloth->setTexture("Kitchen_wet-cloth.png");
                              // The stage changes without a burst or schedulePlay: kBurner has no
                              // entrance, and the child goes on with the same cloth. Waiting for
                              // this callback keeps a dry cloth from wiping the burner.
                              goTo(kBurner);
                          })}));
}

void KitchenCleaningViewPlay::hintBurner() {
    if (toolHeld_) showArrowsOver(all(burnerDirts), ToDo::Dirty);
}

void KitchenCleaningViewPlay::takeWetCloth(Vec2 inBurner) {
    if (!canPick(cloth, inBurner)) return;
    clearHints();
    pickUp(cloth);
}

void KitchenCleaningViewPlay::movedWetCloth(Vec2 inBurner) {
    cloth->setPosition(inBurner);
    // The cloth's box does the rubbing and the count covers stains already at 0, so the stage ends
    // on the move that clears the second one.
    const int clean = rubToward(all(burnerDirts), cloth->getBoundingBox(),
                                {.step = kRubStep,
                                 .end = 0,
                                 .sound = "DustToolClean.mp3",
                                 .seconds = 1.f,
                                 .firstOnly = true});
    if (clean == kBurnerDirts) {
        closeStage(kPlatesOntoRack, false);
        nextStageWithBurst(kPlatesOntoRack, 0.5f);
    }
}

// --- 14. the plates onto the rack, the level end ---------------------------------------

void KitchenCleaningViewPlay::burnerPopupCloses() {
    // The room's stains are separate from the popup's, so they are hidden here to match the burner
    // just wiped.
    for (Sprite* dirt : roomBurnerDirts) dirt->setVisible(false);
    closePopupAfter(burnerPopup, 0.5f);
}

void KitchenCleaningViewPlay::hintPlates() {
    // Placed plates are parked far away without their tag, so their arrows
    // point off the screen.
    arrowAtPlaceOrOverOpen(at(kRackHint[heldIndex_ > kFirstGlassPlates ? 1 : 0]), all(plates));
}

void KitchenCleaningViewPlay::beganPlate(Vec2 p) {
    // A popup with running actions is still closing, so plates stay out of reach until it has
    // finished; a plate in hand blocks a second one.
    if (burnerPopup->getNumberOfRunningActions() != 0 || heldIndex_ != 0) return;
    // firstPickable gives a 1-based number, and 0 when no plate is under the finger.
    if (const int i = firstPickable(all(plates), p)) pickUp(plates[i - 1], i);
}

void KitchenCleaningViewPlay::movedPlate(Vec2 p) {
    if (heldIndex_ == 0) return;
    const int i = heldIndex_ - 1;
    Sprite* plate = plates[i];
    plate->setPosition(p);
    // Compared with the hidden plate of the same index, so a plate fits its own rack place and no
    // other, even beside one of the same kind.
    if (!plate->getBoundingBox().intersectsRect(rackPlates[i]->getBoundingBox())) return;
    letGo();
    // The loose plate is moved out of reach instead of being removed, so plates keeps its eight
    // entries; the rack picture takes its place on the screen.
    plate->setPosition(kPlateParked);
    panel_->PlaySound("PlatesDrop.mp3");
    rackPlates[i]->setVisible(true);
    // Cleared before HintFunc, because hintPlates chooses the rack row from this index, and
    // beganPlate would refuse the next plate while it is set.
    heldIndex_ = 0;
    HintFunc(0.f);
    // Plates carry no done tag, so the rack's visible pictures are the tally: one still hidden
    // means the level goes on.
    for (Sprite* onRack : rackPlates) {
        if (!onRack->isVisible()) return;
    }
    // The end stage is set before the closing effects, so a further touch finds no plate handlers.
    goTo(kLevelEnd);
    levelEnd(3, true, 1.f);
    burstAt(background_->getPosition(), 0.f);
    schedulePlay(0.f);
}
