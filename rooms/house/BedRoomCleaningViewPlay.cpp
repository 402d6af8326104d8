/*
 * Runs the bedroom level as a table of stages, where a row of kStages names a stage's entrance,
 * hint and touch handlers. init() builds the room and the ball popup up front. The handlers then
 * move, retexture and tag those sprites, and go on by naming the next stage to targetDone, moveOn
 * or goTo. Progress lives in the sprites' kDone tags, while heldIndex_ holds the index of the toy
 * or ball colour in hand plus one, zero meaning none. Several entrances also send off the previous
 * stage's tool or popup, so reordering stages means moving that tidying too.
 */
#include "rooms/house/BedRoomCleaningViewPlay.h"

#include <cstdio>
#include <string>

#include "app/design.h"
#include "app/kit/Hint.h"
#include "app/kit/setting_penal.h"
#include "app/scene_of.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/scene/sprite.h"

using namespace eng;
using viewplay::all;
using viewplay::at;
using viewplay::besideAt;
using viewplay::kSlide;
using viewplay::ToDo;

namespace {

constexpr viewplay::Frame kFrame{
    .name = "BedRoomCleaningViewPlay",
    .background = "bedroom_bg.png",
    .firstPlayDelay = 1.f,
    .nextAtSetUp = viewplay::NextButton::Hidden,
    .hintClearing = viewplay::HintClearing::HandAndArrows,
    .dropSound = true,
    .backKey = viewplay::BackKey::Ignored,
};

// Design points, mapped by viewplay::at; tools park kSlide raw points aside.
constexpr Vec2 kCutAt[] = {{572, 501}, {169, 490}, {332, 626}, {420, 602}};
// Parallel to kCutAt and kStitchPicture: cut i and stitch i are put on the same point, and sewing
// cut i fades in stitch i. The order of the three tables must stay the same.
constexpr const char* kCutPicture[] = {"BedRoom_Bedsheet-cut-1.png", "BedRoom_Bedsheet-cut-2.png",
                                       "BedRoom_Pilow-cut-1.png", "BedRoom_Pilow-cut-2.png"};
constexpr const char* kStitchPicture[] = {"BedRoom_Bedsheet-stich-1.png",
                                          "BedRoom_Bedsheet-stich-2.png",
                                          "BedRoom_Pilow-stich-1.png", "BedRoom_Pilow-stich-2.png"};
constexpr Vec2 kDustAt[] = {{648, 756}, {666, 894}, {473, 799}, {255, 781}};
constexpr Vec2 kLampAt{659, 597};
constexpr Vec2 kCreamDropAt{667, 610};
constexpr Vec2 kMirrorAt{384, 803};
constexpr Vec2 kMirrorCreamAt{387, 790};
constexpr Vec2 kPuddleAt[] = {{689, 262}, {283, 181}, {118, 264}};
constexpr Vec2 kBallToyAt{527, 300};
constexpr Vec2 kTrashAt[] = {{286, 483}, {408, 245}, {193, 126}, {240, 599}, {45, 331},
                             {696, 58},  {526, 578}, {242, 274}, {43, 491},  {360, 30}};
// Entry i here, entry i of kFloorToyAt and the pictures numbered i + 1 belong to one toy.
// movedToys() drops a floor toy on the shelf place of the same index, so a swap in one table alone
// sends toys to the wrong spot.
constexpr Vec2 kShelfToyAt[] = {{104, 724}, {94, 722}, {84, 720}, {36, 721},
                                {94, 665},  {42, 649}, {94, 577}, {40, 558}};
constexpr Vec2 kFloorToyAt[] = {{183, 526}, {417, 568}, {548, 184}, {475, 525},
                                {455, 162}, {123, 214}, {78, 64},   {728, 502}};
// Tools marked + kSlide wait on the positive side and enter with a slide of -kSlide; those marked
// - kSlide do the reverse. Changing a sign here means changing it in the tool's entrance and exit
// as well.
constexpr Vec2 kBinAt{702, 310};          // + kSlide raw
constexpr Vec2 kMopAt{515, 226};          // + kSlide raw
constexpr Vec2 kDustCleanerAt{432, 451};  // + kSlide raw, anchor (1, 0)
constexpr Vec2 kNeedleAt{464, 480};       // - kSlide raw, anchor (1, 1)
constexpr Vec2 kCreamAt{391, 578};        // - kSlide raw
constexpr Vec2 kRoomProbeAt{400, 603};

// The ball popup, in its own space.
constexpr Vec2 kPopupPanelAt{384, 512};
constexpr Vec2 kAbacusAt{400, 603};
// The row number is also the colour number: it indexes kThumbX, kBallPicture and kThumbPicture
// too. movedBalls() relies on this when it turns the held colour straight into a row of slots.
constexpr float kRowY[] = {800, 715, 630, 545, 460};  // yellow, pink, green, blue, red
constexpr float kSlotX[] = {277, 305, 332, 360, 388, 415, 443, 470, 498};
constexpr float kThumbX[] = {187, 288, 385, 485, 578};
constexpr float kThumbY = 237;
constexpr const char* kBallPicture[] = {"yellow_ball_use.png", "pink_ball_use.png",
                                        "green_ball_use.png", "blue_ball_use.png",
                                        "red_ball_use.png"};
constexpr const char* kThumbPicture[] = {"yellow_ball_thumb.png", "pink_ball_thumb.png",
                                         "green_ball_thumb.png", "blue_ball_thumb.png",
                                         "red_ball_thumb.png"};
// Slots 0 to 2 of a row start filled, slot 3 is the open one and the later ones wait at scale 0.
// With the nine places of kSlotX, a row then needs six more balls.
constexpr int kFilledAtStart = 3;
constexpr Vec2 kPopupProbeAt{100000, 603};

// Drop points and pointer points.
constexpr Vec2 kBinMouth{686, 403};
constexpr Vec2 kBinLip{686, 433};
constexpr Vec2 kBinArrow{690, 392};
constexpr Vec2 kShelfArrow{69, 777};
constexpr Vec2 kShelfBurst{70, 647};
constexpr Vec2 kNeedleHint{386, 394};
constexpr Vec2 kLampHint{665, 614};

// Probe offsets from the touch, per tool.
constexpr Vec2 kNeedleProbe{-150, -150};
// The probe's box, not the tool's picture, decides what is touched. For a touch at (400, 500) the
// mop's probe is meant to sit at (380, 340), so a new tool picture may need a new offset.
constexpr Vec2 kMopProbe{-20, -160};
constexpr Vec2 kDustProbe{-50, 110};

constexpr int kRubStep = 3;
using viewplay::kDone;
// The dragged ball jumps here the moment it fills a slot, while the finger may still be down;
// kBallRest is where it waits after its release. These points are used as they stand, without
// at().
constexpr Vec2 kParkedBall{10000, 10000};  // raw
constexpr Vec2 kBallRest{1000, 10000};     // raw
constexpr Vec2 kToyAway{1000, 11000};      // raw

}  // namespace

Scene* BedRoomCleaningViewPlay::createScene() {
    return sceneOf<BedRoomCleaningViewPlay>();
}

BedRoomCleaningViewPlay* BedRoomCleaningViewPlay::create() {
    return makeNode<BedRoomCleaningViewPlay>();
}

// The handlers use the sprite members without null tests, so whatever a stage touches has to be
// created here. When beginSetUp() fails, init() returns before any of them is set.
bool BedRoomCleaningViewPlay::init() {
    if (!beginSetUp(kFrame)) return false;

    for (int i = 0; i < kCuts; ++i) {
        cuts[i] = addPicture(kCutPicture[i], at(kCutAt[i]));
        stitches[i] = addPicture(kStitchPicture[i], at(kCutAt[i]));
        // The stitch lies on its cut from the start, fully transparent; movedNeedle() has nothing
        // to place and just fades it in.
        stitches[i]->setOpacity(0);
    }
    // Shared by the numbered picture names below. The longest, such as
    // BedRoom_Toys_offShelf_8.png, takes 27 characters and the terminator, and snprintf would cut
    // a longer name rather than write past the end.
    char file[64];
    for (int i = 0; i < kDusts; ++i) {
        std::snprintf(file, sizeof file, "BedRoom_wall_dust_%d.png", i + 1);
        dusts[i] = addPicture(file, at(kDustAt[i]));
    }
    lamp = addPicture("lamp_broken.png", at(kLampAt));
    lampCrack = addPicture("lamp_crack.png", at(kLampAt));
    creamDrop = addPicture("cream_drop.png", at(kCreamDropAt));
    mirror = addPicture("BedRoom_mirror.png", at(kMirrorAt));
    brokenMirror = addPicture("BedRoom_mirror_broken.png", at(kMirrorAt));
    mirrorCream = addPicture("BedRoom_Mirror_cream.png", at(kMirrorCreamAt));
    for (int i = 0; i < kPuddles; ++i) {
        std::snprintf(file, sizeof file, "BedRoom_floor_water_%d.png", i + 1);
        puddles[i] = addPicture(file, at(kPuddleAt[i]));
    }
    ballToy = addPicture("color_ball_toy_1.png", at(kBallToyAt));
    for (int i = 0; i < kTrash; ++i) {
        std::snprintf(file, sizeof file, "BedRoom_DustBin_Obj_%d.png", i + 1);
        trash[i] = addPicture(file, at(kTrashAt[i]));
    }
    for (int i = 0; i < kToys; ++i) {
        std::snprintf(file, sizeof file, "BedRoom_Toys_onShelf_%d.png", i + 1);
        shelfToys[i] = addPicture(file, at(kShelfToyAt[i]));
        // Hidden but already in place: movedToys() reads this sprite's position as the drop point
        // and its visibility as the sign that the toy has landed.
        shelfToys[i]->setVisible(false);
        std::snprintf(file, sizeof file, "BedRoom_Toys_offShelf_%d.png", i + 1);
        floorToys[i] = addPicture(file, at(kFloorToyAt[i]));
    }
    // The bin is two pictures on one point, at depths 5 and 10, which leaves room between them for
    // trash to look as if it drops inside. Both halves must get the same slides, or the bin comes
    // apart.
    binBack = addPicture("dustbin_back.png", besideAt(kBinAt, kSlide), 5);
    binFront = addPicture("dustbin_front.png", besideAt(kBinAt, kSlide), 10);
    mop = addPicture("Mop_water_cleaner.png", besideAt(kMopAt, kSlide));
    dustCleaner = addPicture("Dust_cleaner.png", besideAt(kDustCleanerAt, kSlide));
    // With this anchor the cleaner's position is that of its lower right corner, not its centre;
    // kDustCleanerAt and kDustProbe are chosen for that.
    dustCleaner->setAnchorPoint({1, 0});
    needle = addPicture("BedRoom_needle_use.png", besideAt(kNeedleAt, -kSlide));
    // The needle's position is its upper right corner, so that corner is what travels along the
    // cut during sewing.
    needle->setAnchorPoint({1, 1});
    cream = addPicture("cream_use.png", besideAt(kCreamAt, -kSlide));
    buildBallPopup();
    // One probe serves sewing, mopping and dusting. It has no lasting meaning between stages,
    // since the tool in use sets it from the touch.
    roomProbe = addProbe(at(kRoomProbeAt));

    for (int c = 0; c < kColours; ++c) {
        ballPictures_[c] = kBallPicture[c];
        thumbPictures_[c] = kThumbPicture[c];
    }
    return endSetUp();
}

// The popup's scale doubles as its state: 0 is closed, 1 is open, and anything between is an
// animation during which touches are ignored. The popup's children are placed and hit-tested in
// its own space, so touches must be converted before they are compared with them.
void BedRoomCleaningViewPlay::buildBallPopup() {
    ballPopup = Layer::create();
    ballPopup->setScale(0.f);
    addChild(ballPopup, 20);

    addPicture("popup_bg.png", at(kPopupPanelAt), 0, ballPopup);
    addPicture("Popup_panel.png", at(kPopupPanelAt), 0, ballPopup);
    addPicture("colorball_toy_popup_shadow.png", at(kAbacusAt), 0, ballPopup);
    addPicture("colorball_toy_popup.png", at(kAbacusAt), 0, ballPopup);
    for (int row = 0; row < kColours; ++row) {
        for (int s = 0; s < kSlots; ++s) {
            Sprite* slot = addPicture("ball_shadow.png", at({kSlotX[s], kRowY[row]}), 0, ballPopup);
            // A slot has three states: filled (tagged kDone), open (shadow at normal scale) and
            // waiting (scale 0). The slot at index kFilledAtStart passes through neither branch
            // and so becomes the row's first open one.
            if (s < kFilledAtStart) {
                slot->setTexture(kBallPicture[row]);
                slot->setTag(kDone);
            } else if (s > kFilledAtStart) {
                slot->setScale(0.f);
            }
            slots[row][s] = slot;
        }
        addPicture("ball_shadow-001.png", at({kThumbX[row], kThumbY}), 0, ballPopup);
        thumbnails[row] =
            addPicture(kThumbPicture[row], at({kThumbX[row], kThumbY}), 10, ballPopup);
    }
    // Added after the slots at the same depth, so this second abacus picture is drawn over the
    // balls already on the rows.
    addPicture("colorball_toy_popup_2.png", at(kAbacusAt), 0, ballPopup);
    popupProbe = addProbe(at(kPopupProbeAt), ballPopup, 15);
    // The ball a child drags from a thumbnail; waits far away until then.
    draggedBall = addPicture(kThumbPicture[0], kBallRest, 12, ballPopup);
}

// The cut's longer side gives the sewing direction, and a square counts as wide. A box 100 by 40
// centred on (300, 200) starts at (250, 200); one 40 by 100 starts at the top, (300, 250). This
// counts on the cut being anchored at its centre.
Vec2 BedRoomCleaningViewPlay::needleStart(int i) const {
    const Rect2 box = cuts[i]->getBoundingBox();
    const Vec2 centre = cuts[i]->getPosition();
    if (box.size.width >= box.size.height) return {box.minX(), centre.y};
    return {centre.x, box.maxY()};
}

// Must choose the direction by the same comparison as needleStart(), or the needle would cross the
// cut at a slant. For the two boxes above the ends are (350, 200) and (300, 150).
Vec2 BedRoomCleaningViewPlay::needleEnd(int i) const {
    const Rect2 box = cuts[i]->getBoundingBox();
    const Vec2 centre = cuts[i]->getPosition();
    if (box.size.width >= box.size.height) return {box.maxX(), centre.y};
    return {centre.x, box.minY()};
}

// --- the stages ------------------------------------------------------------------------

using viewplay::act;
using viewplay::Pick;
using viewplay::sprite;
using viewplay::step;
using Bed = BedRoomCleaningViewPlay;

// Fields left out keep their defaults. The ball stage has no entrance because its toy already lies
// in the room, and the lamp stage has none because the cream stays out from the mirror stage. The
// lamp has its own began handler instead of a tool, since a touch there means two different things
// in turn. The cleaner's exit takes no touches at all.
const viewplay::Stage BedRoomCleaningViewPlay::kStages[] = {
    {.number = kTrashIntoBin,
     .entrance = act(&Bed::binComes),
     .hintDelay = 1.5f,
     .hint = act(&Bed::hintTrash),
     .began = step(&Bed::takeTrash),
     .moved = step(&Bed::movedTrash)},
    {.number = kToysOntoShelf,
     .entrance = act(&Bed::binGoes),
     .hintDelay = 1.f,
     .hint = act(&Bed::hintToys),
     .began = step(&Bed::takeToy),
     .moved = step(&Bed::movedToys)},
    {.number = kColourBalls,
     .hint = act(&Bed::hintBalls),
     .began = step(&Bed::beganBalls),
     .moved = step(&Bed::movedBalls),
     .released = act(&Bed::ballBack)},
    {.number = kSewing,
     .entrance = act(&Bed::needleComes),
     .hintDelay = 2.f,
     .hint = act(&Bed::hintNeedle),
     .tool = sprite(&Bed::needle),
     .moved = step(&Bed::movedNeedle)},
    {.number = kMirror,
     .entrance = act(&Bed::creamComes),
     .hintDelay = 2.f,
     .hint = act(&Bed::hintMirror),
     .tool = sprite(&Bed::cream),
     .moved = step(&Bed::creamOnMirror)},
    {.number = kLamp,
     .hintDelay = 1.f,
     .hint = act(&Bed::hintLamp),
     .began = step(&Bed::beganLamp),
     .moved = step(&Bed::creamOnLamp)},
    {.number = kMopping,
     .entrance = act(&Bed::mopComes),
     .hintDelay = 2.f,
     .hint = act(&Bed::hintMop),
     .tool = sprite(&Bed::mop),
     .pick = Pick::RubbingTool,
     .moved = step(&Bed::movedMop)},
    {.number = kDusting,
     .entrance = act(&Bed::dustCleanerComes),
     .hintDelay = 2.f,
     .hint = act(&Bed::hintDust),
     .tool = sprite(&Bed::dustCleaner),
     .pick = Pick::RubbingTool,
     .moved = step(&Bed::movedDust)},
    {.number = kCleanerExit, .entrance = act(&Bed::dustCleanerGoes), .hintDelay = 1.f},
    {.number = kLevelEnd, .entrance = act(&Bed::finish)},
};

std::span<const viewplay::Stage> BedRoomCleaningViewPlay::stages() const {
    return kStages;
}

// --- 1. trash into the bin -------------------------------------------------------------

void BedRoomCleaningViewPlay::binComes() {
    slideIn(binBack, -kSlide, 0.5f);
    slideIn(binFront, -kSlide, 0.5f);
}

void BedRoomCleaningViewPlay::hintTrash() {
    arrowAtPlaceOrOverOpen(at(kBinArrow), all(trash));
}

void BedRoomCleaningViewPlay::takeTrash(Vec2 p) {
    pickUpFirstOpen(all(trash), p);
}

void BedRoomCleaningViewPlay::movedTrash(Vec2 p) {
    // A false result means nothing has gone into the bin on this move, so there is no progress to
    // count yet.
    if (!carryIntoBin(all(trash), p,
                      {.mouth = at(kBinMouth), .lip = at(kBinLip), .back = binBack})) {
        return;
    }
    done = allDone(all(trash));
    targetDone(done, {kToysOntoShelf, background_->getPosition(), 0.f, 1.f, 0.51f});
}

// --- 2. toys onto the shelf ------------------------------------------------------------

void BedRoomCleaningViewPlay::binGoes() {
    slideOut(binBack, kSlide);
    slideOut(binFront, kSlide);
}

// The arrow goes over floor toys, but whether one is still to do is asked of its shelf copy,
// because kDone is set there and not on the floor sprite.
void BedRoomCleaningViewPlay::hintToys() {
    arrowAtPlaceOrOver(at(kShelfArrow), all(floorToys),
                       [this](int i) { return shelfToys[i]->getTag() != kDone; });
}

// A toy still flying to the shelf keeps heldIndex_ nonzero until it lands, so a second one cannot
// be taken meanwhile. The index is passed plus one so that toy 0 differs from nothing held. Where
// toys overlap, the lowest index wins.
void BedRoomCleaningViewPlay::takeToy(Vec2 p) {
    if (heldIndex_ != 0) return;
    for (int i = 0; i < kToys; ++i) {
        if (shelfToys[i]->getTag() != kDone && canPick(floorToys[i], p)) {
            pickUp(floorToys[i], i + 1);
            return;
        }
    }
}

// The toy follows the finger and drops as soon as its box covers its own shelf point; no release
// is needed. The other toys' shelf places are not looked at.
void BedRoomCleaningViewPlay::movedToys(Vec2 p) {
    if (heldIndex_ == 0) return;
    const int i = heldIndex_ - 1;
    Sprite* toy = floorToys[i];
    Sprite* onShelf = shelfToys[i];
    toy->setPosition(p);
    if (onShelf->isVisible() || !toy->getBoundingBox().containsPoint(onShelf->getPosition()))
        return;
    letGo();
    // Tagged at the drop, not at the landing 0.2 s later, so that the count below includes this
    // toy. The last toy therefore completes the stage while still in the air.
    onShelf->setTag(kDone);
    // The shelf picture is shown before the floor toy is hidden, so the toy does not blink out at
    // the swap.
    toy->runAction(Sequence::create({MoveTo::create(0.2f, onShelf->getPosition()),
                                     CallFunc::create([this, onShelf] {
                                         panel_->PlaySound("put_items.mp3");
                                         onShelf->setVisible(true);
                                         heldIndex_ = 0;
                                     }),
                                     Hide::create(), Place::create(kToyAway)}));
    done = allDone(all(shelfToys));
    targetDone(done, {kColourBalls, at(kShelfBurst), 0.f, 1.f, 0.51f});
}

// --- 3. colour balls onto the abacus ---------------------------------------------------

void BedRoomCleaningViewPlay::hintBalls() {
    if (ballPopup->getScale() == 0.f) hint_->pressHint(0, ballToy->getPosition());
}

// Works in two phases: with the popup closed, a touch on the toy opens it; with it open, a touch
// on a thumbnail takes a ball. The test for open is exact, so openPopup() has to finish at a scale
// of 1, or no ball could be taken.
void BedRoomCleaningViewPlay::beganBalls(Vec2 p) {
    if (ballPopup->getScale() == 0.f) {
        if (ballToy->getBoundingBox().containsPoint(p)) {
            clearHints();
            openPopup(ballPopup);
        }
        return;
    }
    // The ball still flying back from the last drag is the tool: like any
    // tool on its way home it cannot be taken yet.
    if (ballPopup->getScale() != 1.f || heldIndex_ != 0 ||
        draggedBall->getNumberOfRunningActions() != 0) {
        return;
    }
    const auto inPopup = touchIn(currentTouches(), ballPopup);
    if (!inPopup) return;
    for (int c = 0; c < kColours; ++c) {
        if (!thumbnails[c]->getBoundingBox().containsPoint(*inPopup)) continue;
        // The dragged ball stands in for the thumbnail, which stays put.
        draggedBall->setTexture(thumbPictures_[c]);
        // The ball is put on the thumbnail before pickUp() so that the drag starts from the place
        // ballBack() later returns it to.
        draggedBall->setPosition(thumbnails[c]->getPosition());
        pickUp(draggedBall);
        // Set after pickUp(), which was given no index here. Colour 0 is kept as 1, and
        // movedBalls() takes the one off again to find the row.
        heldIndex_ = c + 1;
        return;
    }
}

// Looks just at the row of the ball's own colour, so dragging over another row does nothing. The
// touch is read again in the popup's space, which is why the room point passed in goes unused.
void BedRoomCleaningViewPlay::movedBalls(Vec2) {
    // Once a ball has filled its slot nothing is held any more, though the
    // finger is still down: there is no colour to look up.
    if (heldIndex_ == 0) return;
    const auto p = touchIn(currentTouches(), ballPopup);
    if (!p) return;
    const int row = heldIndex_ - 1;
    popupProbe->setPosition(*p);
    draggedBall->setPosition(*p);
    const Rect2 probeBox = popupProbe->getBoundingBox();
    for (int s = 0; s < kSlots; ++s) {
        Sprite* slot = slots[row][s];
        // Filled and waiting slots are skipped, leaving at most one open slot in a row, so rows
        // fill from left to right. At the start slot 3 is the one; filling it scales up slot 4,
        // while the last slot has no neighbour to open.
        if (slot->getTag() == kDone || slot->getScale() == 0.f ||
            !probeBox.containsPoint(slot->getPosition())) {
            continue;
        }
        slot->setTexture(std::string(ballPictures_[row]));
        slot->setTag(kDone);
        panel_->PlaySound("pop_13.mp3");
        // letGo() is not called here: the release still goes to ballBack(), which brings the ball
        // to rest.
        draggedBall->setPosition(kParkedBall);
        if (s + 1 < kSlots) slots[row][s + 1]->setScale(1.f);
        heldIndex_ = 0;
        break;
    }
    // Recounted over the whole abacus, so one unfinished row is enough to stay. When the last ball
    // lands heldIndex_ is already 0, and further moves of the same finger return at the top
    // instead of moving on twice.
    done = true;
    for (const auto& r : slots) done = done && allDone({r.data(), r.size()});
    if (!done) return;
    burstAt(background_->getPosition(), 0.f);
    ballToy->setTexture("color_ball_toy_2.png");
    moveOn(kSewing, 1.f);
}

void BedRoomCleaningViewPlay::ballBack() {
    if (!toolHeld_) return;
    // The dragged ball flies back to its thumbnail and is put away.
    sendHome([this] {
        // Cleared once the ball is home, so a ball let go short of its slot still counts as held
        // during the flight and beganBalls() refuses another.
        heldIndex_ = 0;
        draggedBall->setPosition(kBallRest);
    });
}

// --- 4. sewing the cuts ----------------------------------------------------------------

void BedRoomCleaningViewPlay::needleComes() {
    // The popup is still open when the last ball is in; closing it is left to this entrance, so
    // the finished abacus can be seen first.
    closePopup(ballPopup);
    slideIn(needle, kSlide, 1.f);
}

void BedRoomCleaningViewPlay::hintNeedle() {
    pressToolThenArrows(at(kNeedleHint), all(cuts), ToDo::Open);
}

// A cut is sewn as soon as the probe's box touches it, one cut per pick-up: the loop returns at
// the first match and the needle then finishes by itself.
void BedRoomCleaningViewPlay::movedNeedle(Vec2 p) {
    needle->setPosition(p);
    roomProbe->setPosition(p + kNeedleProbe);
    const Rect2 probeBox = roomProbe->getBoundingBox();
    for (int i = 0; i < kCuts; ++i) {
        if (cuts[i]->getTag() == kDone || !cuts[i]->getBoundingBox().intersectsRect(probeBox)) {
            continue;
        }
        // The tag goes on before the animation, so this cut cannot be started again while it is
        // being sewn.
        cuts[i]->setTag(kDone);
        stitches[i]->runAction(
            Sequence::create({DelayTime::create(0.2f), FadeTo::create(2.f, 255)}));
        panel_->PlaySound("NeedleSew.mp3", true, 2.2f);
        // The times belong together: 0.2 s to the cut, 2 s along it and 0.5 s home make 2.7 s. The
        // stitch waits the same 0.2 s and fades in over the same 2 s, and the 2.7 passed to
        // targetDone() matches the whole trip. Change one and the others must follow.
        needle->runAction(Sequence::create({MoveTo::create(0.2f, needleStart(i)),
                                            MoveTo::create(2.f, needleEnd(i)),
                                            MoveTo::create(0.5f, homePosition_)}));
        letGo();
        done = allDone(all(cuts));
        targetDone(done, {kMirror, background_->getPosition(), 2.f, 2.7f, 2.7f});
        return;
    }
}

// --- 5. and 6. the mirror and the lamp mended with cream -------------------------------

void BedRoomCleaningViewPlay::creamComes() {
    slideOut(needle, -kSlide);
    slideIn(cream, kSlide, 1.f);
    // Cuts and stitches fade out together over the same second; fading the stitches alone would
    // show the cuts again.
    for (int i = 0; i < kCuts; ++i) {
        cuts[i]->runAction(FadeOut::create(1.f));
        stitches[i]->runAction(FadeOut::create(1.f));
    }
}

void BedRoomCleaningViewPlay::hintMirror() {
    showTheWay(cream->getPosition(), mirrorCream->getPosition());
}

// Before the lamp is mended the hint leads the cream to it; afterwards it asks for a tap on the
// lamp.
void BedRoomCleaningViewPlay::hintLamp() {
    if (lamp->getTag() == kDone) {
        hint_->pressHint(0, at(kLampHint));
    } else {
        showTheWay(cream->getPosition(), at(kLampHint));
    }
}

void BedRoomCleaningViewPlay::beganLamp(Vec2 p) {
    if (lamp->getTag() == kDone) {
        // The lamp is tagged 2.5 s after the cream touches it, but the cream is on its way for 3
        // s, so a tap counts from then on, when the cream is back home.
        if (cream->getNumberOfRunningActions() == 0 && lamp->getBoundingBox().containsPoint(p)) {
            clearHints();
            lamp->setTexture("lamp_fixed.png");
            burstAt(lamp->getPosition(), 0.f);
            goTo(kMopping);
            schedulePlay(0.5f);
        }
        return;
    }
    if (canPick(cream, p)) pickUp(cream);
}

void BedRoomCleaningViewPlay::creamOnMirror(Vec2 p) {
    movedCream(p, mirrorCream);
}

void BedRoomCleaningViewPlay::creamOnLamp(Vec2 p) {
    movedCream(p, creamDrop);
}

// Shared by mirror and lamp: the cream works once its box covers the target's centre. It is let go
// first, so that the finger no longer steers it when creamOnto() starts its animation.
void BedRoomCleaningViewPlay::movedCream(Vec2 p, Sprite* target) {
    cream->setPosition(p);
    if (!cream->getBoundingBox().containsPoint(target->getPosition())) return;
    letGo();
    clearHints();
    creamOnto(target);
}

void BedRoomCleaningViewPlay::creamOnto(Sprite* target) {
    const Rect2 box = cream->getBoundingBox();
    // Puts the cream's lower right corner on the target. With a target at (387, 790) and a box of
    // 100 by 60 the cream's centre goes to (337, 820), whose right edge is 387 and bottom edge
    // 790.
    const Vec2 spot = target->getPosition() + Vec2{-box.size.width / 2, box.size.height / 2};
    cream->runAction(Sequence::create(
        {MoveTo::create(0.5f, spot), DelayTime::create(2.f), MoveTo::create(0.5f, homePosition_)}));
    // The target also tells which stage is running. The mending step differs, and so does the way
    // on: the mirror leads to the lamp by itself, while the lamp waits for the tap in beganLamp().
    const bool onMirror = target == mirrorCream;
    CallFunc* mended = onMirror ? CallFunc::create([this] {
        burstAt(brokenMirror->getPosition(), 0.f);
        brokenMirror->setTexture("BedRoom_mirror_fixed.png");
    })
                                : CallFunc::create([this] {
                                      // The tag comes before HintFunc(), because hintLamp() reads
                                      // it to choose between the cream's path and the tap.
                                      lamp->setTag(kDone);
                                      burstAt(lampCrack->getPosition(), 0.f);
                                      lampCrack->setScale(0.f);
                                      HintFunc(0.f);
                                  });
    // The blob starts growing after 0.5 s, when the cream arrives, and grows for the 2 s the cream
    // rests there; the mended picture appears at 2.5 s, under the blob as it begins to fade.
    target->runAction(Sequence::create(
        {DelayTime::create(0.5f), CallFunc::create([this] { panel_->PlaySound("CreamApply.mp3"); }),
         ScaleTo::create(2.f, 2.f), mended, FadeTo::create(1.f, 0)}));
    if (onMirror) {
        goTo(kLamp);
        // Three seconds is the cream's whole trip, 0.5 + 2 + 0.5, so it is home when the lamp
        // stage begins.
        schedulePlay(3.f);
    }
}

// --- 7. and 8. the floor mopped, the wall dusted ----------------------------------------

void BedRoomCleaningViewPlay::mopComes() {
    // The cream leaves to the side it came from, and the mop enters from the other one.
    slideOut(cream, -kSlide);
    slideIn(mop, -kSlide, 1.f);
}

void BedRoomCleaningViewPlay::hintMop() {
    pressToolThenArrows(mop->getPosition(), all(puddles), ToDo::Dirty);
}

// The rubbing itself is left to moveRubbingTool(), shared with movedDust(). barShare goes with the
// number of targets: 33 for the three puddles, 25 for the four dust patches.
void BedRoomCleaningViewPlay::movedMop(Vec2 p) {
    moveRubbingTool(p, {.tool = mop,
                        .targets = all(puddles),
                        .probe = roomProbe,
                        .probeOffset = kMopProbe,
                        .step = kRubStep,
                        .sound = "mopClean.mp3",
                        .barShare = 33,
                        .end = {.nextStage = kDusting, .burst = false}});
}

void BedRoomCleaningViewPlay::dustCleanerComes() {
    slideOut(mop, kSlide);
    slideIn(dustCleaner, -kSlide, 1.f);
}

void BedRoomCleaningViewPlay::hintDust() {
    pressToolThenArrows(dustCleaner->getPosition(), all(dusts), ToDo::Dirty);
}

void BedRoomCleaningViewPlay::movedDust(Vec2 p) {
    moveRubbingTool(p, {.tool = dustCleaner,
                        .targets = all(dusts),
                        .probe = roomProbe,
                        .probeOffset = kDustProbe,
                        .step = kRubStep,
                        .sound = "DustToolClean.mp3",
                        .onRub =
                            [this](Sprite*) {
                                // Rubs come faster than the one-second swing, so a new swing waits
                                // for the last to end instead of piling up. The four turns, -30,
                                // +30, +30 and -30, add up to zero and leave the cleaner at its
                                // starting angle.
                                if (dustCleaner->getNumberOfRunningActions() != 0) return;
                                dustCleaner->runAction(Sequence::create(
                                    {RotateBy::create(0.25f, -30), RotateBy::create(0.25f, 30),
                                     RotateBy::create(0.25f, 30), RotateBy::create(0.25f, -30)}));
                            },
                        .barShare = 25,
                        .end = {.nextStage = kCleanerExit, .burst = false}});
}

// --- 9. and 10. the cleaner's exit, the level end --------------------------------------

void BedRoomCleaningViewPlay::dustCleanerGoes() {
    // This stage has no handlers to end it, so it names the next one itself and gives the cleaner
    // two seconds to slide away before the level ends.
    slideOut(dustCleaner, kSlide);
    goTo(kLevelEnd);
    schedulePlay(2.f);
}

void BedRoomCleaningViewPlay::finish() {
    levelEnd(2, true, 0.f);
}
