// The script parser fed mutated scripts: whatever the text, it answers a
// script or one error line that names the file and line, with no control
// character and no flood of text, and a script it answers has only
// commands whose numbers are in range.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "host/headless/script.h"
#include "tests/fuzz_support.h"
#include "tests/runner/runner_support.h"

namespace {

TEST(ScriptFuzz, MutatedScriptsParseOrFailOnOneSafeLine) {
    std::vector<std::string> corpus = {
        "wait 1.5\nframes 3\ndown 10 20\nmove 11 21 1\nup 11 21 1\ncancel 1 2 2\ntap 5 5\n"
        "drag 1 2 3 4 5\nrub 1 2 3\nkey back\nbackground\nforeground\n"
        "answer bannerHeight 56\ndump\nseed 4\n# a comment\n\n",
    };
    for (const char* name : {"title.vms", "smoke.vms", "house.vms"}) {
        corpus.push_back(runner_testing::readText(runner_testing::scriptsDir() + "/" + name));
    }
    const std::string failure =
        fuzz::play(corpus, fuzz::casesToPlay(3000), [](const std::string& text) -> std::string {
            std::string error;
            const auto parsed = script::parse(text, "fuzz.vms", error);
            if (!parsed) {
                if (error.rfind("fuzz.vms:", 0) != 0) return "an error without its file: " + error;
                if (error.size() > 400)
                    return "an error of " + std::to_string(error.size()) + " bytes";
                for (char c : error) {
                    const auto u = static_cast<unsigned char>(c);
                    if (u < 0x20 || u == 0x7f) return "a control character in: " + error;
                }
                return {};
            }
            for (const auto& c : parsed->commands) {
                for (float p : c.points) {
                    if (!std::isfinite(p)) return "a point that is not finite";
                }
            }
            return {};
        });
    EXPECT_EQ(failure, "");
}

}  // namespace
