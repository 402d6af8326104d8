#include "app/hidden_object_scenes.h"

#include "engine/runtime/director.h"
#include "engine/scene/layer.h"

namespace hidden_object_scenes {

Factory viewPlay = nullptr;
Factory classroomAndBus = nullptr;

void open(Factory factory, float fadeSeconds) {
    if (!factory) return;
    eng::Scene* scene = factory();
    if (!scene) return;
    if (fadeSeconds > 0.f) {
        eng::Director::instance().replaceScene(scene, fadeSeconds);
    } else {
        eng::Director::instance().replaceScene(scene);
    }
}

}  // namespace hidden_object_scenes
