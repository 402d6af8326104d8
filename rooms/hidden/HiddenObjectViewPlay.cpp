#include "rooms/hidden/HiddenObjectViewPlay.h"

#include "engine/core/ref.h"

namespace {
constexpr viewplay::Frame kFrame{"HiddenObjectViewPlay",
                                 "bedroom_bg.png",
                                 -1.f,
                                 viewplay::NextButton::ParkedAway,
                                 viewplay::HintClearing::HandAndArrows,
                                 false,
                                 viewplay::BackKey::Leaves};
}

eng::Scene* HiddenObjectViewPlay::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (auto* layer = eng::makeNode<HiddenObjectViewPlay>()) scene->addChild(layer);
    return scene;
}

bool HiddenObjectViewPlay::init() {
    return beginSetUp(kFrame) && endSetUp();
}
