// The velmora command as a tester runs it: exit statuses and messages, the
// trace of the game's start-up, byte-identical reruns, and every shipped
// script on the stand-in assets (each place's own script is a row of the
// runner table in room_scripts_test.cpp).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>

#include "engine/media/asset_source.h"
#include "tests/runner/runner_support.h"
#include "tests/stand_in_assets.h"

namespace {

using namespace runner_testing;
namespace fs = std::filesystem;

TEST_F(Runner, BadLineStopsWithStatus2BeforeAnythingRuns) {
    const std::string path = script("wait 1\ndump\ntap 10 ten\nwait 1\n");
    const std::string tracePath = tempPath("trace.jsonl");
    std::vector<std::string> args = headless(path);
    const Outcome toStdout = velmora(args);
    args.insert(args.end(), {"--trace", tracePath});
    const Outcome toFile = velmora(args);
    for (const Outcome& o : {toStdout, toFile}) {
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, path + ":3: bad number 'ten' for Y\n");
        EXPECT_EQ(o.out, "");
    }
    EXPECT_FALSE(fs::exists(tracePath));
}

// A script that checks the scene it is on fails where it went off its
// road: its line, what it expected and what runs, status 1, the trace up to
// there written.
TEST_F(Runner, ExpectSceneFailsWithItsLineWhenAnotherSceneRuns) {
    const std::string path = script(
        "wait 0.5\nexpect scene Loading_Screen\nwait 0.5\nexpect scene MainScreen\n"
        "wait 1\n");
    const Outcome o = velmora(headless(path));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "velmora: " + path +
                         ":4: expected scene MainScreen, the running scene is Loading_Screen\n");
    const auto trace = lines(o.out);
    EXPECT_NE(find(trace, {R"("type":"scene","name":"Loading_Screen")"}), -1) << o.out;
    EXPECT_NE(find(trace, {R"("t":1,)"}), -1) << "the trace reaches the failed line";
    EXPECT_EQ(find(trace, {R"("t":1.5)"}), -1) << "nothing after it ran";

    const Outcome bad = velmora(headless(script("wait 1\nexpect scene\n")));
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find(":2: usage: expect scene NAME"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.out, "");
}

TEST_F(Runner, MissingAssetFolderIsOneLineAndStatus1) {
    const Outcome o = velmora(
        {"--headless", "--script", script("wait 1\n"), "--assets", "/nonexistent/velmora-assets"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err.rfind("velmora: asset folder /nonexistent/velmora-assets does not exist", 0),
              0u)
        << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1);
    EXPECT_EQ(o.out, "");
}

TEST_F(Runner, FailuresAreOneLineWithTheirStatus) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* start;
    };
    const std::string ok = script("wait 0.1\n");
    const std::vector<Case> cases = {
        // At run time: 1.
        {{"--headless", "--script", "/nonexistent/play.vms"},
         1,
         "velmora: cannot read script /nonexistent/play.vms"},
        {{"--headless", "--script", scriptsDir()}, 1, "velmora: cannot read script"},
        {{"--headless", "--script", ok, "--assets", ok}, 1, "velmora: asset folder"},
        {{"--headless", "--script", ok, "--assets", assetDir(), "--trace", "/nonexistent/t.jsonl"},
         1,
         "velmora: cannot write trace /nonexistent/t.jsonl"},
        // Bad arguments: 2, as for a bad script line.
        {{"--headless"}, 2, "velmora: --headless needs --script FILE"},
        {{"--headless", "--script", ok, "--frame", "0x100"}, 2, "velmora: --frame needs WxH"},
        {{"--headless", "--script", ok, "--frame=0x100"}, 2, "velmora: --frame needs WxH"},
        {{"--headless", "--script", ok, "--seed", "-1"}, 2, "velmora: --seed needs a whole number"},
        {{"--headless", "--script", ok, "--seed="}, 2, "velmora: --seed needs a number"},
        {{"--headless", "--script"}, 2, "velmora: --script needs a file"},
        {{"--headless", "--script", ok, "--script", ok}, 2, "velmora: --script given twice"},
        {{"--headless", "--script=" + ok, "--script", ok}, 2, "velmora: --script given twice"},
        {{"--headless", "--bogus"}, 2, "velmora: unknown option '--bogus'"},
        {{"--headless=yes", "--script", ok}, 2, "velmora: --headless takes no value"},
        {{"stray"}, 2, "velmora: unexpected argument 'stray'"},
        // Options that mean nothing in the mode chosen.
        {{"--trace", "t.jsonl"}, 2, "velmora: --trace goes with --script"},
        {{"--headless", "--script", ok, "--fast"}, 2, "velmora: --fast goes with --script"},
        {{"--fast"}, 2, "velmora: --fast goes with --script"},
        {{"--headless", "--script", ok, "--banner", "56"},
         2,
         "velmora: --banner is for play by hand"},
        {{"--script", ok, "--banner=none"}, 2, "velmora: --banner is for play by hand"},
        {{"--banner", "tall"}, 2, "velmora: --banner needs a height in pixels"},
        {{"--banner", "-3"}, 2, "velmora: --banner needs a height in pixels"},
        {{"--banner="}, 2, "velmora: --banner needs a height in pixels or none"},
        {{"--banner", "720"}, 2, "velmora: --banner must be lower than the frame's height"},
        {{"--banner", "100", "--frame", "100x100"}, 2, "velmora: --banner must be lower"},
    };
    for (const Case& c : cases) {
        const Outcome o = velmora(c.args);
        EXPECT_EQ(o.status, c.status) << c.start;
        EXPECT_EQ(o.err.rfind(c.start, 0), 0u) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_EQ(o.out, "") << c.start;
    }
}

// A script that is no regular file of a sane size is refused before any of
// it is read: a device would grow without end, a pipe would block for ever.
TEST_F(Runner, ScriptsThatAreNoRegularFileOfASaneSizeAreRefusedAtOnce) {
    const std::string pipe = tempPath("pipe.vms");
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = tempPath("huge.vms");
    { std::ofstream(huge) << "wait 1\n"; }
    fs::resize_file(huge, (16u << 20) + 1);
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {{"/dev/zero", "not a regular file"},
                          {"/dev/urandom", "not a regular file"},
                          {pipe, "not a regular file"},
                          {huge, "more than a script may hold"}};
    for (const Case& c : cases) {
        const Outcome o = velmora({"--headless", "--script", c.path});
        EXPECT_EQ(o.status, 1) << c.path;
        EXPECT_EQ(o.err.rfind("velmora: cannot read script " + c.path + ": ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
    fs::remove(pipe);
    fs::remove(huge);
}

// The token a bad line is blamed on is quoted safely: control characters
// escaped, a long one cut with its length.
TEST_F(Runner, ABadTokenIsQuotedWithoutControlCharactersOrItsWholeLength) {
    const Outcome coloured =
        velmora({"--headless", "--script", script("wait 1\nfoo\x1b[31mbar\n")});
    EXPECT_EQ(coloured.status, 2);
    EXPECT_NE(coloured.err.find(R"(unknown command 'foo\x1b[31mbar')"), std::string::npos)
        << coloured.err;
    const Outcome huge = velmora({"--headless", "--script", script(std::string(1000000, 'x'))});
    EXPECT_EQ(huge.status, 2);
    EXPECT_LT(huge.err.size(), 200u);
    EXPECT_NE(huge.err.find("(1000000 bytes)"), std::string::npos) << huge.err;
    for (const std::string& err : {coloured.err, huge.err}) {
        for (char c : err) {
            if (c != '\n') {
                EXPECT_GE(static_cast<unsigned char>(c), 0x20) << err;
            }
        }
    }
}

// A sound that holds no sound data and a particle file that is no property
// list are each warned once, with their name and why, and the level plays on
// without them.
TEST_F(Runner, ABrokenSoundOrParticleFileIsWarnedOnceAndThePlayGoesOn) {
    const fs::path folder = assetsWith(
        "assets-broken-sound",
        {{"button_touch.mp3", std::string(4000, 'x')}, {"okicon.plist", "<plist><dict><key>"}});
    const Outcome o = velmora({"--headless", "--script", scriptsDir() + "/school-6.vms", "--assets",
                               folder.string(), "--seed", "3"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err,
              "velmora: warning: unreadable file: button_touch.mp3 (not sound data (WAV, MP3, "
              "Ogg or FLAC))\n"
              "velmora: warning: unreadable file: okicon.plist (not a particle property list)\n");
    const auto trace = lines(o.out);
    EXPECT_NE(find(trace, {R"("type":"missing","file":"button_touch.mp3","why":)"}), -1);
    EXPECT_NE(find(trace, {R"("type":"missing","file":"okicon.plist","why":)"}), -1);
    EXPECT_NE(find(trace, {R"("type":"state","scene":"HiddenObject")", R"("WhichLevel":7)"}), -1)
        << "the classroom played to its end";
    fs::remove_all(folder);
}

TEST_F(Runner, HelpListsEveryOptionWithItsDefaultAndTheExitStatuses) {
    for (const char* flag : {"--help", "-h"}) {
        const Outcome o = velmora({flag});
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.err, "");
        const auto text = lines(o.out);
        for (const char* option : {"--headless", "--script FILE", "--trace FILE", "--assets DIR",
                                   "--seed N", "--frame WxH", "--banner N|none",
                                   "--screenshot FILE", "--fast", "--help", "--version"}) {
            const long at = find(text, {option}, 3L);
            ASSERT_NE(at, -1) << option << "\n" << o.out;
            if (std::string(option) != "--help" && std::string(option) != "--version") {
                EXPECT_NE(text[at].find("default: "), std::string::npos) << text[at];
            }
        }
        // The window's keys.
        const long keys = find(text, {"in the window:"});
        ASSERT_NE(keys, -1) << o.out;
        for (const char* key :
             {"left mouse button", "Escape, Backspace", "F11, Alt+Enter", "M ", "Ctrl+Q"}) {
            EXPECT_NE(find(text, {key}, keys), -1) << key;
        }
        for (const char* status : {"  0  ", "  1  ", "  2  "}) {
            EXPECT_NE(find(text, {status}, find(text, {"exit status"})), -1) << status;
        }
    }
    const Outcome v = velmora({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "velmora " VELMORA_VERSION "\n");
}

// "--opt=value" is "--opt value"; "--trace -" is standard output.
TEST_F(Runner, ValuesAfterAnEqualsSignAndTheTraceToStandardOutput) {
    const std::string path = script("wait 0.1\n");
    const Outcome spaced = velmora(headless(path));
    ASSERT_EQ(spaced.status, 0) << spaced.err;
    const std::vector<std::vector<std::string>> same = {
        {"--headless", "--script=" + path, "--assets=" + assetDir(), "--seed=3"},
        {"--headless", "--script", path, "--assets", assetDir(), "--seed", "3", "--trace", "-"},
        {"--headless", "--script", path, "--assets", assetDir(), "--seed=3", "--trace=-"},
    };
    for (const auto& args : same) {
        const Outcome o = velmora(args);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, spaced.out) << args[1];
    }
    EXPECT_FALSE(fs::exists("-"));
}

// A --screenshot that cannot be written stops the run before the script
// plays: no trace, status 1, the reason in one line.
TEST_F(Runner, AScreenshotIntoAPlaceThatCannotBeWrittenFailsAtOnce) {
    const std::string folder = tempPath("a-folder");
    fs::create_directories(folder);
    const std::pair<std::string, std::string> cases[] = {
        {"/nonexistent/shot.png", "No such file or directory"},
        {folder, "Is a directory"},
    };
    for (const auto& [shot, reason] : cases) {
        const std::string tracePath = tempPath("trace.jsonl");
        std::vector<std::string> args = headless(script("wait 0.1\n"));
        args.insert(args.end(), {"--screenshot", shot, "--trace", tracePath});
        const Outcome o = velmora(args);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err,
                  "velmora: screenshot " + shot + ": cannot write " + shot + ": " + reason + "\n");
        EXPECT_FALSE(fs::exists(tracePath));
    }
    fs::remove_all(folder);
}

// A file where the asset folder should be is named as such, headless and
// in the window alike (the window mode checks before it needs a display).
TEST_F(Runner, AFileGivenAsTheAssetFolderIsNotAFolderInEitherMode) {
    const std::string ok = script("wait 0.1\n");
    std::vector<std::vector<std::string>> runs = {{"--headless", "--script", ok, "--assets", ok}};
#if VELMORA_HAVE_DESKTOP
    runs.push_back({"--script", ok, "--assets", ok});
#endif
    for (const auto& args : runs) {
        const Outcome o = velmora(args);
        EXPECT_EQ(o.status, 1) << args[0];
        EXPECT_EQ(o.err, "velmora: asset folder " + ok +
                             " is not a folder (build the velmora_assets target or give "
                             "--assets DIR)\n")
            << args[0];
    }
}

TEST_F(Runner, ScreenshotNeedsTheDesktopBuild) {
#if VELMORA_HAVE_DESKTOP
    GTEST_SKIP() << "built with the desktop host";
#else
    const std::string path = script("wait 0.5\nscreenshot shot.png\nwait 5\n");
    const Outcome o = velmora(headless(path));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "velmora: " + path + ":2: screenshots need the desktop build\n");
    // What ran before the failing line is in the trace; nothing after it.
    const auto trace = lines(o.out);
    EXPECT_NE(find(trace, {R"("type":"scene","name":"Loading_Screen")"}), -1);
    EXPECT_EQ(find(trace, {R"("frame":31,)"}), -1);
#endif
}

TEST_F(Runner, ScreenshotsOfTheLastFrameAndFromTheScript) {
#if !VELMORA_HAVE_DESKTOP
    GTEST_SKIP() << "screenshots need the desktop build";
#else
    const std::string fromScript = tempPath("script.png");
    const std::string last = tempPath("last.png");
    std::vector<std::string> args =
        headless(script("wait 0.5\nscreenshot " + fromScript + "\nwait 0.5\n"));
    args.insert(args.end(), {"--frame", "540x960", "--screenshot", last});
    const Outcome o = velmora(args);
    ASSERT_EQ(o.status, 0) << o.err;
    for (const std::string& file : {fromScript, last}) {
        const std::string png = readText(file);
        const auto size =
            eng::pngSize(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
        ASSERT_TRUE(size) << file;
        EXPECT_EQ(*size, eng::Size2(540, 960)) << file;
    }
#endif
}

// A screenshot that cannot be written is a failure with its reason, from
// the script and from --screenshot alike; nothing is reported as done.
TEST_F(Runner, AnUnwritableScreenshotFailsWithItsReason) {
#if !VELMORA_HAVE_DESKTOP
    GTEST_SKIP() << "screenshots need the desktop build";
#else
    const std::string fromScript = script("wait 0.5\nscreenshot /dev/full\nwait 0.5\n");
    std::vector<std::string> last = headless(script("wait 0.5\n"));
    last.insert(last.end(), {"--screenshot", "/dev/full"});
    const std::string reason = "cannot write /dev/full: No space left on device\n";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {headless(fromScript), "velmora: " + fromScript + ":2: screenshot /dev/full: " + reason},
        {last, "velmora: screenshot /dev/full: " + reason},
    };
    for (const auto& [args, message] : cases) {
        const Outcome o = velmora(args);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, message);
    }
#endif
}

// A font, a sound and a particle file that are folders count as missing:
// the game plays on, each is recorded once, and it ends as usual.
TEST_F(Runner, AnAssetThatIsAFolderIsMissingAndTheGamePlaysOn) {
    const std::vector<std::string> broken = {"fonts/arial.ttf", "mainbg.mp3",
                                             "successStarsParticles.plist"};
    std::vector<std::string> args = headless(scriptsDir() + "/house-1.vms");
    args[4] = tempPath("broken-assets");
    stand_in_assets::linkWithFolders(args[4], broken);
    const Outcome o = velmora(args);
    EXPECT_EQ(o.status, 0) << o.err;
    // Each a warning line of its own, and nothing else on standard error.
    const auto warnings = lines(o.err);
    EXPECT_EQ(warnings.size(), broken.size()) << o.err;
    for (const std::string& name : broken) {
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                             "velmora: warning: missing or unreadable file: " + name),
                  1)
            << name << "\n"
            << o.err;
    }
    const auto trace = lines(o.out);
    EXPECT_NE(find(trace, {R"("type":"scene","name":"Loading_AD")"}), -1) << o.out;
    for (const std::string& name : broken) {
        const std::string record = R"("type":"missing","file":")" + name + "\"";
        EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                                [&](const std::string& l) { return l.find(record) != l.npos; }),
                  1)
            << name;
    }
    fs::remove_all(args[4]);
}

TEST_F(Runner, StartUpRecordsComeFirstInOrder) {
    const Outcome o = velmora(headless(script("wait 0.1\n")));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[0].rfind(R"({"t":0,"frame":0,"type":"log","tag":"main","text":)", 0), 0u)
        << trace[0];
    EXPECT_EQ(trace[1],
              R"({"t":0,"frame":0,"type":"music","op":"play","file":"mainbg.mp3","loop":true,)"
              R"("volume":0.5})");
    EXPECT_EQ(trace[2], R"({"t":0.017,"frame":1,"type":"scene","name":"Loading_Screen","fade":0})");
    // Process exit destroys the application, which ends the music.
    EXPECT_EQ(trace.back(), R"({"t":0.1,"frame":6,"type":"music","op":"end"})");
}

TEST_F(Runner, SameScriptAndSeedGiveTheSameBytes) {
    const std::string path = scriptsDir() + "/title.vms";
    const Outcome a = velmora(headless(path));
    const Outcome b = velmora(headless(path));
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_GT(lines(a.out).size(), 5u);
    EXPECT_EQ(a.out, b.out);
    // In process as well, twice in one process.
    bool ok = false;
    const std::string text = readText(path);
    const std::string first = playInProcess(text, 3, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(playInProcess(text, 3), first);
    EXPECT_EQ(first, a.out);
}

TEST_F(Runner, TraceGoesToTheNamedFile) {
    const std::string tracePath = tempPath("trace.jsonl");
    std::vector<std::string> args = headless(script("wait 0.1\n"));
    args.insert(args.end(), {"--trace", tracePath});
    const Outcome o = velmora(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(readText(tracePath), velmora(headless(script("wait 0.1\n"))).out);
}

TEST_F(Runner, BackgroundAndForegroundPauseAndResumeTheMusic) {
    bool ok = false;
    const auto trace = lines(playInProcess("wait 1\nbackground\nframes 3\nforeground\n", 3, &ok));
    ASSERT_TRUE(ok);
    const long paused = find(trace, {R"("type":"music","op":"pauseAll")"});
    ASSERT_NE(paused, -1);
    EXPECT_NE(trace[paused].find(R"("t":1,"frame":60,)"), std::string::npos) << trace[paused];
    // No frames run while the game is in the background.
    EXPECT_NE(find(trace, {R"("t":1,"frame":60,"type":"music","op":"resumeAll")"}, paused), -1);
}

TEST_F(Runner, DumpWritesTheRunningScenesState) {
    bool ok = false;
    const auto trace = lines(playInProcess("wait 0.5\ndump\n", 3, &ok));
    ASSERT_TRUE(ok);
    const long state = find(trace, {R"("type":"state")"});
    ASSERT_NE(state, -1);
    EXPECT_EQ(trace[state].rfind(R"({"t":0.5,"frame":30,"type":"state","scene":"Loading_Screen",)"
                                 R"("paused":false,"globals":{"whichLevelSelected":0,)",
                                 0),
              0u)
        << trace[state];
    EXPECT_NE(trace[state].find(R"("nodes":[{"depth":0,"kind":"Layer")"), std::string::npos);
    EXPECT_NE(trace[state].find(R"("kind":"Sprite")"), std::string::npos);
}

// Every shipped script runs to its end on the stand-in assets, the game
// finds every file it names, and each trace starts the way every launch
// does.
// Every shipped script, one test each so they run side by side: it plays to
// its end, finds every asset, and writes a well-formed trace that begins
// with the start-up.
std::vector<std::string> shippedScripts() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scriptsDir())) {
        if (entry.path().extension() == ".vms") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedScript : public Runner, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedScript, RunsAndFindsEveryAsset) {
    const std::string name = GetParam() + ".vms";
    const Outcome o = velmora(headless(scriptsDir() + "/" + name));
    EXPECT_EQ(o.status, 0) << name << ": " << o.err;
    EXPECT_EQ(o.err, "") << name;
    const auto trace = lines(o.out);
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1) << name << ": " << o.out;
    const long log = find(trace, {R"("type":"log","tag":"main")"});
    const long music = find(trace, {R"("type":"music","op":"play","file":"mainbg.mp3")"});
    const long loading = find(trace, {R"("type":"scene","name":"Loading_Screen")"});
    EXPECT_EQ(log, 0) << name;
    EXPECT_EQ(music, 1) << name;
    EXPECT_EQ(loading, 2) << name;
    for (const std::string& l : trace) {
        EXPECT_EQ(l.rfind(R"({"t":)", 0), 0u) << name << ": " << l;
        EXPECT_EQ(l.back(), '}') << name << ": " << l;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ShippedScript, ::testing::ValuesIn(shippedScripts()),
                         [](const ::testing::TestParamInfo<std::string>& script) {
                             std::string id = script.param;
                             std::replace(id.begin(), id.end(), '-', '_');
                             return id;
                         });

TEST_F(Runner, MissingFilesAreRecordedOncePerFile) {
    const std::string folder = tempPath("few-assets");
    stand_in_assets::linkWithFolders(folder, {}, {"mainbg.mp3", "woosh-03.mp3"});
    const Outcome o = velmora({"--headless", "--script", script("wait 2\n"), "--assets", folder});
    fs::remove_all(folder);
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const long music = find(trace, {R"("type":"missing","file":"mainbg.mp3")"});
    EXPECT_NE(music, -1) << o.out;
    // Played twice, reported once.
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const std::string& l) {
                                return l.find(R"("op":"play","file":"woosh-03.mp3")") !=
                                       std::string::npos;
                            }),
              2);
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const std::string& l) {
                                return l.find(R"("type":"missing","file":"woosh-03.mp3")") !=
                                       std::string::npos;
                            }),
              1);
    // Warned on standard error too, once per file.
    EXPECT_EQ(o.err,
              "velmora: warning: missing or unreadable file: mainbg.mp3\n"
              "velmora: warning: missing or unreadable file: woosh-03.mp3\n");
}

// The title script: the loading screen's sounds, the overlay ad, then the
// title screen.
TEST_F(Runner, TitleScriptReachesTheTitleScreenAfterTheOverlayAd) {
    const Outcome o = velmora(headless(scriptsDir() + "/title.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const long loading = find(trace, {R"("type":"scene","name":"Loading_Screen")"});
    const long woosh = find(trace, {R"("op":"play","file":"woosh-03.mp3")"}, loading);
    const long ad = find(trace, {R"("type":"host","method":"ShowAlertAD")"}, woosh);
    const long title = find(trace, {R"("type":"scene","name":"MainScreen")"}, ad);
    EXPECT_NE(loading, -1);
    EXPECT_NE(woosh, -1);
    EXPECT_NE(ad, -1);
    EXPECT_NE(title, -1) << o.out;
}

// The two level-screen scripts: every screen on the road in order, with the
// ad calls that lead to each, and the globals the first level button writes
// (the house's first button opens its hidden-object scene; the school's, the
// classroom, leads nowhere yet).
TEST_F(Runner, LevelScriptsReachEachLevelScreen) {
    struct Road {
        const char* script;
        const char* levelScreen;
        const char* endScene;
        const char* globals;
    };
    const Road roads[] = {
        {"house.vms", "LevelScreenHC", "HiddenObjectViewPlay",
         R"("whichLevelSelected":1,"WhichLevel":0,"WhichLevelLoad":1)"},
        {"school.vms", "LevelScreenSC", "HiddenObject",
         R"("whichLevelSelected":0,"WhichLevel":6,"WhichLevelLoad":0)"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.script);
        const Outcome o = velmora(headless(scriptsDir() + "/" + road.script));
        ASSERT_EQ(o.status, 0) << o.err;
        const auto trace = lines(o.out);
        const long loading = find(trace, {R"("type":"scene","name":"Loading_Screen")"});
        const long alert = find(trace, {R"("method":"ShowAlertAD","sig":"()V")"}, loading);
        const long title = find(trace, {R"("type":"scene","name":"MainScreen")"}, alert);
        const long banner = find(trace, {R"("method":"bannerAdTop","sig":"()V")"}, title);
        const long world = find(trace, {R"("type":"scene","name":"SelectionScreen")"}, banner);
        const std::string level =
            std::string(R"("type":"scene","name":")") + road.levelScreen + "\"";
        const long levels = find(trace, {level.c_str()}, world);
        const long hideIcon =
            find(trace, {R"("method":"showIconAd","sig":"(IIII)V","args":[0,1920,0,0])"}, levels);
        const long interstitial =
            find(trace, {R"("method":"interstitialAd","sig":"()V")"}, hideIcon);
        const std::string state = stateOf(road.endScene);
        const long dump = find(trace, {state.c_str(), road.globals}, interstitial);
        for (long at : {loading, alert, title, banner, world, levels, hideIcon, interstitial, dump})
            EXPECT_NE(at, -1) << o.out;
    }
}

// The bedroom's hidden objects found as a child finds them: ten finds, each
// with its star burst's chime and an appreciation, the level's own burst,
// then the panel's fade to the bedroom's cleaning scene and nothing between.
TEST_F(Runner, HiddenObjectScriptFindsAllTenAndFadesToTheBedroom) {
    const Outcome o = velmora(headless(scriptsDir() + "/hidden-1.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const long levels = find(trace, {R"("type":"scene","name":"LevelScreenHC")"});
    const long hidden =
        find(trace, {R"("type":"scene","name":"HiddenObjectViewPlay","fade":0})"}, levels);
    const long bedroom =
        find(trace, {R"("type":"scene","name":"BedRoomCleaningViewPlay","fade":0.5})"}, hidden);
    ASSERT_NE(levels, -1) << o.out;
    ASSERT_NE(hidden, -1) << o.out;
    ASSERT_NE(bedroom, -1) << o.out;
    EXPECT_EQ(find(trace, {R"("type":"scene")"}, hidden + 1), bedroom);
    EXPECT_EQ(playsBetween(trace, "appreciation_", hidden, bedroom), 10);
    EXPECT_EQ(playsBetween(trace, "CompleteParticle_", hidden, bedroom), 11);
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);
    EXPECT_NE(find(trace, {R"("type":"state","scene":"BedRoomCleaningViewPlay")"}, bedroom), -1);
}

// The rooms that follow on through the next buttons, each after the
// between-levels screen and its hidden objects' fade.
void handOnTo(std::vector<const char*>& order, const char* hidden,
              std::initializer_list<const char*> rooms) {
    for (const char* room : rooms) {
        order.push_back(R"("name":"Loading_AD","fade":0})");
        order.push_back(hidden);
        order.push_back(room);
    }
}

// The whole house's scene changes, as house-all.vms plays it: the house's
// level screen, each level's hidden objects and room on through the next
// buttons, then the back key's fade to the world screen.
std::vector<const char*> houseRoad() {
    std::vector<const char*> order = {R"("name":"LevelScreenHC","fade":0})",
                                      R"("name":"HiddenObjectViewPlay","fade":0})",
                                      R"("name":"BedRoomCleaningViewPlay","fade":0.5})"};
    handOnTo(order, R"("name":"HiddenObjectViewPlay","fade":1})",
             {R"("name":"KitchenCleaningViewPlay","fade":0.5})",
              R"("name":"BathRoomCleaningViewPlay","fade":0.5})",
              R"("name":"LivingRoomCleaningViewPlay","fade":0.5})",
              R"("name":"BackyardCleaningViewPlay","fade":0.5})"});
    order.push_back(R"("name":"SelectionScreen","fade":0.5})");
    return order;
}

// The house played on through the next buttons from launch: levels 1 to 3
// whole, each handed to the next by its next button and the between-levels
// screen, to level 4's hidden objects.
TEST_F(Runner, HouseOneToThreeScriptPlaysOnThroughTheNextButtons) {
    const Outcome o = velmora(headless(scriptsDir() + "/house-1-3.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    // The whole house's road as far as level 4's hidden objects.
    std::vector<const char*> road = houseRoad();
    road.resize(11);
    const std::vector<long> scenes = sceneOrder(trace, road);
    ASSERT_EQ(scenes.size(), 11u) << o.out;
    ASSERT_NE(scenes.back(), -1) << o.out;
    expectNoSceneBetween(trace, scenes);
    // One cheer in each room, ten finds before each.
    for (const std::size_t room : {2u, 5u, 8u}) {
        EXPECT_EQ(playsBetween(trace, "cheer_Pindrel_Sorvak_1.mp3", scenes[room], scenes[room + 1]),
                  1)
            << room;
        EXPECT_EQ(playsBetween(trace, "appreciation_", scenes[room - 1], scenes[room]), 10) << room;
    }
    EXPECT_NE(
        find(trace,
             {R"("type":"state","scene":"HiddenObjectViewPlay")", R"("whichLevelSelected":4)"},
             scenes.back()),
        -1);
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);
}

// The whole house from launch: every level played on through its next
// button to the backyard's last celebration, which shows none, then the back
// key to the world screen.
TEST_F(Runner, HouseAllScriptPlaysTheWholeHouseThenLeavesByTheBackKey) {
    const Outcome o = velmora(headless(scriptsDir() + "/house-all.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    std::vector<const char*> order = houseRoad();
    const std::vector<long> scenes = sceneOrder(trace, order);
    ASSERT_EQ(scenes.size(), order.size()) << o.out;
    ASSERT_NE(scenes.back(), -1) << o.out;
    expectNoSceneBetween(trace, scenes);
    // A cheer in each of the five rooms.
    EXPECT_EQ(playsBetween(trace, "cheer_Pindrel_Sorvak_1.mp3", scenes[2], scenes.back()), 5);
    // The backyard writes no next level: level 5 stays chosen.
    EXPECT_NE(
        find(trace, {R"("type":"state","scene":"SelectionScreen")", R"("whichLevelSelected":5)"},
             scenes.back()),
        -1);
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);
}

// The school's scenes from its level screen on, as its rooms hand on through
// their next buttons: the classroom and the bus open with HiddenObject, the
// lab, the playground and the library with the panel's scene, each room but
// the first after the between-levels screen and its scene's fade.
std::vector<const char*> schoolRoad() {
    std::vector<const char*> order = {R"("name":"LevelScreenSC","fade":0})",
                                      R"("name":"HiddenObject","fade":0})",
                                      R"("name":"SchoolCleaning","fade":0})"};
    handOnTo(order, R"("name":"HiddenObject","fade":1})", {R"("name":"BusCleaning","fade":0})"});
    handOnTo(order, R"("name":"HiddenObjectViewPlay","fade":1})",
             {R"("name":"ChemistryLabViewPlay","fade":0.5})",
              R"("name":"PlaygroundCleaningViewPlay","fade":0.5})",
              R"("name":"LibraryCleaningViewPlay","fade":0.5})"});
    return order;
}

// The first state record of the scene between the two lines; -1 when none.
long stateBetween(const std::vector<std::string>& trace, const char* scene, long from, long to) {
    const std::string fragment = stateOf(scene);
    const long at = find(trace, {fragment.c_str()}, from);
    return at < to ? at : -1;
}

// The school played whole, as its trace shows it from the level screen on:
// `s` holds where each scene of schoolRoad() begins. Ten finds before each
// room, each room's end as a child hears and sees it, the library last with
// no scene after it, and the globals of its end dump.
void expectSchoolPlayedWhole(const std::vector<std::string>& trace, const std::vector<long>& s,
                             const char* endGlobals) {
    ASSERT_EQ(s.size(), schoolRoad().size());
    const long end = static_cast<long>(trace.size());
    EXPECT_EQ(find(trace, {R"("type":"scene")"}, s[14] + 1), -1) << "the library stays";
    // The classroom's and the bus's scene bursts once a find, the panel
    // cheers each find.
    EXPECT_EQ(playsBetween(trace, "CompleteParticle_", s[1], s[2]), 10) << "classroom finds";
    EXPECT_EQ(playsBetween(trace, "CompleteParticle_", s[4], s[5]), 10) << "bus finds";
    for (const std::size_t hidden : {7u, 10u, 13u}) {
        EXPECT_EQ(playsBetween(trace, "appreciation_", s[hidden], s[hidden + 1]), 10) << hidden;
    }
    // The classroom ends with its clapping and cheer, the bus with its two
    // colours, the lab and the playground with the panel's cheer; the
    // library's last celebration has none.
    EXPECT_EQ(playsBetween(trace, "Claping.mp3", s[2], s[3]), 1);
    EXPECT_EQ(playsBetween(trace, "cheer.mp3", s[2], s[3]), 1);
    EXPECT_EQ(playsBetween(trace, "starTouch.mp3", s[5], s[6]), 2);
    EXPECT_EQ(playsBetween(trace, "cheer_Pindrel_Sorvak_1.mp3", s[8], s[9]), 1) << "lab";
    EXPECT_EQ(playsBetween(trace, "cheer_Pindrel_Sorvak_1.mp3", s[11], s[12]), 1) << "playground";
    EXPECT_EQ(playsBetween(trace, "cheer_Pindrel_Sorvak_1.mp3", s[14], end), 0) << "library";
    // Each room's end dump: the level its next button leads to, the button
    // shown.
    struct RoomEnd {
        std::size_t scene;
        const char* name;
        const char* globals;
        const char* next;
    };
    const RoomEnd ends[] = {
        {2, "SchoolCleaning", R"("WhichLevel":6)", "next_btn.png"},
        {5, "BusCleaning", R"("whichLevelSelected":7,"WhichLevel":7)", "next_btn.png"},
        {8, "ChemistryLabViewPlay", R"("whichLevelSelected":9)", "UI_next.png"},
        {11, "PlaygroundCleaningViewPlay", R"("whichLevelSelected":10)", "UI_next.png"},
    };
    for (const RoomEnd& room : ends) {
        const long dump = stateBetween(trace, room.name, s[room.scene], s[room.scene + 1]);
        ASSERT_NE(dump, -1) << room.name;
        const std::string& state = trace[static_cast<std::size_t>(dump)];
        EXPECT_NE(state.find(room.globals), std::string::npos) << room.name << ": " << state;
        EXPECT_TRUE(showsNextButton(state, room.next)) << room.name;
    }
    // The bus wears the last colour chosen.
    const long bus = stateBetween(trace, "BusCleaning", s[5], s[6]);
    EXPECT_NE(trace[static_cast<std::size_t>(bus)].find(R"("image":"bus4SL7.png")"),
              std::string::npos);
    // The library's last celebration: the level's burst is its last sound,
    // with no appreciation after it; the next button hidden, no next level.
    const long last = find(trace, {R"("type":"state","scene":"LibraryCleaningViewPlay")"}, s[14]);
    ASSERT_NE(last, -1);
    const std::string& state = trace[static_cast<std::size_t>(last)];
    EXPECT_NE(state.find("successSparkle_fullScreen.plist"), std::string::npos);
    EXPECT_FALSE(showsNextButton(state));
    EXPECT_NE(state.find(endGlobals), std::string::npos) << state;
    long lastPlay = -1;
    for (long i = s[14]; i < end; ++i) {
        if (trace[static_cast<std::size_t>(i)].find(R"("type":"effect","op":"play")") !=
            std::string::npos)
            lastPlay = i;
    }
    ASSERT_NE(lastPlay, -1);
    EXPECT_NE(trace[static_cast<std::size_t>(lastPlay)].find(R"("file":"CompleteParticle_)"),
              std::string::npos)
        << trace[static_cast<std::size_t>(lastPlay)];
    EXPECT_EQ(find(trace, {R"("whichLevelSelected":11)"}), -1);
}

// The whole school from launch: the classroom from its level button, then
// every room on through its next button and the between-levels screen to
// the library's last celebration. The level screen wrote the classroom's
// press last, when no level was chosen yet; the bus set level 7 and the
// panel rooms chose on up to 10.
TEST_F(Runner, SchoolAllScriptPlaysTheWholeSchoolThroughTheNextButtons) {
    const Outcome o = velmora(headless(scriptsDir() + "/school-all.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    std::vector<const char*> order = {R"("name":"SelectionScreen","fade":0})"};
    for (const char* scene : schoolRoad()) order.push_back(scene);
    const std::vector<long> scenes = sceneOrder(trace, order);
    ASSERT_EQ(scenes.size(), order.size()) << o.out;
    ASSERT_NE(scenes.back(), -1) << o.out;
    expectNoSceneBetween(trace, scenes);
    expectSchoolPlayedWhole(trace, std::vector<long>(scenes.begin() + 1, scenes.end()),
                            R"("whichLevelSelected":10,"WhichLevel":7,"WhichLevelLoad":0)");
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);
}

// The whole game from launch: the house as house-all.vms plays it, the back
// key to the world screen, then the school's sign and the whole school. The
// school's level screen wrote the house's last level as its last press.
TEST_F(Runner, GameScriptPlaysTheHouseThenTheSchoolWhole) {
    const Outcome o = velmora(headless(scriptsDir() + "/game.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    std::vector<const char*> order = houseRoad();
    const std::size_t world = order.size() - 1;
    for (const char* scene : schoolRoad()) order.push_back(scene);
    const std::vector<long> scenes = sceneOrder(trace, order);
    ASSERT_EQ(scenes.size(), order.size()) << o.out;
    ASSERT_NE(scenes.back(), -1) << o.out;
    expectNoSceneBetween(trace, scenes);
    // Ten finds before each house room and a cheer in each.
    for (std::size_t room = 2; room < world; room += 3) {
        EXPECT_EQ(playsBetween(trace, "appreciation_", scenes[room - 1], scenes[room]), 10) << room;
        EXPECT_EQ(playsBetween(trace, "cheer_Pindrel_Sorvak_1.mp3", scenes[room], scenes[room + 1]),
                  1)
            << room;
    }
    // The backyard writes no next level: level 5 stays chosen on the world
    // screen.
    EXPECT_NE(
        find(trace, {R"("type":"state","scene":"SelectionScreen")", R"("whichLevelSelected":5)"},
             scenes[world]),
        -1);
    expectSchoolPlayedWhole(trace, std::vector<long>(scenes.begin() + world + 1, scenes.end()),
                            R"("whichLevelSelected":10,"WhichLevel":7,"WhichLevelLoad":5)");
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);
}

}  // namespace
