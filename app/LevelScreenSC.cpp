#include "app/LevelScreenSC.h"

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
}  // namespace

eng::Scene* LevelScreenSC::createScene() {
    Scene* scene = Scene::create();
    if (LevelScreenSC* layer = create()) scene->addChild(layer);
    return scene;
}

LevelScreenSC* LevelScreenSC::create() {
    return makeNode<LevelScreenSC>();
}

bool LevelScreenSC::init() {
    if (!Layer::init()) return false;
    setName("LevelScreenSC");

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

    background_ = sprite("bgSCL.png", design::point(384, 512), s);

    if (Quorvel::isIconADLoaded()) {
        Sprite* placeholder = sprite("Ad_Icon.png", design::point(600, 160), 1);
        placeholder->setScale(fx, fy);
        Quorvel::showIconAd(600 * fx, 170 * fy, 100, 100);
    }

    for (int i = 0; i < 5; ++i) {
        buttons_[i] = sprite("Level" + std::to_string(i + 1) + "SCL.png",
                             design::point(kButtons[i].x, kButtons[i].y), s);
    }
    const Vec2 centre = design::point(384, 512);
    centre_ = sprite("schoolSCL.png", {centre.x, centre.y + 100}, s);
    for (int i = 0; i < 5; ++i) {
        captions_[i] = sprite("Text" + std::to_string(i + 1) + "SCL.png",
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

bool LevelScreenSC::onTouchBegan(Vec2 p) {
    // Buttons in screen order: classroom, chemistry lab, playground, bus,
    // library. No latch: a second touch acts again.
    for (int i = 0; i < 5; ++i) {
        if (!buttons_[i]->getBoundingBox().containsPoint(p)) continue;
        Quorvel::hideIconAd();
        Quorvel::showBannerAdsTop();
        Quorvel::showInterstitialAds();
        switch (i + 1) {
            case 1:
                // The classroom and the bus leave whichLevelSelected alone.
                WhichLevel = 6;
                hidden_object_scenes::open(hidden_object_scenes::classroomAndBus);
                break;
            case 4:
                WhichLevel = 7;
                hidden_object_scenes::open(hidden_object_scenes::classroomAndBus);
                break;
            case 2:
                whichLevelSelected = 8;
                hidden_object_scenes::open(hidden_object_scenes::viewPlay);
                break;
            case 3:
                whichLevelSelected = 9;
                hidden_object_scenes::open(hidden_object_scenes::viewPlay);
                break;
            default:
                whichLevelSelected = 10;
                hidden_object_scenes::open(hidden_object_scenes::viewPlay);
                break;
        }
        WhichLevelLoad = whichLevelSelected;
    }
    return true;
}
