// School level 9, the playground: ten pieces of trash into a pair of bins,
// the ball pumped up in a popup, the racket's four strings drawn hole to
// hole, the basketball board mended in a popup opened from the ring (six
// pieces, glue, two screws driven in, a sticker), the court mopped, its line
// painted, the seat foamed and rinsed. No PlayFunc or HintFunc is scheduled:
// each stage's entrance runs at once where the last task of the stage before
// ends, and showHint sets its pointers. The back key silences the room and
// stays.
#pragma once

#include <array>
#include <functional>

#include "rooms/viewplay/ViewPlay.h"

namespace eng {
class LineCanvas;
class ProgressBar;
}  // namespace eng

class PlaygroundCleaningViewPlay : public ViewPlay {
  public:
    static constexpr int kTrash = 10;
    static constexpr int kPumps = 3;
    static constexpr int kHoles = 8;
    static constexpr int kLines = 4;
    static constexpr int kPieces = 6;
    static constexpr int kScrews = 2;
    static constexpr int kThumbs = 5;
    static constexpr int kFoams = 75;
    static constexpr int kTools = 4;

    // The stages, numbered as the level is told.
    enum Stage : int {
        kTrashIntoBins = 1,
        kBallPump,
        kRacketStrings,
        kBoardMending,
        kMopping,
        kLinePainting,
        kSeatFoaming,
        kSeatRinsing,
    };

    // The board's own steps while it is mended, in the order the child
    // takes them.
    enum BoardStep : int {
        kSetPieces = 1,
        kGlueBar,
        kPlaceScrews,
        kDriveScrews,
        kChooseSticker,
    };

    static eng::Scene* createScene();
    static PlaygroundCleaningViewPlay* create();
    bool init() override;

    // The pointers of a stage; every caller gives the current stage.
    void showHint(int stage);
    // Hides the numbered arrows 1 to 9. Nothing calls it.
    void hideHint();
    void binSound(float dt);
    void binRotateEffect(float dt);
    // Ends the rub sound the gate let through.
    void stopSFX(float dt);

    // The board's step (a BoardStep) while it is mended.
    int boardStep() const { return boardStep_; }
    int trashInBin() const { return trashInBin_; }
    int pumps() const { return pumps_; }
    int linesDrawn() const { return linesDrawn_; }
    int foamsApplied() const { return foamsApplied_; }
    int foamsRinsed() const { return foamsRinsed_; }
    bool rubSoundGated() const { return gate_; }
    // The design point tool i (mop, brush, sponge, shower) waits at.
    static eng::Vec2 toolHome(int i);
    // The design points of the foam spots, in the order the sponge takes them.
    static eng::Vec2 foamPoint(int i);

    // What the room holds, for the hosts' and tests' eyes.
    eng::Sprite* oldFloor = nullptr;
    eng::Sprite* newFloor = nullptr;
    eng::Sprite* oldLine = nullptr;
    eng::Sprite* newLine = nullptr;
    eng::Sprite* seatDirt = nullptr;
    eng::Sprite* board = nullptr;
    eng::Sprite* sticker = nullptr;
    eng::Sprite* ring = nullptr;
    eng::Sprite* racket = nullptr;
    eng::Sprite* ball = nullptr;
    std::array<eng::Sprite*, kFoams> foams{};
    std::array<eng::Sprite*, kTrash> trash{};
    std::array<eng::Sprite*, 2> bins{};
    // Mop, brush, sponge, shower.
    std::array<eng::Sprite*, kTools> tools{};
    eng::Sprite* paintPot = nullptr;
    eng::Sprite* showerWater = nullptr;

    eng::Node* ballPopup = nullptr;
    eng::Sprite* airFill = nullptr;
    eng::Sprite* pump = nullptr;

    eng::Node* racketPopup = nullptr;
    eng::Sprite* popupRacket = nullptr;
    std::array<eng::Sprite*, kHoles> holes{};
    std::array<eng::Sprite*, kLines> lines{};
    eng::LineCanvas* drawing = nullptr;

    eng::Node* boardPopup = nullptr;
    eng::Sprite* doneButton = nullptr;
    std::array<eng::Sprite*, kPieces> shadows{};
    std::array<eng::Sprite*, kPieces> pieces{};
    eng::Sprite* boardUse = nullptr;
    eng::ProgressBar* glueBar = nullptr;
    eng::Sprite* glueTool = nullptr;
    eng::Sprite* screwdriver = nullptr;
    std::array<eng::Sprite*, kScrews> screws{};
    std::array<eng::Sprite*, kScrews> screwHoles{};
    eng::Sprite* stickerPanel = nullptr;
    std::array<eng::Sprite*, kThumbs> thumbs{};

  protected:
    std::span<const viewplay::Stage> stages() const override;

  private:
    using Self = PlaygroundCleaningViewPlay;

    // A step of the board, told as a stage is told: its pointers, what a
    // touch takes, what a move does and what a release does.
    struct BoardRow {
        BoardStep step;
        void (Self::*hint)() = nullptr;
        void (Self::*began)(eng::Vec2 point) = nullptr;
        void (Self::*moved)(eng::Vec2 point) = nullptr;
        // What a release does on this step; where null, only what every
        // release does.
        void (Self::*released)() = nullptr;
    };

    static const viewplay::Stage kStages[];
    static const BoardRow kBoardSteps[];

    void buildTrashAndTools();
    void buildBallPopup();
    void buildRacketPopup();
    void buildBoardPopup();
    void buildBoardTools();
    void buildStickerStrip();
    eng::Node* addPopup();

    // --- common rules
    void enter(Stage next);
    void showStageHint();
    // The background runs no action: nothing was just let go or set.
    bool idle() const;
    void holdAt(eng::Node* item);
    bool endHold();
    void releasedInPlace();
    void sendBack(eng::Node* item);
    void sendBack(eng::Node* item, std::function<void()> then);
    // The rub sound plays only while none is playing, for the tool's time.
    void gatedSound(const char* file, float seconds);
    void ungate();
    void leave(eng::Node* tool);
    void comeIn(eng::Node* tool, eng::Vec2 home);
    void oneWay(eng::Vec2 from, eng::Vec2 to);
    void openPopupOf(eng::Sprite* object, eng::Node* popup);
    static void grow(eng::Node* node, float delay, float scale);

    // --- 1. trash into the bins
    void binsCome();
    void hintTrash();
    void takeTrash(eng::Vec2 p);
    void movedTrash(eng::Vec2 p);
    void trashIntoBin(eng::Sprite* item);
    void releasedTrash();

    // --- 2. the ball pumped
    void binsGo();
    void hintBall();
    void beganBall(eng::Vec2 p);
    void pumpAt(eng::Vec2 p);
    void ballPumped();

    // --- 3. the racket's strings
    void ballPopupShuts();
    void hintRacket();
    void beganRacket(eng::Vec2 p);
    void movedLine(eng::Vec2 p);
    void lineDrawn();
    void racketStrung();
    void releasedLine();

    // --- 4. the board mended
    void racketPopupShuts();
    const BoardRow* boardRow() const;
    void hintBoard();
    void beganBoard(eng::Vec2 p);
    void movedOnBoard(eng::Vec2 p);
    void releasedBoard();

    void hintPiece();
    void takePiece(eng::Vec2 p);
    void movedPiece(eng::Vec2 p);
    // Piece k set on its shadow when let go over it; false otherwise.
    bool setOnShadow();
    void pieceSet(int k);
    void releasedPiece();

    void hintGlue();
    void takeGlue(eng::Vec2 p);
    void movedGlue(eng::Vec2 p);
    void releasedGlue();

    void arrowsOverScrewHoles(bool (*done)(const eng::Sprite* hole));
    void hintScrews();
    void takeScrew(eng::Vec2 p);
    void movedScrew(eng::Vec2 p);
    void screwInto(eng::Sprite* screw, int h);
    void releasedScrew();

    void hintScrewdriver();
    void takeScrewdriver(eng::Vec2 p);
    void movedScrewdriver(eng::Vec2 p);
    void driveInto(int h);
    void bothScrewsDriven();

    void beganSticker(eng::Vec2 p);
    void chooseSticker(int l);
    void boardMended();

    // --- 5. to 8. the court and the seat
    eng::Sprite* stageTool() const;
    bool pickStageTool(eng::Vec2 p);
    void takeTool(eng::Vec2 p);
    void takeRubbingTool(eng::Vec2 p);
    void releasedTool();

    void mopComes();
    void hintMop();
    void movedMop(eng::Vec2 p);
    // Answers whether the target is clean, which ends the stage.
    bool rubFloor(eng::Vec2 p, int tool, eng::Vec2 offset, eng::Sprite* target,
                  eng::Sprite* partner);

    void brushComes();
    void hintBrush();
    void movedBrush(eng::Vec2 p);

    void spongeComes();
    void hintSponge();
    void movedSponge(eng::Vec2 p);

    void showerComes();
    void hintShower();
    void movedShower(eng::Vec2 p);

    int heldTrash_ = 0;
    int trashInBin_ = 0;
    int pumps_ = 0;
    int hole_ = 1;
    int linesDrawn_ = 0;
    BoardStep boardStep_ = kSetPieces;
    int piece_ = 1;
    int screw_ = 0;
    int screwsPlaced_ = 0;
    int screwsDriven_ = 0;
    int lastDriven_ = 0;
    int foamsApplied_ = 0;
    int foamsRinsed_ = 0;
    bool gate_ = false;
    unsigned gateEffect_ = 0;
};
