// The game installed as a user installs it: into a prefix of its own, from
// where it finds its assets by itself and plays a script from another
// folder; VELMORA_ASSETS and --assets choose another folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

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
