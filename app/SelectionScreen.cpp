#include "app/SelectionScreen.h"

#include <string>

#include "app/LevelScreenHC.h"
#include "app/LevelScreenSC.h"
#include "app/ads/Quorvel.h"
#include "app/design.h"
#include "engine/input/listeners.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"

using namespace eng;

eng::Scene* SelectionScreen::createScene() {
    Scene* scene = Scene::create();
    if (SelectionScreen* layer = create()) scene->addChild(layer);
    return scene;
}

SelectionScreen* SelectionScreen::create() {
    return makeNode<SelectionScreen>();
}

bool SelectionScreen::init() {
    if (!Layer::init()) return false;
    setName("SelectionScreen");

    const float s = design::uniform();
    const float fx = design::factorX();
    const float fy = design::factorY();
    auto sprite = [](Node* parent, const std::string& file, Vec2 position, float scale, int z = 0) {
        Sprite* n = Sprite::create(file);
        n->setPosition(position);
        n->setScale(scale);
        parent->addChild(n, z);
        return n;
    };

    Quorvel::hideBannerAds();

    background_ = sprite(this, "selection_screen_bgSS.png", design::point(384, 512), s);

    if (Quorvel::isIconADLoaded()) {
        Sprite* placeholder = sprite(this, "Ad_Icon.png", design::point(98, 858), 1);
        placeholder->setScale(fx, fy);
        Quorvel::showIconAd(98 * fx, 868 * fy, 100, 100);
    }

    // The signs hang from the middle of their top edge.
    houseSign_ = sprite(this, "TopSS.png", design::point(384, 890), 0);
    houseSign_->setAnchorPoint({0.5f, 1});
    schoolSign_ = sprite(this, "TopSS.png", design::point(384, 450), 0);
    schoolSign_->setAnchorPoint({0.5f, 1});

    const int houseBehind = houseSign_->getLocalZOrder() - 1;
    const int schoolBehind = schoolSign_->getLocalZOrder() - 1;
    const Vec2 picture{175.199188f, 156.591492f};
    const Vec2 caption{176.39917f, 9.661926f};
    const Vec2 shadow{175.199188f, 170.112549f};
    housePicture_ = sprite(houseSign_, "house_cleaningSS.png", picture, 0.8f * s, houseBehind);
    schoolPicture_ = sprite(schoolSign_, "school_cleaningSS.png", picture, 0.8f * s, schoolBehind);
    houseCaption_ = sprite(houseSign_, "house_cleaning_panelSS.png", caption, s);
    schoolCaption_ = sprite(schoolSign_, "school_cleaning_panelSS.png", caption, s);
    houseShadow_ = sprite(houseSign_, "top_shadowSS.png", shadow, s, houseBehind);
    schoolShadow_ = sprite(schoolSign_, "top_shadowSS.png", shadow, s, schoolBehind);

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

    auto& dispatcher = Director::instance().getEventDispatcher();
    auto* touches = TouchOneByOneListener::create();
    touches->setSwallowTouches(true);
    auto keep = [this](Touch* touch) {
        touchPoint_ =
            convertToNodeSpace(Director::instance().convertToGL(touch->getLocationInView()));
    };
    touches->onTouchBegan = [this, keep](Touch* touch, Event*) {
        keep(touch);
        return onTouchBegan(touchPoint_);
    };
    touches->onTouchMoved = [keep](Touch* touch, Event*) { keep(touch); };
    touches->onTouchEnded = [keep](Touch* touch, Event*) { keep(touch); };
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = KeyboardListener::create();
    keys->onKeyReleased = [](int, Event*) {};
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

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
