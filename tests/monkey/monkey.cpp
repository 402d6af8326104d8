#include "tests/monkey/monkey.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <unordered_set>

#include "app/Exit_PopUp_Ad_View.h"
#include "app/globals.h"
#include "engine/runtime/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "host/headless/driver.h"
#include "host/headless/trace.h"
#include "rooms/tooltray/ToolTray.h"
#include "rooms/viewplay/ViewPlay.h"
#include "tests/app/app_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_MONKEY_SANITIZED 1
#endif
#endif
#ifdef VELMORA_MONKEY_SANITIZED
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace monkey {

namespace {

using scene_table::SceneRow;

constexpr float kWidth = 768;
constexpr float kHeight = 1024;
// Touches also land this far outside the design screen.
constexpr float kMargin = 48;
constexpr int kFingers = 3;
// Top middle, between the level and next buttons: no place answers a tap
// there.
constexpr eng::Vec2 kNowhere{384, 1015};
constexpr int kRemembered = 8;

// --- where the monkey is, for a process that dies inside an event -------------

// A sanitizer report or a crash ends the process before any test result is
// written, so the replay details are kept where a last-words hook finds them.
struct Whereabouts {
    bool playing = false;
    std::uint32_t seed = 0;
    const char* row = "";
    int event = -1;
    char last[kRemembered][128] = {};
    int remembered = 0;
};
Whereabouts where;

std::string replayHint(std::uint32_t seed, const char* row, int event) {
    return "replay: VELMORA_MONKEY_SEED=" + std::to_string(seed) +
           " VELMORA_MONKEY_EVENTS=" + std::to_string(event < 0 ? 1 : event + 1) +
           " velmora_monkey_tests --gtest_filter='Scenes/Monkey.*/" + row + "'";
}

std::string lastEvents() {
    std::string out;
    const int from = where.remembered > kRemembered ? where.remembered - kRemembered : 0;
    for (int k = from; k < where.remembered; ++k) {
        out += "  " + std::string(where.last[k % kRemembered]) + "\n";
    }
    return out;
}

void lastWords() {
    if (!where.playing) return;
    std::fprintf(stderr, "\nmonkey: row %s, seed %u, died in event %d; the last events:\n%s%s\n",
                 where.row, where.seed, where.event, lastEvents().c_str(),
                 replayHint(where.seed, where.row, where.event).c_str());
}

void onFatalSignal(int sig) {
    lastWords();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void installLastWords() {
    static bool installed = false;
    if (installed) return;
    installed = true;
#ifdef VELMORA_MONKEY_SANITIZED
    __sanitizer_set_death_callback(&lastWords);
    // GCC ships the undefined-behaviour sanitizer as a library of its own,
    // whose reports end through its own copy of the hook.
    if (void* ubsan = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD)) {
        using Setter = void (*)(void (*)());
        if (auto set = reinterpret_cast<Setter>(dlsym(ubsan, "__sanitizer_set_death_callback"))) {
            set(&lastWords);
        }
        dlclose(ubsan);
    }
#else
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, &onFatalSignal);
#endif
    // The sanitizers leave an abort alone.
    std::signal(SIGABRT, &onFatalSignal);
}

// --- randomness ---------------------------------------------------------------

// The monkey's own draws, apart from the game's random sources, so that the
// game drawing more or less often does not change what the monkey does.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    unsigned below(unsigned n) { return static_cast<unsigned>(engine_() % n); }
    int between(int low, int high) {
        return low + static_cast<int>(below(static_cast<unsigned>(high - low + 1)));
    }
    float between(float low, float high) {
        return low + (high - low) * static_cast<float>(engine_() >> 8) / 16777216.f;
    }
    bool perMille(unsigned p) { return below(1000) < p; }
    template <class T, std::size_t N>
    const T& pick(const T (&choices)[N]) {
        return choices[below(N)];
    }

  private:
    std::mt19937 engine_;
};

// Each row gets a stream of its own, so rows added later leave the others'
// events as they were.
std::uint32_t rowSeed(std::uint32_t seed, const char* row) {
    std::uint32_t h = 2166136261u;
    for (const char* c = row; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
    return h ^ (seed * 0x9E3779B9u);
}

// --- the trees ------------------------------------------------------------------

template <class Fn>
void forEachNode(const eng::Node* n, const Fn& fn) {
    if (!n) return;
    fn(n);
    for (const eng::Node* c : n->getChildren()) forEachNode(c, fn);
}

std::string describe(const eng::Node* n) {
    std::string path;
    for (const eng::Node* p = n; p; p = p->getParent()) {
        std::string part = p->kindName();
        if (!p->getName().empty()) part += " " + p->getName();
        if (auto* s = dynamic_cast<const eng::Sprite*>(p); s && !s->getTexture().empty()) {
            part += " (" + s->getTexture() + ")";
        }
        path = path.empty() ? part : part + " > " + path;
    }
    return path;
}

std::string point(eng::Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x),
                  static_cast<double>(p.y));
    return text;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += c == '\t' ? std::string("\\t") : std::string(1, c);
    return out + "\"";
}

// --- the player -------------------------------------------------------------------

class Player {
  public:
    Player(const SceneRow& row, const Options& options)
        : row_(row), options_(options), dice_(rowSeed(options.seed, row.name)) {}

    Result run();

  private:
    enum class Phase { Down, Move, Up, Cancel };
    struct Finger {
        bool down = false;
        eng::Vec2 at;
    };

    bool show();
    void event();
    void touch();
    void backgroundEvent();
    eng::Vec2 anyPoint();
    eng::Vec2 nearPoint(eng::Vec2 from);
    std::optional<eng::Vec2> aimedPoint();
    std::string bannerHeightAnswer();
    void drain();
    std::string check() const;
    std::string canGoOn();
    std::optional<eng::Vec2> popupNo() const;
    void liftEveryFinger();
    // Tells what the event about to be played is, for the replay details.
    void say(const std::string& what);
    std::string failure(const std::string& problem) const;

    const SceneRow& row_;
    Options options_;
    Dice dice_;
    std::unique_ptr<headless::Driver> d_;
    Result result_;
    Finger fingers_[kFingers];
    bool inBackground_ = false;
    std::string rowLayer_;
    std::string lastScene_;
    int away_ = 0;
    // The event being played; -1 for the first show.
    int index_ = -1;
    std::string what_;
};

Result Player::run() {
    installLastWords();
    where = Whereabouts{};
    where.playing = true;
    where.seed = options_.seed;
    where.row = row_.name;

    app_testing::LaunchOptions launch;
    launch.seed = options_.seed;
    d_ = app_testing::launchGame(launch);
    say("show " + std::string(row_.name));
    show();
    drain();
    rowLayer_ = d_->sceneName();
    if (rowLayer_.empty()) {
        result_.failure = failure("the row's scene did not come up");
    } else if (std::string problem = check(); !problem.empty()) {
        result_.failure = failure(problem);
    }

    for (int i = 0; i < options_.events && result_.failure.empty(); ++i) {
        index_ = i;
        where.event = i;
        event();
        drain();
        if (std::string problem = check(); !problem.empty()) {
            result_.failure = failure(problem);
            break;
        }
        result_.events = i + 1;
        if (d_->sceneName() == rowLayer_) {
            ++result_.eventsInRowScene;
            away_ = 0;
        } else {
            ++away_;
        }
    }

    if (result_.failure.empty()) {
        if (std::string problem = canGoOn(); !problem.empty()) result_.failure = failure(problem);
    }

    result_.frames = d_->frame();
    result_.gameSeconds = d_->time();
    where.event = options_.events;  // the game's end
    d_.reset();
    where.playing = false;
    return std::move(result_);
}

bool Player::show() {
    // Input still queued would reach the old scene in the switching frame,
    // and a scene change it asks for would win over the show.
    d_->frames(1);
    drain();
    // That input may have opened the exit popup or started a fade; the
    // game is then left to answer it first, as a child would have to.
    if (open_check != 0 || eng::Director::instance().isFading()) return false;
    whichLevelSelected = row_.level;
    // The classroom and the bus are chosen through WhichLevel, as their
    // level screen chooses them.
    if (scene_table::chosenThroughWhichLevel(row_.level)) WhichLevel = row_.level;
    app_testing::showScene(*d_, row_.factory);
    ++result_.shows;
    return true;
}

void Player::event() {
    const eng::Director& director = eng::Director::instance();
    if (away_ >= options_.awayLimit) {
        if (inBackground_) {
            say("foreground, to show the row's scene again");
            inBackground_ = false;
            d_->foreground();
            return;
        }
        // Replacing the scene under an open popup or a fade is no path of
        // the game's; until they end the monkey plays on.
        if (open_check == 0 && !director.isFading()) {
            say("show " + std::string(row_.name));
            if (show()) away_ = 0;
            return;
        }
        // A popup that random taps rarely close would keep the monkey away
        // for most of a long run; a child would press "no".
        if (open_check != 0 && away_ >= 2 * options_.awayLimit) {
            if (const auto no = popupNo()) {
                // A finger of its own: the monkey's may be held in any state.
                say("no on the exit popup with another finger, to show the row's scene again");
                d_->down(no->x, no->y, kFingers);
                d_->frames(1);
                d_->up(no->x, no->y, kFingers);
                d_->frames(1);
                return;
            }
        }
    }
    if (inBackground_) return backgroundEvent();

    const unsigned r = dice_.below(1000);
    if (r < 520) return touch();
    if (r < 780) {
        const unsigned kind = dice_.below(10);
        const int n = kind < 6 ? 1 : kind < 9 ? dice_.between(2, 10) : dice_.between(11, 60);
        say("frames " + std::to_string(n));
        d_->frames(n);
    } else if (r < 840) {
        const float s =
            dice_.perMille(800) ? dice_.between(0.05f, 1.5f) : dice_.between(1.5f, 12.f);
        say("wait " + std::to_string(s) + " s");
        d_->wait(s);
    } else if (r < 870) {
        say("back key");
        d_->backKey();
    } else if (r < 885) {
        say("background");
        inBackground_ = true;
        d_->background();
    } else if (r < 890) {
        say("foreground while in front");
        d_->foreground();
    } else if (r < 960) {
        const std::string text = bannerHeightAnswer();
        say("answer bannerHeight " + quoted(text));
        d_->answer("bannerHeight", text);
    } else {
        static const char* const kMethods[] = {"isIconLoaded", "isAlertLoaded"};
        static const char* const kAnswers[] = {"YES", "NO", "yes", "", " YES"};
        const std::string method = dice_.pick(kMethods);
        const std::string text = dice_.pick(kAnswers);
        say("answer " + method + " " + quoted(text));
        d_->answer(method, text);
    }
}

// A host sends no input while the game is in the background; time passes,
// and the host may still change its answers or be told twice.
void Player::backgroundEvent() {
    const unsigned r = dice_.below(1000);
    if (r < 250) {
        say("foreground");
        inBackground_ = false;
        d_->foreground();
    } else if (r < 800) {
        const int n = dice_.between(1, 30);
        say("frames " + std::to_string(n) + " in the background");
        d_->frames(n);
    } else if (r < 900) {
        const std::string text = bannerHeightAnswer();
        say("answer bannerHeight " + quoted(text) + " in the background");
        d_->answer("bannerHeight", text);
    } else {
        say("background again");
        d_->background();
    }
}

void Player::touch() {
    const unsigned which = dice_.below(100);
    const int id = which < 60 ? 0 : which < 85 ? 1 : 2;
    Finger& finger = fingers_[id];
    Phase phase;
    eng::Vec2 at;
    std::string order;
    if (dice_.perMille(60)) {
        // Out of order: any phase for any finger, down or not.
        static const Phase kAny[] = {Phase::Down, Phase::Move, Phase::Up, Phase::Cancel};
        phase = dice_.pick(kAny);
        at = anyPoint();
        order = " (out of order)";
    } else if (!finger.down) {
        phase = Phase::Down;
        at = anyPoint();
    } else {
        const unsigned r = dice_.below(100);
        phase = r < 70 ? Phase::Move : r < 92 ? Phase::Up : Phase::Cancel;
        at = phase == Phase::Move ? nearPoint(finger.at) : finger.at;
    }

    static const char* const kNames[] = {"down", "move", "up", "cancel"};
    say(std::string(kNames[static_cast<int>(phase)]) + " " + std::to_string(id) + " " + point(at) +
        order);
    switch (phase) {
        case Phase::Down:
            d_->down(at.x, at.y, id);
            finger = {true, at};
            break;
        case Phase::Move:
            d_->move(at.x, at.y, id);
            finger.at = at;
            break;
        case Phase::Up:
            d_->up(at.x, at.y, id);
            finger.down = false;
            break;
        case Phase::Cancel:
            d_->cancel(at.x, at.y, id);
            finger.down = false;
            break;
    }
}

eng::Vec2 Player::anyPoint() {
    const unsigned r = dice_.below(100);
    if (r < 35) {
        if (std::optional<eng::Vec2> p = aimedPoint()) return *p;
    }
    if (r < 45) {
        // On or just beyond an edge of the screen.
        static const float kXs[] = {-kMargin,        -1, 0, kWidth - 1, kWidth, kWidth + 1,
                                    kWidth + kMargin};
        static const float kYs[] = {-kMargin,         -1, 0, kHeight - 1, kHeight, kHeight + 1,
                                    kHeight + kMargin};
        if (dice_.below(2) == 0)
            return {dice_.pick(kXs), dice_.between(-kMargin, kHeight + kMargin)};
        return {dice_.between(-kMargin, kWidth + kMargin), dice_.pick(kYs)};
    }
    return {dice_.between(-kMargin, kWidth + kMargin), dice_.between(-kMargin, kHeight + kMargin)};
}

eng::Vec2 Player::nearPoint(eng::Vec2 from) {
    if (dice_.perMille(200)) return anyPoint();
    const float x = from.x + dice_.between(-40.f, 40.f);
    const float y = from.y + dice_.between(-40.f, 40.f);
    return {std::clamp(x, -kMargin, kWidth + kMargin), std::clamp(y, -kMargin, kHeight + kMargin)};
}

// Near the middle of a node of the running scene, so that buttons get
// pressed far more often than blind touches would press them; nodes parked
// out of a finger's reach are left alone.
std::optional<eng::Vec2> Player::aimedPoint() {
    std::vector<const eng::Node*> nodes;
    forEachNode(d_->scene(), [&](const eng::Node* n) {
        if (n != d_->scene()) nodes.push_back(n);
    });
    if (nodes.empty()) return std::nullopt;
    const eng::Vec2 c =
        app_testing::centreOf(nodes[dice_.below(static_cast<unsigned>(nodes.size()))]);
    const eng::Vec2 p{c.x + dice_.between(-8.f, 8.f), c.y + dice_.between(-8.f, 8.f)};
    const bool reachable = std::isfinite(p.x) && std::isfinite(p.y) && p.x >= -kMargin &&
                           p.x <= kWidth + kMargin && p.y >= -kMargin && p.y <= kHeight + kMargin;
    if (!reachable) return std::nullopt;
    return p;
}

std::string Player::bannerHeightAnswer() {
    const int device = static_cast<int>(Device_Resosultion_Height);
    switch (dice_.below(10)) {
        case 0:
            return "0";
        case 1:
            return std::to_string(-dice_.between(1, 5000));
        case 2: {
            const int edges[] = {1, device - 1, device, device + 1, 1024, 768};
            return std::to_string(dice_.pick(edges));
        }
        case 3: {
            static const char* const kHuge[] = {"2147483647",  "2147483648",
                                                "-2147483648", "-2147483649",
                                                "4294967296",  "99999999999999999999999"};
            return dice_.pick(kHuge);
        }
        case 4: {
            static const char* const kText[] = {"",    "abc", "12px", " 42",   "+7",   "0x20",
                                                "1e3", "NaN", "--5",  "\t-3 ", "50.5", "\xd9\xa3"};
            return dice_.pick(kText);
        }
        default:
            return std::to_string(dice_.between(1, device > 1 ? device - 1 : 1));
    }
}

void Player::drain() {
    for (const headless::Event& e : d_->events()) {
        if (e.type == headless::Event::Type::Scene) {
            lastScene_ = e.name;
            ++result_.scenesEntered[e.name];
        }
        if (options_.keepRecord) result_.record.push_back(trace::eventRecord(e));
    }
    d_->clearEvents();
}

std::string Player::check() const {
    eng::Director& director = eng::Director::instance();
    eng::Scene* running = director.getRunningScene();
    if (!running) return "no scene runs";
    if (d_->scene() != running) return "the driver reports another scene than the director runs";
    if (running->getParent()) return "the running scene hangs in another tree";
    if (!running->isRunning()) return "the running scene has not entered";
    if (lastScene_ != d_->sceneName()) {
        return "the last scene change recorded is " + quoted(lastScene_) +
               ", but the running scene is " + quoted(d_->sceneName());
    }
    if (const eng::Scene* old = director.getFadingOutScene();
        old && (old == running || old->isRunning())) {
        return "the scene fading out still runs";
    }

    std::string problem;
    forEachNode(running, [&](const eng::Node* n) {
        if (!problem.empty()) return;
        if (n != running && dynamic_cast<const eng::Scene*>(n)) {
            problem = "a scene runs inside the running scene: " + describe(n);
        } else if (std::isnan(n->getPositionX()) || std::isnan(n->getPositionY())) {
            problem = "NaN position on " + describe(n);
        }
    });
    if (!problem.empty()) return problem;

    if (open_check != 0 && open_check != 1) return "open_check is " + std::to_string(open_check);
    // A game paused for its exit popup must show that popup, or nothing can
    // ever answer it.
    if (open_check == 1) {
        bool popupShown = false;
        forEachNode(running, [&](const eng::Node* n) {
            if (dynamic_cast<const Exit_PopUp_Ad_View*>(n)) popupShown = true;
        });
        if (!popupShown)
            return "the exit popup is open (open_check 1) but the running scene holds none";
    }
    if (director.isPaused() != (open_check == 1)) {
        return std::string("the engine is ") + (director.isPaused() ? "paused" : "not paused") +
               " while open_check is " + std::to_string(open_check);
    }
    // The game's answer to the background is to stop the frames, not to
    // pause; the foreground starts them again.
    if (director.isAnimating() == inBackground_) {
        return std::string("frames are ") + (director.isAnimating() ? "running" : "stopped") +
               " while the game is in the " + (inBackground_ ? "background" : "foreground");
    }

    std::unordered_set<const eng::Node*> inTrees;
    auto addTree = [&inTrees](const eng::Node* root) {
        forEachNode(root, [&inTrees](const eng::Node* n) { inTrees.insert(n); });
    };
    addTree(running);
    addTree(director.getPendingScene());
    addTree(director.getFadingOutScene());
    auto addParked = [&](const SceneRow& r) {
        if (!r.parked) return;
        for (const eng::Node* n : r.parked(running)) addTree(n);
    };
    for (const SceneRow& r : scene_table::builtScenes()) addParked(r);
    addParked(row_);  // a row from outside the table
    for (const eng::Node* n : director.getActionManager().targets()) {
        // A freed target is a use after free here, which the address
        // sanitizer reports.
        if (!inTrees.contains(n)) return "actions run on a node no scene holds: " + describe(n);
    }
    return {};
}

// A finger still down would turn a tap of the same finger into nothing.
void Player::liftEveryFinger() {
    for (int id = 0; id < kFingers; ++id) {
        if (fingers_[id].down) d_->up(fingers_[id].at.x, fingers_[id].at.y, id);
        fingers_[id].down = false;
    }
    d_->frames(1);
}

// The "no" button of the exit popup open now (the newest one on screen).
std::optional<eng::Vec2> Player::popupNo() const {
    std::optional<eng::Vec2> found;
    for (eng::Node* n : d_->findByImage("exit_popup_no_button.png")) {
        const eng::Vec2 p = app_testing::centreOf(n);
        if (p.x >= 0 && p.x <= 768 && p.y >= 0 && p.y <= 1024) found = p;
    }
    return found;
}

// Whatever the random input did, the place the monkey ends in can still be
// finished: once every finger is lifted (a tap where nothing answers ends a
// touch the place still counts as holding, as the next real touch would)
// and the timed steps have run, nothing stays in hand and a stage waiting
// for a tool has it in sight.
std::string Player::canGoOn() {
    if (inBackground_ || open_check != 0 || d_->sceneName() != rowLayer_) return {};
    say("every finger up, a tap on nothing, then a wait");
    liftEveryFinger();
    d_->tap(kNowhere.x, kNowhere.y);
    d_->wait(8.0);
    drain();
    if (d_->sceneName() != rowLayer_ || open_check != 0) return {};
    for (eng::Node* child : d_->scene()->getChildren()) {
        if (const auto* tray = dynamic_cast<const ToolTray*>(child)) {
            if (std::string why = tray->whyStuck(); !why.empty()) return "cannot go on: " + why;
        }
        if (const auto* room = dynamic_cast<const ViewPlay*>(child)) {
            if (room->isToolHeld()) return "cannot go on: a tool stays in hand";
        }
    }
    return {};
}

void Player::say(const std::string& what) {
    what_ = what;
    std::snprintf(where.last[where.remembered % kRemembered], sizeof where.last[0], "%d: %s",
                  index_, what.c_str());
    ++where.remembered;
}

std::string Player::failure(const std::string& problem) const {
    return "row " + std::string(row_.name) + ", seed " + std::to_string(options_.seed) +
           ", event " + std::to_string(index_) + " (" + what_ + ") in " + quoted(d_->sceneName()) +
           ": " + problem + "\nthe last events:\n" + lastEvents() +
           replayHint(options_.seed, row_.name, index_);
}

}  // namespace

Options fromEnvironment(Options defaults) {
    if (const char* events = std::getenv("VELMORA_MONKEY_EVENTS")) {
        const long n = std::strtol(events, nullptr, 10);
        if (n > 0 && n <= 1000000000L) defaults.events = static_cast<int>(n);
    }
    if (const char* seed = std::getenv("VELMORA_MONKEY_SEED")) {
        char* end = nullptr;
        const unsigned long s = std::strtoul(seed, &end, 10);
        if (end != seed) defaults.seed = static_cast<std::uint32_t>(s);
    }
    return defaults;
}

Result play(const SceneRow& row, const Options& options) {
    return Player(row, options).run();
}

std::string summary(const SceneRow& row, const Result& r) {
    char head[256];
    std::snprintf(head, sizeof head,
                  "%s: %d events, %llu frames, %.0f s of game time, %d%% in its own scene (shown "
                  "%d times); scenes entered:",
                  row.name, r.events, static_cast<unsigned long long>(r.frames), r.gameSeconds,
                  r.events > 0 ? 100 * r.eventsInRowScene / r.events : 0, r.shows);
    std::string out = head;
    for (const auto& [name, count] : r.scenesEntered) {
        out += " " + (name.empty() ? std::string("(unnamed)") : name) + " " + std::to_string(count);
    }
    return out;
}

}  // namespace monkey
