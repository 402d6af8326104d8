#include "rooms/house/LivingRoomCleaningViewPlay.h"

#include <cstdio>
#include <string>
#include <utility>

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
using room_frame::kEndless;
using viewplay::at;
using viewplay::besideAt;
using viewplay::kSlide;

namespace {

constexpr viewplay::Frame kFrame{
    .name = "LivingRoomCleaningViewPlay",
    .background = "living_room_bg.png",
    .firstPlayDelay = 0.f,
    .nextAtSetUp = viewplay::NextButton::Hidden,
    .hintClearing = viewplay::HintClearing::HandAndArrows,
    .dropSound = true,
    .backKey = viewplay::BackKey::Leaves,
};

// Design points, mapped by viewplay::at; tools park kSlide raw points aside.
constexpr Vec2 kTelevisionAt{384, 801};
constexpr Vec2 kPotAt{729, 445};
constexpr Vec2 kAntAt[] = {{734, 439}, {734, 309}};
constexpr Vec2 kWallDirtAt[] = {{60, 519}, {374, 365}, {475, 554}, {240, 496}};
constexpr Vec2 kWetSpotAt[] = {{596, 228}, {282, 136}, {99, 208}};
constexpr Vec2 kPlaceAt[] = {{68, 573}, {550, 462}, {218, 457}};
constexpr Vec2 kThingAt[] = {{303, 299}, {457, 171}, {214, 64}};
constexpr Vec2 kLitterAt[] = {{375, 428}, {388, 252}, {433, 40},  {97, 530},  {66, 309},
                              {258, 427}, {179, 167}, {628, 462}, {394, 630}, {85, 35}};
constexpr Vec2 kProbeAt{400, 603};
constexpr Vec2 kBinAt{680, 173};     // + kSlide raw
constexpr Vec2 kMopAt{662, 233};     // + kSlide raw
constexpr Vec2 kVacuumAt{652, 370};  // + kSlide raw
constexpr Vec2 kSprayAt{499, 425};   // - kSlide raw
constexpr Vec2 kSoilFallAt{380, 654};

// The flower popup, in its own space.
constexpr Vec2 kPopupCentre{384, 512};
constexpr Vec2 kSoilPotAt{402, 360};
constexpr Vec2 kOldPlantAt{396, 640};
constexpr Vec2 kNewFlowerAt{646, 640};  // + kSlide raw
constexpr Vec2 kSoilToolAt{568, 238};   // + kSlide raw

// The television popup, in its own space.
constexpr Vec2 kTvDirtAt[] = {{94, 509}, {531, 629}, {592, 416}};
constexpr Vec2 kWireAt[] = {{260, 654}, {385, 479}};
constexpr Vec2 kNewWireAt[] = {{185, 144}, {530, 144}};
constexpr const char* kNewWirePicture[] = {"TV_wire_1_new.png", "TV_wire_2_new.png"};
constexpr Vec2 kScrewAt[] = {{144, 700}, {624, 700}, {144, 330}, {624, 330}};
constexpr Vec2 kTvToolAt{611, 152};  // + kSlide raw: the screwdriver and the towel

// Drop points.
constexpr Vec2 kBinPoint{655, 258};
constexpr Vec2 kSoilPoint{412, 608};
constexpr Vec2 kFlowerPoint{396, 640};

// Raw offsets from the touch.
constexpr Vec2 kMopProbe{-70, -160};
constexpr Vec2 kVacuumProbe{-87, -66};
constexpr Vec2 kSprayProbe{30, 45};
constexpr Vec2 kSprayMist{-2, 43};
constexpr Vec2 kIntoBin{0, 30};
constexpr Vec2 kOverSoil{0, 100};
constexpr float kThrowBeyond = 100.f;
constexpr float kThrow = 500.f;
// The mop and the vacuum cleaner leave further than they came.
constexpr float kLongSlide = 868.f;
// Off the bottom of the popup and back.
constexpr float kCoverDrop = 768.f;
constexpr float kMopBarY = 50.f;

// Raw parking spots.
constexpr Vec2 kMistParked{11, 1111111};
constexpr Vec2 kProbeParked{10000, 200000};

constexpr int kRubStep = 3;
using viewplay::kDone;
constexpr float kScrewFrame = 0.33f;

template <class T, std::size_t N>
std::span<T* const> all(const std::array<T*, N>& a) {
    return {a.data(), a.size()};
}

bool allTagged(std::span<Sprite* const> sprites) {
    for (Sprite* s : sprites) {
        if (s->getTag() != kDone) return false;
    }
    return true;
}

bool tagged(const Sprite* s) {
    return s->getTag() == kDone;
}

// An ant walks left along the pot and back, for ever.
Action* antWalk(float dx, float seconds) {
    return Repeat::create(
        Sequence::create({FlipX::create(true), MoveBy::create(seconds, {-dx, 0}),
                          FlipX::create(false), MoveBy::create(seconds, {dx, 0})}),
        kEndless);
}

}  // namespace

Scene* LivingRoomCleaningViewPlay::createScene() {
    return sceneOf<LivingRoomCleaningViewPlay>();
}

LivingRoomCleaningViewPlay* LivingRoomCleaningViewPlay::create() {
    return makeNode<LivingRoomCleaningViewPlay>();
}

bool LivingRoomCleaningViewPlay::init() {
    if (!beginSetUp(kFrame)) return false;

    television = addPicture("LivingRoom_tv_broken.png", at(kTelevisionAt));
    flowerPot = addPicture("LivingRoom_pot_1.png", at(kPotAt));
    constexpr float kAntWalk[][2] = {{30, 1}, {100, 2}};
    for (int i = 0; i < kAnts; ++i) {
        ants[i] = addPicture("BathRoom_ant.png", at(kAntAt[i]));
        ants[i]->setScale(0.9f * design::factorX(), 0.9f * design::factorY());
        ants[i]->runAction(antWalk(kAntWalk[i][0], kAntWalk[i][1]));
    }
    char file[64];
    for (int i = 0; i < kWallDirt; ++i) {
        std::snprintf(file, sizeof file, "LivingRoom_dirt_%d.png", i + 1);
        wallDirt[i] = addPicture(file, at(kWallDirtAt[i]));
    }
    for (int i = 0; i < kWetSpots; ++i) {
        std::snprintf(file, sizeof file, "LivinRoom_floor_water_%d.png", i + 1);
        wetSpots[i] = addPicture(file, at(kWetSpotAt[i]));
    }
    for (int i = 0; i < kThings; ++i) {
        std::snprintf(file, sizeof file, "LivingRoom_FloorObjFixed_%d.png", i + 1);
        places[i] = addPicture(file, at(kPlaceAt[i]));
        places[i]->setVisible(false);
        std::snprintf(file, sizeof file, "LivingRoom_FloorObj_%d.png", i + 1);
        things[i] = addPicture(file, at(kThingAt[i]));
    }
    for (int i = 0; i < kLitter; ++i) {
        std::snprintf(file, sizeof file, "LivingRoom_DustBinObj_%d.png", i + 1);
        litter[i] = addPicture(file, at(kLitterAt[i]));
    }
    probe = addProbe(at(kProbeAt));
    binBack = addPicture("dustbin_back.png", besideAt(kBinAt, kSlide), 5);
    binFront = addPicture("dustbin_front.png", besideAt(kBinAt, kSlide), 10);
    mop = addPicture("Mop_water_cleaner.png", besideAt(kMopAt, kSlide));
    vacuum = addPicture("LivingRoom_Vaccum-cleaner.png", besideAt(kVacuumAt, kSlide));
    spray = addPicture("BathRoom_ant_spray.png", besideAt(kSprayAt, -kSlide));
    spray->setFlippedX(true);

    sprayMist = ParticleEmitter::create("WhiteSpray.plist");
    sprayMist->setPosition(kMistParked);
    sprayMist->setRotation(180.f);
    sprayMist->setDuration(0.5f);
    addChild(sprayMist);
    soilFall = ParticleEmitter::create("mudParticle.plist");
    soilFall->setPosition(at(kSoilFallAt));
    soilFall->setDuration(-1.f);
    soilFall->stopSystem();
    addChild(soilFall, 25);

    buildFlowerPopup();
    buildTvPopup();
    return endSetUp();
}

void LivingRoomCleaningViewPlay::buildFlowerPopup() {
    flowerPopup = Layer::create();
    flowerPopup->setScale(0.f);
    addChild(flowerPopup, 20);
    addPicture("popup_bg.png", at(kPopupCentre), 0, flowerPopup);
    addPicture("LivingRoom_Flower_Pop.png", at(kPopupCentre), 0, flowerPopup);
    soilPot = addPicture("LivingRoom_Flower_Pot.png", at(kSoilPotAt), 0, flowerPopup);
    oldPlant = addPicture("LivingRoom_Flower_popup_1.png", at(kOldPlantAt), 0, flowerPopup);
    newFlower =
        addPicture("LivingRoom_Flower_popup_2.png", besideAt(kNewFlowerAt, kSlide), 0, flowerPopup);
    newFlower->setScale(0.f);
    soilTool = addPicture("LivingRoom_Flower_popup_sand_tool.png", besideAt(kSoilToolAt, kSlide), 0,
                          flowerPopup);
}

void LivingRoomCleaningViewPlay::buildTvPopup() {
    tvPopup = Layer::create();
    tvPopup->setScale(0.f);
    addChild(tvPopup, 25);
    addPicture("tv_Pop_bg.png", at(kPopupCentre), 0, tvPopup);
    addPicture("TV_zoom_tv_back.png", at(kPopupCentre), 0, tvPopup);
    char file[64];
    for (int i = 0; i < kTvDirt; ++i) {
        std::snprintf(file, sizeof file, "TV_dirt_%d.png", i + 1);
        tvDirt[i] = addPicture(file, at(kTvDirtAt[i]), 0, tvPopup);
    }
    for (int i = 0; i < kWires; ++i) {
        std::snprintf(file, sizeof file, "TV_wire_%d_dirty.png", i + 1);
        wires[i] = addPicture(file, at(kWireAt[i]), 0, tvPopup);
        wirePlaces[i] = wires[i]->getPosition();
    }
    backCover = addPicture("TV_zoom_tv_broken.png", at(kPopupCentre), 0, tvPopup);
    for (int i = 0; i < kScrews; ++i) {
        screws[i] = addPicture("TV_screw_1.png", at(kScrewAt[i]), 0, tvPopup);
    }
    screwdriver = addPicture("TV_screwdriwer.png", besideAt(kTvToolAt, kSlide), 0, tvPopup);
    towel = addPicture("TV_towel.png", besideAt(kTvToolAt, kSlide), 0, tvPopup);
    tvProbe = addProbe(at(kProbeAt), tvPopup);
}

// --- stage entrances ------------------------------------------------------------------

void LivingRoomCleaningViewPlay::PlayFunc(float) {
    float hintDelay = 0.f;
    switch (stage_) {
        case 1:
            slideIn(binBack, -kSlide, 0.f);
            slideIn(binFront, -kSlide, 0.f);
            hintDelay = 1.f;
            break;
        case 2:
            slideOut(binBack, kSlide);
            slideOut(binFront, kSlide);
            slideIn(mop, -kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 3:
            slideOut(mop, kLongSlide);
            slideIn(vacuum, -kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 4:
            slideOut(vacuum, kLongSlide);
            hintDelay = 0.5f;
            break;
        case 6:
            slideIn(screwdriver, -kSlide, 0.f);
            hintDelay = 1.f;
            break;
        case 7:
            slideOut(screwdriver, kSlide);
            backCover->setTexture("TV_zoom_tv_fixed.png");
            backCover->runAction(Sequence::create(
                {DelayTime::create(0.f), MoveBy::create(2.f, {0.f, -kCoverDrop})}));
            for (Sprite* screw : screws) {
                screw->runAction(Sequence::create(
                    {DelayTime::create(0.f), MoveBy::create(2.f, {0.f, -kCoverDrop})}));
            }
            hintDelay = 2.f;
            break;
        case 8:
            slideIn(towel, -kSlide, 0.f);
            hintDelay = 1.f;
            break;
        case 9:
            slideOut(towel, kSlide);
            for (int i = 0; i < kWires; ++i) {
                Sprite* wire = wires[i];
                wire->setScale(0.f);
                wire->setTag(0);
                wire->setTexture(kNewWirePicture[i]);
                wire->runAction(Sequence::create(
                    {Place::create(at(kNewWireAt[i])),
                     Spawn::create({FadeTo::create(1.f, 255),
                                    ScaleTo::create(1.f, design::factorX(), design::factorY())})}));
                wire->setLocalZOrder(10);
            }
            backCover->setLocalZOrder(10);
            for (Sprite* screw : screws) {
                screw->setLocalZOrder(11);
                screw->setTag(0);
            }
            hintDelay = 2.f;
            break;
        case 10:
            backCover->runAction(
                Sequence::create({DelayTime::create(0.f), MoveBy::create(2.f, {0.f, kCoverDrop})}));
            for (Sprite* screw : screws) {
                screw->runAction(Sequence::create(
                    {DelayTime::create(0.f), MoveBy::create(2.f, {0.f, kCoverDrop})}));
            }
            slideIn(screwdriver, -kSlide, 2.f);
            screwdriver->setLocalZOrder(15);
            hintDelay = 3.f;
            break;
        case 11:
            slideOut(screwdriver, kSlide);
            tvPopup->runAction(Sequence::create({DelayTime::create(1.f), CallFunc::create([this] {
                                                     panel_->popupOpenClose(false);
                                                 }),
                                                 EaseBackIn(ScaleTo::create(1.f, 0.f))}));
            slideIn(spray, kSlide, 2.f);
            television->setTexture("LivingRoom_tv_fixed.png");
            hintDelay = 3.f;
            break;
        case 12:
            slideOut(spray, -kSlide);
            hintDelay = 1.f;
            break;
        case 14:
            slideIn(soilTool, -kSlide, 0.f);
            hintDelay = 1.f;
            break;
        case 15:
            slideOut(soilTool, kSlide);
            newFlower->setScale(design::factorX(), design::factorY());
            slideIn(newFlower, -kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 16:
            flowerPot->setTexture("LivingRoom_pot_2.png");
            closePopup(flowerPopup);
            levelEnd(5, true, 2.f);
            break;
        default:
            break;
    }
    scheduleHint(hintDelay);
}

// --- pointers -------------------------------------------------------------------------

void LivingRoomCleaningViewPlay::HintFunc(float) {
    clearHints();
    switch (stage_) {
        case 1:
            if (toolHeld_) {
                hint_->ShowArrowHint(0, at(kBinPoint));
            } else {
                showArrowsOver(all(litter), [this](int i) { return !tagged(litter[i]); });
            }
            break;
        case 2:
            if (toolHeld_) {
                showArrowsOver(all(wetSpots),
                               [this](int i) { return wetSpots[i]->getOpacity() > 0; });
            } else {
                hint_->ShowArrowHint(0, mop->getPosition());
            }
            break;
        case 3:
            if (toolHeld_) {
                showArrowsOver(all(wallDirt),
                               [this](int i) { return wallDirt[i]->getOpacity() > 0; });
            } else {
                hint_->ShowArrowHint(0, vacuum->getPosition());
            }
            break;
        case 4:
            if (toolHeld_) {
                hint_->ShowArrowHint(0, places[heldIndex_ - 1]->getPosition());
            } else {
                showArrowsOver(all(things), [this](int i) { return !tagged(things[i]); });
            }
            break;
        case 5:
            hint_->pressHint(0, television->getPosition());
            break;
        case 6:
        case 10:
            if (toolHeld_) {
                showArrowsOver(all(screws), [this](int i) { return !tagged(screws[i]); });
            } else {
                hint_->pressHint(0, screwdriver->getPosition());
            }
            break;
        case 7:
            showArrowsOver(all(wires), [this](int i) { return !tagged(wires[i]); });
            break;
        case 8:
            if (toolHeld_) {
                showArrowsOver(all(tvDirt), [this](int i) { return tvDirt[i]->getOpacity() > 0; });
            } else {
                hint_->ShowArrowHint(0, towel->getPosition());
            }
            break;
        case 9:
            if (toolHeld_) {
                hint_->ShowArrowHint(0, wirePlaces[heldIndex_ - 1]);
            } else {
                showArrowsOver(all(wires), [this](int i) { return !tagged(wires[i]); });
            }
            break;
        case 11:
            if (toolHeld_) {
                hint_->ShowArrowHint(0, flowerPot->getPosition());
            } else {
                hint_->pressHint(0, spray->getPosition());
            }
            break;
        case 12:
            hint_->pressHint(0, flowerPot->getPosition());
            break;
        // The hand slides the way to go; once a finger holds the piece the
        // pointers stay away.
        case 13:
            if (!toolHeld_) {
                hint_->OneWayHint(0, oldPlant->getPosition(),
                                  oldPlant->getPosition() - Vec2{kThrowBeyond, 0.f});
            }
            break;
        case 14:
            if (!toolHeld_) hint_->OneWayHint(0, soilTool->getPosition(), at(kSoilPoint));
            break;
        case 15:
            if (!toolHeld_) hint_->OneWayHint(0, newFlower->getPosition(), at(kFlowerPoint));
            break;
        default:
            break;
    }
}

// --- touches began --------------------------------------------------------------------

std::optional<Vec2> LivingRoomCleaningViewPlay::stagePoint(
    const std::vector<Touch*>& touches) const {
    if (stage_ >= 6 && stage_ <= 10) return touchIn(touches, tvPopup);
    if (stage_ >= 13 && stage_ <= 15) return touchIn(touches, flowerPopup);
    return touchIn(touches);
}

void LivingRoomCleaningViewPlay::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    const auto p = stagePoint(touches);
    if (!p) return;
    switch (stage_) {
        case 1:
            beganItem(all(litter), *p, 11);
            break;
        case 2:
            if (canPick(mop, *p)) pickUpRubbingTool(mop, kMopBarY);
            break;
        case 3:
            if (canPick(vacuum, *p)) pickUpRubbingTool(vacuum);
            break;
        case 4:
            beganItem(all(things), *p, 11);
            break;
        case 5:
            beganTelevision(*p);
            break;
        case 6:
        case 10:
            if (canPick(screwdriver, *p)) pickUp(screwdriver);
            break;
        case 7:
            beganWires(*p);
            break;
        case 8:
            if (canPick(towel, *p)) pickUpRubbingTool(towel);
            break;
        case 9:
            beganItem(all(wires), *p, 5);
            break;
        case 11:
            if (canPick(spray, *p)) pickUp(spray);
            break;
        case 12:
            beganPot(*p);
            break;
        case 13:
            if (canPick(oldPlant, *p)) pickUp(oldPlant);
            break;
        case 14:
            if (canPick(soilTool, *p)) pickUp(soilTool);
            break;
        case 15:
            if (canPick(newFlower, *p)) pickUp(newFlower);
            break;
        default:
            break;
    }
    // The hand is put away as soon as the piece is in the finger.
    if (toolHeld_ && stage_ >= 13 && stage_ <= 15) hint_->HideAllHints();
}

void LivingRoomCleaningViewPlay::beganItem(std::span<Sprite* const> items, Vec2 p, int itemZ) {
    if (heldIndex_ != 0) return;
    // A piece that reached its place stays there.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!tagged(items[i]) && canPick(items[i], p)) {
            pickUp(items[i], static_cast<int>(i) + 1, itemZ);
            return;
        }
    }
}

void LivingRoomCleaningViewPlay::beganTelevision(Vec2 p) {
    if (!canPick(television, p)) return;
    hint_->HideHandHint();
    openPopup(tvPopup);
    stage_ = 6;
    schedulePlay(1.f);
}

void LivingRoomCleaningViewPlay::beganWires(Vec2 p) {
    for (Sprite* wire : wires) {
        if (!canPick(wire, p)) continue;
        wire->setTag(kDone);
        wire->runAction(FadeTo::create(1.f, 0));
        panel_->PlaySound("Electric zap 2.mp3");
        HintFunc(0.f);
    }
    if (allTagged(all(wires))) {
        stage_ = 8;
        hint_->HideAllMultiArrowHint();
        schedulePlay(1.f);
    }
}

void LivingRoomCleaningViewPlay::beganPot(Vec2 p) {
    if (!canPick(flowerPot, p)) return;
    hint_->HideHandHint();
    openPopup(flowerPopup);
    stage_ = 13;
    schedulePlay(1.f);
}

// --- touches moved --------------------------------------------------------------------

void LivingRoomCleaningViewPlay::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (!toolHeld_) return;
    const auto p = stagePoint(touches);
    if (!p) return;
    switch (stage_) {
        case 1:
            movedLitter(*p);
            break;
        case 2:
            movedRubbing(*p, {mop, kMopProbe, all(wetSpots), "mopClean.mp3", 1.f, 33});
            break;
        case 3:
            movedRubbing(*p, {vacuum, kVacuumProbe, all(wallDirt), "air_vaccum.mp3", 2.f, 25});
            break;
        case 4:
            movedThing(*p);
            break;
        case 6:
            movedScrewdriver(*p, true);
            break;
        case 8:
            // The towel wipes with its whole cloth.
            movedRubbing(*p, {towel, std::nullopt, all(tvDirt), "DustToolClean.mp3", 1.f, 33});
            break;
        case 9:
            movedNewWire(*p);
            break;
        case 10:
            movedScrewdriver(*p, false);
            break;
        case 11:
            movedSpray(*p);
            break;
        case 13:
            movedOldPlant(*p);
            break;
        case 14:
            movedSoilTool(*p);
            break;
        case 15:
            movedNewFlower(*p);
            break;
        default:
            break;
    }
}

void LivingRoomCleaningViewPlay::movedLitter(Vec2 p) {
    if (heldIndex_ == 0) return;
    Sprite* piece = litter[heldIndex_ - 1];
    piece->setPosition(p);
    if (!piece->getBoundingBox().containsPoint(at(kBinPoint))) return;
    piece->setTag(kDone);
    letGo();
    piece->runAction(Sequence::create(
        {MoveTo::create(0.5f, at(kBinPoint) + kIntoBin), CallFunc::create([this, piece] {
             panel_->PlaySound("trash_in_place.mp3");
             piece->setLocalZOrder(6);
             heldIndex_ = 0;
         }),
         MoveTo::create(0.5f, binBack->getPosition()), ScaleTo::create(0.f, 0.f)}));
    targetDone(allTagged(all(litter)), {2, background_->getPosition(), 0.f, 1.f, 0.5f});
}

void LivingRoomCleaningViewPlay::movedRubbing(Vec2 p, const Rubbing& r) {
    r.tool->setPosition(p);
    const Node* working = r.tool;
    if (r.probeOffset) {
        probe->setPosition(p + *r.probeOffset);
        working = probe;
    }
    const int clean = rub(r.targets, working, kRubStep, r.sound, r.seconds);
    panel_->setprogressbar(static_cast<float>(clean * r.share));
    if (clean == static_cast<int>(r.targets.size())) {
        closeStage(stage_ + 1, true);
        burstAt(background_->getPosition(), 0.f);
        schedulePlay(0.f);
    }
}

void LivingRoomCleaningViewPlay::movedThing(Vec2 p) {
    if (heldIndex_ == 0) return;
    const int i = heldIndex_ - 1;
    Sprite* thing = things[i];
    Sprite* place = places[i];
    thing->setPosition(p);
    if (!thing->getBoundingBox().containsPoint(place->getPosition())) return;
    letGo();
    thing->setTag(kDone);
    place->setTag(kDone);
    thing->runAction(Sequence::create(
        {MoveTo::create(0.5f, place->getPosition()), Hide::create(), CallFunc::create([this] {
             heldIndex_ = 0;
             HintFunc(0.f);
             panel_->PlaySound("put_items.mp3");
         })}));
    place->runAction(Sequence::create({DelayTime::create(0.5f), Show::create()}));
    if (allTagged(all(things))) {
        stage_ = 5;
        burstAt(background_->getPosition(), 0.f);
        schedulePlay(0.5f);
    }
}

void LivingRoomCleaningViewPlay::movedScrewdriver(Vec2 p, bool out) {
    screwdriver->setPosition(p);
    // The tip is drawn at the picture's lower left corner.
    const Rect2 box = screwdriver->getBoundingBox();
    const Vec2 half{box.size.width / 2, box.size.height / 2};
    tvProbe->setPosition(p - half);
    for (Sprite* screw : screws) {
        if (tagged(screw) || !screw->getBoundingBox().containsPoint(tvProbe->getPosition())) {
            continue;
        }
        hint_->HideAllMultiArrowHint();
        tvProbe->setPosition(kProbeParked);
        screw->setTag(kDone);
        letGo();
        const Vec2 s = screw->getPosition();
        const float turn = out ? 17.f : -17.f;
        const Vec2 onScrew = s + half + Vec2{out ? -9.f : 10.f, 0.f};
        screwdriver->runAction(
            Sequence::create({MoveTo::create(0.5f, onScrew), MoveBy::create(1.f, {turn, 0.f}),
                              MoveTo::create(0.5f, homePosition_)}));
        std::vector<std::string> frames =
            out ? std::vector<std::string>{"TV_screw_2.png", "TV_screw_3.png", "TV_screw_4.png"}
                : std::vector<std::string>{"TV_screw_3.png", "TV_screw_2.png", "TV_screw_1.png"};
        screw->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] {
                                               panel_->PlaySound("single_screw_effect.mp3", true);
                                           }),
                                           Animate::create(std::move(frames), kScrewFrame),
                                           CallFunc::create([this] { panel_->stopAllSound(); })}));
        targetDone(allTagged(all(screws)),
                   {out ? 7 : 11, background_->getPosition(), 1.5f, 2.f, 2.f});
        return;
    }
}

void LivingRoomCleaningViewPlay::movedNewWire(Vec2 p) {
    if (heldIndex_ == 0) return;
    const int i = heldIndex_ - 1;
    Sprite* wire = wires[i];
    wire->setPosition(p);
    if (!wire->getBoundingBox().containsPoint(wirePlaces[i])) return;
    letGo();
    wire->setTag(kDone);
    wire->runAction(MoveTo::create(0.5f, wirePlaces[i]));
    panel_->PlaySound("Electric zap 2.mp3");
    heldIndex_ = 0;
    targetDone(allTagged(all(wires)), {10, background_->getPosition(), 0.5f, 1.f, 0.5f});
}

void LivingRoomCleaningViewPlay::movedSpray(Vec2 p) {
    spray->setPosition(p);
    probe->setPosition(p + kSprayProbe);
    sprayMist->setPosition(p + kSprayMist);
    const Rect2 box = probe->getBoundingBox();
    for (Sprite* ant : ants) {
        if (tagged(ant) || !ant->getBoundingBox().intersectsRect(box)) continue;
        sprayAnt(ant);
    }
    if (!allTagged(all(ants))) return;
    letGo();
    stage_ = 12;
    hint_->HideAllMultiArrowHint();
    burstAt(flowerPot->getPosition(), 0.5f);
    schedulePlay(0.5f);
}

void LivingRoomCleaningViewPlay::sprayAnt(Sprite* ant) {
    sprayMist->resetSystem();
    ant->setTag(kDone);
    ant->stopAllActions();
    ant->runAction(Sequence::create({MoveBy::create(0.25f, {0.f, 100.f}), FlipY::create(true),
                                     MoveBy::create(0.25f, {0.f, -100.f}), CallFunc::create([this] {
                                         panel_->PlaySound("SqueeseSound.mp3");
                                     }),
                                     FadeTo::create(1.f, 0)}));
    panel_->PlaySound("1_spray.mp3");
}

void LivingRoomCleaningViewPlay::movedOldPlant(Vec2 p) {
    oldPlant->setPosition(p);
    float dx = 0.f;
    if (p.x < homePosition_.x - kThrowBeyond) dx = -kThrow;
    if (p.x > homePosition_.x + kThrowBeyond) dx = kThrow;
    if (dx == 0.f) return;
    letGo();
    oldPlant->runAction(
        Sequence::create({MoveBy::create(0.5f, {dx, 0.f}), ScaleTo::create(0.f, 0.f)}));
    stage_ = 14;
    hint_->HideAllMultiArrowHint();
    burstAt(soilPot->getPosition(), 0.5f);
    schedulePlay(0.5f);
}

void LivingRoomCleaningViewPlay::movedSoilTool(Vec2 p) {
    soilTool->setPosition(p);
    if (!soilTool->getBoundingBox().containsPoint(at(kSoilPoint))) return;
    letGo();
    soilTool->runAction(Sequence::create(
        {MoveTo::create(0.5f, at(kSoilPoint) + kOverSoil), CallFunc::create([this] {
             soilFall->resetSystem();
             panel_->PlaySound("SandDrop.mp3", true);
         }),
         DelayTime::create(2.f), CallFunc::create([this] {
             soilFall->stopSystem();
             panel_->stopAllSound();
         }),
         MoveTo::create(0.5f, homePosition_), CallFunc::create([this] {
             stage_ = 15;
             hint_->HideAllMultiArrowHint();
             burstAt(soilPot->getPosition(), 0.f);
             schedulePlay(0.f);
         })}));
}

void LivingRoomCleaningViewPlay::movedNewFlower(Vec2 p) {
    newFlower->setPosition(p);
    if (!newFlower->getBoundingBox().containsPoint(at(kFlowerPoint))) return;
    letGo();
    newFlower->runAction(MoveTo::create(0.5f, at(kFlowerPoint)));
    stage_ = 16;
    hint_->HideAllMultiArrowHint();
    burstAt(soilPot->getPosition(), 0.5f);
    schedulePlay(2.f);
}

// --- touches ended --------------------------------------------------------------------

void LivingRoomCleaningViewPlay::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    if (toolHeld_ && stage_ == 11) {
        // The spray stays where the finger left it, to be taken from there.
        letGo();
        ++touchEndCount_;
        return;
    }
    if (toolHeld_ && stage_ == 9) {
        // A new wire is not put down but plugged: no drop sound.
        sendHome({}, viewplay::DropSound::None);
        ++touchEndCount_;
        return;
    }
    ViewPlay::onTouchesEnded(touches, event);
}
