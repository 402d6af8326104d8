#include "rooms/house/BackyardCleaningViewPlay.h"

#include <cstdint>
#include <string>

#include "app/design.h"
#include "app/kit/Hint.h"
#include "app/kit/setting_penal.h"
#include "app/scene_of.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "rooms/frame/building.h"

using namespace eng;
using room_frame::growAfter;
using room_frame::numbered;
using room_frame::pulseAfter;
using viewplay::all;
using viewplay::at;
using viewplay::besideAt;
using viewplay::kSlide;

namespace {

constexpr viewplay::Frame kFrame{
    .name = "BackyardCleaningViewPlay",
    .background = "backyard_bg.png",
    .firstPlayDelay = 1.f,
    .nextAtSetUp = viewplay::NextButton::ParkedAway,
    .hintClearing = viewplay::HintClearing::HandAndArrows,
    .dropSound = true,
    .backKey = viewplay::BackKey::Leaves,
};

// Design points, mapped by viewplay::at; tools park kSlide raw points aside.
constexpr Vec2 kBenchAt{383, 753};
constexpr Vec2 kFountainAt{384, 473};
constexpr Vec2 kFountainCrackAt[] = {{414, 594}, {345, 518}, {424, 406}, {364, 324}};
constexpr Vec2 kPotAt{659, 318};
constexpr Vec2 kBushAt{658, 375};
constexpr Vec2 kOutdoorToolAt{176, 253};  // - kSlide raw
constexpr Vec2 kCobwebAt[] = {{479, 834}, {268, 681}};
constexpr Vec2 kWebCleanerAt{649, 486};  // + kSlide raw
constexpr Vec2 kDustpanAt{677, 649};     // + kSlide raw
constexpr Vec2 kBinAt{89, 593};          // - kSlide raw
constexpr Vec2 kLeafAt[] = {{73, 604},  {174, 513}, {55, 338},  {429, 237}, {555, 128},
                            {617, 440}, {544, 497}, {232, 216}, {354, 89},  {662, 562}};
constexpr Vec2 kCollectorAt{156, 396};  // - kSlide raw
constexpr Vec2 kProbeAt{400, 603};
constexpr Vec2 kShowerAt{337, 634};  // then 20 raw to the left
constexpr float kShowerShift = -20.f;
constexpr Vec2 kMudAt{380, 654};

// The popups, in their own space (at the origin, so the scene's at scale 1).
constexpr Vec2 kCentre{384, 512};
constexpr Vec2 kBenchCloseUpAt{384, 568};
constexpr Vec2 kBenchCrackAt[] = {{324, 730}, {412, 636}};
constexpr Vec2 kPlankAt[] = {{395, 322}, {390, 228}};
constexpr Vec2 kPlankTarget[] = {{384, 729}, {382, 636}};
constexpr Vec2 kScrewdriverAt{390, 272};  // + kSlide raw
constexpr Vec2 kScrewAt[] = {{202, 728}, {577, 727}, {200, 637}, {574, 637}};
constexpr Vec2 kPopupFountainAt{397, 533};
constexpr Vec2 kPopupCrackAt[] = {{417, 706}, {321, 598}, {427, 436}, {335, 321}};
constexpr Vec2 kDoneAt{655, 884};
constexpr float kThumbX[] = {184, 284, 384, 484, 584};
constexpr float kThumbShift[] = {-10, -5, 0, 5, 10};  // raw
constexpr float kThumbY = 205;
constexpr Vec2 kCementToolAt{552, 210};  // + kSlide raw
constexpr float kWheelY = 544;           // x: half the window
constexpr Vec2 kWheelSandAt{384, 558};
constexpr Vec2 kClayAt{383, 569};
constexpr Vec2 kPopupPotAt{386, 616};
constexpr Vec2 kShapesTabAt{160, 600};
constexpr Vec2 kPatternsTabAt{160, 485};
constexpr Vec2 kPopupToolAt{207, 339};  // - kSlide raw

// Drop points, pointer points and probe offsets.
constexpr Vec2 kRakeProbe{0, -180};
constexpr Vec2 kDustpanProbe{-10, -20};
constexpr Vec2 kWebProbe{-40, 70};
constexpr float kOneWayFromRake = -170;
constexpr Vec2 kDustpanOverBin{211, 679};
constexpr Vec2 kBinMouth{122, 663};
constexpr float kBinLip = 30;
constexpr Vec2 kPotPlaceHint{662, 272};
constexpr Rect2 kPotPlace{560, 227, 208, 100};  // raw, not design-mapped
constexpr Vec2 kWheelSandDrop{351, 688};
constexpr Vec2 kWheelWaterDrop{300, 666};  // x then 20 raw to the left
constexpr float kWheelWaterShift = -20.f;
constexpr Vec2 kPotSandDrop{618, 500};
constexpr Vec2 kPotMudAt{637, 476};
constexpr Vec2 kSeedDrop{573, 483};
constexpr Vec2 kSeedStart{640, 437};
constexpr Vec2 kPotWaterDrop{549, 485};
constexpr Vec2 kPotShowerAt{589, 449};
constexpr Vec2 kTipParked{10000, 200000};  // raw
constexpr float kScrewdriverNudge = 10;    // raw
constexpr float kScrewdriverTurn = -17;    // raw
constexpr float kCanTurn = 45;

constexpr int kRubStep = 3;
using viewplay::kDone;
constexpr float kPourSeconds = 2.f;

bool noneAt(std::span<Sprite* const> sprites, std::uint8_t opacity) {
    for (Sprite* s : sprites) {
        if (s->getOpacity() == opacity) return false;
    }
    return true;
}

Vec2 half(const Node* node) {
    const Size2 s = node->getContentSize();
    return {s.width / 2, s.height / 2};
}

void slideOutAfter(Node* tool, float dx, float delay) {
    tool->runAction(
        Sequence::create({DelayTime::create(delay), EaseBackIn(MoveBy::create(1.f, {dx, 0.f}))}));
}

}  // namespace

Scene* BackyardCleaningViewPlay::createScene() {
    return sceneOf<BackyardCleaningViewPlay>();
}

BackyardCleaningViewPlay* BackyardCleaningViewPlay::create() {
    return makeNode<BackyardCleaningViewPlay>();
}

bool BackyardCleaningViewPlay::init() {
    fountainDesign = 1;
    potShape = 1;
    potPattern = 0;
    patternTab = false;
    if (!beginSetUp(kFrame)) return false;

    const float uniform = design::uniform();
    bench = addPicture("BackYard_Bench_1.png", at(kBenchAt));
    addPicture("fountain_shadow.png", at(kFountainAt));
    fountain = addPicture("Backyard_Fountaion_1.png", at(kFountainAt));
    for (int i = 0; i < kCracks; ++i) {
        fountainCracks[i] =
            addPicture(numbered("Founthain_crack_%d.png", i + 1).c_str(), at(kFountainCrackAt[i]));
    }
    fountainWater = addPicture("fountain_water1.png", at(kFountainAt));
    fountainWater->setVisible(false);
    pot = addPicture("pottery1.png", at(kPotAt));
    pot->setScale(uniform * 0.6f);
    pot->setVisible(false);
    bush = addPicture("Pottery_bush_1.png", at(kBushAt));
    bush->setScale(1.f);
    bush->setVisible(false);
    potRim = addPicture("pottery1_up.png", at(kPotAt), 5);
    potRim->setScale(uniform * 0.6f);
    potRim->setVisible(false);
    potPatternNode = Sprite::create();
    potPatternNode->setPosition(at(kPotAt));
    potPatternNode->setScale(uniform * 0.6f);
    addChild(potPatternNode, 5);
    sandTool = addPicture("Pottery_sand_tool.png", besideAt(kOutdoorToolAt, -kSlide), 10);
    seedBag = addPicture("flower_seed_bag.png", besideAt(kOutdoorToolAt, -kSlide), 10);
    seed = addPicture("Pottery_seed.png", besideAt(kOutdoorToolAt, -kSlide), 4);
    wateringCan = addPicture("Pottery_water_tool.png", besideAt(kOutdoorToolAt, -kSlide), 10);
    for (Sprite* tool : {sandTool, seedBag, seed, wateringCan}) tool->setScale(uniform);
    for (int i = 0; i < kCobwebs; ++i) {
        cobwebs[i] = addPicture(numbered("bench_web%d.png", i + 1).c_str(), at(kCobwebAt[i]));
    }
    webCleaner = addPicture("web_cleaner.png", besideAt(kWebCleanerAt, kSlide), 10);
    dustpan = addPicture("garbage_colleter_supdi.png", besideAt(kDustpanAt, kSlide), 11);
    binBack = addPicture("Fountain_dustbin_back.png", besideAt(kBinAt, -kSlide), 5);
    binFront = addPicture("Fountain_dustbin_front.png", besideAt(kBinAt, -kSlide), 10);
    for (int i = 0; i < kLeaves; ++i) {
        leaves[i] = addPicture(numbered("Fountain_dirt_%d.png", i + 1).c_str(), at(kLeafAt[i]), 12);
    }
    collector = addPicture("garbage_colleter.png", besideAt(kCollectorAt, -kSlide), 15);
    probe = addProbe(at(kProbeAt));
    buildBenchPopup();
    buildFountainPopup();
    buildPotteryPopup();
    shower =
        addEmitter("waterShowerHead.plist", besideAt(kShowerAt, kShowerShift), -1.f, nullptr, 25);
    mud = addEmitter("mudParticle.plist", at(kMudAt), -1.f, nullptr, 25);
    return endSetUp();
}

void BackyardCleaningViewPlay::buildBenchPopup() {
    benchPopup = Node::create();
    benchPopup->setScale(0.f);
    addChild(benchPopup, 20);
    addPicture("popup_bg.png", at(kCentre), 0, benchPopup);
    addPicture("Bench_Popup.png", at(kCentre), 0, benchPopup);
    addPicture("Bench_pop.png", at(kBenchCloseUpAt), 0, benchPopup);
    addPicture("bench_crack1.png", at(kBenchCrackAt[0]), 0, benchPopup);
    addPicture("bench_crack2.png", at(kBenchCrackAt[1]), 0, benchPopup);
    for (int k = 0; k < kPlanks; ++k) {
        planks[k] = addPicture("bench_part_1.png", at(kPlankAt[k]), 0, benchPopup);
    }
    screwdriver =
        addPicture("Bench_screwdriwer.png", besideAt(kScrewdriverAt, kSlide), 10, benchPopup);
    for (int i = 0; i < kScrews; ++i) {
        screws[i] = addPicture("Bench_screw4.png", at(kScrewAt[i]), 2, benchPopup);
        screws[i]->setOpacity(0);
    }
    tipProbe = addProbe(besideAt(kScrewdriverAt, kSlide), benchPopup, 10);
}

void BackyardCleaningViewPlay::buildFountainPopup() {
    fountainPopup = Node::create();
    fountainPopup->setScale(0.f);
    addChild(fountainPopup, 20);
    addPicture("popup_bg.png", at(kCentre), 0, fountainPopup);
    addPicture("Pottery_Pop.png", at(kCentre), 0, fountainPopup);
    addPicture("Fountain_Pop_shadow.png", at(kPopupFountainAt), 0, fountainPopup);
    popupFountain =
        addPicture("Fountain_Pop_fountain1.png", at(kPopupFountainAt), 0, fountainPopup);
    for (int i = 0; i < kCracks; ++i) {
        popupCracks[i] = addPicture(numbered("Fountain_Pop_crack_%d.png", i + 1).c_str(),
                                    at(kPopupCrackAt[i]), 0, fountainPopup);
    }
    for (int i = 0; i < kCracks; ++i) {
        patches[i] = addPicture(numbered("Fountain_cement_use_%d.png", i + 1).c_str(),
                                at(kPopupCrackAt[i]), 0, fountainPopup);
        patches[i]->setOpacity(0);
    }
    fountainDone = addPicture("done_btn.png", at(kDoneAt), 0, fountainPopup);
    fountainDone->setScale(0.f);
    for (int i = 0; i < kChoices; ++i) {
        fountainThumbs[i] =
            addPicture(numbered("fountain%d_thumb.png", i + 1).c_str(),
                       besideAt({kThumbX[i], kThumbY}, kThumbShift[i]), 0, fountainPopup);
        fountainThumbs[i]->setScale(0.f);
    }
    cementTool =
        addPicture("Fountain_cement_tool.png", besideAt(kCementToolAt, kSlide), 0, fountainPopup);
}

void BackyardCleaningViewPlay::buildPotteryPopup() {
    potteryPopup = Node::create();
    potteryPopup->setScale(0.f);
    addChild(potteryPopup, 20);
    addPicture("popup_bg.png", at(kCentre), 0, potteryPopup);
    addPicture("Pottery_Pop.png", at(kCentre), 0, potteryPopup);
    const Vec2 wheelAt{design::window().width * 0.5f, at({0, kWheelY}).y};
    addPicture("Pottery_wheel_back.png", wheelAt, 0, potteryPopup);
    wheel = addPicture("Pottery_wheel1.png", wheelAt, 0, potteryPopup);
    wheelSand = addPicture("Pottery_wheel_sand.png", at(kWheelSandAt), 0, potteryPopup);
    wheelSand->setOpacity(0);
    clay = addPicture("Pottery_sand1.png", at(kClayAt), 0, potteryPopup);
    clay->setOpacity(0);
    popupPot = addPicture("pottery1.png", at(kPopupPotAt), 0, potteryPopup);
    popupPot->setScale(0.f);
    popupPattern = Sprite::create();
    popupPattern->setPosition(at(kPopupPotAt));
    popupPattern->setScale(0.f);
    potteryPopup->addChild(popupPattern, 0);
    shapesTab = addPicture("pottery_thumb.png", at(kShapesTabAt), 0, potteryPopup);
    patternsTab = addPicture("pattern_thumb.png", at(kPatternsTabAt), 0, potteryPopup);
    for (int i = 0; i < kChoices; ++i) {
        potteryThumbs[i] =
            addPicture(numbered("pottery%d_thumb.png", i + 1).c_str(),
                       besideAt({kThumbX[i], kThumbY}, kThumbShift[i]), 0, potteryPopup);
    }
    for (Sprite* s : {shapesTab, patternsTab}) s->setScale(0.f);
    for (Sprite* s : potteryThumbs) s->setScale(0.f);
    popupCan =
        addPicture("Pottery_water_tool.png", besideAt(kPopupToolAt, -kSlide), 0, potteryPopup);
    popupSandTool =
        addPicture("Pottery_sand_tool.png", besideAt(kPopupToolAt, -kSlide), 0, potteryPopup);
    potteryDone = addPicture("done_btn.png", at(kDoneAt), 0, potteryPopup);
    potteryDone->setScale(0.f);
}

Node* BackyardCleaningViewPlay::stageSpace() const {
    if (stage_ == 6 || stage_ == 7) return benchPopup;
    if (stage_ == 9 || stage_ == 10) return fountainPopup;
    if (stage_ >= 12 && stage_ <= 15) return potteryPopup;
    return nullptr;
}

void BackyardCleaningViewPlay::showPattern(Sprite* node) const {
    // With no pattern chosen the node stays empty: there is no picture of
    // "pattern 0" to look up.
    if (potPattern != 0)
        node->setTexture(numbered("pottery%d_pattern%d.png", potShape, potPattern));
}

// --- stage entrances ------------------------------------------------------------------

void BackyardCleaningViewPlay::PlayFunc(float) {
    float hintDelay = 0.f;
    switch (stage_) {
        case 1:
            slideIn(collector, kSlide, 0.f);
            hintDelay = 1.f;
            break;
        case 2:
            slideIn(dustpan, -kSlide, 0.f);
            hintDelay = 1.f;
            break;
        case 3:
            slideOut(collector, kSlide);
            slideIn(binBack, kSlide, 0.f);
            slideIn(binFront, kSlide, 0.f);
            // Only so that it cannot be taken while the bin comes in.
            dustpan->runAction(DelayTime::create(1.f));
            hintDelay = 1.f;
            break;
        case 4:
            slideOut(binBack, -kSlide);
            slideOut(binFront, -kSlide);
            slideOutAfter(dustpan, -kSlide, 1.f);
            slideIn(webCleaner, -kSlide, 2.f);
            hintDelay = 3.f;
            break;
        case 5:
            slideOut(webCleaner, kSlide);
            hintDelay = 1.f;
            break;
        case 6:
            openPopup(benchPopup);
            hintDelay = 1.f;
            break;
        case 7:
            slideIn(screwdriver, -kSlide, 0.f);
            for (Sprite* screw : screws) screw->runAction(FadeTo::create(1.f, 255));
            hintDelay = 1.f;
            break;
        case 8:
            closePopup(benchPopup);
            bench->setTexture("BackYard_Bench_2.png");
            hintDelay = 1.f;
            break;
        case 9:
            openPopup(fountainPopup);
            slideIn(cementTool, -kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 10:
            slideOut(cementTool, kSlide);
            for (int i = 0; i < kCracks; ++i) {
                for (Sprite* s : {patches[i], popupCracks[i]}) {
                    s->runAction(
                        Sequence::create({DelayTime::create(0.5f), FadeTo::create(1.f, 0)}));
                }
            }
            pulseAfter(fountainDone, 1.f);
            for (Sprite* thumb : fountainThumbs) growAfter(thumb, 1.f, 1.f);
            break;
        case 11:
            fountain->setTexture(numbered("Backyard_Fountaion_%d.png", fountainDesign));
            for (Sprite* crack : fountainCracks) crack->setVisible(false);
            fountainWater->setVisible(true);
            fountainWater->runAction(RepeatForever::create(
                Animate::create({"fountain_water2.png", "fountain_water1.png"}, 0.33f)));
            closePopup(fountainPopup);
            hintDelay = 1.f;
            break;
        case 12:
            openPopup(potteryPopup);
            slideIn(popupSandTool, kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 13:
            slideOut(popupSandTool, -kSlide);
            slideIn(popupCan, kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 14:
            slideOut(popupCan, -kSlide);
            hintDelay = 2.f;
            break;
        case 15:
            for (Sprite* s : {shapesTab, patternsTab}) growAfter(s, 0.5f, 0.5f);
            for (Sprite* s : potteryThumbs) growAfter(s, 0.5f, 0.5f);
            pulseAfter(potteryDone, 1.f);
            break;
        case 16:
            closePopup(potteryPopup);
            pot->setVisible(true);
            potRim->setVisible(true);
            pot->setTexture(numbered("pottery%d.png", potShape));
            showPattern(potPatternNode);
            potRim->setTexture(numbered("pottery%d_up.png", potShape));
            slideIn(sandTool, kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 17:
            slideOut(sandTool, -kSlide);
            slideIn(seedBag, kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 18:
            slideOut(seedBag, -kSlide);
            slideIn(wateringCan, kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 19:
            slideOut(wateringCan, -kSlide);
            fountainWater->setVisible(true);
            bush->runAction(
                Sequence::create({DelayTime::create(0.5f), Show::create(),
                                  Animate::create({"Pottery_bush_1.png", "Pottery_bush_2.png",
                                                   "Pottery_bush_3.png", "Pottery_bush_4.png"},
                                                  0.5f)}));
            burstAt(bush->getPosition(), 2.f);
            levelBurst(3.f);
            break;
        default:
            break;
    }
    scheduleHint(hintDelay);
}

// --- pointers ---------------------------------------------------------------------------

void BackyardCleaningViewPlay::HintFunc(float) {
    clearHints();
    switch (stage_) {
        case 1:
            if (toolHeld_) {
                showArrowsOverOpen(all(leaves));
            } else {
                hint_->pressHint(0, collector->getPosition());
            }
            break;
        case 2:
            if (!toolHeld_) {
                hint_->OneWayHint(0, collector->getPosition() + Vec2{0, kOneWayFromRake},
                                  dustpan->getPosition());
            }
            break;
        case 3:
            if (toolHeld_) {
                hint_->ShowArrowHint(0, at(kBinMouth));
            } else {
                hint_->OneWayHint(0, dustpan->getPosition(), binBack->getPosition());
            }
            break;
        case 4:
            if (toolHeld_) {
                showArrowsOver(all(cobwebs),
                               [this](int i) { return cobwebs[i]->getOpacity() != 0; });
            } else {
                hint_->pressHint(0, webCleaner->getPosition());
            }
            break;
        case 5:
            hint_->pressHint(0, bench->getPosition());
            break;
        case 6:
            if (!toolHeld_) {
                showArrowsOverOpen(all(planks));
            } else if (heldIndex_ > 0 && planks[heldIndex_ - 1]->getTag() != kDone) {
                hint_->ShowMultiArrowHint(heldIndex_, at(kPlankTarget[heldIndex_ - 1]));
            }
            break;
        case 7:
            if (toolHeld_) {
                showArrowsOverOpen(all(screws));
            } else {
                hint_->pressHint(0, screwdriver->getPosition());
            }
            break;
        case 8:
            hint_->pressHint(0, fountain->getPosition());
            break;
        case 9:
            if (toolHeld_) {
                showArrowsOver(all(patches),
                               [this](int i) { return patches[i]->getOpacity() == 0; });
            } else {
                hint_->pressHint(0, cementTool->getPosition());
            }
            break;
        case 11:
            hint_->pressHint(0, at(kPotPlaceHint));
            break;
        case 12:
            hint_->OneWayHint(0, popupSandTool->getPosition(), at(kWheelSandDrop));
            break;
        case 13:
            hint_->OneWayHint(0, popupCan->getPosition(),
                              besideAt(kWheelWaterDrop, kWheelWaterShift));
            break;
        case 14:
            // Once the wheel turns there is nothing left to press.
            if (wheel->getNumberOfRunningActions() == 0) hint_->pressHint(0, wheel->getPosition());
            break;
        case 16:
            hint_->OneWayHint(0, sandTool->getPosition(), at(kPotSandDrop));
            break;
        case 17:
            hint_->OneWayHint(0, seedBag->getPosition(), at(kSeedDrop));
            break;
        case 18:
            hint_->OneWayHint(0, wateringCan->getPosition(), at(kPotWaterDrop));
            break;
        default:
            break;
    }
}

// --- touches began --------------------------------------------------------------------

void BackyardCleaningViewPlay::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    const auto p = touchIn(touches, stageSpace());
    if (!p) return;
    // The tools whose drop runs by itself: the pointer goes as they are taken.
    const auto takeAndClear = [this, &p](Sprite* tool) {
        if (!canPick(tool, *p)) return;
        pickUp(tool);
        clearHints();
    };
    switch (stage_) {
        case 1:
        case 2:
            if (canPick(collector, *p)) pickUp(collector);
            break;
        case 3:
            if (canPick(dustpan, *p)) pickUp(dustpan);
            break;
        case 4:
            if (canPick(webCleaner, *p)) pickUpRubbingTool(webCleaner);
            break;
        case 5:
            if (canPick(bench, *p)) {
                clearHints();
                stage_ = 6;
                PlayFunc(0.f);
            }
            break;
        case 6:
            beganPlanks(*p);
            break;
        case 7:
            if (canPick(screwdriver, *p)) pickUp(screwdriver);
            break;
        case 8:
            if (canPick(fountain, *p)) {
                clearHints();
                stage_ = 9;
                PlayFunc(0.f);
            }
            break;
        case 9:
            if (canPick(cementTool, *p)) pickUp(cementTool);
            break;
        case 10:
            beganDesign(*p);
            break;
        case 11:
            if (kPotPlace.containsPoint(*p)) {
                clearHints();
                stage_ = 12;
                PlayFunc(0.f);
            }
            break;
        case 12:
            takeAndClear(popupSandTool);
            break;
        case 13:
            takeAndClear(popupCan);
            break;
        case 14:
            beganWheel(*p);
            break;
        case 15:
            beganPottery(*p);
            break;
        case 16:
            takeAndClear(sandTool);
            break;
        case 17:
            takeAndClear(seedBag);
            break;
        case 18:
            takeAndClear(wateringCan);
            break;
        default:
            break;
    }
}

void BackyardCleaningViewPlay::beganPlanks(Vec2 p) {
    // No running-action test: a plank on its way home can be caught again.
    // Both are tested, so where they overlap the second is the one held.
    for (int k = 0; k < kPlanks; ++k) {
        Sprite* plank = planks[k];
        if (plank->getTag() == kDone || !plank->getBoundingBox().containsPoint(p)) continue;
        pickUp(plank);
        heldIndex_ = k + 1;
        // Caught on its way home, a plank still belongs on its own place,
        // not where the finger caught it.
        homePosition_ = at(kPlankAt[k]);
        HintFunc(0.f);
    }
}

void BackyardCleaningViewPlay::beganDesign(Vec2 p) {
    if (fountainDone->getBoundingBox().containsPoint(p)) {
        fountainDone->stopAllActions();
        clearHints();
        stage_ = 11;
        PlayFunc(0.f);
        return;
    }
    const int i = lastHit(all(fountainThumbs), p);
    if (i == 0) return;
    burstAt(at(kPopupFountainAt), 0.f);
    fountainDesign = i;
    popupFountain->setTexture(numbered("Fountain_Pop_fountain%d.png", i));
}

void BackyardCleaningViewPlay::beganWheel(Vec2 p) {
    if (!canPick(wheel, p)) return;
    clearHints();
    wheel->runAction(RepeatForever::create(
        Animate::create({"Pottery_wheel1.png", "Pottery_wheel2.png"}, 0.33f)));
    panel_->PlaySound("WheelSound.mp3", true);
    clay->runAction(Sequence::create(
        {DelayTime::create(2.f), CallFunc::create([this] { wheelSand->setVisible(false); }),
         FadeTo::create(0.f, 255), DelayTime::create(2.f),
         CallFunc::create([this] { clay->setTexture("Pottery_sand2.png"); }),
         DelayTime::create(2.f),
         CallFunc::create([this] { clay->setTexture("Pottery_sand3.png"); }),
         DelayTime::create(2.f), CallFunc::create([this] {
             popupPot->setScale(1.f);
             popupPattern->setScale(1.f);
             wheel->stopAllActions();
             panel_->stopAllSound();
             clearHints();
             stage_ = 15;
             burstAt(wheel->getPosition(), 0.f);
             PlayFunc(0.f);
         }),
         Hide::create()}));
}

void BackyardCleaningViewPlay::beganPottery(Vec2 p) {
    const auto showThumbs = [this](const char* format, bool patterns) {
        patternTab = patterns;
        for (int i = 0; i < kChoices; ++i) potteryThumbs[i]->setTexture(numbered(format, i + 1));
    };
    if (shapesTab->getBoundingBox().containsPoint(p)) {
        showThumbs("pottery%d_thumb.png", false);
        return;
    }
    if (patternsTab->getBoundingBox().containsPoint(p)) {
        showThumbs("pattern%d_thumb.png", true);
        return;
    }
    if (potteryDone->getBoundingBox().containsPoint(p)) {
        potteryDone->stopAllActions();
        clearHints();
        stage_ = 16;
        PlayFunc(0.f);
        return;
    }
    const int i = lastHit(all(potteryThumbs), p);
    if (i == 0) return;
    if (patternTab) {
        potPattern = i;
    } else {
        potShape = i;
    }
    showPattern(popupPattern);
    popupPot->setTexture(numbered("pottery%d.png", potShape));
    burstAt(at(kPopupFountainAt), 0.f);
}

// --- touches moved --------------------------------------------------------------------

void BackyardCleaningViewPlay::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (!toolHeld_) return;
    const auto p = touchIn(touches, stageSpace());
    if (!p) return;
    switch (stage_) {
        case 1:
        case 2:
            movedRake(*p);
            break;
        case 3:
            movedDustpan(*p);
            break;
        case 4:
            movedWebCleaner(*p);
            break;
        case 6:
            movedPlank(*p);
            break;
        case 7:
            movedScrewdriver(*p);
            break;
        case 9:
            movedCement(*p);
            break;
        case 12:
            pourWhenOver(popupSandTool, *p, at(kWheelSandDrop), {mud, mud->getPosition()},
                         "SandDrop.mp3", 0.f,
                         [this] { wheelSand->runAction(FadeTo::create(1.5f, 255)); });
            break;
        case 13:
            pourWhenOver(popupCan, *p, besideAt(kWheelWaterDrop, kWheelWaterShift),
                         {shower, shower->getPosition()}, "Tap_water.mp3", kCanTurn);
            break;
        case 16:
            pourWhenOver(sandTool, *p, at(kPotSandDrop), {mud, at(kPotMudAt)}, "SandDrop.mp3", 0.f);
            break;
        case 17: {
            seedBag->setPosition(*p);
            if (!seedBag->getBoundingBox().containsPoint(at(kSeedDrop))) break;
            letGo();
            seed->runAction(Sequence::create(
                {DelayTime::create(0.5f), Place::create(at(kSeedStart)),
                 MoveTo::create(0.5f, pot->getPosition()),
                 CallFunc::create([this] { panel_->PlaySound("put_items.mp3"); })}));
            seedBag->runAction(
                Sequence::create({MoveTo::create(0.5f, at(kSeedDrop)), DelayTime::create(1.f),
                                  MoveTo::create(0.5f, homePosition_)}));
            targetDone(true, {18, background_->getPosition(), 2.f, 2.5f, 0.f});
            break;
        }
        case 18:
            // The cheer comes as the pot is watered; the last stage only
            // grows the bush and celebrates.
            if (pourWhenOver(wateringCan, *p, at(kPotWaterDrop), {shower, at(kPotShowerAt)},
                             "Tap_water.mp3", kCanTurn)) {
                cheer();
            }
            break;
        default:
            break;
    }
}

void BackyardCleaningViewPlay::rakeTo(Vec2 p) {
    collector->setPosition(p);
    probe->setPosition(p + kRakeProbe);
    for (Sprite* leaf : leaves) {
        if (leaf->getTag() == kDone) leaf->setPosition(probe->getPosition());
    }
}

void BackyardCleaningViewPlay::movedRake(Vec2 p) {
    if (stage_ == 1) {
        collector->setPosition(p);
        probe->setPosition(p + kRakeProbe);
        const Rect2 box = probe->getBoundingBox();
        for (int i = 0; i < kLeaves; ++i) {
            Sprite* leaf = leaves[i];
            if (leaf->getTag() != kDone && leaf->getBoundingBox().intersectsRect(box)) {
                leaf->setTag(kDone);
                panel_->PlaySound("LeafRusstle.mp3", 0.5f);
            }
            if (leaf->getTag() == kDone) {
                leaf->setPosition(probe->getPosition());
                hint_->HideMultiArrowHint(i + 1);
            }
        }
        if (!allDone(all(leaves))) return;
        letGo();
        targetDone(true, {2, background_->getPosition(), 0.f, 0.f, 0.f});
        return;
    }
    rakeTo(p);
    done = allDone(all(leaves));
    if (!done || !probe->getBoundingBox().intersectsRect(dustpan->getBoundingBox())) return;
    const Vec2 onPan = dustpan->getPosition() + Vec2{-10, -20};
    for (Sprite* leaf : leaves) leaf->runAction(MoveTo::create(0.5f, onPan));
    panel_->PlaySound("LeafRusstle.mp3");
    letGo();
    targetDone(true, {3, background_->getPosition(), 0.5f, 2.f, 0.f});
}

void BackyardCleaningViewPlay::movedDustpan(Vec2 p) {
    dustpan->setPosition(p);
    probe->setPosition(p + kDustpanProbe);
    for (Sprite* leaf : leaves) {
        if (leaf->getTag() == kDone) leaf->setPosition(p + kDustpanProbe);
    }
    if (!dustpan->getBoundingBox().intersectsRect(binBack->getBoundingBox())) return;
    dustpan->runAction(MoveTo::create(0.2f, at(kDustpanOverBin)));
    for (Sprite* leaf : leaves) {
        leaf->runAction(MoveTo::create(0.2f, at(kDustpanOverBin) + kDustpanProbe));
        leaf->runAction(Sequence::create(
            {DelayTime::create(0.2f), MoveTo::create(0.5f, at(kBinMouth) + Vec2{0, kBinLip}),
             CallFunc::create([this] {
                 // Between the bin's back (5) and front (10): the leaves drop in.
                 for (Sprite* l : leaves) l->setLocalZOrder(6);
                 panel_->PlaySound("trash_in_place.mp3", 1.f);
             }),
             Spawn::create(
                 {MoveTo::create(0.5f, binBack->getPosition()), ScaleTo::create(0.5f, 0.f)})}));
    }
    letGo();
    targetDone(true, {4, background_->getPosition(), 1.5f, 2.f, 0.f});
}

void BackyardCleaningViewPlay::movedWebCleaner(Vec2 p) {
    webCleaner->setPosition(p);
    probe->setPosition(p + kWebProbe);
    const int clean = rub(all(cobwebs), probe, kRubStep, "DustToolClean.mp3", 1.f);
    panel_->setprogressbar(static_cast<float>(clean * 50));
    if (clean < kCobwebs) return;
    closeStage(5, true);
    burstAt(background_->getPosition(), 0.f);
    PlayFunc(0.f);
}

void BackyardCleaningViewPlay::movedPlank(Vec2 p) {
    if (heldIndex_ == 0) return;
    planks[heldIndex_ - 1]->setPosition(p);
    for (int k = 0; k < kPlanks; ++k) {
        Sprite* plank = planks[k];
        const Vec2 target = at(kPlankTarget[k]);
        if (plank->getTag() == kDone || !plank->getBoundingBox().containsPoint(target)) continue;
        plank->setTag(kDone);
        letGo();
        heldIndex_ = 0;
        plank->runAction(MoveTo::create(0.5f, target));
        panel_->PlaySound("Planksound.mp3");
        done = allDone(all(planks));
        targetDone(done, {7, background_->getPosition(), 0.f, 0.f, 0.f});
        return;
    }
}

void BackyardCleaningViewPlay::movedScrewdriver(Vec2 p) {
    screwdriver->setPosition(p);
    // The tip is the picture's lower-left corner.
    tipProbe->setPosition(p - half(screwdriver));
    for (Sprite* screw : screws) {
        if (screw->getTag() == kDone ||
            !screw->getBoundingBox().containsPoint(tipProbe->getPosition())) {
            continue;
        }
        clearHints();
        tipProbe->setPosition(kTipParked);
        screw->setTag(kDone);
        letGo();
        const Vec2 onScrew = screw->getPosition() + Vec2{kScrewdriverNudge, 0} + half(screwdriver);
        screwdriver->runAction(Sequence::create({MoveTo::create(0.5f, onScrew),
                                                 MoveBy::create(1.f, {kScrewdriverTurn, 0}),
                                                 MoveTo::create(0.5f, homePosition_)}));
        screw->runAction(Sequence::create(
            {DelayTime::create(0.5f),
             CallFunc::create([this] { panel_->PlaySound("single_screw_effect.mp3", true); }),
             Animate::create({"Bench_screw3.png", "Bench_screw2.png", "Bench_screw1.png"}, 0.33f),
             CallFunc::create([this] { panel_->stopAllSound(); })}));
        done = allDone(all(screws));
        targetDone(done, {8, background_->getPosition(), 1.5f, 2.f, 2.f});
        return;
    }
}

void BackyardCleaningViewPlay::movedCement(Vec2 p) {
    cementTool->setPosition(p);
    const Rect2 box = cementTool->getBoundingBox();
    for (Sprite* patch : patches) {
        if (patch->getOpacity() != 0 || !patch->getBoundingBox().intersectsRect(box)) continue;
        letGo();
        const Vec2 tool = half(cementTool);
        const Vec2 spot = half(patch);
        const Vec2 centre = patch->getPosition();
        cementTool->runAction(
            Sequence::create({MoveTo::create(0.2f, centre - spot + tool),
                              CallFunc::create([this] { panel_->PlaySound("cementApply.mp3"); }),
                              MoveTo::create(1.3f, {centre.x + spot.x + tool.x, centre.y + tool.y}),
                              MoveTo::create(0.5f, homePosition_)}));
        patch->runAction(Sequence::create({DelayTime::create(0.2f), FadeTo::create(1.3f, 255)}));
        patch->setOpacity(1);
        done = noneAt(all(patches), 0);
        targetDone(done, {10, background_->getPosition(), 1.5f, 2.f, 2.f});
        // One stroke at a time: a second patch under the trowel in the same
        // move would start a second run on it, and the two runs' moves would
        // add up and leave the trowel away from home.
        return;
    }
}

bool BackyardCleaningViewPlay::pourWhenOver(Sprite* tool, Vec2 touch, Vec2 point, Effect effect,
                                            const char* sound, float turn,
                                            const std::function<void()>& onStart) {
    tool->setPosition(touch);
    if (!tool->getBoundingBox().containsPoint(point)) return false;
    ParticleEmitter* emitter = effect.emitter;
    emitter->setPosition(effect.at);
    letGo();
    Action* onto = MoveTo::create(0.5f, point);
    if (turn != 0.f) onto = Spawn::create({onto, RotateTo::create(0.5f, turn)});
    tool->runAction(
        Sequence::create({onto, CallFunc::create([this, emitter, sound, onStart] {
                              emitter->resetSystem();
                              panel_->PlaySound(sound, true);
                              if (onStart) onStart();
                          }),
                          DelayTime::create(kPourSeconds), CallFunc::create([this, emitter] {
                              emitter->stopSystem();
                              panel_->stopAllSound();
                          }),
                          MoveTo::create(0.5f, homePosition_)}));
    targetDone(true, {stage_ + 1, background_->getPosition(), 2.f, 2.5f, 0.f});
    return true;
}

// --- touches ended --------------------------------------------------------------------

void BackyardCleaningViewPlay::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    if (stage_ >= 1 && stage_ <= 3) {
        // The rake and the dustpan stay where they are let go, and so do the
        // leaves they carry.
        letGo();
        scheduleHint(0.f);
        ++touchEndCount_;
        return;
    }
    ViewPlay::onTouchesEnded(touches, event);
}
