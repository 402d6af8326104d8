#include "host/cli/runner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "app/app_entry.h"
#include "app/globals.h"
#include "engine/media/asset_source.h"
#include "host/headless/driver.h"
#include "host/headless/script.h"
#include "host/headless/trace.h"

namespace cli {

namespace {

int failure(std::ostream& err, const std::string& what) {
    err << "velmora: " << what << '\n';
    return kExitFailure;
}

}  // namespace

int runHeadless(const Options& options, std::ostream& out, std::ostream& err,
                const ScreenshotWriter& screenshot) {
    if (options.script.empty()) return failure(err, "--headless needs --script FILE");

    // The whole script is read first: a bad line runs nothing.
    std::string error;
    bool readFailed = false;
    const std::optional<script::Script> commands = script::load(options.script, error, readFailed);
    if (!commands) {
        if (readFailed) return failure(err, error);
        err << error << '\n';
        return kExitScriptError;
    }

    if (options.assets.empty()) return failure(err, "no asset folder: give --assets DIR");
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assets, ec)) {
        const bool exists = std::filesystem::exists(options.assets, ec);
        return failure(err, "asset folder " + options.assets +
                                (exists ? " is not a folder" : " does not exist") +
                                " (build the velmora_assets target or give --assets DIR)");
    }

    std::ofstream file;
    if (!options.trace.empty()) {
        file.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!file) {
            return failure(err,
                           "cannot write trace " + options.trace + ": " + std::strerror(errno));
        }
    }
    std::ostream& traceOut = options.trace.empty() ? out : file;
    trace::Writer writer(traceOut);

    const eng::Size2 frame = options.frame.value_or(eng::Size2{1080, 1920});
    headless::Options o;
    o.framePixels = frame;
    o.seed = options.seed;
    o.shutdown = &velmora_app_shutdown;
    o.assets = std::make_unique<eng::FolderAssetSource>(options.assets);

    resetGlobals();
    headless::Driver driver(&velmora_app_init, std::move(o));
    if (!driver.launched()) {
        writer.flush(driver);
        return failure(err, "the game did not launch");
    }

    script::Hooks hooks;
    if (screenshot) {
        hooks.screenshot = [&](const std::string& shot, std::string& why) {
            return screenshot(driver.renderer().last, frame, shot, why);
        };
    }
    const script::Result result = script::run(*commands, driver, writer, hooks);
    if (!result.ok) {
        writer.flush(driver);
        return failure(err, result.error);
    }
    if (!options.screenshot.empty()) {
        if (!hooks.screenshot) return failure(err, "screenshots need the desktop build");
        std::string why;
        if (!hooks.screenshot(options.screenshot, why)) {
            return failure(err, "screenshot " + options.screenshot + ": " + why);
        }
    }
    // The end of the process destroys the application object, which ends
    // the music: that belongs in the record too.
    velmora_app_shutdown();
    writer.flush(driver);
    if (!writer.ok()) return failure(err, "cannot write the trace");
    return kExitOk;
}

}  // namespace cli
