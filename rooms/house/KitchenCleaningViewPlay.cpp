#include "rooms/house/KitchenCleaningViewPlay.h"

#include <cstdio>
#include <iterator>

#include "app/design.h"
#include "app/kit/Hint.h"
#include "app/kit/setting_penal.h"
#include "app/scene_of.h"
#include "engine/core/random.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"

using namespace eng;
using viewplay::all;
using viewplay::at;
using viewplay::besideAt;
using viewplay::kSlide;

namespace {

constexpr viewplay::Frame kFrame{
    .name = "KitchenCleaningViewPlay",
    .background = "kitchen_view_bg.png",
    .firstPlayDelay = 1.f,
    .nextAtSetUp = viewplay::NextButton::Hidden,
    .hintClearing = viewplay::HintClearing::AllHints,
    .dropSound = false,
    .backKey = viewplay::BackKey::Leaves,
};

// Design points, mapped by viewplay::at; tools park kSlide raw points aside.
constexpr Vec2 kRoomBurnerDirtAt[] = {{233, 269}, {521, 269}};
constexpr const char* kRoomBurnerDirt[] = {"Kitchen_Left-burner-dirt.png",
                                           "Kitchen_right-burner-dirt.png"};
constexpr Vec2 kDirtyDishAt{362, 625};
constexpr Vec2 kTrashAt[] = {{734, 451}, {430, 637}, {383, 314}, {590, 672}, {202, 493},
                             {496, 446}, {305, 433}, {81, 312},  {53, 641},  {667, 219}};
constexpr Vec2 kWallDirtAt[] = {{70, 752}, {272, 528}, {628, 530}, {658, 968}, {120, 972}};
constexpr Vec2 kPlateAt[] = {{59, 243},  {711, 285}, {311, 382}, {394, 455},
                             {182, 618}, {508, 621}, {703, 397}, {167, 380}};
constexpr const char* kPlate[] = {"glass_plate_thumb2.png", "glass_plate_thumb1.png",
                                  "glass_plate_thumb2.png", "glass_plate_thumb1.png",
                                  "steel_plate_thumb.png",  "steel_plate_thumb.png",
                                  "steel_plate_thumb.png",  "steel_plate_thumb.png"};
constexpr Vec2 kRackAt[] = {{342, 775}, {326, 775}, {309, 775}, {294, 775},
                            {329, 720}, {317, 720}, {307, 720}, {296, 720}};
constexpr const char* kRackPlate[] = {"glass_palte2.png", "glass_palte1.png", "glass_palte2.png",
                                      "glass_palte1.png", "steel_plate.png",  "steel_plate.png",
                                      "steel_plate.png",  "steel_plate.png"};
constexpr Vec2 kCookerBackAt{240, 447};
constexpr Vec2 kCookerFrontAt{140, 420};
constexpr float kCookerScale = 0.4f;
constexpr Vec2 kFireAt{233, 481};
constexpr Vec2 kProbeAt{400, 603};
constexpr Vec2 kBinAt{55, 462};    // - kSlide raw
constexpr Vec2 kToolAt{595, 470};  // + kSlide raw: extinguisher, towel
constexpr Vec2 kFoamJetAt{317, 634};

// The sink popup, in its own space.
constexpr Vec2 kPopupCentre{384, 512};
constexpr Vec2 kDishAt[] = {{157, 335}, {147, 345}, {137, 355}};
// The clean stack mirrors the dirty one across the sink.
constexpr Vec2 kDishStackAt[] = {{611, 335}, {621, 345}, {631, 355}};
constexpr Vec2 kFoamAt[] = {{334, 585}, {302, 538}, {311, 487}, {345, 442}, {398, 437},
                            {459, 470}, {466, 526}, {411, 508}, {362, 514}, {397, 568},
                            {453, 570}, {413, 600}, {372, 604}};
constexpr Vec2 kWaterAt{376, 549};
constexpr Vec2 kTapSpoutAt{437, 729};
constexpr Vec2 kTapHandleAt{511, 757};
constexpr Vec2 kSpongeAt{645, 630};  // + kSlide raw until stage 6

// The burner popup, in its own space.
constexpr Vec2 kBurnerDirtAt[] = {{217, 576}, {540, 578}};
constexpr const char* kBurnerDirt[] = {"Kitchen_Left-burner-popup-dirt.png",
                                       "Kitchen_right-burner--popup-dirt.png"};
constexpr Vec2 kBowlAt{262, 370};
constexpr Vec2 kStreamAt{268, 450};
constexpr Vec2 kBottleAt{541, 371};  // soda and cloth + kSlide raw
constexpr Vec2 kPouringAt{340, 565};

// Drop points and pointer points.
constexpr Vec2 kBinMouth{85, 522};
constexpr Vec2 kBinLip{85, 542};
constexpr Vec2 kStackHint{391, 518};
constexpr Vec2 kRackHint[] = {{318, 775}, {312, 720}};  // glass plates, steel plates
// The band above the sink popup's picture a child taps to move on; raw
// points, it does not scale with the window.
const Rect2 kMoveOnBand{0, 108, 768, 250};
constexpr Vec2 kMoveOnHint{384, 233};  // raw

// Offsets from the touch (raw).
constexpr Vec2 kFireProbeOffset{-70, 55};
constexpr Vec2 kFoamJetOffset{-35, 54};
constexpr Vec2 kSodaOverBowl{75, 100};

constexpr int kRubStep = 3;
using viewplay::kDone;
constexpr int kWaterRuns = 10;
constexpr int kFirstGlassPlates = 4;
// Where a plate on the rack waits, for ever (raw).
constexpr Vec2 kPlateParked{12345678848.f, 12345678848.f};

// A child of a sprite stands in the sprite's own, already stretched space.
Sprite* addChildPicture(const char* file, Sprite* parent, Vec2 local, int z = 0) {
    Sprite* child = Sprite::create(file);
    child->setPosition(local);
    parent->addChild(child, z);
    return child;
}

}  // namespace

Scene* KitchenCleaningViewPlay::createScene() {
    return sceneOf<KitchenCleaningViewPlay>();
}

KitchenCleaningViewPlay* KitchenCleaningViewPlay::create() {
    return makeNode<KitchenCleaningViewPlay>();
}

Vec2 KitchenCleaningViewPlay::dishDropPoint(int dish) {
    return dishStackPoint(dish);
}

Vec2 KitchenCleaningViewPlay::dishStackPoint(int dish) {
    return at(kDishStackAt[dish]);
}

bool KitchenCleaningViewPlay::init() {
    if (!beginSetUp(kFrame)) return false;

    for (int i = 0; i < kBurnerDirts; ++i) {
        roomBurnerDirts[i] = addPicture(kRoomBurnerDirt[i], at(kRoomBurnerDirtAt[i]));
    }
    dirtyDish = addPicture("Kitchen_Dish-dirty.png", at(kDirtyDishAt));
    char file[64];
    for (int i = 0; i < kTrash; ++i) {
        std::snprintf(file, sizeof file, "Kitchen_DustBin_Obj_%d.png", i + 1);
        trash[i] = addPicture(file, at(kTrashAt[i]));
    }
    for (int i = 0; i < kWallDirts; ++i) {
        std::snprintf(file, sizeof file, "Kitchen_wall_dirt_%d.png", i + 1);
        wallDirts[i] = addPicture(file, at(kWallDirtAt[i]));
    }
    for (int i = 0; i < kPlates; ++i) plates[i] = addPicture(kPlate[i], at(kPlateAt[i]));
    for (int i = 0; i < kPlates; ++i) {
        rackPlates[i] = addPicture(kRackPlate[i], at(kRackAt[i]));
        rackPlates[i]->setVisible(false);
    }
    cookerBack = addPicture("cooker_back.png", at(kCookerBackAt));
    cookerFront = addPicture("cooker_front.png", at(kCookerFrontAt));
    for (Sprite* part : {cookerBack, cookerFront}) {
        part->setScale(kCookerScale * design::factorX(), kCookerScale * design::factorY());
    }
    fire = addPicture("fire_1.png", at(kFireAt));
    fire->runAction(RepeatForever::create(Animate::create({"fire_1.png"}, 0.1f)));
    fireProbe = addProbe(at(kProbeAt));
    binBack = addPicture("Kitchen_dustbin_1.png", besideAt(kBinAt, -kSlide), 5);
    binFront = addPicture("Kitchen_dustbin_2.png", besideAt(kBinAt, -kSlide), 10);
    extinguisher = addPicture("Fire-extinguisher1.png", besideAt(kToolAt, kSlide));
    towel = addPicture("Kitchen_towel.png", besideAt(kToolAt, kSlide));
    foamJet = ParticleEmitter::create("fireExtinguisherFoam.plist");
    foamJet->setPosition(at(kFoamJetAt));
    foamJet->stopSystem();
    addChild(foamJet, 25);
    buildSinkPopup();
    buildBurnerPopup();
    return endSetUp();
}

void KitchenCleaningViewPlay::buildSinkPopup() {
    sinkPopup = Layer::create();
    sinkPopup->setScale(0.f);
    addChild(sinkPopup, 20);

    addPicture("popup_bg.png", at(kPopupCentre), 0, sinkPopup);
    addPicture("Kitchen-View-zoom-bg.png", at(kPopupCentre), 0, sinkPopup);
    for (int i = 0; i < kDishes; ++i) {
        dishes[i] = addPicture("Kitchen_Pop_dish.png", at(kDishAt[i]), 0, sinkPopup);
        const Size2 size = dishes[i]->getContentSize();
        dishDirts[i] = addChildPicture("Kitchen_Pop_dish_dirt.png", dishes[i],
                                       {size.width / 2, size.height / 2});
    }
    for (int i = 0; i < kFoams; ++i) {
        foams[i] = addPicture("Kitchen_foam.png", at(kFoamAt[i]), 5, sinkPopup);
        foams[i]->setOpacity(0);
        foams[i]->setRotation(static_cast<float>(randomInt(1, 360)));
    }
    water = addPicture("Kitchen_tap_water.png", at(kWaterAt), 10, sinkPopup);
    water->setOpacity(0);
    tapSpout = addPicture("Kitchen_tap_1.png", at(kTapSpoutAt), 10, sinkPopup);
    tapHandle = addPicture("Kitchen_tap_2.png", at(kTapHandleAt), 10, sinkPopup);
    sponge = addPicture("Kitchen_Spondge.png", besideAt(kSpongeAt, kSlide), 11, sinkPopup);
}

void KitchenCleaningViewPlay::buildBurnerPopup() {
    burnerPopup = Layer::create();
    burnerPopup->setScale(0.f);
    addChild(burnerPopup, 25);

    addPicture("popup_bg.png", at(kPopupCentre), 0, burnerPopup);
    addPicture("Kitchen_Burner_Pop.png", at(kPopupCentre), 0, burnerPopup);
    for (int i = 0; i < kBurnerDirts; ++i) {
        burnerDirts[i] = addPicture(kBurnerDirt[i], at(kBurnerDirtAt[i]), 0, burnerPopup);
    }
    bowl = addPicture("Kitchen_bowl_down.png", at(kBowlAt), 0, burnerPopup);
    bowlWater = addPicture("Kitchen_bowl_water.png", at(kBowlAt), 0, burnerPopup);
    bowlVinegar = addPicture("Kitchen_bowl_vinegar.png", at(kBowlAt), 0, burnerPopup);
    bowlVinegar->setOpacity(0);
    vinegarStream = addPicture("Kitchen_vinegar_filling1.png", at(kStreamAt), 0, burnerPopup);
    vinegarStream->setOpacity(0);
    addPicture("Kitchen_bowl_up.png", at(kBowlAt), 0, burnerPopup);
    vinegar = addPicture("Kitchen_vinegar_thumb.png", at(kBottleAt), 0, burnerPopup);
    soda = addPicture("Kitchen_baking_soda_use.png", besideAt(kBottleAt, kSlide), 0, burnerPopup);
    addChildPicture("Kitchen_baking_soda_shadow.png", soda, {soda->getContentSize().width / 2, 0},
                    -1);
    cloth = addPicture("Kitchen_cleaning-cloth.png", besideAt(kBottleAt, kSlide), 0, burnerPopup);
}

// --- stage entrances ------------------------------------------------------------------

void KitchenCleaningViewPlay::PlayFunc(float) {
    float hintDelay = 0.f;
    switch (stage_) {
        case 1:
            // Straight on the player, looping until the fire is out.
            EffectPlayer::instance().playEffect("fire place.mp3", true, 1.f, 0.f, 1.f);
            slideIn(extinguisher, -kSlide, 0.5f);
            hintDelay = 1.f;
            break;
        case 2:
            slideOut(extinguisher, 1000.f);
            slideOut(cookerBack, -kSlide);
            slideOut(cookerFront, -kSlide);
            slideIn(binBack, kSlide, 1.f);
            slideIn(binFront, kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 3:
            slideOut(binBack, -kSlide);
            slideOut(binFront, -kSlide);
            slideIn(towel, -kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 4:
            slideOut(towel, 1000.f);
            heldIndex_ = 0;
            hintDelay = 1.f;
            break;
        case 5:
            growPopup(sinkPopup);
            hintDelay = 1.f;
            break;
        case 6:
            sponge->runAction(EaseBackOut(MoveTo::create(1.f, at(kSpongeAt))));
            hintDelay = 1.f;
            break;
        case 7:
            sponge->runAction(EaseBackIn(MoveTo::create(1.f, besideAt(kSpongeAt, kSlide))));
            break;
        case 9:
            dirtyDish->setTexture("Kitchen_Dish-clean.png");
            closePopupAfter(sinkPopup, 0.5f);
            hintDelay = 1.5f;
            break;
        case 10:
            openPopup(burnerPopup);
            hintDelay = 1.f;
            break;
        case 11:
            slideIn(soda, -kSlide, 0.f);
            hintDelay = 1.f;
            break;
        case 12:
            slideIn(cloth, -kSlide, 0.f);
            hintDelay = 1.f;
            break;
        case 14:
            for (Sprite* dirt : roomBurnerDirts) dirt->setVisible(false);
            closePopupAfter(burnerPopup, 0.5f);
            hintDelay = 1.5f;
            break;
        default:
            break;
    }
    scheduleHint(hintDelay);
}

// --- pointers ---------------------------------------------------------------------------

int KitchenCleaningViewPlay::topmostUnwashed() const {
    for (int i = kDishes; i >= 1; --i) {
        if (dishes[i - 1]->getTag() != kDone) return i;
    }
    return 0;
}

void KitchenCleaningViewPlay::HintFunc(float) {
    clearHints();
    switch (stage_) {
        case 1:
            if (toolHeld_) {
                hint_->ShowArrowHint(0, fire->getPosition());
            } else {
                hint_->OneWayHint(0, extinguisher->getPosition(), fire->getPosition());
            }
            break;
        case 2:
            if (toolHeld_) {
                hint_->ShowArrowHint(0, at(kBinMouth));
            } else {
                showArrowsOverOpen(all(trash));
            }
            break;
        case 3:
            if (toolHeld_) {
                showArrowsOver(all(wallDirts),
                               [this](int i) { return wallDirts[i]->getOpacity() > 0; });
            }
            break;
        case 4:
            hint_->pressHint(0, dirtyDish->getPosition());
            break;
        case 5:
            if (toolHeld_) {
                hint_->ShowArrowHint(0, at(kPopupCentre));
            } else if (const int dish = topmostUnwashed()) {
                hint_->pressHint(0, dishes[dish - 1]->getPosition());
            }
            break;
        case 6:
            if (toolHeld_) {
                showArrowsOver(all(foams), [this](int i) { return foams[i]->getOpacity() < 255; });
            } else {
                hint_->pressHint(0, sponge->getPosition());
            }
            break;
        case 7:
            hint_->pressHint(0, tapHandle->getPosition());
            break;
        case 8:
            if (washing_ != 0) {
                hint_->OneWayHint(0, dishes[washing_ - 1]->getPosition(), at(kStackHint));
            }
            break;
        case 9:
            hint_->pressHint(0, kMoveOnHint);
            break;
        case 10:
        case 11:
        case 12:
            if (!toolHeld_) {
                Sprite* tool = stage_ == 10 ? vinegar : stage_ == 11 ? soda : cloth;
                hint_->OneWayHint(0, tool->getPosition(), bowl->getPosition());
            }
            break;
        case 13:
            if (toolHeld_) {
                showArrowsOver(all(burnerDirts),
                               [this](int i) { return burnerDirts[i]->getOpacity() > 0; });
            }
            break;
        case 14:
            if (toolHeld_) {
                hint_->ShowArrowHint(0, at(kRackHint[heldIndex_ > kFirstGlassPlates ? 1 : 0]));
            } else {
                // Placed plates are parked far away without their tag, so
                // their arrows point off the screen.
                showArrowsOverOpen(all(plates));
            }
            break;
        default:
            break;
    }
}

// --- touches began --------------------------------------------------------------------

const Node* KitchenCleaningViewPlay::touchSpace(int stage) const {
    if (stage >= 5 && stage <= 8) return sinkPopup;
    if (stage >= 10 && stage <= 13) return burnerPopup;
    return this;
}

void KitchenCleaningViewPlay::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    // A popup still at scale 0 has no space: nothing in it can be touched.
    const auto p = touchIn(touches, touchSpace(stage_));
    if (!p) return;
    switch (stage_) {
        case 1:
            if (canPick(extinguisher, *p)) {
                pickUpRubbingTool(extinguisher);
                foamJet->setPosition(*p + kFoamJetOffset);
                foamJet->resetSystem();
            }
            break;
        case 2:
            pickUpFirstOpen(all(trash), *p);
            break;
        case 3:
            if (canPick(towel, *p)) pickUpRubbingTool(towel);
            break;
        case 4:
            if (dirtyDish->getBoundingBox().containsPoint(*p)) {
                clearHints();
                stage_ = 5;
                panel_->popupOpenClose(true);
                schedulePlay(0.f);
            }
            break;
        case 5:
            beganDish(*p);
            break;
        case 6:
            if (canPick(sponge, *p)) pickUpRubbingTool(sponge);
            break;
        case 7:
            beganTap(*p);
            break;
        case 8:
            if (washing_ != 0 && canPick(dishes[washing_ - 1], *p)) {
                clearHints();
                pickUp(dishes[washing_ - 1], washing_, 2);
            }
            break;
        case 9:
            if (kMoveOnBand.containsPoint(*p)) {
                clearHints();
                stage_ = 10;
                schedulePlay(0.f);
            }
            break;
        case 10:
            if (canPick(vinegar, *p)) pickUp(vinegar);
            break;
        case 11:
            if (canPick(soda, *p)) pickUp(soda);
            break;
        case 12:
            if (canPick(cloth, *p)) pickUp(cloth);
            break;
        case 13:
            if (canPick(cloth, *p)) {
                clearHints();
                pickUp(cloth);
            }
            break;
        case 14:
            beganPlate(*p);
            break;
        default:
            break;
    }
}

void KitchenCleaningViewPlay::beganDish(Vec2 inSink) {
    if (sinkPopup->getScale() != 1.f || heldIndex_ != 0) return;
    for (int i = kDishes; i >= 1; --i) {
        Sprite* dish = dishes[i - 1];
        if (dish->getTag() != kDone && canPick(dish, inSink)) {
            clearHints();
            pickUp(dish, i, 2);
            return;
        }
    }
}

void KitchenCleaningViewPlay::beganTap(Vec2 inSink) {
    if (!canPick(tapHandle, inSink)) return;
    if (tapHandle->getTag() != kWaterRuns) {
        clearHints();
        tapHandle->setTag(kWaterRuns);
        tapHandle->runAction(
            Sequence::create({RotateBy::create(0.5f, -100.f), DelayTime::create(3.f)}));
        panel_->PlaySound("tapButton.mp3");
        water->runAction(FadeTo::create(0.5f, 255));
        panel_->PlaySound("Tap_water.mp3", true);
        for (Sprite* foam : foams) foam->runAction(FadeTo::create(3.5f, 0));
        if (washing_ != 0) dishDirts[washing_ - 1]->runAction(FadeTo::create(3.5f, 0));
        scheduleHint(3.5f);
        return;
    }
    EffectPlayer::instance().stopAllEffects();
    panel_->PlaySound("tapButton.mp3");
    clearHints();
    tapHandle->runAction(Sequence::create({RotateBy::create(0.5f, 100.f), DelayTime::create(1.f)}));
    tapHandle->setTag(0);
    water->setOpacity(0);
    nextStageWithBurst(8, 0.f);
}

void KitchenCleaningViewPlay::beganPlate(Vec2 p) {
    if (burnerPopup->getNumberOfRunningActions() != 0 || heldIndex_ != 0) return;
    if (const int i = firstPickable(all(plates), p)) pickUp(plates[i - 1], i);
}

// --- touches moved --------------------------------------------------------------------

void KitchenCleaningViewPlay::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (!toolHeld_) return;
    using K = KitchenCleaningViewPlay;
    // What a move does in each stage (none where no tool is dragged).
    static constexpr void (K::*kMoved[])(Vec2) = {
        nullptr,         &K::movedFire,     &K::movedTrash,
        &K::movedTowel,  nullptr,           &K::movedDishToSink,
        &K::movedSponge, nullptr,           &K::movedDishToStack,
        nullptr,         &K::movedVinegar,  &K::movedSoda,
        &K::movedCloth,  &K::movedWetCloth, &K::movedPlate};
    if (stage_ < 1 || stage_ >= static_cast<int>(std::size(kMoved))) return;
    void (K::*const moved)(Vec2) = kMoved[stage_];
    if (!moved) return;
    if (const auto p = touchIn(touches, touchSpace(stage_))) (this->*moved)(*p);
}

void KitchenCleaningViewPlay::movedFire(Vec2 p) {
    extinguisher->setPosition(p);
    fireProbe->setPosition(p + kFireProbeOffset);
    foamJet->setPosition(p + kFoamJetOffset);
    // The fire is out only once the child sprays on after its last flicker.
    if (fire->getOpacity() == 0) {
        closeStage(2, true);
        EffectPlayer::instance().stopAllEffects();
        foamJet->stopSystem();
        nextStageWithBurst(2, 0.f);
        return;
    }
    rubToward({&fire, 1}, fireProbe->getBoundingBox(), {1, 0, "fireextinguishertwice.mp3", 1.f});
    panel_->setprogressbar(static_cast<float>(255 - fire->getOpacity()) / 255.f * 100.f);
}

void KitchenCleaningViewPlay::movedTrash(Vec2 p) {
    if (heldIndex_ == 0) return;
    Sprite* item = trash[heldIndex_ - 1];
    item->setPosition(p);
    if (!item->getBoundingBox().containsPoint(at(kBinMouth))) return;
    dropIntoBin(item, at(kBinLip), binBack->getPosition(), "trash_in_place.mp3");
    targetDone(allDone(all(trash)), {3, background_->getPosition(), 0.f, 1.f, 0.5f});
}

void KitchenCleaningViewPlay::movedTowel(Vec2 p) {
    towel->setPosition(p);
    const int clean =
        rubToward(all(wallDirts), towel->getBoundingBox(), {kRubStep, 0, "DustToolClean.mp3", 1.f});
    panel_->setprogressbar(static_cast<float>(clean * 20));
    if (clean == kWallDirts) {
        closeStage(4, true);
        nextStageWithBurst(4, 0.f);
    }
}

void KitchenCleaningViewPlay::movedDishToSink(Vec2 inSink) {
    if (heldIndex_ == 0) return;
    Sprite* dish = dishes[heldIndex_ - 1];
    dish->setPosition(inSink);
    if (!dish->getBoundingBox().containsPoint(background_->getPosition())) return;
    dish->runAction(MoveTo::create(0.5f, background_->getPosition()));
    washing_ = heldIndex_;
    letGo();
    stage_ = 6;
    schedulePlay(0.f);
}

void KitchenCleaningViewPlay::movedSponge(Vec2 inSink) {
    sponge->setPosition(inSink);
    const int foamed = rubToward(all(foams), sponge->getBoundingBox(),
                                 {kRubStep, 255, "Cleaning Sponge.mp3", 1.f});
    panel_->setprogressbar(static_cast<float>(foamed * 7));
    if (foamed == kFoams) {
        closeStage(7, true);
        nextStageWithBurst(7, 0.f);
    }
}

void KitchenCleaningViewPlay::movedDishToStack(Vec2 inSink) {
    if (heldIndex_ == 0) return;
    const int i = heldIndex_ - 1;
    Sprite* dish = dishes[i];
    dish->setPosition(inSink);
    if (!dish->getBoundingBox().containsPoint(dishDropPoint(i))) return;
    dish->setLocalZOrder(1);
    dish->runAction(MoveTo::create(0.5f, dishStackPoint(i)));
    dish->setTag(kDone);
    heldIndex_ = 0;
    washing_ = 0;
    letGo();
    if (allDone(all(dishes))) {
        nextStageWithBurst(9, 0.f);
    } else {
        // The next dish is washed from its first step.
        stage_ = 5;
        schedulePlay(1.f);
    }
}

void KitchenCleaningViewPlay::nextStageWithBurst(int nextStage, float playDelay) {
    stage_ = nextStage;
    burstAt(background_->getPosition(), 0.f);
    schedulePlay(playDelay);
}

void KitchenCleaningViewPlay::movedVinegar(Vec2 inBurner) {
    vinegar->setPosition(inBurner);
    if (!vinegar->getBoundingBox().intersectsRect(bowl->getBoundingBox())) return;
    letGo();
    vinegar->runAction(
        Sequence::create({MoveTo::create(0.5f, at(kPouringAt)), CallFunc::create([this] {
                              vinegar->setTexture("Kitchen_Vinegar-bottle-use.png");
                              vinegarStream->setOpacity(255);
                              panel_->PlaySound("LiquidDrop.mp3");
                          }),
                          DelayTime::create(2.f), CallFunc::create([this] {
                              vinegar->setTexture("Kitchen_vinegar_thumb.png");
                              vinegarStream->setOpacity(0);
                              panel_->stopAllSound();
                          }),
                          MoveBy::create(0.5f, {kSlide, 0.f}), ScaleTo::create(0.f, 0.f),
                          CallFunc::create([this] { nextStageWithBurst(11, 0.f); })}));
    bowlVinegar->runAction(Sequence::create({DelayTime::create(0.5f), FadeTo::create(2.f, 255)}));
}

void KitchenCleaningViewPlay::movedSoda(Vec2 inBurner) {
    soda->setPosition(inBurner);
    if (!soda->getBoundingBox().intersectsRect(bowl->getBoundingBox())) return;
    letGo();
    auto shake = [this] {
        return CallFunc::create([this] { panel_->PlaySound("Salt shaker.mp3"); });
    };
    soda->runAction(Sequence::create(
        {MoveTo::create(0.5f, bowl->getPosition() + kSodaOverBowl), RotateBy::create(0.5f, -100.f),
         MoveBy::create(0.5f, {-10.f, -10.f}), shake(), MoveBy::create(0.5f, {10.f, 10.f}),
         MoveBy::create(0.5f, {-10.f, -10.f}), shake(), MoveBy::create(0.5f, {10.f, 10.f}),
         MoveBy::create(1.f, {kSlide, 0.f}), ScaleTo::create(0.f, 0.f),
         CallFunc::create([this] { nextStageWithBurst(12, 0.f); })}));
}

void KitchenCleaningViewPlay::movedCloth(Vec2 inBurner) {
    cloth->setPosition(inBurner);
    if (!cloth->getBoundingBox().intersectsRect(bowlWater->getBoundingBox())) return;
    letGo();
    cloth->runAction(
        Sequence::create({MoveTo::create(0.5f, bowlWater->getPosition()), CallFunc::create([this] {
                              panel_->PlaySound("LiquidDrop.mp3");
                              cloth->setTexture("Kitchen_wet-cloth.png");
                              stage_ = 13;
                          })}));
}

void KitchenCleaningViewPlay::movedWetCloth(Vec2 inBurner) {
    cloth->setPosition(inBurner);
    const int clean = rubToward(all(burnerDirts), cloth->getBoundingBox(),
                                {kRubStep, 0, "DustToolClean.mp3", 1.f, true});
    if (clean == kBurnerDirts) {
        closeStage(14, false);
        nextStageWithBurst(14, 0.5f);
    }
}

void KitchenCleaningViewPlay::movedPlate(Vec2 p) {
    if (heldIndex_ == 0) return;
    const int i = heldIndex_ - 1;
    Sprite* plate = plates[i];
    plate->setPosition(p);
    if (!plate->getBoundingBox().intersectsRect(rackPlates[i]->getBoundingBox())) return;
    letGo();
    plate->setPosition(kPlateParked);
    panel_->PlaySound("PlatesDrop.mp3");
    rackPlates[i]->setVisible(true);
    heldIndex_ = 0;
    HintFunc(0.f);
    for (Sprite* onRack : rackPlates) {
        if (!onRack->isVisible()) return;
    }
    stage_ = 15;
    levelEnd(3, true, 1.f);
    burstAt(background_->getPosition(), 0.f);
    schedulePlay(0.f);
}

// --- touches ended --------------------------------------------------------------------

void KitchenCleaningViewPlay::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    if (stage_ == 1) foamJet->stopSystem();
    ViewPlay::onTouchesEnded(touches, event);
}
