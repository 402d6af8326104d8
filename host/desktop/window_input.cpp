/*
 * Turns SDL events into touches, back presses and pauses on the driver, and into fullscreen, mute
 * and quit for the desktop. While the game is played, poll sends each waiting event through
 * handle; while a script runs it looks at a few kinds itself. The mouse and each finger get a
 * pointer number, and press decides whose a touch is, noting it in down_ for the game or
 * swallowed_ for an ad. drag and release go by those sets, so the game hears of the touches it saw
 * begin. Focus and minimising together make one background flag, which also silences the sound.
 */
#include "host/desktop/window_input.h"

#include "engine/runtime/director.h"
#include "engine/sound/audio.h"

namespace desktop {

namespace {
// Finger numbers start at 1, so the mouse and a finger can be held at once without sharing an
// entry in down_ or swallowed_.
constexpr int kMousePointer = 0;
}

void WindowInput::poll(bool play) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Without play, touches and the back key are dropped and focus changes never reach
        // windowEvent, so switching to another window does not pause a running script.
        if (play) {
            handle(e);
        } else if (e.type == SDL_QUIT) {
            quit = true;
        } else if (e.type == SDL_KEYDOWN) {
            desktopKey(e.key);
        } else if (e.type == SDL_WINDOWEVENT) {
            // A script's still frames are not shown again unless the
            // window lost its pixels.
            window_.exposed();
        }
    }
}

void WindowInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can make mouse events out of touches, marked SDL_TOUCH_MOUSEID. The finger cases
            // below already handle those touches; taken here too, one finger would press twice, as
            // pointer 0 and as its own.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                press(kMousePointer, static_cast<float>(e.button.x),
                      static_cast<float>(e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID) {
                drag(kMousePointer, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                release(kMousePointer, static_cast<float>(e.button.x),
                        static_cast<float>(e.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_.sdl(), &ww, &wh);
            // Scaled to window points, the unit mouse events use: 0.25 across a window 800 wide is
            // 200.
            const float x = e.tfinger.x * static_cast<float>(ww);
            const float y = e.tfinger.y * static_cast<float>(wh);
            auto it = fingers_.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // The finger keeps its number even when press drops the touch, on the border say;
                // its later events then find no entry in down_ and do nothing.
                if (it == fingers_.end()) press(fingerPointer(e.tfinger.fingerId), x, y);
            } else if (it == fingers_.end()) {
                // The finger's start was not seen here, for example because it came while a script
                // was playing.
                break;
            } else if (e.type == SDL_FINGERMOTION) {
                drag(it->second, x, y);
            } else {
                release(it->second, x, y);
                // Only after release, which still reads the number through the iterator; from here
                // the number is free for another finger.
                fingers_.erase(it);
            }
            break;
        }
        case SDL_KEYDOWN:
            if (desktopKey(e.key)) break;
            // A held key repeats its key-down, but counts as one back press. The driver sends
            // press and release together, so key-up needs no case.
            if (!e.key.repeat &&
                (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                 e.key.keysym.sym == SDLK_AC_BACK)) {
                driver_.backKey();
            }
            break;
        case SDL_WINDOWEVENT:
            // Whichever it is (exposed, resized, restored), it is rare and
            // may have cost the window its pixels.
            window_.exposed();
            windowEvent(e.window.event);
            break;
        case SDL_RENDER_DEVICE_RESET:
            window_.deviceReset();
            break;
        default:
            break;
    }
}

// Repeats of F11 and M also return true: the key is used up but toggles once, where acting on each
// repeat would flip the state for as long as it is held.
bool WindowInput::desktopKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode k = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    if (ctrl && k == SDLK_q) {
        quit = true;
    } else if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
        if (!key.repeat) window_.toggleFullscreen();
    } else if (k == SDLK_m && !ctrl && !alt && (mod & KMOD_GUI) == 0) {
        if (!key.repeat) {
            mutedByKey_ = !mutedByKey_;
            applyMute();
        }
    } else {
        return false;
    }
    return true;
}

void WindowInput::applyMute() {
    // Away in the background the game is silent whatever the key says; back,
    // it is as the key left it.
    eng::soundBackend().setMuted(mutedByKey_ || background_);
}

int WindowInput::fingerPointer(SDL_FingerID finger) {
    // Pointer 0 is the mouse; fingers take the lowest free number above it.
    std::set<int> used;
    for (const auto& [id, p] : fingers_) used.insert(p);
    // With fingers holding 1 and 3, the next one gets 2.
    int p = 1;
    while (used.count(p)) ++p;
    fingers_[finger] = p;
    return p;
}

std::optional<eng::Vec2> WindowInput::toDesign(float x, float y, bool clampToFrame) const {
    // A finger that leaves the picture still moves and lifts, at its edge.
    std::optional<SDL_FPoint> f = window_.toFrame(x, y, clampToFrame);
    if (!f) return std::nullopt;
    const eng::RenderView* view = eng::Director::instance().getOpenGLView();
    if (!view) return std::nullopt;
    const eng::Vec2 v = view->pixelsToView(eng::Vec2{f->x, f->y});
    // The view's y runs down from the top and the driver's runs up from the bottom, so it is
    // flipped: in a design 1024 high, 100 from the top becomes 924.
    const float h = view->hasDesignResolution() ? view->getDesignResolutionSize().height
                                                : view->getFrameSize().height;
    return eng::Vec2{v.x, h - v.y};
}

void WindowInput::press(int pointer, float x, float y) {
    if (down_.count(pointer) || swallowed_.count(pointer)) return;
    std::optional<SDL_FPoint> f = window_.toFrame(x, y);
    if (!f) return;  // on the black border
    // The ads are drawn over the game, so they are asked first.
    if (window_.ads().press(*f)) {
        swallowed_.insert(pointer);
        return;
    }
    if (auto d = toDesign(x, y, false)) {
        driver_.down(d->x, d->y, pointer);
        // Noted only once the driver has been told, so no move or up goes out for a touch that
        // never went down.
        down_.insert(pointer);
    }
}

void WindowInput::drag(int pointer, float x, float y) {
    if (!down_.count(pointer)) return;
    if (auto d = toDesign(x, y, true)) driver_.move(d->x, d->y, pointer);
}

void WindowInput::release(int pointer, float x, float y) {
    // A pointer is in at most one of the two sets, so a touch an ad took ends here and the next
    // line returns.
    swallowed_.erase(pointer);
    if (!down_.erase(pointer)) return;
    if (auto d = toDesign(x, y, true)) driver_.up(d->x, d->y, pointer);
}

void WindowInput::windowEvent(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        default:
            return;
    }
    // Either reason is enough to be away, and both must clear to be back. Minimising may bring
    // focus lost and then minimised: the first pauses the game, the second changes nothing and
    // returns below.
    const bool away = minimised_ || !focused_;
    if (away == background_) return;
    background_ = away;
    if (away) {
        driver_.background();
        applyMute();
    } else {
        // Sound is given back before the game resumes, so that whatever it plays on resuming is
        // heard.
        applyMute();
        driver_.foreground();
    }
}

}  // namespace desktop
