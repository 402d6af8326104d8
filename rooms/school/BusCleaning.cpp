/*
 * Runs the bus room as a chain of tasks on the tool tray: the body is foamed and rinsed, cracks,
 * tyres, wiper and headlight are mended, then the inside is cleaned and a paint colour picked. The
 * tables kTools and kStages tell the tray base which sprite a stage picks up and which method
 * answers a touch, a move or a release. Those methods mark finished targets, count them in
 * taskCount and move on with endTask or goTo. A target's opacity often doubles as its state, so
 * the exact values matter. While a tool works alone the stage is parked elsewhere and brought back
 * by backToAfter, with the lock timed to open after the stage has returned.
 */
#include "rooms/school/BusCleaning.h"

#include "app/design.h"
#include "app/scene_of.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"
#include "rooms/frame/building.h"

using namespace eng;
using room_frame::numbered;
using room_frame::playOnce;
using tooltray::addPicture;
using tooltray::addRing;
using tooltray::at;
using tooltray::beside;
using tooltray::besideTray;
using tooltray::kClean;
using tooltray::Kind;

namespace {

constexpr tooltray::Frame kFrame{
    .name = "BusCleaning",
    .background = "BG_7.png",
    .nextShownFromStart = true,
    .nextZ = 100,
    .nextWhichLevel = 0,
    .nextLevelSelected = 8,
    .colliderScale = 1.f,
};

// Design points, mapped by tooltray::at.
constexpr Vec2 kMiddle{384, 512};
// Crack i, its picture crack_(i+1), its filled mark, its ring and entry i of kCrackWorkedFrom
// belong together, so a crack is added or moved in all of them.
constexpr Vec2 kCrackAt[] = {{297, 608}, {538, 603}, {625, 649}, {710, 675}};
// Where the tube works each crack.
constexpr Vec2 kCrackWorkedFrom[] = {{386, 677}, {614, 686}, {706, 700}, {759, 702}};
// The flat tyre sits 8 design units lower than the pumped one: pumpTyre lifts it from y 318 to 326
// when the air is in.
constexpr Vec2 kFlatFrontTyreAt{466, 318};
constexpr Vec2 kFrontTyreTargetAt{466, 325};
constexpr Vec2 kPumpedFrontTyreAt{466, 326};
constexpr Vec2 kBackTyreAt{681, 410};
constexpr Vec2 kWiperAt{242, 660};
constexpr Vec2 kBrokenWiperAt{365, 643};
constexpr Vec2 kHeadlightAt{303, 335};

// The foam over the bus body: the five given first and the one given last,
// and between them groups of five, each reached by the sponge held still
// over its middle.
constexpr std::array<Vec2, BusCleaning::kFoamSpots> foamSpots() {
    // The array starts at zero points, and because it is filled at compile time an index outside
    // it would not build.
    std::array<Vec2, BusCleaning::kFoamSpots> at{};
    const Vec2 first[] = {{47, 341}, {44, 405}, {58, 448}, {97, 484}, {145, 515}};
    const float columns[] = {110, 230, 350, 470, 590, 700};
    const float rows[] = {330, 450, 570, 690};
    const Vec2 group[] = {{-35, -20}, {35, -20}, {0, 0}, {-35, 20}, {35, 20}};
    std::size_t n = 0;
    for (Vec2 p : first) at[n++] = p;
    for (float y : rows) {
        for (float x : columns) {
            for (Vec2 d : group) {
                // The last slot is kept free for the point set after the loops. The grid can offer
                // 4 rows x 6 columns x 5 = 120 spots behind the first five; the first of them is
                // {110 - 35, 330 - 20} = {75, 310} at index 5. Once only the last slot is left,
                // further grid points are dropped.
                if (n < at.size() - 1) at[n++] = {x + d.x, y + d.y};
            }
        }
    }
    at[at.size() - 1] = {436, 497};
    return at;
}
constexpr std::array<Vec2, BusCleaning::kFoamSpots> kFoamAt = foamSpots();

// The wiper popup: the piece snaps home when it covers the point.
constexpr Vec2 kWiperPieceAt{370, 365};
// The drop is tested against this point, but the piece then goes to kWiperPieceFitted, 19 design
// units to the right and 6 lower.
constexpr Vec2 kWiperSocket{412, 506};
constexpr Vec2 kWiperPieceFitted{431, 500};
constexpr Vec2 kScrewAt[] = {{470, 453}, {398, 522}};
// Where the screwdriver works each screw.
constexpr Vec2 kScrewWorkedFrom[] = {{557, 525}, {487, 594}};
constexpr Vec2 kPopupClosesTo{384, 512};

// The headlight popup.
constexpr Vec2 kCutPartAt[] = {{383, 487}, {381, 587}, {380, 445}};
// Neighbours form a pair: ends 2p and 2p + 1 belong to cable p. So {220, 636} and {591, 548} are
// the two ends of cable 0, and drawCable finds the partner of an end by this order alone.
constexpr Vec2 kCableEndAt[] = {{220, 636}, {591, 548}, {207, 581},
                                {586, 506}, {158, 497}, {581, 468}};
constexpr float kCableEndScale = 1.1f;
// Parking place outside the 768 x 1024 design area, where the cable probe and the spark can meet
// nothing.
constexpr Vec2 kAway{2000, 2000};

// Inside.
constexpr Vec2 kSeatDirtAt{385, 403};
constexpr Vec2 kCutAt[] = {{77, 411}, {493, 553}, {249, 420}, {292, 548}, {542, 347}, {643, 429}};
constexpr Vec2 kPuddleAt[] = {{382, 281}, {109, 112}, {346, 146}, {583, 192}};
constexpr Vec2 kLitterAt[] = {{153, 397}, {305, 244}, {55, 177},  {681, 398}, {383, 357},
                              {401, 43},  {260, 344}, {605, 600}, {100, 539}, {118, 42}};
// The needle's run over each cut: the start, then four more.
constexpr Vec2 kStitchPath[BusCleaning::kCuts][5] = {
    {{129, 482}, {140, 489}, {148, 479}, {165, 483}, {172, 473}},
    {{544, 620}, {554, 627}, {563, 623}, {572, 627}, {585, 625}},
    {{316, 495}, {323, 488}, {327, 497}, {333, 486}, {337, 498}},
    {{361, 602}, {356, 611}, {368, 620}, {364, 630}, {376, 638}},
    {{592, 411}, {604, 420}, {619, 416}, {625, 422}, {638, 420}},
    {{709, 479}, {710, 494}, {721, 503}, {713, 514}, {728, 519}}};
constexpr float kColourX[] = {148, 278, 403, 524, 643};
constexpr float kColourRowY = 60;
// Raw points, not design units. The same rise is used where buildTools lowers the thumbs and where
// tool 10 describes its place out of view; the two must stay equal for the row to land on its tray
// line.
constexpr float kColourRowRise = 200;  // raw

// Tray places.
constexpr Vec2 kSpongeTray{657, 75};
constexpr Vec2 kShowerTray{691, 75};
constexpr Vec2 kAirMachineTray{737, 54};
constexpr Vec2 kScrewdriverTray{637, 87};
constexpr Vec2 kBinTray{657, 120};
constexpr Vec2 kDustCleanerTray{640, 109};
constexpr Vec2 kNeedleTray{646, 83};
constexpr Vec2 kWaterCleanerTray{698, 220};

// Collider offsets from the touch (design units).
constexpr Vec2 kShowerSpray{-30, 50};
// The working tip of the tube, the screwdriver and the needle lies down and left of the finger: a
// touch at {500, 400} puts the collider at {430, 340}. The worked-from points lie up and right of
// their targets for the same reason.
constexpr Vec2 kToolTip{-70, -60};
constexpr Vec2 kWaterCleanerTip{-70, -130};

// The air machine is never left of this x while dragged.
constexpr float kAirMachineLeftmost = 606;
constexpr float kAirMachineMinRawX = 605;
constexpr Vec2 kFrontValve{617, 201};
constexpr Vec2 kBackValve{765, 288};
// Added after the design mapping, so it stays 40 points whatever the screen size.
constexpr float kBackValveDx = 40;  // raw

// The bar, per contact, spot or move.
constexpr float kSpotStep = 0.81f;
constexpr float kSeatStep = 0.4f;
constexpr float kPuddleStep = 0.1012f;
constexpr std::uint8_t kFoamLoss = 5;
constexpr std::uint8_t kDirtLoss = 2;
constexpr std::uint8_t kWashable = 60;

// Opacity values used as state marks. A target waits at exactly 255; a pumped tyre drops to 250, a
// fitted screw or an open cable end to 254, a joined cable end or a stitched cut to 253. The steps
// are too small to notice, but the tests compare for equality, so a fade or another setOpacity on
// a waiting target would make it unreachable.
constexpr std::uint8_t kWaits = 255;
constexpr std::uint8_t kPumped = 250;
constexpr std::uint8_t kFitted = 254;
constexpr std::uint8_t kCableOpen = 254;
constexpr std::uint8_t kJoined = 253;
constexpr std::uint8_t kStitched = 253;

constexpr tooltray::Soap kSoap{.contacts = BusCleaning::kContactsToSoap,
                               .barStep = kSpotStep,
                               .shownScale = 2.f,
                               .beatScale = 1.9f};

// The number is what toolCome, toolOut, ToolCome and toolNodes refer to, so it must match the case
// in toolNodes. The shower and the tube share one tray place, as the shower leaves when the tube
// comes. The bin's hand runs from the litter to the bin, since the litter is dragged and the bin
// stands still. The hint points of tools 1 to 9 are repeated in the release of their working
// stages in kStages; change both together or the hand will point elsewhere after a release.
constexpr tooltray::Tool kTools[] = {
    {.number = 1,
     .tray = {kSpongeTray},
     .away = beside(kSpongeTray),
     .hintStart = {651, 76},
     .hintEnd = {175, 402},
     .barOnCome = true,
     .barOnOut = true},
    {.number = 2,
     .tray = {kShowerTray},
     .away = beside(kShowerTray),
     .hintStart = {670, 100},
     .hintEnd = {175, 402},
     .barOnCome = true,
     .barOnOut = true},
    {.number = 3,
     .tray = {kShowerTray},
     .away = beside(kShowerTray),
     .hintStart = {692, 73},
     .hintEnd = kCrackAt[0]},
    {.number = 4,
     .tray = {kAirMachineTray},
     .away = beside(kAirMachineTray),
     .hintStart = {663, 39},
     .hintEnd = {481, 278}},
    {.number = 5,
     .tray = {kScrewdriverTray},
     .away = beside(kScrewdriverTray),
     .hintStart = {698, 58},
     .hintEnd = {530, 411}},
    {.number = 6,
     .tray = {kBinTray},
     .away = beside(kBinTray),
     .hintStart = {255, 310},
     .hintEnd = {677, 114}},
    {.number = 7,
     .tray = {kDustCleanerTray},
     .away = beside(kDustCleanerTray),
     .hintStart = {635, 118},
     .hintEnd = {199, 347},
     .barOnCome = true,
     .barOnOut = true},
    {.number = 8,
     .tray = {kNeedleTray},
     .away = beside(kNeedleTray),
     .hintStart = {685, 37},
     .hintEnd = {124, 367}},
    {.number = 9,
     .tray = {kWaterCleanerTray},
     .away = beside(kWaterCleanerTray),
     .hintStart = {746, 192},
     .hintEnd = {164, 82},
     .barOnCome = true,
     .barOnOut = true},
    // The colour row rises into view and stays.
    {.number = 10,
     .tray = {{kColourX[0], kColourRowY}},
     .away = {{kColourX[0], kColourRowY}, {0.f, -kColourRowRise}},
     .handDelay = -1.f,
     .goesOut = false},
};

// The bridge is the stage of the following task, the same way of parking the stage that fillCracks
// and fitScrews use.
constexpr tooltray::LitterTask kLitterTask{.binTool = 6,
                                           .nextTool = 7,
                                           .waits = BusCleaning::kLitterWaits,
                                           .bridge = BusCleaning::kDustCleanerWaits,
                                           .dropAt = {640, 180},
                                           .sinksTo = {635, 85}};

}  // namespace

using tooltray::extra;
using tooltray::sprite;
using tooltray::step;
using tooltray::test;

// Most tasks take two rows: a waiting row, whose touch picks up the sprite or runs began, and a
// working row, whose moved runs while the finger drags and whose release says what happens when it
// is let go early. The shower and the needle name no loop here; the shower starts its own sound in
// startShower. Bridge rows have no handlers: they hold the room while a needle run or a paint
// change plays out.
const tooltray::Stage BusCleaning::kStages[] = {
    {.number = kSpongeWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&BusCleaning::sponge),
     .loop = "rubbing_soap.mp3"},
    {.number = kSoaping,
     .kind = Kind::Works,
     .moved = step(&BusCleaning::soap),
     .release = {.hintStart = {651, 76}, .hintEnd = {175, 402}}},
    {.number = kShowerWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&BusCleaning::shower),
     .began = step(&BusCleaning::startShower)},
    {.number = kRinsing,
     .kind = Kind::Works,
     .moved = step(&BusCleaning::rinse),
     .release = {.hintStart = {670, 100},
                 .hintEnd = {175, 402},
                 .then = extra(&BusCleaning::showerOff)}},
    {.number = kTubeWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&BusCleaning::tube),
     .loop = "cream.mp3",
     .began = step(&BusCleaning::showCrackRings)},
    {.number = kFillingCracks,
     .kind = Kind::Works,
     .moved = step(&BusCleaning::fillCracks),
     .release = {.hintStart = {692, 73},
                 .hintEnd = kCrackAt[0],
                 .then = extra(&BusCleaning::hideCrackRings)}},
    {.number = kAirMachineWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&BusCleaning::airMachine),
     .loop = "air-pump.mp3"},
    {.number = kPumping,
     .kind = Kind::Works,
     .moved = step(&BusCleaning::pump),
     .release = {.hintStart = {663, 39}, .hintEnd = {481, 278}}},
    {.number = kBrokenWiperWaits,
     .kind = Kind::WaitsForTouch,
     .began = step(&BusCleaning::openWiper)},
    {.number = kWiperPieceWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&BusCleaning::wiperPiece)},
    {.number = kDraggingWiperPiece,
     .kind = Kind::Works,
     .moved = step(&BusCleaning::fitWiperPiece),
     .release = {.hintStart = {362, 348},
                 .hintEnd = {435, 480},
                 .handWhen = test(&BusCleaning::always)}},
    {.number = kScrewdriverWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&BusCleaning::screwdriver),
     .loop = "Tobren_Screw_Fitting.mp3"},
    {.number = kScrewing,
     .kind = Kind::Works,
     .moved = step(&BusCleaning::fitScrews),
     .release = {.hintStart = {698, 58}, .hintEnd = {530, 411}}},
    {.number = kBrokenHeadlightWaits,
     .kind = Kind::WaitsForTouch,
     .began = step(&BusCleaning::openHeadlight)},
    {.number = kCableEndWaits,
     .kind = Kind::WaitsForTouch,
     .began = step(&BusCleaning::startCable)},
    // A cable is drawn, not carried: nothing goes back when it is let go.
    {.number = kDrawingCable,
     .kind = Kind::Works,
     .moved = step(&BusCleaning::drawCable),
     .release = {.hintStart = {267, 599},
                 .hintEnd = {640, 502},
                 .handDelay = 0.3f,
                 .then = extra(&BusCleaning::dropCable),
                 .returnsTool = false,
                 .unlockAfter = 0.4f}},
    {.number = kBusFrontWaits,
     .kind = Kind::WaitsForTouch,
     .began = step(&BusCleaning::openInside)},
    {.number = kLitterWaits, .kind = Kind::WaitsForTouch, .began = step(&BusCleaning::takeLitter)},
    {.number = kDraggingLitter,
     .kind = Kind::Works,
     .moved = step(&BusCleaning::dragLitter),
     .release = {.hintStart = {255, 310},
                 .hintEnd = {677, 114},
                 .then = extra(&BusCleaning::litterBack)}},
    {.number = kDustCleanerWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&BusCleaning::dustCleaner),
     .loop = "towel_use.mp3"},
    {.number = kDustingSeat,
     .kind = Kind::Works,
     .moved = step(&BusCleaning::dustSeat),
     .release = {.hintStart = {635, 118},
                 .hintEnd = {199, 347},
                 .handWhen = test(&BusCleaning::seatDusty),
                 .then = extra(&BusCleaning::hideDustParticle)}},
    {.number = kNeedleWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&BusCleaning::needle),
     .began = step(&BusCleaning::showCutRings)},
    {.number = kStitching,
     .kind = Kind::Works,
     .moved = step(&BusCleaning::stitchCuts),
     .release = {.hintStart = {685, 37},
                 .hintEnd = {124, 367},
                 .then = extra(&BusCleaning::hideCutRings)}},
    {.number = kStitchRunning, .kind = Kind::Bridge},
    {.number = kWaterCleanerWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&BusCleaning::waterCleaner),
     .loop = "salting.mp3",
     .began = step(&BusCleaning::showPuddleRings)},
    {.number = kDrying,
     .kind = Kind::Works,
     .moved = step(&BusCleaning::dry),
     .release = {.hintStart = {746, 192},
                 .hintEnd = {164, 82},
                 .then = extra(&BusCleaning::hidePuddleRings)}},
    {.number = kColourWaits, .kind = Kind::WaitsForTouch, .began = step(&BusCleaning::pickColour)},
    {.number = kPainting, .kind = Kind::Bridge},
};

Scene* BusCleaning::createScene() {
    return sceneOf<BusCleaning>();
}

BusCleaning* BusCleaning::create() {
    return makeNode<BusCleaning>();
}

std::span<const tooltray::Tool> BusCleaning::tools() const {
    return kTools;
}

std::span<const tooltray::Stage> BusCleaning::stages() const {
    return kStages;
}

// --- set-up ------------------------------------------------------------------------

bool BusCleaning::init() {
    // Among nodes of equal z the ones added later are drawn on top, so the tools are built last to
    // lie over the bus.
    if (!beginSetUp(kFrame)) return false;
    buildOutside();
    buildPopups();
    buildInside();
    buildTools();
    return endSetUp();
}

void BusCleaning::buildOutside() {
    // The clean body waits hidden under the parts it replaces at the end.
    busBody = addPicture(this, "bus1SL7.png", at(kMiddle));
    // Only this one sprite is repainted by texture_change, which is why closeInside swaps the
    // separate parts for it before the colours are offered.
    busBody->setVisible(false);
    busBack = addPicture(this, "Bus-BackSL7.png", at(kMiddle));
    busFront = addPicture(this, "Bus-FrontSL7.png", at(kMiddle));
    dirt = addPicture(this, "bus_dirtSL7.png", at(kMiddle));
    frontTyreTarget = addPicture(this, "Front-tyre_backSL7.png", at(kFrontTyreTargetAt));
    // Hidden until the tyre is pumped, yet in use before that: pump tests the air machine against
    // its box and keeps the front tyre's state in its opacity.
    frontTyreTarget->setVisible(false);
    flatFrontTyre = addPicture(this, "Front-tyre-Puncture_upSL7.png", at(kFlatFrontTyreAt));
    backTyre = addPicture(this, "back_tyrepunctureSL7.png", at(kBackTyreAt));
    wiper = addPicture(this, "whiper_1SL7.png", at(kWiperAt));
    brokenWiper = addPicture(this, "whiper_brokenSL7.png", at(kBrokenWiperAt));
    headlight = addPicture(this, "Head-Light-brokenSL7.png", at(kHeadlightAt));
    for (int i = 0; i < kCracks; ++i) {
        cracks[i] = addPicture(this, numbered("crack_%dSL7.png", i + 1), at(kCrackAt[i]));
        filledMarks[i] = addPicture(this, numbered("tube_%dSL7.png", i + 1), at(kCrackAt[i]));
        // Lies on the crack at the same point, so fading the crack out and this in looks like
        // filling it.
        filledMarks[i]->setOpacity(0);
        crackRings[i] = addRing(this, at(kCrackAt[i]));
    }
    for (int i = 0; i < kFoamSpots; ++i) {
        // At scale 0 a spot takes no room on the screen until the sponge has worked it.
        foam[i] = addPicture(this, "foam.png", at(kFoamAt[i]), 0.f);
        foam[i]->setOpacity(254);
    }
}

void BusCleaning::buildPopups() {
    // Children of a popup are placed in the popup's space, while touches and particles work in the
    // room's. That is why later code goes through boxInRoom and inRoom for the piece, the screws
    // and the cable ends.
    const float s = design::uniform();
    wiperPopup = room_frame::addPopup(this);
    addPicture(wiperPopup, "blackBg.png", at(kMiddle), s);
    addPicture(wiperPopup, "panelSL7.png", at(kMiddle), s);
    addPicture(wiperPopup, "whiperSL7.png", at(kMiddle), s);
    wiperPiece = addPicture(wiperPopup, "whiper_pieceSL7.png", at(kWiperPieceAt), s);
    for (int i = 0; i < kScrews; ++i) {
        // The screws start out beside the tray and fly to their holes once the wiper piece is
        // fitted.
        screws[i] = addPicture(wiperPopup, "screw4SL7.png", besideTray(kScrewAt[i]), s);
    }

    headlightPopup = room_frame::addPopup(this);
    addPicture(headlightPopup, "blackBg.png", at(kMiddle), s);
    addPicture(headlightPopup, "popup_panelSL7.png", at(kMiddle), s);
    for (int i = 0; i < kCablePairs; ++i) {
        cutParts[i] = addPicture(headlightPopup, numbered("Bus_Cut_Part_%dSL7.png", i + 1),
                                 at(kCutPartAt[i]), s);
    }
    addPicture(headlightPopup, "Bus_wire_top_partSL7.png", at(kMiddle), s);
    for (int i = 0; i < 2 * kCablePairs; ++i) {
        cableEnds[i] =
            addPicture(headlightPopup, "CloseNormal.png", at(kCableEndAt[i]), kCableEndScale * s);
        // The cable ends are never shown: their boxes catch the finger and their opacity holds the
        // state of each end.
        cableEnds[i]->setVisible(false);
    }
    // The probe and the spark belong to the room, not to the popup, so the touch point can be
    // given to them unconverted.
    cableProbe = addPicture(this, "CloseNormal.png", at(kAway), s);
    cableProbe->setVisible(false);
    spark = ParticleEmitter::create("ElectricEffect.plist");
    spark->setPosition(at(kAway));
    spark->setVisible(false);
    addChild(spark, 20);
}

void BusCleaning::buildInside() {
    const float s = design::uniform();
    inside = room_frame::addPopup(this);
    // The popup's children are stacked in this order: the background first, then the dirt, the
    // cuts and the puddles with their rings.
    addPicture(inside, "bus_inside_bg.png", at(kMiddle), s);
    seatDirt = addPicture(inside, "Seat-DirtSL7.png", at(kSeatDirtAt), s);
    for (int i = 0; i < kCuts; ++i) {
        cuts[i] = addPicture(inside, numbered("Cut%dSL7.png", i + 1), at(kCutAt[i]));
        stitches[i] = addPicture(inside, numbered("stich%dSL7.png", i + 1), at(kCutAt[i]));
        stitches[i]->setVisible(false);
        cutRings[i] = addRing(inside, at(kCutAt[i]));
    }
    for (int i = 0; i < kPuddles; ++i) {
        puddles[i] = addPicture(inside, numbered("floor_water_%dSL7.png", i + 1), at(kPuddleAt[i]));
        puddleRings[i] = addRing(inside, at(kPuddleAt[i]));
    }
    // The litter flies out of the bus front when the inside opens.
    for (int i = 0; i < kLitter; ++i) {
        // These belong to the room and not to the inside popup. They start in the middle at scale
        // 0, and openInside brings them out.
        litterPieces[i] = addPicture(this, numbered("dirt%dSL7.png", i + 1), at(kMiddle), 0.f);
    }
    for (int i = 0; i < kLitter; ++i) litterHints[i] = tooltray::addSparkle(this, at(kLitterAt[i]));
}

void BusCleaning::buildTools() {
    const float s = design::uniform();
    sponge = addPicture(this, "Spondge.png", besideTray(kSpongeTray), s);
    shower = addPicture(this, "ShowerSL7.png", besideTray(kShowerTray), s);
    // The position of the shower now means a point near its upper left, one fifth across and nine
    // tenths up, rather than its centre.
    shower->setAnchorPoint({0.2f, 0.9f});
    showerWater = Sprite::create("shower_water_1SL7.png");
    // One fifth of the width matches the anchor's x, so the water hangs straight below the held
    // point. As a child it follows every drag and needs only to be shown and hidden.
    showerWater->setPosition({shower->getContentSize().width * 0.2f, 0.f});
    showerWater->setVisible(false);
    shower->addChild(showerWater, -1);
    tube = addPicture(this, "TubeSL7.png", besideTray(kShowerTray), s);
    airMachine = addPicture(this, "Tyre-Air-machineSL7.png", besideTray(kAirMachineTray), s);
    screwdriver = addPicture(this, "screwdriwerSL7.png", besideTray(kScrewdriverTray), s);
    binClosed = addPicture(this, "dustbin_closed.png", besideTray(kBinTray), s);
    binOpen = addPicture(this, "dustbin_open.png", besideTray(kBinTray), s);
    binOpen->setVisible(false);
    // The three bin pictures share one place. The front lies at z 2, so a piece drawn at a lower z
    // can sink behind it while the open bin stays at the back.
    binFront = addPicture(this, "dustbin_front.png", besideTray(kBinTray), s, 2);
    binFront->setVisible(false);
    dustCleaner = addPicture(this, "Dust-cleaner.png", besideTray(kDustCleanerTray), s);
    dustParticle = tooltray::addDustParticle(dustCleaner);
    needle = addPicture(this, "needle_use.png", besideTray(kNeedleTray), s);
    waterCleaner = addPicture(this, "water_cleanerSL7.png", besideTray(kWaterCleanerTray), s);
    // Lowered in raw points after the mapping, so every thumb starts exactly one rise under its
    // place in the row.
    const Vec2 below{0.f, kColourRowRise};
    for (int i = 0; i < kColours; ++i) {
        colourThumbs[i] = addPicture(this, numbered("bus%d_thumbSL7.png", i + 1),
                                     at({kColourX[i], kColourRowY}) - below, s);
    }
}

// --- the tray ----------------------------------------------------------------------

std::vector<Node*> BusCleaning::toolNodes(int n) {
    // The nodes listed for a number travel together. The bin needs all three pictures here, hidden
    // ones included, or the open bin and its front would be left behind when it comes and goes. An
    // unknown number gives an empty list.
    switch (n) {
        case 1:
            return {sponge};
        case 2:
            return {shower};
        case 3:
            return {tube};
        case 4:
            return {airMachine};
        case 5:
            return {screwdriver};
        case 6:
            return {binClosed, binOpen, binFront};
        case 7:
            return {dustCleaner};
        case 8:
            return {needle};
        case 9:
            return {waterCleaner};
        case 10:
            return {colourThumbs.begin(), colourThumbs.end()};
        default:
            return {};
    }
}

// Tool 10 is the colour row: once it is in view the level can be left, even before a colour is
// picked.
void BusCleaning::onToolCome(int n) {
    if (n == 10) nextButton->setScale(1.f);
}

// Ties a popup's end to the leaving tool: endTask with toolOut 5 or 9 closes the wiper popup or
// the inside through here, so fitScrews and dry do not close anything themselves.
void BusCleaning::onToolOut(int n) {
    if (n == 5) closeWiper();
    if (n == 9) closeInside();
}

// Hands the shared litter steps this room's sprites. The pieces and sparkles go in the same order,
// so piece i must keep sparkle i.
tooltray::Litter BusCleaning::litter() {
    return {.task = &kLitterTask,
            .pieces = litterPieces,
            .sparkles = litterHints,
            .bin = {.closed = binClosed, .open = binOpen, .front = binFront}};
}

// --- task 1: soap ----------------------------------------------------------------------

void BusCleaning::soap(Vec2) {
    soapFoam(sponge, foam, contacts_, kSoap);
    // The task ends at kSpotsToFinish, so the player need not find every spot. The loop below then
    // brings all foam to 255, because rinse skips anything under 60.
    if (taskCount() < kSpotsToFinish) return;
    // A spot the sponge never reached stays unseen but is washed with the
    // others.
    for (Sprite* spot : foam) spot->setOpacity(kWaits);
    endTask(
        kShowerWaits,
        {.toolOut = 1, .outAfter = 0.5f, .toolCome = 2, .comeAfter = 1.f, .returnSeconds = 0.3f});
}

// --- task 2: the shower ------------------------------------------------------------------

void BusCleaning::startShower(Vec2) {
    // Its loop keeps no id: the release and the task's end stop every effect.
    EffectPlayer::instance().playEffect("shower.mp3", true);
    // The water runs until someone stops it: showerOff when the shower is let go, or rinse when
    // the task ends.
    showerWater->setVisible(true);
    showerWater->runAction(RepeatForever::create(Animate::create(
        {"shower_water_1SL7.png", "shower_water_2SL7.png", "shower_water_3SL7.png"}, 0.25f)));
}

void BusCleaning::rinse(Vec2 point) {
    // The spray is felt 30 units left of the finger and 50 above it, not under the finger itself.
    placeCollider(point, kShowerSpray);
    for (Sprite* spot : foam) {
        // Rotation is the washed mark here: 0 means still to wash, 1 means done. It keeps a spot
        // from being counted again while the spray stays over it.
        if (!meet(collider, spot) || spot->getRotation() != 0.f || spot->getOpacity() < kWashable) {
            continue;
        }
        spot->setOpacity(spot->getOpacity() - kFoamLoss);
        // The guard keeps the 8-bit opacity from wrapping: at 2 or less it goes to 0 instead of
        // round to a high value. From 255, a hundred washed spots leave the dirt at 55.
        dirt->setOpacity(dirt->getOpacity() > kDirtLoss ? dirt->getOpacity() - kDirtLoss : 0);
        addToBar(kSpotStep);
        ++taskCount();
        spot->setRotation(1.f);
        // Stopped before hiding, so an action left over from the soaping does not go on changing a
        // washed spot.
        spot->stopAllActions();
        spot->setOpacity(0);
    }
    if (taskCount() < kSpotsToFinish) return;
    // Takes away the foam that was not needed for the count, so none is left on the finished bus.
    for (Sprite* spot : foam) {
        spot->setRotation(1.f);
        spot->stopAllActions();
        spot->setOpacity(0);
    }
    // Must come before playOnce: it silences every effect, and in the other order the success
    // sound would be cut off too.
    EffectPlayer::instance().stopAllEffects();
    playOnce("Change_Sound.mp3");
    addParticles("full_screen.plist", background->getPosition(), 10);
    dirt->setOpacity(0);
    showerWater->stopAllActions();
    showerWater->setVisible(false);
    // stopLoop is off because the shower's loop was never given an id and has just been silenced
    // with the rest.
    endTask(kTubeWaits, {.toolOut = 2,
                         .outAfter = 1.f,
                         .toolCome = 3,
                         .comeAfter = 1.f,
                         .returnSeconds = 0.5f,
                         .fillBar = false,
                         .stopLoop = false});
}

void BusCleaning::showerOff() {
    EffectPlayer::instance().stopAllEffects();
    showerWater->setVisible(false);
    showerWater->stopAllActions();
    // Back to the first frame, since the animation may have been stopped at any of the three.
    showerWater->setTexture("shower_water_1SL7.png");
}

// --- task 3: the cracks --------------------------------------------------------------------

void BusCleaning::showCrackRings(Vec2) {
    // Only cracks still at full opacity get a ring, so picking the tube up again points at what is
    // left.
    showRingsOver(crackRings, cracks,
                  [](const Sprite* crack) { return crack->getOpacity() == kWaits; });
}

void BusCleaning::hideCrackRings() {
    hideAll(crackRings);
}

// One touch of the tip fills a crack by itself: the tube leaves the finger, plays for 2 s, glides
// home and waits to be taken for the next crack.
void BusCleaning::fillCracks(Vec2 point) {
    placeCollider(point, kToolTip);
    for (int i = 0; i < kCracks; ++i) {
        Sprite* crack = cracks[i];
        if (!meet(collider, crack) || crack->getOpacity() != kWaits) continue;
        // The cream sound runs as long as the fade, 2 s from now.
        after(2.f, [this] { stopLoop(); });
        ++taskCount();
        hideAll(crackRings);
        resumeLoop();
        tube->setPosition(at(kCrackWorkedFrom[i]));
        // The fade also removes the crack from play, as any opacity other than 255 fails the test
        // above. It ends when the tube stage returns at 2 s, so the crack cannot be filled twice.
        crack->runAction(FadeTo::create(2.f, 0));
        filledMarks[i]->runAction(FadeTo::create(2.f, 255));
        // Runs beside the fade-in: the mark is full at 2 s, stays until 3 s and is gone at 3.5 s,
        // when the cheer comes.
        filledMarks[i]->runAction(
            Sequence::create({DelayTime::create(3.f), FadeTo::create(0.5f, 0)}));
        tube->runAction(Sequence::create(
            {ScaleTo::create(0.5f, 0.9f), DelayTime::create(1.f), ScaleTo::create(0.5f, 1.f)}));
        // Starts when the squeeze above ends (0.5 + 1 + 0.5 = 2 s) and brings the tube home by 2.5
        // s.
        tube->runAction(Sequence::create(
            {DelayTime::create(2.f), EaseBackInOut(MoveTo::create(0.5f, pickUpPosition()))}));
        const Vec2 crackAt = crack->getPosition();
        after(3.5f, [this, crackAt] { cheerAt("okicon.plist", crackAt, "ParticleSound1.mp3"); });
        letGo();
        if (taskCount() <= kCracks - 1) {
            // Parked on the next stage so that further moves fill nothing. The tube stage is back
            // after 2 s and the lock opens at 3 s, when the tube is already home.
            goTo(kAirMachineWaits);
            lock().releaseAfter(3.f);
            backToAfter(kTubeWaits, 2.f);
        } else {
            endTask(kAirMachineWaits, {.toolOut = 3,
                                       .outAfter = 3.5f,
                                       .toolCome = 4,
                                       .comeAfter = 1.f,
                                       .appreciate = false,
                                       .fillBar = false,
                                       .stopLoop = false});
        }
    }
}

// --- task 4: the tyres ------------------------------------------------------------------

void BusCleaning::pump(Vec2) {
    // Kept right of the bus's side, where the valves are.
    if (airMachine->getPositionX() < kAirMachineMinRawX) {
        airMachine->setPositionX(at({kAirMachineLeftmost, 0}).x);
    }
    // The box of the whole machine is tested, not a collider at its tip. The opacity test makes
    // each tyre count once.
    if (meet(airMachine, frontTyreTarget) && frontTyreTarget->getOpacity() == kWaits) pumpTyre(0);
    if (meet(airMachine, backTyre) && backTyre->getOpacity() == kWaits) pumpTyre(1);
    // Reached on every move, but the end runs only when both tyres are done; pumpTyre lets go of
    // the machine, so no later move repeats it.
    if (taskCount() != 2) return;
    endTask(
        kBrokenWiperWaits,
        {.toolOut = 4, .outAfter = 3.f, .appreciate = false, .fillBar = false, .stopLoop = false});
    hideHand();
    // The hand now points at the broken wiper, which is tapped and not dragged, so only a start is
    // given.
    setHintStart({382, 630});
    scheduleOnce(&ToolTray::Scallhandpointer, 3.5f);
    lock().releaseAfter(3.6f);
}

// Timeline for either tyre: the machine reaches the valve at 0.3 s, pumps until 2 s, is home at
// 2.5 s, and the lock opens at 2.6 s when a tyre remains. Change one of these times and the others
// must follow.
void BusCleaning::pumpTyre(int tyre) {
    ++taskCount();
    Sprite* target = tyre == 0 ? frontTyreTarget : backTyre;
    // Marked before anything moves, so the same tyre cannot be pumped again.
    target->setOpacity(kPumped);
    // The sound waits 0.3 s for the machine to arrive and stops after 0.3 + 1.7 = 2 s, as the
    // machine leaves.
    runAction(
        Sequence::create({DelayTime::create(0.3f), CallFunc::create([this] { resumeLoop(); }),
                          DelayTime::create(1.7f), CallFunc::create([this] { stopLoop(); })}));
    const Vec2 valve = tyre == 0 ? at(kFrontValve) : at(kBackValve) + Vec2{kBackValveDx, 0.f};
    airMachine->runAction(MoveTo::create(0.3f, valve));
    airMachine->runAction(Sequence::create(
        {DelayTime::create(2.f), EaseBackInOut(MoveTo::create(0.5f, pickUpPosition()))}));
    if (tyre == 0) {
        flatFrontTyre->runAction(Animate::create({"Front-tyre_upSL7.png"}, 1.f));
        // Lifted at 2 s, together with the showing of the target behind it and the cheer.
        flatFrontTyre->runAction(
            Sequence::create({DelayTime::create(2.f), Place::create(at(kPumpedFrontTyreAt))}));
        frontTyreTarget->runAction(Sequence::create({DelayTime::create(2.f), Show::create()}));
    } else {
        backTyre->runAction(Animate::create({"back_tyrepunctureSL7.png", "back_tyreSL7.png"}, 1.f));
    }
    const Vec2 burstAtTyre = target->getPosition();
    after(2.f, [this, burstAtTyre] {
        cheerAt("bg_popup_atm.plist", burstAtTyre, "ParticleSound2.mp3");
    });
    letGo();
    // True after the first tyre only; the second is finished by pump, which ends the task.
    if (taskCount() <= 1) {
        lock().releaseAfter(2.6f);
        backToAfter(kAirMachineWaits, 2.5f);
    }
    // Takes effect at once, while the return asked above comes 2.5 s later. That keeps the machine
    // idle in between.
    goTo(kBrokenWiperWaits);
}

// --- task 5: the wiper --------------------------------------------------------------------

void BusCleaning::openWiper(Vec2 point) {
    // A tap elsewhere changes nothing and the stage keeps waiting.
    if (!brokenWiper->getBoundingBox().containsPoint(point)) return;
    hideHand();
    setHint({362, 348}, {435, 480});
    scheduleOnce(&ToolTray::callhandpointer, 0.5f);
    openPopup(wiperPopup);
    goTo(kWiperPieceWaits);
    // Held for 0.6 s so that the piece cannot be grabbed while the popup is still opening.
    lock().hold();
    lock().releaseAfter(0.6f);
}

void BusCleaning::fitWiperPiece(Vec2) {
    // The piece lives in the popup, so its box is brought into room space before it is compared.
    // It snaps as soon as it covers the point, without waiting for the finger to lift.
    if (!boxInRoom(wiperPiece).containsPoint(at(kWiperSocket))) return;
    wiperPiece->setPosition(at(kWiperPieceFitted));
    cheerAt("okicon.plist", inRoom(wiperPiece), "ParticleSound1.mp3");
    // The screws start at 0.5 s and 0.8 s and fly for 0.4 s, landing at 0.9 s and 1.2 s. The
    // screwdriver is called at 1.5 s, when both are in place.
    for (int i = 0; i < kScrews; ++i) {
        screws[i]->runAction(Sequence::create({DelayTime::create(i == 0 ? 0.5f : 0.8f),
                                               CallFunc::create([] { playOnce("woosh.mp3"); }),
                                               MoveTo::create(0.4f, at(kScrewAt[i]))}));
    }
    after(1.5f, [this] { ToolCome(5); });
    letGo();
    goTo(kScrewdriverWaits);
}

// --- task 6: the screws --------------------------------------------------------------------

void BusCleaning::fitScrews(Vec2 point) {
    placeCollider(point, kToolTip);
    for (int i = 0; i < kScrews; ++i) {
        Sprite* screw = screws[i];
        if (!meet(collider, screw) || screw->getOpacity() != kWaits) continue;
        // Marked at once, so the screw fails the test above from now on.
        screw->setOpacity(kFitted);
        resumeLoop();
        after(2.f, [this] { stopLoop(); });
        ++taskCount();
        screwdriver->setPosition(at(kScrewWorkedFrom[i]));
        // Six turns of 0.3 s rock the driver for 1.8 s, ending upright at 0 degrees before it
        // heads home at 2.2 s.
        std::vector<Action*> rock;
        for (float degrees : {-3.f, 0.f, 3.f, 0.f, -3.f, 0.f}) {
            rock.push_back(RotateTo::create(0.3f, degrees));
        }
        screwdriver->runAction(Sequence::create(rock));
        screwdriver->runAction(Sequence::create(
            {DelayTime::create(2.2f), EaseBackInOut(MoveTo::create(0.5f, pickUpPosition()))}));
        screw->runAction(Animate::create(
            {"screw4SL7.png", "screw3SL7.png", "screw2SL7.png", "screw1SL7.png"}, 0.5f));
        const Vec2 screwAt = inRoom(screw);
        after(2.f, [this, screwAt] { cheerAt("okicon.plist", screwAt, "ParticleSound1.mp3"); });
        letGo();
        // The second screw ends the task. When tool 5 leaves after 3 s, onToolOut closes the
        // popup.
        if (taskCount() > 1) {
            endTask(kBrokenHeadlightWaits, {.toolOut = 5,
                                            .outAfter = 3.f,
                                            .appreciate = false,
                                            .fillBar = false,
                                            .stopLoop = false});
        } else {
            // Parked on the headlight stage, which a tap could open; the screwdriver stage is back
            // at 1.5 s, well before the lock opens at 3 s.
            goTo(kBrokenHeadlightWaits);
            backToAfter(kScrewdriverWaits, 1.5f);
            lock().releaseAfter(3.f);
        }
    }
}

void BusCleaning::closeWiper() {
    hideHand();
    // The hand goes to the headlight, the next thing to tap.
    setHintStart({325, 342});
    scheduleOnce(&ToolTray::Scallhandpointer, 1.5f);
    closePopupAfterASecond(wiperPopup);
    for (Sprite* screw : screws) {
        screw->runAction(Sequence::create(
            {DelayTime::create(1.f), Spawn::create({ScaleTo::create(0.5f, 0.f),
                                                    MoveTo::create(0.5f, at(kPopupClosesTo))})}));
    }
    // The sprite outside on the bus now shows the mended wiper, ready to be seen when the popup is
    // gone.
    brokenWiper->setTexture("whiper_1SL7.png");
    lock().releaseAfter(1.6f);
}

// --- task 7: the headlight's cables --------------------------------------------------------

void BusCleaning::openHeadlight(Vec2 point) {
    if (!headlight->getBoundingBox().containsPoint(point)) return;
    hideHand();
    setHint({267, 599}, {640, 502});
    scheduleOnce(&ToolTray::callhandpointer, 0.5f);
    openPopup(headlightPopup);
    goTo(kCableEndWaits);
    lock().hold();
    lock().releaseAfter(0.6f);
}

void BusCleaning::startCable(Vec2 point) {
    // One cable a touch: the first end in order that lies under the finger.
    // Two started at once would leave one end open for ever and overwrite
    // the first spark loop's id.
    for (Sprite* end : cableEnds) {
        // Ends already joined stand at 253 and are passed over, so a finished cable cannot be
        // started again.
        if (!boxInRoom(end).containsPoint(point) || end->getOpacity() != kWaits) continue;
        hideHand();
        playOnce("button_touch.mp3");
        auto& effects = EffectPlayer::instance();
        // Started and paused at once: the id is needed now, but the crackle is heard only when
        // drawCable resumes it on the first move.
        electricLoop_ = effects.playEffect("electric.mp3", true);
        effects.pauseEffect(electricLoop_);
        spark->setPosition(inRoom(end));
        spark->setVisible(true);
        // This mark tells drawCable which end the cable comes from and dropCable which end to give
        // back.
        end->setOpacity(kCableOpen);
        takeInHand(cableProbe, cableProbe->getPosition());
        goTo(kDrawingCable);
        lock().hold();
        return;
    }
}

void BusCleaning::drawCable(Vec2 point) {
    // Finds the one open end and its partner, so a cable can be drawn from either side. For pair
    // 1, side 0 goes from end 2 to end 3 and side 1 from end 3 to end 2.
    for (int pair = 0; pair < kCablePairs; ++pair) {
        for (int side = 0; side < 2; ++side) {
            Sprite* from = cableEnds[2 * pair + side];
            Sprite* to = cableEnds[2 * pair + 1 - side];
            if (from->getOpacity() != kCableOpen) continue;
            cableProbe->setPosition(point);
            spark->setPosition(cableProbe->getPosition());
            EffectPlayer::instance().resumeEffect(electricLoop_);
            if (!meet(cableProbe, to)) continue;
            ++taskCount();
            playOnce("cable_repair.mp3");
            EffectPlayer::instance().stopEffect(electricLoop_);
            spark->setVisible(false);
            // Both ends are marked, or the partner could later be started as a cable of its own.
            from->setOpacity(kJoined);
            to->setOpacity(kJoined);
            cutParts[pair]->setTexture(numbered("Bus_Final_Part_%dSL7.png", pair + 1));
            appreciateSoon();
            lock().releaseAfter(0.4f);
            letGo();
            goTo(kCableEndWaits);
            // Asked after every joined cable; the method itself does nothing until all pairs are
            // counted.
            scheduleOnce(&BusCleaning::HeadLightPopupClose, 0.4f);
            spark->setPosition(at(kAway));
        }
    }
}

// Undoes a cable let go before it reached its partner: the end returns to 255 and can be started
// again. With no open end, as after a join, it changes nothing.
void BusCleaning::dropCable() {
    for (Sprite* end : cableEnds) {
        if (end->getOpacity() != kCableOpen) continue;
        EffectPlayer::instance().stopEffect(electricLoop_);
        spark->setVisible(false);
        spark->setPosition(at(kAway));
        cableProbe->setPosition(at(kAway));
        end->setOpacity(kWaits);
    }
}

void BusCleaning::HeadLightPopupClose(float) {
    if (taskCount() != kCablePairs) return;
    hideHand();
    setHintStart({243, 501});
    scheduleOnce(&ToolTray::Scallhandpointer, 0.5f);
    headlight->setTexture("Head-LightSL7.png");
    // This task ends without endTask, so the count is cleared by hand for the tasks that follow.
    taskCount() = 0;
    playOnce("popup_close.mp3");
    headlightPopup->runAction(EaseBackIn(ScaleTo::create(0.5f, 0.f)));
    // Opens 0.1 s after the popup has finished shrinking.
    lock().releaseAfter(0.6f);
    goTo(kBusFrontWaits);
}

// --- task 8: the bus front -----------------------------------------------------------------

void BusCleaning::openInside(Vec2 point) {
    // Tests the box of the bus front picture, so the hit area is its whole rectangle and not only
    // the painted part.
    if (!busFront->getBoundingBox().containsPoint(point)) return;
    hideHand();
    openPopup(inside);
    for (int i = 0; i < kLitter; ++i) {
        litterPieces[i]->runAction(
            Spawn::create({EaseBackOut(ScaleTo::create(0.5f, 1.f)),
                           EaseBackOut(MoveTo::create(0.5f, at(kLitterAt[i])))}));
    }
    // Called directly, as no endTask precedes the bin. The litter has landed by then, after 0.5 s.
    after(1.f, [this] { ToolCome(6); });
    goTo(kLitterWaits);
    lock().hold();
}

// --- task 10: the seat --------------------------------------------------------------------

void BusCleaning::dustSeat(Vec2) {
    // Only a move that really rubs the seat goes on; the dust is then shown, and stays until the
    // seat is clean or the tool is let go.
    if (!rub(dustCleaner, seatDirt, kSeatStep)) return;
    dustParticle->setVisible(true);
    if (seatDusty()) return;
    playOnce("ParticleSound2.mp3");
    pauseLoop();
    dustParticle->setVisible(false);
    // Whatever faint dirt is left at or below kClean is removed outright.
    seatDirt->setOpacity(0);
    addParticles("full_magic.plist", inRoom(seatDirt))->setDuration(0.5f);
    endTask(kNeedleWaits, {.toolOut = 7,
                           .outAfter = 1.f,
                           .toolCome = 8,
                           .comeAfter = 1.f,
                           .returnSeconds = 0.5f,
                           .fillBar = false});
}

// Also asked on release, so the hand returns only while there is dirt left to rub.
bool BusCleaning::seatDusty() const {
    return seatDirt->getOpacity() > kClean;
}

void BusCleaning::hideDustParticle() {
    dustParticle->setVisible(false);
}

// --- task 11: the seat cuts ----------------------------------------------------------------

void BusCleaning::showCutRings(Vec2) {
    showRingsOver(cutRings, cuts, [](const Sprite* cut) { return cut->getOpacity() == kWaits; });
}

void BusCleaning::hideCutRings() {
    hideAll(cutRings);
}

void BusCleaning::stitchCuts(Vec2 point) {
    placeCollider(point, kToolTip);
    for (int i = 0; i < kCuts; ++i) {
        Sprite* cut = cuts[i];
        if (!meet(collider, cut) || cut->getOpacity() != kWaits) continue;
        hideAll(cutRings);
        ++taskCount();
        // From 255 to 253: the cut still shows under the stitches but no longer counts as waiting.
        cut->setOpacity(kStitched);
        const Vec2 stitchAt = inRoom(stitches[i]);
        after(1.7f, [this, stitchAt] { cheerAt("okicon.plist", stitchAt, "ParticleSound2.mp3"); });
        // The needle follows the five points of this cut on its own. The stitches appear at 1.4 s
        // and the cheer at 1.7 s.
        sewAlong(needle, kStitchPath[i]);
        showAfter(stitches[i], 1.4f);
        letGo();
        if (taskCount() <= kCuts - 1) {
            // Here the stage is parked on a bridge with no handlers. The needle stage returns at
            // 1.5 s and the lock opens at 2 s.
            goTo(kStitchRunning);
            backToAfter(kNeedleWaits, 1.5f);
            lock().releaseAfter(2.f);
        } else {
            // The needle leaves only after 2.3 s, so the last run, its stitches and its cheer are
            // seen first.
            endTask(kWaterCleanerWaits, {.toolOut = 8,
                                         .outAfter = 2.3f,
                                         .toolCome = 9,
                                         .comeAfter = 1.f,
                                         .appreciate = false,
                                         .fillBar = false,
                                         .stopLoop = false});
        }
    }
}

// --- task 12: the puddles ------------------------------------------------------------------

void BusCleaning::showPuddleRings(Vec2) {
    // Keeps the id of the loop that the stage table started for this tool.
    waterLoop_ = loopEffect();
    showRingsOver(puddleRings, puddles,
                  [](const Sprite* puddle) { return puddle->getOpacity() > kClean; });
}

void BusCleaning::hidePuddleRings() {
    hideAll(puddleRings);
}

void BusCleaning::dry(Vec2 point) {
    placeCollider(point, kWaterCleanerTip);
    for (int i = 0; i < kPuddles; ++i) {
        Sprite* puddle = puddles[i];
        if (!rub(collider, puddle, kPuddleStep)) continue;
        // A puddle takes many moves: each contact rubs off one kPuddleStep, and only the move that
        // brings it down to kClean goes on to count it.
        if (puddle->getOpacity() > kClean) continue;
        puddleRings[i]->setVisible(false);
        ++taskCount();
        // Quiet for the moment of success, while the other puddles may still be waiting.
        pauseLoop();
        addParticles("Back_Level_Button.plist", inRoom(puddle), 10)->setDuration(0.5f);
        playOnce("ParticleSound1.mp3");
        appreciateSoon();
        puddle->setOpacity(0);
    }
    // Tested after the loop, so a move that finishes the last puddle ends the task at once.
    if (taskCount() != kPuddles) return;
    endTask(kColourWaits, {.toolOut = 9,
                           .outAfter = 1.f,
                           .toolCome = 10,
                           .comeAfter = 1.5f,
                           .returnSeconds = 0.5f,
                           .appreciate = false,
                           .fillBar = false,
                           .stopLoop = false});
}

void BusCleaning::closeInside() {
    // The swap happens while the inside still covers the bus, as the popup closes a second later.
    // The wiper sprites are left visible, since they were added after the body and are drawn over
    // it.
    busBody->setVisible(true);
    headlight->setVisible(false);
    busFront->setVisible(false);
    busBack->setVisible(false);
    frontTyreTarget->setVisible(false);
    flatFrontTyre->setVisible(false);
    backTyre->setVisible(false);
    closePopupAfterASecond(inside);
}

// --- task 13: the colour --------------------------------------------------------------------

void BusCleaning::pickColour(Vec2 point) {
    // Counts from 1, with 0 for no hit, so the number can go straight into the picture name: the
    // third thumb gives bus3SL7.png. The search stops at the first thumb under the finger.
    int picked = 0;
    for (int i = 0; i < kColours && picked == 0; ++i) {
        if (colourThumbs[i]->getBoundingBox().containsPoint(point)) picked = i + 1;
    }
    if (picked == 0) return;
    // Kept in a field because texture_change reads it 0.7 s later. The lock opens at 0.8 s, so a
    // second pick cannot replace it before it is used.
    colour_ = picked;
    playOnce("starTouch.mp3");
    Sprite* thumb = colourThumbs[picked - 1];
    ParticleEmitter* trail = ParticleEmitter::create("doneParticles.plist");
    trail->setDuration(-1.f);
    addChild(trail, 10);
    trail->setPosition(thumb->getPosition());
    // The bus front is hidden by now, but its position still marks where the paint lands. The
    // trail arrives at 0.7 s, just as the picture changes.
    trail->runAction(
        Sequence::create({MoveTo::create(0.7f, busFront->getPosition()), Hide::create()}));
    thumb->runAction(Sequence::create({RotateTo::create(0.5f, Vec3{0.f, 180.f, 0.f}),
                                       RotateTo::create(0.5f, Vec3{0.f, 0.f, 0.f})}));
    lock().releaseAfter(0.8f);
    scheduleOnce(&BusCleaning::texture_change, 0.7f);
    scheduleOnce(&ToolTray::appreciate_sound, 0.7f);
    // The colour stage comes back by itself, so the player can repaint the bus as often as wanted.
    backToAfter(kColourWaits, 0.5f);
    goTo(kPainting);
    lock().hold();
}

void BusCleaning::texture_change(float) {
    nextButton->setScale(1.f);
    playOnce("ParticleSound2.mp3");
    busBody->setTexture(numbered("bus%dSL7.png", colour_));
    addParticles("Full.plist", busFront->getPosition(), 10)->setDuration(0.5f);
}
