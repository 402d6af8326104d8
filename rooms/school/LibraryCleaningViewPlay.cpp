/*
 * Runs a library clean-up level as a table of numbered stages, from litter and books through
 * cobwebs and floor stains to a book repair, a door's hinges and a map jigsaw. init places the
 * pictures, many of them hidden, parked aside or at scale zero, and builds the two popups; the
 * stage table then names the methods that bring tools in, give hints and answer touches. A touch
 * method tests the finger against the pictures, marks finished targets with the kDone tag and
 * moves to the next stage when its work is complete. Progress lives in those tags, in the
 * one-based held index and edge counter, and in the shuffled piece order, so the stages rely on
 * being reached in table order.
 */
#include "rooms/school/LibraryCleaningViewPlay.h"

#include <string>
#include <utility>

#include "app/design.h"
#include "app/kit/Hint.h"
#include "app/kit/setting_penal.h"
#include "app/scene_of.h"
#include "app/screen_parts.h"
#include "engine/core/random.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/scene/line_canvas.h"
#include "engine/scene/progress_bar.h"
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
    .name = "LibraryCleaningViewPlay",
    .background = "library_bg.png",
    .firstPlayDelay = 1.f,
    .nextAtSetUp = viewplay::NextButton::HiddenThenParkedNear,
    .hintClearing = viewplay::HintClearing::HandAndArrows,
    .dropSound = true,
    .backKey = viewplay::BackKey::Leaves,
};

// Design points, mapped by viewplay::at; tools park kSlide raw points aside.
constexpr Vec2 kDoorAt{559, 475};
constexpr Vec2 kBrokenDoorAt{559, 456};
constexpr Vec2 kFixedDoorAt{463, 594};
// The upper hinge comes first. The same index picks the hinge's entry in kScrewingAt and
// kScrewDown, so the three tables must keep one order.
constexpr Vec2 kHingeAt[] = {{632, 522}, {632, 417}};
// Grouped by hinge: the first three screws sit around the upper hinge, the last three around the
// lower one. screwHinge finds them by that grouping.
constexpr Vec2 kScrewAt[] = {{645, 530}, {645, 524}, {645, 517},
                             {645, 426}, {645, 419}, {645, 412}};
constexpr Vec2 kBrokenMapAt{290, 814};
constexpr Vec2 kTornBookAt{249, 223};
constexpr Vec2 kCobwebAt[] = {{37, 846}, {736, 524}, {116, 449}, {713, 852}};
constexpr Vec2 kStainAt[] = {{609, 273}, {372, 191}, {104, 187}, {313, 334}};
// Entry i is where the book at kFloorBookAt[i] belongs; movedBook pairs the two arrays by index.
constexpr Vec2 kShelfBookAt[] = {{507, 735}, {530, 734}, {484, 735}};
constexpr Vec2 kFloorBookAt[] = {{335, 130}, {151, 306}, {481, 330}};
constexpr Vec2 kLitterAt[] = {{391, 385}, {416, 250}, {430, 44},  {86, 352},  {51, 253},
                              {271, 415}, {203, 140}, {690, 349}, {265, 285}, {75, 41}};
constexpr Vec2 kCleanerAt{515, 226};      // + kSlide raw: web cleaner, mop
constexpr Vec2 kBinAt{680, 122};          // + kSlide raw
constexpr Vec2 kScrewdriverAt{610, 254};  // + kSlide raw
constexpr Vec2 kProbeAt{400, 603};

// The book popup, in its own space (at the origin, so the room's at scale 1).
constexpr Vec2 kCentre{384, 512};
constexpr float kBookPanelDrop = 60;
constexpr float kOpenBookRise = 3;
constexpr float kRollX = 100;  // then kSlide raw to the left, at the centre's y
constexpr Vec2 kStickerAt{408, 650};
constexpr Vec2 kPenAt{598, 406};
constexpr Vec2 kDoneAt{692, 834};
// Raw: the sticker thumbnails in a row, the pen's tip at its bottom-left
// corner, and the cover's drawing area.
constexpr float kStickerThumbX = 164;
// Thumbnail i is centred at 164 + 110 * i, so the third stands at x = 384.
constexpr float kStickerThumbStep = 110;
constexpr float kStickerThumbY = 144;
constexpr Vec2 kPenTip{90.5f, 78.5f};
// The two sizes are written as right minus left and top minus bottom, which gives an area 194 wide
// and 91 high.
constexpr Rect2 kDrawArea{309, 603, 503 - 309, 694 - 603};
constexpr float kLineRadius = 2.5f;
constexpr Color4 kInk{0.f, 0.f, 0.f, 1.f};
// Raw (x, y, width, height), in the order the edges are mended.
constexpr Rect2 kEdgeRect[] = {{81, 682, 280, 34},   {79, 301, 282, 32},  {79, 300, 36, 417},
                               {385, 339, 272, 339}, {411, 680, 274, 37}, {411, 300, 272, 39},
                               {650, 299, 35, 417}};
// The rectangle that turns the page rather than mending an edge.
constexpr int kTurnEdge = 4;

// The map popup, in its own space.
constexpr Vec2 kFrameAt{384, 600};
// Column centres, 104 apart; the rows below are 78 apart. pieceAt combines the two into a four by
// four grid.
constexpr float kPieceX[] = {225, 329, 433, 537};  // raw
constexpr float kPieceY[] = {723, 645, 567, 489};  // raw, top row first
constexpr float kTrayX[] = {187, 342, 485, 625};   // then kTrayShift raw
constexpr float kTrayShift = -20;
constexpr float kTrayY = 265;

// Drop points, pointer points and probe offsets.
constexpr Vec2 kBinMouth{670, 200};
constexpr Vec2 kBinLip{670, 230};
constexpr Vec2 kShelfHint{513, 793};
constexpr Vec2 kDoorHint{557, 471};
constexpr Vec2 kWebProbe{0, 50};      // raw
constexpr Vec2 kMopProbe{-20, -160};  // raw
constexpr float kRollHintRun = 600;
constexpr Vec2 kScrewingAt[] = {{688, 575}, {687, 469}};
constexpr float kScrewDown[] = {19, 16};  // raw
// Percent of the spine that counts as glued. Points past the bar's end are ignored, so asking for
// a full 100 would demand that the finger land exactly on the end.
constexpr float kSpineDone = 95;

constexpr int kRubStep = 3;
using viewplay::kDone;
// Four cobwebs, or four stains, at 25 each add up to 100.
constexpr int kStep = 25;  // of the bar, per clean cobweb or stain
// Far outside the room, so a floor book that has been put away can neither be seen nor touched
// there.
constexpr Vec2 kBookParked{5000, 50000};

Vec2 middle(const Rect2& r) {
    return {r.minX() + r.size.width / 2, r.minY() + r.size.height / 2};
}

}  // namespace

Scene* LibraryCleaningViewPlay::createScene() {
    return sceneOf<LibraryCleaningViewPlay>();
}

LibraryCleaningViewPlay* LibraryCleaningViewPlay::create() {
    return makeNode<LibraryCleaningViewPlay>();
}

// Edges are numbered from 1, as edge_ counts them. Nothing checks the range here, so callers
// compare with kEdges first.
Rect2 LibraryCleaningViewPlay::edgeRect(int edge) {
    return kEdgeRect[edge - 1];
}

// Pieces are numbered from 1, row by row from the top left. Piece 7 gives column 6 % 4 = 2 and row
// 6 / 4 = 1, hence {433, 645}.
Vec2 LibraryCleaningViewPlay::pieceAt(int piece) {
    return {kPieceX[(piece - 1) % 4], kPieceY[(piece - 1) / 4]};
}

// Slots count from 0. The shift is added after the mapping, so it stays 20 raw points whatever the
// design scale: slot 1 is the mapped {342, 265} moved 20 to the left.
Vec2 LibraryCleaningViewPlay::traySlot(int slot) {
    return at({kTrayX[slot], kTrayY}) + Vec2{kTrayShift, 0.f};
}

// Looks order_ up backwards, from piece number to thumbnail. The order is a permutation, so at
// most one entry matches; a number outside the set of pieces gives null.
Sprite* LibraryCleaningViewPlay::thumbnailOf(int piece) const {
    for (int i = 0; i < kPieces; ++i) {
        if (order_[i] == piece) return mapThumbs[i];
    }
    return nullptr;
}

// Pictures added later at the same height are drawn over earlier ones, so the order of these calls
// is part of the room's look. The popups are built here too, long before they open, so the stage
// methods can use their pictures without creating anything.
bool LibraryCleaningViewPlay::init() {
    if (!beginSetUp(kFrame)) return false;

    door = addPicture("Libreary_door_open.png", at(kDoorAt));
    brokenDoor = addPicture("Libreary_Door-open-broken.png", at(kBrokenDoorAt));
    fixedDoor = addPicture("Libreary_Libreary_door_fix.png", at(kFixedDoorAt));
    fixedDoor->setVisible(false);
    for (int i = 0; i < kHinges; ++i) {
        hinges[i] = addPicture("Libreary_hinge.png", at(kHingeAt[i]));
        hinges[i]->setVisible(false);
    }
    for (std::size_t i = 0; i < screws.size(); ++i) {
        screws[i] = addPicture("Libreary_screw_1.png", at(kScrewAt[i]));
        // Made transparent rather than invisible, because screwHinge fades the screws in through
        // their opacity; a node set invisible would stay unseen throughout the fade.
        screws[i]->setOpacity(0);
    }
    brokenMap = addPicture("Library_broken-map.png", at(kBrokenMapAt));
    tornBook = addPicture("Library_torn-book.png", at(kTornBookAt));
    for (int i = 0; i < kCobwebs; ++i) {
        cobwebs[i] =
            addPicture(numbered("Library_spider_web%d.png", i + 1).c_str(), at(kCobwebAt[i]));
    }
    for (int i = 0; i < kStains; ++i) {
        stains[i] =
            addPicture(numbered("Library_floor_dirt_%d.png", i + 1).c_str(), at(kStainAt[i]));
    }
    for (int i = 0; i < kBooks; ++i) {
        shelfBooks[i] = addPicture(numbered("Library_Book_Arranged_%d.png", i + 1).c_str(),
                                   at(kShelfBookAt[i]));
        // Hidden, yet already in place: movedBook uses the hidden book's box as the drop target
        // and its position as the end of the flight.
        shelfBooks[i]->setVisible(false);
    }
    for (int i = 0; i < kBooks; ++i) {
        floorBooks[i] =
            addPicture(numbered("Library_Book_Floor_%d.png", i + 1).c_str(), at(kFloorBookAt[i]));
    }
    for (int i = 0; i < kLitter; ++i) {
        litter[i] = addPicture(numbered("Library_Dirt_%d.png", i + 1).c_str(), at(kLitterAt[i]));
    }
    // The web cleaner and the mop park at the same spot and slide to the same working place, so
    // mopComes has to send one away before the other arrives.
    webCleaner = addPicture("Library_spider_web_cleaner.png", besideAt(kCleanerAt, kSlide));
    mop = addPicture("Mop_water_cleaner.png", besideAt(kCleanerAt, kSlide));
    // The two halves of the bin are drawn at heights 5 and 10, which leaves room between them for
    // something to appear inside the bin.
    binBack = addPicture("dustbin_back.png", besideAt(kBinAt, kSlide), 5);
    binFront = addPicture("dustbin_front.png", besideAt(kBinAt, kSlide), 10);
    screwdriver = addPicture("Libreary_screwdriwer.png", besideAt(kScrewdriverAt, kSlide));
    buildBookPopup();
    buildMapPopup();
    probe = addProbe(at(kProbeAt));
    return endSetUp();
}

// Builds the whole book repair at scale zero, so nothing of it shows until openPopup. Pictures for
// later steps are laid over the same centre and kept hidden; the stages reveal them by switching
// visibility rather than by moving them.
void LibraryCleaningViewPlay::buildBookPopup() {
    bookPopup = Layer::create();
    bookPopup->setScale(0.f);
    addChild(bookPopup, 20);

    addPicture("popup_bg.png", at(kCentre), 0, bookPopup);
    addPicture("Library_book-pop.png", at(kCentre) - Vec2{0.f, kBookPanelDrop * design::factorY()},
               0, bookPopup);
    closedBook = addPicture("Covered-book.png", at(kCentre), 0, bookPopup);
    tornPiece = addPicture("Library_TornBook.png", at(kCentre), 0, bookPopup);

    // The bar is not made by addPicture, so its scale, position and parent are set by hand. It
    // starts empty and hidden, but its box already serves rollComes and movedRoll as the measure
    // of the spine.
    spineBar = screen_parts::leftToRightBar("back_cover.png", 0.f);
    spineBar->setScale(design::factorX(), design::factorY());
    spineBar->setPosition(at(kCentre));
    spineBar->setVisible(false);
    bookPopup->addChild(spineBar, 0);

    for (int i = 0; i < kEdges; ++i) {
        backEdges[i] =
            addPicture(numbered("back_cover_%d.png", i + 1).c_str(), at(kCentre), 1, bookPopup);
        topEdges[i] =
            addPicture(numbered("top_cover_%d.png", i + 1).c_str(), at(kCentre), 2, bookPopup);
        backEdges[i]->setVisible(false);
        topEdges[i]->setVisible(false);
    }
    const Vec2 openAt = at(kCentre) + Vec2{0.f, kOpenBookRise * design::factorY()};
    openBook = addPicture("Library_Book-open.png", openAt, 0, bookPopup);
    pageLeft = addPicture("Library_book-page-left.png", openAt, 3, bookPopup);
    pageRight = addPicture("Library_book-page-right.png", openAt, 3, bookPopup);
    for (Sprite* s : {openBook, pageLeft, pageRight}) s->setVisible(false);

    roll = addPicture("Library_Book-roll.png", at({kRollX, kCentre.y}) - Vec2{kSlide, 0.f}, 5,
                      bookPopup);
    sticker = addPicture("Library_Sticker_1.png", at(kStickerAt), 4, bookPopup);
    sticker->setVisible(false);
    for (int i = 0; i < kStickers; ++i) {
        stickerThumbs[i] =
            addPicture(numbered("Library_sticker_%d_thumb.png", i + 1).c_str(),
                       {kStickerThumbX + kStickerThumbStep * static_cast<float>(i), kStickerThumbY},
                       5, bookPopup);
        stickerThumbs[i]->setScale(0.f);
    }
    drawing = LineCanvas::create();
    bookPopup->addChild(drawing, 7);
    pen = addPicture("Library_Pen.png", at(kPenAt), 8, bookPopup);
    // Scale zero also serves as a flag: until the pen has grown, beganStickers refuses to draw and
    // hintStickers points at a sticker.
    pen->setScale(0.f);
    doneButton = addPicture("Library_done_btn.png", at(kDoneAt), 8, bookPopup);
    doneButton->setScale(0.f);
}

// Builds the jigsaw at scale zero. The full-size pieces wait hidden in their final places, while
// the thumbnails are what the player drags; placing a thumbnail reveals its piece.
void LibraryCleaningViewPlay::buildMapPopup() {
    mapPopup = Layer::create();
    mapPopup->setScale(0.f);
    addChild(mapPopup, 25);

    addPicture("popup_bg.png", at(kCentre), 0, mapPopup);
    addPicture("Library_Mappop.png", at(kCentre), 0, mapPopup);
    addPicture("MapPopframe.png", at(kFrameAt), 1, mapPopup);
    fullMap = addPicture("Library_Mappop_FullImage.png", at(kFrameAt), 1, mapPopup);
    fullMap->setVisible(false);
    for (int n = 1; n <= kPieces; ++n) {
        Sprite* piece =
            addPicture(numbered("Library_Map_Parts_%d.png", n).c_str(), pieceAt(n), 2, mapPopup);
        // A hidden piece still has its position, which movedThumb tests against and hintPuzzle
        // points at.
        piece->setVisible(false);
        piece->setTag(n);
        pieces[n - 1] = piece;
    }
    // Sixteen swaps, each with a place drawn from all sixteen.
    for (int i = 0; i < kPieces; ++i) order_[i] = i + 1;
    // Swapping keeps each number exactly once in the order, even when a place is swapped with
    // itself, so no piece can be lost or doubled.
    for (int i = 0; i < kPieces; ++i) std::swap(order_[i], order_[randomInt(1, kPieces) - 1]);
    // All thumbnails are stacked over the four tray slots, i % kTraySlots, at scale zero. The
    // fifth one shares slot 0 with the first, but gets its real position from offerNext when a
    // slot falls free.
    for (int i = 0; i < kPieces; ++i) {
        Sprite* thumb = addPicture(numbered("Library_Map_Parts_Thumb_%d.png", order_[i]).c_str(),
                                   traySlot(i % kTraySlots), 1, mapPopup);
        thumb->setTag(order_[i]);
        thumb->setScale(0.f);
        mapThumbs[i] = thumb;
    }
}

// --- the stages ------------------------------------------------------------------------

using viewplay::act;
using viewplay::node;
using viewplay::Pick;
using viewplay::sprite;
using viewplay::step;
using Lib = LibraryCleaningViewPlay;

// A row's space names the popup in whose coordinates its touch methods receive points; they
// compare them with boxes of that popup's children. Rows without a space work in room coordinates.
// The cover and door stages have no entrance, since the tap that ends the stage before them also
// opens or closes the popup.
const viewplay::Stage LibraryCleaningViewPlay::kStages[] = {
    {.number = kLitterIntoBin,
     .entrance = act(&Lib::binComes),
     .hintDelay = 1.5f,
     .hint = act(&Lib::hintLitter),
     .began = step(&Lib::takeLitter),
     .moved = step(&Lib::movedLitter)},
    {.number = kBooksOntoShelf,
     .entrance = act(&Lib::binGoes),
     .hintDelay = 1.f,
     .hint = act(&Lib::hintBooks),
     .began = step(&Lib::takeBook),
     .moved = step(&Lib::movedBook)},
    {.number = kCobwebsBrushed,
     .entrance = act(&Lib::webCleanerComes),
     .hintDelay = 1.f,
     .hint = act(&Lib::hintCobwebs),
     .tool = sprite(&Lib::webCleaner),
     .pick = Pick::RubbingTool,
     .moved = step(&Lib::movedWebCleaner)},
    {.number = kFloorMopped,
     .entrance = act(&Lib::mopComes),
     .hintDelay = 2.f,
     .hint = act(&Lib::hintStains),
     .tool = sprite(&Lib::mop),
     .pick = Pick::RubbingTool,
     .moved = step(&Lib::movedMop)},
    {.number = kTornBookOpened,
     .entrance = act(&Lib::mopGoes),
     .hintDelay = 1.f,
     .hint = act(&Lib::hintTornBook),
     .began = step(&Lib::beganTornBook)},
    {.number = kCoverOpened,
     .hintDelay = 1.f,
     .hint = act(&Lib::hintCover),
     .space = node(&Lib::bookPopup),
     .began = step(&Lib::beganCover)},
    {.number = kSpineGlued,
     .entrance = act(&Lib::rollComes),
     .hintDelay = 1.f,
     .hint = act(&Lib::hintRoll),
     .space = node(&Lib::bookPopup),
     .tool = sprite(&Lib::roll),
     .moved = step(&Lib::movedRoll)},
    {.number = kEdgesMended,
     .entrance = act(&Lib::rollGoes),
     .hintDelay = 1.5f,
     .hint = act(&Lib::hintEdge),
     .space = node(&Lib::bookPopup),
     .began = step(&Lib::beganEdge)},
    {.number = kSecondSideMended,
     .entrance = act(&Lib::pageToTurnShows),
     .hintDelay = 0.5f,
     .hint = act(&Lib::hintEdge),
     .space = node(&Lib::bookPopup),
     .began = step(&Lib::beganSecondSide)},
    {.number = kStickerAndDrawing,
     .entrance = act(&Lib::coverComesBack),
     .hintDelay = 2.f,
     .hint = act(&Lib::hintStickers),
     .space = node(&Lib::bookPopup),
     .began = step(&Lib::beganStickers),
     .moved = step(&Lib::drawWithPen)},
    {.number = kDoorOpened,
     .hintDelay = 1.f,
     .hint = act(&Lib::hintDoor),
     .began = step(&Lib::beganDoor)},
    {.number = kHingesScrewed,
     .entrance = act(&Lib::screwdriverComes),
     .hintDelay = 1.f,
     .hint = act(&Lib::hintHinges),
     .tool = sprite(&Lib::screwdriver),
     .moved = step(&Lib::movedScrewdriver)},
    {.number = kMapOpened,
     .entrance = act(&Lib::doorPartsGo),
     .hintDelay = 1.f,
     .hint = act(&Lib::hintMap),
     .began = step(&Lib::beganMap)},
    {.number = kMapPiecesPlaced,
     .entrance = act(&Lib::thumbsCome),
     .hintDelay = 1.f,
     .hint = act(&Lib::hintPuzzle),
     .space = node(&Lib::mapPopup),
     .began = step(&Lib::takeThumb),
     .moved = step(&Lib::movedThumb)},
    {.number = kLevelEnd, .entrance = act(&Lib::finish)},
};

std::span<const viewplay::Stage> LibraryCleaningViewPlay::stages() const {
    return kStages;
}

bool LibraryCleaningViewPlay::followsMoves() const {
    // Drawing on the cover picks up no tool, so toolHeld_ alone would leave the pen's strokes
    // without move events.
    return toolHeld_ || drawing_;
}

void LibraryCleaningViewPlay::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    // Cleared before the base class handles the lift, so followsMoves no longer reports a stroke
    // in progress and the next one cannot join on to this one.
    drawing_ = false;
    lastPen_.reset();
    ViewPlay::onTouchesEnded(touches, event);
}

// --- 1. litter into the bin ------------------------------------------------------------

void LibraryCleaningViewPlay::binComes() {
    // Both halves get the same distance and time, which keeps them together as one bin on the way
    // in.
    slideIn(binBack, -kSlide, 0.5f);
    slideIn(binFront, -kSlide, 0.5f);
}

void LibraryCleaningViewPlay::hintLitter() {
    arrowAtPlaceOrOverOpen(at(kBinMouth), all(litter));
}

void LibraryCleaningViewPlay::takeLitter(Vec2 p) {
    pickUpFirstOpen(all(litter), p);
}

void LibraryCleaningViewPlay::movedLitter(Vec2 p) {
    // A false result means that no piece has gone in on this move, so the test for the end of the
    // stage is skipped.
    if (!carryIntoBin(all(litter), p,
                      {.mouth = at(kBinMouth), .lip = at(kBinLip), .back = binBack})) {
        return;
    }
    targetDone(allDone(all(litter)), {.nextStage = kBooksOntoShelf,
                                      .burst = background_->getPosition(),
                                      .burstDelay = 0.f,
                                      .playDelay = 1.f,
                                      .hintDelay = 0.5f});
}

// --- 2. books back onto the shelf ------------------------------------------------------

void LibraryCleaningViewPlay::binGoes() {
    slideOut(binBack, kSlide);
    slideOut(binFront, kSlide);
}

void LibraryCleaningViewPlay::hintBooks() {
    arrowAtPlaceOrOverOpen(at(kShelfHint), all(floorBooks));
}

void LibraryCleaningViewPlay::takeBook(Vec2 p) {
    pickUpFirstOpen(all(floorBooks), p);
}

void LibraryCleaningViewPlay::movedBook(Vec2 p) {
    // The held index counts from 1 and 0 means nothing is held, hence the subtraction below.
    if (heldIndex_ == 0) return;
    const int i = heldIndex_ - 1;
    Sprite* book = floorBooks[i];
    Sprite* shelved = shelfBooks[i];
    book->setPosition(p);
    // Touching boxes are enough; the book need not be centred on its place.
    if (!book->getBoundingBox().intersectsRect(shelved->getBoundingBox())) return;
    // The finger lets go before the flight starts, otherwise dragging and the move action would
    // both set the book's position.
    letGo();
    // Both books are marked: the floor book because it is finished with, the shelf book because
    // the test for the end of the stage counts shelf books.
    book->setTag(kDone);
    shelved->setTag(kDone);
    // The half-second wait equals the flight of the floor book, so the shelved picture appears as
    // the carried one arrives and is parked.
    shelved->runAction(Sequence::create({DelayTime::create(0.5f), Show::create()}));
    book->runAction(Sequence::create(
        {MoveTo::create(0.5f, shelved->getPosition()), CallFunc::create([this, book] {
             panel_->PlaySound("put_items.mp3");
             book->setPosition(kBookParked);
             book->setLocalZOrder(1);
             heldIndex_ = 0;
         })}));
    targetDone(allDone(all(shelfBooks)), {.nextStage = kCobwebsBrushed,
                                          .burst = background_->getPosition(),
                                          .burstDelay = 0.f,
                                          .playDelay = 1.f,
                                          .hintDelay = 0.5f});
}

// --- 3. and 4. cobwebs brushed, the floor mopped ---------------------------------------

void LibraryCleaningViewPlay::webCleanerComes() {
    slideIn(webCleaner, -kSlide, 0.f);
}

void LibraryCleaningViewPlay::hintCobwebs() {
    pressToolThenArrows(webCleaner->getPosition(), all(cobwebs), ToDo::Dirty);
}

void LibraryCleaningViewPlay::movedWebCleaner(Vec2 p) {
    moveRubbingTool(p, {.tool = webCleaner,
                        .targets = all(cobwebs),
                        .probe = probe,
                        .probeOffset = kWebProbe,
                        .step = kRubStep,
                        .sound = "DustToolClean.mp3",
                        .barShare = kStep,
                        .end = {.nextStage = kFloorMopped, .burst = true}});
}

void LibraryCleaningViewPlay::mopComes() {
    // The cleaner leaves at once and the mop follows a second later, since both use the same
    // place.
    slideOut(webCleaner, kSlide);
    slideIn(mop, -kSlide, 1.f);
}

void LibraryCleaningViewPlay::hintStains() {
    pressToolThenArrows(mop->getPosition(), all(stains), ToDo::Dirty);
}

void LibraryCleaningViewPlay::movedMop(Vec2 p) {
    moveRubbingTool(p, {.tool = mop,
                        .targets = all(stains),
                        .probe = probe,
                        .probeOffset = kMopProbe,
                        .step = kRubStep,
                        .sound = "mopClean.mp3",
                        .barShare = kStep,
                        .end = {.nextStage = kTornBookOpened, .burst = true}});
}

// --- 5. the torn book opened -----------------------------------------------------------

void LibraryCleaningViewPlay::mopGoes() {
    slideOut(mop, kSlide);
}

void LibraryCleaningViewPlay::hintTornBook() {
    hint_->pressHint(0, tornBook->getPosition());
}

void LibraryCleaningViewPlay::beganTornBook(Vec2 p) {
    // The tap must land on the book in the room; the popup and the next stage are started
    // together, so the following touches are read in popup space.
    if (!canPick(tornBook, p)) return;
    moveOn(kCoverOpened, 0.f);
    openPopup(bookPopup);
}

// --- 6. the cover: its torn piece off, then the book open ------------------------------

void LibraryCleaningViewPlay::hintCover() {
    // The book's position belongs to the popup, so inRoom converts it before the hint, which works
    // in room coordinates, uses it.
    hint_->pressHint(0, inRoom(closedBook));
}

// Takes two taps on the same book. The first removes the torn piece and sets the kDone tag, which
// here means only that the cover is bare; the second finds the tag, swaps the closed book for the
// open one and moves on to the spine.
void LibraryCleaningViewPlay::beganCover(Vec2 p) {
    // The popup still growing: the book is not yet where it is drawn.
    if (bookPopup->getNumberOfRunningActions() != 0 ||
        !closedBook->getBoundingBox().containsPoint(p)) {
        return;
    }
    if (closedBook->getTag() != kDone) {
        clearHints();
        panel_->PlaySound("paper_open.mp3");
        closedBook->setTag(kDone);
        closedBook->setTexture("Library_Red-Book.png");
        tornPiece->setVisible(false);
        scheduleHint(0.25f);
        return;
    }
    panel_->PlaySound("Book Open.mp3");
    closedBook->setVisible(false);
    openBook->setVisible(true);
    moveOn(kSpineGlued, 0.f);
}

// --- 7. the spine glued with the roll --------------------------------------------------

void LibraryCleaningViewPlay::rollComes() {
    // The roll stops at the bar's left end, where movedRoll computes zero percent, and at the
    // height it keeps for the whole run.
    const Rect2 bar = spineBar->getBoundingBox();
    roll->runAction(EaseBackOut(MoveTo::create(1.f, {bar.minX(), spineBar->getPositionY()})));
}

void LibraryCleaningViewPlay::hintRoll() {
    showTheWayUntilHeld(inRoom(roll), inRoom(roll) + Vec2{kRollHintRun, 0.f});
}

// Turns the finger's x into the glued share of the spine. With a bar 400 wide starting at x = 184,
// a finger at 384 gives 50 percent, and one at 570 gives 96.5, which passes kSpineDone and ends
// the stage.
void LibraryCleaningViewPlay::movedRoll(Vec2 p) {
    const Rect2 bar = spineBar->getBoundingBox();
    // The roll runs along the spine only: off its ends nothing changes.
    if (p.x < bar.minX() || p.x > bar.maxX()) return;
    // Just x follows the finger, so the roll cannot leave the line of the spine.
    roll->setPositionX(p.x);
    const float percent = (p.x - bar.minX()) * 100.f / bar.size.width;
    spineBar->setVisible(true);
    spineBar->setPercentage(percent);
    panel_->PlaySound("paper_open.mp3", 1.f);
    if (percent <= kSpineDone) return;
    // Fills the last few percent that the early finish leaves open, so the spine looks complete.
    spineBar->setPercentage(100.f);
    // Released before moving on, because rollGoes animates the roll and a finger still dragging it
    // would work against that.
    letGo();
    moveOn(kEdgesMended, 0.f);
}

// --- 8. and 9. the torn edges mended, the page turned between the sides ----------------

void LibraryCleaningViewPlay::rollGoes() {
    // Edge counting starts here and runs on through both edge stages; pageToTurnShows does not
    // reset it.
    edge_ = 1;
    roll->runAction(Sequence::create(
        {EaseBackIn(MoveBy::create(1.f, {kSlide, 0.f})), ScaleTo::create(0.f, 0.f)}));
    // The delay changes nothing on screen. It is a lock: beganEdge and beganSecondSide ignore
    // touches while the open book has a running action, which covers the roll's one-second exit.
    openBook->runAction(DelayTime::create(1.5f));
}

void LibraryCleaningViewPlay::pageToTurnShows() {
    // The mended front edges are done: the page to turn lies open
    // over them, so the rectangle that turns it has something to turn.
    pageLeft->setVisible(true);
    pageRight->setVisible(true);
}

void LibraryCleaningViewPlay::hintEdge() {
    // Points at the next edge to mend, or, once the counter has passed the last edge, at the open
    // book that must be tapped to close it.
    hint_->pressHint(0, edge_ <= kEdges ? middle(edgeRect(edge_)) : inRoom(openBook));
}

void LibraryCleaningViewPlay::beganEdge(Vec2 p) {
    // Touches wait out the open book's pause; once every edge is mended only
    // the second side goes on, to the cover.
    if (openBook->getNumberOfRunningActions() != 0 || edge_ > kEdges) return;
    mendEdge(p);
}

// Handles the page turn and the remaining edges through mendEdge. When the counter has gone past
// kEdges, a tap anywhere on the open book finishes the repair instead.
void LibraryCleaningViewPlay::beganSecondSide(Vec2 p) {
    if (openBook->getNumberOfRunningActions() != 0) return;
    if (edge_ <= kEdges) {
        mendEdge(p);
        return;
    }
    if (!openBook->getBoundingBox().containsPoint(p)) return;
    clearHints();
    panel_->PlaySound("Book Open.mp3");
    burstAt(background_->getPosition(), 0.f);
    goTo(kStickerAndDrawing);
    // The stickers and the done button come only with the entrance:
    // without it the popup would stay open with nothing left to touch.
    schedulePlay(0.f);
}

// Accepts a touch just in the rectangle of the current edge, so the edges are mended strictly in
// table order. Edges 1 to 3 bring the counter to 4 and start the second side; rectangle 4 turns
// the page without showing a mended edge; 5 to 7 finish the right side and leave the counter at 8,
// past the table.
void LibraryCleaningViewPlay::mendEdge(Vec2 p) {
    if (!edgeRect(edge_).containsPoint(p)) return;
    spineBar->setVisible(false);
    // Locks touches for half a second through the same running-action test, so quick taps cannot
    // race through the edges.
    openBook->runAction(DelayTime::create(0.5f));
    if (edge_ == kTurnEdge) {
        // A touch that arrives before the second side's entrance has laid out the page is dropped,
        // and the counter stays at the turn.
        if (!pageLeft->isVisible()) return;
        pageLeft->setVisible(false);
        pageRight->setVisible(false);
        panel_->PlaySound("Book Open.mp3");
    } else {
        showEdge(edge_);
        panel_->PlaySound("paper_open.mp3");
    }
    ++edge_;
    // The front's last edge mended: the second side's entrance lays the
    // page to turn over it.
    if (edge_ == kTurnEdge) {
        moveOn(kSecondSideMended, 0.f);
        return;
    }
    clearHints();
    scheduleHint(0.5f);
}

void LibraryCleaningViewPlay::showEdge(int edge) {
    // Only the edge mended last shows its pieces.
    if (shownEdge_ != 0) {
        backEdges[shownEdge_ - 1]->setVisible(false);
        topEdges[shownEdge_ - 1]->setVisible(false);
    }
    backEdges[edge - 1]->setVisible(true);
    topEdges[edge - 1]->setVisible(true);
    shownEdge_ = edge;
}

// --- 10. a sticker and a drawing on the cover ------------------------------------------

void LibraryCleaningViewPlay::coverComesBack() {
    // not used
    for (int i = 0; i < kEdges; ++i) {
        backEdges[i]->setVisible(false);
        topEdges[i]->setVisible(false);
    }
    for (Sprite* s : {openBook, pageLeft, pageRight}) s->setVisible(false);
    // beganCover had changed this picture to the bare book; the covered one returns as the surface
    // for the sticker and the drawing.
    closedBook->setTexture("Covered-book.png");
    closedBook->setVisible(true);
    pulseAfter(doneButton, 1.f);
    for (Sprite* thumb : stickerThumbs) growAfter(thumb, 1.f, 1.f);
}

void LibraryCleaningViewPlay::hintStickers() {
    // A pen still at scale zero means that no sticker has been chosen, so the first thumbnail is
    // shown; afterwards the hint leads to the button that ends the stage.
    hint_->pressHint(0, pen->getScaleX() == 0.f ? inRoom(stickerThumbs[0]) : inRoom(doneButton));
}

// Tests the done button first, then the thumbnails, and treats what is left as the start of a
// stroke. The button works without a sticker or a drawing, so neither is required to go on.
void LibraryCleaningViewPlay::beganStickers(Vec2 p) {
    if (doneButton->getBoundingBox().containsPoint(p)) {
        // Ends the pulse that coverComesBack started on the button.
        doneButton->stopAllActions();
        moveOn(kDoorOpened, 0.f);
        // The torn book lying in the room goes while the popup still stands in front, so the floor
        // is tidy when it closes.
        tornBook->setVisible(false);
        closePopup(bookPopup);
        return;
    }
    // The result counts from 1, with 0 for no hit, and so doubles as the number in the sticker's
    // picture name.
    if (const int k = lastHit(all(stickerThumbs), p)) {
        sticker->setTexture(numbered("Library_Sticker_%d.png", k));
        sticker->setVisible(true);
        // The scale stays zero until the action's first step, so the running-action test is needed
        // as well to keep a second quick tap from starting the growth again.
        if (pen->getScaleX() == 0.f && pen->getNumberOfRunningActions() == 0) {
            pen->runAction(ScaleTo::create(0.5f, design::factorX(), design::factorY()));
        }
        scheduleHint(0.f);
        return;
    }
    if (pen->getScaleX() == 0.f) return;
    // Each stroke starts where the finger comes down, not where the last
    // one ended.
    drawing_ = true;
    lastPen_.reset();
    drawWithPen(p);
}

void LibraryCleaningViewPlay::drawWithPen(Vec2 p) {
    // The offset puts the pen's tip, not its middle, under the finger. The pen follows even
    // outside the drawing area, where no ink is laid.
    pen->setPosition(p + kPenTip);
    if (!kDrawArea.containsPoint(p)) {
        // Off the cover the stroke breaks: coming back must not draw a
        // line across what lies outside.
        lastPen_.reset();
        return;
    }
    // With no previous point the segment runs from p to p, so a single tap leaves a dot of the
    // line's radius.
    drawing->segment(lastPen_.value_or(p), p, kLineRadius, kInk);
    lastPen_ = p;
}

// --- 11. the door opened ---------------------------------------------------------------

void LibraryCleaningViewPlay::hintDoor() {
    hint_->pressHint(0, at(kDoorHint));
}

void LibraryCleaningViewPlay::beganDoor(Vec2 p) {
    if (!door->getBoundingBox().containsPoint(p)) return;
    moveOn(kHingesScrewed, 0.f);
    panel_->PlaySound("DoorOpen.mp3");
}

// --- 12. the hinges screwed ------------------------------------------------------------

void LibraryCleaningViewPlay::screwdriverComes() {
    // The door and hinges appear at once, but the screws stay transparent until their hinge has
    // been worked on.
    fixedDoor->setVisible(true);
    for (Sprite* hinge : hinges) hinge->setVisible(true);
    slideIn(screwdriver, -kSlide, 0.f);
}

void LibraryCleaningViewPlay::hintHinges() {
    pressToolThenArrows(screwdriver->getPosition(), all(hinges), ToDo::Open);
}

// The first unfinished hinge whose box meets the tool's box is taken, and the loop stops there:
// screwHinge has let the tool go, so one move can never start two hinges.
void LibraryCleaningViewPlay::movedScrewdriver(Vec2 p) {
    screwdriver->setPosition(p);
    for (int i = 0; i < kHinges; ++i) {
        if (hinges[i]->getTag() != kDone &&
            screwdriver->getBoundingBox().intersectsRect(hinges[i]->getBoundingBox())) {
            screwHinge(i);
            return;
        }
    }
}

void LibraryCleaningViewPlay::screwHinge(int hinge) {
    // Tagged before the animation begins, so the hinge cannot be started a second time while the
    // screwdriver is still turning.
    hinges[hinge]->setTag(kDone);
    letGo();
    const Vec2 over = at(kScrewingAt[hinge]);
    // The whole run lasts 0.5 + 2 + 0.5 = 3 seconds: to the hinge, slowly down with the screws,
    // and home. The delays given to targetDone below match it, so the next stage does not send the
    // tool away in mid-run.
    screwdriver->runAction(Sequence::create(
        {MoveTo::create(0.5f, over),
         CallFunc::create([this] { panel_->PlaySound("single_screw_effect.mp3", true, 2.f); }),
         MoveTo::create(2.f, over - Vec2{0.f, kScrewDown[hinge]}),
         MoveTo::create(0.5f, homePosition_)}));
    for (int k = 0; k < kScrewsPerHinge; ++k) {
        // The index steps over the screws of earlier hinges; with three per hinge, hinge 1 gets
        // screws 3, 4 and 5. The wait and fade follow the screwdriver's own approach and
        // two-second turn.
        screws[hinge * kScrewsPerHinge + k]->runAction(
            Sequence::create({DelayTime::create(0.5f), FadeTo::create(2.f, 255)}));
    }
    targetDone(allDone(all(hinges)), {.nextStage = kMapOpened,
                                      .burst = background_->getPosition(),
                                      .burstDelay = 3.f,
                                      .playDelay = 3.f,
                                      .hintDelay = 3.f});
}

// --- 13. the map opened ----------------------------------------------------------------

void LibraryCleaningViewPlay::doorPartsGo() {
    // Old sounds are stopped first; the other way round, this would cut off the door's sound as
    // well.
    panel_->stopAllSound();
    panel_->PlaySound("DoorOpen.mp3");
    fixedDoor->setVisible(false);
    for (Sprite* hinge : hinges) hinge->setVisible(false);
    for (Sprite* screw : screws) screw->setVisible(false);
    slideOut(screwdriver, kSlide);
}

void LibraryCleaningViewPlay::hintMap() {
    hint_->pressHint(0, brokenMap->getPosition());
}

void LibraryCleaningViewPlay::beganMap(Vec2 p) {
    if (!brokenMap->getBoundingBox().containsPoint(p)) return;
    moveOn(kMapPiecesPlaced, 0.f);
    openPopup(mapPopup);
}

// --- 14. the map pieces put in their places --------------------------------------------

void LibraryCleaningViewPlay::thumbsCome() {
    // Just the first tray-full is shown. The others stay at scale zero until offerNext brings one
    // into a freed slot.
    for (int i = 0; i < kTraySlots; ++i) growAfter(mapThumbs[i], 0.f, 1.f);
}

// While a thumbnail is held, the arrow marks its place: held index 3 with order_[2] = 11 points at
// pieces[10]. Otherwise the first thumbnail that is on offer and unplaced is shown with the way to
// its place; scale zero rules out those still waiting.
void LibraryCleaningViewPlay::hintPuzzle() {
    if (toolHeld_ && heldIndex_ != 0) {
        hint_->ShowArrowHint(0, inRoom(pieces[order_[heldIndex_ - 1] - 1]));
        return;
    }
    for (int i = 0; i < kPieces; ++i) {
        Sprite* thumb = mapThumbs[i];
        if (thumb->getTag() != kDone && thumb->getScaleX() > 0.f) {
            hint_->OneWayHint(0, inRoom(thumb), inRoom(pieces[order_[i] - 1]));
            return;
        }
    }
}

void LibraryCleaningViewPlay::takeThumb(Vec2 p) {
    // The popup still growing: the thumbnails are not yet where they are drawn.
    if (mapPopup->getNumberOfRunningActions() == 0) pickUpFirstOpen(all(mapThumbs), p);
}

// A thumbnail fits when its box covers the centre of its own piece. Other places do not react, so
// a wrong spot leaves it in the hand.
void LibraryCleaningViewPlay::movedThumb(Vec2 p) {
    if (heldIndex_ == 0) return;
    Sprite* thumb = mapThumbs[heldIndex_ - 1];
    thumb->setPosition(p);
    Sprite* piece = pieces[order_[heldIndex_ - 1] - 1];
    if (!thumb->getBoundingBox().containsPoint(piece->getPosition())) return;
    // The tag must be set before allDone is asked below, or the last piece would not count.
    thumb->setTag(kDone);
    letGo();
    heldIndex_ = 0;
    // A copy of the slot this thumbnail came from. The callback runs later, and by then
    // homePosition_ may belong to another pick-up.
    const Vec2 freed = homePosition_;
    panel_->PlaySound("put_items.mp3");
    piece->setVisible(true);
    thumb->runAction(
        Sequence::create({Hide::create(), CallFunc::create([this, freed] { offerNext(freed); })}));
    if (!allDone(all(mapThumbs))) {
        scheduleHint(0.5f);
        return;
    }
    puzzleDone_ = true;
    clearHints();
    // The stage is changed before PlayFunc is called, so that the entrance it meets is that of the
    // level end.
    goTo(kLevelEnd);
    burstAt(background_->getPosition(), 0.f);
    PlayFunc(0.f);
}

// Refills the tray from the shuffled order, one thumbnail for each placed. The newcomer takes the
// freed slot rather than the one it was built over; when the order is used up, the slot simply
// stays empty.
void LibraryCleaningViewPlay::offerNext(Vec2 freed) {
    if (nextOffer_ >= kPieces) return;
    Sprite* next = mapThumbs[nextOffer_++];
    next->setPosition(freed);
    next->runAction(ScaleTo::create(0.5f, 1.f));
}

// --- 15. the level end -----------------------------------------------------------------

void LibraryCleaningViewPlay::finish() {
    // The map eases in as it shrinks away, unlike a popup closed after a wait.
    mapPopup->runAction(Sequence::create(
        {DelayTime::create(1.f), CallFunc::create([this] { panel_->popupOpenClose(false); }),
         EaseBackIn(ScaleTo::create(1.f, 0.f))}));
    // The popup waits a second before it shrinks, so the broken map disappears from the room
    // behind it.
    brokenMap->setVisible(false);
    // The popup needs one second of waiting and one of shrinking, so three seconds leaves it
    // closed before the final burst.
    levelBurst(3.f);
}
