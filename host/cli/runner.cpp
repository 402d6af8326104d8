/*
 * Plays a script through the game without a window and turns the outcome into an exit status. The
 * order in runHeadless keeps failures cheap: the script is read and the asset folder and
 * screenshot path are tried before the trace file is opened, and the globals are reset before the
 * driver launches the game. The other functions are the steps around that launch, which pass
 * problems on as text, as an empty result or as a status. finishScript decides how a run ends, and
 * its order determines what the trace still records.
 */
#include "host/cli/runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <system_error>

#include "app/app_entry.h"
#include "app/globals.h"
#include "engine/media/asset_source.h"
#include "engine/media/assets.h"
#include "host/cli/asset_check.h"
#include "host/headless/trace.h"

namespace cli {

int fail(std::ostream& err, const std::string& what) {
    err << "velmora: " << what << '\n';
    return kExitFailure;
}

// On success status is left untouched, so the caller sets it to kExitOk beforehand. A bad line is
// printed without the "velmora:" prefix, since its message already starts with the file and line.
std::optional<script::Script> readScript(const std::string& path, std::ostream& err, int& status) {
    std::string error;
    bool readFailed = false;
    std::optional<script::Script> commands = script::load(path, error, readFailed);
    if (commands) return commands;
    if (readFailed) {
        status = fail(err, error);
    } else {
        err << error << '\n';
        status = kExitScriptError;
    }
    return std::nullopt;
}

std::string unwritableProblem(const std::string& path) {
    if (path.empty()) return {};
    struct stat st {};
    // Asked before the open, because O_CREAT makes the path exist either way and only a file made
    // here may be unlinked.
    const bool existed = ::stat(path.c_str(), &st) == 0;
    int code = 0;
    if (existed && S_ISDIR(st.st_mode)) {
        code = EISDIR;
    } else {
        // Opened without truncating, and without waiting on a pipe, so that
        // the check changes nothing; a file it made is taken away again.
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd < 0) {
            // A named pipe that nobody reads ends up here with ENXIO, as O_NONBLOCK makes the open
            // fail instead of waiting.
            code = errno;
        } else {
            ::close(fd);
            if (!existed) ::unlink(path.c_str());
        }
    }
    return code == 0 ? std::string() : "cannot write " + path + ": " + std::strerror(code);
}

// The first problem found is the one reported. The trace path is not tried here; openTrace reports
// that one.
std::string startProblem(const Options& options) {
    if (std::string why = assetFolderProblem(options.assets); !why.empty()) return why;
    if (std::string why = unwritableProblem(options.screenshot); !why.empty()) {
        return "screenshot " + options.screenshot + ": " + why;
    }
    return {};
}

bool tracesToOutput(const std::string& path) {
    return path.empty() || path == "-";
}

bool openTrace(const std::string& path, std::ofstream& file, std::ostream& err) {
    if (tracesToOutput(path)) return true;
    // Truncates at once, so an earlier trace of that name is gone even when the launch then fails.
    file.open(path, std::ios::binary | std::ios::trunc);
    if (file) return true;
    fail(err, "cannot write trace " + path + ": " + std::strerror(errno));
    return false;
}

std::string missingFileWarning(const std::string& file, const std::string& why) {
    if (!why.empty()) return "velmora: warning: unreadable file: " + file + " (" + why + ")";
    return "velmora: warning: missing or unreadable file: " + file;
}

headless::Options launchOptions(const Options& options, eng::Size2 framePixels, std::ostream& err) {
    // A picture that cannot be drawn keeps its catalogued size, so that what
    // a child must touch keeps its place.
    eng::Assets::instance().setCatalogueSizes(&cataloguedPictureSize);
    headless::Options o;
    // Keeps a reference to err, so the stream must outlive the driver that receives these options.
    o.missing = [&err](const std::string& file, const std::string& why) {
        err << missingFileWarning(file, why) << '\n';
    };
    o.framePixels = framePixels;
    o.seed = options.seed;
    o.shutdown = &velmora_app_shutdown;
    o.assets = std::make_unique<eng::FolderAssetSource>(options.assets);
    return o;
}

int lastScreenshot(const std::string& file, const script::Hooks& hooks, std::ostream& err) {
    if (file.empty()) return kExitOk;
    if (!hooks.screenshot) return fail(err, "screenshots need the desktop build");
    std::string why;
    if (!hooks.screenshot(file, why)) return fail(err, "screenshot " + file + ": " + why);
    return kExitOk;
}

int finishScript(const script::Result& result, const Options& options, headless::Driver& driver,
                 trace::Writer& writer, const script::Hooks& hooks, std::ostream& err) {
    if (!result.ok) {
        writer.flush(driver);
        return fail(err, result.error);
    }
    // The picture comes before the shutdown, while the application that drew the frame still
    // exists.
    if (const int status = lastScreenshot(options.screenshot, hooks, err); status != kExitOk) {
        return status;
    }
    // The end of the process destroys the application object, which ends
    // the music: that belongs in the record too.
    velmora_app_shutdown();
    writer.flush(driver);
    // Asked only after the last flush, so that an error in writing the final lines also fails the
    // run.
    if (!writer.ok()) return fail(err, "cannot write the trace");
    return kExitOk;
}

int runHeadless(const Options& options, std::ostream& out, std::ostream& err,
                const ScreenshotWriter& screenshot) {
    if (options.script.empty()) return fail(err, "--headless needs --script FILE");
    int status = kExitOk;
    const std::optional<script::Script> commands = readScript(options.script, err, status);
    if (!commands) return status;
    if (const std::string why = startProblem(options); !why.empty()) return fail(err, why);

    // Declared before the writer and the driver, and so destroyed after both. It stays unopened
    // when the trace goes to out.
    std::ofstream file;
    if (!openTrace(options.trace, file, err)) return kExitFailure;
    trace::Writer writer(tracesToOutput(options.trace) ? out : file);

    // Without --frame a headless run uses 1080 by 1920, not the window's kWindowFrame.
    const eng::Size2 frame = options.frame.value_or(eng::Size2{1080, 1920});
    resetGlobals();
    headless::Driver driver(&velmora_app_init, launchOptions(options, frame, err));
    if (!driver.launched()) {
        // What was recorded up to the failed launch still reaches the trace.
        writer.flush(driver);
        return fail(err, "the game did not launch");
    }

    script::Hooks hooks;
    // Without a writer the hook stays empty, which lastScreenshot reports as a failure. The lambda
    // refers to locals of this function, so the hooks must not be kept beyond it.
    if (screenshot) {
        hooks.screenshot = [&](const std::string& shot, std::string& why) {
            return screenshot(driver.renderer().last, frame, shot, why);
        };
    }
    return finishScript(script::run(*commands, driver, writer, hooks), options, driver, writer,
                        hooks, err);
}

}  // namespace cli
