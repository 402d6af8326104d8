// The catalogue reader fed mutated catalogues: it answers rows that are
// safe to write (names inside the folder, picture sizes in range) or one
// error naming the file and line, whatever the text.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/generator/catalogue.h"
#include "tests/fuzz_support.h"

namespace {

TEST(CatalogueFuzz, MutatedCataloguesReadSafelyOrFailOnOneLine) {
    std::ifstream whole(VELMORA_ASSET_CATALOG);
    std::string line, head;
    for (int i = 0; i < 60 && std::getline(whole, line); ++i) head += line + "\n";
    ASSERT_FALSE(head.empty());
    const std::vector<std::string> corpus = {
        head,
        "name\tkind\tsize\tlook\tdescription\na.png\timage\t10x20\tcolour=#ffffff\tx\n"
        "b.plist\tparticles\t\tstyle=burst\ty\nc.mp3\tsound\t\ttone=440\tz\n",
    };
    const std::string failure =
        fuzz::play(corpus, fuzz::casesToPlay(3000), [](const std::string& text) -> std::string {
            std::istringstream in(text);
            std::vector<catalogue::Entry> rows;
            std::string error;
            if (!catalogue::parseCatalogue(in, "fuzz.tsv", rows, error)) {
                if (error.rfind("fuzz.tsv:", 0) != 0) return "an error without its line: " + error;
                return {};
            }
            for (const catalogue::Entry& e : rows) {
                if (!catalogue::safeName(e.name)) return "an unsafe name: " + e.name;
                if (e.kind == "image" &&
                    (e.width <= 0 || e.height <= 0 || e.width > 8192 || e.height > 8192)) {
                    return "a picture size out of range";
                }
            }
            return {};
        });
    EXPECT_EQ(failure, "");
}

}  // namespace
