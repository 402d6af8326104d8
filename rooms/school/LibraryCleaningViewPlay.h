// School level 10, the library and the last school room: ten pieces of
// litter into the bin, three fallen books back on the shelf, four cobwebs
// brushed off, four floor stains mopped, the torn book mended in a popup
// (opened, its spine glued with a roll, its seven torn edges tapped, a
// sticker and a drawing on the cover), the door opened and its two hinges
// screwed, and a map popup where sixteen shuffled pieces find their places.
// The level ends with its celebration alone: no next level is written and
// the next button stays away from the screen.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "rooms/viewplay/ViewPlay.h"

namespace eng {
class LineCanvas;
class ProgressBar;
}  // namespace eng

class LibraryCleaningViewPlay : public ViewPlay {
  public:
    static constexpr int kLitter = 10;
    static constexpr int kBooks = 3;
    static constexpr int kCobwebs = 4;
    static constexpr int kStains = 4;
    static constexpr int kEdges = 7;
    static constexpr int kStickers = 5;
    static constexpr int kHinges = 2;
    static constexpr int kScrewsPerHinge = 3;
    static constexpr int kPieces = 16;
    static constexpr int kTraySlots = 4;

    // The stages, numbered as the level is told.
    enum Stage : int {
        kLitterIntoBin = 1,
        kBooksOntoShelf,
        kCobwebsBrushed,
        kFloorMopped,
        kTornBookOpened,
        kCoverOpened,
        kSpineGlued,
        kEdgesMended,
        kSecondSideMended,
        kStickerAndDrawing,
        kDoorOpened,
        kHingesScrewed,
        kMapOpened,
        kMapPiecesPlaced,
        kLevelEnd,
    };
    static constexpr int kLastStage = kLevelEnd;

    static eng::Scene* createScene();
    static LibraryCleaningViewPlay* create();
    bool init() override;

    // Every stage ends a pen stroke with the finger, before the frame's release.
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void mazefunc() {}

    // The torn edges' tap rectangles (raw, in the book popup's space), in the
    // order they are mended.
    static eng::Rect2 edgeRect(int edge);
    // Where map piece n (1..16) belongs, in the map popup's space.
    static eng::Vec2 pieceAt(int piece);
    // Where tray slot i (0..3) stands.
    static eng::Vec2 traySlot(int slot);
    // The next torn edge to tap (1..7, 8 once all are mended).
    int edgeCounter() const { return edge_; }
    // The piece numbers in the order their thumbnails are offered.
    const std::array<int, kPieces>& offerOrder() const { return order_; }
    // The thumbnail of piece n (1..16).
    eng::Sprite* thumbnailOf(int piece) const;

    // What the room holds, for the hosts' and tests' eyes.
    eng::Sprite* door = nullptr;
    eng::Sprite* brokenDoor = nullptr;
    eng::Sprite* fixedDoor = nullptr;
    std::array<eng::Sprite*, kHinges> hinges{};
    std::array<eng::Sprite*, kHinges * kScrewsPerHinge> screws{};
    eng::Sprite* brokenMap = nullptr;
    eng::Sprite* tornBook = nullptr;
    std::array<eng::Sprite*, kCobwebs> cobwebs{};
    std::array<eng::Sprite*, kStains> stains{};
    std::array<eng::Sprite*, kBooks> shelfBooks{};
    std::array<eng::Sprite*, kBooks> floorBooks{};
    std::array<eng::Sprite*, kLitter> litter{};
    eng::Sprite* webCleaner = nullptr;
    eng::Sprite* mop = nullptr;
    eng::Sprite* binBack = nullptr;
    eng::Sprite* binFront = nullptr;
    eng::Sprite* screwdriver = nullptr;
    eng::Sprite* probe = nullptr;

    eng::Node* bookPopup = nullptr;
    eng::Sprite* closedBook = nullptr;
    eng::Sprite* tornPiece = nullptr;
    eng::ProgressBar* spineBar = nullptr;
    std::array<eng::Sprite*, kEdges> backEdges{};
    std::array<eng::Sprite*, kEdges> topEdges{};
    eng::Sprite* openBook = nullptr;
    eng::Sprite* pageLeft = nullptr;
    eng::Sprite* pageRight = nullptr;
    eng::Sprite* roll = nullptr;
    eng::Sprite* sticker = nullptr;
    std::array<eng::Sprite*, kStickers> stickerThumbs{};
    eng::LineCanvas* drawing = nullptr;
    eng::Sprite* pen = nullptr;
    eng::Sprite* doneButton = nullptr;

    eng::Node* mapPopup = nullptr;
    eng::Sprite* fullMap = nullptr;
    std::array<eng::Sprite*, kPieces> pieces{};
    // In the offered order: mapThumbs[i] shows piece offerOrder()[i].
    std::array<eng::Sprite*, kPieces> mapThumbs{};

  protected:
    std::span<const viewplay::Stage> stages() const override;
    // The pen draws without being held as a tool: a stroke is followed from
    // the touch that began it.
    bool followsMoves() const override;

  private:
    static const viewplay::Stage kStages[];

    void buildBookPopup();
    void buildMapPopup();

    void binComes();
    void hintLitter();
    void takeLitter(eng::Vec2 p);
    void movedLitter(eng::Vec2 p);

    void binGoes();
    void hintBooks();
    void takeBook(eng::Vec2 p);
    void movedBook(eng::Vec2 p);

    void webCleanerComes();
    void hintCobwebs();
    void movedWebCleaner(eng::Vec2 p);
    void mopComes();
    void hintStains();
    void movedMop(eng::Vec2 p);

    void mopGoes();
    void hintTornBook();
    void beganTornBook(eng::Vec2 p);

    void hintCover();
    void beganCover(eng::Vec2 p);

    void rollComes();
    void hintRoll();
    void movedRoll(eng::Vec2 p);

    void rollGoes();
    void pageToTurnShows();
    void hintEdge();
    void beganEdge(eng::Vec2 p);
    void beganSecondSide(eng::Vec2 p);
    // A tap on the next torn edge mends it (or, for the turning rectangle,
    // turns the page).
    void mendEdge(eng::Vec2 p);
    void showEdge(int edge);

    void coverComesBack();
    void hintStickers();
    void beganStickers(eng::Vec2 p);
    void drawWithPen(eng::Vec2 p);

    void hintDoor();
    void beganDoor(eng::Vec2 p);

    void screwdriverComes();
    void hintHinges();
    void movedScrewdriver(eng::Vec2 p);
    void screwHinge(int hinge);

    void doorPartsGo();
    void hintMap();
    void beganMap(eng::Vec2 p);

    void thumbsCome();
    void hintPuzzle();
    void takeThumb(eng::Vec2 p);
    void movedThumb(eng::Vec2 p);
    // The next thumbnail of the offered order grows in at a freed tray place.
    void offerNext(eng::Vec2 freed);

    void finish();

    int edge_ = 1;
    // The torn edge whose mended pieces show, 0 for none.
    int shownEdge_ = 0;
    // The next thumbnail of the offered order to bring into the tray.
    int nextOffer_ = kTraySlots;
    std::array<int, kPieces> order_{};
    bool puzzleDone_ = false;
    // Between a touch that begins with the pen out and its end.
    bool drawing_ = false;
    // Where the current stroke last stood inside the drawing area.
    std::optional<eng::Vec2> lastPen_;
};
