/*
 * Sets up the animated title screen and reacts to its two buttons. init places the parts and gives
 * them their looping or one-time actions, so the screen keeps moving without a timer method here.
 * onTouchBegan tests the touch against the boxes as they stand at that moment: play leads to
 * SelectionScreen, more-games to the host's page.
 */
#include "app/MainScreen.h"

#include <string>

#include "app/SelectionScreen.h"
#include "app/ads/Quorvel.h"
#include "app/design.h"
#include "app/scene_of.h"
#include "app/screen_parts.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/runtime/director.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"

using namespace eng;
using screen_parts::addSprite;

namespace {
constexpr Vec2 kDirtSpots[10] = {{82, 575},  {365, 543}, {417, 607}, {568, 489}, {710, 548},
                                 {429, 448}, {667, 394}, {251, 554}, {578, 570}, {411, 223}};
}

eng::Scene* MainScreen::createScene() {
    return sceneOf<MainScreen>();
}

MainScreen* MainScreen::create() {
    return makeNode<MainScreen>();
}

bool MainScreen::init() {
    if (!Layer::init()) return false;
    setName("MainScreen");

    const float s = design::uniform();
    const float fx = design::factorX();
    const float fy = design::factorY();

    Quorvel::hideBannerAds();

    background_ = addSprite(this, "main_bg.png", design::point(384, 512), s);

    screen_parts::placeIconAd(this, 647, 288);

    character_ = addSprite(this, "Character.png", design::point(187, 285), s);
    // The eye white and the eyeballs sit behind the character's picture.
    const int behind = character_->getLocalZOrder() - 1;
    // The eye parts are children of the character, so their positions are points in its space and
    // do not go through design::point.
    eyeWhite_ = addSprite(character_, "eyewhite.png", {159.799316f, 390.119751f}, s, behind);
    eyeBallLeft_ = addSprite(character_, "eyeball_l.png", {114.199341f, 389.218414f}, s, behind);
    eyeBallRight_ = addSprite(character_, "eyeball_r.png", {208.999283f, 390.119751f}, s, behind);
    eyeLid_ = addSprite(character_, "eye-up.png", {160.999298f, 394.626831f}, s);
    eyeLid_->runAction(
        RepeatForever::create(Animate::create({"eye-up.png", "Eye-close.png", "eye-up.png"}, 1)));

    for (int i = 0; i < 10; ++i) {
        // Pictures count from 1 and spots from 0: i = 0 puts dirt_1MS.png at (82, 575), i = 9 puts
        // dirt_10MS.png at (411, 223).
        dirt_[i] = addSprite(this, "dirt_" + std::to_string(i + 1) + "MS.png",
                             design::point(kDirtSpots[i].x, kDirtSpots[i].y), s);
        dirt_[i]->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.2f, 0.9f * s), ScaleTo::create(0.2f, s)})));
    }

    title_ = screen_parts::leftToRightBar("Main_title.png", 0);
    title_->setAnchorPoint({0.1f, 0.5f});
    title_->setPosition(design::point(116, 845));
    addChild(title_);
    // The fill waits 0.5 s and runs for 2 s, so it ends at 2.5 s, just when the sequence below
    // starts the pulse; change the two together.
    title_->runAction(Sequence::create({DelayTime::create(0.5f), ProgressTo::create(2, 100)}));
    title_->runAction(
        Sequence::create({DelayTime::create(2.5f), CallFunc::create([this] {
                              // The endless fade is run on its own from the callback, since a step
                              // of a sequence has to come to an end.
                              title_->runAction(RepeatForever::create(Sequence::create(
                                  {FadeTo::create(0.5f, 200), FadeTo::create(0.5f, 255)})));
                          })}));

    // Starts 1000 raw points left of its resting place: with fx at 1, x goes from -373 to 627.
    play_ = addSprite(this, "play_back.png", {627 * fx - 1000, 114 * fy}, 0.8f * s);
    playLabel_ = addSprite(play_, "Play.png", {118.699158f, 122.563354f}, s);
    // Rolls in from the left, bouncing, and ends upright in place.
    play_->runAction(
        Spawn::create({JumpBy::create(3, {0, 0}, 50, 4), MoveTo::create(3, design::point(627, 114)),
                       RotateTo::create(3, 720)}));

    moreGames_ = addSprite(this, "More-gamesMS.png", design::point(68, 689), 0.8f * s);

    screen_parts::listenToTouches(this, &touchPoint_, [this](Vec2 p) { return onTouchBegan(p); });
    return true;
}

bool MainScreen::onTouchBegan(Vec2 p) {
    // No latch: the button follows its box while it still rolls in.
    if (play_->getBoundingBox().containsPoint(p)) {
        Quorvel::showBannerAdsTop();
        EffectPlayer::instance().playEffect("bring2.mp3");
        Director::instance().replaceScene(SelectionScreen::createScene());
    }
    if (moreGames_->getBoundingBox().containsPoint(p)) {
        EffectPlayer::instance().playEffect("bring2.mp3");
        Quorvel::showMoreApps();
    }
    return true;
}
