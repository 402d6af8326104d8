// The velmora command as a tester runs it: exit statuses and messages, the
// trace of the game's start-up, byte-identical
// reruns, and every shipped script on the stand-in assets.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/media/asset_source.h"
#include "tests/runner/runner_support.h"
#include "tests/stand_in_assets.h"

namespace {

using namespace runner_testing;
namespace fs = std::filesystem;

std::string script(const std::string& text) {
    const std::string path = tempPath("play.vms");
    writeText(path, text);
    return path;
}

std::vector<std::string> headless(const std::string& scriptPath) {
    return {"--headless", "--script", scriptPath, "--assets", assetDir(), "--seed", "3"};
}

// The index of the first line holding every fragment, from `from` on; -1
// when none does.
long find(const std::vector<std::string>& trace, std::initializer_list<const char*> fragments,
          long from = 0) {
    for (long i = from; i < static_cast<long>(trace.size()); ++i) {
        bool all = true;
        for (const char* f : fragments) all = all && trace[i].find(f) != std::string::npos;
        if (all) return i;
    }
    return -1;
}

// The lines of the scene changes, each found after the one before; -1 for
// one that never comes.
std::vector<long> sceneOrder(const std::vector<std::string>& trace,
                             const std::vector<const char*>& scenes) {
    std::vector<long> at;
    long from = 0;
    for (const char* scene : scenes) {
        const long i = find(trace, {R"("type":"scene")", scene}, from);
        at.push_back(i);
        if (i == -1) break;
        from = i + 1;
    }
    return at;
}

// How often the file starts playing between the two lines.
long playsBetween(const std::vector<std::string>& trace, const char* file, long from, long to) {
    const std::string fragment = std::string(R"("op":"play","file":")") + file;
    return std::count_if(trace.begin() + from, trace.begin() + to,
                         [&](const std::string& l) { return l.find(fragment) != l.npos; });
}

// Each scene change follows the one before with none between.
void expectNoSceneBetween(const std::vector<std::string>& trace, const std::vector<long>& scenes) {
    for (std::size_t i = 1; i < scenes.size(); ++i) {
        EXPECT_EQ(find(trace, {R"("type":"scene")"}, scenes[i - 1] + 1), scenes[i]) << i;
    }
}

// A sound a stretch of the trace plays so many times.
struct StageSound {
    const char* sound;
    long count;
};

// Whether the state record draws the next button (the panel's, unless
// another picture is named).
bool showsNextButton(const std::string& state, const std::string& image = "UI_next.png") {
    const auto next = state.find(R"("image":")" + image + "\"");
    if (next == std::string::npos) return false;
    return state.substr(next, state.find('}', next) - next).find(R"("visible":true)") !=
           std::string::npos;
}

class Runner : public ::testing::Test {
  protected:
    void SetUp() override {
        if (assetDir().empty()) GTEST_SKIP() << "the stand-in assets are not built";
    }
};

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

// A picture that is there but does not decode stops no level: it is warned
// once with its name and why, recorded in the trace, and drawn as a
// placeholder of its catalogued size, so the child can still take it and
// the room's script reaches its end. Each room with the picture of what its
// first stage hands the child cut short.
// The stand-in assets in a folder of their own, every file a link to the
// built one but those given, written with the bytes given.
fs::path assetsWith(const std::string& name, const std::map<std::string, std::string>& changed) {
    const fs::path folder = tempPath(name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& entry : fs::recursive_directory_iterator(assetDir())) {
        const fs::path relative = fs::relative(entry.path(), assetDir());
        if (entry.is_directory()) {
            fs::create_directories(folder / relative);
        } else if (!changed.count(relative.string())) {
            fs::create_symlink(entry.path(), folder / relative);
        }
    }
    for (const auto& [file, bytes] : changed) writeText((folder / file).string(), bytes);
    return folder;
}

struct BrokenPicture {
    const char* script;
    const char* picture;
    // Cut in half (the header still tells its size), or scrambled from its
    // first byte (nothing tells its size but the catalogue).
    bool scrambled;
    // What the trace shows only once the room is done.
    const char* done;
};

void PrintTo(const BrokenPicture& b, std::ostream* os) {
    *os << b.script << " with " << b.picture << (b.scrambled ? " scrambled" : " cut short");
}

class RoomWithABrokenPicture : public Runner,
                               public ::testing::WithParamInterface<BrokenPicture> {};

TEST_P(RoomWithABrokenPicture, StillPlaysToItsEnd) {
    const BrokenPicture& c = GetParam();
    std::string bytes = readText(assetDir() + "/" + c.picture);
    ASSERT_GT(bytes.size(), 100u);
    if (c.scrambled) {
        for (char& b : bytes) b = static_cast<char>(b ^ 0x5a);
    } else {
        bytes.resize(bytes.size() / 2);
    }
    const fs::path folder = assetsWith(std::string("assets-") + c.picture, {{c.picture, bytes}});
    const Outcome o = velmora({"--headless", "--script", scriptsDir() + "/" + c.script, "--assets",
                               folder.string(), "--seed", "3"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err.rfind(std::string("velmora: warning: unreadable file: ") + c.picture + " (", 0),
              0u)
        << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    const auto trace = lines(o.out);
    const long broken =
        find(trace, {R"("type":"missing")", (std::string(R"("file":")") + c.picture + "\"").c_str(),
                     R"("why":")"});
    EXPECT_NE(broken, -1);
    EXPECT_EQ(find(trace, {R"("type":"missing")"}, broken + 1), -1) << "nothing else is missing";
    EXPECT_NE(find(trace, {c.done}), -1) << c.script << " did not reach its end";
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, RoomWithABrokenPicture,
    ::testing::Values(
        BrokenPicture{"house-1.vms", "BedRoom_DustBin_Obj_1.png", false,
                      R"("whichLevelSelected":2)"},
        BrokenPicture{"house-2.vms", "Fire-extinguisher1.png", true, R"("whichLevelSelected":3)"},
        BrokenPicture{"house-3.vms", "BathRoom_ant_spray.png", false, R"("whichLevelSelected":4)"},
        BrokenPicture{"house-4.vms", "LivingRoom_DustBinObj_1.png", true,
                      R"("whichLevelSelected":5)"},
        BrokenPicture{"house-5.vms", "garbage_colleter.png", false,
                      R"("file":"cheer_Pindrel_Sorvak_1.mp3")"},
        BrokenPicture{"school-6.vms", "cleaning_towel.png", true, R"("WhichLevel":7)"},
        BrokenPicture{"school-7.vms", "Spondge.png", false, R"("file":"starTouch.mp3")"},
        BrokenPicture{"school-8.vms", "Lab_glass.png", true, R"("whichLevelSelected":9)"},
        BrokenPicture{"school-9.vms", "PCView_Tool1.png", true, R"("whichLevelSelected":10)"},
        BrokenPicture{"school-10.vms", "Library_Dirt_1.png", false,
                      "successSparkle_fullScreen.plist"}),
    [](const ::testing::TestParamInfo<BrokenPicture>& room) {
        std::string id = room.param.script;
        id = id.substr(0, id.find('.'));
        std::replace(id.begin(), id.end(), '-', '_');
        return id;
    });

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
        const std::string state = std::string(R"("type":"state","scene":")") + road.endScene + "\"";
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
    const auto plays = [&](const char* prefix) {
        const std::string fragment = std::string(R"("op":"play","file":")") + prefix;
        return std::count_if(trace.begin() + hidden, trace.begin() + bedroom,
                             [&](const std::string& l) { return l.find(fragment) != l.npos; });
    };
    EXPECT_EQ(plays("appreciation_"), 10);
    EXPECT_EQ(plays("CompleteParticle_"), 11);
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);
    EXPECT_NE(find(trace, {R"("type":"state","scene":"BedRoomCleaningViewPlay")"}, bedroom), -1);
}

// School level 6 played whole: the classroom's button opens its hidden
// objects without a fade, ten finds, the hand-over to the classroom without
// a fade, every task with its sounds, the end celebration with the next
// button shown, and the next button's road through the between-levels
// screen to the bus's hidden objects with 7 in both level globals; twice,
// the same.
TEST_F(Runner, SchoolSixScriptPlaysTheClassroomToTheBusesHiddenObjects) {
    const Outcome o = velmora(headless(scriptsDir() + "/school-6.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const std::vector<long> scenes = sceneOrder(
        trace, {R"("name":"LevelScreenSC","fade":0})", R"("name":"HiddenObject","fade":0})",
                R"("name":"SchoolCleaning","fade":0})", R"("name":"Loading_AD","fade":0})",
                R"("name":"HiddenObject","fade":1})"});
    ASSERT_EQ(scenes.size(), 5u) << o.out;
    ASSERT_NE(scenes.back(), -1) << o.out;
    expectNoSceneBetween(trace, scenes);
    EXPECT_EQ(find(trace, {R"("type":"scene")"}, scenes.back() + 1), -1);
    EXPECT_EQ(playsBetween(trace, "CompleteParticle_", scenes[1], scenes[2]), 10) << "ten finds";
    // The classroom's set-up brings the towel before its scene is shown.
    const long cleaning = scenes[2] - 1;
    const long leaving = scenes[3];
    // Ten tools come (the towel twice), nine go (the chair leg never does);
    // two popups open and close; ten pieces drop; the loops of the towel
    // (twice), the sponge, the duster, the dust cleaner, the vacuum and the
    // paint; sixteen bursts (two bags, the leg, two stitches, seven globe
    // pieces, three dusty spots, the crack); an appreciation for each but
    // the last piece of litter and the vacuum; the celebration.
    const StageSound stages[] = {{"panel_come.mp3", 10},     {"exit_sfx.mp3", 9},
                                 {"popup_open.mp3", 2},      {"popup_close.mp3", 2},
                                 {"item_dust.mp3", 10},      {"towel_clean.mp3", 2},
                                 {"rubbing_soap.mp3", 1},    {"towel_use.mp3", 2},
                                 {"dryer_new.mp3", 1},       {"Dravik_color_paint.mp3", 1},
                                 {"ParticleSound2.mp3", 16}, {"vac_snd_", 27},
                                 {"Claping.mp3", 1},         {"cheer.mp3", 1}};
    for (const StageSound& s : stages) {
        EXPECT_EQ(playsBetween(trace, s.sound, cleaning, leaving), s.count) << s.sound;
    }
    const long end = find(trace,
                          {R"("type":"state","scene":"SchoolCleaning")", R"("WhichLevel":6)",
                           R"("whichLevelSelected":0)"},
                          scenes[2]);
    ASSERT_NE(end, -1) << o.out;
    EXPECT_TRUE(showsNextButton(trace[static_cast<std::size_t>(end)], "next_btn.png"));
    EXPECT_NE(find(trace,
                   {R"("type":"state","scene":"HiddenObject")", R"("whichLevelSelected":7)",
                    R"("WhichLevel":7)"},
                   scenes[4]),
              -1);
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);

    const Outcome again = velmora(headless(scriptsDir() + "/school-6.vms"));
    EXPECT_EQ(again.out, o.out) << "the same seed plays the same game";
}

// School level 7 played whole: the bus's hidden objects, the hand-over
// without a fade, every outside and inside task with its sounds, two colours
// for the bus, then the next button (shown from the start) through the
// between-levels screen to the chemistry lab's hidden objects with 8 chosen.
TEST_F(Runner, SchoolSevenScriptPlaysTheBusToTheChemistryLabsHiddenObjects) {
    const Outcome o = velmora(headless(scriptsDir() + "/school-7.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const std::vector<long> scenes = sceneOrder(
        trace, {R"("name":"LevelScreenSC","fade":0})", R"("name":"HiddenObject","fade":0})",
                R"("name":"BusCleaning","fade":0})", R"("name":"Loading_AD","fade":0})",
                R"("name":"HiddenObjectViewPlay","fade":1})"});
    ASSERT_EQ(scenes.size(), 5u) << o.out;
    ASSERT_NE(scenes.back(), -1) << o.out;
    expectNoSceneBetween(trace, scenes);
    EXPECT_EQ(playsBetween(trace, "CompleteParticle_", scenes[1], scenes[2]), 10) << "ten finds";
    const long bus = scenes[2] - 1;
    const long leaving = scenes[3];
    // Thirteen tools come (the sponge at the set-up); the rinse, the three
    // cables, the ten pieces of litter; bursts at four cracks, the wiper
    // piece, two screws and four puddles, two tyres, the seat, six cuts and
    // two coats of paint; the two popups and the inside open and close.
    const StageSound stages[] = {
        {"panel_come.mp3", 10},     {"exit_sfx.mp3", 9},        {"shower.mp3", 1},
        {"Change_Sound.mp3", 1},    {"cable_repair.mp3", 3},    {"item_dust.mp3", 10},
        {"ParticleSound1.mp3", 11}, {"ParticleSound2.mp3", 11}, {"popup_open.mp3", 3},
        {"popup_close.mp3", 3},     {"starTouch.mp3", 2},       {"woosh.mp3", 2}};
    for (const StageSound& s : stages) {
        EXPECT_EQ(playsBetween(trace, s.sound, bus, leaving), s.count) << s.sound;
    }
    for (const char* loop :
         {"rubbing_soap.mp3", "cream.mp3", "air-pump.mp3", "Tobren_Screw_Fitting.mp3",
          "electric.mp3", "towel_use.mp3", "salting.mp3"}) {
        EXPECT_GE(playsBetween(trace, loop, bus, leaving), 1) << loop;
    }
    const long end =
        find(trace, {R"("type":"state","scene":"BusCleaning")", R"("WhichLevel":7)"}, scenes[2]);
    ASSERT_NE(end, -1) << o.out;
    const std::string& state = trace[static_cast<std::size_t>(end)];
    const std::size_t body = state.find(R"("image":"bus4SL7.png")");
    ASSERT_NE(body, state.npos) << "the second colour on the bus";
    EXPECT_TRUE(showsNextButton(state, "next_btn.png"));
    EXPECT_NE(
        find(trace,
             {R"("type":"state","scene":"HiddenObjectViewPlay")", R"("whichLevelSelected":8)"},
             scenes[4]),
        -1);
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);
}

// House level 1 played whole: the hidden objects, every task of the bedroom
// with its sounds, the cheer, the next button and the road through the
// between-levels screen to the next level's hidden objects; twice, the same.
TEST_F(Runner, HouseOneScriptPlaysTheBedroomToTheNextLevel) {
    const Outcome o = velmora(headless(scriptsDir() + "/house-1.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const std::vector<long> scenes = sceneOrder(
        trace, {R"("name":"LevelScreenHC","fade":0})", R"("name":"HiddenObjectViewPlay","fade":0})",
                R"("name":"BedRoomCleaningViewPlay","fade":0.5})",
                R"("name":"Loading_AD","fade":0})", R"("name":"HiddenObjectViewPlay","fade":1})"});
    ASSERT_EQ(scenes.size(), 5u) << o.out;
    ASSERT_NE(scenes.back(), -1) << o.out;
    expectNoSceneBetween(trace, scenes);
    EXPECT_EQ(playsBetween(trace, "appreciation_", scenes[1], scenes[2]), 10) << "ten finds";
    // Trash, toys, balls (popup in and out), sewing, mirror and lamp, mop,
    // dust, the cheer; rubbing sounds are paced, so at least one of each.
    const StageSound stages[] = {{"trash_in_place.mp3", 10}, {"put_items.mp3", 8},
                                 {"pop_up_open.mp3", 1},     {"pop_13.mp3", 30},
                                 {"pop_up_close.mp3", 1},    {"NeedleSew.mp3", 4},
                                 {"CreamApply.mp3", 2},      {"cheer_Pindrel_Sorvak_1.mp3", 1}};
    for (const StageSound& s : stages) {
        EXPECT_EQ(playsBetween(trace, s.sound, scenes[2], scenes[3]), s.count) << s.sound;
    }
    EXPECT_GE(playsBetween(trace, "mopClean.mp3", scenes[2], scenes[3]), 1);
    EXPECT_GE(playsBetween(trace, "DustToolClean.mp3", scenes[2], scenes[3]), 1);
    // The dump at the bedroom's end: level 2 next, the next button shown.
    const long dump = find(
        trace, {R"("type":"state","scene":"BedRoomCleaningViewPlay")", R"("whichLevelSelected":2)"},
        scenes[2]);
    ASSERT_NE(dump, -1);
    EXPECT_TRUE(showsNextButton(trace[static_cast<std::size_t>(dump)]));
    EXPECT_NE(
        find(trace,
             {R"("type":"state","scene":"HiddenObjectViewPlay")", R"("whichLevelSelected":2)"},
             scenes[4]),
        -1);
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);

    const Outcome again = velmora(headless(scriptsDir() + "/house-1.vms"));
    EXPECT_EQ(again.out, o.out) << "the same seed plays the same game";
}

// House level 2 played from its level button: the kitchen's hidden objects,
// the hand-over, every task of the kitchen with its sounds, the cheer, level
// 3 next and the next button shown.
TEST_F(Runner, HouseTwoScriptPlaysTheKitchenToItsLevelEnd) {
    const Outcome o = velmora(headless(scriptsDir() + "/house-2.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const std::vector<long> scenes = sceneOrder(
        trace, {R"("name":"LevelScreenHC","fade":0})", R"("name":"HiddenObjectViewPlay","fade":0})",
                R"("name":"KitchenCleaningViewPlay","fade":0.5})"});
    ASSERT_EQ(scenes.size(), 3u) << o.out;
    ASSERT_NE(scenes.back(), -1) << o.out;
    expectNoSceneBetween(trace, scenes);
    EXPECT_EQ(find(trace, {R"("type":"scene")"}, scenes.back() + 1), -1) << "the kitchen stays";
    const long end = static_cast<long>(trace.size());
    EXPECT_EQ(playsBetween(trace, "appreciation_", scenes[1], scenes[2]), 10) << "ten finds";
    // The fire's crackle, trash, the two popups in and out, the tap turned
    // on and off for each dish, the vinegar and the wet cloth, the soda's two
    // shakes, the plates, the cheer; rubbing sounds are paced, so at least
    // one of each.
    const StageSound stages[] = {
        {"fire place.mp3", 1},  {"trash_in_place.mp3", 10}, {"pop_up_open.mp3", 2},
        {"tapButton.mp3", 6},   {"pop_up_close.mp3", 2},    {"LiquidDrop.mp3", 2},
        {"Salt shaker.mp3", 2}, {"PlatesDrop.mp3", 8},      {"cheer_Pindrel_Sorvak_1.mp3", 1}};
    for (const StageSound& s : stages) {
        EXPECT_EQ(playsBetween(trace, s.sound, scenes[2], end), s.count) << s.sound;
    }
    for (const char* rubbing : {"fireextinguishertwice.mp3", "DustToolClean.mp3",
                                "Cleaning Sponge.mp3", "Tap_water.mp3"}) {
        EXPECT_GE(playsBetween(trace, rubbing, scenes[2], end), 1) << rubbing;
    }
    EXPECT_EQ(playsBetween(trace, "tool_back_to_place.mp3", scenes[2], end), 0) << "no drop sound";
    const long dump = find(
        trace, {R"("type":"state","scene":"KitchenCleaningViewPlay")", R"("whichLevelSelected":3)"},
        scenes[2]);
    ASSERT_NE(dump, -1);
    EXPECT_TRUE(showsNextButton(trace[static_cast<std::size_t>(dump)]));
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);
}

// School level 8 played from launch: the school's level screen, the
// chemistry lab's hidden objects, the hand-over, every task of the lab with
// its sounds, the cheer, level 9 next and the next button shown.
TEST_F(Runner, SchoolEightScriptPlaysTheChemistryLabToItsLevelEnd) {
    const Outcome o = velmora(headless(scriptsDir() + "/school-8.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const std::vector<long> scenes = sceneOrder(
        trace, {R"("name":"LevelScreenSC","fade":0})", R"("name":"HiddenObjectViewPlay","fade":0})",
                R"("name":"ChemistryLabViewPlay","fade":0.5})"});
    ASSERT_EQ(scenes.size(), 3u) << o.out;
    ASSERT_NE(scenes.back(), -1) << o.out;
    expectNoSceneBetween(trace, scenes);
    EXPECT_EQ(find(trace, {R"("type":"scene")"}, scenes.back() + 1), -1) << "the lab stays";
    const long end = static_cast<long>(trace.size());
    EXPECT_EQ(playsBetween(trace, "appreciation_", scenes[1], scenes[2]), 10) << "ten finds";
    // The three popups open, two of them close with a sound; three shakes
    // and the burst; the crackle; the pours of the glass, the four tubes and
    // the pen; the piece and the glue; the cheer. Rubbing sounds are paced,
    // so at least one of each.
    const StageSound stages[] = {{"pop_up_open.mp3", 3},
                                 {"pop_up_close.mp3", 2},
                                 {"bowl_mix_new.mp3", 3},
                                 {"fireworkblst.mp3", 1},
                                 {"fire place.mp3", 1},
                                 {"LiquidDrop.mp3", 6},
                                 {"1.glass.mp3", 1},
                                 {"CreamApply.mp3", 1},
                                 {"tool_back_to_place.mp3", 20},
                                 {"cheer_Pindrel_Sorvak_1.mp3", 1}};
    for (const StageSound& s : stages) {
        EXPECT_EQ(playsBetween(trace, s.sound, scenes[2], end), s.count) << s.sound;
    }
    for (const char* rubbing :
         {"fireextinguishertwice.mp3", "Cleaning Sponge.mp3", "DustToolClean.mp3", "1_spray.mp3"}) {
        EXPECT_GE(playsBetween(trace, rubbing, scenes[2], end), 1) << rubbing;
    }
    EXPECT_GE(playsBetween(trace, "Electric zap 2.mp3", scenes[2], end), 3) << "three wires";
    // Seven tasks end with a burst at the room's centre, two at the glued
    // piece, one at the mixing beaker and one at the pen; each burst cheers
    // once.
    EXPECT_EQ(playsBetween(trace, "appreciation_", scenes[2], end), 11);
    const long dump = find(
        trace, {R"("type":"state","scene":"ChemistryLabViewPlay")", R"("whichLevelSelected":9)"},
        scenes[2]);
    ASSERT_NE(dump, -1);
    EXPECT_TRUE(showsNextButton(trace[static_cast<std::size_t>(dump)]));
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);
}

// House level 3 played from its level button: the bathroom's hidden
// objects, the hand-over, every task of the bathroom with its sounds, the
// cheer, level 4 next and the next button shown.
TEST_F(Runner, HouseThreeScriptPlaysTheBathroomToItsLevelEnd) {
    const Outcome o = velmora(headless(scriptsDir() + "/house-3.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const std::vector<long> scenes = sceneOrder(
        trace, {R"("name":"LevelScreenHC","fade":0})", R"("name":"HiddenObjectViewPlay","fade":0})",
                R"("name":"BathRoomCleaningViewPlay","fade":0.5})"});
    ASSERT_EQ(scenes.size(), 3u) << o.out;
    ASSERT_NE(scenes.back(), -1) << o.out;
    expectNoSceneBetween(trace, scenes);
    EXPECT_EQ(find(trace, {R"("type":"scene")"}, scenes.back() + 1), -1) << "the bathroom stays";
    const long end = static_cast<long>(trace.size());
    EXPECT_EQ(playsBetween(trace, "appreciation_", scenes[1], scenes[2]), 10) << "ten finds";
    // Ants, basin and bulb popups in and out, the glass, the shelf, the
    // basin crack and the floor cracks, the cheer; rubbing sounds are paced,
    // so at least one of each.
    const StageSound stages[] = {{"1_spray.mp3", 3},     {"SqueeseSound.mp3", 3},
                                 {"pop_up_open.mp3", 2}, {"pop_up_close.mp3", 2},
                                 {"1.glass.mp3", 5},     {"put_items.mp3", 4},
                                 {"CreamApply.mp3", 3},  {"cheer_Pindrel_Sorvak_1.mp3", 1}};
    for (const StageSound& s : stages) {
        EXPECT_EQ(playsBetween(trace, s.sound, scenes[2], end), s.count) << s.sound;
    }
    EXPECT_GE(playsBetween(trace, "mopClean.mp3", scenes[2], end), 1);
    EXPECT_GE(playsBetween(trace, "Cleaning Sponge.mp3", scenes[2], end), 3);
    const long dump =
        find(trace,
             {R"("type":"state","scene":"BathRoomCleaningViewPlay")", R"("whichLevelSelected":4)"},
             scenes[2]);
    ASSERT_NE(dump, -1);
    EXPECT_TRUE(showsNextButton(trace[static_cast<std::size_t>(dump)]));
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);
}

// The house played on through the next buttons from launch: levels 1 to 3
// whole, each handed to the next by its next button and the between-levels
// screen, to level 4's hidden objects.
TEST_F(Runner, HouseOneToThreeScriptPlaysOnThroughTheNextButtons) {
    const Outcome o = velmora(headless(scriptsDir() + "/house-1-3.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const std::vector<long> scenes = sceneOrder(
        trace, {R"("name":"LevelScreenHC","fade":0})", R"("name":"HiddenObjectViewPlay","fade":0})",
                R"("name":"BedRoomCleaningViewPlay","fade":0.5})",
                R"("name":"Loading_AD","fade":0})", R"("name":"HiddenObjectViewPlay","fade":1})",
                R"("name":"KitchenCleaningViewPlay","fade":0.5})",
                R"("name":"Loading_AD","fade":0})", R"("name":"HiddenObjectViewPlay","fade":1})",
                R"("name":"BathRoomCleaningViewPlay","fade":0.5})",
                R"("name":"Loading_AD","fade":0})", R"("name":"HiddenObjectViewPlay","fade":1})"});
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

// House level 4 played from its level button: the living room's hidden
// objects, the hand-over, every task of the living room with its sounds, the
// cheer, level 5 next and the next button shown.
TEST_F(Runner, HouseFourScriptPlaysTheLivingRoomToItsNextButton) {
    const Outcome o = velmora(headless(scriptsDir() + "/house-4.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const std::vector<long> scenes = sceneOrder(
        trace, {R"("name":"LevelScreenHC","fade":0})", R"("name":"HiddenObjectViewPlay","fade":0})",
                R"("name":"LivingRoomCleaningViewPlay","fade":0.5})"});
    ASSERT_EQ(scenes.size(), 3u) << o.out;
    ASSERT_NE(scenes.back(), -1) << o.out;
    expectNoSceneBetween(trace, scenes);
    EXPECT_EQ(find(trace, {R"("type":"scene")"}, scenes.back() + 1), -1) << "the room stays";
    const long end = static_cast<long>(trace.size());
    EXPECT_EQ(playsBetween(trace, "appreciation_", scenes[1], scenes[2]), 10) << "ten finds";
    // Litter, things, both popups in and out, screws out and in, wires out
    // and in, the ants, the soil, the cheer; rubbing sounds are paced, so at
    // least one of each.
    const StageSound stages[] = {{"trash_in_place.mp3", 10},
                                 {"put_items.mp3", 3},
                                 {"pop_up_open.mp3", 2},
                                 {"pop_up_close.mp3", 2},
                                 {"single_screw_effect.mp3", 8},
                                 {"Electric zap 2.mp3", 4},
                                 {"1_spray.mp3", 2},
                                 {"SqueeseSound.mp3", 2},
                                 {"SandDrop.mp3", 1},
                                 {"cheer_Pindrel_Sorvak_1.mp3", 1}};
    for (const StageSound& s : stages) {
        EXPECT_EQ(playsBetween(trace, s.sound, scenes[2], end), s.count) << s.sound;
    }
    for (const char* rubbing : {"mopClean.mp3", "air_vaccum.mp3", "DustToolClean.mp3"}) {
        EXPECT_GE(playsBetween(trace, rubbing, scenes[2], end), 1) << rubbing;
    }
    const long dump = find(
        trace,
        {R"("type":"state","scene":"LivingRoomCleaningViewPlay")", R"("whichLevelSelected":5)"},
        scenes[2]);
    ASSERT_NE(dump, -1);
    EXPECT_TRUE(showsNextButton(trace[static_cast<std::size_t>(dump)]));
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);
}

// House level 5 played from its level button: the backyard's hidden
// objects, the hand-over, all nineteen stages with their sounds, the cheer
// with the pot's watering, no next level and no next button.
TEST_F(Runner, HouseFiveScriptPlaysTheBackyardToItsLastCelebration) {
    const Outcome o = velmora(headless(scriptsDir() + "/house-5.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const std::vector<long> scenes = sceneOrder(
        trace, {R"("name":"LevelScreenHC","fade":0})", R"("name":"HiddenObjectViewPlay","fade":0})",
                R"("name":"BackyardCleaningViewPlay","fade":0.5})"});
    ASSERT_EQ(scenes.size(), 3u) << o.out;
    ASSERT_NE(scenes.back(), -1) << o.out;
    expectNoSceneBetween(trace, scenes);
    EXPECT_EQ(find(trace, {R"("type":"scene")"}, scenes.back() + 1), -1) << "the backyard stays";
    const long end = static_cast<long>(trace.size());
    EXPECT_EQ(playsBetween(trace, "appreciation_", scenes[1], scenes[2]), 10) << "ten finds";
    // Leaves (raked, poured), the bin, three popups in and out, planks,
    // screws, cement, sand and water on the wheel and in the pot, the wheel,
    // the seed, the cheer; the cobwebs' brushing is paced, so at least one.
    const StageSound stages[] = {{"LeafRusstle.mp3", 2},         {"trash_in_place.mp3", 1},
                                 {"pop_up_open.mp3", 3},         {"Planksound.mp3", 2},
                                 {"single_screw_effect.mp3", 4}, {"pop_up_close.mp3", 3},
                                 {"cementApply.mp3", 4},         {"SandDrop.mp3", 2},
                                 {"Tap_water.mp3", 2},           {"WheelSound.mp3", 1},
                                 {"put_items.mp3", 1},           {"cheer_Pindrel_Sorvak_1.mp3", 1}};
    for (const StageSound& s : stages) {
        EXPECT_EQ(playsBetween(trace, s.sound, scenes[2], end), s.count) << s.sound;
    }
    EXPECT_GE(playsBetween(trace, "DustToolClean.mp3", scenes[2], end), 1);
    // The cheer comes with the pot's watering, before the last celebration.
    const long cheer = find(trace, {R"("file":"cheer_Pindrel_Sorvak_1.mp3")"}, scenes[2]);
    ASSERT_NE(cheer, -1);
    EXPECT_NE(find(trace, {R"("file":"Tap_water.mp3")"}, cheer), -1);
    EXPECT_EQ(find(trace, {R"("file":"put_items.mp3")"}, cheer), -1);
    // The dump at the end: no next level written, the next button away.
    const long dump =
        find(trace,
             {R"("type":"state","scene":"BackyardCleaningViewPlay")", R"("whichLevelSelected":5)",
              R"("image":"UI_next.png","x":10000,"y":10000)"},
             scenes[2]);
    EXPECT_NE(dump, -1) << o.out;
    EXPECT_EQ(find(trace, {R"("whichLevelSelected":6)"}), -1);
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);

    const Outcome again = velmora(headless(scriptsDir() + "/house-5.vms"));
    EXPECT_EQ(again.out, o.out) << "the same seed plays the same game";
}

// School level 10 played from launch: the library's hidden objects, the
// hand-over, all fifteen stages with their sounds, the last celebration with
// no cheer, no next level and the next button hidden and moved away.
TEST_F(Runner, SchoolTenScriptPlaysTheLibraryToItsLastCelebration) {
    const Outcome o = velmora(headless(scriptsDir() + "/school-10.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const std::vector<long> scenes = sceneOrder(
        trace, {R"("name":"SelectionScreen","fade":0})", R"("name":"LevelScreenSC","fade":0})",
                R"("name":"HiddenObjectViewPlay","fade":0})",
                R"("name":"LibraryCleaningViewPlay","fade":0.5})"});
    ASSERT_EQ(scenes.size(), 4u) << o.out;
    ASSERT_NE(scenes.back(), -1) << o.out;
    expectNoSceneBetween(trace, scenes);
    EXPECT_EQ(find(trace, {R"("type":"scene")"}, scenes.back() + 1), -1) << "the library stays";
    const long room = scenes.back();
    const long end = static_cast<long>(trace.size());
    EXPECT_EQ(playsBetween(trace, "appreciation_", scenes[2], room), 10) << "ten finds";
    // Litter, books and map pieces put in place, both popups in and out, the
    // cover, the page turn and the closed book, the door opened and swung
    // shut, both hinges; brushing, mopping and the roll are paced, so at
    // least one of each; the tools let go short of their targets come home.
    const StageSound stages[] = {{"trash_in_place.mp3", 10},
                                 {"put_items.mp3", 19},
                                 {"pop_up_open.mp3", 2},
                                 {"pop_up_close.mp3", 2},
                                 {"Book Open.mp3", 3},
                                 {"DoorOpen.mp3", 2},
                                 {"single_screw_effect.mp3", 2},
                                 {"tool_back_to_place.mp3", 6},
                                 {"cheer_Pindrel_Sorvak_1.mp3", 0}};
    for (const StageSound& s : stages) {
        EXPECT_EQ(playsBetween(trace, s.sound, room, end), s.count) << s.sound;
    }
    for (const char* paced : {"DustToolClean.mp3", "mopClean.mp3"}) {
        EXPECT_GE(playsBetween(trace, paced, room, end), 1) << paced;
    }
    EXPECT_GE(playsBetween(trace, "paper_open.mp3", room, end), 8) << "cover, six edges, roll";
    // The dump at the end: no next level written, the next button away.
    const long dump =
        find(trace,
             {R"("type":"state","scene":"LibraryCleaningViewPlay")", R"("whichLevelSelected":10)",
              R"("image":"UI_next.png","x":1000,"y":1000)"},
             room);
    ASSERT_NE(dump, -1) << o.out;
    EXPECT_FALSE(showsNextButton(trace[static_cast<std::size_t>(dump)]));
    EXPECT_NE(trace[static_cast<std::size_t>(dump)].find("successSparkle_fullScreen.plist"),
              std::string::npos);
    EXPECT_EQ(find(trace, {R"("whichLevelSelected":11)"}), -1);
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);
}

// The whole house's scene changes, as house-all.vms plays it: the house's
// level screen, each level's hidden objects and room on through the next
// buttons, then the back key's fade to the world screen.
std::vector<const char*> houseRoad() {
    std::vector<const char*> order = {R"("name":"LevelScreenHC","fade":0})",
                                      R"("name":"HiddenObjectViewPlay","fade":0})"};
    const char* rooms[] = {R"("name":"BedRoomCleaningViewPlay","fade":0.5})",
                           R"("name":"KitchenCleaningViewPlay","fade":0.5})",
                           R"("name":"BathRoomCleaningViewPlay","fade":0.5})",
                           R"("name":"LivingRoomCleaningViewPlay","fade":0.5})",
                           R"("name":"BackyardCleaningViewPlay","fade":0.5})"};
    for (const char* room : rooms) {
        order.push_back(room);
        if (room == rooms[4]) break;
        order.push_back(R"("name":"Loading_AD","fade":0})");
        order.push_back(R"("name":"HiddenObjectViewPlay","fade":1})");
    }
    order.push_back(R"("name":"SelectionScreen","fade":0.5})");
    return order;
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

// A room played from its level button to its end, as its trace shows it:
// the level screen, the hidden objects, the room after the hand-over's fade
// with no scene after it, and the ten finds in between. Answers where each
// of the three scenes begins.
std::vector<long> roomRoad(const std::vector<std::string>& trace, const std::string& levelScreen,
                           const std::string& room) {
    const std::string first = R"("name":")" + levelScreen + R"(","fade":0})";
    const std::string last = R"("name":")" + room + R"(","fade":0.5})";
    const std::vector<long> scenes = sceneOrder(
        trace, {first.c_str(), R"("name":"HiddenObjectViewPlay","fade":0})", last.c_str()});
    EXPECT_EQ(scenes.size(), 3u);
    if (scenes.size() != 3u || scenes.back() == -1) return {};
    expectNoSceneBetween(trace, scenes);
    EXPECT_EQ(find(trace, {R"("type":"scene")"}, scenes.back() + 1), -1) << room << " stays";
    EXPECT_EQ(playsBetween(trace, "appreciation_", scenes[1], scenes[2]), 10) << "ten finds";
    return scenes;
}

// School level 9 played from its level button: the playground's hidden
// objects, the hand-over, every task of the playground with its sounds, the
// cheer, level 10 next and the next button shown.
TEST_F(Runner, SchoolNineScriptPlaysThePlaygroundToItsLevelEnd) {
    const Outcome o = velmora(headless(scriptsDir() + "/school-9.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const std::vector<long> scenes = roomRoad(trace, "LevelScreenSC", "PlaygroundCleaningViewPlay");
    ASSERT_FALSE(scenes.empty()) << o.out;
    const long end = static_cast<long>(trace.size());
    // Ten trash into the bins, two hisses a pump, six board pieces set (the
    // only drop sounds: a release plays none), one sticker chosen, the
    // cheer, and popups that open by their scale alone; rubbing sounds are
    // paced, so at least one of each.
    const StageSound stages[] = {{"trash_in_place.mp3", 10},        {"air_pump.mp3", 6},
                                 {"tool_back_to_place.mp3", 6},     {"button_tap_new.mp3", 1},
                                 {"cheer_Pindrel_Sorvak_1.mp3", 1}, {"pop_up_open.mp3", 0}};
    for (const StageSound& s : stages) {
        EXPECT_EQ(playsBetween(trace, s.sound, scenes[2], end), s.count) << s.sound;
    }
    for (const char* rubbing :
         {"mop.mp3", "paint_brush.mp3", "Cleaning Sponge.mp3", "Shower.mp3"}) {
        EXPECT_GE(playsBetween(trace, rubbing, scenes[2], end), 1) << rubbing;
    }
    const long dump = find(
        trace,
        {R"("type":"state","scene":"PlaygroundCleaningViewPlay")", R"("whichLevelSelected":10)"},
        scenes[2]);
    ASSERT_NE(dump, -1);
    EXPECT_TRUE(showsNextButton(trace[static_cast<std::size_t>(dump)]));
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);
}

// The school's scenes from its level screen on, as its rooms hand on through
// their next buttons: the classroom and the bus open with HiddenObject, the
// lab, the playground and the library with the panel's scene, each room but
// the first after the between-levels screen and its scene's fade.
std::vector<const char*> schoolRoad() {
    return {R"("name":"LevelScreenSC","fade":0})",
            R"("name":"HiddenObject","fade":0})",
            R"("name":"SchoolCleaning","fade":0})",
            R"("name":"Loading_AD","fade":0})",
            R"("name":"HiddenObject","fade":1})",
            R"("name":"BusCleaning","fade":0})",
            R"("name":"Loading_AD","fade":0})",
            R"("name":"HiddenObjectViewPlay","fade":1})",
            R"("name":"ChemistryLabViewPlay","fade":0.5})",
            R"("name":"Loading_AD","fade":0})",
            R"("name":"HiddenObjectViewPlay","fade":1})",
            R"("name":"PlaygroundCleaningViewPlay","fade":0.5})",
            R"("name":"Loading_AD","fade":0})",
            R"("name":"HiddenObjectViewPlay","fade":1})",
            R"("name":"LibraryCleaningViewPlay","fade":0.5})"};
}

// The first state record of the scene between the two lines; -1 when none.
long stateBetween(const std::vector<std::string>& trace, const char* scene, long from, long to) {
    const std::string fragment = std::string(R"("type":"state","scene":")") + scene + "\"";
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
