// SDL's picture and font libraries, started once for the process and shut
// down at its exit. Drawing needs both; neither needs a display.
#pragma once

#include <string>

namespace desktop {

// True when SDL_image (with PNG) and SDL_ttf are ready; otherwise a one-line
// reason in `error`.
bool startSdlLibraries(std::string& error);

}  // namespace desktop
