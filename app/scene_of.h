// The static scene factory every screen and in-scene component shares: a
// new scene holding a new layer of the class, made by the class's own
// factory. When the layer's set-up fails the scene stays empty.
#pragma once

#include "engine/scene/layer.h"

template <class LayerClass>
eng::Scene* sceneOf() {
    eng::Scene* scene = eng::Scene::create();
    if (LayerClass* layer = LayerClass::create()) scene->addChild(layer);
    return scene;
}
