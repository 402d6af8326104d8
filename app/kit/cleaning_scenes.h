// Where a finished hidden-object scene hands its level over to the level's
// cleaning scene (setting_penal::level_btn_effect goes through here and
// nowhere else).
//
// The cleaning rooms arrive later. Until each is plugged in below, its level
// answers no scene and the hand-over leads nowhere: the scene that asked
// stays where it is.
#pragma once

namespace eng {
class Scene;
}

namespace cleaning_scenes {

// The cleaning scene of a level: 1 bedroom, 2 kitchen, 3 bathroom, 4 living
// room, 5 backyard, 8 chemistry lab, 9 playground, 10 library. The classroom
// (6), the bus (7) and any other number have none here.
eng::Scene* sceneFor(int level);

}  // namespace cleaning_scenes
