/*
 * Runs the backyard level as a chain of numbered stages, from raking the leaves to the bush
 * growing in the finished pot. Every sprite, tool and popup is built up front, with the tools
 * parked beside the screen and the popups at scale 0; later stages slide, show or retexture them.
 * Each row of kStages names the functions for a stage's entrance, hint and touches, and the
 * function that finishes the task names the next stage. Progress is kept on the sprites
 * themselves, as the kDone tag or as opacity. The player's choices stay in fountainDesign,
 * potShape and potPattern and are read again when the popups close.
 */
#include "rooms/house/BackyardCleaningViewPlay.h"

#include <cstdint>
#include <string>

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
using room_frame::growAfter;
using room_frame::numbered;
using room_frame::pulseAfter;
using viewplay::all;
using viewplay::at;
using viewplay::besideAt;
using viewplay::kSlide;
using viewplay::ToDo;

namespace {

constexpr viewplay::Frame kFrame{
    .name = "BackyardCleaningViewPlay",
    .background = "backyard_bg.png",
    .firstPlayDelay = 1.f,
    .nextAtSetUp = viewplay::NextButton::ParkedAway,
    .hintClearing = viewplay::HintClearing::HandAndArrows,
    .dropSound = true,
    .backKey = viewplay::BackKey::Leaves,
};

// Design points, mapped by viewplay::at; tools park kSlide raw points aside.
constexpr Vec2 kBenchAt{383, 753};
// Shared by the shadow, the fountain and its water, which must lie exactly over one another. The
// cracks have points of their own, so moving the fountain means moving those too.
constexpr Vec2 kFountainAt{384, 473};
// Entry i places the picture numbered i + 1, so the order here follows the picture numbers.
constexpr Vec2 kFountainCrackAt[] = {{414, 594}, {345, 518}, {424, 406}, {364, 324}};
constexpr Vec2 kPotAt{659, 318};
constexpr Vec2 kBushAt{658, 375};
// One resting place for the sand tool, the seed bag and the watering can, which use it in turn.
// Each newcomer is therefore slid in with a delay of 1 while the one before it leaves. The seed is
// parked here too, but jumps straight to kSeedStart.
constexpr Vec2 kOutdoorToolAt{176, 253};  // - kSlide raw
constexpr Vec2 kCobwebAt[] = {{479, 834}, {268, 681}};
constexpr Vec2 kWebCleanerAt{649, 486};  // + kSlide raw
constexpr Vec2 kDustpanAt{677, 649};     // + kSlide raw
constexpr Vec2 kBinAt{89, 593};          // - kSlide raw
constexpr Vec2 kLeafAt[] = {{73, 604},  {174, 513}, {55, 338},  {429, 237}, {555, 128},
                            {617, 440}, {544, 497}, {232, 216}, {354, 89},  {662, 562}};
constexpr Vec2 kCollectorAt{156, 396};  // - kSlide raw
constexpr Vec2 kProbeAt{400, 603};
constexpr Vec2 kShowerAt{337, 634};  // then 20 raw to the left
constexpr float kShowerShift = -20.f;
constexpr Vec2 kMudAt{380, 654};

// The popups, in their own space (at the origin, so the scene's at scale 1).
constexpr Vec2 kCentre{384, 512};
constexpr Vec2 kBenchCloseUpAt{384, 568};
constexpr Vec2 kBenchCrackAt[] = {{324, 730}, {412, 636}};
constexpr Vec2 kPlankAt[] = {{395, 322}, {390, 228}};
// Plank k belongs at entry k and is not accepted at the other one. The heights match those of the
// bench cracks (729 against 730, 636 against 636), so a laid plank comes to lie across its crack.
constexpr Vec2 kPlankTarget[] = {{384, 729}, {382, 636}};
constexpr Vec2 kScrewdriverAt{390, 272};  // + kSlide raw
constexpr Vec2 kScrewAt[] = {{202, 728}, {577, 727}, {200, 637}, {574, 637}};
constexpr Vec2 kPopupFountainAt{397, 533};
// Used for the cracks and for the cement patches, so that a patch fades in right on its crack.
constexpr Vec2 kPopupCrackAt[] = {{417, 706}, {321, 598}, {427, 436}, {335, 321}};
constexpr Vec2 kDoneAt{655, 884};
// Centres of the five thumbnails in both popups. The design x is mapped first and the raw shift of
// the same index is added after it: the first stands at the mapped 184 less 10, the middle one
// gets no shift, and the last stands at the mapped 584 plus 10.
constexpr float kThumbX[] = {184, 284, 384, 484, 584};
constexpr float kThumbShift[] = {-10, -5, 0, 5, 10};  // raw
constexpr float kThumbY = 205;
constexpr Vec2 kCementToolAt{552, 210};  // + kSlide raw
constexpr float kWheelY = 544;           // x: half the window
constexpr Vec2 kWheelSandAt{384, 558};
constexpr Vec2 kClayAt{383, 569};
constexpr Vec2 kPopupPotAt{386, 616};
constexpr Vec2 kShapesTabAt{160, 600};
constexpr Vec2 kPatternsTabAt{160, 485};
constexpr Vec2 kPopupToolAt{207, 339};  // - kSlide raw

// Drop points, pointer points and probe offsets.
constexpr Vec2 kRakeProbe{0, -180};
// Where the heap lies on the dustpan, in raw points from the pan's position. The drop onto the
// pan, the carrying and the trip to the bin all use this one offset, so the heap keeps its spot on
// the pan throughout.
constexpr Vec2 kDustpanProbe{-10, -20};
constexpr Vec2 kWebProbe{-40, 70};
// Starts the pointer near the rake's head, where the heap is carried (180 below the rake's
// position), and not at its middle.
constexpr float kOneWayFromRake = -170;
constexpr Vec2 kDustpanOverBin{211, 679};
constexpr Vec2 kBinMouth{122, 663};
// How far above the bin's mouth the leaves are lifted before they change layer and drop in.
constexpr float kBinLip = 30;
constexpr Vec2 kPotPlaceHint{662, 272};
constexpr Rect2 kPotPlace{560, 227, 208, 100};  // raw, not design-mapped
constexpr Vec2 kWheelSandDrop{351, 688};
constexpr Vec2 kWheelWaterDrop{300, 666};  // x then 20 raw to the left
constexpr float kWheelWaterShift = -20.f;
constexpr Vec2 kPotSandDrop{618, 500};
constexpr Vec2 kPotMudAt{637, 476};
constexpr Vec2 kSeedDrop{573, 483};
constexpr Vec2 kSeedStart{640, 437};
constexpr Vec2 kPotWaterDrop{549, 485};
constexpr Vec2 kPotShowerAt{589, 449};
// Far outside any window, so the tip touches no screw until the next move of the screwdriver puts
// the probe back under it.
constexpr Vec2 kTipParked{10000, 200000};  // raw
constexpr float kScrewdriverNudge = 10;    // raw
constexpr float kScrewdriverTurn = -17;    // raw
constexpr float kCanTurn = 45;

constexpr int kRubStep = 3;
using viewplay::kDone;
// Time between the start and the stop of the stream. With 0.5 s to reach the drop point and 0.5 s
// to go home, a pouring tool is busy for 3 s. The delays pourWhenOver hands to targetDone are
// plain numbers and do not follow this value.
constexpr float kPourSeconds = 2.f;

// True when no sprite has exactly this opacity, and so also true for an empty span. The match is
// exact on purpose: movedCement sets a patch to 1 to make it count as no longer 0.
bool noneAt(std::span<Sprite* const> sprites, std::uint8_t opacity) {
    for (Sprite* s : sprites) {
        if (s->getOpacity() == opacity) return false;
    }
    return true;
}

// Half the content size: what to add to or take from the position of a sprite placed by its centre
// to reach a corner or an edge.
Vec2 half(const Node* node) {
    const Size2 s = node->getContentSize();
    return {s.width / 2, s.height / 2};
}

// Holds the tool for `delay` seconds, then moves it by dx in 1 s. The move is relative, so it
// starts from wherever the tool has been left and needs no known resting place.
void slideOutAfter(Node* tool, float dx, float delay) {
    tool->runAction(
        Sequence::create({DelayTime::create(delay), EaseBackIn(MoveBy::create(1.f, {dx, 0.f}))}));
}

}  // namespace

Scene* BackyardCleaningViewPlay::createScene() {
    return sceneOf<BackyardCleaningViewPlay>();
}

BackyardCleaningViewPlay* BackyardCleaningViewPlay::create() {
    return makeNode<BackyardCleaningViewPlay>();
}

// Sets the choices before building. The fallbacks matter because both Done buttons can be pressed
// without choosing: design 1 and shape 1 are the pictures the popups are built with, and pattern 0
// means none. If beginSetUp fails, nothing is built and the failure is passed on.
bool BackyardCleaningViewPlay::init() {
    fountainDesign = 1;
    potShape = 1;
    potPattern = 0;
    patternTab = false;
    if (!beginSetUp(kFrame)) return false;

    buildYard();
    buildCleaningTools();
    buildBenchPopup();
    buildFountainPopup();
    buildPotteryPopup();
    // One water emitter serves two stages. pourWaterOnWheel keeps the position given here, and
    // waterPot moves the emitter out to the pot afterwards. A new stage that moves it earlier
    // would shift the stream on the wheel.
    shower =
        addEmitter("waterShowerHead.plist", besideAt(kShowerAt, kShowerShift), -1.f, nullptr, 25);
    // Shared in the same way: first over the wheel at this position, later moved to the pot by
    // pourSandInPot.
    mud = addEmitter("mudParticle.plist", at(kMudAt), -1.f, nullptr, 25);
    return endSetUp();
}

// Sprites on the same layer are drawn in the order they are added, so the sequence of calls
// matters here: the shadow, the fountain on it, the cracks on the fountain, then the water over
// them.
void BackyardCleaningViewPlay::buildYard() {
    const float uniform = design::uniform();
    bench = addPicture("BackYard_Bench_1.png", at(kBenchAt));
    addPicture("fountain_shadow.png", at(kFountainAt));
    fountain = addPicture("Backyard_Fountaion_1.png", at(kFountainAt));
    for (int i = 0; i < kCracks; ++i) {
        fountainCracks[i] =
            addPicture(numbered("Founthain_crack_%d.png", i + 1).c_str(), at(kFountainCrackAt[i]));
    }
    // Stays hidden until fountainRuns, once the design has been chosen.
    fountainWater = addPicture("fountain_water1.png", at(kFountainAt));
    fountainWater->setVisible(false);
    pot = addPicture("pottery1.png", at(kPotAt));
    // The pot, its rim and its pattern are three pictures laid over one another. They need the
    // same position and the same scale of 0.6 times the uniform scale, or the pattern and the rim
    // slip off the pot.
    pot->setScale(uniform * 0.6f);
    pot->setVisible(false);
    bush = addPicture("Pottery_bush_1.png", at(kBushAt));
    bush->setScale(1.f);
    bush->setVisible(false);
    // The rim is a picture of its own on layer 5, so that the seed, on layer 4, falls behind it
    // and seems to go into the pot.
    potRim = addPicture("pottery1_up.png", at(kPotAt), 5);
    potRim->setScale(uniform * 0.6f);
    potRim->setVisible(false);
    potPatternNode = Sprite::create();
    potPatternNode->setPosition(at(kPotAt));
    potPatternNode->setScale(uniform * 0.6f);
    addChild(potPatternNode, 5);
}

// The sign of the shift tells on which side a tool waits, and its later slideIn must use the
// opposite sign: the rake is parked at -kSlide and comes in with +kSlide, the web cleaner and the
// dustpan the other way round.
void BackyardCleaningViewPlay::buildCleaningTools() {
    const float uniform = design::uniform();
    sandTool = addPicture("Pottery_sand_tool.png", besideAt(kOutdoorToolAt, -kSlide), 10);
    seedBag = addPicture("flower_seed_bag.png", besideAt(kOutdoorToolAt, -kSlide), 10);
    seed = addPicture("Pottery_seed.png", besideAt(kOutdoorToolAt, -kSlide), 4);
    wateringCan = addPicture("Pottery_water_tool.png", besideAt(kOutdoorToolAt, -kSlide), 10);
    for (Sprite* tool : {sandTool, seedBag, seed, wateringCan}) tool->setScale(uniform);
    for (int i = 0; i < kCobwebs; ++i) {
        cobwebs[i] = addPicture(numbered("bench_web%d.png", i + 1).c_str(), at(kCobwebAt[i]));
    }
    webCleaner = addPicture("web_cleaner.png", besideAt(kWebCleanerAt, kSlide), 10);
    dustpan = addPicture("garbage_colleter_supdi.png", besideAt(kDustpanAt, kSlide), 11);
    binBack = addPicture("Fountain_dustbin_back.png", besideAt(kBinAt, -kSlide), 5);
    binFront = addPicture("Fountain_dustbin_front.png", besideAt(kBinAt, -kSlide), 10);
    for (int i = 0; i < kLeaves; ++i) {
        // Layer 12 keeps the leaves over the dustpan (11) and under the rake (15). They would also
        // be drawn over both halves of the bin, which is why movedDustpan lowers them to 6 before
        // they drop.
        leaves[i] = addPicture(numbered("Fountain_dirt_%d.png", i + 1).c_str(), at(kLeafAt[i]), 12);
    }
    collector = addPicture("garbage_colleter.png", besideAt(kCollectorAt, -kSlide), 15);
    // One probe is used by the rake, the dustpan and the web cleaner in turn. Their move functions
    // set it afresh from the touch point, so no stage depends on where the one before it left the
    // probe.
    probe = addProbe(at(kProbeAt));
}

// The cracks go in before the planks, so that a laid plank covers them. The node stays at scale 0,
// and so out of sight, until benchOpens.
void BackyardCleaningViewPlay::buildBenchPopup() {
    benchPopup = Node::create();
    benchPopup->setScale(0.f);
    addChild(benchPopup, 20);
    addPicture("popup_bg.png", at(kCentre), 0, benchPopup);
    addPicture("Bench_Popup.png", at(kCentre), 0, benchPopup);
    addPicture("Bench_pop.png", at(kBenchCloseUpAt), 0, benchPopup);
    addPicture("bench_crack1.png", at(kBenchCrackAt[0]), 0, benchPopup);
    addPicture("bench_crack2.png", at(kBenchCrackAt[1]), 0, benchPopup);
    for (int k = 0; k < kPlanks; ++k) {
        planks[k] = addPicture("bench_part_1.png", at(kPlankAt[k]), 0, benchPopup);
    }
    screwdriver =
        addPicture("Bench_screwdriwer.png", besideAt(kScrewdriverAt, kSlide), 10, benchPopup);
    // The screws lie on layer 2, above the planks on 0, and are invisible while the planks are
    // being laid. screwdriverComes fades them in.
    for (int i = 0; i < kScrews; ++i) {
        screws[i] = addPicture("Bench_screw4.png", at(kScrewAt[i]), 2, benchPopup);
        screws[i]->setOpacity(0);
    }
    // A child of the popup, like the screws, so that its position can be compared with their boxes
    // directly.
    tipProbe = addProbe(besideAt(kScrewdriverAt, kSlide), benchPopup, 10);
}

// The cracks are added before the patches, so cement is drawn over the crack it fills. The Done
// button and the thumbnails wait at scale 0 until designsComeIn.
void BackyardCleaningViewPlay::buildFountainPopup() {
    fountainPopup = Node::create();
    fountainPopup->setScale(0.f);
    addChild(fountainPopup, 20);
    addPicture("popup_bg.png", at(kCentre), 0, fountainPopup);
    addPicture("Pottery_Pop.png", at(kCentre), 0, fountainPopup);
    addPicture("Fountain_Pop_shadow.png", at(kPopupFountainAt), 0, fountainPopup);
    popupFountain =
        addPicture("Fountain_Pop_fountain1.png", at(kPopupFountainAt), 0, fountainPopup);
    for (int i = 0; i < kCracks; ++i) {
        popupCracks[i] = addPicture(numbered("Fountain_Pop_crack_%d.png", i + 1).c_str(),
                                    at(kPopupCrackAt[i]), 0, fountainPopup);
    }
    for (int i = 0; i < kCracks; ++i) {
        patches[i] = addPicture(numbered("Fountain_cement_use_%d.png", i + 1).c_str(),
                                at(kPopupCrackAt[i]), 0, fountainPopup);
        // Opacity is the patch's state as well as its look: 0 means still open, anything above it
        // means cemented or being cemented. hintCement and movedCement both read it, so a patch
        // must not be made visible for any other reason before its stroke.
        patches[i]->setOpacity(0);
    }
    fountainDone = addPicture("done_btn.png", at(kDoneAt), 0, fountainPopup);
    fountainDone->setScale(0.f);
    for (int i = 0; i < kChoices; ++i) {
        fountainThumbs[i] =
            addPicture(numbered("fountain%d_thumb.png", i + 1).c_str(),
                       besideAt({kThumbX[i], kThumbY}, kThumbShift[i]), 0, fountainPopup);
        fountainThumbs[i]->setScale(0.f);
    }
    cementTool =
        addPicture("Fountain_cement_tool.png", besideAt(kCementToolAt, kSlide), 0, fountainPopup);
}

// Holds the wheel and the finished pot in the same spot. The wheel shows from the start; the sand,
// the clay and the pot are made invisible by opacity or scale and are brought up one after another
// by pourSandOnWheel and beganWheel.
void BackyardCleaningViewPlay::buildPotteryPopup() {
    potteryPopup = Node::create();
    potteryPopup->setScale(0.f);
    addChild(potteryPopup, 20);
    addPicture("popup_bg.png", at(kCentre), 0, potteryPopup);
    addPicture("Pottery_Pop.png", at(kCentre), 0, potteryPopup);
    // The wheel stands in the middle of the window whatever its width, so just the height is taken
    // from the mapped point and the x passed in is of no account.
    const Vec2 wheelAt{design::window().width * 0.5f, at({0, kWheelY}).y};
    addPicture("Pottery_wheel_back.png", wheelAt, 0, potteryPopup);
    wheel = addPicture("Pottery_wheel1.png", wheelAt, 0, potteryPopup);
    wheelSand = addPicture("Pottery_wheel_sand.png", at(kWheelSandAt), 0, potteryPopup);
    wheelSand->setOpacity(0);
    clay = addPicture("Pottery_sand1.png", at(kClayAt), 0, potteryPopup);
    clay->setOpacity(0);
    popupPot = addPicture("pottery1.png", at(kPopupPotAt), 0, potteryPopup);
    popupPot->setScale(0.f);
    popupPattern = Sprite::create();
    popupPattern->setPosition(at(kPopupPotAt));
    popupPattern->setScale(0.f);
    potteryPopup->addChild(popupPattern, 0);
    shapesTab = addPicture("pottery_thumb.png", at(kShapesTabAt), 0, potteryPopup);
    patternsTab = addPicture("pattern_thumb.png", at(kPatternsTabAt), 0, potteryPopup);
    // The thumbnails start with the shapes, which agrees with patternTab being false after init.
    // The two must change together, as they do in beganPottery.
    for (int i = 0; i < kChoices; ++i) {
        potteryThumbs[i] =
            addPicture(numbered("pottery%d_thumb.png", i + 1).c_str(),
                       besideAt({kThumbX[i], kThumbY}, kThumbShift[i]), 0, potteryPopup);
    }
    for (Sprite* s : {shapesTab, patternsTab}) s->setScale(0.f);
    for (Sprite* s : potteryThumbs) s->setScale(0.f);
    // The can and the sand tool share one parking place and one resting place; the can comes in as
    // the sand tool leaves.
    popupCan =
        addPicture("Pottery_water_tool.png", besideAt(kPopupToolAt, -kSlide), 0, potteryPopup);
    popupSandTool =
        addPicture("Pottery_sand_tool.png", besideAt(kPopupToolAt, -kSlide), 0, potteryPopup);
    potteryDone = addPicture("done_btn.png", at(kDoneAt), 0, potteryPopup);
    potteryDone->setScale(0.f);
}

// Pattern pictures are drawn per shape: shape 2 with pattern 3 is pottery2_pattern3.png. The node
// must therefore be refreshed after a change of either number. Once a pattern has been chosen,
// potPattern does not go back to 0, so there is no need to empty the node again.
void BackyardCleaningViewPlay::showPattern(Sprite* node) const {
    // With no pattern chosen the node stays empty: there is no picture of
    // "pattern 0" to look up.
    if (potPattern != 0)
        node->setTexture(numbered("pottery%d_pattern%d.png", potShape, potPattern));
}

// --- the stages ------------------------------------------------------------------------

using viewplay::act;
using viewplay::node;
using viewplay::Pick;
using viewplay::sprite;
using viewplay::step;
using Yard = BackyardCleaningViewPlay;

// Stages played by dragging one tool name it in .tool, and stages played by tapping have just
// .began. Laying the planks has two things to drag, so it names no tool and keeps track through
// heldIndex_. A stage whose sprites are children of a popup must name that popup in .space. The
// functions name their successors by constant, so inserting a stage also means changing the
// function that ends the one before it.
const viewplay::Stage BackyardCleaningViewPlay::kStages[] = {
    {.number = kRakeLeaves,
     .entrance = act(&Yard::rakeComes),
     .hintDelay = 1.f,
     .hint = act(&Yard::hintLeaves),
     .tool = sprite(&Yard::collector),
     .moved = step(&Yard::gatherLeaves),
     .released = act(&Yard::leaveWhereLetGo)},
    {.number = kLeavesOntoDustpan,
     .entrance = act(&Yard::dustpanComes),
     .hintDelay = 1.f,
     .hint = act(&Yard::hintDustpan),
     .tool = sprite(&Yard::collector),
     .moved = step(&Yard::leavesOntoDustpan),
     .released = act(&Yard::leaveWhereLetGo)},
    {.number = kLeavesIntoBin,
     .entrance = act(&Yard::binComes),
     .hintDelay = 1.f,
     .hint = act(&Yard::hintBin),
     .tool = sprite(&Yard::dustpan),
     .moved = step(&Yard::movedDustpan),
     .released = act(&Yard::leaveWhereLetGo)},
    {.number = kBrushCobwebs,
     .entrance = act(&Yard::webCleanerComes),
     .hintDelay = 3.f,
     .hint = act(&Yard::hintCobwebs),
     .tool = sprite(&Yard::webCleaner),
     .pick = Pick::RubbingTool,
     .moved = step(&Yard::movedWebCleaner)},
    {.number = kTapBench,
     .entrance = act(&Yard::webCleanerGoes),
     .hintDelay = 1.f,
     .hint = act(&Yard::hintBench),
     .began = step(&Yard::tapBench)},
    {.number = kLayPlanks,
     .entrance = act(&Yard::benchOpens),
     .hintDelay = 1.f,
     .hint = act(&Yard::hintPlanks),
     .space = node(&Yard::benchPopup),
     .began = step(&Yard::beganPlanks),
     .moved = step(&Yard::movedPlank)},
    {.number = kDriveScrews,
     .entrance = act(&Yard::screwdriverComes),
     .hintDelay = 1.f,
     .hint = act(&Yard::hintScrews),
     .space = node(&Yard::benchPopup),
     .tool = sprite(&Yard::screwdriver),
     .moved = step(&Yard::movedScrewdriver)},
    {.number = kTapFountain,
     .entrance = act(&Yard::benchCloses),
     .hintDelay = 1.f,
     .hint = act(&Yard::hintFountain),
     .began = step(&Yard::tapFountain)},
    {.number = kCementCracks,
     .entrance = act(&Yard::fountainOpens),
     .hintDelay = 2.f,
     .hint = act(&Yard::hintCement),
     .space = node(&Yard::fountainPopup),
     .tool = sprite(&Yard::cementTool),
     .moved = step(&Yard::movedCement)},
    {.number = kChooseDesign,
     .entrance = act(&Yard::designsComeIn),
     .space = node(&Yard::fountainPopup),
     .began = step(&Yard::beganDesign)},
    {.number = kTapPotPlace,
     .entrance = act(&Yard::fountainRuns),
     .hintDelay = 1.f,
     .hint = act(&Yard::hintPotPlace),
     .began = step(&Yard::tapPotPlace)},
    {.number = kSandOnWheel,
     .entrance = act(&Yard::potteryOpens),
     .hintDelay = 2.f,
     .hint = act(&Yard::hintWheelSand),
     .space = node(&Yard::potteryPopup),
     .tool = sprite(&Yard::popupSandTool),
     .picked = act(&Yard::pointerGoes),
     .moved = step(&Yard::pourSandOnWheel)},
    {.number = kWaterOnWheel,
     .entrance = act(&Yard::canComesToWheel),
     .hintDelay = 2.f,
     .hint = act(&Yard::hintWheelWater),
     .space = node(&Yard::potteryPopup),
     .tool = sprite(&Yard::popupCan),
     .picked = act(&Yard::pointerGoes),
     .moved = step(&Yard::pourWaterOnWheel)},
    {.number = kTurnWheel,
     .entrance = act(&Yard::canLeavesWheel),
     .hintDelay = 2.f,
     .hint = act(&Yard::hintWheel),
     .space = node(&Yard::potteryPopup),
     .began = step(&Yard::beganWheel)},
    {.number = kShapeAndPattern,
     .entrance = act(&Yard::choicesComeIn),
     .space = node(&Yard::potteryPopup),
     .began = step(&Yard::beganPottery)},
    {.number = kSandInPot,
     .entrance = act(&Yard::potComesOut),
     .hintDelay = 2.f,
     .hint = act(&Yard::hintPotSand),
     .tool = sprite(&Yard::sandTool),
     .picked = act(&Yard::pointerGoes),
     .moved = step(&Yard::pourSandInPot)},
    {.number = kSowSeed,
     .entrance = act(&Yard::seedBagComes),
     .hintDelay = 2.f,
     .hint = act(&Yard::hintSeed),
     .tool = sprite(&Yard::seedBag),
     .picked = act(&Yard::pointerGoes),
     .moved = step(&Yard::movedSeedBag)},
    {.number = kWaterPot,
     .entrance = act(&Yard::wateringCanComes),
     .hintDelay = 2.f,
     .hint = act(&Yard::hintPotWater),
     .tool = sprite(&Yard::wateringCan),
     .picked = act(&Yard::pointerGoes),
     .moved = step(&Yard::waterPot)},
    {.number = kBushGrows, .entrance = act(&Yard::bushGrows)},
};

std::span<const viewplay::Stage> BackyardCleaningViewPlay::stages() const {
    return kStages;
}

void BackyardCleaningViewPlay::pointerGoes() {
    // The pointer runs from the tool's place to its drop point: once the
    // tool is in the hand it would start where the tool no longer is, and
    // the drop runs by itself when the tool gets there.
    clearHints();
}

// --- 1. to 3. the leaves raked, carried on the dustpan, poured into the bin -------------

void BackyardCleaningViewPlay::rakeComes() {
    slideIn(collector, kSlide, 0.f);
}

void BackyardCleaningViewPlay::hintLeaves() {
    pressToolThenArrows(collector->getPosition(), all(leaves), ToDo::Open);
}

// The rake catches with a probe 180 points below the finger, where its head is, and not with its
// whole picture: with the finger at (300, 500) the probe is at (300, 320). A leaf once touched is
// tagged kDone and put on the probe at this and every later move, so the caught leaves travel as
// one heap.
void BackyardCleaningViewPlay::gatherLeaves(Vec2 p) {
    collector->setPosition(p);
    probe->setPosition(p + kRakeProbe);
    // Read after the probe has moved; taken earlier, the box would be that of the previous touch
    // point.
    const Rect2 box = probe->getBoundingBox();
    for (int i = 0; i < kLeaves; ++i) {
        Sprite* leaf = leaves[i];
        // The tag is tested first, so a leaf already in the heap does not rustle again at every
        // move.
        if (leaf->getTag() != kDone && leaf->getBoundingBox().intersectsRect(box)) {
            leaf->setTag(kDone);
            panel_->PlaySound("LeafRusstle.mp3", 0.5f);
        }
        if (leaf->getTag() == kDone) {
            leaf->setPosition(probe->getPosition());
            // The leaves' arrows are numbered from 1, so leaf 0 has arrow 1.
            hint_->HideMultiArrowHint(i + 1);
        }
    }
    if (!allDone(all(leaves))) return;
    letGo();
    targetDone(true, {kLeavesOntoDustpan, background_->getPosition(), 0.f, 0.f, 0.f});
}

void BackyardCleaningViewPlay::leaveWhereLetGo() {
    // The rake and the dustpan stay where the child lets go, and so do the
    // leaves they carry: sent home, a tool would leave its heap behind, and
    // the heap would jump back onto it at the next move.
    letGo();
    // The tool makes no trip home that the hint would have to wait for, hence no delay.
    scheduleHint(0.f);
}

void BackyardCleaningViewPlay::dustpanComes() {
    slideIn(dustpan, -kSlide, 0.f);
}

void BackyardCleaningViewPlay::hintDustpan() {
    showTheWayUntilHeld(collector->getPosition() + Vec2{0, kOneWayFromRake},
                        dustpan->getPosition());
}

// Carries the heap as gatherLeaves does, but looks for no new leaves, as they were all caught in
// the stage before. The tag set there is what marks a leaf as carried.
void BackyardCleaningViewPlay::rakeTo(Vec2 p) {
    collector->setPosition(p);
    probe->setPosition(p + kRakeProbe);
    for (Sprite* leaf : leaves) {
        if (leaf->getTag() == kDone) leaf->setPosition(probe->getPosition());
    }
}

// What counts is the heap reaching the dustpan, so the probe is tested and not the rake, whose
// handle may cross the pan well before. The tags are left in place, because movedDustpan needs
// them to carry the leaves on.
void BackyardCleaningViewPlay::leavesOntoDustpan(Vec2 p) {
    rakeTo(p);
    done = allDone(all(leaves));
    if (!done || !probe->getBoundingBox().intersectsRect(dustpan->getBoundingBox())) return;
    // The same offset movedDustpan uses, so the heap does not jump when the pan is first picked
    // up.
    const Vec2 onPan = dustpan->getPosition() + kDustpanProbe;
    for (Sprite* leaf : leaves) leaf->runAction(MoveTo::create(0.5f, onPan));
    panel_->PlaySound("LeafRusstle.mp3");
    letGo();
    targetDone(true, {kLeavesIntoBin, background_->getPosition(), 0.5f, 2.f, 0.f});
}

void BackyardCleaningViewPlay::binComes() {
    slideOut(collector, kSlide);
    // Both halves of the bin get the same shift and no delay, so that they move as one picture.
    slideIn(binBack, kSlide, 0.f);
    slideIn(binFront, kSlide, 0.f);
    // Only so that it cannot be taken while the bin comes in.
    dustpan->runAction(DelayTime::create(1.f));
}

// While the pan rests, the pointer shows the way from it to the bin. Once the pan is in the hand
// that start would be out of date, so just the bin's mouth is marked.
void BackyardCleaningViewPlay::hintBin() {
    if (toolHeld_) {
        hint_->ShowArrowHint(0, at(kBinMouth));
    } else {
        hint_->OneWayHint(0, dustpan->getPosition(), binBack->getPosition());
    }
}

// Carries the pan and its heap until the pan touches the back of the bin; from there the emptying
// runs by itself. The leaves reach the spot over the bin in 0.2 s, rise to the mouth in 0.5 s, and
// drop and shrink away in 0.5 s, 1.2 s in all. The bin must stand still that long, since the end
// point is read from binBack when the run is built.
void BackyardCleaningViewPlay::movedDustpan(Vec2 p) {
    dustpan->setPosition(p);
    probe->setPosition(p + kDustpanProbe);
    for (Sprite* leaf : leaves) {
        if (leaf->getTag() == kDone) leaf->setPosition(p + kDustpanProbe);
    }
    if (!dustpan->getBoundingBox().intersectsRect(binBack->getBoundingBox())) return;
    dustpan->runAction(MoveTo::create(0.2f, at(kDustpanOverBin)));
    for (Sprite* leaf : leaves) {
        leaf->runAction(MoveTo::create(0.2f, at(kDustpanOverBin) + kDustpanProbe));
        // Runs beside the move above, so it first waits the same 0.2 s; without the wait two moves
        // would pull at the leaf at once.
        leaf->runAction(Sequence::create(
            {DelayTime::create(0.2f), MoveTo::create(0.5f, at(kBinMouth) + Vec2{0, kBinLip}),
             CallFunc::create([this] {
                 // Between the bin's back (5) and front (10): the leaves drop in.
                 for (Sprite* l : leaves) l->setLocalZOrder(6);
                 panel_->PlaySound("trash_in_place.mp3", 1.f);
             }),
             Spawn::create(
                 {MoveTo::create(0.5f, binBack->getPosition()), ScaleTo::create(0.5f, 0.f)})}));
    }
    letGo();
    targetDone(true, {kBrushCobwebs, background_->getPosition(), 1.5f, 2.f, 0.f});
}

// --- 4. the cobwebs brushed off the bench ----------------------------------------------

void BackyardCleaningViewPlay::webCleanerComes() {
    slideOut(binBack, -kSlide);
    slideOut(binFront, -kSlide);
    // The dustpan ended over the bin, at the left of the yard, so it leaves by the left and not by
    // the side it came in from. It waits 1 s for the bin to go first, and the web cleaner follows
    // with a delay of 2.
    slideOutAfter(dustpan, -kSlide, 1.f);
    slideIn(webCleaner, -kSlide, 2.f);
}

void BackyardCleaningViewPlay::hintCobwebs() {
    pressToolThenArrows(webCleaner->getPosition(), all(cobwebs), ToDo::Dirty);
}

// The rubbing is left to moveRubbingTool, which gets the tool, the probe and the next stage in one
// description. That is why, unlike the other move functions, this one sets no position and calls
// neither letGo nor targetDone.
void BackyardCleaningViewPlay::movedWebCleaner(Vec2 p) {
    moveRubbingTool(
        p, {.tool = webCleaner,
            .targets = all(cobwebs),
            .probe = probe,
            .probeOffset = kWebProbe,
            .step = kRubStep,
            .sound = "DustToolClean.mp3",
            .barShare = 50,
            .end = {.nextStage = kTapBench, .burst = true, .entrance = NextEntrance::AtOnce}});
}

// --- 5. to 7. the bench tapped, its planks laid, its screws driven ----------------------

void BackyardCleaningViewPlay::webCleanerGoes() {
    slideOut(webCleaner, kSlide);
}

void BackyardCleaningViewPlay::hintBench() {
    hint_->pressHint(0, bench->getPosition());
}

void BackyardCleaningViewPlay::tapBench(Vec2 p) {
    if (canPick(bench, p)) moveOnAtOnce(kLayPlanks);
}

void BackyardCleaningViewPlay::benchOpens() {
    openPopup(benchPopup);
}

// With nothing held, the arrows point at the planks. With a plank in the hand, one arrow shows the
// place where that plank belongs. heldIndex_ counts from 1, and 0 means none, hence the - 1 for
// the arrays.
void BackyardCleaningViewPlay::hintPlanks() {
    if (!toolHeld_) {
        showArrowsOver(all(planks), ToDo::Open);
    } else if (heldIndex_ > 0 && planks[heldIndex_ - 1]->getTag() != kDone) {
        hint_->ShowMultiArrowHint(heldIndex_, at(kPlankTarget[heldIndex_ - 1]));
    }
}

void BackyardCleaningViewPlay::beganPlanks(Vec2 p) {
    // No running-action test: a plank on its way home can be caught again.
    // Both are tested, so where they overlap the second is the one held.
    for (int k = 0; k < kPlanks; ++k) {
        Sprite* plank = planks[k];
        if (plank->getTag() == kDone || !plank->getBoundingBox().containsPoint(p)) continue;
        pickUp(plank);
        // Set before the call to HintFunc below, because hintPlanks reads it to choose the arrow.
        heldIndex_ = k + 1;
        // Caught on its way home, a plank still belongs on its own place,
        // not where the finger caught it.
        homePosition_ = at(kPlankAt[k]);
        // Asks for the hint straight away, so that the target is marked as soon as the plank is in
        // the hand.
        HintFunc(0.f);
    }
}

// A plank is laid once its picture covers its own target point; the finger need not be there.
// Plank 0 is taken when it covers the mapped (384, 729); covering just the mapped (382, 636), the
// place of plank 1, does nothing.
void BackyardCleaningViewPlay::movedPlank(Vec2 p) {
    if (heldIndex_ == 0) return;
    planks[heldIndex_ - 1]->setPosition(p);
    for (int k = 0; k < kPlanks; ++k) {
        Sprite* plank = planks[k];
        const Vec2 target = at(kPlankTarget[k]);
        if (plank->getTag() == kDone || !plank->getBoundingBox().containsPoint(target)) continue;
        plank->setTag(kDone);
        letGo();
        // The finger may still be down and moving. With 0 here the next move returns at the top
        // and does not drag the laid plank away.
        heldIndex_ = 0;
        plank->runAction(MoveTo::create(0.5f, target));
        panel_->PlaySound("Planksound.mp3");
        done = allDone(all(planks));
        // Called after the first plank too, with done false; the stage ends when both are tagged.
        targetDone(done, {kDriveScrews, background_->getPosition(), 0.f, 0.f, 0.f});
        return;
    }
}

void BackyardCleaningViewPlay::screwdriverComes() {
    slideIn(screwdriver, -kSlide, 0.f);
    for (Sprite* screw : screws) screw->runAction(FadeTo::create(1.f, 255));
}

void BackyardCleaningViewPlay::hintScrews() {
    pressToolThenArrows(screwdriver->getPosition(), all(screws), ToDo::Open);
}

// Works with the tip of the screwdriver, not its whole picture. On touching a screw the tool is
// taken from the hand and drives that screw by itself: 0.5 s to get there, 1 s of turning, 0.5 s
// home. One screw is handled per touch, so the loop ends at the first hit.
void BackyardCleaningViewPlay::movedScrewdriver(Vec2 p) {
    screwdriver->setPosition(p);
    // The tip is the picture's lower-left corner.
    tipProbe->setPosition(p - half(screwdriver));
    for (Sprite* screw : screws) {
        if (screw->getTag() == kDone ||
            !screw->getBoundingBox().containsPoint(tipProbe->getPosition())) {
            continue;
        }
        clearHints();
        tipProbe->setPosition(kTipParked);
        screw->setTag(kDone);
        letGo();
        // Adding half the picture puts the tip, and not the middle, at the screw. The tip starts
        // 10 points right of the screw's centre and, with the move of -17 that follows, ends 7
        // points left of it.
        const Vec2 onScrew = screw->getPosition() + Vec2{kScrewdriverNudge, 0} + half(screwdriver);
        screwdriver->runAction(Sequence::create({MoveTo::create(0.5f, onScrew),
                                                 MoveBy::create(1.f, {kScrewdriverTurn, 0}),
                                                 MoveTo::create(0.5f, homePosition_)}));
        // Timed to the tool: the screw waits 0.5 s for it to arrive, then shows three pictures at
        // 0.33 s each, about as long as the 1 s turn. The sound is started as a loop, so it has to
        // be stopped at the end.
        screw->runAction(Sequence::create(
            {DelayTime::create(0.5f),
             CallFunc::create([this] { panel_->PlaySound("single_screw_effect.mp3", true); }),
             Animate::create({"Bench_screw3.png", "Bench_screw2.png", "Bench_screw1.png"}, 0.33f),
             CallFunc::create([this] { panel_->stopAllSound(); })}));
        done = allDone(all(screws));
        targetDone(done, {kTapFountain, background_->getPosition(), 1.5f, 2.f, 2.f});
        return;
    }
}

// --- 8. to 10. the fountain tapped, its cracks cemented, its design chosen --------------

void BackyardCleaningViewPlay::benchCloses() {
    closePopup(benchPopup);
    bench->setTexture("BackYard_Bench_2.png");
}

void BackyardCleaningViewPlay::hintFountain() {
    hint_->pressHint(0, fountain->getPosition());
}

void BackyardCleaningViewPlay::tapFountain(Vec2 p) {
    if (canPick(fountain, p)) moveOnAtOnce(kCementCracks);
}

void BackyardCleaningViewPlay::fountainOpens() {
    openPopup(fountainPopup);
    slideIn(cementTool, -kSlide, 1.f);
}

// A patch still to do is known by its opacity of 0 and not by the kDone tag, which the patches do
// not use, so the test is passed in.
void BackyardCleaningViewPlay::hintCement() {
    pressToolThenArrows(cementTool->getPosition(), all(patches),
                        [this](int i) { return patches[i]->getOpacity() == 0; });
}

// The first open patch the trowel touches gets one stroke that runs by itself: 0.2 s to its start,
// 1.3 s across while the cement fades in, 0.5 s home.
void BackyardCleaningViewPlay::movedCement(Vec2 p) {
    cementTool->setPosition(p);
    const Rect2 box = cementTool->getBoundingBox();
    for (Sprite* patch : patches) {
        if (patch->getOpacity() != 0 || !patch->getBoundingBox().intersectsRect(box)) continue;
        letGo();
        const Vec2 tool = half(cementTool);
        const Vec2 spot = half(patch);
        const Vec2 centre = patch->getPosition();
        // The moves guide the trowel's lower-left corner from the patch's lower-left corner to the
        // middle of its right edge. For a patch of 100 by 60 at (400, 300) and a trowel of 80 by
        // 80, the trowel goes from (390, 310) to (490, 340), and its corner from (350, 270) to
        // (450, 300).
        cementTool->runAction(
            Sequence::create({MoveTo::create(0.2f, centre - spot + tool),
                              CallFunc::create([this] { panel_->PlaySound("cementApply.mp3"); }),
                              MoveTo::create(1.3f, {centre.x + spot.x + tool.x, centre.y + tool.y}),
                              MoveTo::create(0.5f, homePosition_)}));
        patch->runAction(Sequence::create({DelayTime::create(0.2f), FadeTo::create(1.3f, 255)}));
        // Marks the patch as taken at once, since the fade starts 0.2 s later. Left at 0, the last
        // patch would still count as open in the next line and the stage would not be seen as
        // finished.
        patch->setOpacity(1);
        done = noneAt(all(patches), 0);
        targetDone(done, {kChooseDesign, background_->getPosition(), 1.5f, 2.f, 2.f});
        // One stroke at a time: a second patch under the trowel in the same
        // move would start a second run on it, and the two runs' moves would
        // add up and leave the trowel away from home.
        return;
    }
}

// The patches and the cracks fade away together after 0.5 s, because the choice of a design swaps
// the whole fountain picture beneath them and they would be left lying on the new one.
void BackyardCleaningViewPlay::designsComeIn() {
    slideOut(cementTool, kSlide);
    for (int i = 0; i < kCracks; ++i) {
        for (Sprite* s : {patches[i], popupCracks[i]}) {
            s->runAction(Sequence::create({DelayTime::create(0.5f), FadeTo::create(1.f, 0)}));
        }
    }
    pulseAfter(fountainDone, 1.f);
    for (Sprite* thumb : fountainThumbs) growAfter(thumb, 1.f, 1.f);
}

// A tap on Done leaves the stage whether or not a design was picked. Other taps may choose again
// and again, and the last choice counts. lastHit answers from 1, with 0 for no hit, so the third
// thumbnail gives Fountain_Pop_fountain3.png here and Backyard_Fountaion_3.png in fountainRuns.
void BackyardCleaningViewPlay::beganDesign(Vec2 p) {
    if (fountainDone->getBoundingBox().containsPoint(p)) {
        fountainDone->stopAllActions();
        moveOnAtOnce(kTapPotPlace);
        return;
    }
    const int i = lastHit(all(fountainThumbs), p);
    if (i == 0) return;
    burstAt(at(kPopupFountainAt), 0.f);
    fountainDesign = i;
    popupFountain->setTexture(numbered("Fountain_Pop_fountain%d.png", i));
}

// --- 11. to 15. the pot place tapped, sand and water on the wheel, the wheel turned, -----
// --- the pot's shape and pattern chosen --------------------------------------------------

void BackyardCleaningViewPlay::fountainRuns() {
    // Dresses the yard's fountain with the design chosen in the popup, whose closing then brings
    // it into view.
    fountain->setTexture(numbered("Backyard_Fountaion_%d.png", fountainDesign));
    for (Sprite* crack : fountainCracks) crack->setVisible(false);
    fountainWater->setVisible(true);
    // Begins with the second picture because the first is the one the sprite was built with.
    fountainWater->runAction(RepeatForever::create(
        Animate::create({"fountain_water2.png", "fountain_water1.png"}, 0.33f)));
    closePopup(fountainPopup);
}

void BackyardCleaningViewPlay::hintPotPlace() {
    hint_->pressHint(0, at(kPotPlaceHint));
}

// Tests a fixed rectangle and not a sprite, as the pot is still hidden and there is nothing on the
// spot to tap.
void BackyardCleaningViewPlay::tapPotPlace(Vec2 p) {
    if (kPotPlace.containsPoint(p)) moveOnAtOnce(kSandOnWheel);
}

void BackyardCleaningViewPlay::potteryOpens() {
    openPopup(potteryPopup);
    slideIn(popupSandTool, kSlide, 1.f);
}

void BackyardCleaningViewPlay::hintWheelSand() {
    hint_->OneWayHint(0, popupSandTool->getPosition(), at(kWheelSandDrop));
}

void BackyardCleaningViewPlay::pourSandOnWheel(Vec2 p) {
    // The sand on the wheel starts to fade in when the stream does and takes 1.5 s, so it is fully
    // there before the 2 s pour ends.
    pourWhenOver(popupSandTool, p,
                 {.point = at(kWheelSandDrop),
                  .effect = {mud, mud->getPosition()},
                  .sound = "SandDrop.mp3",
                  .next = kWaterOnWheel,
                  .onStart = [this] { wheelSand->runAction(FadeTo::create(1.5f, 255)); }});
}

void BackyardCleaningViewPlay::canComesToWheel() {
    slideOut(popupSandTool, -kSlide);
    slideIn(popupCan, kSlide, 1.f);
}

void BackyardCleaningViewPlay::hintWheelWater() {
    hint_->OneWayHint(0, popupCan->getPosition(), besideAt(kWheelWaterDrop, kWheelWaterShift));
}

void BackyardCleaningViewPlay::pourWaterOnWheel(Vec2 p) {
    // The drop point is made with the same raw shift as in hintWheelWater; the two must stay
    // equal, or the pointer would lead to a spot that does not start the pour.
    pourWhenOver(popupCan, p,
                 {.point = besideAt(kWheelWaterDrop, kWheelWaterShift),
                  .effect = {shower, shower->getPosition()},
                  .sound = "Tap_water.mp3",
                  .turn = kCanTurn,
                  .next = kTurnWheel});
}

void BackyardCleaningViewPlay::canLeavesWheel() {
    slideOut(popupCan, -kSlide);
}

void BackyardCleaningViewPlay::hintWheel() {
    // Once the wheel turns there is nothing left to press.
    if (wheel->getNumberOfRunningActions() == 0) hint_->pressHint(0, wheel->getPosition());
}

// One tap starts the whole run, and no targetDone follows: the sequence on the clay itself moves
// the stage on when it ends. Stopping the clay's actions halfway would leave the game at the
// wheel.
void BackyardCleaningViewPlay::beganWheel(Vec2 p) {
    if (!canPick(wheel, p)) return;
    clearHints();
    wheel->runAction(RepeatForever::create(
        Animate::create({"Pottery_wheel1.png", "Pottery_wheel2.png"}, 0.33f)));
    panel_->PlaySound("WheelSound.mp3", true);
    // After 2 s the clay takes the place of the loose sand, the fade of 0 s making it visible at
    // once. It changes shape at 4 s and at 6 s, and at 8 s the pot appears and the clay is hidden.
    // The wheel and its looping sound, started above, are ended in that last step.
    clay->runAction(Sequence::create(
        {DelayTime::create(2.f), CallFunc::create([this] { wheelSand->setVisible(false); }),
         FadeTo::create(0.f, 255), DelayTime::create(2.f),
         CallFunc::create([this] { clay->setTexture("Pottery_sand2.png"); }),
         DelayTime::create(2.f),
         CallFunc::create([this] { clay->setTexture("Pottery_sand3.png"); }),
         DelayTime::create(2.f), CallFunc::create([this] {
             popupPot->setScale(1.f);
             popupPattern->setScale(1.f);
             wheel->stopAllActions();
             panel_->stopAllSound();
             clearHints();
             goTo(kShapeAndPattern);
             burstAt(wheel->getPosition(), 0.f);
             PlayFunc(0.f);
         }),
         Hide::create()}));
}

void BackyardCleaningViewPlay::choicesComeIn() {
    for (Sprite* s : {shapesTab, patternsTab}) growAfter(s, 0.5f, 0.5f);
    for (Sprite* s : potteryThumbs) growAfter(s, 0.5f, 0.5f);
    pulseAfter(potteryDone, 1.f);
}

// The tabs, the Done button and the thumbnails are tested in that order, and the first that is hit
// takes the tap. One row of thumbnails serves both lists, so patternTab decides what a number
// means: the second thumbnail sets potPattern to 2 under patterns and potShape to 2 under shapes.
void BackyardCleaningViewPlay::beganPottery(Vec2 p) {
    const auto showThumbs = [this](const char* format, bool patterns) {
        patternTab = patterns;
        for (int i = 0; i < kChoices; ++i) potteryThumbs[i]->setTexture(numbered(format, i + 1));
    };
    if (shapesTab->getBoundingBox().containsPoint(p)) {
        showThumbs("pottery%d_thumb.png", false);
        return;
    }
    if (patternsTab->getBoundingBox().containsPoint(p)) {
        showThumbs("pattern%d_thumb.png", true);
        return;
    }
    if (potteryDone->getBoundingBox().containsPoint(p)) {
        potteryDone->stopAllActions();
        moveOnAtOnce(kSandInPot);
        return;
    }
    const int i = lastHit(all(potteryThumbs), p);
    if (i == 0) return;
    if (patternTab) {
        potPattern = i;
    } else {
        potShape = i;
    }
    // Both pictures are refreshed whichever number changed, since the pattern's picture depends on
    // the shape as well. With pattern 2 chosen, going from shape 1 to shape 3 must swap
    // pottery1_pattern2.png for pottery3_pattern2.png.
    showPattern(popupPattern);
    popupPot->setTexture(numbered("pottery%d.png", potShape));
    burstAt(at(kPopupFountainAt), 0.f);
}

// --- 16. to 19. sand, seed and water in the pot, the bush -------------------------------

void BackyardCleaningViewPlay::potComesOut() {
    // The pot is dressed outside as the popup closes. Body, pattern and rim must all be set from
    // the same potShape, or they would not fit one another.
    closePopup(potteryPopup);
    pot->setVisible(true);
    potRim->setVisible(true);
    pot->setTexture(numbered("pottery%d.png", potShape));
    showPattern(potPatternNode);
    potRim->setTexture(numbered("pottery%d_up.png", potShape));
    slideIn(sandTool, kSlide, 1.f);
}

void BackyardCleaningViewPlay::hintPotSand() {
    hint_->OneWayHint(0, sandTool->getPosition(), at(kPotSandDrop));
}

void BackyardCleaningViewPlay::pourSandInPot(Vec2 p) {
    pourWhenOver(sandTool, p,
                 {.point = at(kPotSandDrop),
                  .effect = {mud, at(kPotMudAt)},
                  .sound = "SandDrop.mp3",
                  .next = kSowSeed});
}

void BackyardCleaningViewPlay::seedBagComes() {
    slideOut(sandTool, -kSlide);
    slideIn(seedBag, kSlide, 1.f);
}

void BackyardCleaningViewPlay::hintSeed() {
    hint_->OneWayHint(0, seedBag->getPosition(), at(kSeedDrop));
}

// Not done with pourWhenOver, because one seed sprite falls here and no stream runs. The bag takes
// 0.5 s to the drop point, waits 1 s there and needs 0.5 s to go home.
void BackyardCleaningViewPlay::movedSeedBag(Vec2 p) {
    seedBag->setPosition(p);
    if (!seedBag->getBoundingBox().containsPoint(at(kSeedDrop))) return;
    letGo();
    // The seed waits 0.5 s until the bag has arrived, then jumps from its parking place to the
    // start of the fall. It reaches the pot, and the sound plays, 1 s after the bag was let go.
    seed->runAction(
        Sequence::create({DelayTime::create(0.5f), Place::create(at(kSeedStart)),
                          MoveTo::create(0.5f, pot->getPosition()),
                          CallFunc::create([this] { panel_->PlaySound("put_items.mp3"); })}));
    seedBag->runAction(
        Sequence::create({MoveTo::create(0.5f, at(kSeedDrop)), DelayTime::create(1.f),
                          MoveTo::create(0.5f, homePosition_)}));
    targetDone(true, {kWaterPot, background_->getPosition(), 2.f, 2.5f, 0.f});
}

void BackyardCleaningViewPlay::wateringCanComes() {
    slideOut(seedBag, -kSlide);
    slideIn(wateringCan, kSlide, 1.f);
}

void BackyardCleaningViewPlay::hintPotWater() {
    hint_->OneWayHint(0, wateringCan->getPosition(), at(kPotWaterDrop));
}

void BackyardCleaningViewPlay::waterPot(Vec2 p) {
    // The answer is true on the move that starts the pour and false on the moves before it, so the
    // cheer is not repeated while the can is being dragged.
    const bool poured = pourWhenOver(wateringCan, p,
                                     {.point = at(kPotWaterDrop),
                                      .effect = {shower, at(kPotShowerAt)},
                                      .sound = "Tap_water.mp3",
                                      .turn = kCanTurn,
                                      .next = kBushGrows});
    // The cheer comes as the pot is watered; the last stage only grows the
    // bush and celebrates.
    if (poured) cheer();
}

// The last stage takes no touches and names no successor. The bush appears after 0.5 s and grows
// through four pictures at 0.5 s each, so it is full-grown at 2.5 s.
void BackyardCleaningViewPlay::bushGrows() {
    slideOut(wateringCan, -kSlide);
    fountainWater->setVisible(true);
    bush->runAction(Sequence::create({DelayTime::create(0.5f), Show::create(),
                                      Animate::create({"Pottery_bush_1.png", "Pottery_bush_2.png",
                                                       "Pottery_bush_3.png", "Pottery_bush_4.png"},
                                                      0.5f)}));
    burstAt(bush->getPosition(), 2.f);
    levelBurst(3.f);
}

// --- the pour the sand tools and the cans share ------------------------------------------

bool BackyardCleaningViewPlay::pourWhenOver(Sprite* tool, Vec2 touch, const Pour& pour) {
    tool->setPosition(touch);
    if (!tool->getBoundingBox().containsPoint(pour.point)) return false;
    ParticleEmitter* emitter = pour.effect.emitter;
    // Set for every pour, because the water and the sand emitter are each used in two places.
    emitter->setPosition(pour.effect.at);
    // Ends the drag before the run is built, so that further moves of the finger do not pull the
    // tool out of it.
    letGo();
    Action* onto = MoveTo::create(0.5f, pour.point);
    // A turn of 0 stands for a tool that pours upright, as the sand tools do; the cans tilt while
    // they move to the point.
    if (pour.turn != 0.f) onto = Spawn::create({onto, RotateTo::create(0.5f, pour.turn)});
    // The callbacks below run long after this call has returned, when the Pour passed in is gone.
    // They therefore capture the sound, the emitter and onStart by value and must not capture
    // `pour` itself. The sound is a bare pointer, so callers have to pass text that outlives the
    // run, such as a literal.
    const char* sound = pour.sound;
    const std::function<void()>& onStart = pour.onStart;
    tool->runAction(
        Sequence::create({onto, CallFunc::create([this, emitter, sound, onStart] {
                              emitter->resetSystem();
                              panel_->PlaySound(sound, true);
                              // onStart is optional, and calling an empty std::function would
                              // throw.
                              if (onStart) onStart();
                          }),
                          DelayTime::create(kPourSeconds), CallFunc::create([this, emitter] {
                              emitter->stopSystem();
                              // The sound was started as a loop and would otherwise go on. This
                              // silences whatever else is playing at that moment too.
                              panel_->stopAllSound();
                          }),
                          MoveTo::create(0.5f, homePosition_)}));
    // Reported at the start of the run, so the delays given here have to leave time for the pour
    // to finish.
    targetDone(true, {pour.next, background_->getPosition(), 2.f, 2.5f, 0.f});
    return true;
}
