// School level 8, the chemistry lab: a glass poured into a beaker that is
// shaken until it bursts, four fires put out, the soot foamed and wiped,
// green slime sprayed away, the table wiped, the switch board's three wires
// joined in a popup, a broken beaker glued in another, four coloured tubes
// poured into a mixing beaker, a pen filled from it, and free drawing with
// the pen. The back key leaves for the world screen.
#pragma once

#include <array>

#include "rooms/viewplay/ViewPlay.h"

namespace eng {
class LineCanvas;
class ParticleEmitter;
class ProgressBar;
}  // namespace eng

class ChemistryLabViewPlay : public ViewPlay {
  public:
    static constexpr int kFireDirts = 7;
    static constexpr int kFoamsPerDirt = 4;
    static constexpr int kTableDirts = 2;
    static constexpr int kFires = 4;
    static constexpr int kSprayDirts = 4;
    static constexpr int kWires = 3;
    static constexpr int kTubes = 4;

    // The stages, numbered as the level is told.
    enum Stage : int {
        kPourGlass = 1,
        kShakeBeaker,
        kPutOutFires,
        kFoamSoot,
        kWipeSoot,
        kSpraySlime,
        kWipeTable,
        kOpenSwitchBoard,
        kJoinWires,
        kOpenBrokenBeaker,
        kFitPiece,
        kGlueBeaker,
        kPourTubes,
        kFillPen,
        kDraw,
    };

    static eng::Scene* createScene();
    static ChemistryLabViewPlay* create();
    bool init() override;

    // The taps on the shaken beaker (kept until the switch board's stage
    // begins), then the wire (1 to 3) or the tube (1 to 4) being worked on,
    // 0 for none.
    int selection() const { return selection_; }

    // What the room holds, for the hosts' and tests' eyes.
    std::array<eng::Sprite*, kFireDirts> fireDirts{};
    std::array<std::array<eng::Sprite*, kFoamsPerDirt>, kFireDirts> foams{};
    std::array<eng::Sprite*, kTableDirts> tableDirts{};
    eng::Sprite* brokenBeaker = nullptr;
    eng::Sprite* smoke = nullptr;
    std::array<eng::Sprite*, kFires> fires{};
    std::array<eng::Sprite*, kSprayDirts> sprayDirts{};
    std::array<eng::Sprite*, kSprayDirts> sprayPartners{};
    eng::Sprite* extinguisher = nullptr;
    eng::Sprite* sponge = nullptr;
    eng::Sprite* towel = nullptr;
    eng::Sprite* spray = nullptr;
    eng::ParticleEmitter* foamJet = nullptr;
    eng::ParticleEmitter* whiteSpray = nullptr;
    eng::Sprite* probe = nullptr;
    eng::ParticleEmitter* flow = nullptr;
    eng::Sprite* mixingBeaker = nullptr;
    eng::Sprite* mixingFill = nullptr;
    std::array<eng::Sprite*, kTubes> tubes{};
    std::array<eng::Sprite*, kTubes> tubeFills{};
    eng::Sprite* drawingBoard = nullptr;
    eng::LineCanvas* lines = nullptr;
    eng::Sprite* pen = nullptr;
    eng::Sprite* penFill = nullptr;
    eng::Sprite* penCap = nullptr;

    eng::Node* glassPopup = nullptr;
    eng::Sprite* blast = nullptr;
    eng::Sprite* glassBack = nullptr;
    eng::Sprite* glassFilling = nullptr;
    eng::Sprite* glassTop = nullptr;
    eng::Sprite* glass = nullptr;

    eng::Node* boardPopup = nullptr;
    std::array<eng::Sprite*, kWires> cutParts{};
    std::array<std::array<eng::Sprite*, 2>, kWires> wireEnds{};
    std::array<eng::ParticleEmitter*, kWires> sparks{};

    eng::Node* beakerPopup = nullptr;
    eng::Sprite* popupBeaker = nullptr;
    eng::Sprite* piece = nullptr;
    eng::ProgressBar* glueRing = nullptr;
    eng::Sprite* glueTool = nullptr;

  protected:
    std::span<const viewplay::Stage> stages() const override;

  private:
    static const viewplay::Stage kStages[];

    int selection_ = 0;
    eng::Vec2 lastDrawn_;

    // The set-up in the order the nodes are added: the mess (the soot,
    // smoke, fires and slime wait hidden for the beaker's burst), the tools,
    // the tubes and the pen, then the three popups.
    void buildMess();
    // Each slime spot with its partner above it, which flips once a second.
    void buildSlime();
    void buildTools();
    void buildTubesAndPen();
    void buildGlassPopup();
    void buildBoardPopup();
    void buildBeakerPopup();

    void glassComes();
    void hintGlass();
    void movedGlass(eng::Vec2 inGlassPopup);

    void hintBeakerTop();
    void tapBeakerTop(eng::Vec2 inGlassPopup);
    void shakeBeaker();
    void burstBeaker();

    // How every rubbing stage here ends once its last target is done: its
    // sounds stopped, the bar sent away, the next stage with its burst at
    // the background.
    static RubbingEnd rubbed(Stage next);

    void firesBreakOut();
    void hintFires();
    void foamOn();
    void movedExtinguisher(eng::Vec2 p);
    void extinguisherBack();

    void spongeComes();
    // A soot spot's four foam patches are all on.
    bool foamed(int dirt) const;
    void hintFoam();
    void movedSponge(eng::Vec2 p);

    void towelComes();
    void hintSoot();
    void movedTowelOnSoot(eng::Vec2 p);

    void sprayComes();
    void hintSlime();
    void movedSpray(eng::Vec2 p);

    void towelReturns();
    void hintTable();
    void movedTowelOnTable(eng::Vec2 p);

    void towelGoes();
    void hintSwitchBoard();
    void tapSwitchBoard(eng::Vec2 p);

    void boardOpens();
    void takeWireEnd(eng::Vec2 inBoard);
    // Both ends of wire `wire` (0-based) take the tag.
    void tagEnds(int wire, int tag);
    void movedWire(eng::Vec2 inBoard);
    void mendWire(int wire);
    void wireLetGo();

    void boardCloses();
    void hintBrokenBeaker();
    void tapBrokenBeaker(eng::Vec2 p);

    void beakerPopupOpens();
    // The one-way pointer from a tool of the beaker popup to the beaker.
    void hintOntoPopupBeaker(const eng::Node* from);
    void hintPiece();
    void movedPiece(eng::Vec2 inBeakerPopup);
    void glueToolComes();
    void hintGlueTool();
    void movedGlueTool(eng::Vec2 inBeakerPopup);
    void beakerMended();

    void tubesCome();
    void hintTubes();
    void takeTube(eng::Vec2 p);
    void movedTube(eng::Vec2 p);
    void pourTube(eng::Sprite* tube, eng::Sprite* fill);
    void tubeHome();
    void tubeBack();

    void penComes();
    void hintFillPen();
    bool penHasComeIn() const;
    void takeMixingBeaker(eng::Vec2 p);
    void movedMixingBeaker(eng::Vec2 p);

    void finish();
    void penDown();
    void movedPen(eng::Vec2 p);
};
