// The game installed as a user installs it: into a prefix of its own, from
// where it finds its assets by itself and plays a script from another
// folder; VELMORA_ASSETS and --assets choose another folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <regex>

#include "tests/runner/runner_support.h"

namespace {

using namespace runner_testing;
namespace fs = std::filesystem;

TEST(Install, TheInstalledGamePlaysAScriptFromAnotherFolder) {
    const fs::path prefix = tempPath("prefix");
    const Outcome install =
        program(VELMORA_CMAKE, {"--install", VELMORA_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    const std::string exe = (prefix / "bin" / "velmora").string();
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "velmora" / "assets" / "main_bg.png"));
    EXPECT_TRUE(fs::exists(prefix / "share" / "doc" / "Velmora" / "README.md"));
#if VELMORA_HAVE_DESKTOP
    // The desktop's menu entry runs the installed command and names its
    // icon, which is a PNG.
    const std::string entry = readText((prefix / "share/applications/velmora.desktop").string());
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nExec=velmora\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=velmora\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos) << entry;
    const std::string icon =
        readText((prefix / "share/icons/hicolor/128x128/apps/velmora.png").string());
    EXPECT_EQ(icon.substr(0, 8), "\x89PNG\r\n\x1a\n");
#endif
    // The scripts and their README, and a README whose installed paths are
    // there.
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/velmora/scripts/README.md"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/velmora/scripts/house-1.vms"));
    const std::string readme = readText((prefix / "share/doc/Velmora/README.md").string());
    const std::regex installedPath(R"(`PREFIX/([^` ]+)`)");
    int paths = 0;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), installedPath);
         it != std::sregex_iterator(); ++it, ++paths) {
        const std::string path = (*it)[1];
#if !VELMORA_HAVE_DESKTOP
        if (path.find("applications/") != std::string::npos || path.find("icons/") != path.npos) {
            continue;
        }
#endif
        EXPECT_TRUE(fs::exists(prefix / path)) << path;
    }
    EXPECT_GE(paths, 6) << readme;

    // The script from a folder of its own, the prefix moved after install.
    const fs::path moved = tempPath("moved");
    fs::rename(prefix, moved);
    const fs::path scripts = tempPath("scripts");
    fs::create_directories(scripts);
    fs::copy_file(scriptsDir() + "/title.vms", scripts / "title.vms");
    const std::string movedExe = (moved / "bin" / "velmora").string();
    const Outcome played = program(
        movedExe, {"--headless", "--script", (scripts / "title.vms").string(), "--seed", "3"});
    EXPECT_EQ(played.status, 0) << played.err;
    // An installed room script plays to its end from the installed folder.
    const Outcome room = program(movedExe, {"--headless", "--script",
                                            (moved / "share/velmora/scripts/hidden-1.vms").string(),
                                            "--seed", "3", "--trace", "/dev/null"});
    EXPECT_EQ(room.status, 0) << room.err;
    EXPECT_EQ(room.err, "");
    EXPECT_EQ(played.err, "");
    EXPECT_NE(played.out.find(R"("type":"scene","name":"MainScreen")"), std::string::npos);
    EXPECT_EQ(played.out.find(R"("type":"missing")"), std::string::npos);

    const Outcome version = program(movedExe, {"--version"});
    EXPECT_EQ(version.out, "velmora " VELMORA_VERSION "\n");

    // The environment overrides the installed folder, and --assets both.
    const fs::path empty = tempPath("empty");
    fs::create_directories(empty);
    ::setenv("VELMORA_ASSETS", empty.c_str(), 1);
    const Outcome fromEnvironment =
        program(movedExe, {"--headless", "--script", (scripts / "title.vms").string()});
    const Outcome fromOption =
        program(movedExe, {"--headless", "--script", (scripts / "title.vms").string(), "--seed",
                           "3", "--assets", (moved / "share/velmora/assets").string()});
    ::unsetenv("VELMORA_ASSETS");
    EXPECT_EQ(fromEnvironment.status, 1);
    EXPECT_EQ(fromEnvironment.err.rfind("velmora: asset folder " + empty.string() + " lacks ", 0),
              0u)
        << fromEnvironment.err;
    EXPECT_EQ(fromOption.status, 0) << fromOption.err;
    EXPECT_EQ(fromOption.out, played.out);

    fs::remove_all(moved);
    fs::remove_all(scripts);
    fs::remove_all(empty);
}

}  // namespace
