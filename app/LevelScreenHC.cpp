#include "app/LevelScreenHC.h"

#include <string>

#include "app/ads/Quorvel.h"
#include "app/design.h"
#include "app/globals.h"
#include "app/hidden_object_scenes.h"
#include "engine/input/listeners.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"

using namespace eng;

namespace {
constexpr Vec2 kButtons[5] = {{145, 723}, {377, 654}, {611, 723}, {146, 447}, {611, 444}};
constexpr Vec2 kCaptions[5] = {{143, 833}, {380, 790}, {621, 833}, {140, 557}, {608, 561}};
constexpr std::uint8_t kNotPressed = 255;
constexpr std::uint8_t kPressed = 254;
}  // namespace

eng::Scene* LevelScreenHC::createScene() {
    Scene* scene = Scene::create();
    if (LevelScreenHC* layer = create()) scene->addChild(layer);
    return scene;
}

LevelScreenHC* LevelScreenHC::create() {
    return makeNode<LevelScreenHC>();
}

bool LevelScreenHC::init() {
    if (!Layer::init()) return false;
    setName("LevelScreenHC");

    const float s = design::uniform();
    const float fx = design::factorX();
    const float fy = design::factorY();
    auto sprite = [this](const std::string& file, Vec2 position, float scale) {
        Sprite* n = Sprite::create(file);
        n->setPosition(position);
        n->setScale(scale);
        addChild(n);
        return n;
    };

    Quorvel::hideBannerAds();

    background_ = sprite("bgHCL.png", design::point(384, 512), s);

    if (Quorvel::isIconADLoaded()) {
        Sprite* placeholder = sprite("Ad_Icon.png", design::point(600, 160), 1);
        placeholder->setScale(fx, fy);
        Quorvel::showIconAd(600 * fx, 170 * fy, 100, 100);
    }

    for (int i = 0; i < 5; ++i) {
        buttons_[i] = sprite("Level" + std::to_string(i + 1) + "HC.png",
                             design::point(kButtons[i].x, kButtons[i].y), s);
    }
    const Vec2 centre = design::point(384, 512);
    centre_ = sprite("HouseHC.png", {centre.x, centre.y + 120}, s);
    for (int i = 0; i < 5; ++i) {
        captions_[i] = sprite("Text" + std::to_string(i + 1) + "HC.png",
                              design::point(kCaptions[i].x, kCaptions[i].y), s);
    }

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

bool LevelScreenHC::onTouchBegan(Vec2 p) {
    // Every button is tested, the loop does not stop at a hit; each acts at
    // most once per visit.
    for (int i = 0; i < 5; ++i) {
        Sprite* button = buttons_[i];
        if (!button->getBoundingBox().containsPoint(p) || button->getOpacity() != kNotPressed) {
            continue;
        }
        Quorvel::hideIconAd();
        button->setOpacity(kPressed);
        whichLevelSelected = i + 1;
        WhichLevelLoad = i + 1;
        Quorvel::hideIconAd();
        Quorvel::showBannerAdsTop();
        Quorvel::showInterstitialAds();
        hidden_object_scenes::open(hidden_object_scenes::viewPlay);
    }
    return true;
}
