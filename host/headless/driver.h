// Runs the game without a screen: the same start-up path as every host, a
// simulated clock stepping whole frames, touches at design points, and a
// record of everything the game did that a child or the host would notice
// (sounds, host calls, scene changes, pauses, log lines, missing files).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/host_bridge.h"
#include "engine/media/asset_source.h"
#include "engine/render/draw_list.h"
#include "engine/runtime/host_glue.h"
#include "engine/sound/audio.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng

namespace headless {

struct Event {
    enum class Type { Scene, Effect, Music, Host, Log, Pause, Resume, Missing };
    Type type;
    double t = 0.0;
    std::uint64_t frame = 0;
    std::string name;  // scene class, host method, log tag, missing file
    float fade = 0.f;
    eng::SoundCall sound{eng::SoundCall::Player::Effect, ""};
    eng::HostCall host;
    std::string text;  // log text; why a file cannot be used
};

struct Options {
    eng::Size2 framePixels{1080, 1920};
    // Where pictures and sounds come from; an empty in-memory source when
    // not given.
    std::unique_ptr<eng::AssetSource> assets;
    std::optional<std::uint32_t> seed;
    // Called when the driver ends, to destroy the game's application object
    // the way process exit would.
    void (*shutdown)() = nullptr;
    // The host's answers to its string queries, by method name.
    std::map<std::string, std::string> answers = {
        {"isIconLoaded", "NO"}, {"isAlertLoaded", "NO"}, {"bannerHeight", "0"}};
    // A renderer that draws every frame as well (a window, a screenshot
    // target); not owned. The recording renderer always records.
    eng::Renderer* renderer = nullptr;
    // Plays the sounds; silent when not given.
    std::unique_ptr<eng::SoundBackend> sound;
    // Lets a host that shows the ads itself take over methods of its
    // advertising class: called once the recording methods are registered,
    // it may register its own handlers over them. Calls stay recorded.
    std::function<void(eng::RegistryHostBridge&)> decorateBridge;
    // Told of each missing or unreadable file once, as it is recorded, with
    // why it cannot be used (empty for a missing one).
    std::function<void(const std::string& file, const std::string& why)> missing;
};

class Driver {
  public:
    // Resets the engine, installs the recording fakes and starts the game
    // through its init entry, the surface attributes and the surface.
    Driver(eng::InitEntry entry, Options options);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    bool launched() const { return launched_; }
    eng::SurfaceAttributes surfaceAttributes() const { return attributes_; }

    // --- time -------------------------------------------------------------
    void frames(int n);
    // Whole frames covering the given seconds (rounded up).
    void wait(double seconds);
    double time() const;
    std::uint64_t frame() const;
    double frameInterval() const;

    // --- input, in design points (768 x 1024, origin bottom-left) -----------
    // Each call queues the phase; the next frame delivers it.
    void down(float x, float y, int pointer = 0);
    void move(float x, float y, int pointer = 0);
    void up(float x, float y, int pointer = 0);
    void cancel(float x, float y, int pointer = 0);
    // down and up, each followed by one frame.
    void tap(float x, float y);
    void backKey();  // pressed and released
    void background();
    void foreground();
    // Reseeds both random sources, as the seed option does at launch.
    void reseed(std::uint32_t seed);
    // Design point to host pixels (y down).
    eng::Vec2 toPixels(float x, float y) const;

    // --- host ---------------------------------------------------------------
    void answer(const std::string& method, const std::string& text);
    // What the host answers to a string query now; empty when it has no
    // answer of its own.
    std::string answerTo(const std::string& method) const;
    // Host calls so far, in order.
    std::vector<eng::HostCall> hostCalls() const;
    std::vector<std::string> hostMethods() const;

    // --- what happened -----------------------------------------------------
    const std::vector<Event>& events() const { return events_; }
    std::vector<eng::SoundCall> sounds() const;
    // Files played on the effect player, in order.
    std::vector<std::string> effectFiles() const;
    void clearEvents() { events_.clear(); }

    // --- what is on screen -----------------------------------------------------
    eng::Scene* scene() const;
    // The class name of the running scene's layer.
    std::string sceneName() const;
    std::vector<eng::Node*> findByImage(const std::string& file) const;
    eng::Node* findOneByImage(const std::string& file) const;
    std::vector<eng::Node*> findByTag(int tag) const;
    // Its `last` is built here, on request, from what the screen shows now:
    // frames build no list unless the host's own renderer draws them.
    eng::RecordingRenderer& renderer();

  private:
    void start(eng::InitEntry entry, Options& options);
    // Ends the game and unhooks every observer of the engine.
    void end();
    void pointer(eng::TouchPhase phase, float x, float y, int id);
    void record(Event e);

    // Counts the frame for the recorder, then hands it on to the host's own
    // renderer. The recorder's list is left stale rather than copied.
    struct FanOut : eng::Renderer {
        eng::RecordingRenderer recorder;
        eng::Renderer* next = nullptr;
        void render(const eng::DrawList& list) override;
        void reloadResources() override;
        bool wantsDrawList() const override { return next && next->wantsDrawList(); }
        void frameWithoutList() override;
    };

    eng::HostGlue glue_;
    FanOut fanOut_;
    eng::RecordingRenderer& renderer_ = fanOut_.recorder;
    eng::RegistryHostBridge* bridge_ = nullptr;
    std::map<std::string, std::string> answers_;
    std::vector<Event> events_;
    eng::SurfaceAttributes attributes_;
    bool launched_ = false;
    void (*shutdown_)() = nullptr;
};

}  // namespace headless
