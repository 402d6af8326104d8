/*
 * Holds the player between two levels behind a timed bar, then opens the next one. init asks for
 * the ads, builds the nodes and starts a chain of timers in which each step sets up the next:
 * progressbar_fill_start, progress_done, Open_Level. Touches cannot shorten the chain; they only
 * reach the more-games picture. The level is read from whichLevelSelected at the very end, so that
 * global must hold the right number by then.
 */
#include "app/Loading_AD.h"

#include <cstdio>

#include "app/ads/Quorvel.h"
#include "app/design.h"
#include "app/globals.h"
#include "app/level_table.h"
#include "app/scene_of.h"
#include "app/screen_parts.h"
#include "engine/input/touch.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/runtime/director.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"

using namespace eng;

namespace {
constexpr const char* kFont = "fonts/arial.ttf";
constexpr float kFontSize = 50;
constexpr Color4 kTextColor{26 / 255.f, 74 / 255.f, 43 / 255.f, 1.f};
// The bar's and the labels' heights are written as "Y - 50": Y mapped, less
// 50 raw points.
constexpr float kBarDrop = 50.f;
}  // namespace

eng::Scene* Loading_AD::createScene() {
    return sceneOf<Loading_AD>();
}

Loading_AD* Loading_AD::create() {
    return makeNode<Loading_AD>();
}

std::string Loading_AD::percentText(float percent) {
    char text[16];
    // The value is rounded to a whole number and snprintf never writes past the buffer; the
    // longest text the bar produces, "100%", takes 5 bytes with its terminator.
    std::snprintf(text, sizeof text, "%3.0f%%", static_cast<double>(percent));
    return text;
}

bool Loading_AD::init() {
    if (!Layer::init()) return false;
    setName("Loading_AD");

    const float s = design::uniform();
    auto sprite = [this, s](const char* file, Vec2 position) {
        return screen_parts::addSprite(this, file, position, s);
    };
    auto label = [this, s](const char* text, Vec2 position) {
        Label* l = Label::createWithTTF(text, kFont, kFontSize);
        l->setTextColor(kTextColor);
        l->setPosition(position);
        l->setScale(s);
        addChild(l);
        return l;
    };

    Quorvel::hideIconAd();
    Quorvel::hideBannerAds();
    Quorvel::showInterstitialAds();
    Quorvel::showRectangleBanner(Quorvel::kRectangleBannerPosition1);

    background_ = sprite("Loading_bg.png", design::point(384, 512));
    title_ = sprite("Loading_Title.png", design::point(384, 512));
    barBack_ =
        sprite("Loading_progressbar_back.png", design::loweredPoint(-384, 264.406677f, kBarDrop));

    bar_ = screen_parts::leftToRightBar("Loading_progressbar_front.png", 0);
    bar_->setAnchorPoint({0, 1});
    bar_->setPosition(design::point(211, 240));
    bar_->setScale(s);
    addChild(bar_);

    moreGames_ = sprite("More.png", design::point(1200, 250.000061f));
    percentLabel_ = label("0%", design::loweredPoint(399.001984f, 329.998871f, kBarDrop));
    loadingLabel_ = label("Loading.....", design::loweredPoint(389.002075f, 211.999207f, kBarDrop));

    // Starts left of the screen at -384, waits 1 s and slides for 0.5 s, so it is in place at 1.5
    // s, before the fill begins at 2 s.
    barBack_->runAction(Sequence::create(
        {DelayTime::create(1),
         EaseElasticInOut(MoveTo::create(0.5f, design::loweredPoint(384, 264.406677f, kBarDrop)),
                          0.3f)}));
    moreGames_->runAction(
        EaseBackOut(MoveTo::create(0.2f, design::point(685.999023f, 250.000061f))));
    // Runs alongside the slide above. Both steps name absolute scales, so the size comes back to s
    // each round and does not drift.
    moreGames_->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5f, 1.1f * s), ScaleTo::create(0.5f, s)})));

    scheduleOnce(&Loading_AD::progressbar_fill_start, 2);

    // No key listener: the back key does nothing here.
    screen_parts::listenOneByOne(
        this, false,
        [this](Touch* touch, Event*) {
            // The picture's box is in the layer's space, so the touch is converted before the
            // test.
            return onTouchBegan(convertToNodeSpace(touch->getLocation()));
        },
        screen_parts::ignoreTouch, screen_parts::ignoreTouch);
    return true;
}

void Loading_AD::progressbar_fill_start(float) {
    schedule(&Loading_AD::progress_done, 0.1f);
}

void Loading_AD::progress_done(float) {
    // At 1 a tick the bar needs 100 ticks, about 10 s; the tick after that finds it at 100 and
    // goes on to the lines below.
    if (bar_->getPercentage() < 100) {
        bar_->setPercentage(bar_->getPercentage() + 1);
        percentLabel_->setString(percentText(bar_->getPercentage()));
        return;
    }
    loadingLabel_->setVisible(false);
    percentLabel_->setVisible(false);
    // Without this the tick would come back every 0.1 s and ask for Open_Level again.
    unschedule(&Loading_AD::progress_done);
    scheduleOnce(&Loading_AD::Open_Level, 0.5f);
}

void Loading_AD::Open_Level(float) {
    // Takes down the rectangle that init put up, so it does not stay over the level.
    Quorvel::hideRectangleBanner();
    Quorvel::showBannerAdsTop();
    // 6 and 7, the classroom and the bus, open with HiddenObject.
    level_table::openHiddenObject(whichLevelSelected, 1);
}

bool Loading_AD::onTouchBegan(Vec2 p) {
    // Nothing here leaves the screen early.
    if (moreGames_->getBoundingBox().containsPoint(p)) Quorvel::showMoreApps();
    return true;
}
