/*
 * Runs a classroom scene as a chain of touch tasks: wiping, binning litter, soaping, mending a
 * chair and a globe, then clearing wall dust, floor dirt and a crack. Two tables drive it: kTools
 * gives each tray tool its place and hint, and kStages ties each stage to the sprite it picks and
 * the step it runs. A step tests the held sprite against its targets, counts finished items, and
 * at the end calls endTask with the next stage and the tools to swap. Sprite opacity doubles as
 * task state (kWaiting, kInHand, kDone, or a fade down to kClean), so changing an opacity can
 * change the flow.
 */
#include "rooms/school/SchoolCleaning.h"

#include "app/design.h"
#include "app/scene_of.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "rooms/frame/building.h"

using namespace eng;
using room_frame::numbered;
using room_frame::playOnce;
using tooltray::addPicture;
using tooltray::at;
using tooltray::beside;
using tooltray::besideTray;
using tooltray::kClean;
using tooltray::Kind;

namespace {

constexpr tooltray::Frame kFrame{
    .name = "SchoolCleaning",
    .background = "BG_6.png",
    .nextShownFromStart = false,
    .nextZ = 0,
    .nextWhichLevel = 7,
    .nextLevelSelected = 7,
    .colliderScale = 0.7f,
};

// Design points, mapped by tooltray::at.
constexpr Vec2 kMiddle{384, 512};
constexpr Vec2 kWallCrackAt{169, 839};
constexpr Vec2 kWallDustAt[] = {{147, 679}, {619, 950}, {627, 756}};
constexpr Vec2 kBoardDirtAt{384, 837};
constexpr Vec2 kDusterAt{527, 722};
constexpr Vec2 kBrokenGlobeAt{274, 628};
constexpr Vec2 kTableAt[] = {{123, 315}, {399, 315}, {659, 315}};
constexpr Vec2 kChairAt[] = {{91, 280}, {687, 283}};
constexpr Vec2 kBrokenChairAt{327, 188};
// closeChair() moves the broken chair's own sprite here when it swaps in the mended picture, so
// one sprite serves both states.
constexpr Vec2 kFixedChairAt{397, 277};
constexpr Vec2 kFloorDirtAt[] = {{614, 137}, {518, 409}, {561, 396},
                                 {115, 434}, {221, 117}, {621, 152}};
constexpr Vec2 kLitterAt[] = {{68, 630}, {257, 310}, {146, 374}, {602, 377}, {422, 102},
                              {73, 164}, {212, 73},  {701, 87},  {451, 375}, {376, 437}};
// The five given first and the one given last lie where the tables and
// chairs stand; the others are grouped so that the sponge held still over
// a group reaches every spot in it.
constexpr Vec2 kFoamAt[SchoolCleaning::kFoamSpots] = {
    {64, 374},  {107, 377}, {153, 376}, {170, 351}, {129, 339}, {90, 352},  {145, 362},
    {85, 235},  {110, 240}, {135, 245}, {160, 235}, {100, 262}, {148, 265}, {355, 340},
    {380, 355}, {405, 345}, {430, 360}, {445, 340}, {370, 372}, {355, 240}, {380, 255},
    {410, 235}, {440, 250}, {365, 265}, {425, 268}, {615, 340}, {640, 365}, {680, 340},
    {700, 360}, {625, 372}, {615, 240}, {640, 255}, {670, 232}, {700, 250}, {625, 268},
    {690, 270}, {235, 290}, {260, 310}, {285, 295}, {530, 300}, {652, 348}};

// Tray places; a tool waits beside its tray place until it first comes.
constexpr Vec2 kTowelTray{699, 513};
constexpr Vec2 kBinTray{697, 515};
constexpr Vec2 kLegTray{338, 208};
constexpr Vec2 kNeedleTray{551, 228};
constexpr Vec2 kGlobePanelTray{384, 73};
// Subtracted after at() has mapped a point, so it is not scaled with the design. The panel, its
// thumbnails and tool 6's away offset all use this one value, which keeps the thumbnails in place
// on the panel as it rises and drops.
constexpr float kGlobePanelDrop = 500.f;  // raw
constexpr Vec2 kCleanerTray{656, 503};
constexpr Vec2 kPaintTray{633, 472};

// In the chair popup.
constexpr Vec2 kLegShadowAt{422, 376};
constexpr Vec2 kLegFittedAt{422, 381};
// A cut and its stitch mark share one point, so the mark appears right over the cut. Index k links
// kCutAt, stitchMarks and kStitchPath; keep the three in the same order.
constexpr Vec2 kCutAt[] = {{281, 689}, {419, 663}};
// The needle's run along each cut: the first point, then six more.
constexpr Vec2 kStitchPath[2][7] = {
    {{345, 727}, {331, 734}, {352, 739}, {341, 756}, {362, 762}, {359, 784}, {374, 790}},
    {{455, 727}, {457, 740}, {471, 727}, {487, 738}, {499, 728}, {512, 736}, {525, 730}}};
constexpr Vec2 kLegClosesTo{384, 512};

// In the globe popup and on its panel.
constexpr Vec2 kBigGlobeAt{384, 777};
// Entry i belongs with kGlobeThumbAt[i] and with the pictures numbered i + 1, so reordering one
// list means reordering the other.
constexpr Vec2 kGlobeTargetAt[] = {{424, 914}, {445, 846}, {440, 766}, {329, 747},
                                   {273, 807}, {333, 841}, {317, 914}};
constexpr Vec2 kGlobeThumbAt[] = {{106, 52}, {176, 50}, {259, 55}, {341, 54},
                                  {451, 54}, {536, 54}, {637, 57}};
constexpr float kGlobeThumbScale = 0.7f;
// A parking place far from the other points here. The full-size pieces are built on it, and
// closeGlobe() sends pieces and thumbnails away to it.
constexpr Vec2 kGlobeAway{2000, 2000};

// The tool numbers are those of kTools: 2 is the bin and 3 the sponge that follows it.
constexpr tooltray::LitterTask kLitterTask{.binTool = 2,
                                           .nextTool = 3,
                                           .waits = SchoolCleaning::kLitterWaits,
                                           .bridge = SchoolCleaning::kSpongeWaits,
                                           .dropAt = {679, 574},
                                           .sinksTo = {669, 481}};

// Tap hints between tasks.
constexpr Vec2 kBrokenChairHint{321, 137};
constexpr Vec2 kBrokenGlobeHint{266, 635};
// Used both when the towel comes back and when it is let go during the foam task; sharing the pair
// keeps the two hints the same.
constexpr Vec2 kSecondTowelHint[] = {{695, 446}, {381, 299}};
constexpr Vec2 kBoardHint[] = {{535, 716}, {382, 840}};

// The end celebration, at z 10.
constexpr Vec2 kOkIconAt{392, 512};
constexpr Vec2 kStarsAt{512, 512};
constexpr Vec2 kMoreStarsAt{377, 427};

// The bar, per working move or finished item.
constexpr float kWipeStep = 0.4f;
constexpr float kFoamStep = 0.0625390869292683f;
constexpr float kWallDustStep = 0.13f;
// Foam wiped by a move loses this much.
constexpr std::uint8_t kFoamLoss = 5;
// The test comes before the loss: a spot at 60 still drops by 5 to 55, and the next contact finds
// 55 and finishes it. Since 5 is only taken from 60 or more, the unsigned value cannot wrap below
// 0.
constexpr std::uint8_t kFoamGone = 60;
// Added to the touch point, so the area that picks up dirt lies 50 to the left of the finger and
// 50 below it.
constexpr Vec2 kNozzleProbe{-50, -50};  // raw

constexpr tooltray::Soap kSoap{.contacts = SchoolCleaning::kContactsToSoap,
                               .barStep = 2.43f,
                               .shownScale = 1.f,
                               .beatScale = 0.9f};

// The numbers are the ones used by toolNodes(), ToolCome() and the toolOut and toolCome fields, so
// they must agree everywhere. Only the leg sets goesOut to false: it stays fitted in the chair
// until closeChair() shrinks it. The duster has no entry because it is picked up from the room and
// not from the tray.
constexpr tooltray::Tool kTools[] = {
    {.number = 1,
     .tray = {kTowelTray},
     .away = beside(kTowelTray),
     .hintStart = {713, 440},
     .hintEnd = {507, 441},
     .barOnCome = true,
     .barOnOut = true},
    {.number = 2,
     .tray = {kBinTray},
     .away = beside(kBinTray),
     .hintStart = {149, 314},
     .hintEnd = {682, 491}},
    {.number = 3,
     .tray = {kBinTray},
     .away = beside(kBinTray),
     .hintStart = {688, 459},
     .hintEnd = {394, 301},
     .barOnCome = true,
     .barOnOut = true},
    {.number = 4,
     .tray = {kLegTray},
     .away = beside(kLegTray),
     .hintStart = {350, 149},
     .hintEnd = {439, 348},
     .goesOut = false},
    {.number = 5,
     .tray = {kNeedleTray},
     .away = beside(kNeedleTray),
     .hintStart = {562, 173},
     .hintEnd = {423, 603}},
    {.number = 6,
     .tray = {kGlobePanelTray},
     .away = {kGlobePanelTray, {0.f, -kGlobePanelDrop}},
     .hintStart = {106, 52},
     .hintEnd = {424, 914}},
    {.number = 7,
     .tray = {kCleanerTray},
     .away = beside(kCleanerTray),
     .hintStart = {652, 521},
     .hintEnd = {622, 753},
     .barOnCome = true,
     .barOnOut = true,
     .outSeconds = 1.f},
    {.number = 8,
     .tray = {kCleanerTray},
     .away = beside(kCleanerTray),
     .hintStart = {656, 503},
     .hintEnd = {614, 137},
     .outSeconds = 1.f},
    {.number = 9,
     .tray = {kPaintTray},
     .away = beside(kCleanerTray),
     .hintStart = {633, 472},
     .hintEnd = {169, 839},
     .barOnCome = true,
     .barOnOut = true,
     .outSeconds = 1.f},
};

}  // namespace

using tooltray::extra;
using tooltray::sprite;
using tooltray::step;
using tooltray::test;

// Each WaitsForTool stage stands directly before the Works stage that uses its tool. The towel is
// picked in two stages, for the table and for the foam, and the stage decides which step it runs.
// Where tool differs from picks, as with the duster, one sprite is touched and another is dragged.
const tooltray::Stage SchoolCleaning::kStages[] = {
    {.number = kTowelForTable,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&SchoolCleaning::towel),
     .loop = "towel_clean.mp3"},
    {.number = kWipingTable,
     .kind = Kind::Works,
     .moved = step(&SchoolCleaning::wipeMainTable),
     .release = {.hintStart = {713, 440},
                 .hintEnd = {507, 441},
                 .handWhen = test(&SchoolCleaning::mainTableDirty)}},
    {.number = kLitterWaits,
     .kind = Kind::WaitsForTouch,
     .began = step(&SchoolCleaning::takeLitter)},
    {.number = kDraggingLitter,
     .kind = Kind::Works,
     .moved = step(&SchoolCleaning::dragLitter),
     .release = {.hintStart = {149, 314},
                 .hintEnd = {682, 491},
                 .then = extra(&SchoolCleaning::litterBack)}},
    {.number = kSpongeWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&SchoolCleaning::sponge),
     .loop = "rubbing_soap.mp3"},
    {.number = kSoaping,
     .kind = Kind::Works,
     .moved = step(&SchoolCleaning::soap),
     .release = {.hintStart = {688, 459}, .hintEnd = {394, 301}}},
    {.number = kTowelForFoam,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&SchoolCleaning::towel),
     .loop = "towel_clean.mp3"},
    {.number = kWipingFoam,
     .kind = Kind::Works,
     .moved = step(&SchoolCleaning::wipeFoam),
     .release = {.hintStart = kSecondTowelHint[0], .hintEnd = kSecondTowelHint[1]}},
    {.number = kBrokenChairWaits,
     .kind = Kind::WaitsForTouch,
     .began = step(&SchoolCleaning::openChairPopup)},
    {.number = kChairLegWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&SchoolCleaning::chairLeg),
     .began = step(&SchoolCleaning::showLegShadow)},
    {.number = kDraggingLeg,
     .kind = Kind::Works,
     .moved = step(&SchoolCleaning::fitLeg),
     .release = {.hintStart = {350, 149},
                 .hintEnd = {439, 348},
                 .handWhen = test(&SchoolCleaning::always)}},
    {.number = kNeedleWaits, .kind = Kind::WaitsForTool, .picks = sprite(&SchoolCleaning::needle)},
    {.number = kStitching,
     .kind = Kind::Works,
     .moved = step(&SchoolCleaning::stitch),
     .release = {.hintStart = {562, 173}, .hintEnd = {423, 603}}},
    {.number = kStitchRunning, .kind = Kind::Bridge},
    {.number = kDusterWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&SchoolCleaning::dusterThumb),
     .tool = sprite(&SchoolCleaning::duster),
     .loop = "towel_use.mp3",
     .began = step(&SchoolCleaning::swapInDuster)},
    {.number = kWipingBoard,
     .kind = Kind::Works,
     .moved = step(&SchoolCleaning::wipeBoard),
     .release = {.hintStart = kBoardHint[0],
                 .hintEnd = kBoardHint[1],
                 .handWhen = test(&SchoolCleaning::boardDirty),
                 .then = extra(&SchoolCleaning::dusterBack)}},
    {.number = kGlobeWaits,
     .kind = Kind::WaitsForTouch,
     .began = step(&SchoolCleaning::touchGlobe)},
    {.number = kDraggingGlobePiece,
     .kind = Kind::Works,
     .moved = step(&SchoolCleaning::fitGlobePiece),
     .release = {.hintStart = {106, 52},
                 .hintEnd = {424, 914},
                 .then = extra(&SchoolCleaning::globePieceBack)}},
    {.number = kDustCleanerWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&SchoolCleaning::dustCleaner),
     .loop = "towel_use.mp3",
     .began = step(&SchoolCleaning::showRings)},
    {.number = kCleaningWallDust,
     .kind = Kind::Works,
     .moved = step(&SchoolCleaning::cleanWallDust),
     .release = {.hintStart = {652, 521},
                 .hintEnd = {622, 753},
                 .then = extra(&SchoolCleaning::hideRings)}},
    {.number = kNozzleWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&SchoolCleaning::nozzle),
     .loop = "dryer_new.mp3"},
    // The vacuum counts in the floor-dirt counter, so the task counter stays
    // 0 and the hand always comes back.
    {.number = kVacuuming,
     .kind = Kind::Works,
     .moved = step(&SchoolCleaning::vacuum),
     .release = {.hintStart = {656, 503}, .hintEnd = {614, 137}}},
    {.number = kPaintWaits,
     .kind = Kind::WaitsForTool,
     .picks = sprite(&SchoolCleaning::wallPaint),
     .loop = "Dravik_color_paint.mp3"},
    {.number = kPainting,
     .kind = Kind::Works,
     .moved = step(&SchoolCleaning::paintCrack),
     .release = {.hintStart = {633, 472},
                 .hintEnd = {169, 839},
                 .handWhen = test(&SchoolCleaning::crackOpen),
                 .handDelay = 1.f}},
    {.number = kFinished, .kind = Kind::Bridge},
};

Scene* SchoolCleaning::createScene() {
    return sceneOf<SchoolCleaning>();
}

SchoolCleaning* SchoolCleaning::create() {
    return makeNode<SchoolCleaning>();
}

std::span<const tooltray::Tool> SchoolCleaning::tools() const {
    return kTools;
}

std::span<const tooltray::Stage> SchoolCleaning::stages() const {
    return kStages;
}

// --- set-up ------------------------------------------------------------------------

bool SchoolCleaning::init() {
    // If the frame cannot be set up, nothing is built and the failure goes back to the caller. The
    // build steps then add pictures from back to front: the room, the chair popup and its tools,
    // the globe popup and its pieces, the last tools.
    if (!beginSetUp(kFrame)) return false;
    buildRoom();
    buildChairTask();
    buildGlobeTask();
    buildLastTools();
    return endSetUp();
}

void SchoolCleaning::buildRoom() {
    const float s = design::uniform();
    wallCrack = addPicture(this, "wall_crack_00.png", at(kWallCrackAt), s);
    for (int i = 0; i < kWallDusts; ++i) {
        // Arrays count from 0 but picture files from 1, so index 0 loads wall_dust1.png. The other
        // numbered pictures follow the same rule.
        wallDusts[i] = addPicture(this, numbered("wall_dust%d.png", i + 1), at(kWallDustAt[i]), 1);
    }
    // A loop of its own, so that every ring is added after all the dust spots.
    for (int i = 0; i < kWallDusts; ++i) redRings[i] = tooltray::addRing(this, at(kWallDustAt[i]));
    boardDirt = addPicture(this, "Board-Dirt.png", at(kBoardDirtAt), s);
    dusterThumb = addPicture(this, "duster_thumb.png", at(kDusterAt), s);
    mainTable = addPicture(this, "main_table.png", at(kMiddle), s);
    // In spite of its file name, this is the layer that gets wiped: wipeMainTable() rubs it and
    // mainTableDirty() reads its opacity, while mainTable stays underneath.
    mainTableOverlay = addPicture(this, "main_table_clean.png", at(kMiddle), s);
    brokenGlobe = addPicture(this, "globe_broken.png", at(kBrokenGlobeAt), s);
    for (int i = 0; i < 3; ++i) {
        tables[i] = addPicture(this, numbered("table%d.png", i + 1), at(kTableAt[i]), 1);
        tableDirt[i] = addPicture(this, numbered("table%d_dirt.png", i + 1), at(kTableAt[i]), 1);
    }
    for (int i = 0; i < 2; ++i) {
        chairs[i] = addPicture(this, numbered("chair_%d.png", i + 1), at(kChairAt[i]), 1);
        chairDirt[i] = addPicture(this, numbered("chair%d_dirt.png", i + 1), at(kChairAt[i]), 1);
    }
    brokenChair = addPicture(this, "Chair-broken.png", at(kBrokenChairAt), s);
    for (int i = 0; i < kFloorDirts; ++i) {
        // Built at scale 1 and not at s, because vacuum() accepts a spot only while both its
        // scales are exactly 1.
        floorDirt[i] =
            addPicture(this, numbered("Floor-Dirt%d.png", i + 1), at(kFloorDirtAt[i]), 1);
    }
    binClosed = addPicture(this, "dustbin_closed.png", besideTray(kBinTray), s);
    binOpen = addPicture(this, "dustbin_open.png", besideTray(kBinTray), s);
    binOpen->setVisible(false);
    for (int i = 0; i < kLitter; ++i) {
        litterPieces[i] =
            addPicture(this, numbered("classroom_waste%d.png", i + 1), at(kLitterAt[i]), 1);
    }
    for (int i = 0; i < kLitter; ++i) sparkles[i] = tooltray::addSparkle(this, at(kLitterAt[i]));
    // Given a higher z than the rest of the bin, so that a piece of litter can sink behind the
    // bin's front.
    binFront = addPicture(this, "dustbin_front.png", besideTray(kBinTray), s, 2);
    binFront->setVisible(false);
    for (int i = 0; i < kFoamSpots; ++i) {
        // At scale 0 a spot exists but cannot be seen; it shows only once the sponge has worked on
        // it.
        foam[i] = addPicture(this, "foam.png", at(kFoamAt[i]), 0);
        foam[i]->setOpacity(kInHand);
    }
}

void SchoolCleaning::buildChairTask() {
    const float s = design::uniform();
    towel = addPicture(this, "cleaning_towel.png", besideTray(kTowelTray), s);
    sponge = addPicture(this, "Spondge.png", besideTray(kTowelTray), s);
    // The chair, cuts, marks and leg shadow are children of the popup, while the leg, needle and
    // duster belong to the room and are added after it. A popup child's position therefore goes
    // through inRoom() before it is used for an effect in the room.
    chairPopup = room_frame::addPopup(this);
    for (const char* file : {"popup_bg.png", "panel.png", "chair.png"}) {
        addPicture(chairPopup, file, at(kMiddle), s);
    }
    legShadow = addPicture(chairPopup, "chair_leg_shadow.png", at(kLegShadowAt), s);
    // Shown by showLegShadow() when the leg is first picked up; fitLeg() uses it as the target.
    legShadow->setVisible(false);
    for (int i = 0; i < 2; ++i) {
        cuts[i] = addPicture(chairPopup, numbered("cut%d.png", i + 1), at(kCutAt[i]), 1);
    }
    for (int i = 0; i < 2; ++i) {
        stitchMarks[i] = addPicture(chairPopup, numbered("stich%d.png", i + 1), at(kCutAt[i]), 1);
        stitchMarks[i]->setVisible(false);
    }
    chairLeg = addPicture(this, "chair_leg.png", besideTray(kLegTray), s);
    needle = addPicture(this, "needle_use.png", besideTray(kNeedleTray), s);
    // Stands hidden exactly where its thumbnail is, so swapInDuster() can exchange the two without
    // a jump.
    duster = addPicture(this, "duster_use.png", at(kDusterAt), s);
    duster->setVisible(false);
}

void SchoolCleaning::buildGlobeTask() {
    const float s = design::uniform();
    globePopup = room_frame::addPopup(this);
    addPicture(globePopup, "globe_bg.png", at(kMiddle), s);
    bigGlobe = addPicture(globePopup, "globe_big_back.png", at(kBigGlobeAt), s);
    for (int i = 0; i < kGlobePieces; ++i) {
        globeTargets[i] =
            addPicture(globePopup, numbered("GlobeUse%d.png", i + 1), at(kGlobeTargetAt[i]), 1);
        // Visibility is state here: a hidden target is still empty, and fitGlobePiece() refuses
        // one that already shows.
        globeTargets[i]->setVisible(false);
    }
    const Vec2 drop{0.f, kGlobePanelDrop};
    // The panel and thumbnails start lowered by the same raw amount, ready to rise together as
    // tool 6.
    globePanel = addPicture(this, "Globepanel.png", at(kGlobePanelTray) - drop, s);
    for (int i = 0; i < kGlobePieces; ++i) {
        globeThumbs[i] = addPicture(this, numbered("GlobeThumb%d.png", i + 1),
                                    at(kGlobeThumbAt[i]) - drop, kGlobeThumbScale);
    }
    for (int i = 0; i < kGlobePieces; ++i) {
        // The same picture as the target, but a child of the room, so it can be dragged from the
        // panel across the popup.
        globePieces[i] = addPicture(this, numbered("GlobeUse%d.png", i + 1), kGlobeAway, 1);
        globePieces[i]->setVisible(false);
    }
}

void SchoolCleaning::buildLastTools() {
    const float s = design::uniform();
    dustCleaner = addPicture(this, "Dust-cleaner.png", besideTray(kCleanerTray), s);
    // Attached to the cleaner, so the dust follows the tool and needs no positioning while it is
    // dragged.
    dustParticle = tooltray::addDustParticle(dustCleaner);
    nozzle = addPicture(this, "Vaccum-cleaner.png", besideTray(kCleanerTray), s);
    wallPaint = addPicture(this, "Wall-paint.png", besideTray(kPaintTray), s);
}

// --- the tray ----------------------------------------------------------------------

std::vector<Node*> SchoolCleaning::toolNodes(int n) {
    switch (n) {
        case 1:
            return {towel};
        case 2:
            return {binClosed, binOpen, binFront};
        case 3:
            return {sponge};
        case 4:
            return {chairLeg};
        case 5:
            return {needle};
        case 6: {
            // The thumbnails ride with their panel while they stand on it.
            std::vector<Node*> nodes{globePanel};
            // When the panel leaves after the last piece, every thumbnail is kDone and the panel
            // goes alone; closeGlobe() then parks the thumbnails.
            for (Sprite* thumb : globeThumbs) {
                if (thumb->getOpacity() != kDone) nodes.push_back(thumb);
            }
            return nodes;
        }
        case 7:
            return {dustCleaner};
        case 8:
            return {nozzle};
        case 9:
            return {wallPaint};
        default:
            return {};
    }
}

void SchoolCleaning::onToolCome(int n) {
    // The towel's second visit points at the foam rather than the table.
    if (n == 1 && stageCounter() != kTowelForTable) {
        setHint(kSecondTowelHint[0], kSecondTowelHint[1]);
    }
    // cleanWallDust() waits for the count to equal kWallDusts exactly, so a count carried over
    // from the globe pieces must not be left standing. For the vacuum, the count stays at the 0
    // set here.
    if (n == 7 || n == 8) taskCount() = 0;
}

void SchoolCleaning::onToolOut(int n) {
    // The popups close when their last tool leaves and not when the last item is done. The needle
    // leaves after 3 s, which leaves room for the final mark at 2 s and its effect at 2.3 s.
    if (n == 5) closeChair();
    if (n == 6) closeGlobe();
}

tooltray::Litter SchoolCleaning::litter() {
    return {.task = &kLitterTask,
            .pieces = litterPieces,
            .sparkles = sparkles,
            .bin = {.closed = binClosed, .open = binOpen, .front = binFront}};
}

// --- task 1: the main table ----------------------------------------------------------

void SchoolCleaning::wipeMainTable(Vec2) {
    // rub() has to come first, since it does the wiping for this move and its result tells whether
    // the towel touched at all. The rest runs only on the move that brings the layer down to
    // kClean.
    if (!rub(towel, mainTableOverlay, kWipeStep) || mainTableDirty()) return;
    fillBar();
    burstAt("bag_particles.plist", mainTableOverlay->getPosition());
    // Clears the faint remainder that kClean still allows.
    mainTableOverlay->setOpacity(0);
    endTask(kLitterWaits, {.toolOut = 1,
                           .outAfter = 0.5f,
                           .toolCome = 2,
                           .comeAfter = 1.f,
                           .returnSeconds = 0.3f,
                           .afterReturn = true});
}

// Also decides whether the hand hint returns when the towel is let go, so a finished table brings
// no hint.
bool SchoolCleaning::mainTableDirty() const {
    return mainTableOverlay->getOpacity() > kClean;
}

// --- task 3: soap ----------------------------------------------------------------------

void SchoolCleaning::soap(Vec2) {
    soapFoam(sponge, foam, contacts_, kSoap);
    // soapFoam() works on all the spots, and the task ends only when the count reaches every one
    // of them.
    if (taskCount() != kFoamSpots) return;
    endTask(
        kTowelForFoam,
        {.toolOut = 3, .outAfter = 0.5f, .toolCome = 1, .comeAfter = 1.f, .returnSeconds = 0.3f});
    // Hidden only now that the foam covers the furniture, so the dirt is already gone when the
    // towel wipes the foam away.
    for (Sprite* dirt : tableDirt) dirt->setVisible(false);
    for (Sprite* dirt : chairDirt) dirt->setVisible(false);
}

// --- task 4: foam --------------------------------------------------------------------

void SchoolCleaning::wipeFoam(Vec2) {
    for (Sprite* spot : foam) {
        // Rotation serves as the done flag: a finished spot is turned to 1 and skipped from then
        // on, so it cannot be counted twice.
        if (!meet(towel, spot) || spot->getRotation() != 0.f) continue;
        resumeLoop();
        if (spot->getOpacity() < kFoamGone) {
            ++taskCount();
            spot->setRotation(1.f);
            // Ends any animation still running on the spot before it is blanked.
            spot->stopAllActions();
            spot->setOpacity(0);
            continue;
        }
        spot->setOpacity(spot->getOpacity() - kFoamLoss);
        addToBar(kFoamStep);
        // Each spot bubbles once, on its way out.
        const std::uint8_t o = spot->getOpacity();
        // A contact takes 5 and the band is 21 values wide, so a spot fading from above 120 cannot
        // jump over it. Several contacts land inside, for instance at 120, 115 and 110, and the
        // tag lets only the first one add bubbles.
        if (o >= 100 && o <= 120 && spot->getTag() == 0) {
            spot->setTag(1);
            addParticles("Flying_Bubbles.plist", spot->getPosition());
        }
    }
    if (taskCount() < kFoamWiped) return;
    // The task ends on kFoamWiped finished spots; this clears whatever foam is still showing.
    for (Sprite* spot : foam) spot->setOpacity(0);
    endTask(kBrokenChairWaits,
            {.toolOut = 1, .outAfter = 0.5f, .returnSeconds = 0.3f, .afterReturn = true});
    hideHand();
    // The next stage waits for a tap on the chair, not for a drag, so only a start point is set.
    // The pointer comes at 1.2 s and the lock opens just after it, at 1.4 s.
    setHintStart(kBrokenChairHint);
    scheduleOnce(&ToolTray::Scallhandpointer, 1.2f);
    lock().releaseAfter(1.4f);
}

// --- task 5: the chair ------------------------------------------------------------------

void SchoolCleaning::openChairPopup(Vec2 point) {
    // A touch outside the broken chair is ignored and the stage stays as it is.
    if (!brokenChair->getBoundingBox().containsPoint(point)) return;
    hideHand();
    openPopup(chairPopup);
    after(0.5f, [this] { ToolCome(4); });
    // Keeps touches out while the popup opens and the leg is still to come, half a second later.
    lock().hold();
    goTo(kChairLegWaits);
}

void SchoolCleaning::showLegShadow(Vec2) {
    legShadow->setVisible(true);
}

void SchoolCleaning::fitLeg(Vec2) {
    if (!meet(chairLeg, legShadow)) return;
    // Snaps the leg into place from wherever it met the shadow.
    chairLeg->setPosition(at(kLegFittedAt));
    cheerAt("attrection_star.plist", chairLeg->getPosition());
    // The needle is called directly and not through endTask(), because the leg stays where it is
    // and the chair task goes on.
    ToolCome(5);
    // Ends the drag, so that further finger movement does not pull the fitted leg away.
    letGo();
    goTo(kNeedleWaits);
}

void SchoolCleaning::stitch(Vec2) {
    for (int k = 0; k < 2; ++k) {
        Sprite* mark = stitchMarks[k];
        // The mark counts while hidden: it shows once the needle has run.
        if (!meet(needle, mark) || mark->getOpacity() != kWaiting) continue;
        ++taskCount();
        // Marked before the needle starts its run, so a later move cannot count the same cut
        // again.
        mark->setOpacity(kDone);
        const Vec2 markAt = inRoom(mark);
        after(2.3f, [this, markAt] { cheerAt("okicon.plist", markAt); });
        sewAlong(needle, kStitchPath[k]);
        // The mark appears as the needle's 2 s run ends, and the cheer follows at 2.3 s.
        showAfter(mark, 2.f);
        letGo();
        // The second stitch ends the task. After the first, the stage rests in kStitchRunning for
        // 2 s, then the needle can be picked again, and the lock holds until 2.6 s so that the
        // cheer has begun.
        if (taskCount() > 1) {
            endTask(kDusterWaits,
                    {.toolOut = 5, .outAfter = 3.f, .appreciate = false, .fillBar = false});
        } else {
            goTo(kStitchRunning);
            backToAfter(kNeedleWaits, 2.f);
            lock().releaseAfter(2.6f);
        }
    }
}

void SchoolCleaning::closeChair() {
    hideHand();
    setHint(kBoardHint[0], kBoardHint[1]);
    scheduleOnce(&ToolTray::callhandpointer, 1.5f);
    closePopupAfterASecond(chairPopup);
    // The leg is a child of the room, so closing the popup does not take it along. It waits the
    // same second as the popup, then shrinks towards the middle of the screen.
    chairLeg->runAction(
        Sequence::create({DelayTime::create(1.f),
                          Spawn::create({EaseBackIn(ScaleTo::create(0.5f, 0.f)),
                                         EaseBackIn(MoveTo::create(0.5f, at(kLegClosesTo)))})}));
    // Changed while the popup still covers the room, so the mended chair is already there when the
    // popup closes.
    brokenChair->setPosition(at(kFixedChairAt));
    brokenChair->setTexture("Chair-Fixed.png");
    // The duster is no tray tool, so no entry in kTools brings the bar in for it; this call does,
    // and wipeBoard() sends it off again.
    scheduleOnce(&ToolTray::progressbar_Come, 1.f);
    // Just past the leg's closing animation, which ends at 1 + 0.5 = 1.5 s.
    lock().releaseAfter(1.6f);
}

// --- task 6: the board ------------------------------------------------------------------

void SchoolCleaning::swapInDuster(Vec2) {
    dusterThumb->setVisible(false);
    duster->setVisible(true);
}

void SchoolCleaning::wipeBoard(Vec2) {
    if (!rub(duster, boardDirt, kWipeStep) || boardDirty()) return;
    burstAt("bag_particles.plist", boardDirt->getPosition());
    boardDirt->setOpacity(0);
    // No tool is named, because nothing leaves the tray or comes to it; the duster, the bar and
    // the lock are handled by the lines below.
    endTask(kGlobeWaits, {});
    scheduleOnce(&ToolTray::progressbar_go, 0.1f);
    // The duster glides back to where it was picked up and hides after 0.5 s, at the moment its
    // thumbnail shows again. The lock opens at 0.6 s, after the exchange.
    duster->runAction(
        Sequence::create({EaseBackInOut(MoveTo::create(0.5f, pickUpPosition())), Hide::create()}));
    showAfter(dusterThumb, 0.5f);
    lock().releaseAfter(0.6f);
    hideHand();
    setHintStart(kBrokenGlobeHint);
    scheduleOnce(&ToolTray::Scallhandpointer, 0.5f);
}

bool SchoolCleaning::boardDirty() const {
    return boardDirt->getOpacity() > kClean;
}

// Runs when the duster is let go with the board unfinished, and puts the thumbnail back so that it
// can be picked again.
void SchoolCleaning::dusterBack() {
    hideAfter(duster, 0.5f);
    showAfter(dusterThumb, 0.5f);
}

// --- task 7: the globe ------------------------------------------------------------------

void SchoolCleaning::touchGlobe(Vec2 point) {
    // The broken globe answers one tap: it opens the popup and brings the
    // pieces; from then on touches take thumbnails.
    if (brokenGlobe->getOpacity() == kWaiting) {
        if (!brokenGlobe->getBoundingBox().containsPoint(point)) return;
        openPopup(globePopup);
        after(0.5f, [this] { ToolCome(6); });
        // Marks the globe as opened: it no longer equals kWaiting, so later touches skip this
        // branch and look for thumbnails.
        brokenGlobe->setOpacity(kInHand);
        lock().hold();
        return;
    }
    int taken = -1;
    // The loop does not stop at the first hit, so if two thumbnails lie under the finger the one
    // with the higher index is taken.
    for (int i = 0; i < kGlobePieces; ++i) {
        const Sprite* thumb = globeThumbs[i];
        if (thumb->getBoundingBox().containsPoint(point) && thumb->getOpacity() == kWaiting) {
            taken = i;
        }
    }
    if (taken < 0) return;
    hideHand();
    playOnce("button_touch.mp3");
    // Counts from 1, like the picture files: the thumbnail at index 2 gives 3. fitGlobePiece() and
    // globePieceBack() take 1 off again.
    globeIndex_ = taken + 1;
    Sprite* thumb = globeThumbs[taken];
    // The full-size piece starts where the thumbnail stands and replaces it under the finger.
    takeInHand(globePieces[taken], thumb->getPosition());
    thumb->setVisible(false);
    globePieces[taken]->setVisible(true);
    // Stops the thumbnail from being taken again and is the state fitGlobePiece() requires before
    // it accepts the piece.
    thumb->setOpacity(kInHand);
    lock().hold();
    goTo(kDraggingGlobePiece);
}

void SchoolCleaning::fitGlobePiece(Vec2) {
    const int k = globeIndex_ - 1;
    Sprite* piece = globePieces[k];
    Sprite* target = globeTargets[k];
    Sprite* thumb = globeThumbs[k];
    // A piece is compared only with its own target, so passing over another gap does nothing. The
    // other two checks keep a piece that is already placed from counting again.
    if (!meet(piece, target) || target->isVisible() || thumb->getOpacity() != kInHand) return;
    // Also takes the thumbnail out of toolNodes(), so it no longer moves with the panel.
    thumb->setOpacity(kDone);
    const Vec2 targetAt = inRoom(target);
    after(0.5f, [this, targetAt] { cheerAt("attrection_star.plist", targetAt); });
    ++taskCount();
    piece->setVisible(false);
    // The dragged piece vanishes and the target grows from nothing in its place. Shrinking it must
    // come after meet(), which needs the target at its full size.
    target->setScale(0.f);
    target->setVisible(true);
    target->runAction(EaseBackOut(ScaleTo::create(0.5f, 1.f)));
    letGo();
    if (taskCount() == kGlobePieces) {
        endTask(kDustCleanerWaits, {.toolOut = 6,
                                    .outAfter = 1.f,
                                    .toolCome = 7,
                                    .comeAfter = 1.5f,
                                    .appreciate = false,
                                    .fillBar = false});
        return;
    }
    // A resting stage for half a second: touchGlobe() does not run in it, so no new thumbnail can
    // be taken while the target grows. The lock lasts slightly longer, until the globe stage is
    // back.
    goTo(kDustCleanerWaits);
    backToAfter(kGlobeWaits, 0.5f);
    lock().releaseAfter(0.6f);
}

// A piece let go away from its target is hidden after 0.5 s as its thumbnail shows again; kWaiting
// lets touchGlobe() take it once more.
void SchoolCleaning::globePieceBack() {
    Sprite* thumb = globeThumbs[globeIndex_ - 1];
    hideAfter(globePieces[globeIndex_ - 1], 0.5f);
    showAfter(thumb, 0.5f);
    thumb->setOpacity(kWaiting);
}

void SchoolCleaning::closeGlobe() {
    // The separate pieces give way to a single picture of the whole globe, set on bigGlobe below.
    // The popup stays for another second, so the finished globe can be seen.
    for (Sprite* target : globeTargets) target->setVisible(false);
    for (int i = 0; i < kGlobePieces; ++i) {
        globeThumbs[i]->setPosition(at(kGlobeAway));
        globePieces[i]->setPosition(at(kGlobeAway));
    }
    brokenGlobe->setTexture("globe_fixed.png");
    bigGlobe->setTexture("globe_big_fixed.png");
    closePopupAfterASecond(globePopup);
}

// --- task 8: wall dust ------------------------------------------------------------------

void SchoolCleaning::showRings(Vec2) {
    // Rings appear only over spots that still need cleaning, so picking the cleaner up again does
    // not point at finished ones.
    showRingsOver(redRings, wallDusts,
                  [](const Sprite* dust) { return dust->getOpacity() > kClean; });
}

void SchoolCleaning::cleanWallDust(Vec2) {
    for (int i = 0; i < kWallDusts; ++i) {
        Sprite* dust = wallDusts[i];
        if (!rub(dustCleaner, dust, kWallDustStep)) continue;
        // The dust effect shows while a spot is being rubbed and is turned off when the spot is
        // finished or the cleaner is let go.
        dustParticle->setVisible(true);
        if (dust->getOpacity() > kClean) continue;
        ++taskCount();
        burstAt("attrection_star.plist", dust->getPosition());
        redRings[i]->setVisible(false);
        pauseLoop();
        dustParticle->setVisible(false);
        // Clears what kClean leaves, which also keeps showRings() from ringing this spot again.
        dust->setOpacity(0);
        appreciateSoon();
    }
    if (taskCount() != kWallDusts) return;
    dustParticle->setVisible(false);
    // Praise is off here because each spot has already earned its own through appreciateSoon().
    endTask(kNozzleWaits, {.toolOut = 7,
                           .outAfter = 1.f,
                           .toolCome = 8,
                           .comeAfter = 1.f,
                           .returnSeconds = 0.5f,
                           .appreciate = false});
}

void SchoolCleaning::hideRings() {
    dustParticle->setVisible(false);
    hideAll(redRings);
}

// --- task 9: the floor -------------------------------------------------------------------

void SchoolCleaning::vacuum(Vec2 point) {
    // The collider is tested in place of the nozzle picture, so dirt goes only when the probe
    // point reaches it and not when any part of the picture does.
    collider->setPosition(point + kNozzleProbe);
    for (Sprite* dirt : floorDirt) {
        // A spot must be untouched: full scale and kWaiting. One that is already shrinking fails
        // both tests, so it is counted once.
        if (!meet(collider, dirt) || dirt->getScaleX() != 1.f || dirt->getScaleY() != 1.f ||
            dirt->getOpacity() != kWaiting) {
            continue;
        }
        resumeLoop();
        ++floorDirt_;
        dirt->runAction(ScaleTo::create(0.2f, 0.f));
        dirt->setOpacity(kDone);
    }
    if (floorDirt_ < kFloorDirts) return;
    // Resetting the count also keeps the task from ending twice: a further move finds 0, which is
    // below kFloorDirts, and returns above.
    floorDirt_ = 0;
    endTask(kPaintWaits, {.toolOut = 8,
                          .outAfter = 0.5f,
                          .toolCome = 9,
                          .comeAfter = 1.f,
                          .returnSeconds = 0.5f,
                          .afterReturn = true,
                          .appreciate = false,
                          .fillBar = false});
}

// --- task 10: the wall crack ---------------------------------------------------------------

void SchoolCleaning::paintCrack(Vec2) {
    if (!rub(wallPaint, wallCrack, kWipeStep)) return;
    const std::uint8_t o = wallCrack->getOpacity();
    // The crack shows its next picture only inside these bands and keeps the
    // last one in between.
    if (o >= 151 && o <= 199) wallCrack->setTexture("wall_crack_01.png");
    // For example, 180 shows picture 01, 130 keeps it, 100 brings 02, 60 keeps that, and 30 brings
    // 03.
    if (o >= 81 && o <= 119) wallCrack->setTexture("wall_crack_02.png");
    if (o >= 21 && o <= 49) wallCrack->setTexture("wall_crack_03.png");
    if (o > kClean) return;
    wallCrack->setOpacity(0);
    burstAt("attrection_star.plist", wallCrack->getPosition());
    endTask(kFinished,
            {.toolOut = 9, .outAfter = 0.5f, .returnSeconds = 0.5f, .afterReturn = true});
    // kFinished has no step of its own, so this timer is what leads on to the celebration and the
    // next button.
    scheduleOnce(&SchoolCleaning::end_particle, 1.f);
}

bool SchoolCleaning::crackOpen() const {
    return wallCrack->getOpacity() > kClean;
}

void SchoolCleaning::end_particle(float) {
    // The button is not shown from the start (see kFrame), so the player can move on only after
    // the last task.
    nextButton->setVisible(true);
    // One pulse takes a second, half down to 0.9 and half back to full size, and repeats without
    // end.
    nextButton->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.5f, 1.f)})));
    celebration_[0] = addParticles("okicon.plist", at(kOkIconAt), 10);
    celebration_[0]->setDuration(5.f);
    celebration_[1] = addParticles("effect_juqing01_star01.plist", at(kStarsAt), 10);
    // A duration of -1 means the emitter runs on without end, while the other two stop after 5 s.
    celebration_[1]->setDuration(-1.f);
    celebration_[2] = addParticles("effect_juqing03_star01.plist", at(kMoreStarsAt), 10);
    celebration_[2]->setDuration(5.f);
    playOnce("Claping.mp3");
    playOnce("cheer.mp3");
}
