/*
 * Starts SDL_image and SDL_ttf through a function-local static, so the first call does the work
 * and later calls repeat its result, failure included.
 */
#include "host/desktop/sdl_libraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace desktop {

namespace {
struct Libraries {
    bool ok = false;
    std::string error;
    Libraries() {
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
            error = std::string("cannot start SDL_image: ") + IMG_GetError();
            return;
        }
        if (TTF_Init() != 0) {
            error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
            // The destructor skips a failed start, so SDL_image, already running, is shut down
            // here.
            IMG_Quit();
            return;
        }
        ok = true;
    }
    ~Libraries() {
        if (!ok) return;
        TTF_Quit();
        IMG_Quit();
    }
};
}  // namespace

bool startSdlLibraries(std::string& error) {
    static Libraries libraries;
    if (!libraries.ok) error = libraries.error;
    return libraries.ok;
}

}  // namespace desktop
