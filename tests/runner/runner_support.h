// Runs the velmora command as a tester would (a child process with its exit
// status, standard output and standard error) and plays scripts in process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace runner_testing {

struct Outcome {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out, err;
};

// Runs the velmora executable with the arguments.
Outcome velmora(const std::vector<std::string>& args);
// Runs any program with the arguments.
Outcome program(const std::string& path, const std::vector<std::string>& args);

// A fresh file path under the test's temporary folder.
std::string tempPath(const std::string& name);
void writeText(const std::string& path, const std::string& text);
std::string readText(const std::string& path);

// The generated stand-in assets, the shipped scripts' folder.
std::string assetDir();
std::string scriptsDir();

// Plays script text in process on the game with the generated assets;
// answers the trace. `ok` tells whether it ran to its end.
std::string playInProcess(const std::string& text, std::uint32_t seed, bool* ok = nullptr,
                          std::string* error = nullptr);

// The trace's lines.
std::vector<std::string> lines(const std::string& text);

// A script file written from the text, under the test's temporary folder.
std::string script(const std::string& text);
// The arguments that play the script headless on the stand-in assets with
// seed 3, the trace on standard output.
std::vector<std::string> headless(const std::string& scriptPath);

// The stand-in assets in a folder of their own, every file a link to the
// built one but those given, written with the bytes given.
std::filesystem::path assetsWith(const std::string& name,
                                 const std::map<std::string, std::string>& changed);

// --- reading a trace -----------------------------------------------------------

// The index of the first line holding every fragment, from `from` on; -1
// when none does.
long find(const std::vector<std::string>& trace, const std::vector<const char*>& fragments,
          long from = 0);

// The trace fragment that starts the scene's state record.
std::string stateOf(const char* scene);

// The lines of the scene changes, each found after the one before; -1 for
// one that never comes.
std::vector<long> sceneOrder(const std::vector<std::string>& trace,
                             const std::vector<const char*>& scenes);

// How often the file starts playing between the two lines.
long playsBetween(const std::vector<std::string>& trace, const char* file, long from, long to);

// Each scene change follows the one before with none between.
void expectNoSceneBetween(const std::vector<std::string>& trace, const std::vector<long>& scenes);

// A sound a stretch of the trace plays so many times (or at least so many,
// where the rows say so).
struct StageSound {
    const char* sound;
    long count;
};

// Whether the state record draws the next button (the panel's, unless
// another picture is named).
bool showsNextButton(const std::string& state, const std::string& image = "UI_next.png");
// Whether the state record puts that button inside the 768 x 1024 design
// window, where a child can see it.
bool nextButtonOnScreen(const std::string& state, const std::string& image = "UI_next.png");

// The suites that run the velmora command on the stand-in assets (skipped
// when they are not built).
class Runner : public ::testing::Test {
  protected:
    void SetUp() override {
        if (assetDir().empty()) GTEST_SKIP() << "the stand-in assets are not built";
    }
};

}  // namespace runner_testing
