/*
 * Plays a bathroom-cleaning level as a fixed chain of twelve stages, from spraying ants to filling
 * the floor cracks and the level end. A table binds each stage to its entrance, hint and touch
 * steps, and the base class calls these as the child plays. A step moves the tool to the finger,
 * tests boxes for contact, marks finished targets with the kDone tag and names the following
 * stage, whose entrance then clears away the last tool or popup. The stages share the probe, the
 * held-item index (0 for none) and the tool's home position, so a step lets go of its tool before
 * an action moves it.
 */
#include "rooms/house/BathRoomCleaningViewPlay.h"

#include <cstdio>

#include "app/design.h"
#include "app/kit/Hint.h"
#include "app/kit/setting_penal.h"
#include "app/scene_of.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"

using namespace eng;
using viewplay::all;
using viewplay::at;
using viewplay::besideAt;
using viewplay::kSlide;
using viewplay::ToDo;

namespace {

constexpr viewplay::Frame kFrame{
    .name = "BathRoomCleaningViewPlay",
    .background = "bathroom_bg.png",
    .firstPlayDelay = 0.f,
    .nextAtSetUp = viewplay::NextButton::Hidden,
    .hintClearing = viewplay::HintClearing::AllHints,
    .dropSound = true,
    .backKey = viewplay::BackKey::Leaves,
};

// Design points, mapped by viewplay::at; tools park kSlide raw points right.
constexpr Vec2 kLightAt{476, 948};
constexpr Vec2 kBasinDirtAt{109, 504};
constexpr Vec2 kBathtubDirtAt{463, 354};
constexpr Vec2 kCornerDirtAt{76, 304};
constexpr Vec2 kCrackAt[] = {{260, 125}, {560, 198}};
constexpr const char* kCrackPicture[] = {"BathRoom_Floor_crack-1.png", "BathRoom_Floor_crack2.png"};
constexpr const char* kFillingPicture[] = {"BathRoom_Floor_crack-1-tube.png",
                                           "BathRoom_Floor_crack-2-tube.png"};
constexpr Vec2 kPuddleAt[] = {{252, 200}, {591, 218}};
constexpr Vec2 kShelfAt[] = {{258, 736}, {323, 738}, {262, 660}, {325, 648}};
constexpr const char* kShelfPicture[] = {"BathRoom_bottle1.png", "BathRoom_bottle2.png",
                                         "BathRoom_tube.png", "BathRoom_soap.png"};
// Entry i is the same article as entry i of the shelf tables, because movedItem pairs
// floorItems[i] with shelfItems[i]. Reordering one table alone would send the soap to a bottle's
// place.
constexpr Vec2 kFloorAt[] = {{381, 112}, {188, 299}, {683, 160}, {723, 264}};
constexpr const char* kFloorPicture[] = {
    "BathRoom_bottle1_on_floor.png", "BathRoom_bottle2_on_floor.png", "BathRoom_tube_on_floor.png",
    "BathRoom_soap_on_floor.png"};
constexpr Vec2 kAntAt[] = {{167, 237}, {368, 187}, {628, 231}};
// Each ant's walk: raw distance and seconds each way.
constexpr Vec2 kAntWalk[] = {{100, 2}, {-200, 3}, {-50, 1}};
constexpr Vec2 kMirrorAt{74, 684};
constexpr Vec2 kSprayAt{530, 340};   // + kSlide raw
constexpr Vec2 kMopAt{515, 226};     // + kSlide raw
constexpr Vec2 kSpongeAt{515, 226};  // + kSlide raw; back here for the bathtub
constexpr Vec2 kTubeAt{473, 500};    // + kSlide raw
constexpr Vec2 kProbeAt{400, 603};
// Far above the screen, so the mist is out of sight from set-up until movedSpray brings it to the
// spray.
constexpr Vec2 kMistParked{11, 1111111};  // raw

// The basin popup, in its own space.
constexpr Vec2 kPanelAt{384, 512};
constexpr Vec2 kPopupDirtAt{402, 587};
constexpr Vec2 kBasinCrackAt{379, 271};
constexpr Vec2 kCreamLineAt{377, 271};
constexpr Vec2 kPopupToolAt{567, 267};  // + kSlide raw
constexpr Vec2 kBasinCreamStart{431, 302};
constexpr Vec2 kBasinCreamEnd{461, 355};

// The bulb popup, in its own space.
constexpr Vec2 kSocketAt{384, 536};
constexpr Vec2 kLitBulbAt{409, 464};
constexpr Vec2 kShadowAt{385, 507};
constexpr Vec2 kPieceAt[] = {{176, 243}, {506, 239}, {607, 243}, {284, 243}, {393, 240}};
// Entry i is where piece i + 1 of the numbered pictures belongs, so this order must match both
// kPieceAt and the file numbers.
constexpr Vec2 kPieceTarget[] = {{353, 532}, {415, 531}, {353, 432}, {415, 431}, {384, 606}};

// Where the floor tube runs along each crack.
constexpr Vec2 kCrackStart[] = {{237, 147}, {578, 284}};
constexpr Vec2 kCrackEnd[] = {{404, 219}, {674, 234}};

constexpr Vec2 kBasinHint{112, 522};

// Raw offsets from the touch.
constexpr Vec2 kSprayProbe{-30, 45};
constexpr Vec2 kSprayMist{-2, 43};
constexpr Vec2 kMopProbe{-70, -170};

constexpr int kRubStep = 3;
using viewplay::kDone;
constexpr int kHeldZ = 5;
// A float of this size has neighbours 1024 apart, so adding a small offset to it changes nothing.
// That does no harm here, as the value just has to be far from the screen.
constexpr float kItemAway = 12345678848.f;  // raw, on both axes

}  // namespace

Scene* BathRoomCleaningViewPlay::createScene() {
    return sceneOf<BathRoomCleaningViewPlay>();
}

BathRoomCleaningViewPlay* BathRoomCleaningViewPlay::create() {
    return makeNode<BathRoomCleaningViewPlay>();
}

// The set-up must begin before the first picture is added and end after the last. When beginSetUp
// fails, init returns false with none of the room's pictures built.
bool BathRoomCleaningViewPlay::init() {
    if (!beginSetUp(kFrame)) return false;

    ceilingLight = addPicture("seeling_light_on.png", at(kLightAt));
    basinDirt = addPicture("basin_dirt.png", at(kBasinDirtAt));
    bathtubDirt = addPicture("Bathtub-dirt.png", at(kBathtubDirtAt));
    cornerDirt = addPicture("bathroom-corner-dirt.png", at(kCornerDirtAt));
    for (int i = 0; i < kCracks; ++i) cracks[i] = addPicture(kCrackPicture[i], at(kCrackAt[i]));
    for (int i = 0; i < kCracks; ++i) {
        // The filling shares its crack's exact place and starts fully clear. movedFloorTube later
        // fades it in over the crack, which stays where it is until finish.
        fillings[i] = addPicture(kFillingPicture[i], at(kCrackAt[i]));
        fillings[i]->setOpacity(0);
    }
    char file[64];
    for (int i = 0; i < kPuddles; ++i) {
        // Files count from 1 and the array from 0, so puddles[0] shows BathRoom_floor_water1.png.
        std::snprintf(file, sizeof file, "BathRoom_floor_water%d.png", i + 1);
        puddles[i] = addPicture(file, at(kPuddleAt[i]));
    }
    for (int i = 0; i < kItems; ++i) {
        shelfSpots[i] = at(kShelfAt[i]);
        shelfItems[i] = addPicture(kShelfPicture[i], shelfSpots[i]);
        // Hidden, but already in place: movedItem uses this picture's box as the landing area for
        // the floor item and shows the picture once the item arrives.
        shelfItems[i]->setVisible(false);
    }
    for (int i = 0; i < kItems; ++i) floorItems[i] = addPicture(kFloorPicture[i], at(kFloorAt[i]));
    for (int i = 0; i < kAnts; ++i) {
        ants[i] = addPicture("BathRoom_ant.png", at(kAntAt[i]));
        // The walk runs until movedSpray stops the ant's actions. The second ant, for example,
        // goes 200 raw points to the left in 3 seconds and takes as long to come back.
        walkToAndFro(ants[i], kAntWalk[i].x, kAntWalk[i].y);
    }
    mirror = addPicture("BathRoom_new-mirror.png", at(kMirrorAt));
    spray = addPicture("BathRoom_ant_spray.png", besideAt(kSprayAt, kSlide));
    mop = addPicture("Mop_water_cleaner.png", besideAt(kMopAt, kSlide));
    sponge = addPicture("BathRoom_Sponge.png", besideAt(kSpongeAt, kSlide));
    tube = addPicture("BathRoom_basin_Tube.png", besideAt(kTubeAt, kSlide));
    // One probe serves both the spray and the mop, each with its own offset from the touch. The
    // sponges and tubes touch things with their own boxes instead.
    probe = addProbe(at(kProbeAt));
    sprayMist = addEmitter("WhiteSpray.plist", kMistParked, 0.5f);
    buildBasinPopup();
    buildBulbPopup();
    return endSetUp();
}

void BathRoomCleaningViewPlay::buildBasinPopup() {
    basinPopup = Layer::create();
    // At scale 0 the popup and its children exist from the start but cannot be seen until
    // openPopup. Its z of 20 puts it above the room's pictures.
    basinPopup->setScale(0.f);
    addChild(basinPopup, 20);
    addPicture("popup_bg.png", at(kPanelAt), 0, basinPopup);
    addPicture("BathRoom_basin_Pop.png", at(kPanelAt), 0, basinPopup);
    popupBasinDirt = addPicture("BathRoom_basin_Dirt.png", at(kPopupDirtAt), 0, basinPopup);
    basinCrack = addPicture("BathRoom_basin_Crack.png", at(kBasinCrackAt), 0, basinPopup);
    creamLine = addPicture("BathRoom_basin_Tube_use.png", at(kCreamLineAt), 0, basinPopup);
    // The line of cream starts at nothing and is scaled up to full size while the tube makes its
    // stroke in movedBasinTube.
    creamLine->setScale(0.f);
    popupSponge = addPicture("BathRoom_Sponge.png", besideAt(kPopupToolAt, kSlide), 0, basinPopup);
    // Both basin tools wait at the same parked place inside the popup and would come into being
    // with it when it opens, so each stays hidden until its own stage shows and slides it in.
    popupSponge->setVisible(false);
    popupTube =
        addPicture("BathRoom_basin_Tube.png", besideAt(kPopupToolAt, kSlide), 0, basinPopup);
    popupTube->setVisible(false);
}

void BathRoomCleaningViewPlay::buildBulbPopup() {
    bulbPopup = Layer::create();
    bulbPopup->setScale(0.f);
    addChild(bulbPopup, 20);
    addPicture("popup_bg.png", at(kPanelAt), 0, bulbPopup);
    addPicture("BathRoom_BulbPop.png", at(kPanelAt), 0, bulbPopup);
    bulbSocket = addPicture("BathRoom_bulb_back.png", at(kSocketAt), 0, bulbPopup);
    litBulb = addPicture("BathRoom_bulb_on.png", at(kLitBulbAt), 0, bulbPopup);
    litBulb->setVisible(false);
    mendedBulb = addPicture("BathRoom_bulb_fixed.png", at(kSocketAt), 0, bulbPopup);
    mendedBulb->setVisible(false);
    bulbShadow = addPicture("BathRoom_bulb-shadow.png", at(kShadowAt), 0, bulbPopup);
    char file[64];
    for (int i = 0; i < kPieces; ++i) {
        std::snprintf(file, sizeof file, "BathRoom_bulb_piece_%d.png", i + 1);
        pieces[i] = addPicture(file, at(kPieceAt[i]), 0, bulbPopup);
        // Kept mapped, in the popup's space, as both the fitting test in movedPiece and the arrow
        // in hintBulb need it.
        pieceTargets[i] = at(kPieceTarget[i]);
    }
}

// --- the stages ------------------------------------------------------------------------

using viewplay::act;
using viewplay::node;
using viewplay::Pick;
using viewplay::sprite;
using viewplay::step;
using Bath = BathRoomCleaningViewPlay;

// Each row names the stage it describes, and a step chooses its follower by number. Rows with a
// space get their touch points in that popup's own space, which is why their steps can set a popup
// child's position straight from p. Rows without a tool begin with a tap or pick their own item in
// a began step. Designated initialisers must keep the order of the struct's members.
const viewplay::Stage BathRoomCleaningViewPlay::kStages[] = {
    {.number = kSprayingAnts,
     .entrance = act(&Bath::sprayComes),
     .hintDelay = 1.f,
     .hint = act(&Bath::hintAnts),
     .tool = sprite(&Bath::spray),
     .moved = step(&Bath::movedSpray)},
    {.number = kMoppingPuddles,
     .entrance = act(&Bath::mopComes),
     .hintDelay = 2.f,
     .hint = act(&Bath::hintPuddles),
     .tool = sprite(&Bath::mop),
     .pick = Pick::RubbingTool,
     .moved = step(&Bath::movedMop)},
    {.number = kSpongingCorner,
     .entrance = act(&Bath::spongeComes),
     .hintDelay = 2.f,
     .hint = act(&Bath::hintCorner),
     .tool = sprite(&Bath::sponge),
     .pick = Pick::RubbingTool,
     .moved = step(&Bath::spongeCorner)},
    {.number = kTappingBasin,
     .entrance = act(&Bath::spongeGoes),
     .hintDelay = 1.f,
     .hint = act(&Bath::hintBasinTap),
     .began = step(&Bath::tapBasin)},
    {.number = kSpongingBasin,
     .entrance = act(&Bath::basinPopupOpens),
     .hintDelay = 2.f,
     .hint = act(&Bath::hintBasinSponge),
     .space = node(&Bath::basinPopup),
     .tool = sprite(&Bath::popupSponge),
     .pick = Pick::RubbingTool,
     .moved = step(&Bath::spongeBasin)},
    {.number = kFillingBasinCrack,
     .entrance = act(&Bath::popupTubeComes),
     .hintDelay = 2.f,
     .hint = act(&Bath::hintBasinCrack),
     .space = node(&Bath::basinPopup),
     .tool = sprite(&Bath::popupTube),
     .moved = step(&Bath::movedBasinTube)},
    {.number = kTappingLight,
     .entrance = act(&Bath::lightBlinks),
     .hintDelay = 2.f,
     .hint = act(&Bath::hintLight),
     .began = step(&Bath::tapLight)},
    {.number = kMendingBulb,
     .entrance = act(&Bath::bulbPopupOpens),
     .hintDelay = 1.f,
     .hint = act(&Bath::hintBulb),
     .space = node(&Bath::bulbPopup),
     .began = step(&Bath::takePiece),
     .moved = step(&Bath::movedPiece)},
    {.number = kSpongingBathtub,
     .entrance = act(&Bath::spongeBack),
     .hintDelay = 2.f,
     .hint = act(&Bath::hintBathtub),
     .tool = sprite(&Bath::sponge),
     .pick = Pick::RubbingTool,
     .moved = step(&Bath::spongeBathtub)},
    {.number = kItemsOntoShelf,
     .entrance = act(&Bath::spongeGoes),
     .hintDelay = 1.f,
     .hint = act(&Bath::hintShelf),
     .began = step(&Bath::takeFloorItem),
     .moved = step(&Bath::movedItem)},
    {.number = kFillingFloorCracks,
     .entrance = act(&Bath::tubeComes),
     .hintDelay = 2.f,
     .hint = act(&Bath::hintFloorCracks),
     .tool = sprite(&Bath::tube),
     .moved = step(&Bath::movedFloorTube)},
    {.number = kLevelEnd, .entrance = act(&Bath::finish), .hintDelay = 1.f},
};

std::span<const viewplay::Stage> BathRoomCleaningViewPlay::stages() const {
    // The span takes its length from the array's type, so a new row needs no count to be changed.
    // This works because the definition with its rows stands above.
    return kStages;
}

// A sponge stage: the sponge's own box rubs the dirt; the stage ends on the
// move after the dirt is clean, with a burst on the dirt.
void BathRoomCleaningViewPlay::movedSponge(Sprite* tool, Vec2 p, Sprite* dirt, int nextStage) {
    tool->setPosition(p);
    // Results other than Clean leave the stage running, so this same call both rubs the dirt a
    // step further and tells when to go on.
    if (rubOne(dirt, tool, kRubStep, "Cleaning Sponge.mp3", 1.f) != OneRub::Clean) return;
    closeStage(nextStage, true);
    // The dirt may be a child of the room or of the basin popup. inRoom gives its place in the
    // room's space in either case, so one method serves the three sponge stages.
    burstAt(inRoom(dirt), 0.f);
    schedulePlay(0.f);
}

void BathRoomCleaningViewPlay::beganItem(std::span<Sprite* const> items, Vec2 p) {
    // One item at a time: while something is held, a new touch picks nothing up.
    if (heldIndex_ != 0) return;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The first match in array order wins when items overlap, and a bulb piece already fitted
        // is passed over by its tag.
        if (items[i]->getTag() != kDone && canPick(items[i], p)) {
            // The index is stored from 1, so 0 can mean that nothing is held. Piece 0 is held as
            // 1, and users subtract 1 again.
            pickUp(items[i], static_cast<int>(i) + 1, kHeldZ);
            return;
        }
    }
}

// --- 1. the ants -----------------------------------------------------------------------

void BathRoomCleaningViewPlay::sprayComes() {
    // The spray was parked kSlide to the right of its place, so the same distance to the left
    // lands it exactly there.
    slideIn(spray, -kSlide, 0.f);
}

void BathRoomCleaningViewPlay::hintAnts() {
    pressToolThenArrows(spray->getPosition(), all(ants), ToDo::Open);
}

void BathRoomCleaningViewPlay::movedSpray(Vec2 p) {
    spray->setPosition(p);
    // The contact point is offset from the finger: a touch at (300, 200) puts the probe at (270,
    // 245) and the mist at (298, 243). The probe has to be moved before its box is read below.
    probe->setPosition(p + kSprayProbe);
    sprayMist->setPosition(p + kSprayMist);
    const Rect2 box = probe->getBoundingBox();
    for (int i = 0; i < kAnts; ++i) {
        Sprite* ant = ants[i];
        if (ant->getTag() == kDone || !ant->getBoundingBox().intersectsRect(box)) continue;
        sprayMist->resetSystem();
        // Tagged at the moment of contact, not after the animation, so the next move of the finger
        // cannot catch the same ant again while it falls.
        ant->setTag(kDone);
        // Ends the endless walk, which would otherwise keep moving the ant during its jump.
        ant->stopAllActions();
        panel_->PlaySound("1_spray.mp3");
        // The ant rises 100 and turns over, drops back 100 and fades, 0.25 + 0.25 + 1 = 1.5
        // seconds together. The squeak comes on landing.
        ant->runAction(Sequence::create(
            {MoveBy::create(0.25f, {0, 100}), FlipY::create(true), MoveBy::create(0.25f, {0, -100}),
             CallFunc::create([this] { panel_->PlaySound("SqueeseSound.mp3"); }),
             FadeTo::create(1.f, 0)}));
        // The arrows over the ants are numbered from 1, so ant 0 owns arrow 1.
        hint_->HideMultiArrowHint(i + 1);
    }
    // Tested after the loop because one move can catch several ants. The stage closes on the last
    // contact, while that ant may still be falling.
    if (!allDone(all(ants))) return;
    // The spray stays where the finger left it and slides away from there.
    closeStage(kMoppingPuddles, false);
    burstAt(background_->getPosition(), 0.f);
    schedulePlay(0.f);
}

// --- 2. the puddles --------------------------------------------------------------------

void BathRoomCleaningViewPlay::mopComes() {
    slideOut(spray, kSlide);
    slideIn(mop, -kSlide, 1.f);
}

void BathRoomCleaningViewPlay::hintPuddles() {
    pressToolThenArrows(mop->getPosition(), all(puddles), ToDo::Dirty);
}

void BathRoomCleaningViewPlay::movedMop(Vec2 p) {
    // The rubbing is given to the probe, 70 to the left of the touch and 170 below it, so the mop
    // cleans at its lower end and not where the finger holds it.
    moveRubbingTool(p, {.tool = mop,
                        .targets = all(puddles),
                        .probe = probe,
                        .probeOffset = kMopProbe,
                        .step = kRubStep,
                        .sound = "mopClean.mp3",
                        .barShare = 50,
                        .end = {.nextStage = kSpongingCorner, .burst = true}});
}

// --- 3. the corner ---------------------------------------------------------------------

void BathRoomCleaningViewPlay::spongeComes() {
    slideOut(mop, kSlide);
    slideIn(sponge, -kSlide, 1.f);
}

void BathRoomCleaningViewPlay::hintCorner() {
    showTheWay(sponge->getPosition(), cornerDirt->getPosition());
}

void BathRoomCleaningViewPlay::spongeCorner(Vec2 p) {
    movedSponge(sponge, p, cornerDirt, kTappingBasin);
}

// --- 4. the basin tap ------------------------------------------------------------------

void BathRoomCleaningViewPlay::spongeGoes() {
    // Entrance of two stages, the basin tap and the shelf, since each follows a stage that used
    // the room's sponge.
    slideOut(sponge, kSlide);
}

void BathRoomCleaningViewPlay::hintBasinTap() {
    hint_->pressHint(0, at(kBasinHint));
}

void BathRoomCleaningViewPlay::tapBasin(Vec2 p) {
    // The dirt's box is the target for the tap. A tap elsewhere changes nothing and the stage goes
    // on waiting.
    if (basinDirt->getBoundingBox().containsPoint(p)) moveOn(kSpongingBasin, 0.f);
}

// --- 5. and 6. the basin popup: the sponge, the crack ----------------------------------

void BathRoomCleaningViewPlay::basinPopupOpens() {
    openPopup(basinPopup);
    showAndSlideIn(popupSponge, -kSlide, 1.f);
}

void BathRoomCleaningViewPlay::hintBasinSponge() {
    // Sponge and dirt are children of the popup while the hint is placed in the room's space, so
    // both points are converted first.
    showTheWay(inRoom(popupSponge), inRoom(popupBasinDirt));
}

void BathRoomCleaningViewPlay::spongeBasin(Vec2 p) {
    movedSponge(popupSponge, p, popupBasinDirt, kFillingBasinCrack);
}

void BathRoomCleaningViewPlay::popupTubeComes() {
    slideOutAndHide(popupSponge, kSlide);
    showAndSlideIn(popupTube, -kSlide, 1.f);
}

void BathRoomCleaningViewPlay::hintBasinCrack() {
    showTheWay(inRoom(popupTube), inRoom(basinCrack));
}

void BathRoomCleaningViewPlay::movedBasinTube(Vec2 p) {
    popupTube->setPosition(p);
    if (!popupTube->getBoundingBox().intersectsRect(basinCrack->getBoundingBox())) return;
    // The first contact is enough, and the rest runs by itself. Letting go comes first so that the
    // finger no longer drags the tube against its own actions.
    letGo();
    clearHints();
    popupTube->runAction(
        Sequence::create({MoveTo::create(0.5f, at(kBasinCreamStart)),
                          CallFunc::create([this] { panel_->PlaySound("CreamApply.mp3"); }),
                          MoveTo::create(2.f, at(kBasinCreamEnd)),
                          MoveTo::create(0.5f, homePosition_), CallFunc::create([this] {
                              // The stage changes after the whole stroke, 0.5 + 2 + 0.5 = 3
                              // seconds, when the tube is back home. Changing it at contact would
                              // let the next entrance close the popup in the middle of the stroke.
                              goTo(kTappingLight);
                              burstAt(inRoom(creamLine), 0.f);
                              schedulePlay(0.f);
                          })}));
    // Timed to the tube: the half-second wait is its way to the start of the crack, and the two
    // seconds of growth are its stroke along it.
    creamLine->runAction(Sequence::create({DelayTime::create(0.5f), ScaleTo::create(2.f, 1.f)}));
}

// --- 7. and 8. the blinking light, the bulb mended -------------------------------------

void BathRoomCleaningViewPlay::lightBlinks() {
    // The popup's dirt was a separate picture. Hiding the room's one makes the basin look clean
    // when the popup shrinks away.
    basinDirt->setVisible(false);
    slideOutAndHide(popupTube, kSlide);
    shrinkPopup(basinPopup, 1.f);
    // One blink lasts a second, half dark and half lit, and repeats until tapLight stops it.
    ceilingLight->runAction(RepeatForever::create(Sequence::create(
        {Hide::create(), DelayTime::create(0.5f), Show::create(), DelayTime::create(0.5f)})));
}

void BathRoomCleaningViewPlay::hintLight() {
    hint_->pressHint(0, ceilingLight->getPosition());
}

void BathRoomCleaningViewPlay::tapLight(Vec2 p) {
    // The box is tested whether the light is showing or not, so a tap during the dark half of a
    // blink counts too.
    if (!ceilingLight->getBoundingBox().containsPoint(p)) return;
    // The light stops blinking, dark, until its bulb is mended.
    ceilingLight->stopAllActions();
    // The blink may have been stopped in its lit half, so the light must be hidden explicitly.
    ceilingLight->setVisible(false);
    moveOn(kMendingBulb, 0.f);
}

void BathRoomCleaningViewPlay::bulbPopupOpens() {
    openPopup(bulbPopup);
}

void BathRoomCleaningViewPlay::hintBulb() {
    // With a piece in hand the arrow points to where that piece belongs, otherwise arrows stand
    // over the pieces still to be placed. The target is in the popup's space, so it goes through
    // world space into the room's.
    if (toolHeld_ && heldIndex_ > 0) {
        hint_->ShowArrowHint(
            0, convertToNodeSpace(bulbPopup->convertToWorldSpace(pieceTargets[heldIndex_ - 1])));
    } else {
        showArrowsOver(all(pieces), ToDo::Open);
    }
}

void BathRoomCleaningViewPlay::takePiece(Vec2 p) {
    beganItem(all(pieces), p);
}

void BathRoomCleaningViewPlay::movedPiece(Vec2 p) {
    // Guards the index below, which would be -1 with nothing held.
    if (heldIndex_ == 0) return;
    const int i = heldIndex_ - 1;
    Sprite* piece = pieces[i];
    piece->setPosition(p);
    // The piece's box must cover the target point, which is stricter than two boxes touching. The
    // first two targets are just 62 design points apart, so a looser test would fit pieces well
    // short of their place.
    if (piece->getBoundingBox().containsPoint(pieceTargets[i])) {
        piece->setTag(kDone);
        letGo();
        panel_->PlaySound("1.glass.mp3");
        piece->runAction(MoveTo::create(0.5f, pieceTargets[i]));
        // beganItem refuses a new piece until this is back to 0.
        heldIndex_ = 0;
        clearHints();
    }
    // Moves that fit nothing come through here as well, so the hint is set up again during a drag
    // and after each piece but the last.
    if (!allDone(all(pieces))) {
        scheduleHint(0.5f);
        return;
    }
    litBulb->setVisible(true);
    mendedBulb->setVisible(true);
    bulbShadow->setVisible(false);
    // The last piece has just started its half-second slide, but it disappears with the others as
    // the whole bulb takes their place.
    for (Sprite* glass : pieces) glass->setVisible(false);
    // tapLight left the light hidden with its blinking stopped, so it now comes back lit and
    // steady.
    ceilingLight->setVisible(true);
    closeStage(kSpongingBathtub, false);
    burstAt(inRoom(mendedBulb), 0.f);
    schedulePlay(1.f);
}

// --- 9. the bathtub --------------------------------------------------------------------

void BathRoomCleaningViewPlay::spongeBack() {
    shrinkPopup(bulbPopup, 0.f);
    // The sponge left the corner from where the child let it go, so it
    // comes back to a place, not by a distance.
    sponge->runAction(Sequence::create(
        {DelayTime::create(1.f), EaseBackOut(MoveTo::create(1.f, at(kSpongeAt)))}));
}

void BathRoomCleaningViewPlay::hintBathtub() {
    pressToolThenArrowAt(sponge->getPosition(), bathtubDirt->getPosition());
}

void BathRoomCleaningViewPlay::spongeBathtub(Vec2 p) {
    movedSponge(sponge, p, bathtubDirt, kItemsOntoShelf);
}

// --- 10. the shelf ---------------------------------------------------------------------

void BathRoomCleaningViewPlay::hintShelf() {
    if (toolHeld_ && heldIndex_ > 0) {
        hint_->ShowArrowHint(0, shelfSpots[heldIndex_ - 1]);
    } else {
        // Floor items are never tagged: a delivered one is parked far
        // away, and so is its arrow.
        showArrowsOver(all(floorItems), ToDo::Open);
    }
}

void BathRoomCleaningViewPlay::takeFloorItem(Vec2 p) {
    beganItem(all(floorItems), p);
}

void BathRoomCleaningViewPlay::movedItem(Vec2 p) {
    if (heldIndex_ == 0) return;
    Sprite* item = floorItems[heldIndex_ - 1];
    Sprite* onShelf = shelfItems[heldIndex_ - 1];
    item->setPosition(p);
    // The item counts as delivered when it touches the box of its own hidden shelf picture. Other
    // places on the shelf do not accept it.
    if (!item->getBoundingBox().intersectsRect(onShelf->getBoundingBox())) return;
    letGo();
    // The item slides to its place, then is hidden and sent far away. Since floor items carry no
    // tag, the distance is what keeps a delivered one from being picked up again.
    item->runAction(
        Sequence::create({MoveTo::create(0.5f, onShelf->getPosition()),
                          CallFunc::create([this] { panel_->PlaySound("put_items.mp3"); }),
                          Hide::create(), Place::create({kItemAway, kItemAway})}));
    // The wait equals the item's slide, so the shelf picture appears just as the floor picture
    // vanishes.
    onShelf->runAction(Sequence::create({DelayTime::create(0.5f), Show::create()}));
    // The tag goes on the shelf picture, and the test for all items done below counts those.
    onShelf->setTag(kDone);
    heldIndex_ = 0;
    targetDone(allDone(all(shelfItems)),
               {kFillingFloorCracks, background_->getPosition(), 0.f, 1.f, 0.5f});
}

// --- 11. and 12. the floor cracks, the level end ---------------------------------------

void BathRoomCleaningViewPlay::tubeComes() {
    slideIn(tube, -kSlide, 1.f);
}

void BathRoomCleaningViewPlay::hintFloorCracks() {
    pressToolThenArrows(tube->getPosition(), all(fillings), ToDo::Open);
}

void BathRoomCleaningViewPlay::movedFloorTube(Vec2 p) {
    tube->setPosition(p);
    const Rect2 box = tube->getBoundingBox();
    for (int i = 0; i < kCracks; ++i) {
        // Contact is tested against the crack, but being done is recorded on its filling, which is
        // also what the hint arrows and the final test look at.
        if (fillings[i]->getTag() == kDone || !box.intersectsRect(cracks[i]->getBoundingBox())) {
            continue;
        }
        letGo();
        clearHints();
        // For the first crack the tube goes to (237, 147), runs to (404, 219) with the cream sound
        // and returns home, 3 seconds in all.
        tube->runAction(Sequence::create(
            {MoveTo::create(0.5f, at(kCrackStart[i])),
             CallFunc::create([this] { panel_->PlaySound("CreamApply.mp3"); }),
             MoveTo::create(2.f, at(kCrackEnd[i])), MoveTo::create(0.5f, homePosition_)}));
        fillings[i]->setTag(kDone);
        // Starts when the tube reaches the crack and is full when the stroke ends, 2.5 seconds
        // after contact.
        fillings[i]->runAction(
            Sequence::create({DelayTime::create(0.5f), FadeTo::create(2.f, 255)}));
        // The tube can follow one crack at a time. If its box touches both, the first unfilled one
        // is taken and the other needs a new touch.
        break;
    }
    targetDone(allDone(all(fillings)), {kLevelEnd, background_->getPosition(), 2.5f, 3.f, 3.f});
}

void BathRoomCleaningViewPlay::finish() {
    slideOut(tube, kSlide);
    for (int i = 0; i < kCracks; ++i) {
        // Crack and filling fade together. Fading the filling alone would bring the crack beneath
        // it back into view.
        cracks[i]->runAction(FadeTo::create(1.f, 0));
        fillings[i]->runAction(FadeTo::create(1.f, 0));
    }
    levelEnd(4, true, 2.f);
}
