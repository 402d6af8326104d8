// House level 5, the backyard and the last house room: ten leaves raked,
// carried on a dustpan and poured into the bin, two cobwebs brushed off the
// bench, the bench mended in a popup (two planks, four screws), the fountain
// mended in a second one (four cement strokes, then the child's choice of
// design), a pot thrown on the potter's wheel in a third (sand, water, the
// wheel, then the child's choice of shape and pattern), and a bush planted in
// the finished pot. The level ends with its celebration alone: no next
// level is written and the next button stays parked away.
#pragma once

#include <array>
#include <functional>

#include "rooms/viewplay/ViewPlay.h"

class BackyardCleaningViewPlay : public ViewPlay {
  public:
    static constexpr int kLeaves = 10;
    static constexpr int kCobwebs = 2;
    static constexpr int kCracks = 4;
    static constexpr int kPlanks = 2;
    static constexpr int kScrews = 4;
    static constexpr int kChoices = 5;

    // The stages, numbered as the level is told.
    enum Stage : int {
        kRakeLeaves = 1,
        kLeavesOntoDustpan,
        kLeavesIntoBin,
        kBrushCobwebs,
        kTapBench,
        kLayPlanks,
        kDriveScrews,
        kTapFountain,
        kCementCracks,
        kChooseDesign,
        kTapPotPlace,
        kSandOnWheel,
        kWaterOnWheel,
        kTurnWheel,
        kShapeAndPattern,
        kSandInPot,
        kSowSeed,
        kWaterPot,
        kBushGrows,
    };
    static constexpr int kLastStage = kBushGrows;

    static eng::Scene* createScene();
    static BackyardCleaningViewPlay* create();
    bool init() override;

    // The child's choices: fountain design and pot shape 1..5, pot pattern
    // 1..5 or 0 while none was chosen.
    int fountainDesign = 1;
    int potShape = 1;
    int potPattern = 0;
    // Whether the pottery thumbnails show patterns (else shapes).
    bool patternTab = false;
    // Whether the last all-done test found every target done.
    bool done = false;

    // What the room holds, for the hosts' and tests' eyes.
    eng::Sprite* bench = nullptr;
    eng::Sprite* fountain = nullptr;
    std::array<eng::Sprite*, kCracks> fountainCracks{};
    eng::Sprite* fountainWater = nullptr;
    eng::Sprite* pot = nullptr;
    eng::Sprite* bush = nullptr;
    eng::Sprite* potRim = nullptr;
    eng::Sprite* potPatternNode = nullptr;
    eng::Sprite* sandTool = nullptr;
    eng::Sprite* seedBag = nullptr;
    eng::Sprite* seed = nullptr;
    eng::Sprite* wateringCan = nullptr;
    std::array<eng::Sprite*, kCobwebs> cobwebs{};
    eng::Sprite* webCleaner = nullptr;
    eng::Sprite* dustpan = nullptr;
    eng::Sprite* binBack = nullptr;
    eng::Sprite* binFront = nullptr;
    std::array<eng::Sprite*, kLeaves> leaves{};
    eng::Sprite* collector = nullptr;
    eng::Sprite* probe = nullptr;
    eng::ParticleEmitter* shower = nullptr;
    eng::ParticleEmitter* mud = nullptr;

    eng::Node* benchPopup = nullptr;
    std::array<eng::Sprite*, kPlanks> planks{};
    eng::Sprite* screwdriver = nullptr;
    std::array<eng::Sprite*, kScrews> screws{};
    eng::Sprite* tipProbe = nullptr;

    eng::Node* fountainPopup = nullptr;
    eng::Sprite* popupFountain = nullptr;
    std::array<eng::Sprite*, kCracks> popupCracks{};
    std::array<eng::Sprite*, kCracks> patches{};
    eng::Sprite* fountainDone = nullptr;
    std::array<eng::Sprite*, kChoices> fountainThumbs{};
    eng::Sprite* cementTool = nullptr;

    eng::Node* potteryPopup = nullptr;
    eng::Sprite* wheel = nullptr;
    eng::Sprite* wheelSand = nullptr;
    eng::Sprite* clay = nullptr;
    eng::Sprite* popupPot = nullptr;
    eng::Sprite* popupPattern = nullptr;
    eng::Sprite* shapesTab = nullptr;
    eng::Sprite* patternsTab = nullptr;
    std::array<eng::Sprite*, kChoices> potteryThumbs{};
    eng::Sprite* popupCan = nullptr;
    eng::Sprite* popupSandTool = nullptr;
    eng::Sprite* potteryDone = nullptr;

  protected:
    std::span<const viewplay::Stage> stages() const override;

  private:
    static const viewplay::Stage kStages[];

    // The bench, the fountain and the pot's place.
    void buildYard();
    // The tools that wait beside the screen, the cobwebs, the leaves and the
    // probe the tools work with.
    void buildCleaningTools();
    void buildBenchPopup();
    void buildFountainPopup();
    void buildPotteryPopup();

    void rakeComes();
    void hintLeaves();
    void gatherLeaves(eng::Vec2 p);
    void leaveWhereLetGo();

    void dustpanComes();
    void hintDustpan();
    void leavesOntoDustpan(eng::Vec2 p);
    // The rake and its probe under the finger, the leaves it holds on the
    // probe.
    void rakeTo(eng::Vec2 p);

    void binComes();
    void hintBin();
    void movedDustpan(eng::Vec2 p);

    void webCleanerComes();
    void hintCobwebs();
    void movedWebCleaner(eng::Vec2 p);

    void webCleanerGoes();
    void hintBench();
    void tapBench(eng::Vec2 p);

    void benchOpens();
    void hintPlanks();
    void beganPlanks(eng::Vec2 p);
    void movedPlank(eng::Vec2 p);

    void screwdriverComes();
    void hintScrews();
    void movedScrewdriver(eng::Vec2 p);

    void benchCloses();
    void hintFountain();
    void tapFountain(eng::Vec2 p);

    void fountainOpens();
    void hintCement();
    void movedCement(eng::Vec2 p);

    void designsComeIn();
    void beganDesign(eng::Vec2 p);

    void fountainRuns();
    void hintPotPlace();
    void tapPotPlace(eng::Vec2 p);

    void potteryOpens();
    void hintWheelSand();
    void pourSandOnWheel(eng::Vec2 p);

    void canComesToWheel();
    void hintWheelWater();
    void pourWaterOnWheel(eng::Vec2 p);

    void canLeavesWheel();
    void hintWheel();
    void beganWheel(eng::Vec2 p);

    void choicesComeIn();
    void beganPottery(eng::Vec2 p);

    void potComesOut();
    void hintPotSand();
    void pourSandInPot(eng::Vec2 p);

    void seedBagComes();
    void hintSeed();
    void movedSeedBag(eng::Vec2 p);

    void wateringCanComes();
    void hintPotWater();
    void waterPot(eng::Vec2 p);

    void bushGrows();

    // The pick of a tool whose drop runs by itself.
    void pointerGoes();
    // The emitter a pour runs, and where it stands while it runs.
    struct Effect {
        eng::ParticleEmitter* emitter;
        eng::Vec2 at;
    };
    // A pour: the point a tool pours on, the emitter and the looped sound it
    // runs there, the degrees it turns to on the way (0 for none), the stage
    // that follows and what else starts with it.
    struct Pour {
        eng::Vec2 point;
        Effect effect;
        const char* sound;
        float turn = 0.f;
        Stage next;
        std::function<void()> onStart = {};
    };
    // A tool whose box holds its drop point pours there: it goes onto the
    // point (turned when asked), starts the emitter and the sound, waits,
    // stops them and goes home; the stage then ends. Answers whether it
    // poured.
    bool pourWhenOver(eng::Sprite* tool, eng::Vec2 touch, const Pour& pour);

    void showPattern(eng::Sprite* node) const;
};
