// The asset folder as the command checks it at start: a wrong one is one
// line and status 1; one with a few files missing plays and warns.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string_view>

#include "app/app_entry.h"
#include "app/globals.h"
#include "engine/media/asset_source.h"
#include "host/cli/asset_check.h"
#include "host/headless/driver.h"
#include "host/headless/script.h"
#include "host/headless/trace.h"
#include "tests/runner/runner_support.h"
#include "tests/stand_in_assets.h"

namespace assets {
const std::vector<std::string_view>& catalogNames();
}

namespace {

using namespace runner_testing;
namespace fs = std::filesystem;

// The pictures the game asks for and finds missing, playing `text` on
// the folder.
std::set<std::string> missingPictures(const std::string& folder, const std::string& text,
                                      std::string& scene) {
    std::string why;
    const auto parsed = script::parse(text, "first.vms", why);
    EXPECT_TRUE(parsed) << why;
    std::ostringstream out;
    trace::Writer writer(out);
    resetGlobals();
    headless::Options o;
    o.shutdown = &velmora_app_shutdown;
    o.assets = std::make_unique<eng::FolderAssetSource>(folder);
    headless::Driver driver(&velmora_app_init, std::move(o));
    EXPECT_TRUE(script::run(*parsed, driver, writer).ok);
    scene = driver.sceneName();
    std::set<std::string> names;
    for (const headless::Event& e : driver.events()) {
        if (e.type == headless::Event::Type::Missing && e.name.ends_with(".png")) {
            names.insert(e.name);
        }
    }
    return names;
}

// The list the start-up check holds is what the loading and title screens
// really show: the loading screen's pictures are those it misses in an
// empty folder; the title screen's, those it misses when only the loading
// screen's are there. Every one of them is catalogued.
TEST(AssetFolder, TheFirstScreensFilesAreThePicturesTheyShow) {
    if (assetDir().empty()) GTEST_SKIP() << "the stand-in assets are not built";
    const std::string empty = tempPath("empty-assets");
    fs::create_directories(empty);
    std::string scene;
    const std::set<std::string> loading = missingPictures(empty, "wait 9\n", scene);
    EXPECT_EQ(scene, "Loading_Screen");

    const std::string onlyLoading = tempPath("loading-assets");
    std::vector<std::string> others;
    for (std::string_view name : assets::catalogNames()) {
        if (name.ends_with(".png") && !loading.count(std::string(name))) others.emplace_back(name);
    }
    stand_in_assets::linkWithFolders(onlyLoading, {}, others);
    const std::set<std::string> title =
        missingPictures(onlyLoading, "wait 9\ntap 393 287\nwait 4\n", scene);
    EXPECT_EQ(scene, "MainScreen");

    std::set<std::string> shown = loading;
    shown.insert(title.begin(), title.end());
    const std::vector<std::string>& listed = cli::firstScreenFiles();
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), shown);
    const auto& catalogue = assets::catalogNames();
    for (const std::string& name : listed) {
        EXPECT_NE(std::find(catalogue.begin(), catalogue.end(), name), catalogue.end()) << name;
    }
    fs::remove_all(empty);
    fs::remove_all(onlyLoading);
}

// The source folder (the catalogue, no pictures), an empty folder, and the
// stand-ins less one picture of the loading screen: each is one line that
// counts what is missing, names one file and the folder, and nothing runs.
TEST(AssetFolder, AFolderWithoutTheFirstScreensFilesIsOneLineAndStatus1) {
    if (assetDir().empty()) GTEST_SKIP() << "the stand-in assets are not built";
    const std::string empty = tempPath("empty-assets");
    fs::create_directories(empty);
    const std::string lacking = tempPath("lacking-assets");
    stand_in_assets::linkWithFolders(lacking, {}, {"Loading_play.png"});
    const std::string total = std::to_string(assets::catalogNames().size());
    struct Case {
        std::string folder;
        std::string missing;
    };
    const Case cases[] = {
        {VELMORA_SOURCE_ASSETS, total},
        {empty, total},
        {lacking, "1"},
    };
    const std::string scriptPath = tempPath("play.vms");
    writeText(scriptPath, "wait 1\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const Outcome o = velmora({"--headless", "--script", scriptPath, "--assets", c.folder});
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_EQ(o.err.rfind("velmora: asset folder " + c.folder + " lacks " + c.missing +
                                  " of the " + total + " catalogued files, ",
                              0),
                  0u)
            << o.err;
        EXPECT_NE(o.err.find(".png among them, which the first screens need"), std::string::npos)
            << o.err;
    }
    fs::remove_all(empty);
    fs::remove_all(lacking);
}

}  // namespace
