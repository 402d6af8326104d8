/*
 * Starts programs as child processes and collects their exit status and output, plays script text
 * against the game inside the test process, and searches the resulting traces. A typical test
 * writes a script to a temporary file, builds the headless arguments, runs the command and splits
 * its output into lines. The search helpers then work on indexes into those lines, so one result
 * can serve as the start of the next search. The in-process path skips the child and returns the
 * trace text directly.
 */
#include "tests/runner/runner_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/app_entry.h"
#include "app/globals.h"
#include "engine/media/asset_source.h"
#include "host/headless/driver.h"
#include "host/headless/script.h"
#include "host/headless/trace.h"
#include "tests/stand_in_assets.h"

namespace runner_testing {

// The process id keeps test processes running side by side apart, and the atomic counter keeps
// calls within one process apart. Only the name is made; no file is created.
std::string tempPath(const std::string& name) {
    static std::atomic<int> counter{0};
    return ::testing::TempDir() + "velmora_runner_" + std::to_string(::getpid()) + "_" +
           std::to_string(counter++) + "_" + name;
}

void writeText(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so a child started afterwards
    // reads the complete text.
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Outcome program(const std::string& path, const std::vector<std::string>& args) {
    const std::string outFile = tempPath("stdout"), errFile = tempPath("stderr");
    std::vector<std::string> all{path};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers refer to the strings in `all`, which must stay unchanged and alive until the
    // exec.
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // With /dev/null as standard input, a program that reads it gets end of file instead of
        // waiting on the terminal.
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::dup2(in, 0);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    Outcome o;
    int status = 0;
    // A failed fork or death by a signal leaves the status at -1, while a program that could not
    // be executed shows as 127.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        o.status = WEXITSTATUS(status);
    }
    o.out = readText(outFile);
    o.err = readText(errFile);
    ::unlink(outFile.c_str());
    ::unlink(errFile.c_str());
    return o;
}

Outcome velmora(const std::vector<std::string>& args) {
    return program(VELMORA_EXE, args);
}

std::string assetDir() {
    return stand_in_assets::folder();
}

std::string scriptsDir() {
    return VELMORA_SCRIPTS_DIR;
}

std::string playInProcess(const std::string& text, std::uint32_t seed, bool* ok,
                          std::string* error) {
    std::string why;
    const auto parsed = script::parse(text, "inline.vms", why);
    if (!parsed) {
        // A parse failure returns before the globals are reset or the game is started.
        if (ok) *ok = false;
        if (error) *error = why;
        return {};
    }
    std::ostringstream out;
    trace::Writer writer(out);
    // Globals outlive a play within one process, so they are reset for a second play to give the
    // same trace as the first.
    resetGlobals();
    headless::Options o;
    o.seed = seed;
    o.shutdown = &velmora_app_shutdown;
    o.assets = std::make_unique<eng::FolderAssetSource>(assetDir());
    headless::Driver driver(&velmora_app_init, std::move(o));
    const script::Result r = script::run(*parsed, driver, writer);
    // Shutting down before the flush lets the records of the shutdown, such as the end of the
    // music, into the returned trace.
    velmora_app_shutdown();
    writer.flush(driver);
    // A script that fails midway still returns the trace it wrote up to there.
    if (ok) *ok = r.ok;
    if (error) *error = r.error;
    return out.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::string script(const std::string& text) {
    const std::string path = tempPath("play.vms");
    writeText(path, text);
    return path;
}

// The order matters to callers: one test replaces the asset folder by its index, 4.
std::vector<std::string> headless(const std::string& scriptPath) {
    return {"--headless", "--script", scriptPath, "--assets", assetDir(), "--seed", "3"};
}

std::filesystem::path assetsWith(const std::string& name,
                                 const std::map<std::string, std::string>& changed) {
    namespace fs = std::filesystem;
    const fs::path folder = tempPath(name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& entry : fs::recursive_directory_iterator(assetDir())) {
        const fs::path relative = fs::relative(entry.path(), assetDir());
        if (entry.is_directory()) {
            // Folders are made for real, not linked, so that a changed file in a subfolder lands
            // here and not among the built assets.
            fs::create_directories(folder / relative);
        } else if (!changed.count(relative.string())) {
            // Changed files get no link, because writing through one would overwrite the built
            // asset.
            fs::create_symlink(entry.path(), folder / relative);
        }
    }
    for (const auto& [file, bytes] : changed) writeText((folder / file).string(), bytes);
    return folder;
}

long find(const std::vector<std::string>& trace, const std::vector<const char*>& fragments,
          long from) {
    for (long i = from; i < static_cast<long>(trace.size()); ++i) {
        bool all = true;
        for (const char* f : fragments) all = all && trace[i].find(f) != std::string::npos;
        if (all) return i;
    }
    return -1;
}

std::string stateOf(const char* scene) {
    return std::string(R"("type":"state","scene":")") + scene + "\"";
}

// The search stops at the first miss, so the result can be shorter than `scenes`: if the second of
// three is missing, it holds two entries, the last -1. Callers therefore check both the size and
// the last entry.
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

long playsBetween(const std::vector<std::string>& trace, const char* file, long from, long to) {
    // The closing quote is left off so that a prefix works: "appreciation_" counts every file
    // whose name starts with it. The line at `to` is not counted.
    const std::string fragment = std::string(R"("op":"play","file":")") + file;
    return std::count_if(trace.begin() + from, trace.begin() + to,
                         [&](const std::string& l) { return l.find(fragment) != l.npos; });
}

void expectNoSceneBetween(const std::vector<std::string>& trace, const std::vector<long>& scenes) {
    for (std::size_t i = 1; i < scenes.size(); ++i) {
        EXPECT_EQ(find(trace, {R"("type":"scene")"}, scenes[i - 1] + 1), scenes[i]) << i;
    }
}

namespace {

// The node record of the button's picture in the state record; empty when
// the record draws no such picture.
std::string buttonRecord(const std::string& state, const std::string& image) {
    const auto next = state.find(R"("image":")" + image + "\"");
    if (next == std::string::npos) return {};
    // The record is cut from the image key to the next closing brace, so only fields written after
    // the image can be found in it.
    return state.substr(next, state.find('}', next) - next);
}

// The number after `"key":` in the node record; NaN when it is not there.
double field(const std::string& record, const std::string& key) {
    const auto at = record.find("\"" + key + "\":");
    if (at == std::string::npos) return std::nan("");
    // The 3 skips the two quotes and the colon: for `wx` the number starts 5 characters after the
    // match.
    return std::strtod(record.c_str() + at + key.size() + 3, nullptr);
}

}  // namespace

bool showsNextButton(const std::string& state, const std::string& image) {
    return buttonRecord(state, image).find(R"("visible":true)") != std::string::npos;
}

bool nextButtonOnScreen(const std::string& state, const std::string& image) {
    const std::string record = buttonRecord(state, image);
    const double x = field(record, "wx"), y = field(record, "wy");
    // A missing button or coordinate gives NaN, which fails these comparisons, so the answer is
    // false.
    return x >= 0 && x < 768 && y >= 0 && y < 1024;
}

}  // namespace runner_testing
