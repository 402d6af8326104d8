/*
 * Builds a menu of two signs and turns a touch on one into a scene change. init creates both signs
 * at scale 0, attaches picture, caption and shadow as their children, and queues the actions that
 * grow the signs and set them rocking. After that the actions drive the motion, and onTouchBegan
 * tests each touch against the signs' boxes as they are at that moment.
 */
#include "app/SelectionScreen.h"

#include <string>

#include "app/LevelScreenHC.h"
#include "app/LevelScreenSC.h"
#include "app/ads/Quorvel.h"
#include "app/design.h"
#include "app/scene_of.h"
#include "app/screen_parts.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"

using namespace eng;
using screen_parts::addSprite;

eng::Scene* SelectionScreen::createScene() {
    return sceneOf<SelectionScreen>();
}

SelectionScreen* SelectionScreen::create() {
    return makeNode<SelectionScreen>();
}

bool SelectionScreen::init() {
    if (!Layer::init()) return false;
    setName("SelectionScreen");

    const float s = design::uniform();

    // Leaving through a sign asks for the top banner, so it is taken down again each time this
    // screen is built.
    Quorvel::hideBannerAds();

    background_ = addSprite(this, "selection_screen_bgSS.png", design::point(384, 512), s);

    screen_parts::placeIconAd(this, 98, 858);

    // The signs hang from the middle of their top edge.
    houseSign_ = addSprite(this, "TopSS.png", design::point(384, 890), 0);
    houseSign_->setAnchorPoint({0.5f, 1});
    schoolSign_ = addSprite(this, "TopSS.png", design::point(384, 450), 0);
    schoolSign_->setAnchorPoint({0.5f, 1});

    const int houseBehind = houseSign_->getLocalZOrder() - 1;
    const int schoolBehind = schoolSign_->getLocalZOrder() - 1;
    // These offsets are in the sign's own space and so skip design::point; the children follow the
    // sign as it grows and rocks. Their scale multiplies with the sign's: at rest the picture
    // shows at 0.8 * s * s.
    const Vec2 picture{175.199188f, 156.591492f};
    const Vec2 caption{176.39917f, 9.661926f};
    const Vec2 shadow{175.199188f, 170.112549f};
    housePicture_ = addSprite(houseSign_, "house_cleaningSS.png", picture, 0.8f * s, houseBehind);
    schoolPicture_ =
        addSprite(schoolSign_, "school_cleaningSS.png", picture, 0.8f * s, schoolBehind);
    houseCaption_ = addSprite(houseSign_, "house_cleaning_panelSS.png", caption, s);
    schoolCaption_ = addSprite(schoolSign_, "school_cleaning_panelSS.png", caption, s);
    houseShadow_ = addSprite(houseSign_, "top_shadowSS.png", shadow, s, houseBehind);
    schoolShadow_ = addSprite(schoolSign_, "top_shadowSS.png", shadow, s, schoolBehind);

    // Runs two independent sequences on the sign. Growing takes 1 s, so rockFrom has to be at
    // least delay + 1: 0.5 gives 1.5 for the house, 1 gives 2 for the school.
    auto growIn = [s](Sprite* sign, float delay, float rockFrom) {
        sign->runAction(Sequence::create(
            {DelayTime::create(delay),
             Spawn::create(
                 {CallFunc::create([] { EffectPlayer::instance().playEffect("panel_come.mp3"); }),
                  EaseBackIn(ScaleTo::create(1, s))})}));
        sign->runAction(Sequence::create(
            {DelayTime::create(rockFrom), CallFunc::create([sign] { startRocking(sign); })}));
    };
    growIn(houseSign_, 0.5f, 1.5f);
    growIn(schoolSign_, 1.f, 2.f);

    screen_parts::listenToTouches(this, &touchPoint_, [this](Vec2 p) { return onTouchBegan(p); });
    return true;
}

// One cycle takes 4 s and both starts and ends at angle 0, so it repeats without a jump.
void SelectionScreen::startRocking(Sprite* sign) {
    sign->runAction(RepeatForever::create(Sequence::create(
        {RotateTo::create(1, Vec3{-3, 0, 0}), RotateTo::create(1, Vec3{0, 0, 0}),
         RotateTo::create(1, Vec3{3, 0, 0}), RotateTo::create(1, Vec3{0, 0, 0})})));
}

bool SelectionScreen::onTouchBegan(Vec2 p) {
    // A sign at scale 0 has an empty box; once it grows it answers, also
    // while it rocks.
    if (houseSign_->getBoundingBox().containsPoint(p)) {
        Quorvel::showBannerAdsTop();
        EffectPlayer::instance().playEffect("bring2.mp3");
        Director::instance().replaceScene(LevelScreenHC::createScene());
    }
    if (schoolSign_->getBoundingBox().containsPoint(p)) {
        Quorvel::showBannerAdsTop();
        EffectPlayer::instance().playEffect("bring2.mp3");
        Director::instance().replaceScene(LevelScreenSC::createScene());
    }
    return true;
}
