/*
 * Plays the launch animation and lets the player on only once the bar is full. init starts the
 * logo's moves side by side; the last action of wordSecond_ calls progressbar_fill_start, which
 * schedules progress_done and sends off the car. At 100 % progress_done grows the two buttons from
 * scale 0, and from then on onTouchBegan can find them. Sound_Play runs on a timer of its own, so
 * a change to the logo's timing has to be matched there by hand.
 */
#include "app/Loading_Screen.h"

#include "app/MainScreen.h"
#include "app/ads/Quorvel.h"
#include "app/design.h"
#include "app/scene_of.h"
#include "app/screen_parts.h"
#include "engine/input/touch.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/runtime/director.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"

using namespace eng;
using design::loweredPortraitPoint;
using design::portraitPoint;

namespace {
// The logo's heights are written as "Y - 41": Y mapped, less 41 raw points.
constexpr float kLogoDrop = 41.f;
}  // namespace

eng::Scene* Loading_Screen::createScene() {
    return sceneOf<Loading_Screen>();
}

Loading_Screen* Loading_Screen::create() {
    return makeNode<Loading_Screen>();
}

bool Loading_Screen::init() {
    if (!Layer::init()) return false;
    setName("Loading_Screen");

    winSize_ = Director::instance().getWinSize();
    // Plain portrait factors here, not the orientation test of the other
    // screens; under the game's design resolution both are 1.
    sx_ = design::portraitFactorX();
    sy_ = design::portraitFactorY();
    // The lambda reads sx_ and sy_ through this, so both must be set before its first use.
    auto stretched = [this](const char* file, Vec2 position) {
        Sprite* s = Sprite::create(file);
        s->setPosition(position);
        s->setScale(sx_, sy_);
        addChild(s);
        return s;
    };

    background_ = stretched("loading-screen-bg.png", {winSize_.width / 2, winSize_.height / 2});
    letterG_ = stretched("Loading_g.png", portraitPoint(315, 1881));
    letterO_ = stretched("Loading_o.png", portraitPoint(418, 1876));
    wordFirst_ = stretched("Loading_zindly.png", loweredPortraitPoint(-371, 741, kLogoDrop));
    wordSecond_ = stretched("Loading_games.png", loweredPortraitPoint(1382, 617, kLogoDrop));
    barFrame_ = stretched("Loading_progress-back.png", portraitPoint(385, 445));

    bar_ = screen_parts::leftToRightBar("Loading_progress-top.png", 0);
    bar_->setPosition(portraitPoint(385, 445));
    bar_->setScale(sx_, sy_);
    addChild(bar_);

    car_ = stretched("Loading_progres-car.png", portraitPoint(184, 454));

    moreGames_ = Sprite::create("Loading_more-games.png");
    moreGames_->setPosition(portraitPoint(679, 179));
    moreGames_->setScale(0);
    addChild(moreGames_);

    play_ = Sprite::create("Loading_play.png");
    play_->setPosition(portraitPoint(393, 287));
    play_->setScale(0);
    addChild(play_);

    // The logo: g drops, o follows half a second later, both spin and
    // bounce; the two words slide in from the sides.
    letterG_->runAction(
        EaseElasticOut(MoveTo::create(1, loweredPortraitPoint(315, 741, kLogoDrop)), 0.3f));
    // Two full turns in half a second; the delay makes the spin begin together with the first
    // bounce below.
    letterG_->runAction(Sequence::create({DelayTime::create(1), RotateBy::create(0.5f, 720)}));
    // Rises past the resting place and settles back: with a factor of 1 the heights are 950 - 41 =
    // 909, then 881 - 41 = 840.
    letterG_->runAction(Sequence::create(
        {DelayTime::create(1),
         EaseBackOut(MoveTo::create(0.5f, loweredPortraitPoint(315, 950, kLogoDrop))),
         EaseBackOut(MoveTo::create(0.5f, loweredPortraitPoint(315, 881, kLogoDrop)))}));

    letterO_->runAction(Sequence::create(
        {DelayTime::create(0.5f),
         EaseElasticOut(MoveTo::create(1, loweredPortraitPoint(418, 741, kLogoDrop)), 0.3f)}));
    // Has the same 1 s delay as the g, so both letters spin at the same time.
    letterO_->runAction(Sequence::create({DelayTime::create(1), RotateBy::create(0.5f, 720)}));
    letterO_->runAction(Sequence::create(
        {DelayTime::create(1),
         EaseBackOut(MoveTo::create(0.5f, loweredPortraitPoint(418, 950, kLogoDrop))),
         EaseBackOut(MoveTo::create(0.5f, loweredPortraitPoint(418, 876, kLogoDrop)))}));

    wordFirst_->runAction(Sequence::create(
        {DelayTime::create(1), EaseBackOut(MoveTo::create(1, portraitPoint(371, 700)))}));
    // The delay of 1.2 s and the slide of 1 s start the bar about 2.2 s after the set-up, when
    // this word, the last to arrive, is in place.
    wordSecond_->runAction(
        Sequence::create({DelayTime::create(1.2f),
                          EaseBackOut(MoveTo::create(1, loweredPortraitPoint(382, 617, kLogoDrop))),
                          CallFunc::create([this] { progressbar_fill_start(); })}));

    schedule(&Loading_Screen::Sound_Play, 0.5f);

    screen_parts::listenOneByOne(
        this, false, [this](Touch* touch, Event*) { return onTouchBegan(touch->getLocation()); },
        screen_parts::ignoreTouch, screen_parts::ignoreTouch);
    return true;
}

void Loading_Screen::Sound_Play(float) {
    ++soundTicks_;
    EffectPlayer::instance().playEffect("woosh-03.mp3");
    // The first tick plays the woosh alone; the second plays it with the chime and ends the timer,
    // three sounds in all.
    if (soundTicks_ >= 2) {
        EffectPlayer::instance().playEffect("Chime.mp3");
        unschedule(&Loading_Screen::Sound_Play);
    }
}

void Loading_Screen::progressbar_fill_start() {
    schedule(&Loading_Screen::progress_done, 0.1f);
    // The car takes 6 s while the bar fills in about 5 s, 50 ticks of 2 %, so it is still rolling
    // when the buttons begin to grow.
    car_->runAction(MoveTo::create(6, portraitPoint(641, 439)));
}

void Loading_Screen::progress_done(float) {
    if (bar_->getPercentage() < 100) {
        bar_->setPercentage(bar_->getPercentage() + 2);
        return;
    }
    // Without this the tick would return every 0.1 s and pile new grow actions on the buttons.
    unschedule(&Loading_Screen::progress_done);
    // Play overshoots to 1.1 times its size and settles, 2 s in all; more-games does the same in
    // 0.6 s and is at full size first.
    play_->runAction(Sequence::create({ScaleTo::create(1, 1.1f * sx_), ScaleTo::create(1, sx_)}));
    moreGames_->runAction(
        Sequence::create({ScaleTo::create(0.3f, 1.1f * sx_), ScaleTo::create(0.3f, sx_)}));
}

bool Loading_Screen::onTouchBegan(Vec2 p) {
    // A button still at scale 0 has an empty box, so neither answers before
    // the bar is full.
    if (play_->getBoundingBox().containsPoint(p)) {
        EffectPlayer::instance().playEffect("button_press.mp3");
        Quorvel::ShowOverlayAD();
        Director::instance().replaceScene(MainScreen::createScene());
    }
    if (moreGames_->getBoundingBox().containsPoint(p)) {
        EffectPlayer::instance().playEffect("button_press.mp3");
        Quorvel::showMoreApps();
    }
    return true;
}
