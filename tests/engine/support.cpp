#include "tests/engine/support.h"

#include "engine/sound/audio.h"

namespace testing_support {

namespace {
SceneBuilder& builder() {
    static SceneBuilder b;
    return b;
}
std::unique_ptr<TestApp>& app() {
    static std::unique_ptr<TestApp> a;
    return a;
}
}  // namespace

bool TestApp::applicationDidFinishLaunching() {
    eng::Director& d = eng::Director::instance();
    d.setAnimationInterval(1.0f / 60);
    d.getOpenGLView()->setDesignResolutionSize(768, 1024);
    if (builder()) {
        if (eng::Scene* s = builder()()) d.runWithScene(s);
    }
    return true;
}

void TestApp::applicationDidEnterBackground() {
    eng::Director::instance().stopAnimation();
    eng::MusicPlayer::instance().pauseAll();
}

void TestApp::applicationWillEnterForeground() {
    eng::Director::instance().startAnimation();
    eng::MusicPlayer::instance().resumeAll();
}

void TestApp::initGLContextAttrs() { setSurfaceAttributes({8, 8, 8, 8, 24, 8, 0}); }

void setSceneBuilder(SceneBuilder b) { builder() = std::move(b); }
void testInitEntry(void*) { app() = std::make_unique<TestApp>(); }
void testShutdown() { app().reset(); }

std::unique_ptr<headless::Driver> launch(SceneBuilder b,
                                         std::unique_ptr<eng::MemoryAssetSource> assets,
                                         eng::Size2 frame) {
    setSceneBuilder(std::move(b));
    headless::Options o;
    o.framePixels = frame;
    o.assets = assets ? std::move(assets) : std::make_unique<eng::MemoryAssetSource>();
    o.seed = 1;
    o.shutdown = &testShutdown;
    return std::make_unique<headless::Driver>(&testInitEntry, std::move(o));
}

eng::Scene* sceneWithLayer(eng::Layer** layer, const char* name) {
    eng::Scene* s = eng::Scene::create();
    eng::Layer* l = eng::Layer::create();
    l->setName(name);
    s->addChild(l);
    if (layer) *layer = l;
    return s;
}

}  // namespace testing_support
