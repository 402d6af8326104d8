// House level 3, the bathroom: three walking ants sprayed, two puddles
// mopped, the corner sponged, the basin sponged and its crack filled in a
// popup, the blinking light's bulb mended from five glass pieces in another
// popup, the bathtub sponged, four things put back on the shelf and two
// floor cracks filled. The back key leaves for the world screen.
#pragma once

#include <array>

#include "rooms/viewplay/ViewPlay.h"

namespace eng {
class ParticleEmitter;
}  // namespace eng

class BathRoomCleaningViewPlay : public ViewPlay {
  public:
    static constexpr int kAnts = 3;
    static constexpr int kPuddles = 2;
    static constexpr int kCracks = 2;
    static constexpr int kItems = 4;
    static constexpr int kPieces = 5;

    // The stages, numbered as the level is told.
    enum Stage : int {
        kSprayingAnts = 1,
        kMoppingPuddles,
        kSpongingCorner,
        kTappingBasin,
        kSpongingBasin,
        kFillingBasinCrack,
        kTappingLight,
        kMendingBulb,
        kSpongingBathtub,
        kItemsOntoShelf,
        kFillingFloorCracks,
        kLevelEnd,
    };

    static eng::Scene* createScene();
    static BathRoomCleaningViewPlay* create();
    bool init() override;

    // What the room holds, for the hosts' and tests' eyes.
    eng::Sprite* ceilingLight = nullptr;
    eng::Sprite* basinDirt = nullptr;
    eng::Sprite* bathtubDirt = nullptr;
    eng::Sprite* cornerDirt = nullptr;
    std::array<eng::Sprite*, kCracks> cracks{};
    std::array<eng::Sprite*, kCracks> fillings{};
    std::array<eng::Sprite*, kPuddles> puddles{};
    std::array<eng::Sprite*, kItems> shelfItems{};
    std::array<eng::Sprite*, kItems> floorItems{};
    std::array<eng::Vec2, kItems> shelfSpots{};
    std::array<eng::Sprite*, kAnts> ants{};
    eng::Sprite* mirror = nullptr;
    eng::Sprite* spray = nullptr;
    eng::Sprite* mop = nullptr;
    eng::Sprite* sponge = nullptr;
    eng::Sprite* tube = nullptr;
    eng::Sprite* probe = nullptr;
    eng::ParticleEmitter* sprayMist = nullptr;

    eng::Node* basinPopup = nullptr;
    eng::Sprite* popupBasinDirt = nullptr;
    eng::Sprite* basinCrack = nullptr;
    eng::Sprite* creamLine = nullptr;
    eng::Sprite* popupSponge = nullptr;
    eng::Sprite* popupTube = nullptr;

    eng::Node* bulbPopup = nullptr;
    eng::Sprite* bulbSocket = nullptr;
    eng::Sprite* litBulb = nullptr;
    eng::Sprite* mendedBulb = nullptr;
    eng::Sprite* bulbShadow = nullptr;
    std::array<eng::Sprite*, kPieces> pieces{};
    std::array<eng::Vec2, kPieces> pieceTargets{};

  protected:
    std::span<const viewplay::Stage> stages() const override;

  private:
    static const viewplay::Stage kStages[];

    void buildBasinPopup();
    void buildBulbPopup();
    // A sponge stage: the sponge's own box rubs the dirt; the stage ends on
    // the move after the dirt is clean, with a burst on the dirt.
    void movedSponge(eng::Sprite* tool, eng::Vec2 p, eng::Sprite* dirt, int nextStage);
    void beganItem(std::span<eng::Sprite* const> items, eng::Vec2 p);

    void sprayComes();
    void hintAnts();
    void movedSpray(eng::Vec2 p);
    void mopComes();
    void hintPuddles();
    void movedMop(eng::Vec2 p);
    void spongeComes();
    void hintCorner();
    void spongeCorner(eng::Vec2 p);
    void spongeGoes();
    void hintBasinTap();
    void tapBasin(eng::Vec2 p);
    void basinPopupOpens();
    void hintBasinSponge();
    void spongeBasin(eng::Vec2 p);
    void popupTubeComes();
    void hintBasinCrack();
    void movedBasinTube(eng::Vec2 p);
    void lightBlinks();
    void hintLight();
    void tapLight(eng::Vec2 p);
    void bulbPopupOpens();
    void hintBulb();
    void takePiece(eng::Vec2 p);
    void movedPiece(eng::Vec2 p);
    void spongeBack();
    void hintBathtub();
    void spongeBathtub(eng::Vec2 p);
    void hintShelf();
    void takeFloorItem(eng::Vec2 p);
    void movedItem(eng::Vec2 p);
    void tubeComes();
    void hintFloorCracks();
    void movedFloorTube(eng::Vec2 p);
    void finish();
};
