// The whole-picture check: a sound picture passes, one cut short or
// scrambled anywhere says why, and no input harms the reader; the
// placeholder is a picture of the size asked for.
#include "engine/media/png_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fuzz_support.h"

namespace {

TEST(PngCheck, ASoundPictureHasNoProblemAndABrokenOneSaysWhy) {
    const eng::Bytes good = eng::placeholderPng({37, 21});
    ASSERT_FALSE(good.empty());
    EXPECT_EQ(eng::pngProblem(good), std::nullopt);
    const auto size = eng::pngSize(good.data(), good.size());
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, eng::Size2(37, 21));

    eng::Bytes cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    EXPECT_TRUE(eng::pngProblem(cut)) << "the header alone still tells a size";
    EXPECT_TRUE(eng::pngSize(cut.data(), cut.size()));
    eng::Bytes flipped = good;
    flipped[flipped.size() - 20] ^= 0xff;  // inside the pixel data or its checksum
    EXPECT_TRUE(eng::pngProblem(flipped));
    EXPECT_EQ(eng::pngProblem({}), "not a PNG picture");
    EXPECT_EQ(eng::pngProblem(eng::Bytes(100, 7)), "not a PNG picture");
}

TEST(PngCheck, MutatedPicturesAreCheckedWithoutHarm) {
    const eng::Bytes small = eng::placeholderPng({9, 5});
    const eng::Bytes wide = eng::placeholderPng({120, 3});
    const std::vector<std::string> corpus = {std::string(small.begin(), small.end()),
                                             std::string(wide.begin(), wide.end())};
    const std::string failure =
        fuzz::play(corpus, fuzz::casesToPlay(3000), [](const std::string& in) -> std::string {
            const auto problem = eng::pngProblem(eng::Bytes(in.begin(), in.end()));
            if (problem && problem->empty()) return "a problem without a reason";
            return {};
        });
    EXPECT_EQ(failure, "");
}

}  // namespace
