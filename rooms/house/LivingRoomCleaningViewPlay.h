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

    static eng::Scene* createScene();
    static LivingRoomCleaningViewPlay* create();
    bool init() override;

    void PlayFunc(float dt) override;
    void HintFunc(float dt) override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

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

  private:
    void buildFlowerPopup();
    void buildTvPopup();

    void beganItem(std::span<eng::Sprite* const> items, eng::Vec2 p, int itemZ);
    void beganTelevision(eng::Vec2 p);
    void beganWires(eng::Vec2 p);
    void beganPot(eng::Vec2 p);

    void movedLitter(eng::Vec2 p);
    // Stages 2, 3 and 8: a tool rubs a row of spots clean, the bar showing
    // `share` per clean spot; the last one ends the stage.
    struct Rubbing {
        eng::Sprite* tool;
        // Where the probe stands from the touch; none when the tool's own box rubs.
        std::optional<eng::Vec2> probeOffset;
        std::span<eng::Sprite* const> targets;
        const char* sound;
        float seconds;
        int share;
    };
    void movedRubbing(eng::Vec2 p, const Rubbing& r);
    void movedThing(eng::Vec2 p);
    // Stages 6 and 10: the screwdriver's tip turns one screw out or in.
    void movedScrewdriver(eng::Vec2 p, bool out);
    void movedNewWire(eng::Vec2 p);
    void movedSpray(eng::Vec2 p);
    void movedOldPlant(eng::Vec2 p);
    void movedSoilTool(eng::Vec2 p);
    void movedNewFlower(eng::Vec2 p);

    // The ant's fall once sprayed.
    void sprayAnt(eng::Sprite* ant);
    // The stage's touch point: the room's, or the open popup's in the stages
    // played inside one.
    std::optional<eng::Vec2> stagePoint(const std::vector<eng::Touch*>& touches) const;
};
