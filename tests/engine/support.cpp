/*
 * Supplies the application, scenes, nodes and sound log that engine tests run against. launch
 * stores a scene builder in a static slot and hands the driver an entry function that creates the
 * application; when the application finishes launching, it calls the builder in that slot and runs
 * the scene it gets. The builder therefore has to be set before the driver is made, and it stays
 * in the slot until it is replaced. Probe and the sound backend append what reaches them to lists
 * that a test reads afterwards.
 */
#include "tests/engine/support.h"

#include <algorithm>

#include "engine/sound/audio.h"

namespace testing_support {

namespace {
// The slot is a static inside a function, so it is built on first use and does not depend on the
// order in which other statics are set up.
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
    // An empty builder, or one that returns null, starts no scene, and the launch still reports
    // success.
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

void TestApp::initGLContextAttrs() {
    setSurfaceAttributes({8, 8, 8, 8, 24, 8, 0});
}

void setSceneBuilder(SceneBuilder b) {
    builder() = std::move(b);
}
void testInitEntry(void*) {
    app() = std::make_unique<TestApp>();
}
void testShutdown() {
    app().reset();
}

std::unique_ptr<headless::Driver> launch(SceneBuilder b,
                                         std::unique_ptr<eng::MemoryAssetSource> assets,
                                         eng::Size2 frame, std::uint32_t seed) {
    setSceneBuilder(std::move(b));
    headless::Options o;
    o.framePixels = frame;
    // A null source is replaced by an empty one, so the options carry a source either way.
    o.assets = assets ? std::move(assets) : std::make_unique<eng::MemoryAssetSource>();
    o.seed = seed;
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

Stage launchStage(std::unique_ptr<eng::MemoryAssetSource> assets, eng::Size2 frame) {
    Stage st;
    // The builder writes through a reference to this local Stage, so it must not run after
    // launchStage returns. Emptying the slot on the next line keeps a later launch from calling
    // it.
    st.driver = launch([&st] { return sceneWithLayer(&st.layer); }, std::move(assets), frame);
    setSceneBuilder(nullptr);
    st.driver->frames(1);
    return st;
}

std::unique_ptr<eng::MemoryAssetSource> pictures(const std::vector<std::string>& names,
                                                 float side) {
    auto src = std::make_unique<eng::MemoryAssetSource>();
    for (const std::string& n : names) src->addPicture(n, {side, side});
    return src;
}

Probe* Probe::create() {
    return eng::makeNode<Probe>();
}

void Probe::a(float) {
    const eng::Director& d = eng::Director::instance();
    // The call is logged before the hook runs, so a hook that asks for count('a') already sees the
    // current call included.
    calls.push_back({'a', d.gameTime(), d.frameCount()});
    if (onA) onA(this);
}

void Probe::b(float) {
    const eng::Director& d = eng::Director::instance();
    calls.push_back({'b', d.gameTime(), d.frameCount()});
    if (onB) onB(this);
}

void Probe::update(float) {
    const eng::Director& d = eng::Director::instance();
    calls.push_back({'u', d.gameTime(), d.frameCount()});
}

std::size_t Probe::count(char which) const {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.which == which; }));
}

std::vector<std::uint64_t> Probe::frames(char which) const {
    std::vector<std::uint64_t> out;
    for (const Call& c : calls) {
        if (c.which == which) out.push_back(c.frame);
    }
    return out;
}

void RecordingSoundBackend::startEffect(unsigned id, const std::string&, bool, float) {
    s_->calls.push_back("start " + std::to_string(id));
}
void RecordingSoundBackend::pauseEffect(unsigned id) {
    s_->calls.push_back("pause " + std::to_string(id));
}
void RecordingSoundBackend::resumeEffect(unsigned id) {
    s_->calls.push_back("resume " + std::to_string(id));
}
void RecordingSoundBackend::stopEffect(unsigned id) {
    s_->calls.push_back("stop " + std::to_string(id));
}
bool RecordingSoundBackend::effectFinished(unsigned id) {
    // An id stays finished for as long as the test leaves it in the shared list.
    return std::find(s_->finished.begin(), s_->finished.end(), id) != s_->finished.end();
}
void RecordingSoundBackend::startMusic(const std::string& file, bool, float) {
    s_->calls.push_back("music " + file);
}
void RecordingSoundBackend::pauseMusic() {
    s_->calls.push_back("music pause");
}
void RecordingSoundBackend::resumeMusic() {
    s_->calls.push_back("music resume");
}
void RecordingSoundBackend::stopMusic() {
    s_->calls.push_back("music stop");
}
void RecordingSoundBackend::setMuted(bool muted) {
    // Muting is kept as a state and not logged, so it adds no entry to the call list.
    s_->muted = muted;
}

}  // namespace testing_support
