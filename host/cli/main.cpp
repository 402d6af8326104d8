// velmora: the game on the desktop, or headless playing an input script.
#include <exception>
#include <iostream>
#include <string>

#include "host/cli/options.h"
#include "host/cli/runner.h"

#if VELMORA_HAVE_DESKTOP
#include "host/desktop/desktop_main.h"
#include "host/desktop/offscreen.h"
#endif

namespace {

const char* const kUsage =
    "usage: velmora [--assets DIR] [--seed N] [--frame WxH] [--script FILE] [--screenshot FILE]\n"
    "       velmora --headless --script FILE [--trace FILE] [--assets DIR] [--seed N]\n"
    "               [--frame WxH] [--screenshot FILE]\n";

int run(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return cli::kExitOk;
        }
    }
    std::string error;
    std::optional<cli::Options> options = cli::parse(argc, argv, error);
    if (!options) {
        std::cerr << "velmora: " << error << " (see velmora --help)\n";
        return cli::kExitFailure;
    }
#ifdef VELMORA_DEFAULT_ASSET_DIR
    if (options->assets.empty()) options->assets = VELMORA_DEFAULT_ASSET_DIR;
#endif
    if (!options->headless) {
#if VELMORA_HAVE_DESKTOP
        return desktop::run(*options);
#else
        std::cerr << "velmora: the desktop host is not built; run headless with "
                     "velmora --headless --script FILE\n";
        return cli::kExitFailure;
#endif
    }
    cli::ScreenshotWriter screenshot;
#if VELMORA_HAVE_DESKTOP
    screenshot = &desktop::writeScreenshot;
#endif
    return cli::runHeadless(*options, std::cout, std::cerr, screenshot);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "velmora: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "velmora: unexpected failure\n";
    }
    return cli::kExitFailure;
}
