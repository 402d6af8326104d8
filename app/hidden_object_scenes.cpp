#include "app/hidden_object_scenes.h"

#include "engine/runtime/director.h"
#include "engine/scene/layer.h"

namespace hidden_object_scenes {

Factory viewPlay = nullptr;
Factory classroomAndBus = nullptr;

void open(Factory factory, float fadeSeconds) {
    if (!factory) return;
    // The director takes a fade of 0 as none.
    if (eng::Scene* scene = factory()) eng::Director::instance().replaceScene(scene, fadeSeconds);
}

}  // namespace hidden_object_scenes
