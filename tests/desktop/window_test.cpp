// The velmora command in window mode, under a virtual X display: it plays a
// script in the window and writes screenshots that show the game, and they
// match the headless ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>

#include "tests/desktop/desktop_support.h"
#include "tests/stand_in_assets.h"

namespace {

namespace fs = std::filesystem;
using desktop_test::describe;
using desktop_test::distance;
using desktop_test::Picture;
using desktop_test::quoted;
using desktop_test::readPng;
using desktop_test::Rgba;
using desktop_test::shell;

std::string readFile(const fs::path& p) {
    return desktop_test::readFile(p.string());
}

const std::string kExe = VELMORA_EXE;
const std::string kAssets = VELMORA_TEST_ASSETS;
const std::string kScripts = VELMORA_SCRIPTS_DIR;

// A top banner as tall as the window's own at 540 x 720 (50 of a phone's
// 640 dp), which squeezes the hidden-object scenes and the classroom below
// it.
constexpr int kBannerPixels = 56;
constexpr float kSqueeze = 1.f - static_cast<float>(kBannerPixels) / 720.f;

// velmora unloads the window's GL driver, where it loads one, when it
// ends, and what the driver still held then counts as leaked in sanitized
// builds, from a library LeakSanitizer can no longer name: window runs go
// without the leak check.
// The headless runs and the in-process tests keep it.
const std::string kWindowRun = "env ASAN_OPTIONS=detect_leaks=0 ";

// The colour most of a picture is painted in.
Rgba fillColour(const Picture& p) {
    std::map<std::uint32_t, int> counts;
    for (const Rgba& c : p.pixels) {
        ++counts[(static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) |
                 static_cast<std::uint32_t>(c.b)];
    }
    std::uint32_t best = 0;
    int n = -1;
    for (auto [k, v] : counts) {
        if (v > n) best = k, n = v;
    }
    return Rgba{static_cast<int>(best >> 16), static_cast<int>((best >> 8) & 0xff),
                static_cast<int>(best & 0xff), 255};
}

// The window is 540 x 720 pixels over the 768 x 1024 design.
Rgba atDesign(const Picture& p, float x, float y) {
    return p.at(static_cast<int>(x * p.w / 768.f), static_cast<int>((1024.f - y) * p.h / 1024.f));
}

struct Difference {
    double mean = 0;       // mean channel difference, 0 to 255
    double blocksOff = 0;  // share of 16 x 16 blocks whose colours differ
};

// Compares two pictures, leaving out one rectangle. Two rasterisers (the
// window's and the software one) put edges and scaled pictures' texels a
// pixel apart, so beside the mean difference the pictures are compared in
// 16 x 16 blocks: a block is off when its mean colour differs by more than 24.
Difference compare(const Picture& a, const Picture& b, int mx, int my, int mw, int mh) {
    constexpr int kBlock = 16;
    Difference d;
    long total = 0, count = 0, blocks = 0, off = 0;
    for (int by = 0; by < a.h; by += kBlock) {
        for (int bx = 0; bx < a.w; bx += kBlock) {
            long sa[3] = {0, 0, 0}, sb[3] = {0, 0, 0}, n = 0;
            for (int y = by; y < std::min(by + kBlock, a.h); ++y) {
                for (int x = bx; x < std::min(bx + kBlock, a.w); ++x) {
                    if (x >= mx && x < mx + mw && y >= my && y < my + mh) continue;
                    const Rgba p = a.at(x, y), q = b.at(x, y);
                    total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
                    sa[0] += p.r, sa[1] += p.g, sa[2] += p.b;
                    sb[0] += q.r, sb[1] += q.g, sb[2] += q.b;
                    ++n, ++count;
                }
            }
            if (n == 0) continue;
            ++blocks;
            for (int k = 0; k < 3; ++k) {
                if (std::abs(sa[k] - sb[k]) > 24 * n) {
                    ++off;
                    break;
                }
            }
        }
    }
    d.mean = static_cast<double>(total) / (3.0 * static_cast<double>(count));
    d.blocksOff = static_cast<double>(off) / static_cast<double>(blocks);
    return d;
}

class DesktopWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        // One folder per process: other runs of these tests may share the
        // temporary folder.
        dir_ = fs::path(::testing::TempDir()) /
               ("velmora_desktop_window_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "window");
        fs::create_directories(dir_ / "headless");
    }
    // A failed test's pictures stay behind to be looked at.
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_, ec);
    }
    // The menus' road: the loading screen with its bar full, the play
    // button, then the title screen once the overlay ad closed.
    fs::path writeScript(const fs::path& out) {
        const fs::path s = out / "menus.txt";
        std::ofstream f(s);
        f << "answer isIconLoaded YES\n"
          << "wait 9\n"
          << "screenshot " << (out / "loading.png").string() << "\n"
          << "tap 393 287\n"
          << "wait 4\n";
        return s;
    }
    int velmora(const std::string& args, const fs::path& out, const std::string& prefix = "") {
        return shell(prefix + quoted(kExe) + " " + args + " --assets " + quoted(kAssets) +
                     " --trace " + quoted((out / "trace.jsonl").string()) + " 2>" +
                     quoted((out / "stderr.txt").string()));
    }
    fs::path dir_;
};

TEST_F(DesktopWindow, PlaysTheMenusAndShowsThemInScreenshots) {
    const fs::path w = dir_ / "window";
    const std::string shot = (w / "title.png").string();
    ASSERT_EQ(velmora("--fast --script " + quoted(writeScript(w).string()) + " --screenshot " +
                          quoted(shot),
                      w, kWindowRun),
              0)
        << readFile(w / "stderr.txt");

    auto loading = readPng((w / "loading.png").string());
    auto title = readPng(shot);
    auto loadingBg = readPng(kAssets + "/loading-screen-bg.png");
    auto titleBg = readPng(kAssets + "/main_bg.png");
    ASSERT_TRUE(loading && title && loadingBg && titleBg);
    EXPECT_EQ(loading->w, 540);
    EXPECT_EQ(loading->h, 720);

    // The loading screen's background where only it stands.
    const Rgba bg = fillColour(*loadingBg);
    for (auto [fx, fy] : {std::pair{0.06, 0.65}, {0.06, 0.1}, {0.5, 0.97}}) {
        EXPECT_LE(distance(loading->atFraction(fx, fy), bg), 8)
            << "background at " << fx << ", " << fy << ": " << describe(loading->atFraction(fx, fy))
            << " vs " << describe(bg);
    }
    // Something of the logo and of the bar where they stand: in a small
    // square around each place, pixels that are not the background.
    struct Spot {
        const char* what;
        float x, y;
    };
    for (const Spot& s : {Spot{"logo letter g", 315, 840}, Spot{"logo letter o", 418, 835},
                          Spot{"first logo word", 371, 700}, Spot{"second logo word", 382, 576},
                          Spot{"bar", 300, 445}}) {
        int drawn = 0;
        for (float dy = -16; dy <= 16; dy += 2) {
            for (float dx = -16; dx <= 16; dx += 2) {
                if (distance(atDesign(*loading, s.x + dx, s.y + dy), bg) > 40) ++drawn;
            }
        }
        EXPECT_GT(drawn, 20) << s.what << " is not drawn";
    }

    // After the play button: the title screen's background.
    const Rgba tbg = fillColour(*titleBg);
    for (auto [fx, fy] : {std::pair{0.5, 0.02}, {0.95, 0.2}}) {
        EXPECT_LE(distance(title->atFraction(fx, fy), tbg), 8)
            << "title background at " << fx << ", " << fy << ": "
            << describe(title->atFraction(fx, fy)) << " vs " << describe(tbg);
    }
    const std::string trace = readFile(w / "trace.jsonl");
    EXPECT_TRUE(std::regex_search(trace, std::regex(R"("type":"scene".*"name":"MainScreen")")))
        << trace;
}

TEST_F(DesktopWindow, HeadlessScreenshotsMatchTheWindowsOnes) {
    const fs::path w = dir_ / "window", h = dir_ / "headless";
    ASSERT_EQ(velmora("--fast --script " + quoted(writeScript(w).string()) + " --screenshot " +
                          quoted((w / "title.png").string()),
                      w, kWindowRun),
              0)
        << readFile(w / "stderr.txt");
    // No X server at all for the headless run.
    ASSERT_EQ(velmora("--headless --frame 540x720 --script " + quoted(writeScript(h).string()) +
                          " --screenshot " + quoted((h / "title.png").string()),
                      h, "env -u DISPLAY -u WAYLAND_DISPLAY "),
              0)
        << readFile(h / "stderr.txt");

    // The window draws the host's icon ad over the title screen; headless
    // has no host to draw it. Its rectangle is in the trace.
    const std::string trace = readFile(w / "trace.jsonl");
    const std::regex icon(R"("showIconAd".*"args":\[(\d+),(\d+),(\d+),(\d+)\])");
    int ix = 0, iy = 0, iw = 0, ih = 0;
    for (auto it = std::sregex_iterator(trace.begin(), trace.end(), icon);
         it != std::sregex_iterator(); ++it) {
        if (std::stoi((*it)[3]) == 0) continue;  // the game hiding it
        ix = std::stoi((*it)[1]) - 3;
        iy = std::stoi((*it)[2]) - 3;
        iw = std::stoi((*it)[3]) + 6;
        ih = std::stoi((*it)[4]) + 6;
    }
    EXPECT_GT(iw, 6) << "the title screen shows the icon ad";

    for (const char* name : {"loading.png", "title.png"}) {
        SCOPED_TRACE(name);
        auto a = readPng((w / name).string());
        auto b = readPng((h / name).string());
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        const bool title = std::string(name) == "title.png";
        const Difference d =
            compare(*a, *b, title ? ix : 0, title ? iy : 0, title ? iw : 0, title ? ih : 0);
        EXPECT_LT(d.mean, 4.0);
        EXPECT_LT(d.blocksOff, 0.01);
        std::cout << name << ": mean difference " << d.mean << ", blocks off " << d.blocksOff * 100
                  << " %\n";
    }
}

// School level 6's road to the classroom's first task, with the towel in
// the tray: from the first find on, its touches land where the banner's
// squeeze puts what they aim at.
std::string classroomRoad(const fs::path& shot) {
    std::istringstream level(readFile(fs::path(kScripts) / "school-6.vms"));
    std::ostringstream out;
    // The window takes the script's answer as headless does.
    out << "answer bannerHeight " << kBannerPixels << "\n";
    bool squeezed = false;
    for (std::string line; std::getline(level, line);) {
        if (line.starts_with("# find 1")) squeezed = true;
        if (line.starts_with("# Task 1:")) break;
        std::istringstream words(line);
        std::string op;
        float x = 0, y = 0;
        if (squeezed && words >> op >> x >> y && op == "tap") {
            out << "tap " << x << " " << y * kSqueeze << "\n";
        } else {
            out << line << "\n";
        }
    }
    out << "screenshot " << shot.string() << "\n";
    return out.str();
}

TEST_F(DesktopWindow, TheClassroomLooksInTheWindowAsItDoesHeadless) {
    const fs::path w = dir_ / "window", h = dir_ / "headless";
    for (const fs::path& out : {w, h}) {
        std::ofstream(out / "classroom.vms") << classroomRoad(out / "classroom.png");
    }
    ASSERT_EQ(velmora("--fast --seed 1 --script " + quoted((w / "classroom.vms").string()), w,
                      kWindowRun),
              0)
        << readFile(w / "stderr.txt");
    ASSERT_EQ(velmora("--headless --frame 540x720 --seed 1 --script " +
                          quoted((h / "classroom.vms").string()),
                      h, "env -u DISPLAY -u WAYLAND_DISPLAY "),
              0)
        << readFile(h / "stderr.txt");
    for (const fs::path& out : {w, h}) {
        const std::string trace = readFile(out / "trace.jsonl");
        EXPECT_TRUE(
            std::regex_search(trace, std::regex(R"("type":"scene".*"name":"SchoolCleaning")")))
            << out << " did not reach the classroom";
    }

    auto a = readPng((w / "classroom.png").string());
    auto b = readPng((h / "classroom.png").string());
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    // The window draws the banner over the strip the squeeze leaves free;
    // headless has no host to draw it.
    const Difference d = compare(*a, *b, 0, 0, a->w, kBannerPixels + 2);
    // Some fifty pictures at the squeezed scale have many edges a pixel
    // apart, which lift the mean above the menus'; the blocks tell whether
    // anything stands elsewhere.
    EXPECT_LT(d.mean, 6.0);
    EXPECT_LT(d.blocksOff, 0.01);
    std::cout << "classroom.png: mean difference " << d.mean << ", blocks off " << d.blocksOff * 100
              << " %\n";
}

// Sounds and a font that are folders are missing files to the window too:
// the menus play to their end and the run ends as usual.
TEST_F(DesktopWindow, SoundFilesThatAreFoldersDoNotEndTheGame) {
    const fs::path w = dir_ / "window";
    const std::string assets = (dir_ / "broken-assets").string();
    stand_in_assets::linkWithFolders(assets, {"mainbg.mp3", "woosh-03.mp3", "fonts/arial.ttf"});
    const int status =
        shell(kWindowRun + quoted(kExe) + " --fast --script " + quoted(writeScript(w).string()) +
              " --assets " + quoted(assets) + " --trace " + quoted((w / "trace.jsonl").string()) +
              " 2>" + quoted((w / "stderr.txt").string()));
    EXPECT_EQ(status, 0) << readFile(w / "stderr.txt");
    const std::string trace = readFile(w / "trace.jsonl");
    EXPECT_NE(trace.find(R"("type":"missing","file":"mainbg.mp3")"), std::string::npos) << trace;
    EXPECT_TRUE(std::regex_search(trace, std::regex(R"("type":"scene".*"name":"MainScreen")")));
}

// A room's script plays to its end in the window as it does headless: its
// `expect scene` lines fail the run wherever it goes off its road.
void playsToItsEnd(const fs::path& out, const std::string& name, const char* lastScene) {
    const std::string script = kScripts + "/" + name;
    const int status = shell(kWindowRun + quoted(kExe) + " --fast --seed 1 --script " +
                             quoted(script) + " --assets " + quoted(kAssets) + " --trace " +
                             quoted((out / "trace.jsonl").string()) + " 2>" +
                             quoted((out / "stderr.txt").string()));
    EXPECT_EQ(status, 0) << readFile(out / "stderr.txt");
    EXPECT_EQ(readFile(out / "stderr.txt"), "");
    const std::string trace = readFile(out / "trace.jsonl");
    const std::string want = std::string(R"("type":"scene","name":")") + lastScene + '"';
    const std::size_t last = trace.rfind(R"("type":"scene")");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(trace.substr(last, want.size()), want) << "the last scene";
    EXPECT_EQ(trace.find(R"("type":"missing")"), std::string::npos);
}

TEST_F(DesktopWindow, HouseOnePlaysToItsEndInTheWindow) {
    playsToItsEnd(dir_ / "window", "house-1.vms", "HiddenObjectViewPlay");
}

TEST_F(DesktopWindow, SchoolEightPlaysToItsEndInTheWindow) {
    playsToItsEnd(dir_ / "window", "school-8.vms", "ChemistryLabViewPlay");
}

TEST_F(DesktopWindow, WithoutADisplayItSaysHowToRunInOneLine) {
    const fs::path out = dir_ / "window";
    const int status =
        shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + quoted(kExe) +
              " --assets " + quoted(kAssets) + " 2>" + quoted((out / "stderr.txt").string()));
    EXPECT_EQ(status, 1);
    const std::string err = readFile(out / "stderr.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_NE(err.find("xvfb-run"), std::string::npos) << err;
}

}  // namespace
