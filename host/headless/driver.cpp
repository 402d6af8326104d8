/*
 * Starts the game on the real engine with recording hooks in place, then drives it frame by frame.
 * The engine's parts are process-wide singletons, so the driver resets them before starting and
 * again when it ends, and two drivers cannot usefully live at once. Sounds, log lines, host calls,
 * scene changes, pauses and missing files come in through callbacks to record, which stamps them
 * with game time and frame into events_; the query methods filter that list. Input calls go to the
 * glue, and frames moves the clock on. The find methods walk the running scene's tree instead.
 */
#include "host/headless/driver.h"

#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/media/assets.h"
#include "engine/runtime/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "host/common/ads_class.h"

namespace headless {

using eng::Director;

namespace {
// Visits a node before its children, so results come parent first, in child order. A null root, as
// when no scene runs, visits nothing.
void walk(eng::Node* n, const std::function<void(eng::Node*)>& fn) {
    if (!n) return;
    fn(n);
    for (eng::Node* c : n->getChildren()) walk(c, fn);
}

// The hooks set in start capture the driver's this pointer, so they must be cleared before that
// driver goes away.
void resetEngine() {
    Director::instance().reset();
    eng::EffectPlayer::instance().reset();
    eng::MusicPlayer::instance().reset();
    eng::setSoundObserver(nullptr);
    eng::setSoundBackend(nullptr);
    eng::setHostBridge(nullptr);
    eng::setLogSink(nullptr);
    eng::Assets::instance().setMissingObserver(nullptr);
    eng::Assets::instance().setSource(nullptr);
    eng::PendingPool::instance().drain();
}
}  // namespace

Driver::Driver(eng::InitEntry entry, Options options)
    : answers_(std::move(options.answers)), shutdown_(options.shutdown) {
    // A constructor that throws runs no destructor: without this the
    // engine's observers would go on pointing at a driver that is gone.
    try {
        start(entry, options);
    } catch (...) {
        end();
        throw;
    }
}

void Driver::start(eng::InitEntry entry, Options& options) {
    // Comes first, as it would otherwise clear the hooks and the asset source set below.
    resetEngine();
    // Seeded before the game loads, so that random choices made during launch repeat as well.
    if (options.seed) {
        eng::seedRandom(*options.seed);
        eng::seedRandom32(*options.seed);
    }
    eng::Assets::instance().setSource(options.assets ? std::move(options.assets)
                                                     : std::make_unique<eng::MemoryAssetSource>());
    eng::Assets::instance().setMissingObserver(
        [this, warn = std::move(options.missing)](const std::string& file, const std::string& why) {
            Event e{Event::Type::Missing};
            e.name = file;
            e.text = why;
            record(std::move(e));
            if (warn) warn(file, why);
        });
    eng::setLogSink([this](eng::LogLevel, const std::string& tag, const std::string& text) {
        Event e{Event::Type::Log};
        e.name = tag;
        e.text = text;
        record(std::move(e));
    });
    eng::setSoundObserver([this](const eng::SoundCall& c) {
        Event e{c.player == eng::SoundCall::Player::Effect ? Event::Type::Effect
                                                           : Event::Type::Music};
        e.sound = c;
        record(std::move(e));
    });

    auto bridge = std::make_unique<eng::RegistryHostBridge>();
    for (const host::AdsMethod& m : host::adsMethods()) {
        const std::string name = m.name;
        if (m.answersString) {
            // The answer is looked up at each call, not now, so a later answer() changes what the
            // game is told. A name without an entry gives an empty string.
            bridge->registerMethod(
                host::kAdsClassPath, name, m.signature,
                [this, name](const eng::HostCall&) -> std::optional<std::string> {
                    auto it = answers_.find(name);
                    return it == answers_.end() ? std::string() : it->second;
                });
        } else {
            bridge->registerMethod(host::kAdsClassPath, name, m.signature, nullptr);
        }
    }
    bridge->onCall = [this](const eng::HostCall& c) {
        Event e{Event::Type::Host};
        e.name = c.name;
        e.host = c;
        record(std::move(e));
    };
    if (options.decorateBridge) options.decorateBridge(*bridge);
    // Taken before the move below, which hands the bridge to the engine.
    bridge_ = bridge.get();
    eng::setHostBridge(std::move(bridge));

    Director& d = Director::instance();
    d.onSceneChanged = [this](eng::Scene* s, float fade) {
        Event e{Event::Type::Scene};
        e.name = s ? s->layerName() : "";
        e.fade = fade;
        record(std::move(e));
    };
    d.onPauseChanged = [this](bool paused) {
        record(Event{paused ? Event::Type::Pause : Event::Type::Resume});
    };

    // From here the order matters: sound, renderer and observers are in place before the game's
    // code is loaded and its surface created, so what happens during launch is recorded and drawn
    // too.
    if (options.sound) eng::setSoundBackend(std::move(options.sound));
    fanOut_.next = options.renderer;
    glue_.setViewName("Velmora");
    glue_.load(entry, nullptr);
    attributes_ = glue_.surfaceAttributes();
    launched_ = glue_.surfaceCreated(options.framePixels, &fanOut_);
}

Driver::~Driver() {
    end();
}

void Driver::end() {
    // The game's object goes first, while the engine it may still use is set up.
    if (shutdown_) shutdown_();
    resetEngine();
}

void Driver::FanOut::render(const eng::DrawList& list) {
    // Even with a list at hand the recorder only notes the frame; renderer() builds a list when
    // someone asks.
    recorder.frameWithoutList();
    if (next) next->render(list);
}

void Driver::FanOut::frameWithoutList() {
    recorder.frameWithoutList();
    if (next) next->frameWithoutList();
}

eng::RecordingRenderer& Driver::renderer() {
    if (renderer_.stale) {
        // Built at most once until another frame makes it stale, so repeated calls between frames
        // are cheap.
        eng::Director::instance().buildDrawList(renderer_.last);
        renderer_.stale = false;
    }
    return renderer_;
}

void Driver::FanOut::reloadResources() {
    recorder.reloadResources();
    if (next) next->reloadResources();
}

void Driver::record(Event e) {
    e.t = Director::instance().gameTime();
    e.frame = Director::instance().frameCount();
    events_.push_back(std::move(e));
}

double Driver::frameInterval() const {
    const double i = Director::instance().getAnimationInterval();
    // An interval of zero or less would stop the clock and make wait divide by zero, so 1/60 s
    // stands in.
    return i > 0.0 ? i : 1.0 / 60.0;
}

void Driver::frames(int n) {
    // The interval is read again for each frame, as the game may change it while running.
    for (int i = 0; i < n; ++i) glue_.drawFrame(frameInterval());
}

void Driver::wait(double seconds) {
    // Written this way round so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0.0)) return;
    // The small subtraction absorbs rounding in the division: half a second at 1/60 s should be 30
    // frames, and a quotient a hair above 30 would otherwise give 31. A real remainder still
    // rounds up: 0.51 s is 30.6, so 31.
    const double count = std::ceil(seconds / frameInterval() - 1e-6);
    frames(static_cast<int>(count));
}

double Driver::time() const {
    return Director::instance().gameTime();
}
std::uint64_t Driver::frame() const {
    return Director::instance().frameCount();
}

eng::Vec2 Driver::toPixels(float x, float y) const {
    const eng::RenderView* v = Director::instance().getOpenGLView();
    const eng::Size2 frame = v ? v->getFrameSize() : eng::Size2{768, 1024};
    const eng::Size2 design =
        v && v->hasDesignResolution() ? v->getDesignResolutionSize() : eng::Size2{768, 1024};
    // Scales each axis by itself and flips y. On a 1080 x 1920 frame with a 768 x 1024 design,
    // (384, 256) becomes (540, 1440).
    return {x * frame.width / design.width, (design.height - y) * frame.height / design.height};
}

void Driver::pointer(eng::TouchPhase phase, float x, float y, int id) {
    glue_.touches(phase, {Director::Pointer{id, toPixels(x, y)}});
}

void Driver::down(float x, float y, int p) {
    pointer(eng::TouchPhase::Began, x, y, p);
}
void Driver::move(float x, float y, int p) {
    pointer(eng::TouchPhase::Moved, x, y, p);
}
void Driver::up(float x, float y, int p) {
    pointer(eng::TouchPhase::Ended, x, y, p);
}
void Driver::cancel(float x, float y, int p) {
    pointer(eng::TouchPhase::Cancelled, x, y, p);
}

void Driver::tap(float x, float y) {
    down(x, y);
    // The frame between the two lets the game handle the press before the release is queued.
    frames(1);
    up(x, y);
    frames(1);
}

void Driver::backKey() {
    glue_.backKey(true);
    glue_.backKey(false);
}

void Driver::background() {
    glue_.pause();
}
void Driver::foreground() {
    glue_.resume();
}

void Driver::reseed(std::uint32_t seed) {
    // Both generators are set, since seeding one would leave draws from the other unrepeatable.
    eng::seedRandom(seed);
    eng::seedRandom32(seed);
}

void Driver::answer(const std::string& method, const std::string& text) {
    answers_[method] = text;
}

std::string Driver::answerTo(const std::string& method) const {
    auto it = answers_.find(method);
    return it == answers_.end() ? std::string() : it->second;
}

// Copies out of events_, so clearEvents() empties this too; the same holds for the other lists
// below.
std::vector<eng::HostCall> Driver::hostCalls() const {
    std::vector<eng::HostCall> out;
    for (const Event& e : events_) {
        if (e.type == Event::Type::Host) out.push_back(e.host);
    }
    return out;
}

std::vector<std::string> Driver::hostMethods() const {
    std::vector<std::string> out;
    for (const Event& e : events_) {
        if (e.type == Event::Type::Host) out.push_back(e.name);
    }
    return out;
}

std::vector<eng::SoundCall> Driver::sounds() const {
    std::vector<eng::SoundCall> out;
    for (const Event& e : events_) {
        if (e.type == Event::Type::Effect || e.type == Event::Type::Music) out.push_back(e.sound);
    }
    return out;
}

std::vector<std::string> Driver::effectFiles() const {
    std::vector<std::string> out;
    for (const Event& e : events_) {
        // Other operations on the effect player are recorded as Effect events too, so the op is
        // checked.
        if (e.type == Event::Type::Effect && e.sound.op == "play") out.push_back(e.sound.file);
    }
    return out;
}

eng::Scene* Driver::scene() const {
    return Director::instance().getRunningScene();
}

std::string Driver::sceneName() const {
    eng::Scene* s = scene();
    return s ? s->layerName() : std::string();
}

std::vector<eng::Node*> Driver::findByImage(const std::string& file) const {
    std::vector<eng::Node*> out;
    walk(scene(), [&](eng::Node* n) {
        // Nodes that are not sprites are passed over, and the name must match the texture's
        // exactly. The pointers returned keep nothing alive.
        if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->getTexture() == file) out.push_back(n);
    });
    return out;
}

eng::Node* Driver::findOneByImage(const std::string& file) const {
    auto all = findByImage(file);
    // The first in walk order, so a parent wins over its children; null when no sprite shows the
    // file.
    return all.empty() ? nullptr : all.front();
}

// Several nodes may share a tag, so all of them are returned.
std::vector<eng::Node*> Driver::findByTag(int tag) const {
    std::vector<eng::Node*> out;
    walk(scene(), [&](eng::Node* n) {
        if (n->getTag() == tag) out.push_back(n);
    });
    return out;
}

}  // namespace headless
