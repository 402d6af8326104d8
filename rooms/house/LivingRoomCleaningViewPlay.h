// House level 4, the living room: litter into the bin, the floor mopped, the
// wall vacuumed, three things put back, the television mended in its popup
// (screws out, burnt wires out, the inside wiped, new wires in, screws back),
// the ants sprayed off the flower pot and a new flower planted in its popup.
// The back key leaves for the world screen.
#pragma once

#include <array>

#include "rooms/viewplay/ViewPlay.h"

namespace eng {
class ParticleEmitter;
}  // namespace eng

class LivingRoomCleaningViewPlay : public ViewPlay {
  public:
    static constexpr int kLitter = 10;
    static constexpr int kWetSpots = 3;
    static constexpr int kWallDirt = 4;
    static constexpr int kThings = 3;
    static constexpr int kAnts = 2;
    static constexpr int kScrews = 4;
    static constexpr int kTvDirt = 3;
    static constexpr int kWires = 2;

    // The stages, numbered as the level is told.
    enum Stage : int {
        kLitterIntoBin = 1,
        kMopping,
        kVacuuming,
        kThingsBack,
        kTelevisionTap,
        kUnscrewing,
        kBurntWiresOut,
        kWiping,
        kNewWiresIn,
        kScrewingBack,
        kSprayingAnts,
        kPotTap,
        kPlantAway,
        kSoilIn,
        kPlanting,
        kLevelEnd,
    };

    static eng::Scene* createScene();
    static LivingRoomCleaningViewPlay* create();
    bool init() override;

    // What the room holds, for the hosts' and tests' eyes.
    eng::Sprite* television = nullptr;
    eng::Sprite* flowerPot = nullptr;
    std::array<eng::Sprite*, kAnts> ants{};
    std::array<eng::Sprite*, kWallDirt> wallDirt{};
    std::array<eng::Sprite*, kWetSpots> wetSpots{};
    std::array<eng::Sprite*, kThings> places{};
    std::array<eng::Sprite*, kThings> things{};
    std::array<eng::Sprite*, kLitter> litter{};
    eng::Sprite* probe = nullptr;
    eng::Sprite* binBack = nullptr;
    eng::Sprite* binFront = nullptr;
    eng::Sprite* mop = nullptr;
    eng::Sprite* vacuum = nullptr;
    eng::Sprite* spray = nullptr;
    eng::ParticleEmitter* sprayMist = nullptr;
    eng::ParticleEmitter* soilFall = nullptr;

    eng::Node* flowerPopup = nullptr;
    eng::Sprite* soilPot = nullptr;
    eng::Sprite* oldPlant = nullptr;
    eng::Sprite* newFlower = nullptr;
    eng::Sprite* soilTool = nullptr;

    eng::Node* tvPopup = nullptr;
    std::array<eng::Sprite*, kTvDirt> tvDirt{};
    std::array<eng::Sprite*, kWires> wires{};
    // Where the new wires fit: the burnt ones' places, in the popup's space.
    std::array<eng::Vec2, kWires> wirePlaces{};
    eng::Sprite* backCover = nullptr;
    std::array<eng::Sprite*, kScrews> screws{};
    eng::Sprite* screwdriver = nullptr;
    eng::Sprite* towel = nullptr;
    eng::Sprite* tvProbe = nullptr;

  protected:
    std::span<const viewplay::Stage> stages() const override;

  private:
    static const viewplay::Stage kStages[];

    void buildFlowerPopup();
    void buildTvPopup();

    void binComes();
    void hintLitter();
    void takeLitter(eng::Vec2 p);
    void movedLitter(eng::Vec2 p);

    // Until the tool is taken the arrow points at it, then over the spots
    // still to rub.
    void hintRubbing(const eng::Sprite* tool, std::span<eng::Sprite* const> spots);

    void mopComes();
    void hintMop();
    void takeMop(eng::Vec2 p);
    void movedMop(eng::Vec2 p);

    void vacuumComes();
    void hintVacuum();
    void movedVacuum(eng::Vec2 p);

    void vacuumGoes();
    void hintThings();
    void takeThing(eng::Vec2 p);
    void movedThing(eng::Vec2 p);

    void hintTelevision();
    void tapTelevision(eng::Vec2 p);

    // How the screwdriver turns a screw: where its tip sits beside the
    // screw, which way it turns, the screw's pictures as it turns.
    struct ScrewTurn {
        float tipDx;
        float turn;
        std::array<const char*, 3> frames;
    };
    static const ScrewTurn kScrewOut;
    static const ScrewTurn kScrewIn;
    // The screwdriver's tip turns one screw at a time; the last one turned
    // ends the stage.
    void movedScrewdriver(eng::Vec2 p, const ScrewTurn& how, Stage next);
    void turnScrew(eng::Sprite* screw, eng::Vec2 half, const ScrewTurn& how);
    void hintScrews();
    // The back cover and its screws travel together by dy raw points.
    void moveCover(float dy);

    void screwdriverComes();
    void unscrew(eng::Vec2 p);

    void coverOff();
    void hintBurntWires();
    void pullWires(eng::Vec2 p);

    void towelComes();
    void hintTowel();
    void movedTowel(eng::Vec2 p);

    void newWiresCome();
    void hintNewWires();
    void takeNewWire(eng::Vec2 p);
    void movedNewWire(eng::Vec2 p);
    void wireBack();

    void coverBack();
    void screwBack(eng::Vec2 p);

    void sprayComes();
    void hintSpray();
    void movedSpray(eng::Vec2 p);
    // The ant's fall once sprayed.
    void sprayAnt(eng::Sprite* ant);
    void sprayStays();

    void sprayGoes();
    void hintPot();
    void tapPot(eng::Vec2 p);

    void handAway(eng::Vec2 p);
    // The pot's step is done: the arrows go, the burst and the next
    // entrance follow.
    void potStepDone(Stage next, eng::Vec2 burst, float burstDelay, float playDelay);

    void hintPlant();
    void movedOldPlant(eng::Vec2 p);

    void soilToolComes();
    void hintSoil();
    void movedSoilTool(eng::Vec2 p);

    void newFlowerComes();
    void hintFlower();
    void movedNewFlower(eng::Vec2 p);

    void finish();
};
