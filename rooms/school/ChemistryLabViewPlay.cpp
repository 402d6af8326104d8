/*
 * Plays a chemistry lab room as a chain of fifteen stages, from a glass poured into a beaker,
 * through fires, cleaning, wiring and glueing, to free drawing with a pen. init builds the
 * pictures, tools and popups up front, hidden, parked aside or in popups, and kStages then says
 * which methods serve each stage. An entrance brings the props in, a hint points at them, touch
 * handlers follow the finger, and the handler that sees the goal reached names the next stage.
 * Stages share selection_, the held-tool flag, homePosition_, the probe and the flow emitter, so
 * each must leave these ready for the next.
 */
#include "rooms/school/ChemistryLabViewPlay.h"

#include <algorithm>

#include "app/design.h"
#include "app/globals.h"
#include "app/kit/Hint.h"
#include "app/kit/setting_penal.h"
#include "app/scene_of.h"
#include "engine/core/random.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/scene/line_canvas.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"
#include "rooms/frame/building.h"

using namespace eng;
using room_frame::addChildPicture;
using room_frame::addPopup;
using room_frame::numbered;
using viewplay::all;
using viewplay::at;
using viewplay::besideAt;
using viewplay::kSlide;
using viewplay::ToDo;

namespace {

// The next button starts hidden here and is made visible again by finish, once the pen is filled
// and the last stage begins.
constexpr viewplay::Frame kFrame{
    .name = "ChemistryLabViewPlay",
    .background = "ChemistryLab_bg.png",
    .firstPlayDelay = 1.f,
    .nextAtSetUp = viewplay::NextButton::Hidden,
    .hintClearing = viewplay::HintClearing::AllHints,
    .dropSound = true,
    .backKey = viewplay::BackKey::Leaves,
};

// Design points, mapped by viewplay::at; tools park kSlide raw points aside.
constexpr Vec2 kFireDirtAt[] = {{63, 593}, {692, 720}, {553, 564}, {663, 280},
                                {96, 395}, {400, 968}, {421, 324}};
// Row i holds the four foam blobs that cover kFireDirtAt[i], so both tables must keep the same
// order and length. movedSponge relies on this: touching dirt i raises only the foams of row i.
constexpr Vec2 kFoamAt[][4] = {{{45, 620}, {110, 604}, {87, 553}, {49, 582}},
                               {{685, 742}, {700, 674}, {666, 713}, {722, 720}},
                               {{539, 598}, {564, 548}, {575, 595}, {547, 573}},
                               {{703, 307}, {691, 247}, {629, 252}, {628, 297}},
                               {{58, 399}, {131, 398}, {78, 349}, {137, 361}},
                               {{359, 983}, {427, 984}, {376, 949}, {414, 953}},
                               {{397, 353}, {463, 350}, {394, 314}, {443, 335}}};
// Two spots, each worth half of the bar in movedTowelOnTable.
constexpr Vec2 kTableDirtAt[] = {{518, 433}, {231, 531}};
constexpr Vec2 kBrokenBeakerAt{130, 600};
constexpr Vec2 kSmokeAt{224, 821};
// Four fires with their own places. They do not pair up with the seven soot marks of kFireDirtAt
// by index.
constexpr Vec2 kFireAt[] = {{59, 594}, {434, 763}, {481, 965}, {110, 400}};
constexpr Vec2 kSprayDirtAt[] = {{534, 167}, {629, 432}, {322, 535}, {128, 303}};
// Design units from a slime spot up to its partner, added before at() maps the point. The spot at
// {534, 167} gets its partner at {534, 247}.
constexpr float kPartnerAbove = 80.f;
constexpr Vec2 kExtinguisherAt{121, 851};
constexpr Vec2 kWipeToolAt{180, 128};  // - kSlide raw: sponge, towel
constexpr Vec2 kSprayAt{650, 659};     // + kSlide raw
// Far off to the right, so that the emitter stays out of view until foamOn moves it to the finger.
constexpr Vec2 kFoamJetAt{9980, 634};
constexpr Vec2 kWhiteSprayParked{11, 1111111};  // raw
constexpr Vec2 kProbeAt{400, 603};
constexpr Vec2 kFlowAt{391, 624};
constexpr Vec2 kMixingBeakerAt{388, 483};                                     // + kSlide raw
constexpr Vec2 kTubeAt[] = {{520, 490}, {590, 490}, {660, 490}, {730, 490}};  // + kSlide raw
constexpr Vec2 kPenAt{410, 436};                                              // - kSlide raw
constexpr Vec2 kCentre{384, 512};

// The glass popup, in its own space.
constexpr Vec2 kGlassFillingAt{395, 640};
constexpr Vec2 kGlassAt{657, 518};  // + kSlide raw
constexpr Vec2 kGlassPouring{475, 771};
// Seconds the beaker top is kept busy after the glass touches it. The glass needs 0.5 to move, 2
// to pour and 0.5 to slide off, 3 in all, so the top is free half a second after that. Lengthen
// this along with the sequence in movedGlass.
constexpr float kBeakerTopRest = 3.5f;

// The switch-board popup, in its own space.
constexpr Vec2 kCutPartAt[] = {{392, 480}, {394, 585}, {386, 441}};
// The two ends of wire k, in the same order as kCutPartAt and kSpark. A wire is mended by dragging
// from either end to the other.
constexpr Vec2 kWireEndAt[][2] = {
    {{232, 629}, {610, 547}}, {{222, 569}, {604, 498}}, {{167, 494}, {592, 461}}};
constexpr const char* kSpark[] = {"Wire_3.plist", "Wire_2.plist", "Wire_1.plist"};
constexpr Vec2 kSparkParked{9980, 634};

// The beaker popup, in its own space.
constexpr Vec2 kPopupBeakerAt{364, 543};
constexpr Vec2 kPieceAt{611, 402};  // + kSlide raw, also the glue tool
// Serves three purposes in the beaker popup: the point the piece must cover, the point the glue
// tool must cover, and the centre of the glue ring.
constexpr Vec2 kGlueAt{384, 548};
// The glue tube's nozzle sits at its lower left corner: its centre stands
// this far (raw) from the nozzle while it traces the ring.
constexpr Vec2 kNozzleToCentre{72, 59};

// Drop points and pointer points.
constexpr Vec2 kTubeInBeaker{463, 595};
constexpr Vec2 kTubeArrow{388, 584};
constexpr Vec2 kPourIntoPen{477, 643};
constexpr Vec2 kPenFlow{407, 662};
constexpr Vec2 kPenParked{660, 268};
constexpr Vec2 kSwitchBoardHint{225, 711};
// The switch board a child taps (raw points).
const Rect2 kSwitchBoard{187, 679, 80, 80};
// Where the pen draws (raw points, bounds excluded).
const Rect2 kPaper{102, 30, 608, 964};

// Offsets from the touch (raw).
constexpr Vec2 kFoamJetOffset{-34, 45};
constexpr Vec2 kExtinguisherProbeOffset{-70, 45};
constexpr Vec2 kWhiteSprayOffset{-15, 65};
constexpr Vec2 kSprayProbeOffset{-30, 65};
// Puts the pen picture's position above and a little right of the touch, while the line itself is
// drawn at the touch point.
constexpr Vec2 kPenTip{10, 190};

// Opacity change for one rubbing move. The sponge needs 85 moves over a dirt to bring its foams
// from 0 to 255, since 85 times 3 is 255.
constexpr int kRubStep = 3;
using viewplay::kDone;
// Tags of a wire end. A free end has neither this tag nor kEndsJoined, a held one has 100, and
// both ends of a mended wire have 200 and can't be taken again.
constexpr int kEndHeld = 100;
constexpr int kEndsJoined = 200;
// Tag of a cut part once its wire is joined. movedWire ends the stage when all the cut parts have
// it.
constexpr int kWireMended = 50;
// Taps that only shake the beaker. With selection_ starting at 0, taps one to three shake it and
// the fourth bursts it.
constexpr int kBeakerTaps = 3;
// Opacity that one tube adds to the mixing beaker's filling. Four tubes give 63, 126, 189 and 252,
// which stays within the 255 an opacity can hold.
constexpr std::uint8_t kFillPerTube = 63;
constexpr float kLineRadius = 5.f;

// Colour of the flow for tube i, in the order of kTubeAt and of the testtube_fill pictures.
constexpr Color4 kTubeColour[] = {{1.f, 0.f, 0.f, 1.f},
                                  {156.f / 255.f, 27.f / 255.f, 200.f / 255.f, 1.f},
                                  {0.f, 0.f, 1.f, 1.f},
                                  {0.f, 1.f, 0.f, 1.f}};
constexpr Color4 kBlue{0.f, 0.f, 1.f, 1.f};
constexpr Color4 kRed{1.f, 0.f, 0.f, 1.f};

// All four edges count as outside: on kPaper, x = 102 is refused and x = 103 is accepted.
bool strictlyInside(const Rect2& r, Vec2 p) {
    return p.x > r.minX() && p.x < r.maxX() && p.y > r.minY() && p.y < r.maxY();
}

}  // namespace

Scene* ChemistryLabViewPlay::createScene() {
    return sceneOf<ChemistryLabViewPlay>();
}

ChemistryLabViewPlay* ChemistryLabViewPlay::create() {
    return makeNode<ChemistryLabViewPlay>();
}

// The builders run only once beginSetUp has succeeded, and a failure there fails the whole room.
// All the nodes exist before endSetUp, so stage methods can use any of them without a null check.
bool ChemistryLabViewPlay::init() {
    if (!beginSetUp(kFrame)) return false;
    buildMess();
    buildTools();
    buildTubesAndPen();
    buildGlassPopup();
    buildBoardPopup();
    buildBeakerPopup();
    selection_ = 0;
    return endSetUp();
}

// Everything that the burst causes is created here but kept invisible, to be shown at once by
// firesBreakOut. The foams use opacity 0 instead of visibility, because movedSponge measures its
// progress by their opacity.
void ChemistryLabViewPlay::buildMess() {
    for (int i = 0; i < kFireDirts; ++i) {
        fireDirts[i] =
            addPicture(numbered("Lab_fire_dirt_%d.png", i + 1).c_str(), at(kFireDirtAt[i]));
        fireDirts[i]->setVisible(false);
    }
    for (int i = 0; i < kFireDirts; ++i) {
        for (int k = 0; k < kFoamsPerDirt; ++k) {
            foams[i][k] = addPicture("Lab_foam.png", at(kFoamAt[i][k]));
            foams[i][k]->setOpacity(0);
        }
    }
    for (int i = 0; i < kTableDirts; ++i) {
        tableDirts[i] =
            addPicture(numbered("Lab_table_dirt%d.png", i + 1).c_str(), at(kTableDirtAt[i]));
    }
    brokenBeaker = addPicture("beaker_broken.png", at(kBrokenBeakerAt));
    smoke = addPicture("switch-board-smoke.png", at(kSmokeAt));
    smoke->setVisible(false);
    const std::vector<std::string> flames = {"Lab_Fire_1.png", "Lab_Fire_2.png", "Lab_Fire_3.png",
                                             "Lab_Fire_4.png", "Lab_Fire_5.png"};
    for (int i = 0; i < kFires; ++i) {
        fires[i] = addPicture(flames[i].c_str(), at(kFireAt[i]));
        fires[i]->setVisible(false);
        // The flames run from the start although the fires are hidden, so firesBreakOut only has
        // to show them. One round of five pictures takes a second.
        fires[i]->runAction(RepeatForever::create(Animate::create(flames, 0.2f)));
    }
    buildSlime();
}

void ChemistryLabViewPlay::buildSlime() {
    for (int k = 0; k < kSprayDirts; ++k) {
        sprayDirts[k] =
            addPicture(numbered("Lab_spray_dirt_%d.png", k + 1).c_str(), at(kSprayDirtAt[k]));
        sprayDirts[k]->setVisible(false);
        // The partner's picture is drawn at random from numbers 5 to 8 for each spot, so two
        // partners may look alike and the room can differ from one visit to the next.
        sprayPartners[k] = addPicture(numbered("Lab_spray_dirt_%d.png", randomInt(5, 8)).c_str(),
                                      at(kSprayDirtAt[k] + Vec2{0, kPartnerAbove}));
        sprayPartners[k]->setVisible(false);
        // The partner turns to its mirror image and back, a second each way, for as long as it
        // lives. Its opacity is not animated here, so movedSpray is free to set it.
        sprayPartners[k]->runAction(RepeatForever::create(
            Sequence::create({FlipX::create(true), DelayTime::create(1.f), FlipX::create(false),
                              DelayTime::create(1.f)})));
    }
}

// Tools wait beside their working places by kSlide, left with a minus and right with a plus. The
// entrance must slide by the opposite sign to bring a tool to its place: the sponge stands at
// -kSlide and comes in with +kSlide.
void ChemistryLabViewPlay::buildTools() {
    extinguisher = addPicture("Lab_fire-extinguisher-thumb.png", at(kExtinguisherAt));
    extinguisher->setFlippedX(true);
    sponge = addPicture("Lab_Spondge.png", besideAt(kWipeToolAt, -kSlide));
    towel = addPicture("Lab_cleaning_towel.png", besideAt(kWipeToolAt, -kSlide));
    spray = addPicture("Lab_spray.png", besideAt(kSprayAt, kSlide));
    foamJet = addEmitter("fireExtinguisherFoam.plist", at(kFoamJetAt), -1.f, nullptr, 25);
    whiteSpray = addEmitter("WhiteSpray.plist", kWhiteSprayParked, 0.5f);
    // One probe serves both the extinguisher and the spray as the point that rubs. The spray stage
    // also uses it as a timer for the mist.
    probe = addProbe(at(kProbeAt));
    flow = addEmitter("MilkFlowEffect.plist", at(kFlowAt), -1.f);
}

void ChemistryLabViewPlay::buildTubesAndPen() {
    mixingBeaker = addPicture("testtube_beaker-top.png", besideAt(kMixingBeakerAt, kSlide));
    // The child order makes the glass: the back at -2, the liquid at -1, the front picture on top.
    // The liquid starts clear and gains opacity with each tube. As children, the parts move and
    // tilt with the beaker.
    mixingFill = addChildPicture("testtube_beaker-fill.png", mixingBeaker, -1);
    mixingFill->setOpacity(0);
    addChildPicture("testtube_beaker-back.png", mixingBeaker, -2);
    for (int i = 0; i < kTubes; ++i) {
        tubes[i] = addPicture("testtube_top.png", besideAt(kTubeAt[i], kSlide));
        // Filling i must match kTubeColour[i], since takeTube colours the flow by the same index.
        tubeFills[i] =
            addChildPicture(numbered("testtube_fill%d.png", i + 1).c_str(), tubes[i], -1);
        addChildPicture("testtube_back.png", tubes[i], -2);
    }
    drawingBoard = addPicture("Lab_pen_color_bg.png", at(kCentre));
    // Scale 0 keeps the board out of sight until finish grows it.
    drawingBoard->setScale(0.f);
    lines = LineCanvas::create();
    addChild(lines);
    pen = addPicture("Lab_pen.png", besideAt(kPenAt, -kSlide));
    penFill = addChildPicture("Lab_penfill.png", pen, -1);
    penFill->setOpacity(0);
    // This child is hidden once the pen has been filled, at the end of the pouring in
    // movedMixingBeaker.
    penCap = addChildPicture("Lab_pen_open.png", pen, 0);
}

void ChemistryLabViewPlay::buildGlassPopup() {
    glassPopup = addPopup(this);
    addPicture("popup_bg.png", at(kCentre), -5, glassPopup);
    // Starts with no picture at all. burstBeaker gives it its frames, and because those don't pass
    // through addPicture the sprite is scaled to the design here by hand.
    blast = Sprite::create();
    blast->setPosition(at(kCentre));
    blast->setScale(design::factorX(), design::factorY());
    glassPopup->addChild(blast);
    glassBack = addPicture("Lab_glassbeaker_back.png", at(kCentre), 0, glassPopup);
    glassFilling = addPicture("Lab_glassfilling.png", at(kGlassFillingAt), 0, glassPopup);
    glassFilling->setVisible(false);
    glassTop = addPicture("Lab_glassbeaker_top.png", at(kCentre), 0, glassPopup);
    glass = addPicture("Lab_glass.png", besideAt(kGlassAt, kSlide), 5, glassPopup);
}

void ChemistryLabViewPlay::buildBoardPopup() {
    boardPopup = addPopup(this);
    addPicture("popup_bg.png", at(kCentre), -5, boardPopup);
    addPicture("switch-board_popup.png", at(kCentre), 0, boardPopup);
    for (int k = 0; k < kWires; ++k) {
        cutParts[k] = addPicture(numbered("Bus_Cut_Part_%d.png", k + 1).c_str(), at(kCutPartAt[k]),
                                 0, boardPopup);
        // The probes mark where a finger can take or join a wire. takeWireEnd and movedWire test
        // their boxes, in the popup's own space.
        for (int e = 0; e < 2; ++e) wireEnds[k][e] = addProbe(at(kWireEndAt[k][e]), boardPopup);
    }
    for (int k = 0; k < kWires; ++k) {
        sparks[k] = addEmitter(kSpark[k], at(kSparkParked), 0.5f, boardPopup, 5);
    }
    addPicture("Bus_wire_top_part.png", at(kCentre), 0, boardPopup);
}

void ChemistryLabViewPlay::buildBeakerPopup() {
    beakerPopup = addPopup(this);
    addPicture("popup_bg.png", at(kCentre), -5, beakerPopup);
    addPicture("Beaker_Pop.png", at(kCentre), 0, beakerPopup);
    popupBeaker = addPicture("beaker-broken_Pop.png", at(kPopupBeakerAt), 0, beakerPopup);
    piece = addPicture("Beaker_piece_Pop.png", besideAt(kPieceAt, kSlide), 0, beakerPopup);
    glueRing = ProgressBar::create(Sprite::create("Beaker_Tube_use_Pop.png"));
    // A radial bar around its own middle, starting at 0 percent, so that the glue appears to be
    // laid on as movedGlueTool runs it to 100.
    glueRing->setType(ProgressBar::Type::Radial);
    glueRing->setMidpoint({0.5f, 0.5f});
    glueRing->setPercentage(0.f);
    glueRing->setScale(design::uniform());
    glueRing->setPosition(at(kGlueAt));
    beakerPopup->addChild(glueRing);
    glueTool = addPicture("BeakerTubeToolUse.png", besideAt(kPieceAt, kSlide), 0, beakerPopup);
}

// --- the stages ------------------------------------------------------------------------

using viewplay::act;
using viewplay::node;
using viewplay::Pick;
using viewplay::sprite;
using viewplay::step;
using Lab = ChemistryLabViewPlay;

// One row for each stage, tying a stage number to the methods that play it. Designated
// initialisers must follow the order in which Stage declares its fields. A stage with a fixed tool
// names it in .tool; where the child chooses among several things or only taps, .began does the
// picking. Points reach the handlers of a row with .space in that popup's space, which is why the
// popup stages compare them directly with boxes of the popup's children.
const viewplay::Stage ChemistryLabViewPlay::kStages[] = {
    {.number = kPourGlass,
     .entrance = act(&Lab::glassComes),
     .hintDelay = 2.f,
     .hint = act(&Lab::hintGlass),
     .space = node(&Lab::glassPopup),
     .tool = sprite(&Lab::glass),
     .moved = step(&Lab::movedGlass)},
    {.number = kShakeBeaker,
     .hint = act(&Lab::hintBeakerTop),
     .space = node(&Lab::glassPopup),
     .began = step(&Lab::tapBeakerTop)},
    {.number = kPutOutFires,
     .entrance = act(&Lab::firesBreakOut),
     .hintDelay = 1.f,
     .hint = act(&Lab::hintFires),
     .tool = sprite(&Lab::extinguisher),
     .pick = Pick::RubbingTool,
     .picked = act(&Lab::foamOn),
     .moved = step(&Lab::movedExtinguisher),
     .released = act(&Lab::extinguisherBack)},
    {.number = kFoamSoot,
     .entrance = act(&Lab::spongeComes),
     .hintDelay = 1.f,
     .hint = act(&Lab::hintFoam),
     .tool = sprite(&Lab::sponge),
     .pick = Pick::RubbingTool,
     .moved = step(&Lab::movedSponge)},
    {.number = kWipeSoot,
     .entrance = act(&Lab::towelComes),
     .hintDelay = 2.f,
     .hint = act(&Lab::hintSoot),
     .tool = sprite(&Lab::towel),
     .pick = Pick::RubbingTool,
     .moved = step(&Lab::movedTowelOnSoot)},
    {.number = kSpraySlime,
     .entrance = act(&Lab::sprayComes),
     .hintDelay = 2.f,
     .hint = act(&Lab::hintSlime),
     .tool = sprite(&Lab::spray),
     .pick = Pick::RubbingTool,
     .moved = step(&Lab::movedSpray)},
    {.number = kWipeTable,
     .entrance = act(&Lab::towelReturns),
     .hintDelay = 2.f,
     .hint = act(&Lab::hintTable),
     .tool = sprite(&Lab::towel),
     .pick = Pick::RubbingTool,
     .moved = step(&Lab::movedTowelOnTable)},
    {.number = kOpenSwitchBoard,
     .entrance = act(&Lab::towelGoes),
     .hintDelay = 1.f,
     .hint = act(&Lab::hintSwitchBoard),
     .began = step(&Lab::tapSwitchBoard)},
    {.number = kJoinWires,
     .entrance = act(&Lab::boardOpens),
     .hintDelay = 1.f,
     .space = node(&Lab::boardPopup),
     .began = step(&Lab::takeWireEnd),
     .moved = step(&Lab::movedWire),
     .released = act(&Lab::wireLetGo)},
    {.number = kOpenBrokenBeaker,
     .entrance = act(&Lab::boardCloses),
     .hintDelay = 1.f,
     .hint = act(&Lab::hintBrokenBeaker),
     .began = step(&Lab::tapBrokenBeaker)},
    {.number = kFitPiece,
     .entrance = act(&Lab::beakerPopupOpens),
     .hintDelay = 2.f,
     .hint = act(&Lab::hintPiece),
     .space = node(&Lab::beakerPopup),
     .tool = sprite(&Lab::piece),
     .moved = step(&Lab::movedPiece)},
    {.number = kGlueBeaker,
     .entrance = act(&Lab::glueToolComes),
     .hintDelay = 1.f,
     .hint = act(&Lab::hintGlueTool),
     .space = node(&Lab::beakerPopup),
     .tool = sprite(&Lab::glueTool),
     .moved = step(&Lab::movedGlueTool)},
    {.number = kPourTubes,
     .entrance = act(&Lab::tubesCome),
     .hintDelay = 3.f,
     .hint = act(&Lab::hintTubes),
     .began = step(&Lab::takeTube),
     .moved = step(&Lab::movedTube),
     .released = act(&Lab::tubeBack)},
    {.number = kFillPen,
     .entrance = act(&Lab::penComes),
     .hintDelay = 2.f,
     .hint = act(&Lab::hintFillPen),
     .began = step(&Lab::takeMixingBeaker),
     .moved = step(&Lab::movedMixingBeaker)},
    {.number = kDraw,
     .entrance = act(&Lab::finish),
     .tool = sprite(&Lab::pen),
     .picked = act(&Lab::penDown),
     .moved = step(&Lab::movedPen)},
};

// The span only views the static table, which outlives every room.
std::span<const viewplay::Stage> ChemistryLabViewPlay::stages() const {
    return kStages;
}

// --- 1. the glass poured into the beaker -----------------------------------------------

void ChemistryLabViewPlay::glassComes() {
    openPopup(glassPopup);
    slideIn(glass, -kSlide, 1.f);
}

void ChemistryLabViewPlay::hintGlass() {
    hint_->OneWayHint(0, inRoom(glass), inRoom(glassTop));
}

// Runs at each move until the glass touches the beaker top. The glass then pours by itself and its
// last callback calls the next stage, so the child can't interrupt the pouring.
void ChemistryLabViewPlay::movedGlass(Vec2 inGlassPopup) {
    glass->setPosition(inGlassPopup);
    if (!glass->getBoundingBox().intersectsRect(glassTop->getBoundingBox())) return;
    // Letting go comes before the animation: a further move would otherwise set the position
    // against the running sequence and start the pouring a second time.
    letGo();
    // A top that runs an action takes no tap: the shaking waits until the
    // glass is poured and gone.
    glassTop->runAction(DelayTime::create(kBeakerTopRest));
    glass->runAction(
        Sequence::create({MoveTo::create(0.5f, at(kGlassPouring)), CallFunc::create([this] {
                              // Behind the beaker's pictures while it pours, and in front again
                              // before it slides away.
                              glass->setLocalZOrder(-1);
                              glassFilling->setVisible(true);
                              panel_->PlaySound("LiquidDrop.mp3", true);
                          }),
                          DelayTime::create(2.f), CallFunc::create([this] {
                              glass->setLocalZOrder(1);
                              glassFilling->setVisible(false);
                              panel_->stopAllSound();
                              // Called before the final slide, so the next stage is already set
                              // while the glass leaves. The top still rests for another second,
                              // counted by the delay started at the touch.
                              targetDone(true, {.nextStage = kShakeBeaker,
                                                .burst = background_->getPosition(),
                                                .burstDelay = 0.f,
                                                .playDelay = 0.f,
                                                .hintDelay = 0.f});
                          }),
                          MoveBy::create(0.5f, {kSlide, 0.f})}));
}

// --- 2. the beaker shaken until it bursts ----------------------------------------------

void ChemistryLabViewPlay::hintBeakerTop() {
    hint_->pressHint(0, inRoom(glassTop));
}

// selection_ counts the shakes here. A tap during a shake is refused by canPick, since the top
// then runs an action, so taps in quick succession count once.
void ChemistryLabViewPlay::tapBeakerTop(Vec2 inGlassPopup) {
    if (!canPick(glassTop, inGlassPopup)) return;
    hint_->HideAllHints();
    if (selection_ < kBeakerTaps) {
        shakeBeaker();
    } else {
        burstBeaker();
    }
}

void ChemistryLabViewPlay::shakeBeaker() {
    panel_->PlaySound("bowl_mix_new.mp3");
    // Front and back are separate sprites and must get the same swing, or the beaker would come
    // apart. One swing takes 0.4 seconds and three take 1.2, the delay after which the hint is
    // asked for again.
    for (Sprite* part : {glassTop, glassBack}) {
        part->runAction(Repeat::create(
            Sequence::create({RotateTo::create(0.1f, -30.f), RotateTo::create(0.1f, 0.f),
                              RotateTo::create(0.1f, 30.f), RotateTo::create(0.1f, 0.f)}),
            3));
    }
    scheduleHint(1.2f);
    ++selection_;
}

void ChemistryLabViewPlay::burstBeaker() {
    panel_->PlaySound("fireworkblst.mp3");
    std::vector<std::string> frames;
    for (int i = 1; i <= 8; ++i) {
        frames.push_back(numbered("Lab_glass_blastAnim%d.png", i));
    }
    frames.emplace_back("CloseNormal.png");
    blast->runAction(Animate::create(frames, 0.1f));
    glassTop->setVisible(false);
    glassBack->setVisible(false);
    // The stage changes at once and its entrance follows after half a second, while the nine
    // frames of the blast take 0.9. firesBreakOut therefore starts closing the popup during the
    // blast.
    goTo(kPutOutFires);
    schedulePlay(0.5f);
}

// --- what the rubbing stages share -----------------------------------------------------

ViewPlay::RubbingEnd ChemistryLabViewPlay::rubbed(Stage next) {
    return {.nextStage = next, .stopSounds = true, .burst = true};
}

// --- 3. the fires put out --------------------------------------------------------------

void ChemistryLabViewPlay::firesBreakOut() {
    // Straight on the player, looping until the last fire is out.
    EffectPlayer::instance().playEffect("fire place.mp3", true, 1.f, 0.f, 1.f);
    for (Sprite* s : fireDirts) s->setVisible(true);
    smoke->setVisible(true);
    for (Sprite* s : fires) s->setVisible(true);
    for (Sprite* s : sprayDirts) s->setVisible(true);
    for (Sprite* s : sprayPartners) s->setVisible(true);
    closePopup(glassPopup);
}

void ChemistryLabViewPlay::hintFires() {
    pressToolThenArrows(extinguisher->getPosition(), all(fires), ToDo::Dirty);
}

void ChemistryLabViewPlay::foamOn() {
    extinguisher->setTexture("Lab_fire-extinguisher-use.png");
    // The foam starts where the finger took the extinguisher.
    if (const auto p = touchIn(currentTouches())) foamJet->setPosition(*p + kFoamJetOffset);
    foamJet->resetSystem();
}

// The probe at its offset from the finger does the rubbing, not the large picture of the
// extinguisher. The jet is moved first so that it keeps up with the finger on every move,
// including the last one. Four fires at 25 fill the bar to 100.
void ChemistryLabViewPlay::movedExtinguisher(Vec2 p) {
    foamJet->setPosition(p + kFoamJetOffset);
    if (!moveRubbingTool(p, {.tool = extinguisher,
                             .targets = all(fires),
                             .probe = probe,
                             .probeOffset = kExtinguisherProbeOffset,
                             .step = kRubStep,
                             .sound = "fireextinguishertwice.mp3",
                             .barShare = 25,
                             .end = rubbed(kFoamSoot)})) {
        return;
    }
    // Reached only on the move that ends the stage. The extinguisher is sent home here and gets
    // its resting picture back when it arrives; extinguisherBack does the same for a finger lifted
    // while fires still burn.
    foamJet->stopSystem();
    extinguisher->runAction(
        Sequence::create({MoveTo::create(0.5f, homePosition_), CallFunc::create([this] {
                              extinguisher->setTexture("Lab_fire-extinguisher-thumb.png");
                          })}));
}

// With no tool held there is nothing to put back, as when the stage has already sent the
// extinguisher home.
void ChemistryLabViewPlay::extinguisherBack() {
    if (!toolHeld_) return;
    foamJet->stopSystem();
    sendHome([this] { extinguisher->setTexture("Lab_fire-extinguisher-thumb.png"); });
}

// --- 4. the soot foamed ----------------------------------------------------------------

void ChemistryLabViewPlay::spongeComes() {
    slideIn(sponge, kSlide, 0.f);
}

// A dirt counts as foamed only when all its four foams are fully opaque.
bool ChemistryLabViewPlay::foamed(int dirt) const {
    return std::all_of(foams[dirt].begin(), foams[dirt].end(),
                       [](const Sprite* f) { return f->getOpacity() == 255; });
}

void ChemistryLabViewPlay::hintFoam() {
    pressToolThenArrows(sponge->getPosition(), all(fireDirts),
                        [this](int i) { return !foamed(i); });
}

// Written out by hand because the sponge adds opacity to the foams instead of taking it from the
// dirt. All the foams of every dirt under the sponge's box gain on the same move, so two dirts
// close together can be foamed at once.
void ChemistryLabViewPlay::movedSponge(Vec2 p) {
    sponge->setPosition(p);
    const Rect2 box = sponge->getBoundingBox();
    for (int i = 0; i < kFireDirts; ++i) {
        if (!fireDirts[i]->getBoundingBox().intersectsRect(box)) continue;
        for (Sprite* foam : foams[i]) {
            if (foam->getOpacity() == 255) continue;
            // The sum is made as an int and capped before the cast; a plain 8-bit sum such as 254
            // + 3 would wrap round to 1 and the foam would vanish.
            foam->setOpacity(
                static_cast<std::uint8_t>(std::min(255, foam->getOpacity() + kRubStep)));
            panel_->PlaySound("Cleaning Sponge.mp3", 1.f);
        }
        if (foamed(i)) hint_->HideMultiArrowHint(i + 1);
    }
    // Counted afresh at each move, so rubbing a finished dirt again adds nothing. Three foamed
    // dirts show 42 and all seven 98; the stage ends by the count, not by the bar.
    int done = 0;
    for (int i = 0; i < kFireDirts; ++i) done += foamed(i) ? 1 : 0;
    panel_->setprogressbar(static_cast<float>(done * 14));
    if (done == kFireDirts) endRubbingStage(rubbed(kWipeSoot));
}

// --- 5. the soot wiped -----------------------------------------------------------------

void ChemistryLabViewPlay::towelComes() {
    slideOut(sponge, -kSlide);
    slideIn(towel, kSlide, 1.f);
}

void ChemistryLabViewPlay::hintSoot() {
    pressToolThenArrows(towel->getPosition(), all(fireDirts), ToDo::Dirty);
}

// The foams are set after the rubbing, so they take the soot's opacity from this same move. The
// copy also runs on the move that ends the stage, which clears the last foam together with its
// soot.
void ChemistryLabViewPlay::movedTowelOnSoot(Vec2 p) {
    moveRubbingTool(p, {.tool = towel,
                        .targets = all(fireDirts),
                        .step = kRubStep,
                        .sound = "DustToolClean.mp3",
                        .barShare = 14,
                        .end = rubbed(kSpraySlime)});
    // The foam comes off with the soot under it.
    for (int i = 0; i < kFireDirts; ++i) {
        for (Sprite* foam : foams[i]) foam->setOpacity(fireDirts[i]->getOpacity());
    }
}

// --- 6. the slime sprayed away ---------------------------------------------------------

void ChemistryLabViewPlay::sprayComes() {
    slideOut(towel, -kSlide);
    slideIn(spray, -kSlide, 1.f);
}

void ChemistryLabViewPlay::hintSlime() {
    pressToolThenArrows(spray->getPosition(), all(sprayDirts), ToDo::Dirty);
}

// The mist and the probe have different offsets from the finger: the mist shows at {-15, 65} and
// the rubbing happens at {-30, 65}.
void ChemistryLabViewPlay::movedSpray(Vec2 p) {
    whiteSpray->setPosition(p + kWhiteSprayOffset);
    moveRubbingTool(p, {.tool = spray,
                        .targets = all(sprayDirts),
                        .probe = probe,
                        .probeOffset = kSprayProbeOffset,
                        .step = kRubStep,
                        .sound = "1_spray.mp3",
                        .onRub =
                            [this](Sprite*) {
                                // The probe's own delay paces the mist to one
                                // puff a second.
                                if (probe->getNumberOfRunningActions() != 0) return;
                                // The first rub finds the probe idle and puffs at once. A rub 0.4
                                // seconds later finds the delay still running and leaves the mist
                                // alone, so the emitter isn't restarted at every move.
                                whiteSpray->resetSystem();
                                probe->runAction(DelayTime::create(1.f));
                            },
                        .barShare = 25,
                        .end = rubbed(kWipeTable)});
    // The partners are not rubbing targets. They fade only by copying the spot below them, and so
    // disappear together with it.
    for (int k = 0; k < kSprayDirts; ++k) sprayPartners[k]->setOpacity(sprayDirts[k]->getOpacity());
}

// --- 7. the table wiped ----------------------------------------------------------------

void ChemistryLabViewPlay::towelReturns() {
    slideOut(spray, kSlide);
    // The towel left from wherever the child's wiping ended, so a slide by kSlide would miss its
    // place. The absolute move brings it exactly to kWipeToolAt, a second after the spray starts
    // to leave.
    towel->runAction(Sequence::create(
        {DelayTime::create(1.f), EaseBackOut(MoveTo::create(1.f, at(kWipeToolAt)))}));
}

void ChemistryLabViewPlay::hintTable() {
    pressToolThenArrows(towel->getPosition(), all(tableDirts), ToDo::Dirty);
}

void ChemistryLabViewPlay::movedTowelOnTable(Vec2 p) {
    moveRubbingTool(p, {.tool = towel,
                        .targets = all(tableDirts),
                        .step = kRubStep,
                        .sound = "DustToolClean.mp3",
                        .barShare = 50,
                        .end = rubbed(kOpenSwitchBoard)});
}

// --- 8. the switch board opened --------------------------------------------------------

void ChemistryLabViewPlay::towelGoes() {
    // The beaker's taps are counted no more: from here the selection names
    // the wire, then the tube, being worked on.
    selection_ = 0;
    slideOut(towel, -kSlide);
}

void ChemistryLabViewPlay::hintSwitchBoard() {
    hint_->pressHint(0, at(kSwitchBoardHint));
}

// The area is tested directly because the board is part of the background and has no sprite.
// kSwitchBoard covers x from 187 to 267 and y from 679 to 759 in raw points.
void ChemistryLabViewPlay::tapSwitchBoard(Vec2 p) {
    if (!kSwitchBoard.containsPoint(p)) return;
    moveOn(kJoinWires, 0.f);
}

// --- 9. the switch board's wires joined ------------------------------------------------

void ChemistryLabViewPlay::boardOpens() {
    openPopup(boardPopup);
}

// Takes the first free end under the finger and notes its wire as k + 1, so that 0 can mean no
// wire. Touching an end of the third wire sets selection_ to 3. While one wire is held no other
// can be taken.
void ChemistryLabViewPlay::takeWireEnd(Vec2 inBoard) {
    if (selection_ != 0) return;
    for (int k = 0; k < kWires; ++k) {
        for (Sprite* end : wireEnds[k]) {
            if (end->getTag() == kEndsJoined || !end->getBoundingBox().containsPoint(inBoard)) {
                continue;
            }
            // A wire's end is taken where it is, not picked up: no pick
            // sound, no home; the flag only lets the moves be followed.
            selection_ = k + 1;
            end->setTag(kEndHeld);
            toolHeld_ = true;
            return;
        }
    }
}

// Marks both ends at once, either as joined for good or, with 0, as free to be taken again.
void ChemistryLabViewPlay::tagEnds(int wire, int tag) {
    for (Sprite* end : wireEnds[wire]) end->setTag(tag);
}

// Sparks follow the finger on every move while a wire is held. Only the ends of that same wire are
// tested, so drawing it over another wire's end has no effect.
void ChemistryLabViewPlay::movedWire(Vec2 inBoard) {
    if (selection_ == 0) return;
    const int k = selection_ - 1;
    sparks[k]->resetSystem();
    sparks[k]->setPosition(inBoard);
    panel_->PlaySound("Electric zap 2.mp3");
    const bool onOtherEnd =
        std::any_of(wireEnds[k].begin(), wireEnds[k].end(), [inBoard](const Sprite* end) {
            // The held end is left out by its tag; without that the wire would count as joined on
            // the first move, with the finger still on the end it took.
            return end->getTag() != kEndHeld && end->getBoundingBox().containsPoint(inBoard);
        });
    if (!onOtherEnd) return;
    mendWire(k);
    if (!std::all_of(cutParts.begin(), cutParts.end(),
                     [](const Sprite* part) { return part->getTag() == kWireMended; })) {
        return;
    }
    targetDone(true, {.nextStage = kOpenBrokenBeaker,
                      .burst = background_->getPosition(),
                      .burstDelay = 0.f,
                      .playDelay = 1.f,
                      .hintDelay = 0.f});
}

// Clears selection_ so that the next wire can be taken. The tag on the cut part must be set before
// movedWire looks whether all the wires are mended.
void ChemistryLabViewPlay::mendWire(int wire) {
    tagEnds(wire, kEndsJoined);
    cutParts[wire]->setTexture(numbered("Bus_Final_Part_%d.png", wire + 1));
    cutParts[wire]->setTag(kWireMended);
    selection_ = 0;
    letGo();
}

// Runs when the finger lifts. If the wire was mended before that, selection_ is already 0 and its
// joined tags must not be cleared.
void ChemistryLabViewPlay::wireLetGo() {
    if (!toolHeld_) return;
    // A wire let go before it reached its other end is free again.
    if (selection_ != 0) {
        sparks[selection_ - 1]->stopSystem();
        tagEnds(selection_ - 1, 0);
        selection_ = 0;
    }
    letGo();
}

// --- 10. the broken beaker opened ------------------------------------------------------

void ChemistryLabViewPlay::boardCloses() {
    closePopup(boardPopup);
    smoke->setVisible(false);
}

void ChemistryLabViewPlay::hintBrokenBeaker() {
    hint_->pressHint(0, brokenBeaker->getPosition());
}

void ChemistryLabViewPlay::tapBrokenBeaker(Vec2 p) {
    // Until this stage's entrance starts closing the switch board, the
    // beaker lies under the open popup. A tap then would ask the next
    // entrance in place of the pending one (a room has one pending entrance)
    // and leave the board open over the room for good.
    if (boardPopup->getScale() != 0.f && boardPopup->getNumberOfRunningActions() == 0) return;
    if (!canPick(brokenBeaker, p)) return;
    moveOn(kFitPiece, 0.f);
}

// --- 11. and 12. the piece fitted, the beaker glued ------------------------------------

void ChemistryLabViewPlay::beakerPopupOpens() {
    openPopup(beakerPopup);
    slideIn(piece, -kSlide, 1.f);
}

void ChemistryLabViewPlay::hintOntoPopupBeaker(const Node* from) {
    hint_->OneWayHint(0, inRoom(from), inRoom(popupBeaker));
}

void ChemistryLabViewPlay::hintPiece() {
    hintOntoPopupBeaker(piece);
}

// The piece fits once its box covers kGlueAt, so its centre need not be exact. It then glides the
// rest of the way in half a second, and the stage ends only when it is in place.
void ChemistryLabViewPlay::movedPiece(Vec2 inBeakerPopup) {
    piece->setPosition(inBeakerPopup);
    if (!piece->getBoundingBox().containsPoint(at(kGlueAt))) return;
    letGo();
    piece->runAction(Sequence::create({MoveTo::create(0.5f, at(kGlueAt)), CallFunc::create([this] {
                                           panel_->PlaySound("1.glass.mp3");
                                           targetDone(true, {.nextStage = kGlueBeaker,
                                                             .burst = inRoom(piece),
                                                             .burstDelay = 0.f,
                                                             .playDelay = 0.f,
                                                             .hintDelay = 0.f});
                                       })}));
}

void ChemistryLabViewPlay::glueToolComes() {
    slideIn(glueTool, -kSlide, 0.f);
}

void ChemistryLabViewPlay::hintGlueTool() {
    hintOntoPopupBeaker(glueTool);
}

// The tool and the ring are two sequences that must keep in step. Both wait 0.5 seconds, the tool
// while it moves to the top of the ring; then four moves of 0.5 match the 2 seconds in which the
// ring fills. Change one duration and the nozzle no longer keeps pace with the glue.
void ChemistryLabViewPlay::movedGlueTool(Vec2 inBeakerPopup) {
    glueTool->setPosition(inBeakerPopup);
    if (!glueTool->getBoundingBox().containsPoint(at(kGlueAt))) return;
    letGo();
    glueRing->runAction(Sequence::create({DelayTime::create(0.5f), ProgressTo::create(2.f, 100.f),
                                          DelayTime::create(1.f), FadeTo::create(1.f, 0)}));
    // The path is laid for the tool's centre, shifted so that the nozzle meets the ring. With a
    // ring of 100 by 60 it visits the points 30 above, 50 right, 30 below and 50 left of c, then
    // the top again, clockwise like the quarters of a clock.
    const Vec2 c = glueRing->getPosition() + kNozzleToCentre;
    const Size2 ring = glueRing->getContentSize();
    const float w = ring.width / 2, h = ring.height / 2;
    glueTool->runAction(Sequence::create(
        {MoveTo::create(0.5f, {c.x, c.y + h}),
         CallFunc::create([this] { panel_->PlaySound("CreamApply.mp3", true); }),
         MoveTo::create(0.5f, {c.x + w, c.y}), MoveTo::create(0.5f, {c.x, c.y - h}),
         MoveTo::create(0.5f, {c.x - w, c.y}), MoveTo::create(0.5f, {c.x, c.y + h}),
         MoveTo::create(0.5f, homePosition_), CallFunc::create([this] { beakerMended(); })}));
}

// Called when the tool is home, 3 seconds after the glueing starts. The loose piece is hidden
// because the popup's new picture shows the beaker whole, and the room's own beaker is changed at
// the same time, ready for when the popup closes. The ring is still fading by then.
void ChemistryLabViewPlay::beakerMended() {
    panel_->stopAllSound();
    piece->setVisible(false);
    popupBeaker->setTexture("beaker_done_Pop.png");
    brokenBeaker->setTexture("beaker_fixed.png");
    targetDone(true, {.nextStage = kPourTubes,
                      .burst = inRoom(piece),
                      .burstDelay = 0.f,
                      .playDelay = 2.f,
                      .hintDelay = 0.f});
}

// --- 13. the tubes poured into the mixing beaker ---------------------------------------

void ChemistryLabViewPlay::tubesCome() {
    // The only popup of the three that goes without its closing sound.
    beakerPopup->runAction(EaseBackIn(ScaleTo::create(1.f, 0.f)));
    slideIn(mixingBeaker, -kSlide, 2.f);
    for (Sprite* tube : tubes) slideIn(tube, -kSlide, 2.f);
}

void ChemistryLabViewPlay::hintTubes() {
    arrowAtPlaceOrOverOpen(at(kTubeArrow), all(tubes));
}

// Keeps i + 1 in selection_ so that 0 can mean no tube, and colours the shared flow before the
// tube moves: the second tube gives 2 and the purple flow. Tubes already poured are passed over by
// their tag.
void ChemistryLabViewPlay::takeTube(Vec2 p) {
    // One tube at a time: the next is taken once the last is home.
    if (selection_ != 0) return;
    for (int i = 0; i < kTubes; ++i) {
        if (tubes[i]->getTag() == kDone || !canPick(tubes[i], p)) continue;
        selection_ = i + 1;
        flow->setStartColor(kTubeColour[i]);
        flow->setEndColor(kTubeColour[i]);
        pickUp(tubes[i]);
        return;
    }
}

// Pouring starts as soon as the tube's box touches the beaker's. The tube is marked done at that
// moment, not when it is empty, so it can't be poured twice. selection_ stays set until tubeHome,
// which blocks the other tubes meanwhile.
void ChemistryLabViewPlay::movedTube(Vec2 p) {
    if (selection_ == 0) return;
    Sprite* tube = tubes[selection_ - 1];
    Sprite* fill = tubeFills[selection_ - 1];
    tube->setPosition(p);
    if (!tube->getBoundingBox().intersectsRect(mixingBeaker->getBoundingBox())) return;
    letGo();
    tube->setTag(kDone);
    hint_->HideAllHints();
    pourTube(tube, fill);
}

void ChemistryLabViewPlay::pourTube(Sprite* tube, Sprite* fill) {
    // The target opacity is worked out before the pouring and handed to the callback. This relies
    // on one tube pouring at a time: two at once would both start from the same value and one
    // portion would be lost.
    const auto beakerFill =
        static_cast<std::uint8_t>(std::min(255, mixingFill->getOpacity() + kFillPerTube));
    tube->runAction(
        Sequence::create({MoveTo::create(0.5f, at(kTubeInBeaker)), RotateTo::create(0.5f, -60.f),
                          CallFunc::create([this, fill, beakerFill] {
                              panel_->PlaySound("LiquidDrop.mp3", true);
                              flow->resetSystem();
                              fill->runAction(FadeTo::create(2.f, 0));
                              mixingFill->runAction(FadeTo::create(2.f, beakerFill));
                          }),
                          DelayTime::create(2.f), CallFunc::create([this] {
                              panel_->stopAllSound();
                              flow->stopSystem();
                          }),
                          RotateTo::create(0.5f, 0.f), MoveTo::create(0.5f, homePosition_),
                          CallFunc::create([this] { tubeHome(); })}));
}

// Frees the next tube only after this one is back. While some tubes are left the hint is shown
// again at once; after the last one the stage ends.
void ChemistryLabViewPlay::tubeHome() {
    selection_ = 0;
    if (!allDone(all(tubes))) {
        HintFunc(0.f);
        return;
    }
    targetDone(true, {.nextStage = kFillPen,
                      .burst = mixingBeaker->getPosition(),
                      .burstDelay = 0.f,
                      .playDelay = 1.f,
                      .hintDelay = 0.f});
}

// For a tube let go before it reached the beaker. selection_ is cleared on arrival, not on
// release, so no other tube can be taken while this one is still on its way.
void ChemistryLabViewPlay::tubeBack() {
    if (!toolHeld_) return;
    // A tube is put back without the drop sound.
    sendHome([this] { selection_ = 0; }, viewplay::DropSound::None);
}

// --- 14. the pen filled from the mixing beaker -----------------------------------------

void ChemistryLabViewPlay::penComes() {
    for (Sprite* tube : tubes) {
        tube->runAction(Sequence::create(
            {DelayTime::create(0.5f), EaseBackIn(MoveBy::create(1.f, {kSlide, 0.f}))}));
    }
    slideIn(pen, kSlide, 1.f);
    slideIn(mixingBeaker, 200.f, 1.f);
}

void ChemistryLabViewPlay::hintFillPen() {
    hint_->OneWayHint(0, mixingBeaker->getPosition(), at(kPourIntoPen));
}

// Standing still is not enough, since the pen is also idle while it waits parked off the left
// side; a positive x tells the two apart.
bool ChemistryLabViewPlay::penHasComeIn() const {
    return pen->getNumberOfRunningActions() == 0 && pen->getPositionX() > 0.f;
}

void ChemistryLabViewPlay::takeMixingBeaker(Vec2 p) {
    // Until the pen has come in there is nothing to pour into: the beaker
    // stands idle for a second after the last tube, before this stage's
    // entrance moves it aside.
    if (!penHasComeIn() || !canPick(mixingBeaker, p)) return;
    // Sets up what movedMixingBeaker needs: the beaker's home to return to, its place in front of
    // the pen, and the shared flow moved from the tubes' place to the pen's and recoloured.
    pickUp(mixingBeaker);
    mixingBeaker->setLocalZOrder(1);
    flow->setPosition(at(kPenFlow));
    flow->setStartColor(kBlue);
    flow->setEndColor(kRed);
}

// Two sequences run side by side. The beaker moves for 0.5 seconds, tilts for 0.5 and holds for 2;
// its filling waits the same first second and then fades for 2 while the pen fills. The flow and
// sound stop at 3 seconds, just as the beaker starts to tilt back, and the stage ends at 4, when
// it is home.
void ChemistryLabViewPlay::movedMixingBeaker(Vec2 p) {
    mixingBeaker->setPosition(p);
    if (!mixingBeaker->getBoundingBox().containsPoint(at(kPourIntoPen))) return;
    letGo();
    mixingBeaker->runAction(
        Sequence::create({MoveTo::create(0.5f, at(kPourIntoPen)), RotateTo::create(0.5f, -60.f),
                          DelayTime::create(2.f), RotateTo::create(0.5f, 0.f),
                          MoveTo::create(0.5f, homePosition_), CallFunc::create([this] {
                              targetDone(true, {.nextStage = kDraw,
                                                .burst = pen->getPosition(),
                                                .burstDelay = 0.f,
                                                .playDelay = 1.f,
                                                .hintDelay = 0.f});
                          })}));
    mixingFill->runAction(Sequence::create({DelayTime::create(1.f), CallFunc::create([this] {
                                                flow->resetSystem();
                                                panel_->PlaySound("LiquidDrop.mp3", true);
                                                penFill->runAction(FadeTo::create(2.f, 255));
                                            }),
                                            FadeTo::create(2.f, 0), CallFunc::create([this] {
                                                panel_->stopAllSound();
                                                flow->stopSystem();
                                                penCap->setVisible(false);
                                            })}));
}

// --- 15. drawing with the pen ----------------------------------------------------------

void ChemistryLabViewPlay::finish() {
    slideIn(mixingBeaker, 600.f, 0.5f);
    pen->runAction(
        Sequence::create({DelayTime::create(1.5f), MoveTo::create(0.5f, at(kPenParked))}));
    drawingBoard->runAction(Sequence::create({DelayTime::create(2.f), ScaleTo::create(0.5f, 1.f)}));
    // The level ends without its burst: the drawing board comes up in its
    // place, and the pen stays the child's to draw with.
    cheer();
    panel_->UI_next_top->setVisible(true);
    whichLevelSelected = 9;
}

// Without this the first segment would run from the point where the previous line ended, or from
// an unrelated first value, right across the board.
void ChemistryLabViewPlay::penDown() {
    // A line starts where the finger took the pen.
    if (const auto p = touchIn(currentTouches())) lastDrawn_ = *p;
}

void ChemistryLabViewPlay::movedPen(Vec2 p) {
    pen->setPosition(p + kPenTip);
    if (strictlyInside(kPaper, p)) {
        // From 1/255 to 1, so no part of the colour is ever quite 0. Each segment gets three new
        // shades, which makes a line change colour along its way.
        const auto shade = [] { return static_cast<float>(randomInt(1, 255)) / 255.f; };
        const float r = shade(), g = shade(), b = shade();
        lines->segment(lastDrawn_, p, kLineRadius, {r, g, b, 1.f});
    }
    // Kept up to date outside the paper too. When the finger comes back in, the line starts from
    // its last point just outside the edge instead of jumping across from where it left the paper.
    lastDrawn_ = p;
}
