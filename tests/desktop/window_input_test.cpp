// The window's events as the game gets them: mouse and touch fingers at
// design points, the back key, ads taking their clicks, focus as pause.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/input/listeners.h"
#include "engine/input/touch.h"
#include "engine/runtime/director.h"
#include "engine/scene/layer.h"
#include "host/desktop/window.h"
#include "host/desktop/window_input.h"
#include "tests/engine/support.h"

namespace {

// Both sides have the same scale, 540 / 768 = 720 / 1024 = 0.703125, so the design fills this
// frame without borders. The expected points below rest on that.
constexpr eng::Size2 kFrame{540, 720};  // 768 x 1024 design units on it

// SDL video for the whole run, with the GL driver kept loaded: SDL would
// unload it with each window, and what the driver still held would then
// count as leaked in sanitized builds.
class Video : public ::testing::Environment {
  public:
    void SetUp() override {
        // Without a display nothing is initialised here. The fixture's SetUp makes the same check
        // and skips each test.
        if (!std::getenv("DISPLAY")) return;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) SDL_GL_LoadLibrary(nullptr);
    }
};
// GoogleTest takes ownership of the environment, so nothing here may delete it. The variable
// exists so that the registration runs during static initialisation, before the tests start.
const auto* const kVideo = ::testing::AddGlobalTestEnvironment(new Video);

// One event as the scene's listeners received it. For touches, id is the finger number and x, y
// are design units with y growing upwards; for 'k', id is the key code and x, y stay 0.
struct Record {
    char what;  // b(egan) m(oved) e(nded) c(ancelled) k(ey pressed)
    int id;
    float x, y;
};

// Puts a real window, a driver and the input translator together around a scene whose listeners
// write down what reaches them. Tests feed in SDL events through the helpers and compare records_,
// which starts empty for each test because GoogleTest builds a new fixture every time.
class WindowInput : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        ASSERT_TRUE(SDL_WasInit(SDL_INIT_VIDEO)) << SDL_GetError();
        window_ = std::make_unique<desktop::Window>(kFrame, "velmora test");
        ASSERT_TRUE(window_->ok()) << window_->error();

        // The builder has to be in place before the driver is constructed, and it is cleared right
        // after that. It captures this, so leaving it set would keep a pointer to a fixture that
        // is later destroyed.
        testing_support::setSceneBuilder([this] {
            eng::Layer* layer = nullptr;
            eng::Scene* s = testing_support::sceneWithLayer(&layer);
            auto* touches = eng::TouchAllAtOnceListener::create();
            // Makes one handler per event kind. The inner lambda copies the letter because it
            // outlives this call, and it adds one record for each touch in the batch.
            auto note = [this](char what) {
                return [this, what](const std::vector<eng::Touch*>& ts, eng::Event*) {
                    for (eng::Touch* t : ts) {
                        records_.push_back(
                            {what, t->getId(), t->getLocation().x, t->getLocation().y});
                    }
                };
            };
            touches->onTouchesBegan = note('b');
            touches->onTouchesMoved = note('m');
            touches->onTouchesEnded = note('e');
            touches->onTouchesCancelled = note('c');
            auto* keys = eng::KeyboardListener::create();
            keys->onKeyPressed = [this](int code, eng::Event*) {
                records_.push_back({'k', code, 0, 0});
            };
            auto& dispatcher = eng::Director::instance().getEventDispatcher();
            dispatcher.addEventListenerWithSceneGraphPriority(touches, layer);
            dispatcher.addEventListenerWithSceneGraphPriority(keys, layer);
            return s;
        });
        // The sound state is shared: the backend is moved into the driver, while the test keeps
        // this pointer to read the muted flag.
        sound_ = std::make_shared<testing_support::RecordingSoundBackend::Shared>();
        headless::Options o;
        o.framePixels = kFrame;
        o.shutdown = &testing_support::testShutdown;
        // A plain pointer: window_ keeps ownership, so the window must outlive the driver.
        o.renderer = window_.get();
        o.sound = std::make_unique<testing_support::RecordingSoundBackend>(sound_);
        driver_ = std::make_unique<headless::Driver>(&testing_support::testInitEntry, std::move(o));
        testing_support::setSceneBuilder(nullptr);
        driver_->frames(1);
        input_ = std::make_unique<desktop::WindowInput>(*window_, *driver_);
    }
    // Takes things down in reverse order of construction, since the input refers to both window
    // and driver, and the driver draws through the window. After a skipped SetUp the pointers are
    // null and the resets do nothing.
    void TearDown() override {
        input_.reset();
        driver_.reset();
        window_.reset();
    }

    // One event, then one frame to deliver what it queued.
    void send(const SDL_Event& e) {
        input_->handle(e);
        driver_->frames(1);
    }
    // SDL reports buttons differently by event: motion carries a mask of the buttons held, while
    // press and release name a single button. For motion, any button other than the left one
    // therefore means that none is held.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = button == SDL_BUTTON_LEFT ? SDL_BUTTON_LMASK : 0;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
        }
        send(e);
    }
    // SDL gives finger positions as fractions from the top left corner, so y is flipped on the way
    // to design units: (0.25, 0.5) becomes (192, 512).
    void finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = fx;
        e.tfinger.y = fy;
        send(e);
    }
    void key(SDL_Keycode code, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        send(e);
    }
    void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        send(e);
    }
    // Compares everything recorded since SetUp, not just the latest events. The size check returns
    // early, which keeps the indexing below in range. One window pixel is 768 / 540 = 1.42 design
    // units, so the tolerance of 1.5 allows for an error of one pixel.
    void expect(const std::vector<Record>& want) {
        ASSERT_EQ(records_.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(records_[i].what, want[i].what);
            EXPECT_EQ(records_[i].id, want[i].id);
            EXPECT_NEAR(records_[i].x, want[i].x, 1.5f);
            EXPECT_NEAR(records_[i].y, want[i].y, 1.5f);
        }
    }

    std::unique_ptr<desktop::Window> window_;
    std::unique_ptr<headless::Driver> driver_;
    std::unique_ptr<desktop::WindowInput> input_;
    std::shared_ptr<testing_support::RecordingSoundBackend::Shared> sound_;
    std::vector<Record> records_;
};

TEST_F(WindowInput, LeftMouseButtonIsFingerZero) {
    mouse(SDL_MOUSEMOTION, 100, 100, 0);  // no button held: nothing
    mouse(SDL_MOUSEBUTTONDOWN, 270, 360);
    mouse(SDL_MOUSEMOTION, 135, 180);
    mouse(SDL_MOUSEBUTTONUP, 135, 180);
    mouse(SDL_MOUSEBUTTONDOWN, 270, 360, SDL_BUTTON_RIGHT);  // not a finger
    // Pixel (270, 360) gives x = 270 * 768 / 540 = 384 and y = 1024 - 360 * 1024 / 720 = 512. In
    // the same way (135, 180) gives (192, 768).
    expect({{'b', 0, 384, 512}, {'m', 0, 192, 768}, {'e', 0, 192, 768}});
}

TEST_F(WindowInput, TouchFingersAreFingersSeveralAtOnce) {
    // SDL's finger ids are mapped to small numbers from 1 up, as 0 is the mouse. Here 11 becomes 1
    // and 22 becomes 2; once 11 is lifted, 33 gets 1 while 2 is still down.
    finger(SDL_FINGERDOWN, 11, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 22, 0.75f, 0.25f);
    finger(SDL_FINGERMOTION, 11, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 11, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 33, 0.5f, 0.75f);  // takes the free number again
    finger(SDL_FINGERUP, 22, 0.75f, 0.25f);
    finger(SDL_FINGERUP, 33, 0.5f, 0.75f);
    finger(SDL_FINGERMOTION, 44, 0.5f, 0.5f);  // never went down: nothing
    expect({{'b', 1, 192, 512},
            {'b', 2, 576, 768},
            {'m', 1, 384, 512},
            {'e', 1, 384, 512},
            {'b', 1, 384, 256},
            {'e', 2, 576, 768},
            {'e', 1, 384, 256}});
}

TEST_F(WindowInput, EscapeAndBackspaceAreTheBackKey) {
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE, true);  // held down: once
    key(SDLK_BACKSPACE);
    key(SDLK_a);
    // Four key events leave two records: the repeat and the letter are dropped.
    expect({{'k', eng::kKeyBack, 0, 0}, {'k', eng::kKeyBack, 0, 0}});
}

TEST_F(WindowInput, CtrlQQuitsAndIsNoKeyOfTheGame) {
    key(SDLK_q);
    EXPECT_FALSE(input_->quit) << "q alone is nothing";
    key(SDLK_q, false, KMOD_LCTRL);
    EXPECT_TRUE(input_->quit);
    EXPECT_TRUE(records_.empty());
}

TEST_F(WindowInput, MTurnsTheSoundOffAndOnAgain) {
    key(SDLK_m);
    EXPECT_TRUE(sound_->muted);
    key(SDLK_m, true);  // held down: once
    EXPECT_TRUE(sound_->muted);
    // Coming back from the background keeps it off.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Losing focus mutes as well, so regaining it must not undo a mute the player chose.
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(sound_->muted);
    key(SDLK_m);
    EXPECT_FALSE(sound_->muted);
    key(SDLK_m, false, KMOD_LCTRL);  // not the mute key
    EXPECT_FALSE(sound_->muted);
    EXPECT_TRUE(records_.empty()) << "the game does not see the key";
}

TEST_F(WindowInput, F11AndAltEnterTurnFullscreenOnAndOff) {
    key(SDLK_F11);
    // Lets SDL take in what the X server sent about the change before the state is read.
    SDL_PumpEvents();
    EXPECT_TRUE(window_->fullscreen());
    key(SDLK_RETURN, false, KMOD_LALT);
    SDL_PumpEvents();
    EXPECT_FALSE(window_->fullscreen());
    key(SDLK_RETURN, false, KMOD_RALT);
    EXPECT_TRUE(window_->fullscreen());
    key(SDLK_F11, true);  // held down: no flicker
    EXPECT_TRUE(window_->fullscreen());
    key(SDLK_F11);
    EXPECT_FALSE(window_->fullscreen());
    key(SDLK_RETURN);  // Enter alone is nothing
    EXPECT_FALSE(window_->fullscreen());
    EXPECT_TRUE(records_.empty());
}

TEST_F(WindowInput, AnOpenAdCardTakesTheClickNotTheGame) {
    // Opens an ad card directly, as if the game had called its host.
    window_->ads().handle(eng::HostCall{"", "interstitialAd", "()V", {}, std::nullopt});
    mouse(SDL_MOUSEBUTTONDOWN, 270, 360);
    mouse(SDL_MOUSEMOTION, 200, 300);
    mouse(SDL_MOUSEBUTTONUP, 200, 300);
    EXPECT_TRUE(records_.empty());
    // Checked only after the release, so the test does not say whether press or release closes the
    // card. What matters is that the whole gesture, motion included, stays away from the game.
    EXPECT_TRUE(window_->ads().cards().empty()) << "the click closed it";
    // The same point clicked again now reaches the game, so the ad's hold on the mouse ended with
    // its card.
    mouse(SDL_MOUSEBUTTONDOWN, 270, 360);
    mouse(SDL_MOUSEBUTTONUP, 270, 360);
    expect({{'b', 0, 384, 512}, {'e', 0, 384, 512}});
}

TEST_F(WindowInput, LosingFocusOrMinimisingIsTheHostsPause) {
    struct Case {
        SDL_WindowEventID away, back;
    };
    for (const Case& c : {Case{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                          Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
        windowEvent(c.away);
        EXPECT_TRUE(input_->inBackground());
        EXPECT_TRUE(sound_->muted);
        // Read after windowEvent has already run its own frame, so the ten frames requested next
        // must leave the counter exactly here.
        const std::uint64_t frame = driver_->frame();
        driver_->frames(10);
        EXPECT_EQ(driver_->frame(), frame) << "the frame loop stands still";
        windowEvent(c.back);
        EXPECT_FALSE(input_->inBackground());
        EXPECT_FALSE(sound_->muted);
        driver_->frames(10);
        // Only growth is checked, because windowEvent has also run a frame since the counter was
        // read.
        EXPECT_GT(driver_->frame(), frame);
    }
}

TEST_F(WindowInput, AStillFrameIsShownOnceAndAgainWhenTheWindowIsUncovered) {
    if (window_->rendererName() != "software") {
        GTEST_SKIP() << "reads the window's pixels where the software renderer keeps them";
    }
    // Lets the first presentations pass before the count is taken, so that later frames have
    // nothing new to show.
    driver_->frames(2);
    const std::uint64_t presented = window_->framesPresented();
    driver_->frames(5);
    EXPECT_EQ(window_->framesPresented(), presented) << "the same frame, shown again";
    // What the display had of the window is lost: here, drawn over.
    SDL_Surface* shown = SDL_GetWindowSurface(window_->sdl());
    ASSERT_NE(shown, nullptr) << SDL_GetError();
    SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 255, 255, 255));
    windowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_EQ(window_->framesPresented(), presented + 1);
    // The pitch is in bytes, so the step down to row 360 is made on a byte pointer before the row
    // is read as 32-bit pixels. Column 270 of that row is the middle of the window.
    const auto* row = static_cast<const std::uint8_t*>(shown->pixels) + 360 * shown->pitch;
    std::uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(reinterpret_cast<const std::uint32_t*>(row)[270], shown->format, &r, &g, &b);
    // The sum is 0 only if all three channels are; the white fill would give 765.
    EXPECT_EQ(r + g + b, 0) << "the still scene is black, not what was drawn over it";
}

TEST_F(WindowInput, AStillFrameIsShownAgainWhenUncoveredWhileAScriptPlays) {
    if (window_->rendererName() != "software") {
        GTEST_SKIP() << "where presenting paces the frames, every frame is shown anyway";
    }
    // Empties SDL's queue first, since an expose event left from opening the window would
    // otherwise add a presentation of its own.
    input_->poll(false);  // whatever the window system sent on opening
    driver_->frames(2);
    const std::uint64_t presented = window_->framesPresented();
    driver_->frames(5);
    EXPECT_EQ(window_->framesPresented(), presented) << "the same frame, shown again";
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    // This event travels through SDL's queue and poll rather than straight into handle, so it
    // carries the id of the real window.
    e.window.windowID = SDL_GetWindowID(window_->sdl());
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    input_->poll(false);
    driver_->frames(1);
    EXPECT_EQ(window_->framesPresented(), presented + 1);
}

TEST_F(WindowInput, ResizedWindowKeepsThePictureFitted) {
    SDL_SetWindowSize(window_->sdl(), 1080, 720);
    SDL_PumpEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->sdl(), &w, &h);
    // The size is a request that may be refused, and the numbers below hold only for a width of
    // 1080.
    if (w != 1080) GTEST_SKIP() << "the X server kept the window's size";
    driver_->frames(1);
    // 540 x 720 fitted into 1080 x 720: black borders of 270 on each side.
    EXPECT_FALSE(window_->toFrame(100, 360));
    // The scale stays 1 because the height still limits it, so only the left border is taken off:
    // 540 - 270 = 270, the middle of the frame.
    const auto centre = window_->toFrame(540, 360);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 270, 1);
    EXPECT_NEAR(centre->y, 360, 1);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 360);  // on the border: nothing
    mouse(SDL_MOUSEBUTTONUP, 100, 360);
    mouse(SDL_MOUSEBUTTONDOWN, 540, 360);
    mouse(SDL_MOUSEBUTTONUP, 540, 360);
    // Only the click inside the picture is recorded, at the design point that window pixel (270,
    // 360) had before the resize.
    expect({{'b', 0, 384, 512}, {'e', 0, 384, 512}});
}

}  // namespace
