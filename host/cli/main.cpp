// velmora: the game on the desktop, or headless playing an input script.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "host/cli/asset_check.h"
#include "host/cli/options.h"
#include "host/cli/runner.h"

#if VELMORA_HAVE_DESKTOP
#include "host/desktop/desktop_main.h"
#include "host/desktop/offscreen.h"
#endif

namespace {

#ifndef VELMORA_VERSION
// Must be a string literal, because the version line joins it to its neighbours at compile time.
#define VELMORA_VERSION "unknown"
#endif

// Where the assets may stand, relative to this program's folder.
std::vector<std::string> assetCandidates() {
    // The order counts: defaultAssetFolder takes the first candidate that is a folder, so
    // installed assets win over built ones. With neither macro defined the list is empty.
    std::vector<std::string> c;
#ifdef VELMORA_INSTALLED_ASSETS
    c.push_back(VELMORA_INSTALLED_ASSETS);
#endif
#ifdef VELMORA_BUILT_ASSETS
    c.push_back(VELMORA_BUILT_ASSETS);
#endif
    return c;
}

int run(int argc, char** argv) {
    std::string error;
    std::optional<cli::Options> options = cli::parse(argc, argv, error);
    if (!options) {
        std::cerr << "velmora: " << error << " (see velmora --help)\n";
        return cli::kExitScriptError;
    }
    // Help and version are answered before any folder is looked for, so they work without assets.
    if (options->help) {
        std::cout << cli::helpText();
        return cli::kExitOk;
    }
    if (options->version) {
        std::cout << "velmora " VELMORA_VERSION "\n";
        return cli::kExitOk;
    }
    // A folder given with --assets wins; the environment is read only when there is none.
    if (options->assets.empty()) {
        options->assets = cli::defaultAssetFolder(std::getenv("VELMORA_ASSETS"),
                                                  cli::programFolder(), assetCandidates());
    }
    if (!options->headless) {
#if VELMORA_HAVE_DESKTOP
        return desktop::run(*options);
#else
        std::cerr << "velmora: the desktop host is not built; run headless with "
                     "velmora --headless --script FILE\n";
        return cli::kExitFailure;
#endif
    }
    // Without the desktop part this stays as it was made, and runHeadless is handed it all the
    // same.
    cli::ScreenshotWriter screenshot;
#if VELMORA_HAVE_DESKTOP
    screenshot = &desktop::writeScreenshot;
#endif
    return cli::runHeadless(*options, std::cout, std::cerr, screenshot);
}

}  // namespace

int main(int argc, char** argv) {
    // An exception that left main would end the process through std::terminate; here it becomes
    // one line and the failure status.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "velmora: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "velmora: unexpected failure\n";
    }
    return cli::kExitFailure;
}
