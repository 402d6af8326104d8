// Where a chosen level is handed over to the hidden-object scene that opens
// it: the level screens and Loading_AD go through here and nowhere else.
//
// The hidden-object scenes arrive with the hidden-object rooms. Until they
// are plugged in below, both factories are empty and the hand-over leads
// nowhere: the screen that asked stays where it is.
#pragma once

namespace eng {
class Scene;
}

namespace hidden_object_scenes {

using Factory = eng::Scene* (*)();

// HiddenObjectViewPlay::createScene: levels 1 to 5 and 8 to 10.
extern Factory viewPlay;
// HiddenObject::createScene: the classroom (6) and the bus (7).
extern Factory classroomAndBus;

// Replaces the running scene with the factory's scene, inside a fade when
// fadeSeconds is above 0; does nothing while the factory is empty or gives
// no scene.
void open(Factory factory, float fadeSeconds = 0.f);

}  // namespace hidden_object_scenes
