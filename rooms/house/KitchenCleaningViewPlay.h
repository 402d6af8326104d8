// House level 2, the kitchen: the fire put out, trash into the bin, the wall
// wiped, three dishes washed in the sink popup (into the sink, foamed,
// rinsed under the tap, stacked), the burner cleaned in a second popup with
// vinegar, baking soda and a wet cloth, and eight plates put on the rack.
// No drop sound on a release; the back key leaves for the world screen.
#pragma once

#include <array>

#include "rooms/viewplay/ViewPlay.h"

namespace eng {
class ParticleEmitter;
}  // namespace eng

class KitchenCleaningViewPlay : public ViewPlay {
  public:
    static constexpr int kTrash = 10;
    static constexpr int kWallDirts = 5;
    static constexpr int kDishes = 3;
    static constexpr int kFoams = 13;
    static constexpr int kBurnerDirts = 2;
    static constexpr int kPlates = 8;

    // The stages, numbered as the level is told.
    enum Stage : int {
        kFire = 1,
        kTrashIntoBin,
        kWipingWall,
        kTappingDirtyDish,
        kDishToSink,
        kFoaming,
        kRinsing,
        kDishToStack,
        kTappingOn,
        kVinegar,
        kBakingSoda,
        kCloth,
        kBurner,
        kPlatesOntoRack,
        kLevelEnd,
    };

    static eng::Scene* createScene();
    static KitchenCleaningViewPlay* create();
    bool init() override;

    // Where dish i (0-based) is dropped onto the clean stack, and where it
    // then stands.
    static eng::Vec2 dishDropPoint(int dish);
    static eng::Vec2 dishStackPoint(int dish);
    // The dish being washed (1-based), 0 between dishes.
    int washingDish() const { return washing_; }

    // What the room holds, for the hosts' and tests' eyes.
    std::array<eng::Sprite*, kBurnerDirts> roomBurnerDirts{};
    eng::Sprite* dirtyDish = nullptr;
    std::array<eng::Sprite*, kTrash> trash{};
    std::array<eng::Sprite*, kWallDirts> wallDirts{};
    std::array<eng::Sprite*, kPlates> plates{};
    std::array<eng::Sprite*, kPlates> rackPlates{};
    eng::Sprite* cookerBack = nullptr;
    eng::Sprite* cookerFront = nullptr;
    eng::Sprite* fire = nullptr;
    eng::Sprite* fireProbe = nullptr;
    eng::Sprite* binBack = nullptr;
    eng::Sprite* binFront = nullptr;
    eng::Sprite* extinguisher = nullptr;
    eng::Sprite* towel = nullptr;
    eng::ParticleEmitter* foamJet = nullptr;

    eng::Node* sinkPopup = nullptr;
    std::array<eng::Sprite*, kDishes> dishes{};
    std::array<eng::Sprite*, kDishes> dishDirts{};
    std::array<eng::Sprite*, kFoams> foams{};
    eng::Sprite* water = nullptr;
    eng::Sprite* tapSpout = nullptr;
    // The part that turns: tag 10 while the water runs.
    eng::Sprite* tapHandle = nullptr;
    eng::Sprite* sponge = nullptr;

    eng::Node* burnerPopup = nullptr;
    std::array<eng::Sprite*, kBurnerDirts> burnerDirts{};
    eng::Sprite* bowl = nullptr;
    eng::Sprite* bowlWater = nullptr;
    eng::Sprite* bowlVinegar = nullptr;
    eng::Sprite* vinegarStream = nullptr;
    eng::Sprite* vinegar = nullptr;
    eng::Sprite* soda = nullptr;
    eng::Sprite* cloth = nullptr;

  protected:
    std::span<const viewplay::Stage> stages() const override;

  private:
    // The dish in the sink (1-based) from its drop there to its stacking;
    // the sponge, a tool, takes the held index in between.
    int washing_ = 0;

    static const viewplay::Stage kStages[];

    void buildSinkPopup();
    void buildBurnerPopup();
    // A task is over: the next stage, the event burst at the background,
    // its entrance after `playDelay`.
    void nextStageWithBurst(int nextStage, float playDelay);

    void fireStarts();
    void hintFire();
    void takeExtinguisher(eng::Vec2 p);
    void movedFire(eng::Vec2 p);
    void extinguisherBack();
    void binComes();
    void hintTrash();
    void takeTrash(eng::Vec2 p);
    void movedTrash(eng::Vec2 p);
    void towelComes();
    void hintWall();
    void movedTowel(eng::Vec2 p);
    void towelGoes();
    void hintDirtyDish();
    void tapDirtyDish(eng::Vec2 p);

    void sinkPopupGrows();
    // The dish a child takes next: the topmost one not yet washed (1-based),
    // 0 when all are stacked.
    int topmostUnwashed() const;
    void hintDishToSink();
    void beganDish(eng::Vec2 inSink);
    void movedDishToSink(eng::Vec2 inSink);
    void spongeComes();
    void hintFoam();
    void movedSponge(eng::Vec2 inSink);
    void spongeGoes();
    void hintTap();
    void beganTap(eng::Vec2 inSink);
    void hintDishToStack();
    void takeWashedDish(eng::Vec2 inSink);
    void movedDishToStack(eng::Vec2 inSink);
    void sinkPopupCloses();
    void hintMoveOn();
    void tapMoveOn(eng::Vec2 p);

    void burnerPopupOpens();
    void hintVinegar();
    void movedVinegar(eng::Vec2 inBurner);
    void sodaComes();
    void hintSoda();
    void movedSoda(eng::Vec2 inBurner);
    void clothComes();
    void hintCloth();
    void movedCloth(eng::Vec2 inBurner);
    void hintBurner();
    void takeWetCloth(eng::Vec2 inBurner);
    void movedWetCloth(eng::Vec2 inBurner);
    void burnerPopupCloses();
    void hintPlates();
    void beganPlate(eng::Vec2 p);
    void movedPlate(eng::Vec2 p);
};
