#include "rooms/house/BathRoomCleaningViewPlay.h"

#include <cstdio>

#include "app/design.h"
#include "app/kit/Hint.h"
#include "app/kit/setting_penal.h"
#include "app/scene_of.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"

using namespace eng;
using viewplay::all;
using viewplay::at;
using viewplay::besideAt;
using viewplay::kSlide;

namespace {

constexpr viewplay::Frame kFrame{
    .name = "BathRoomCleaningViewPlay",
    .background = "bathroom_bg.png",
    .firstPlayDelay = 0.f,
    .nextAtSetUp = viewplay::NextButton::Hidden,
    .hintClearing = viewplay::HintClearing::AllHints,
    .dropSound = true,
    .backKey = viewplay::BackKey::Leaves,
};

// Design points, mapped by viewplay::at; tools park kSlide raw points right.
constexpr Vec2 kLightAt{476, 948};
constexpr Vec2 kBasinDirtAt{109, 504};
constexpr Vec2 kBathtubDirtAt{463, 354};
constexpr Vec2 kCornerDirtAt{76, 304};
constexpr Vec2 kCrackAt[] = {{260, 125}, {560, 198}};
constexpr const char* kCrackPicture[] = {"BathRoom_Floor_crack-1.png", "BathRoom_Floor_crack2.png"};
constexpr const char* kFillingPicture[] = {"BathRoom_Floor_crack-1-tube.png",
                                           "BathRoom_Floor_crack-2-tube.png"};
constexpr Vec2 kPuddleAt[] = {{252, 200}, {591, 218}};
constexpr Vec2 kShelfAt[] = {{258, 736}, {323, 738}, {262, 660}, {325, 648}};
constexpr const char* kShelfPicture[] = {"BathRoom_bottle1.png", "BathRoom_bottle2.png",
                                         "BathRoom_tube.png", "BathRoom_soap.png"};
constexpr Vec2 kFloorAt[] = {{381, 112}, {188, 299}, {683, 160}, {723, 264}};
constexpr const char* kFloorPicture[] = {
    "BathRoom_bottle1_on_floor.png", "BathRoom_bottle2_on_floor.png", "BathRoom_tube_on_floor.png",
    "BathRoom_soap_on_floor.png"};
constexpr Vec2 kAntAt[] = {{167, 237}, {368, 187}, {628, 231}};
// Each ant's walk: raw distance and seconds each way.
constexpr Vec2 kAntWalk[] = {{100, 2}, {-200, 3}, {-50, 1}};
constexpr Vec2 kMirrorAt{74, 684};
constexpr Vec2 kSprayAt{530, 340};   // + kSlide raw
constexpr Vec2 kMopAt{515, 226};     // + kSlide raw
constexpr Vec2 kSpongeAt{515, 226};  // + kSlide raw; back here for the bathtub
constexpr Vec2 kTubeAt{473, 500};    // + kSlide raw
constexpr Vec2 kProbeAt{400, 603};
constexpr Vec2 kMistParked{11, 1111111};  // raw

// The basin popup, in its own space.
constexpr Vec2 kPanelAt{384, 512};
constexpr Vec2 kPopupDirtAt{402, 587};
constexpr Vec2 kBasinCrackAt{379, 271};
constexpr Vec2 kCreamLineAt{377, 271};
constexpr Vec2 kPopupToolAt{567, 267};  // + kSlide raw
constexpr Vec2 kBasinCreamStart{431, 302};
constexpr Vec2 kBasinCreamEnd{461, 355};

// The bulb popup, in its own space.
constexpr Vec2 kSocketAt{384, 536};
constexpr Vec2 kLitBulbAt{409, 464};
constexpr Vec2 kShadowAt{385, 507};
constexpr Vec2 kPieceAt[] = {{176, 243}, {506, 239}, {607, 243}, {284, 243}, {393, 240}};
constexpr Vec2 kPieceTarget[] = {{353, 532}, {415, 531}, {353, 432}, {415, 431}, {384, 606}};

// Where the floor tube runs along each crack.
constexpr Vec2 kCrackStart[] = {{237, 147}, {578, 284}};
constexpr Vec2 kCrackEnd[] = {{404, 219}, {674, 234}};

constexpr Vec2 kBasinHint{112, 522};

// Raw offsets from the touch.
constexpr Vec2 kSprayProbe{-30, 45};
constexpr Vec2 kSprayMist{-2, 43};
constexpr Vec2 kMopProbe{-70, -170};

constexpr int kRubStep = 3;
using viewplay::kDone;
constexpr int kHeldZ = 5;
constexpr float kItemAway = 12345678848.f;  // raw, on both axes

}  // namespace

Scene* BathRoomCleaningViewPlay::createScene() {
    return sceneOf<BathRoomCleaningViewPlay>();
}

BathRoomCleaningViewPlay* BathRoomCleaningViewPlay::create() {
    return makeNode<BathRoomCleaningViewPlay>();
}

bool BathRoomCleaningViewPlay::init() {
    if (!beginSetUp(kFrame)) return false;

    ceilingLight = addPicture("seeling_light_on.png", at(kLightAt));
    basinDirt = addPicture("basin_dirt.png", at(kBasinDirtAt));
    bathtubDirt = addPicture("Bathtub-dirt.png", at(kBathtubDirtAt));
    cornerDirt = addPicture("bathroom-corner-dirt.png", at(kCornerDirtAt));
    for (int i = 0; i < kCracks; ++i) cracks[i] = addPicture(kCrackPicture[i], at(kCrackAt[i]));
    for (int i = 0; i < kCracks; ++i) {
        fillings[i] = addPicture(kFillingPicture[i], at(kCrackAt[i]));
        fillings[i]->setOpacity(0);
    }
    char file[64];
    for (int i = 0; i < kPuddles; ++i) {
        std::snprintf(file, sizeof file, "BathRoom_floor_water%d.png", i + 1);
        puddles[i] = addPicture(file, at(kPuddleAt[i]));
    }
    for (int i = 0; i < kItems; ++i) {
        shelfSpots[i] = at(kShelfAt[i]);
        shelfItems[i] = addPicture(kShelfPicture[i], shelfSpots[i]);
        shelfItems[i]->setVisible(false);
    }
    for (int i = 0; i < kItems; ++i) floorItems[i] = addPicture(kFloorPicture[i], at(kFloorAt[i]));
    for (int i = 0; i < kAnts; ++i) {
        ants[i] = addPicture("BathRoom_ant.png", at(kAntAt[i]));
        walkToAndFro(ants[i], kAntWalk[i].x, kAntWalk[i].y);
    }
    mirror = addPicture("BathRoom_new-mirror.png", at(kMirrorAt));
    spray = addPicture("BathRoom_ant_spray.png", besideAt(kSprayAt, kSlide));
    mop = addPicture("Mop_water_cleaner.png", besideAt(kMopAt, kSlide));
    sponge = addPicture("BathRoom_Sponge.png", besideAt(kSpongeAt, kSlide));
    tube = addPicture("BathRoom_basin_Tube.png", besideAt(kTubeAt, kSlide));
    probe = addProbe(at(kProbeAt));
    sprayMist = addEmitter("WhiteSpray.plist", kMistParked, 0.5f);
    buildBasinPopup();
    buildBulbPopup();
    return endSetUp();
}

void BathRoomCleaningViewPlay::buildBasinPopup() {
    basinPopup = Layer::create();
    basinPopup->setScale(0.f);
    addChild(basinPopup, 20);
    addPicture("popup_bg.png", at(kPanelAt), 0, basinPopup);
    addPicture("BathRoom_basin_Pop.png", at(kPanelAt), 0, basinPopup);
    popupBasinDirt = addPicture("BathRoom_basin_Dirt.png", at(kPopupDirtAt), 0, basinPopup);
    basinCrack = addPicture("BathRoom_basin_Crack.png", at(kBasinCrackAt), 0, basinPopup);
    creamLine = addPicture("BathRoom_basin_Tube_use.png", at(kCreamLineAt), 0, basinPopup);
    creamLine->setScale(0.f);
    popupSponge = addPicture("BathRoom_Sponge.png", besideAt(kPopupToolAt, kSlide), 0, basinPopup);
    popupSponge->setVisible(false);
    popupTube =
        addPicture("BathRoom_basin_Tube.png", besideAt(kPopupToolAt, kSlide), 0, basinPopup);
    popupTube->setVisible(false);
}

void BathRoomCleaningViewPlay::buildBulbPopup() {
    bulbPopup = Layer::create();
    bulbPopup->setScale(0.f);
    addChild(bulbPopup, 20);
    addPicture("popup_bg.png", at(kPanelAt), 0, bulbPopup);
    addPicture("BathRoom_BulbPop.png", at(kPanelAt), 0, bulbPopup);
    bulbSocket = addPicture("BathRoom_bulb_back.png", at(kSocketAt), 0, bulbPopup);
    litBulb = addPicture("BathRoom_bulb_on.png", at(kLitBulbAt), 0, bulbPopup);
    litBulb->setVisible(false);
    mendedBulb = addPicture("BathRoom_bulb_fixed.png", at(kSocketAt), 0, bulbPopup);
    mendedBulb->setVisible(false);
    bulbShadow = addPicture("BathRoom_bulb-shadow.png", at(kShadowAt), 0, bulbPopup);
    char file[64];
    for (int i = 0; i < kPieces; ++i) {
        std::snprintf(file, sizeof file, "BathRoom_bulb_piece_%d.png", i + 1);
        pieces[i] = addPicture(file, at(kPieceAt[i]), 0, bulbPopup);
        pieceTargets[i] = at(kPieceTarget[i]);
    }
}

const Node* BathRoomCleaningViewPlay::touchSpace() const {
    if (stage_ == 5 || stage_ == 6) return basinPopup;
    if (stage_ == 8) return bulbPopup;
    return this;
}

// --- stage entrances ------------------------------------------------------------------

void BathRoomCleaningViewPlay::PlayFunc(float) {
    float hintDelay = 0.f;
    switch (stage_) {
        case 1:
            slideIn(spray, -kSlide, 0.f);
            hintDelay = 1.f;
            break;
        case 2:
            slideOut(spray, kSlide);
            slideIn(mop, -kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 3:
            slideOut(mop, kSlide);
            slideIn(sponge, -kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 4:
            slideOut(sponge, kSlide);
            hintDelay = 1.f;
            break;
        case 5:
            openPopup(basinPopup);
            showAndSlideIn(popupSponge, -kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 6:
            slideOutAndHide(popupSponge, kSlide);
            showAndSlideIn(popupTube, -kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 7:
            basinDirt->setVisible(false);
            slideOutAndHide(popupTube, kSlide);
            shrinkPopup(basinPopup, 1.f);
            ceilingLight->runAction(
                RepeatForever::create(Sequence::create({Hide::create(), DelayTime::create(0.5f),
                                                        Show::create(), DelayTime::create(0.5f)})));
            hintDelay = 2.f;
            break;
        case 8:
            openPopup(bulbPopup);
            hintDelay = 1.f;
            break;
        case 9:
            shrinkPopup(bulbPopup, 0.f);
            // The sponge left the corner from where the child let it go, so it
            // comes back to a place, not by a distance.
            sponge->runAction(Sequence::create(
                {DelayTime::create(1.f), EaseBackOut(MoveTo::create(1.f, at(kSpongeAt)))}));
            hintDelay = 2.f;
            break;
        case 10:
            slideOut(sponge, kSlide);
            hintDelay = 1.f;
            break;
        case 11:
            slideIn(tube, -kSlide, 1.f);
            hintDelay = 2.f;
            break;
        case 12:
            slideOut(tube, kSlide);
            for (int i = 0; i < kCracks; ++i) {
                cracks[i]->runAction(FadeTo::create(1.f, 0));
                fillings[i]->runAction(FadeTo::create(1.f, 0));
            }
            levelEnd(4, true, 2.f);
            hintDelay = 1.f;
            break;
        default:
            break;
    }
    scheduleHint(hintDelay);
}

void BathRoomCleaningViewPlay::HintFunc(float) {
    clearHints();
    switch (stage_) {
        case 1:
            if (toolHeld_) {
                showArrowsOverOpen(all(ants));
            } else {
                hint_->pressHint(0, spray->getPosition());
            }
            break;
        case 2:
            if (toolHeld_) {
                showArrowsOver(all(puddles),
                               [this](int i) { return puddles[i]->getOpacity() != 0; });
            } else {
                hint_->pressHint(0, mop->getPosition());
            }
            break;
        case 3:
            if (toolHeld_) {
                hint_->ShowArrowHint(0, cornerDirt->getPosition());
            } else {
                hint_->OneWayHint(0, sponge->getPosition(), cornerDirt->getPosition());
            }
            break;
        case 4:
            hint_->pressHint(0, at(kBasinHint));
            break;
        case 5:
            if (toolHeld_) {
                hint_->ShowArrowHint(0, inRoom(popupBasinDirt));
            } else {
                hint_->OneWayHint(0, inRoom(popupSponge), inRoom(popupBasinDirt));
            }
            break;
        case 6:
            if (toolHeld_) {
                hint_->ShowArrowHint(0, inRoom(basinCrack));
            } else {
                hint_->OneWayHint(0, inRoom(popupTube), inRoom(basinCrack));
            }
            break;
        case 7:
            hint_->pressHint(0, ceilingLight->getPosition());
            break;
        case 8:
            if (toolHeld_ && heldIndex_ > 0) {
                hint_->ShowArrowHint(0, convertToNodeSpace(bulbPopup->convertToWorldSpace(
                                            pieceTargets[heldIndex_ - 1])));
            } else {
                showArrowsOverOpen(all(pieces));
            }
            break;
        case 9:
            if (toolHeld_) {
                hint_->ShowArrowHint(0, bathtubDirt->getPosition());
            } else {
                hint_->pressHint(0, sponge->getPosition());
            }
            break;
        case 10:
            if (toolHeld_ && heldIndex_ > 0) {
                hint_->ShowArrowHint(0, shelfSpots[heldIndex_ - 1]);
            } else {
                // Floor items are never tagged: a delivered one is parked far
                // away, and so is its arrow.
                showArrowsOverOpen(all(floorItems));
            }
            break;
        case 11:
            if (toolHeld_) {
                showArrowsOverOpen(all(fillings));
            } else {
                hint_->pressHint(0, tube->getPosition());
            }
            break;
        default:
            break;
    }
}

// --- touches began --------------------------------------------------------------------

void BathRoomCleaningViewPlay::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    const auto p = touchIn(touches, touchSpace());
    if (!p) return;
    switch (stage_) {
        case 1:
            if (canPick(spray, *p)) pickUp(spray);
            break;
        case 2:
            if (canPick(mop, *p)) pickUpRubbingTool(mop);
            break;
        case 3:
        case 9:
            if (canPick(sponge, *p)) pickUpRubbingTool(sponge);
            break;
        case 4:
            beganTapOn(basinDirt, *p);
            break;
        case 5:
            if (canPick(popupSponge, *p)) pickUpRubbingTool(popupSponge);
            break;
        case 6:
            if (canPick(popupTube, *p)) pickUp(popupTube);
            break;
        case 7:
            beganTapOn(ceilingLight, *p);
            break;
        case 8:
            beganItem(all(pieces), *p);
            break;
        case 10:
            beganItem(all(floorItems), *p);
            break;
        case 11:
            if (canPick(tube, *p)) pickUp(tube);
            break;
        default:
            break;
    }
}

void BathRoomCleaningViewPlay::beganTapOn(Sprite* target, Vec2 p) {
    if (!target->getBoundingBox().containsPoint(p)) return;
    if (target == ceilingLight) {
        ceilingLight->stopAllActions();
        ceilingLight->setVisible(false);
    }
    clearHints();
    stage_ += 1;
    schedulePlay(0.f);
}

void BathRoomCleaningViewPlay::beganItem(std::span<Sprite* const> items, Vec2 p) {
    if (heldIndex_ != 0) return;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->getTag() != kDone && canPick(items[i], p)) {
            pickUp(items[i], static_cast<int>(i) + 1, kHeldZ);
            return;
        }
    }
}

// --- touches moved --------------------------------------------------------------------

void BathRoomCleaningViewPlay::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (!toolHeld_) return;
    const auto p = touchIn(touches, touchSpace());
    if (!p) return;
    switch (stage_) {
        case 1:
            movedSpray(*p);
            break;
        case 2:
            movedMop(*p);
            break;
        case 3:
            movedSponge(sponge, *p, cornerDirt, 4);
            break;
        case 5:
            movedSponge(popupSponge, *p, popupBasinDirt, 6);
            break;
        case 6:
            movedBasinTube(*p);
            break;
        case 8:
            movedPiece(*p);
            break;
        case 9:
            movedSponge(sponge, *p, bathtubDirt, 10);
            break;
        case 10:
            movedItem(*p);
            break;
        case 11:
            movedFloorTube(*p);
            break;
        default:
            break;
    }
}

void BathRoomCleaningViewPlay::movedSpray(Vec2 p) {
    spray->setPosition(p);
    probe->setPosition(p + kSprayProbe);
    sprayMist->setPosition(p + kSprayMist);
    const Rect2 box = probe->getBoundingBox();
    for (int i = 0; i < kAnts; ++i) {
        Sprite* ant = ants[i];
        if (ant->getTag() == kDone || !ant->getBoundingBox().intersectsRect(box)) continue;
        sprayMist->resetSystem();
        ant->setTag(kDone);
        ant->stopAllActions();
        panel_->PlaySound("1_spray.mp3");
        ant->runAction(Sequence::create(
            {MoveBy::create(0.25f, {0, 100}), FlipY::create(true), MoveBy::create(0.25f, {0, -100}),
             CallFunc::create([this] { panel_->PlaySound("SqueeseSound.mp3"); }),
             FadeTo::create(1.f, 0)}));
        hint_->HideMultiArrowHint(i + 1);
    }
    if (!allDone(all(ants))) return;
    // The spray stays where the finger left it and slides away from there.
    closeStage(2, false);
    burstAt(background_->getPosition(), 0.f);
    schedulePlay(0.f);
}

void BathRoomCleaningViewPlay::movedMop(Vec2 p) {
    mop->setPosition(p);
    probe->setPosition(p + kMopProbe);
    const int clean = rub(all(puddles), probe, kRubStep, "mopClean.mp3", 1.f);
    panel_->setprogressbar(static_cast<float>(clean * 50));
    if (clean < kPuddles) return;
    closeStage(3, true);
    burstAt(background_->getPosition(), 0.f);
    schedulePlay(0.f);
}

void BathRoomCleaningViewPlay::movedSponge(Sprite* tool, Vec2 p, Sprite* dirt, int nextStage) {
    tool->setPosition(p);
    if (rubOne(dirt, tool, kRubStep, "Cleaning Sponge.mp3", 1.f) != OneRub::Clean) return;
    closeStage(nextStage, true);
    burstAt(inRoom(dirt), 0.f);
    schedulePlay(0.f);
}

void BathRoomCleaningViewPlay::movedBasinTube(Vec2 p) {
    popupTube->setPosition(p);
    if (!popupTube->getBoundingBox().intersectsRect(basinCrack->getBoundingBox())) return;
    letGo();
    clearHints();
    popupTube->runAction(
        Sequence::create({MoveTo::create(0.5f, at(kBasinCreamStart)),
                          CallFunc::create([this] { panel_->PlaySound("CreamApply.mp3"); }),
                          MoveTo::create(2.f, at(kBasinCreamEnd)),
                          MoveTo::create(0.5f, homePosition_), CallFunc::create([this] {
                              stage_ = 7;
                              burstAt(inRoom(creamLine), 0.f);
                              schedulePlay(0.f);
                          })}));
    creamLine->runAction(Sequence::create({DelayTime::create(0.5f), ScaleTo::create(2.f, 1.f)}));
}

void BathRoomCleaningViewPlay::movedPiece(Vec2 p) {
    if (heldIndex_ == 0) return;
    const int i = heldIndex_ - 1;
    Sprite* piece = pieces[i];
    piece->setPosition(p);
    if (piece->getBoundingBox().containsPoint(pieceTargets[i])) {
        piece->setTag(kDone);
        letGo();
        panel_->PlaySound("1.glass.mp3");
        piece->runAction(MoveTo::create(0.5f, pieceTargets[i]));
        heldIndex_ = 0;
        clearHints();
    }
    if (!allDone(all(pieces))) {
        scheduleHint(0.5f);
        return;
    }
    litBulb->setVisible(true);
    mendedBulb->setVisible(true);
    bulbShadow->setVisible(false);
    for (Sprite* glass : pieces) glass->setVisible(false);
    ceilingLight->setVisible(true);
    closeStage(9, false);
    burstAt(inRoom(mendedBulb), 0.f);
    schedulePlay(1.f);
}

void BathRoomCleaningViewPlay::movedItem(Vec2 p) {
    if (heldIndex_ == 0) return;
    Sprite* item = floorItems[heldIndex_ - 1];
    Sprite* onShelf = shelfItems[heldIndex_ - 1];
    item->setPosition(p);
    if (!item->getBoundingBox().intersectsRect(onShelf->getBoundingBox())) return;
    letGo();
    item->runAction(
        Sequence::create({MoveTo::create(0.5f, onShelf->getPosition()),
                          CallFunc::create([this] { panel_->PlaySound("put_items.mp3"); }),
                          Hide::create(), Place::create({kItemAway, kItemAway})}));
    onShelf->runAction(Sequence::create({DelayTime::create(0.5f), Show::create()}));
    onShelf->setTag(kDone);
    heldIndex_ = 0;
    targetDone(allDone(all(shelfItems)), {11, background_->getPosition(), 0.f, 1.f, 0.5f});
}

void BathRoomCleaningViewPlay::movedFloorTube(Vec2 p) {
    tube->setPosition(p);
    const Rect2 box = tube->getBoundingBox();
    for (int i = 0; i < kCracks; ++i) {
        if (fillings[i]->getTag() == kDone || !box.intersectsRect(cracks[i]->getBoundingBox())) {
            continue;
        }
        letGo();
        clearHints();
        tube->runAction(Sequence::create(
            {MoveTo::create(0.5f, at(kCrackStart[i])),
             CallFunc::create([this] { panel_->PlaySound("CreamApply.mp3"); }),
             MoveTo::create(2.f, at(kCrackEnd[i])), MoveTo::create(0.5f, homePosition_)}));
        fillings[i]->setTag(kDone);
        fillings[i]->runAction(
            Sequence::create({DelayTime::create(0.5f), FadeTo::create(2.f, 255)}));
        break;
    }
    targetDone(allDone(all(fillings)), {12, background_->getPosition(), 2.5f, 3.f, 3.f});
}
