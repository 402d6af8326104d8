// The menus and the classroom as a child sees them, from headless
// screenshots at the design size: what the game draws over or around a
// picture leaves it readable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "tests/desktop/desktop_support.h"

namespace {

namespace fs = std::filesystem;
using namespace desktop_test;

const std::string kExe = VELMORA_EXE;
const std::string kAssets = VELMORA_TEST_ASSETS;
const std::string kScripts = VELMORA_SCRIPTS_DIR;

// At 768 x 1024 a screenshot pixel is a design point (y up).
Rgba atDesign(const Picture& shot, float x, float y) {
    return shot.at(static_cast<int>(x), static_cast<int>(1024.f - y));
}

// Away from edges and lettering, which scaling blends with their neighbours.
bool flatAround(const Picture& art, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const Rgba n = art.at(x + dx, y + dy);
            if (n.a < 255 || distance(n, art.at(x, y)) > 8) return false;
        }
    }
    return true;
}

// A picture centred at (x, y), drawn at `scale` and turned `rotation`
// degrees clockwise.
struct Placed {
    const char* file;
    float x, y, scale;
    float rotation = 0;
};

// The share of a picture's flat opaque pixels that the screen shows in
// their own colour where the picture is placed.
double shownShare(const Picture& shot, const Picture& art, const Placed& p) {
    const float turn = p.rotation * std::numbers::pi_v<float> / 180.f;
    const float c = std::cos(turn), s = std::sin(turn);
    long opaque = 0, shown = 0;
    for (int y = 1; y < art.h - 1; y += 2) {
        for (int x = 1; x < art.w - 1; x += 2) {
            const Rgba a = art.at(x, y);
            if (a.a < 255 || !flatAround(art, x, y)) continue;
            ++opaque;
            const float ox = (x + 0.5f - art.w / 2.f) * p.scale;
            const float oy = (art.h / 2.f - y - 0.5f) * p.scale;
            if (distance(atDesign(shot, p.x + ox * c + oy * s, p.y - ox * s + oy * c), a) <= 24) {
                ++shown;
            }
        }
    }
    return opaque == 0 ? 0 : static_cast<double>(shown) / static_cast<double>(opaque);
}

class MenuScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::path(::testing::TempDir()) / ("velmora_menu_screens_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir_, ec);
    }
    // Plays `script` headless at the design size; answers its screenshots.
    std::vector<Picture> play(const std::string& script, const std::vector<std::string>& shots) {
        const fs::path file = dir_ / "script.vms";
        std::ofstream(file) << script;
        const std::string err = (dir_ / "stderr.txt").string();
        EXPECT_EQ(shell(quoted(kExe) + " --headless --frame 768x1024 --seed 1 --script " +
                        quoted(file.string()) + " --assets " + quoted(kAssets) + " --trace " +
                        quoted((dir_ / "trace.jsonl").string()) + " 2>" + quoted(err)),
                  0)
            << readFile(err);
        std::vector<Picture> out;
        for (const std::string& s : shots) {
            auto p = readPng((dir_ / s).string());
            EXPECT_TRUE(p) << s;
            out.push_back(p ? *p : Picture{});
        }
        return out;
    }
    std::string shot(const char* name) { return "screenshot " + (dir_ / name).string() + "\n"; }
    Picture art(const char* file) {
        auto p = readPng(kAssets + "/" + file);
        EXPECT_TRUE(p) << file;
        return p ? *p : Picture{};
    }
    void expectSeenWhole(const Picture& shot, const std::vector<Placed>& whole) {
        for (const Placed& p : whole) {
            const double share = shownShare(shot, art(p.file), p);
            EXPECT_GE(share, 0.98) << p.file << " is partly hidden";
            std::cout << p.file << ": " << share * 100 << " % seen\n";
        }
    }
    fs::path dir_;
};

// From the loading screen on: its bar full with the car at its end, the
// title screen, then the house's and the school's level screens.
TEST_F(MenuScreens, EveryButtonAndBarIsSeenWhole) {
    const std::string toSigns = "wait 9\n" + shot("loading.png") + "tap 393 287\nwait 5\n" +
                                shot("title.png") + "tap 627 114\nwait 5\n";
    // The level screens have no way back: one run each.
    auto shots = play(toSigns + "tap 384 890\nwait 2\n" + shot("house.png"),
                      {"loading.png", "title.png", "house.png"});
    const auto schoolShots =
        play(toSigns + "tap 384 450\nwait 2\n" + shot("school.png"), {"school.png"});
    ASSERT_EQ(shots.size(), 3u);
    shots.push_back(schoolShots.at(0));
    for (const Picture& p : shots) ASSERT_EQ(p.w, 768);
    const Picture &loading = shots[0], &title = shots[1];

    struct Screen {
        const Picture& shot;
        std::vector<Placed> whole;
    };
    constexpr float kButtons[5][2] = {{145, 723}, {377, 654}, {611, 723}, {146, 447}, {611, 444}};
    std::vector<Placed> house, school;
    const std::string levelNames[2][5] = {
        {"Level1HC.png", "Level2HC.png", "Level3HC.png", "Level4HC.png", "Level5HC.png"},
        {"Level1SCL.png", "Level2SCL.png", "Level3SCL.png", "Level4SCL.png", "Level5SCL.png"}};
    for (int i = 0; i < 5; ++i) {
        house.push_back({levelNames[0][i].c_str(), kButtons[i][0], kButtons[i][1], 1});
        school.push_back({levelNames[1][i].c_str(), kButtons[i][0], kButtons[i][1], 1});
    }
    const Screen screens[] = {
        {loading, {{"Loading_progress-top.png", 385, 445, 1}}},
        // The play button rolls in at 0.8 and carries its label at its middle.
        {title, {{"Play.png", 627.3f, 114.4f, 0.8f}}},
        {shots[2], house},
        {shots[3], school},
    };
    for (const Screen& s : screens) expectSeenWhole(s.shot, s.whole);

    // The bar is full: its two ends show its own colour, the car at its
    // right end included.
    const Picture bar = art("Loading_progress-top.png");
    for (float x : {160.f, 385.f - 90, 612.f}) {
        EXPECT_LE(distance(atDesign(loading, x, 440), bar.at(bar.w / 2, 2)), 24)
            << "bar at x " << x << ": " << describe(atDesign(loading, x, 440));
    }

    // The play button's own name, in white, shows below its label.
    int ink = 0;
    for (float y = 114 - 97.6f + 10; y < 114 - 97.6f + 45; ++y) {
        for (float x = 627 - 60; x < 627 + 60; ++x) {
            if (distance(atDesign(title, x, y), Rgba{255, 255, 255}) <= 60) ++ink;
        }
    }
    EXPECT_GT(ink, 60) << "the play button's name is not seen";
}

// The classroom, played by school level 6's script: at its first task, with
// its bar up beside the towel in the tray, and at the end celebration, with
// the next button pulsing beside the particles.
TEST_F(MenuScreens, TheClassroomsButtonsAndBarAreSeenWhole) {
    const std::string level = readFile(kScripts + "/school-6.vms");
    const std::size_t firstTask = level.find("# Task 1:");
    const std::size_t celebration = level.find("\ndump\n");
    ASSERT_NE(firstTask, std::string::npos);
    ASSERT_NE(celebration, std::string::npos);
    const auto shots =
        play(level.substr(0, firstTask) + shot("task1.png") +
                 level.substr(firstTask, celebration + 1 - firstTask) + shot("end.png") + "dump\n",
             {"task1.png", "end.png"});
    ASSERT_EQ(shots.size(), 2u);
    ASSERT_EQ(shots[0].w, 768);

    // The next button's scale at the shot, from the state record beside it.
    const std::string trace = readFile((dir_ / "trace.jsonl").string());
    std::smatch next;
    ASSERT_TRUE(
        std::regex_search(trace, next, std::regex(R"("image":"next_btn.png"[^}]*"sx":([0-9.]+))")));
    const float nextScale = std::stof(next[1]);
    EXPECT_GE(nextScale, 0.9f);

    const std::vector<Placed> buttons = {{"level_btn.png", 53, 965, 1},
                                         {"more_games.png", 153, 965, 1}};
    std::vector<Placed> first = buttons, end = buttons;
    first.push_back({"Progress-bar-back.png", 26, 742, 1, 90});
    end.push_back({"next_btn.png", 687, 965, nextScale});
    expectSeenWhole(shots[0], first);
    expectSeenWhole(shots[1], end);
}

}  // namespace
