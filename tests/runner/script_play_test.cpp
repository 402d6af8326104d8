// What each script command delivers to the game: the touches (phase,
// pointer, design point), one frame after each, and the frames of waits.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/host/host_bridge.h"
#include "engine/input/listeners.h"
#include "engine/runtime/director.h"
#include "host/common/ads_class.h"
#include "host/headless/script.h"
#include "host/headless/trace.h"
#include "tests/engine/support.h"

namespace {

// Plays short command scripts on a launched stage and checks what reached the listeners, the
// script's result and the host's answers. Played does its work while being constructed: it
// launches the stage, attaches the touch log, notes the starting frame, then parses and runs the
// text. Tests built on it read the outcome afterwards, with expected frames written relative to
// that start. Seen's equality covers the frame and exact coordinates too, so one comparison checks
// a whole touch sequence.
struct Seen {
    char phase;  // b m e c
    int pointer;
    float x, y;
    std::uint64_t frame;
    bool operator==(const Seen&) const = default;
};

// GoogleTest prints mismatched values through this, so a failure reads like b0(100,200)@5. It has
// to stay in the same namespace as Seen to be found.
std::ostream& operator<<(std::ostream& o, const Seen& s) {
    return o << s.phase << s.pointer << "(" << s.x << "," << s.y << ")@" << s.frame;
}

// A stage whose layer logs every touch it gets, and plays a script on it.
struct Played {
    testing_support::Stage stage;
    std::vector<Seen> seen;
    std::uint64_t startFrame = 0;
    script::Result result;
    std::string trace;

    // A script that does not parse only records a test failure here, since GoogleTest's fatal
    // assertions cannot be used in a constructor. The result then keeps its default value.
    explicit Played(const std::string& text, const script::Hooks& hooks = {})
        : stage(testing_support::launchStage(nullptr, {1080, 1920})) {
        auto* l = eng::TouchAllAtOnceListener::create();
        // Makes the callback for one phase. The phase is captured by value because the callback
        // outlives this call, and `this` is captured too, so a Played must stay where it was
        // constructed.
        auto log = [this](char phase) {
            return [this, phase](const std::vector<eng::Touch*>& touches, eng::Event*) {
                for (eng::Touch* t : touches) {
                    const eng::Vec2 p = t->getLocation();
                    // The frame is read while the touch is being delivered, so it tells when the
                    // game saw the touch. An event carrying several touches adds one entry for
                    // each.
                    seen.push_back(
                        {phase, t->getId(), p.x, p.y, eng::Director::instance().frameCount()});
                }
            };
        };
        l->onTouchesBegan = log('b');
        l->onTouchesMoved = log('m');
        l->onTouchesEnded = log('e');
        l->onTouchesCancelled = log('c');
        eng::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            l, stage.layer);
        // Taken just before the script runs, so that the first frame it plays is startFrame + 1.
        // Tests compare this driver count with the director's count stored in Seen, so the two
        // have to agree.
        startFrame = stage.d().frame();
        std::string error;
        const auto s = script::parse(text, "t.vms", error);
        EXPECT_TRUE(s) << error;
        std::ostringstream out;
        trace::Writer w(out);
        if (s) result = script::run(*s, stage.d(), w, hooks);
        trace = out.str();
    }
    std::uint64_t frames() const { return stage.driver->frame() - startFrame; }
};

TEST(ScriptPlay, TouchesArriveAtTheirDesignPointsOneFrameEach) {
    // The optional last number is the pointer, 0 when left out. A tap is a press and a release in
    // consecutive frames, so these six commands take seven frames.
    Played p("down 100 200\nmove 110 210 \nup 120 220\ndown 5 6 2\ncancel 7 8 2\ntap 384 512\n");
    ASSERT_TRUE(p.result.ok);
    const std::uint64_t f = p.startFrame;
    EXPECT_EQ(p.seen, (std::vector<Seen>{{'b', 0, 100, 200, f + 1},
                                         {'m', 0, 110, 210, f + 2},
                                         {'e', 0, 120, 220, f + 3},
                                         {'b', 2, 5, 6, f + 4},
                                         {'c', 2, 7, 8, f + 5},
                                         {'b', 0, 384, 512, f + 6},
                                         {'e', 0, 384, 512, f + 7}}));
    EXPECT_EQ(p.frames(), 7u);
}

TEST(ScriptPlay, DragMovesEvenlyAndEndsExactlyOnItsPoint) {
    // Three moves over (90,30) go in steps of (30,10). The last move already lands on the end
    // point and the release repeats it, giving 1 + 3 + 1 = 5 frames.
    Played p("drag 0 0 90 30 3\n");
    ASSERT_TRUE(p.result.ok);
    const std::uint64_t f = p.startFrame;
    EXPECT_EQ(p.seen, (std::vector<Seen>{{'b', 0, 0, 0, f + 1},
                                         {'m', 0, 30, 10, f + 2},
                                         {'m', 0, 60, 20, f + 3},
                                         {'m', 0, 90, 30, f + 4},
                                         {'e', 0, 90, 30, f + 5}}));
}

TEST(ScriptPlay, DragDefaultsToTenMoves) {
    Played p("drag 10 10 20 20\n");
    // One press, ten moves and one release make 12. Index 10 is therefore the tenth move, and the
    // fatal check keeps that index in range.
    ASSERT_EQ(p.seen.size(), 12u);
    EXPECT_EQ(p.seen[10], (Seen{'m', 0, 20, 20, p.startFrame + 11}));
}

TEST(ScriptPlay, RubAlternatesBetweenThePointAndOneToItsRight) {
    // The rub sends moves only, so the press comes from its own command and no release follows: 1
    // + 4 = 5 touches in 5 frames. The loop below starts at 1 to skip the press.
    Played p("down 300 400\nrub 300 400 4\n");
    ASSERT_TRUE(p.result.ok);
    ASSERT_EQ(p.seen.size(), 5u);
    std::vector<float> xs;
    for (std::size_t i = 1; i < p.seen.size(); ++i) {
        EXPECT_EQ(p.seen[i].phase, 'm');
        EXPECT_EQ(p.seen[i].y, 400);
        xs.push_back(p.seen[i].x);
    }
    EXPECT_EQ(xs, (std::vector<float>{300, 301, 300, 301}));
    EXPECT_EQ(p.frames(), 5u);
}

TEST(ScriptPlay, TheBackKeyIsDeliveredInItsOwnFrame) {
    testing_support::Stage stage = testing_support::launchStage();
    std::vector<std::pair<char, std::uint64_t>> keys;
    auto* l = eng::KeyboardListener::create();
    l->onKeyPressed = [&](int, eng::Event*) {
        keys.push_back({'p', eng::Director::instance().frameCount()});
    };
    l->onKeyReleased = [&](int, eng::Event*) {
        keys.push_back({'r', eng::Director::instance().frameCount()});
    };
    eng::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        l, stage.layer);
    const std::uint64_t f = stage.d().frame();
    std::string error;
    const auto s = script::parse("key back\n", "t.vms", error);
    ASSERT_TRUE(s) << error;
    std::ostringstream out;
    trace::Writer w(out);
    ASSERT_TRUE(script::run(*s, stage.d(), w).ok);
    // Press and release share one frame, unlike a tap, and the whole command advances the game by
    // just that frame.
    EXPECT_EQ(keys, (std::vector<std::pair<char, std::uint64_t>>{{'p', f + 1}, {'r', f + 1}}));
    EXPECT_EQ(stage.d().frame(), f + 1);
}

// Asks the host a string query the way the game does, through the bridge.
std::string ask(const char* method) {
    eng::HostMethod m;
    eng::HostBridge* b = eng::hostBridge();
    // The lookup needs the exact JNI signature, here no arguments and a String result. The
    // bracketed return texts keep a failed lookup or call distinct from an empty answer, which a
    // script can set.
    if (!b || !b->findStaticMethod(m, host::kAdsClassPath, method, "()Ljava/lang/String;")) {
        return "<no such method>";
    }
    const auto answer = b->callStaticString(m);
    // Released before the answer is examined, so a call that gave no value still gives the method
    // back.
    b->releaseMethod(m);
    return answer.value_or("<failed>");
}

TEST(ScriptPlay, TheFakeHostAnswersFromTheTableTheScriptSets) {
    Played defaults("frames 1\n");
    EXPECT_EQ(ask("isIconLoaded"), "NO");
    EXPECT_EQ(ask("isAlertLoaded"), "NO");
    EXPECT_EQ(ask("bannerHeight"), "0");

    // An answer command without a value sets the empty string, which replaces the default NO.
    Played set("answer isIconLoaded YES\nanswer bannerHeight 120\nanswer isAlertLoaded\n");
    ASSERT_TRUE(set.result.ok);
    EXPECT_EQ(ask("isIconLoaded"), "YES");
    EXPECT_EQ(ask("bannerHeight"), "120");
    EXPECT_EQ(ask("isAlertLoaded"), "");
    // These queries were made after the script ended, so they are not in the text Played kept. A
    // new writer flushes them from the stage.
    std::ostringstream out;
    trace::Writer w(out);
    w.flush(set.stage.d());
    EXPECT_NE(
        out.str().find(R"("type":"host","method":"bannerHeight","sig":"()Ljava/lang/String;",)"
                       R"("args":[],"answer":"120"})"),
        std::string::npos)
        << out.str();
}

TEST(ScriptPlay, WaitRoundsUpToWholeFrames) {
    struct Case {
        const char* text;
        std::uint64_t frames;
    };
    // At 60 frames a second, 0.01 s is 0.6 of a frame and becomes 1, while 0 stays 0. Half a
    // second is 30 frames, plus 2 gives 32.
    for (const Case& c : {Case{"wait 1\n", 60}, Case{"wait 0.01\n", 1}, Case{"wait 0\n", 0},
                          Case{"frames 7\n", 7}, Case{"wait 0.5\nframes 2\n", 32}}) {
        Played p(c.text);
        EXPECT_EQ(p.frames(), c.frames) << c.text;
    }
}

TEST(ScriptPlay, ScreenshotGoesThroughTheHook) {
    std::vector<std::string> asked;
    script::Hooks hooks;
    // The hook reports failure by returning false, and the text it puts in error ends up after the
    // script name, line and command in the result.
    hooks.screenshot = [&](const std::string& file, std::string& error) {
        asked.push_back(file);
        if (file == "bad.png") error = "disk full";
        return file != "bad.png";
    };
    Played ok("frames 1\nscreenshot a.png\n", hooks);
    EXPECT_TRUE(ok.result.ok);
    Played bad("frames 1\nscreenshot bad.png\nframes 5\n", hooks);
    EXPECT_FALSE(bad.result.ok);
    EXPECT_EQ(bad.result.error, "t.vms:2: screenshot bad.png: disk full");
    EXPECT_EQ(bad.frames(), 1u);  // nothing after the failing line
    EXPECT_EQ(asked, (std::vector<std::string>{"a.png", "bad.png"}));

    // Without a hook the script still parses, and fails only when the screenshot is reached: the
    // two frames before it are played, the five after it are not.
    Played none("frames 2\nscreenshot a.png\nframes 5\n");
    EXPECT_FALSE(none.result.ok);
    EXPECT_EQ(none.result.error, "t.vms:2: screenshots need the desktop build");
    EXPECT_EQ(none.frames(), 2u);
}

}  // namespace
