#include "tests/runner/runner_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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

std::string tempPath(const std::string& name) {
    static std::atomic<int> counter{0};
    return ::testing::TempDir() + "velmora_runner_" + std::to_string(::getpid()) + "_" +
           std::to_string(counter++) + "_" + name;
}

void writeText(const std::string& path, const std::string& text) {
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
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::dup2(in, 0);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    Outcome o;
    int status = 0;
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
        if (ok) *ok = false;
        if (error) *error = why;
        return {};
    }
    std::ostringstream out;
    trace::Writer writer(out);
    resetGlobals();
    headless::Options o;
    o.seed = seed;
    o.shutdown = &velmora_app_shutdown;
    o.assets = std::make_unique<eng::FolderAssetSource>(assetDir());
    headless::Driver driver(&velmora_app_init, std::move(o));
    const script::Result r = script::run(*parsed, driver, writer);
    velmora_app_shutdown();
    writer.flush(driver);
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

}  // namespace runner_testing
