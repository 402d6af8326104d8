/*
 * Runs a cleaning level as a chain of eight stages: trash, ball, racket, board, mopping, line
 * painting, foaming and rinsing. The rows of kStages send touches to the current stage's began,
 * moved and released handlers, and the board stage passes them on through a second table,
 * kBoardSteps, chosen by boardStep_. The handler that finishes a stage's last task calls enter,
 * which moves the counter on and runs the next entrance at once, so an entrance carries its own
 * delays while older animations still play. Progress lives largely in the sprites: opacity 255
 * marks an open target and 250 a finished one. A finishing move clears toolHeld_ itself, so the
 * release that follows sends nothing back, and actions running on background_ serve as a lock
 * against new picks.
 */
#include "rooms/school/PlaygroundCleaningViewPlay.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "app/design.h"
#include "app/kit/Hint.h"
#include "app/kit/setting_penal.h"
#include "app/scene_of.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/scene/line_canvas.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"
#include "rooms/frame/building.h"

using namespace eng;
using room_frame::numbered;
// Straight on the player: it plays whatever the panel's sound flag says.
using room_frame::playOnce;
using viewplay::at;
using viewplay::besideAt;

namespace {

// The background named here is used a second time by addPopup, which tints it black to dim the
// room behind a popup.
constexpr viewplay::Frame kFrame{
    .name = "PlaygroundCleaningViewPlay",
    .background = "PlaygroundCleaningViewPlay_Bg.png",
    .firstPlayDelay = -1.f,
    .nextAtSetUp = viewplay::NextButton::Hidden,
    .hintClearing = viewplay::HintClearing::HandAndArrows,
    .dropSound = true,
    .backKey = viewplay::BackKey::SilencesAndStays,
    .particleZ = 99,
    .hintZ = 99,
};

// Design points, mapped by viewplay::at.
constexpr Vec2 kFloorAt{384, 333};
constexpr Vec2 kLineAt{384, 339};
constexpr Vec2 kSeatDirtAt{185, 631};
constexpr Vec2 kNetAt{384, 514};
constexpr Vec2 kBoardAt{636, 774};
constexpr Vec2 kStickerAt{626, 785};
constexpr Vec2 kStandAt{619, 653};
constexpr Vec2 kRingAt{634, 529};
constexpr Vec2 kRingOnBoardAt{602, 747};
constexpr Vec2 kRacketAt{499, 363};
constexpr Vec2 kBallAt{127, 482};
constexpr Vec2 kFoamAt[] = {
    {19, 693},  {17, 674},  {41, 700},  {62, 704},  {89, 706},  {115, 706}, {141, 706}, {167, 706},
    {193, 706}, {219, 706}, {20, 680},  {46, 680},  {72, 680},  {98, 680},  {124, 680}, {150, 680},
    {176, 680}, {202, 680}, {228, 680}, {254, 680}, {280, 680}, {306, 680}, {332, 680}, {20, 650},
    {46, 650},  {72, 650},  {98, 650},  {124, 650}, {150, 650}, {176, 650}, {202, 650}, {228, 650},
    {254, 650}, {280, 650}, {306, 650}, {332, 650}, {20, 620},  {46, 620},  {72, 620},  {98, 620},
    {124, 620}, {150, 620}, {176, 620}, {202, 620}, {228, 620}, {254, 620}, {280, 620}, {306, 620},
    {332, 620}, {20, 590},  {46, 590},  {72, 590},  {98, 590},  {124, 590}, {150, 590}, {176, 590},
    {202, 590}, {228, 590}, {254, 590}, {280, 590}, {306, 590}, {332, 590}, {20, 560},  {46, 560},
    {72, 560},  {98, 560},  {124, 560}, {150, 560}, {176, 560}, {202, 560}, {228, 560}, {254, 560},
    {280, 560}, {306, 560}, {332, 560}};
static_assert(std::size(kFoamAt) == PlaygroundCleaningViewPlay::kFoams);
// Index i goes with picture number i + 1 and with arrow number i + 1, so reordering these points
// moves the pictures but leaves the numbering alone.
constexpr Vec2 kTrashAt[] = {{247, 557}, {48, 397}, {53, 252},  {672, 431}, {293, 369},
                             {355, 55},  {103, 68}, {708, 303}, {144, 689}, {355, 194}};
constexpr Vec2 kBinAt{631, 132};  // waits kBinAway raw points to the right
constexpr float kBinAway = 1500.f;
constexpr float kToolWaitX = 1500.f;  // raw
// The brush and its pot stand 100 raw left and 50 raw above their design points.
constexpr Vec2 kBrushNudge{-100, 50};
// Indexed by kMop, kBrush, kSponge and kShower. Read these through toolHome, which adds the
// brush's nudge; the raw entry for the brush is not where it rests.
constexpr Vec2 kToolHomeAt[] = {{665, 435}, {526, 450}, {665, 403}, {798, -98}};
constexpr Vec2 kPotAt{526, 382};
constexpr float kWaterY = 382;

// Popups, laid over the room at its origin.
constexpr Vec2 kPopupCentre{384, 512};
constexpr Vec2 kAirFillAt{257, 516};
constexpr Vec2 kPumpAt{485, 514};
// Origin and size in design units: x from 545 to 665 and y from 640 to 663 before mapped stretches
// it. A tap has to fall inside this strip, not merely on the pump picture.
constexpr Rect2 kPumpArea{545, 640, 120, 23};
constexpr Vec2 kPumpHint{595, 700};
constexpr Vec2 kPopupRacketAt{384, 514};
constexpr float kRacketScale = 0.74f;
// Neighbours form pairs, one string each: holes 1 and 2, 3 and 4, 5 and 6, 7 and 8. hole_ moves on
// by two for this reason, so the order here decides which holes a string joins.
constexpr Vec2 kHoleAt[] = {{286, 693}, {490, 693}, {278, 591}, {490, 585},
                            {367, 762}, {365, 484}, {439, 755}, {439, 493}};
// Entry i is the finished picture of the string between holes 2i + 1 and 2i + 2, shown when the
// finger has joined them.
constexpr Vec2 kLineOnRacketAt[] = {{386, 698}, {379, 589}, {365, 625}, {437, 625}};
constexpr float kBoardPanelHeight = 0.88f;
constexpr Vec2 kDoneAt{689, 817};
constexpr Vec2 kShadowAt[] = {{382, 666}, {384, 245}, {384, 269},
                              {384, 474}, {384, 619}, {384, 683}};
constexpr Vec2 kPieceAt[] = {{554, 354}, {571, 305}, {571, 305},
                             {622, 463}, {576, 339}, {612, 320}};
constexpr float kFirstPieceScale = 0.8f;
constexpr Vec2 kBoardUseAt{384, 668};
constexpr Vec2 kGlueBarAt{384, 660};
constexpr Vec2 kGlueToolAt{581, 341};
constexpr Vec2 kScrewdriverAt{601, 356};
constexpr Vec2 kScrewAt[] = {{547, 318}, {600, 318}};
constexpr Vec2 kScrewHoleAt[] = {{344, 700}, {434, 700}};
constexpr Vec2 kDriveAt[] = {{425, 768}, {516, 766}};
// The glue tool's three stops: the start of the bar, its far end, and a point far to the right
// where it leaves the popup.
constexpr Vec2 kGlueRunAt[] = {{386, 723}, {521, 723}, {1521, 723}};
constexpr Vec2 kStickerPanelAt{384, 77};
constexpr float kThumbX[] = {139, 271, 398, 509, 634};
constexpr float kThumbY[] = {55, 58, 60, 58, 58};
// The strip is built this far down and later raised by the same amount with MoveBy, so the two
// uses must stay equal for the thumbs to land on their design points.
constexpr float kStripAway = 800.f;  // raw, below the screen until substep 5

// Trash and bins.
constexpr Rect2 kBinMouth{569, 160, 84, 30};
// A piece that touches the mouth is snapped here first and jumps from here to kTrashDropAt, so
// each fall looks the same wherever the finger came in.
constexpr Vec2 kTrashInBinAt{602, 228};
constexpr Vec2 kTrashDropAt{593, 79};
constexpr float kTrashInBinScale = 0.7f;

// Offsets from the touch of what a finger holds; x raw where noted.
constexpr Vec2 kTrashOffset{0, 50};
constexpr Vec2 kScrewOffset{0, 50};
constexpr Vec2 kMopOffset{0, -50};
constexpr Vec2 kBrushOffset{-30, -50};
constexpr Vec2 kSpongeOffset{0, 50};
// The x part is added raw and only the y part is stretched; movedShower does this by hand instead
// of calling offsetBy.
constexpr Vec2 kShowerOffset{180, -400};
constexpr Vec2 kWaterOffset{-110, 80};

// Where the hand points for the floor tasks and the shower.
constexpr Vec2 kMopHint{146, 352};
constexpr Vec2 kBrushHint{384, 294};
constexpr Vec2 kShowerHintFrom{622, 239};

// A finished target keeps opacity 250; a rinsed foam spot carries tag 2.
constexpr std::uint8_t kDone = 250;
// Opacity doubles as a state flag. Handlers compare with exactly 255 to see whether a target is
// still open, so a fade or tint that changes the opacity of such a sprite also closes it to
// touches.
constexpr std::uint8_t kWhole = 255;
constexpr int kRinsed = 2;
// With 75 foam spots the rinses take 75 x 3 = 225 off the dirt's opacity, leaving 30 of 255;
// movedShower clears that rest when the last spot is rinsed.
constexpr int kDirtPerRinse = 3;
constexpr float kBackSeconds = 0.3f;
// Longer than kBackSeconds: a thing sent back needs 0.3 s, and the 0.5 s lock keeps handlers that
// ask idle() from picking it up halfway, which would record a point on the path as its home.
constexpr float kReleaseLock = 0.5f;
// Where a tool that has left waits, for ever (raw).
constexpr Vec2 kGone{12345678848.f, 12345678848.f};

// The seconds say how long gatedSound keeps its gate shut after starting the file; when they are
// over the sound is stopped and the next rub may start it again.
struct RubSound {
    const char* file;
    float seconds;
};
// The tools' places in the room's row and in kToolSound.
constexpr int kMop = 0;
constexpr int kBrush = 1;
constexpr int kSponge = 2;
constexpr int kShower = 3;
constexpr RubSound kToolSound[] = {{"mop.mp3", 0.6f},
                                   {"paint_brush.mp3", 0.9f},
                                   {"Cleaning Sponge.mp3", 0.7f},
                                   {"Shower.mp3", 2.5f}};

// The origin is a place and goes through at, while the size is a distance and is only multiplied
// by the two factors.
Rect2 mapped(const Rect2& r) {
    const Vec2 o = at(r.origin);
    return {o.x, o.y, r.size.width * design::factorX(), r.size.height * design::factorY()};
}

// Adds a distance to a point that is already on the screen, so p itself must not be a design
// point; map it with at first.
Vec2 offsetBy(Vec2 p, Vec2 designOffset) {
    return p + Vec2{designOffset.x * design::factorX(), designOffset.y * design::factorY()};
}

// Compares in the space of the node's parent. Popups stand at the room's origin and open to scale
// 1, so a touch can be tested against their children without conversion. Visibility and opacity
// are not looked at; callers test those themselves.
bool hits(const Node* node, Vec2 p) {
    return node->getBoundingBox().containsPoint(p);
}

// Two bounding boxes that overlap are enough, so transparent corners count as contact too.
bool meet(const Node* a, const Node* b) {
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

// The single factor for pictures scaled alike in both directions, where ScaleTo gets one value; it
// follows the width.
float stretch() {
    return design::factorX();
}

}  // namespace

Scene* PlaygroundCleaningViewPlay::createScene() {
    return sceneOf<PlaygroundCleaningViewPlay>();
}

PlaygroundCleaningViewPlay* PlaygroundCleaningViewPlay::create() {
    return makeNode<PlaygroundCleaningViewPlay>();
}

// Gives the resting place on the screen. The waiting place takes its y from here as well, so the
// brush, nudge included, slides in along a level line.
Vec2 PlaygroundCleaningViewPlay::toolHome(int i) {
    if (i == kBrush) return offsetBy(at(kToolHomeAt[kBrush]), kBrushNudge);
    return at(kToolHomeAt[i]);
}

Vec2 PlaygroundCleaningViewPlay::foamPoint(int i) {
    return at(kFoamAt[i]);
}

bool PlaygroundCleaningViewPlay::init() {
    if (!beginSetUp(kFrame)) return false;

    // Old and new pictures lie on the same point, the new one at opacity 0. rubFloor later takes
    // from the one what it gives to the other, so both must exist as a pair from the start.
    oldFloor = addPicture("PCView_GreenFloor1.png", at(kFloorAt));
    newFloor = addPicture("PCView_GreenFloor2.png", at(kFloorAt));
    newFloor->setOpacity(0);
    oldLine = addPicture("PCView_FloorLine1.png", at(kLineAt));
    newLine = addPicture("PCView_FloorLine2.png", at(kLineAt));
    newLine->setOpacity(0);
    seatDirt = addPicture("PCView_SeatDirt.png", at(kSeatDirtAt));
    addPicture("PCView_Net.png", at(kNetAt));
    board = addPicture("PCView_Board1.png", at(kBoardAt));
    sticker = addPicture("PCView_StickerUse3.png", at(kStickerAt));
    sticker->setVisible(false);
    addPicture("PCView_Stand.png", at(kStandAt));
    ring = addPicture("PCView_Ring1.png", at(kRingAt));
    racket = addPicture("PCView_Racket1.png", at(kRacketAt));
    ball = addPicture("PCView_Ball1.png", at(kBallAt));
    // Opacity 0 is the mark of a spot without foam: movedSponge looks for it. The spots keep their
    // full size meanwhile, so their boxes can already meet the sponge.
    for (int i = 0; i < kFoams; ++i) {
        foams[i] = addPicture("PCView_Foam.png", foamPoint(i));
        foams[i]->setOpacity(0);
    }

    buildTrashAndTools();
    buildBallPopup();
    buildRacketPopup();
    buildBoardPopup();
    // Comes after the build steps because the entrance it runs, binsCome, already moves the bins.
    enter(kTrashIntoBins);
    return endSetUp();
}

// Things that come in later are created now at raw x 1500, at the height of their resting place,
// so that entrances need only slide them sideways.
void PlaygroundCleaningViewPlay::buildTrashAndTools() {
    for (int i = 0; i < kTrash; ++i) {
        trash[i] = addPicture(numbered("PCView_Trash%d.png", i + 1).c_str(), at(kTrashAt[i]));
    }
    // The two bin pictures share one place, the first at z 0 and the second at z 2. A falling
    // piece gets z 1 in trashIntoBin and so drops behind the front picture and before the back
    // one.
    for (int i = 0; i < 2; ++i) {
        bins[i] = addPicture(numbered("PCView_Bin%d.png", i + 1).c_str(),
                             besideAt(kBinAt, kBinAway), i == 1 ? 2 : 0);
    }
    for (int i = 0; i < kTools; ++i) {
        tools[i] = addPicture(numbered("PCView_Tool%d.png", i + 1).c_str(),
                              {kToolWaitX, toolHome(i).y}, 1);
    }
    paintPot = addPicture("PCView_Tool2_2.png", {kToolWaitX, offsetBy(at(kPotAt), kBrushNudge).y});
    // The water's loop starts here and runs on for the whole level; showing and hiding the sprite
    // is enough to turn the shower on and off.
    showerWater = addPicture("PCView_shower_water_1.png", {kToolWaitX, at({0, kWaterY}).y}, 1);
    showerWater->runAction(RepeatForever::create(Animate::create(
        {"PCView_shower_water_2.png", "PCView_shower_water_3.png", "PCView_shower_water_1.png"},
        0.2f)));
}

// The dimmer is the first child, so what the builders add afterwards at the same z is drawn over
// it. At opacity 180 of 255 about 29 percent of the room still shines through.
Node* PlaygroundCleaningViewPlay::addPopup() {
    Node* popup = room_frame::addPopup(this, 5);
    Sprite* dimmer = addPicture(kFrame.background, at(kPopupCentre), 0, popup);
    dimmer->setColor({0, 0, 0});
    dimmer->setOpacity(180);
    return popup;
}

void PlaygroundCleaningViewPlay::buildBallPopup() {
    ballPopup = addPopup();
    addPicture("PCView_BallPopup.png", at(kPopupCentre), 0, ballPopup);
    airFill = addPicture("PCView_Ball_Airfill1.png", at(kAirFillAt), 0, ballPopup);
    pump = addPicture("PCView_Pump1.png", at(kPumpAt), 0, ballPopup);
}

// Holes and finished strings are built in the order of their tables, which the counters hole_ and
// linesDrawn_ rely on. The finished strings stay hidden until lineDrawn shows them one by one.
void PlaygroundCleaningViewPlay::buildRacketPopup() {
    racketPopup = addPopup();
    addPicture("PCView_RPopup.png", at(kPopupCentre), 0, racketPopup);
    popupRacket = addPicture("PCView_PopupRacket.png", at(kPopupRacketAt), 0, racketPopup);
    popupRacket->setScale(kRacketScale * design::factorX(), kRacketScale * design::factorY());
    for (int i = 0; i < kHoles; ++i) {
        holes[i] = addPicture(numbered("PCView_RacketNo%d.png", i + 1).c_str(), at(kHoleAt[i]), 0,
                              racketPopup);
    }
    for (int i = 0; i < kLines; ++i) {
        lines[i] = addPicture(numbered("PCView_Line%d.png", i + 1).c_str(), at(kLineOnRacketAt[i]),
                              0, racketPopup);
        lines[i]->setScale(kRacketScale * design::factorX(), kRacketScale * design::factorY());
        lines[i]->setVisible(false);
    }
    drawing = LineCanvas::create();
    // At z 2 the string under the finger is drawn above the holes and the racket, which have z 0.
    // Being a child of the popup, it can use the holes' positions as they are.
    racketPopup->addChild(drawing, 2);
}

// Of the pieces only the first shows at the start, at 0.8 of its size; the others wait at scale 0
// until pieceSet grows them in turn. Pieces have z 1, so one being dragged passes over the
// shadows.
void PlaygroundCleaningViewPlay::buildBoardPopup() {
    boardPopup = addPopup();
    Sprite* panel = addPicture("PCView_RPopup.png", at(kPopupCentre), 0, boardPopup);
    panel->setScaleY(design::factorY() * kBoardPanelHeight);
    doneButton = addPicture("done_btn.png", at(kDoneAt), 0, boardPopup);
    doneButton->setScale(0.f);
    for (int k = 0; k < kPieces; ++k) {
        shadows[k] = addPicture(numbered("PCView_B_Shadow%d.png", k + 1).c_str(), at(kShadowAt[k]),
                                0, boardPopup);
        pieces[k] = addPicture(numbered("PCView_B_Piece%d.png", k + 1).c_str(), at(kPieceAt[k]), 1,
                               boardPopup);
        pieces[k]->setScale(k == 0 ? kFirstPieceScale * stretch() : 0.f);
    }
    boardUse = addPicture("PCView_B_Use3.png", at(kBoardUseAt), 0, boardPopup);
    boardUse->setVisible(false);
    buildBoardTools();
    buildStickerStrip();
}

// Tools and screws start at scale 0 and grow when their step comes.
void PlaygroundCleaningViewPlay::buildBoardTools() {
    Sprite* tube = Sprite::create("PCView_Tube_use.png");
    glueBar = ProgressBar::create(tube);
    glueBar->setType(ProgressBar::Type::Bar);
    // A midpoint on the left edge with change along x alone makes the bar fill from left to right,
    // the way the glue tool runs. Its percentage is also the step's flag: 0 means no glue has been
    // laid.
    glueBar->setMidpoint({0.f, 0.f});
    glueBar->setBarChangeRate({1.f, 0.f});
    glueBar->setPercentage(0.f);
    glueBar->setScale(design::factorX(), design::factorY());
    glueBar->setPosition(at(kGlueBarAt));
    boardPopup->addChild(glueBar);
    glueTool = addPicture("PCView_B_Tool1.png", at(kGlueToolAt), 0, boardPopup);
    glueTool->setScale(0.f);
    screwdriver = addPicture("PCView_B_Tool2.png", at(kScrewdriverAt), 0, boardPopup);
    screwdriver->setScale(0.f);
    for (int i = 0; i < kScrews; ++i) {
        screws[i] = addPicture("PCView_B_Screw1.png", at(kScrewAt[i]), 0, boardPopup);
        screws[i]->setScale(0.f);
    }
    // The holes carry the screw's own picture and start hidden. A loose screw vanishes when it
    // lands and its hole is shown instead, so from then on the hole sprite stands for the placed
    // screw.
    for (int i = 0; i < kScrews; ++i) {
        screwHoles[i] = addPicture("PCView_B_Screw1.png", at(kScrewHoleAt[i]), 0, boardPopup);
        screwHoles[i]->setVisible(false);
    }
}

// Panel and thumbs are lowered by the same distance and keep their layout while they travel. The
// thumbs are added after the panel, at the same z, to be drawn on it.
void PlaygroundCleaningViewPlay::buildStickerStrip() {
    stickerPanel = addPicture("PCView_B_Panel.png", at(kStickerPanelAt) - Vec2{0.f, kStripAway}, 0,
                              boardPopup);
    for (int i = 0; i < kThumbs; ++i) {
        thumbs[i] = addPicture(numbered("PCView_B_Thumb%d.png", i + 1).c_str(),
                               at({kThumbX[i], kThumbY[i]}) - Vec2{0.f, kStripAway}, 0, boardPopup);
    }
}

// --- the stages ------------------------------------------------------------------------

using viewplay::act;
using viewplay::kOwnHint;
using viewplay::step;
using Play = PlaygroundCleaningViewPlay;

// Every entrance asks for its pointers itself, once what it brings in has
// arrived.
const viewplay::Stage PlaygroundCleaningViewPlay::kStages[] = {
    {.number = kTrashIntoBins,
     .entrance = act(&Play::binsCome),
     .hintDelay = kOwnHint,
     .hint = act(&Play::hintTrash),
     .began = step(&Play::takeTrash),
     .moved = step(&Play::movedTrash),
     .released = act(&Play::releasedTrash)},
    {.number = kBallPump,
     .entrance = act(&Play::binsGo),
     .hintDelay = kOwnHint,
     .hint = act(&Play::hintBall),
     .began = step(&Play::beganBall),
     .released = act(&Play::releasedInPlace)},
    {.number = kRacketStrings,
     .entrance = act(&Play::ballPopupShuts),
     .hintDelay = kOwnHint,
     .hint = act(&Play::hintRacket),
     .began = step(&Play::beganRacket),
     .moved = step(&Play::movedLine),
     .released = act(&Play::releasedLine)},
    {.number = kBoardMending,
     .entrance = act(&Play::racketPopupShuts),
     .hintDelay = kOwnHint,
     .hint = act(&Play::hintBoard),
     .began = step(&Play::beganBoard),
     .moved = step(&Play::movedOnBoard),
     .released = act(&Play::releasedBoard)},
    {.number = kMopping,
     .entrance = act(&Play::mopComes),
     .hintDelay = kOwnHint,
     .hint = act(&Play::hintMop),
     .began = step(&Play::takeRubbingTool),
     .moved = step(&Play::movedMop),
     .released = act(&Play::releasedTool)},
    {.number = kLinePainting,
     .entrance = act(&Play::brushComes),
     .hintDelay = kOwnHint,
     .hint = act(&Play::hintBrush),
     .began = step(&Play::takeRubbingTool),
     .moved = step(&Play::movedBrush),
     .released = act(&Play::releasedTool)},
    {.number = kSeatFoaming,
     .entrance = act(&Play::spongeComes),
     .hintDelay = kOwnHint,
     .hint = act(&Play::hintSponge),
     .began = step(&Play::takeTool),
     .moved = step(&Play::movedSponge),
     .released = act(&Play::releasedTool)},
    {.number = kSeatRinsing,
     .entrance = act(&Play::showerComes),
     .hintDelay = kOwnHint,
     .hint = act(&Play::hintShower),
     .began = step(&Play::takeTool),
     .moved = step(&Play::movedShower),
     .released = act(&Play::releasedTool)},
};

// The screwdriver and the sticker send nothing back: the screwdriver stays
// where it was let go.
const PlaygroundCleaningViewPlay::BoardRow PlaygroundCleaningViewPlay::kBoardSteps[] = {
    {.step = kSetPieces,
     .hint = &Play::hintPiece,
     .began = &Play::takePiece,
     .moved = &Play::movedPiece,
     .released = &Play::releasedPiece},
    {.step = kGlueBar,
     .hint = &Play::hintGlue,
     .began = &Play::takeGlue,
     .moved = &Play::movedGlue,
     .released = &Play::releasedGlue},
    {.step = kPlaceScrews,
     .hint = &Play::hintScrews,
     .began = &Play::takeScrew,
     .moved = &Play::movedScrew,
     .released = &Play::releasedScrew},
    {.step = kDriveScrews,
     .hint = &Play::hintScrewdriver,
     .began = &Play::takeScrewdriver,
     .moved = &Play::movedScrewdriver},
    {.step = kChooseSticker, .began = &Play::beganSticker},
};

std::span<const viewplay::Stage> PlaygroundCleaningViewPlay::stages() const {
    return kStages;
}

// Looks the row up by number, so a stage without a row or without a hint simply shows nothing.
void PlaygroundCleaningViewPlay::showHint(int stage) {
    for (const viewplay::Stage& each : kStages) {
        if (each.number == stage && each.hint) (this->*(each.hint))();
    }
}

void PlaygroundCleaningViewPlay::hideHint() {
    for (int i = 1; i <= 9; ++i) hint_->HideMultiArrowHint(i);
}

// --- common rules -------------------------------------------------------------------

void PlaygroundCleaningViewPlay::enter(Stage next) {
    // No stage here waits for a PlayFunc: the next one's entrance runs in the
    // same step as the last task of the one before.
    goTo(next);
    // Read after goTo, since it is the new stage's entrance that has to run here.
    const viewplay::Stage* current = row();
    if (current && current->entrance) (this->*(current->entrance))();
}

// The stage is looked up when this runs, not when a callback is queued. A delayed call that
// outlives its stage therefore shows the hint of the stage that has begun since.
void PlaygroundCleaningViewPlay::showStageHint() {
    showHint(stageCounter());
}

// background_ itself does not move; its running actions are timers. An action added to it for
// another purpose, such as the pump's sounds, also holds back the picks that ask here.
bool PlaygroundCleaningViewPlay::idle() const {
    return background_->getNumberOfRunningActions() == 0;
}

// Starts a hold. With a null item homePosition_ keeps its former value, and a later return goes to
// the place recorded by the pick before.
void PlaygroundCleaningViewPlay::holdAt(Node* item) {
    panel_->ToolPickSound();
    toolHeld_ = true;
    if (item) homePosition_ = item->getPosition();
}

// What every release does, whatever the stage: the hold ends, and the busy
// lock keeps the next pick back for a moment if something was held; the
// water and the rub sound stop. Answers whether something was held.
bool PlaygroundCleaningViewPlay::endHold() {
    // Kept before the flag is cleared, because both the lock and the answer depend on it. Where a
    // moved handler has already finished the task, this is false and callers send nothing back.
    const bool held = toolHeld_;
    toolHeld_ = false;
    if (held) background_->runAction(DelayTime::create(kReleaseLock));
    showerWater->setVisible(false);
    ungate();
    return held;
}

// For stages and board steps whose held things, if there are any, stay where they were let go.
void PlaygroundCleaningViewPlay::releasedInPlace() {
    endHold();
}

// The usual return: the stage's hint comes back only when the thing is home, so the hand starts
// from where the thing really stands.
void PlaygroundCleaningViewPlay::sendBack(Node* item) {
    sendBack(item, [this] { showStageHint(); });
}

void PlaygroundCleaningViewPlay::sendBack(Node* item, std::function<void()> then) {
    item->runAction(Sequence::create(
        {MoveTo::create(kBackSeconds, homePosition_), CallFunc::create(std::move(then))}));
}

// Rubbing calls this on each move, so the gate lets one sound through at a time. With the mop,
// moves within 0.6 s of the start are silent; then stopSFX opens the gate and the next move plays
// again.
void PlaygroundCleaningViewPlay::gatedSound(const char* file, float seconds) {
    if (gate_) return;
    gate_ = true;
    gateEffect_ = EffectPlayer::instance().playEffect(file, false, 1.f, 0.f, 1.f);
    scheduleOnce(&PlaygroundCleaningViewPlay::stopSFX, seconds);
}

// Opens the gate and stops the sound together, as the gate stands for a sound still playing. It
// also runs on releases where nothing was rubbed.
void PlaygroundCleaningViewPlay::ungate() {
    gate_ = false;
    EffectPlayer::instance().stopEffect(gateEffect_);
}

void PlaygroundCleaningViewPlay::stopSFX(float) {
    ungate();
}

// The tool fades where it is for 0.5 s, and only then jumps far away and shrinks to nothing. Its
// opacity stays below 255 from the fade on, which makes pickStageTool refuse it.
void PlaygroundCleaningViewPlay::leave(Node* tool) {
    tool->runAction(Sequence::create(
        {FadeOut::create(0.5f), MoveTo::create(0.f, kGone), ScaleTo::create(0.f, 0.f)}));
}

// The hint is tied to the end of the slide: 0.5 s of waiting and 1 s of travel put it at 1.5 s,
// when the tool stands at home.
void PlaygroundCleaningViewPlay::comeIn(Node* tool, Vec2 home) {
    tool->runAction(Sequence::create({DelayTime::create(0.5f), MoveTo::create(1.f, home),
                                      CallFunc::create([this] { showStageHint(); })}));
}

void PlaygroundCleaningViewPlay::oneWay(Vec2 from, Vec2 to) {
    // The hand keeps its running slide otherwise, and two slides at once
    // pull it between two paths.
    hint_->HideHandHint();
    hint_->OneWayHint(0.f, from, to);
}

void PlaygroundCleaningViewPlay::grow(Node* node, float delay, float scale) {
    node->runAction(
        Sequence::create({DelayTime::create(delay), EaseBackOut(ScaleTo::create(0.5f, scale))}));
}

void PlaygroundCleaningViewPlay::openPopupOf(Sprite* object, Node* popup) {
    hint_->HideArrowHint();
    panel_->ToolPickSound();
    // This is the switch between a stage's two phases. From the next touch on, the began handler
    // sees an opacity other than 255 and passes the touch to the popup's task instead of opening
    // it again.
    object->setOpacity(kDone);
    popup->runAction(
        Sequence::create({DelayTime::create(0.f), EaseBackOut(ScaleTo::create(0.5f, 1.f)),
                          CallFunc::create([this] { showStageHint(); })}));
}

void PlaygroundCleaningViewPlay::binSound(float) {
    playOnce("trash_in_place.mp3");
}

// Rocks both pictures alike so that they stay one bin, and ends on 0 degrees to leave no tilt
// behind.
void PlaygroundCleaningViewPlay::binRotateEffect(float) {
    for (Sprite* bin : bins) {
        bin->runAction(Sequence::create({RotateTo::create(0.1f, 3.f), RotateTo::create(0.1f, -3.f),
                                         RotateTo::create(0.1f, 3.f), RotateTo::create(0.1f, -3.f),
                                         RotateTo::create(0.f, 0.f)}));
    }
}

// --- 1. trash into the bins ------------------------------------------------------------

void PlaygroundCleaningViewPlay::binsCome() {
    for (Sprite* bin : bins) {
        bin->runAction(Sequence::create({DelayTime::create(0.5f), MoveTo::create(1.f, at(kBinAt)),
                                         CallFunc::create([this] { showStageHint(); })}));
    }
}

void PlaygroundCleaningViewPlay::hintTrash() {
    // Arrows are numbered from 1. Each is shown and then hidden again if its piece is already in
    // the bin, so a repeated call leaves the right set whatever was on the screen before.
    for (int i = 0; i < kTrash; ++i) {
        hint_->ShowMultiArrowHint(i + 1, trash[i]->getPosition());
        if (trash[i]->getOpacity() != kWhole) hint_->HideMultiArrowHint(i + 1);
    }
}

void PlaygroundCleaningViewPlay::takeTrash(Vec2 p) {
    // For 0.5 s after a release the piece may still be sliding home; a pick then would store the
    // wrong homePosition_.
    if (!idle()) return;
    for (int i = 0; i < kTrash; ++i) {
        // A piece already in the bin stays there: taken again on its way
        // down it would count twice and end the stage early.
        if (trash[i]->getOpacity() != kWhole || !hits(trash[i], p)) continue;
        panel_->ToolPickSound();
        hint_->HideMultiArrowHint(i + 1);
        // Kept from 1, so users subtract one for the array and take it as it is for the arrow.
        heldTrash_ = i + 1;
        homePosition_ = trash[i]->getPosition();
        toolHeld_ = true;
        return;
    }
}

// Needs a piece in hand, as heldTrash_ - 1 is used as an index unchecked. The piece is binned as
// soon as it touches the mouth, without waiting for the finger to lift.
void PlaygroundCleaningViewPlay::movedTrash(Vec2 p) {
    Sprite* item = trash[heldTrash_ - 1];
    item->setPosition(offsetBy(p, kTrashOffset));
    item->setLocalZOrder(2);
    if (!item->getBoundingBox().intersectsRect(mapped(kBinMouth))) return;
    trashIntoBin(item);
    if (trashInBin_ < kTrash) return;
    enter(kBallPump);
}

// Ending the hold first keeps the later release from sending the piece back. The opacity change
// closes the piece to takeTrash while it is still falling.
void PlaygroundCleaningViewPlay::trashIntoBin(Sprite* item) {
    toolHeld_ = false;
    ++trashInBin_;
    hint_->HideMultiArrowHint(heldTrash_);
    item->setLocalZOrder(1);
    item->setOpacity(kDone);
    item->setPosition(at(kTrashInBinAt));
    item->runAction(Sequence::create({ScaleTo::create(0.f, kTrashInBinScale),
                                      EaseBackIn(JumpTo::create(0.5f, at(kTrashDropAt), 100.f, 1)),
                                      ScaleTo::create(0.f, 0.f)}));
    // Timed to the 0.5 s jump: the sound comes shortly before the landing at 0.3 s, the shake and
    // the burst with it at 0.5 s.
    scheduleOnce(&PlaygroundCleaningViewPlay::binSound, 0.3f);
    scheduleOnce(&PlaygroundCleaningViewPlay::binRotateEffect, 0.5f);
    burstAt(at(kTrashDropAt), 0.5f);
}

void PlaygroundCleaningViewPlay::releasedTrash() {
    if (!endHold()) return;
    Sprite* item = trash[heldTrash_ - 1];
    // The index is copied into the callback, because heldTrash_ may name another piece by the time
    // this one is home. Only this piece's arrow returns; the others were not hidden.
    sendBack(item, [this, item, index = heldTrash_] {
        hint_->ShowMultiArrowHint(index, item->getPosition());
    });
}

// --- 2. the ball pumped ----------------------------------------------------------------

void PlaygroundCleaningViewPlay::binsGo() {
    // The 0.7 s wait lets the last piece finish its 0.5 s fall before the bins slide away.
    for (Sprite* bin : bins) {
        bin->runAction(Sequence::create(
            {DelayTime::create(0.7f), MoveTo::create(1.f, besideAt(kBinAt, kBinAway))}));
    }
    background_->runAction(
        Sequence::create({DelayTime::create(0.7f), CallFunc::create([this] { showStageHint(); })}));
}

void PlaygroundCleaningViewPlay::hintBall() {
    // Two phases, told apart by the ball's opacity: first the arrow points at the ball in the
    // room, and once its popup is open at the pump.
    hint_->ShowArrowHint(0.f, ball->getOpacity() == kWhole ? ball->getPosition() : at(kPumpHint));
}

void PlaygroundCleaningViewPlay::beganBall(Vec2 p) {
    if (ball->getOpacity() == kWhole) {
        if (hits(ball, p)) openPopupOf(ball, ballPopup);
        // Returns whether or not the ball was hit, so the touch that opens the popup cannot pump
        // as well.
        return;
    }
    pumpAt(p);
}

void PlaygroundCleaningViewPlay::pumpAt(Vec2 p) {
    // The air fill shows the last pump until it is done, so pumps come at
    // least its 2 s apart.
    if (!mapped(kPumpArea).containsPoint(p) || pumps_ > kPumps - 1 ||
        airFill->getNumberOfRunningActions() != 0) {
        return;
    }
    hint_->HideArrowHint();
    background_->runAction(Sequence::create({CallFunc::create([] { playOnce("air_pump.mp3"); }),
                                             DelayTime::create(1.f),
                                             CallFunc::create([] { playOnce("air_pump.mp3"); })}));
    ++pumps_;
    pump->runAction(Animate::create({"PCView_Pump2.png", "PCView_Pump1.png"}, 0.5f, 2));
    // Pictures count from 1 and the first is the empty state, so the first pump, with pumps_ at 1,
    // leads to picture 2. The picture changes 2 s after the tap.
    const int fill = pumps_ + 1;
    airFill->runAction(Sequence::create({DelayTime::create(2.f), CallFunc::create([this, fill] {
                                             airFill->setTexture(
                                                 numbered("PCView_Ball_Airfill%d.png", fill));
                                             // After the last pump the stage has already moved on,
                                             // and asking here would bring the racket's hint up
                                             // while the ball popup is still open.
                                             if (pumps_ < kPumps) showStageHint();
                                         })}));
    if (pumps_ < kPumps) return;
    ballPumped();
}

// Runs at the last tap, 2 s before the final fill shows. The burst is delayed by those 2 s, and
// the popup's own 3 s wait in ballPopupShuts keeps it open long enough for both.
void PlaygroundCleaningViewPlay::ballPumped() {
    hint_->HideArrowHint();
    ball->setTexture("PCView_Ball2.png");
    burstAt(inRoom(airFill), 2.f);
    enter(kRacketStrings);
}

// --- 3. the racket's strings -----------------------------------------------------------

void PlaygroundCleaningViewPlay::ballPopupShuts() {
    ballPopup->runAction(
        Sequence::create({DelayTime::create(3.f), EaseBackIn(ScaleTo::create(0.5f, 0.f)),
                          CallFunc::create([this] { showStageHint(); })}));
}

void PlaygroundCleaningViewPlay::hintRacket() {
    if (racket->getOpacity() == kWhole) {
        hint_->ShowArrowHint(0.f, racket->getPosition());
    } else if (hole_ < kHoles) {
        // hole_ counts from 1 and names the string's first hole, so holes[hole_ - 1] is the start
        // and holes[hole_] its partner. With hole_ at 3 the hand slides from hole 3 to hole 4.
        oneWay(inRoom(holes[hole_ - 1]), inRoom(holes[hole_]));
    }
}

void PlaygroundCleaningViewPlay::beganRacket(Vec2 p) {
    if (racket->getOpacity() == kWhole) {
        if (hits(racket, p)) openPopupOf(racket, racketPopup);
        return;
    }
    // The range test must stay first: after the fourth string hole_ is 9, and reading holes[8]
    // would leave the array. Only the first hole of the current pair starts a string.
    if (hole_ > kHoles || !hits(holes[hole_ - 1], p) || holes[hole_ - 1]->getOpacity() != kWhole) {
        return;
    }
    hint_->HideHandHint();
    holdAt(nullptr);
}

void PlaygroundCleaningViewPlay::movedLine(Vec2 p) {
    // Clearing before each segment leaves one straight line from the hole to the finger instead of
    // a fan of earlier ones.
    drawing->clear();
    drawing->segment(holes[hole_ - 1]->getPosition(), p, 3.f, Color4{1.f, 1.f, 1.f, 1.f});
    if (!hits(holes[hole_], p)) return;
    lineDrawn();
    if (linesDrawn_ < kLines) {
        showStageHint();
        return;
    }
    racketStrung();
}

// Closes one string. hole_ moves on last, because the lines before it still need the old pair, and
// linesDrawn_ is raised before it picks the picture: the first string gives index 0.
void PlaygroundCleaningViewPlay::lineDrawn() {
    holes[hole_ - 1]->setVisible(false);
    holes[hole_]->setVisible(false);
    holes[hole_ - 1]->setOpacity(kDone);
    ++linesDrawn_;
    toolHeld_ = false;
    drawing->clear();
    lines[linesDrawn_ - 1]->setVisible(true);
    hole_ += 2;
}

void PlaygroundCleaningViewPlay::racketStrung() {
    burstAt(inRoom(popupRacket), 0.f);
    racket->setTexture("PCView_Racket2.png");
    enter(kBoardMending);
}

// A string let go early is wiped, and hole_ has not moved, so the same pair is asked for again.
void PlaygroundCleaningViewPlay::releasedLine() {
    if (!endHold()) return;
    drawing->clear();
    showStageHint();
}

// --- 4. the board mended ---------------------------------------------------------------

void PlaygroundCleaningViewPlay::racketPopupShuts() {
    // Two seconds pass with the strung racket in view before the popup shrinks; the board's hint
    // waits for the end of that.
    racketPopup->runAction(
        Sequence::create({DelayTime::create(2.f), EaseBackIn(ScaleTo::create(0.5f, 0.f)),
                          CallFunc::create([this] { showStageHint(); })}));
}

// Null if no row carries the current step, which is why the callers test the row as well as its
// handlers.
const PlaygroundCleaningViewPlay::BoardRow* PlaygroundCleaningViewPlay::boardRow() const {
    for (const BoardRow& each : kBoardSteps) {
        if (each.step == boardStep_) return &each;
    }
    return nullptr;
}

void PlaygroundCleaningViewPlay::hintBoard() {
    // The ring's opacity tells whether the popup has been opened; until then the arrow points at
    // the ring and no board step is asked.
    if (ring->getOpacity() == kWhole) {
        hint_->ShowArrowHint(0.f, ring->getPosition());
        return;
    }
    const BoardRow* current = boardRow();
    if (current && current->hint) (this->*(current->hint))();
}

void PlaygroundCleaningViewPlay::beganBoard(Vec2 p) {
    // The board's steps answer only once the ring has opened its popup.
    if (ring->getOpacity() == kWhole) {
        if (hits(ring, p)) openPopupOf(ring, boardPopup);
        return;
    }
    const BoardRow* current = boardRow();
    if (current && current->began) (this->*(current->began))(p);
}

void PlaygroundCleaningViewPlay::movedOnBoard(Vec2 p) {
    // One step a move: the screw that finishes its step must not pull the
    // screwdriver to the finger in the same move.
    const BoardRow* current = boardRow();
    if (current && current->moved) (this->*(current->moved))(p);
}

void PlaygroundCleaningViewPlay::releasedBoard() {
    const BoardRow* current = boardRow();
    if (current && current->released) {
        (this->*(current->released))();
    } else {
        releasedInPlace();
    }
}

// --- the board: the pieces onto their shadows

void PlaygroundCleaningViewPlay::hintPiece() {
    oneWay(inRoom(pieces[piece_ - 1]), inRoom(shadows[piece_ - 1]));
}

void PlaygroundCleaningViewPlay::takePiece(Vec2 p) {
    Sprite* piece = pieces[piece_ - 1];
    // The opacity test covers the 0.5 s in which a set piece still flies: piece_ names it until
    // pieceSet runs, so without the test it could be grabbed in the air.
    if (hits(piece, p) && piece->getOpacity() == kWhole && idle()) {
        hint_->HideHandHint();
        holdAt(piece);
    }
}

// Only follows the finger. Unlike trash, a piece is not set by touching its goal on the way;
// releasedPiece decides.
void PlaygroundCleaningViewPlay::movedPiece(Vec2 p) {
    pieces[piece_ - 1]->setPosition(p);
}

bool PlaygroundCleaningViewPlay::setOnShadow() {
    Sprite* piece = pieces[piece_ - 1];
    Sprite* shadow = shadows[piece_ - 1];
    if (!meet(piece, shadow)) return false;
    // Must be cleared here, since releasedPiece calls endHold next and would otherwise send the
    // piece home while it jumps.
    toolHeld_ = false;
    panel_->ToolDropSound();
    piece->setOpacity(kDone);
    piece->runAction(
        Sequence::create({ScaleTo::create(0.f, stretch()),
                          EaseBackIn(JumpTo::create(0.5f, shadow->getPosition(), 100.f, 1)),
                          ScaleTo::create(0.f, 0.f)}));
    // A copy for the delayed callback, which has to name the piece just set. The 0.5 s delay
    // equals the jump, so the shadow takes on the piece's picture as the flying one vanishes.
    const int k = piece_;
    shadow->runAction(
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([this, k] { pieceSet(k); })}));
    return true;
}

// k counts from 1, so pieces[k] is the piece after it. For k = 1 the first shadow is filled,
// piece_ becomes 2 and pieces[1] grows; for the last k the glue tool grows instead and the glue
// step begins.
void PlaygroundCleaningViewPlay::pieceSet(int k) {
    shadows[k - 1]->setTexture(numbered("PCView_B_Piece%d.png", k));
    Sprite* next = glueTool;
    if (k < kPieces) {
        piece_ = k + 1;
        next = pieces[k];
    } else {
        boardStep_ = kGlueBar;
    }
    next->runAction(
        Sequence::create({DelayTime::create(0.6f), EaseBackOut(ScaleTo::create(0.5f, stretch())),
                          CallFunc::create([this] { showStageHint(); })}));
}

void PlaygroundCleaningViewPlay::releasedPiece() {
    // A piece let go over its shadow is set there; elsewhere it goes back.
    if (toolHeld_) setOnShadow();
    // True only for a piece that missed its shadow, as setOnShadow has already ended the hold of
    // one that landed.
    if (endHold()) sendBack(pieces[piece_ - 1]);
}

// --- the board: the glue

void PlaygroundCleaningViewPlay::hintGlue() {
    oneWay(inRoom(glueTool), inRoom(glueBar));
}

void PlaygroundCleaningViewPlay::takeGlue(Vec2 p) {
    // No home of its own: let go early, it goes where the last piece was
    // taken from.
    if (hits(glueTool, p) && glueBar->getPercentage() == 0.f && idle()) {
        hint_->HideHandHint();
        holdAt(nullptr);
    }
}

// The first contact with the empty bar starts the gluing, and the tool then runs by itself. The
// percentage test keeps a bar that is already filling from being started again.
void PlaygroundCleaningViewPlay::movedGlue(Vec2 p) {
    glueTool->setPosition(p);
    if (!meet(glueTool, glueBar) || glueBar->getPercentage() != 0.f) return;
    toolHeld_ = false;
    // In step with the tool: 0.2 s pass while it reaches the start of the bar, then both need 2 s
    // to the far end. The tool leaves for another second, so the screws come 3.2 s after contact.
    glueBar->runAction(Sequence::create({DelayTime::create(0.2f), ProgressTo::create(2.f, 100.f),
                                         DelayTime::create(2.f), FadeOut::create(0.5f)}));
    burstAt(inRoom(glueBar), 2.2f);
    glueTool->runAction(Sequence::create(
        {MoveTo::create(0.2f, at(kGlueRunAt[0])), MoveTo::create(2.f, at(kGlueRunAt[1])),
         MoveTo::create(1.f, at(kGlueRunAt[2])), CallFunc::create([this] {
             // Set before the hint is asked for, since hintBoard chooses by this value.
             boardStep_ = kPlaceScrews;
             showStageHint();
             for (Sprite* screw : screws) grow(screw, 0.f, stretch());
         })}));
}

void PlaygroundCleaningViewPlay::releasedGlue() {
    if (endHold()) sendBack(glueTool);
}

// --- the board: the screws into their holes

void PlaygroundCleaningViewPlay::arrowsOverScrewHoles(bool (*done)(const Sprite* hole)) {
    // The caller's test says which holes need no more work, so two steps share the loop: one asks
    // whether the hole shows, the other whether its screw has been driven.
    for (int i = 0; i < kScrews; ++i) {
        hint_->ShowMultiArrowHint(i + 1, inRoom(screwHoles[i]));
        if (done(screwHoles[i])) hint_->HideMultiArrowHint(i + 1);
    }
}

void PlaygroundCleaningViewPlay::hintScrews() {
    // A hole shows once its screw is in.
    arrowsOverScrewHoles([](const Sprite* hole) { return hole->isVisible(); });
}

void PlaygroundCleaningViewPlay::takeScrew(Vec2 p) {
    if (!idle()) return;
    for (int i = 0; i < kScrews; ++i) {
        if (!hits(screws[i], p)) continue;
        // Counted from 1, like heldTrash_; movedScrew and releasedScrew subtract one.
        screw_ = i + 1;
        holdAt(screws[i]);
        return;
    }
}

void PlaygroundCleaningViewPlay::movedScrew(Vec2 p) {
    Sprite* screw = screws[screw_ - 1];
    screw->setPosition(offsetBy(p, kScrewOffset));
    // Holds the hole's number from 1, with 0 for none. The loop stops at the first free hole it
    // meets, so a screw that touches both goes into the first. Either screw fits either hole.
    int h = 0;
    for (int i = 0; i < kScrews && h == 0; ++i) {
        if (!screwHoles[i]->isVisible() && meet(screw, screwHoles[i])) h = i + 1;
    }
    if (h == 0) return;
    screwInto(screw, h);
    if (++screwsPlaced_ < kScrews) return;
    // The step changes while the last screw is still jumping; the screwdriver waits 0.5 s, the
    // length of that jump, before it grows.
    boardStep_ = kDriveScrews;
    showStageHint();
    grow(screwdriver, 0.5f, stretch());
}

void PlaygroundCleaningViewPlay::screwInto(Sprite* screw, int h) {
    Sprite* hole = screwHoles[h - 1];
    hint_->HideMultiArrowHint(h);
    toolHeld_ = false;
    // The lock outlasts the 0.5 s jump. The hole becomes visible only at the end of it, and a
    // second screw taken sooner could still find the hole free and be put into it too.
    background_->runAction(DelayTime::create(0.8f));
    screw->runAction(
        Sequence::create({ScaleTo::create(0.f, kTrashInBinScale),
                          EaseBackIn(JumpTo::create(0.5f, hole->getPosition(), 50.f, 1)),
                          ScaleTo::create(0.f, 0.f)}));
    hole->runAction(Sequence::create({DelayTime::create(0.5f), Show::create()}));
    burstAt(inRoom(hole), 0.5f);
}

void PlaygroundCleaningViewPlay::releasedScrew() {
    if (endHold()) sendBack(screws[screw_ - 1]);
}

// --- the board: the screwdriver on both screws

void PlaygroundCleaningViewPlay::hintScrewdriver() {
    arrowsOverScrewHoles([](const Sprite* hole) { return hole->getOpacity() == kDone; });
}

void PlaygroundCleaningViewPlay::takeScrewdriver(Vec2 p) {
    // No home is recorded, so homePosition_ still holds the place the last screw was taken from,
    // and that is where driveInto returns the tool.
    if (hits(screwdriver, p) && idle()) holdAt(nullptr);
}

void PlaygroundCleaningViewPlay::movedScrewdriver(Vec2 p) {
    screwdriver->setPosition(p);
    int h = 0;
    for (int i = 0; i < kScrews && h == 0; ++i) {
        if (screwHoles[i]->getOpacity() == kWhole && meet(screwdriver, screwHoles[i])) h = i + 1;
    }
    if (h == 0) return;
    driveInto(h);
    if (++screwsDriven_ < kScrews) return;
    bothScrewsDriven();
}

void PlaygroundCleaningViewPlay::driveInto(int h) {
    Sprite* hole = screwHoles[h - 1];
    hint_->HideMultiArrowHint(h);
    toolHeld_ = false;
    // Marked at once and not when the screw has turned, so further moves cannot count the same
    // hole twice.
    hole->setOpacity(kDone);
    // Takes 0.2 + 1 + 0.3 = 1.5 s in all. The screw's new picture and the burst come at 1.2 s,
    // just as the tool pulls away.
    screwdriver->runAction(
        Sequence::create({MoveTo::create(0.2f, at(kDriveAt[h - 1])), DelayTime::create(1.f),
                          MoveTo::create(0.3f, homePosition_)}));
    lastDriven_ = h;
    // Each hole tightens its own screw: with both driven inside 1.2 s the
    // last driven one alone would turn flush and the first stay loose.
    hole->runAction(Sequence::create({DelayTime::create(1.2f), CallFunc::create([hole] {
                                          hole->setTexture("PCView_B_Screw2.png");
                                      })}));
    burstAt(inRoom(hole), 1.2f);
}

void PlaygroundCleaningViewPlay::bothScrewsDriven() {
    // Waits out the 1.5 s of driveInto's own sequence; started earlier, two moves would pull the
    // tool at once. It is out of the way at about 2.1 s, while the sticker strip starts up at 2 s.
    screwdriver->runAction(
        Sequence::create({DelayTime::create(1.5f), MoveTo::create(0.3f, homePosition_),
                          MoveTo::create(0.3f, {1700.f, homePosition_.y})}));
    boardStep_ = kChooseSticker;
    for (Sprite* strip : thumbs) {
        strip->runAction(
            Sequence::create({DelayTime::create(2.f), MoveBy::create(1.f, {0.f, kStripAway})}));
    }
    stickerPanel->runAction(
        Sequence::create({DelayTime::create(2.f), MoveBy::create(1.f, {0.f, kStripAway})}));
}

// --- the board: a sticker, and done

void PlaygroundCleaningViewPlay::beganSticker(Vec2 p) {
    // The done button comes only with a first sticker; until it is pressed
    // another sticker may be chosen.
    if (hits(doneButton, p) && doneButton->getOpacity() == kWhole) {
        boardMended();
        return;
    }
    // A thumb's number from 1, or 0 if the touch hit none; overlapping thumbs give the lower
    // number.
    int first = 0;
    for (int i = 0; i < kThumbs && first == 0; ++i) {
        if (hits(thumbs[i], p)) first = i + 1;
    }
    if (first != 0) chooseSticker(first);
}

// Changes the sticker in the popup and the one in the room together, so the two agree however
// often the choice is changed. The room's sticker stays hidden until boardMended.
void PlaygroundCleaningViewPlay::chooseSticker(int l) {
    panel_->TapSound();
    boardUse->setVisible(true);
    boardUse->setTexture(numbered("PCView_B_Use%d.png", l));
    sticker->setTexture(numbered("PCView_StickerUse%d.png", l));
    burstAt(inRoom(boardUse), 0.f);
    doneButton->runAction(Sequence::create(
        {DelayTime::create(1.f), RepeatForever::create(Sequence::create(
                                     {ScaleTo::create(1.f, 1.f), ScaleTo::create(1.f, 0.9f)}))}));
}

void PlaygroundCleaningViewPlay::boardMended() {
    panel_->ToolPickSound();
    // The pulse repeats without end and has to be stopped by hand. The opacity set next keeps a
    // second press from finishing the board again.
    doneButton->stopAllActions();
    doneButton->setOpacity(kDone);
    boardPopup->runAction(Sequence::create(
        {DelayTime::create(0.f), EaseBackIn(ScaleTo::create(0.5f, 0.f)), CallFunc::create([this] {
             board->setTexture("PCView_Board2.png");
             // Changed in the callback, once the popup has shut, so the ring, the board and the
             // sticker appear mended in the room together.
             ring->setTexture("PCView_Ring2.png");
             ring->setPosition(at(kRingOnBoardAt));
             sticker->setVisible(true);
         })}));
    enter(kMopping);
}

// --- 5. to 8. the court and the seat: a tool each --------------------------------------

Sprite* PlaygroundCleaningViewPlay::stageTool() const {
    // The tools stand in the order of their stages, the mop's first.
    return tools[stageCounter() - kMopping];
}

// Answers whether the tool was really taken, so that takeRubbingTool resets the bar only then. The
// opacity test refuses a tool that is fading out, which matters for the shower because its stage
// does not change afterwards.
bool PlaygroundCleaningViewPlay::pickStageTool(Vec2 p) {
    Sprite* tool = stageTool();
    if (!hits(tool, p) || tool->getOpacity() != kWhole || !idle()) return false;
    hint_->HideHandHint();
    holdAt(tool);
    return true;
}

// For the sponge and the shower, which show no progress bar; the answer is not needed.
void PlaygroundCleaningViewPlay::takeTool(Vec2 p) {
    pickStageTool(p);
}

void PlaygroundCleaningViewPlay::takeRubbingTool(Vec2 p) {
    if (!pickStageTool(p)) return;
    // Taken again, the bar starts empty until the next rub shows the share.
    barComesEmpty();
}

void PlaygroundCleaningViewPlay::releasedTool() {
    // The hold must be tested before stageTool is asked. After the mop's last rub the stage is
    // already the brush's, and without a hold in hand the brush is left alone instead of being
    // sent to the mop's home.
    if (endHold()) sendBack(stageTool());
}

// --- 5. the court mopped

void PlaygroundCleaningViewPlay::mopComes() {
    comeIn(tools[kMop], toolHome(kMop));
}

void PlaygroundCleaningViewPlay::hintMop() {
    oneWay(toolHome(kMop), at(kMopHint));
}

void PlaygroundCleaningViewPlay::movedMop(Vec2 p) {
    // rubFloor answers true just once, on the move that completes the change, so the next stage is
    // entered a single time.
    if (!rubFloor(p, kMop, kMopOffset, oldFloor, newFloor)) return;
    enter(kLinePainting);
}

// Shared by mop and brush. Progress is counted in moves and not in area: wherever the tool touches
// the target, a move is worth one step.
bool PlaygroundCleaningViewPlay::rubFloor(Vec2 p, int which, Vec2 offset, Sprite* target,
                                          Sprite* partner) {
    Sprite* tool = tools[which];
    tool->setPosition(p + offset);
    if (!meet(tool, target)) return false;
    gatedSound(kToolSound[which].file, kToolSound[which].seconds);
    // The old picture fades into the new one a step a move.
    if (target->getOpacity() >= 2) {
        // The two opacities keep a sum of 255. From 255 the target needs 254 moves to reach 1, and
        // the next touching move finishes the job below. Halfway, at opacity 128, the bar shows
        // 127 / 255, about 49.8 percent.
        target->setOpacity(static_cast<std::uint8_t>(target->getOpacity() - 1));
        partner->setOpacity(static_cast<std::uint8_t>(partner->getOpacity() + 1));
        panel_->setprogressbar(static_cast<float>(255 - target->getOpacity()) / 255.f * 100.f);
        return false;
    }
    burstAt(partner->getPosition(), 0.f);
    // Ends the hold before the tool leaves, so that lifting the finger does not pull it back home.
    toolHeld_ = false;
    barGoes();
    target->setScale(0.f);
    target->setOpacity(0);
    partner->setOpacity(kWhole);
    leave(tool);
    return true;
}

// --- 6. the line painted

void PlaygroundCleaningViewPlay::brushComes() {
    comeIn(tools[kBrush], toolHome(kBrush));
    // The pot uses the same delay and travel time as the brush, so the two arrive side by side.
    paintPot->runAction(Sequence::create(
        {DelayTime::create(0.5f), MoveTo::create(1.f, offsetBy(at(kPotAt), kBrushNudge))}));
}

void PlaygroundCleaningViewPlay::hintBrush() {
    oneWay(toolHome(kBrush), at(kBrushHint));
}

void PlaygroundCleaningViewPlay::movedBrush(Vec2 p) {
    if (!rubFloor(p, kBrush, kBrushOffset, oldLine, newLine)) return;
    // Cuts the brush's sound off now instead of at the end of its 0.9 s, and leaves the gate open
    // for the sponge.
    ungate();
    leave(paintPot);
    enter(kSeatFoaming);
}

// --- 7. the seat foamed

void PlaygroundCleaningViewPlay::spongeComes() {
    comeIn(tools[kSponge], toolHome(kSponge));
}

void PlaygroundCleaningViewPlay::hintSponge() {
    oneWay(toolHome(kSponge), seatDirt->getPosition());
}

void PlaygroundCleaningViewPlay::movedSponge(Vec2 p) {
    Sprite* sponge = tools[kSponge];
    sponge->setPosition(offsetBy(p, kSpongeOffset));
    // Sounds on each move with the sponge in hand, whether or not it touches a bare spot, unlike
    // the rubbing in rubFloor.
    gatedSound(kToolSound[kSponge].file, kToolSound[kSponge].seconds);
    for (Sprite* foam : foams) {
        if (foam->getOpacity() != 0 || !meet(foam, sponge)) continue;
        // Shrunk before it is made opaque, so the spot grows out of nothing instead of flashing at
        // full size. The opacity also marks it as foamed from now on.
        foam->setScale(0.f);
        foam->setOpacity(kWhole);
        foam->runAction(EaseBackOut(ScaleTo::create(0.5f, stretch())));
        ++foamsApplied_;
        // One spot a move, so the foam spreads along the finger's path and the seat takes at least
        // as many moves as there are spots.
        break;
    }
    if (foamsApplied_ < kFoams) return;
    // Half a second later, when the last spot has finished growing.
    burstAt(seatDirt->getPosition(), 0.5f);
    toolHeld_ = false;
    ungate();
    leave(sponge);
    enter(kSeatRinsing);
}

// --- 8. the seat rinsed, and the level end

void PlaygroundCleaningViewPlay::showerComes() {
    comeIn(tools[kShower], toolHome(kShower));
}

void PlaygroundCleaningViewPlay::hintShower() {
    oneWay(at(kShowerHintFrom), seatDirt->getPosition());
}

void PlaygroundCleaningViewPlay::movedShower(Vec2 p) {
    Sprite* shower = tools[kShower];
    shower->setPosition(p + Vec2{kShowerOffset.x, kShowerOffset.y * design::factorY()});
    // The water is placed from the finger and not from the shower, so its offset has to be changed
    // together with kShowerOffset if the two are to stay joined.
    showerWater->setPosition(p + Vec2{kWaterOffset.x, kWaterOffset.y * design::factorY()});
    showerWater->setVisible(true);
    gatedSound(kToolSound[kShower].file, kToolSound[kShower].seconds);
    for (Sprite* foam : foams) {
        // The tag marks a rinsed spot because its opacity falls only gradually over 0.5 s; judged
        // by that, one spot could be counted on several moves. It is the water that must meet the
        // foam, not the shower head.
        if (foam->getTag() == kRinsed || !meet(foam, showerWater)) continue;
        foam->setTag(kRinsed);
        foam->runAction(FadeOut::create(0.5f));
        // The subtraction is done in int and held at 0, since a negative result cast to eight bits
        // would turn the dirt nearly opaque again.
        seatDirt->setOpacity(
            static_cast<std::uint8_t>(std::max(0, seatDirt->getOpacity() - kDirtPerRinse)));
        ++foamsRinsed_;
        break;
    }
    if (foamsRinsed_ < kFoams) return;
    // Removes what the steps of three leave behind, 30 of 255, so the seat ends without a trace of
    // dirt.
    seatDirt->setOpacity(0);
    showerWater->setVisible(false);
    toolHeld_ = false;
    ungate();
    leave(shower);
    // The stage stays: nothing more can be taken once the shower has gone.
    levelEnd(10, true, 1.f);
}
