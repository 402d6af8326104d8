// A tiny application for engine tests: it launches the way the game does
// (exact-fit 768 x 1024, 1/60 s frames) and runs the scene a test builds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/asset_source.h"
#include "engine/runtime/application.h"
#include "engine/runtime/director.h"
#include "engine/scene/layer.h"
#include "engine/sound/sound_backend.h"
#include "host/headless/driver.h"

namespace testing_support {

using SceneBuilder = std::function<eng::Scene*()>;

class TestApp : public eng::Application {
  public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};

// The scene that the next launch runs, and the assets it may use.
void setSceneBuilder(SceneBuilder builder);
void testInitEntry(void* env);
void testShutdown();

// A driver over a memory asset source holding the given pictures; both
// random sources start from `seed`.
std::unique_ptr<headless::Driver> launch(SceneBuilder builder,
                                         std::unique_ptr<eng::MemoryAssetSource> assets = nullptr,
                                         eng::Size2 frame = {768, 1024}, std::uint32_t seed = 1);

// A scene holding one plain layer named `name`, returned through `layer`.
eng::Scene* sceneWithLayer(eng::Layer** layer, const char* name = "TestLayer");

// A launched driver whose scene (one layer) has run its first frame, so that
// nodes added to the layer run at once.
struct Stage {
    std::unique_ptr<headless::Driver> driver;
    eng::Layer* layer = nullptr;
    headless::Driver& d() { return *driver; }
};
Stage launchStage(std::unique_ptr<eng::MemoryAssetSource> assets = nullptr,
                  eng::Size2 frame = {768, 1024});

// A memory source with the given square pictures, `side` pixels each.
std::unique_ptr<eng::MemoryAssetSource> pictures(const std::vector<std::string>& names,
                                                 float side = 100);

// A node whose member functions serve as timer callbacks. Each call is
// logged with the game time; a hook may act from inside the callback.
class Probe : public eng::Node {
  public:
    static Probe* create();
    struct Call {
        char which;
        double time;
        std::uint64_t frame;
    };
    std::vector<Call> calls;
    std::function<void(Probe*)> onA, onB;

    void a(float);
    void b(float);
    void update(float dt) override;  // logged as 'u'
    std::size_t count(char which) const;
    std::vector<std::uint64_t> frames(char which) const;
};

// A sound backend that records what reached it and lets a test finish an
// effect, as the end of its sample would.
class RecordingSoundBackend : public eng::SoundBackend {
  public:
    struct Shared {
        std::vector<std::string> calls;  // "start 1", "pause 1", ...
        std::vector<unsigned> finished;
        bool muted = false;
    };
    explicit RecordingSoundBackend(std::shared_ptr<Shared> s) : s_(std::move(s)) {}
    void startEffect(unsigned id, const std::string&, bool, float) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    bool effectFinished(unsigned id) override;
    void startMusic(const std::string& file, bool, float) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMuted(bool muted) override;

  private:
    std::shared_ptr<Shared> s_;
};

}  // namespace testing_support
