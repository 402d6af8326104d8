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

    static eng::Scene* createScene();
    static ChemistryLabViewPlay* create();
    bool init() override;

    void PlayFunc(float dt) override;
    void HintFunc(float dt) override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // The taps on the shaken beaker in stage 2 (kept until stage 8), then
    // the wire (1 to 3) or the tube (1 to 4) being worked on, 0 for none.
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

  private:
    int selection_ = 0;
    eng::Vec2 lastDrawn_;

    // The set-up in the order the nodes are added: the mess (the soot,
    // smoke, fires and slime wait hidden for the beaker's burst), the tools,
    // the tubes and the pen, then the three popups.
    void buildMess();
    void buildTools();
    void buildTubesAndPen();
    void buildGlassPopup();
    void buildBoardPopup();
    void buildBeakerPopup();

    // The space a stage's touches are read in: a popup's while it holds the
    // stage's work, else the room's.
    const eng::Node* touchSpace(int stage) const;
    void beganBeakerTop(eng::Vec2 inGlassPopup);
    void beganWire(eng::Vec2 inBoard);
    void beganTube(eng::Vec2 p);
    bool penHasComeIn() const;

    void movedGlass(eng::Vec2 inGlassPopup);
    void movedExtinguisher(eng::Vec2 p);
    void movedSponge(eng::Vec2 p);
    void movedTowelOnSoot(eng::Vec2 p);
    void movedSpray(eng::Vec2 p);
    void movedTowelOnTable(eng::Vec2 p);
    void movedWire(eng::Vec2 inBoard);
    void movedPiece(eng::Vec2 inBeakerPopup);
    void movedGlueTool(eng::Vec2 inBeakerPopup);
    void movedTube(eng::Vec2 p);
    void movedMixingBeaker(eng::Vec2 p);
    void movedPen(eng::Vec2 p);

    // A task is over: the pointers cleared, the next stage, its burst at
    // `burst`, its entrance after `playDelay`.
    void nextStage(int stage, eng::Vec2 burst, float playDelay);
    // A rubbing stage's last target is done: its sounds stopped, the bar
    // sent away, the next stage with its burst at the background.
    void rubStageDone(int stage);
    // A soot spot's four foam patches are all on.
    bool foamed(int dirt) const;
    // Both ends of wire `wire` (0-based) take the tag.
    void tagEnds(int wire, int tag);
};
