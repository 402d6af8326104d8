// Runs the velmora command as a tester would (a child process with its exit
// status, standard output and standard error) and plays scripts in process.
#pragma once

#include <string>
#include <vector>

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

}  // namespace runner_testing
