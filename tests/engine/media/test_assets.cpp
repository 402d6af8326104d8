// Files by name: a missing one never crashes and is named once; a folder
// source never reads outside its folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/media/asset_source.h"
#include "engine/media/assets.h"
#include "engine/media/png_check.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"
#include "tests/engine/support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::launchStage;

// Keeps the order of the events and any repeats, so comparing with a list of one name also proves
// that it was reported once.
std::vector<std::string> missingNamed(const headless::Driver& d) {
    std::vector<std::string> out;
    for (const headless::Event& e : d.events()) {
        if (e.type == headless::Event::Type::Missing) out.push_back(e.name);
    }
    return out;
}

// Looks for the name anywhere in the text of a log event. A name that is part of another would be
// counted with it, so the names in a test must differ enough.
std::size_t warningsNaming(const headless::Driver& d, const std::string& file) {
    std::size_t n = 0;
    for (const headless::Event& e : d.events()) {
        if (e.type == headless::Event::Type::Log && e.text.find(file) != std::string::npos) ++n;
    }
    return n;
}

TEST(MissingFile, APictureIsEmptyAndNamedOnce) {
    auto st = launchStage(testing_support::pictures({"here.png"}, 40));
    eng::Sprite* a = eng::Sprite::create("gone.png");
    eng::Sprite* b = eng::Sprite::create("gone.png");
    eng::Sprite* c = eng::Sprite::create("here.png");
    // c starts with a picture that exists, so its size has to fall back to nothing when the new
    // one is missing.
    c->setTexture("gone.png");
    for (eng::Sprite* s : {a, b, c}) st.layer->addChild(s);
    st.d().frames(2);
    for (eng::Sprite* s : {a, b, c}) EXPECT_EQ(s->getContentSize(), (eng::Size2{0, 0}));
    EXPECT_EQ(c->getBoundingBox().size, (eng::Size2{0, 0}));
    // Three sprites ask for the same name, two on creation and one by a change of picture, and
    // they share one report and one warning.
    EXPECT_EQ(missingNamed(st.d()), std::vector<std::string>{"gone.png"});
    EXPECT_EQ(warningsNaming(st.d(), "gone.png"), 1u);
    // An empty picture draws nothing.
    for (const eng::DrawCommand& cmd : st.d().renderer().last.commands) {
        EXPECT_NE(cmd.texture, "gone.png");
    }
}

TEST(MissingFile, ASoundIsSilentButKeepsItsIdAndState) {
    auto st = launchStage();
    // The backend itself is handed over to the engine, so the test keeps this shared part to read
    // the calls afterwards.
    auto shared = std::make_shared<testing_support::RecordingSoundBackend::Shared>();
    eng::setSoundBackend(std::make_unique<testing_support::RecordingSoundBackend>(shared));
    eng::EffectPlayer& fx = eng::EffectPlayer::instance();
    const unsigned first = fx.playEffect("silent.mp3", true);
    const unsigned second = fx.playEffect("silent.mp3");
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    fx.pauseEffect(first);
    EXPECT_TRUE(fx.isPaused(first));
    // The backend may or may not be told of the pause, but there must be no call to play a file
    // that is missing.
    EXPECT_TRUE(shared->calls.empty() ||
                shared->calls == std::vector<std::string>{"pause " + std::to_string(first)});
    EXPECT_EQ(missingNamed(st.d()), std::vector<std::string>{"silent.mp3"});
    EXPECT_EQ(warningsNaming(st.d(), "silent.mp3"), 1u);
}

// Builds a small folder tree for each test: "game" is the folder the sources are given, and
// secret.txt lies beside it, just out of bounds.
class FolderSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so two tests of this fixture running side by side
        // do not delete each other's files.
        base_ =
            fs::temp_directory_path() /
            ("velmora-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that was broken off may have left under the same name.
        fs::remove_all(base_);
        fs::create_directories(base_ / "game" / "fonts");
        // A real file, so a refusal of "../secret.txt" cannot be put down to there being nothing
        // to read.
        write(base_ / "secret.txt", "outside");
        write(base_ / "game" / "fonts" / "arial.ttf", "font");
        write(base_ / "game" / "..dots", "odd but inside");
        // A whole 300 x 200 picture, and one cut after its header.
        const eng::Bytes png = eng::placeholderPng({300, 200});
        std::ofstream(base_ / "game" / "bin.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
        // The first 24 bytes of a PNG end right after its width and height: 8 of signature, 8 of
        // chunk length and name, and 4 for each number.
        std::ofstream(base_ / "game" / "cut.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), 24);
        write(base_ / "game" / "fake.png", "not a picture at all, really");
    }
    void TearDown() override { fs::remove_all(base_); }
    // The stream is a temporary, so the file is written out and closed by the end of the
    // statement.
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    fs::path base_;
};

TEST_F(FolderSourceTest, RefusesAbsoluteNamesAndDotDotParts) {
    eng::FolderAssetSource src((base_ / "game").string());
    struct Case {
        // A std::string and not a char pointer, so that one case can hold a zero byte: its length
        // of 9 is given outright, or the name would end at "bin.png" and be allowed.
        std::string name;
        bool allowed;
    } cases[] = {
        {"fonts/arial.ttf", true},
        {"bin.png", true},
        {"..dots", true},
        {(base_ / "secret.txt").string(), false},
        {"../secret.txt", false},
        {"fonts/../../secret.txt", false},
        {"fonts/..", false},
        {"..", false},
        {"", false},
        {std::string("bin.png\0x", 9), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty path is how pathOf refuses a name, and reading and asking for existence must
        // agree with it. "..dots" is allowed because just a whole part of two dots is refused, not
        // any name that starts with them.
        EXPECT_EQ(src.pathOf(c.name).empty(), !c.allowed);
        EXPECT_EQ(src.readBytes(c.name).has_value(), c.allowed);
        EXPECT_EQ(src.exists(c.name), c.allowed);
    }
}

TEST_F(FolderSourceTest, ReadsThePictureSizeFromThePngHeader) {
    // The folder is given with a slash at its end here and without one elsewhere; both must work.
    eng::FolderAssetSource src((base_ / "game").string() + "/");
    EXPECT_EQ(src.pictureSize("bin.png"), (eng::Size2{300, 200}));
    EXPECT_EQ(src.pictureSize("cut.png"), (eng::Size2{300, 200}));
    EXPECT_FALSE(src.pictureSize("fake.png").has_value());
    EXPECT_FALSE(src.pictureSize("absent.png").has_value());
    // This path leads back to the very picture read above, yet it is refused: the parts of the
    // name decide, not where they end up.
    EXPECT_FALSE(src.pictureSize("../game/bin.png").has_value());
}

TEST_F(FolderSourceTest, ASpriteFromAFolderTakesThePicturesSize) {
    headless::Options o;
    o.assets = std::make_unique<eng::FolderAssetSource>((base_ / "game").string());
    o.shutdown = &testing_support::testShutdown;
    testing_support::setSceneBuilder(nullptr);
    // The options own the asset source, so they are moved into the driver. The driver has to exist
    // before the sprites are created, for they find their files through the source it was given.
    headless::Driver d(&testing_support::testInitEntry, std::move(o));
    eng::Sprite* good = eng::Sprite::create("bin.png");
    eng::Sprite* cut = eng::Sprite::create("cut.png");
    eng::Sprite* fake = eng::Sprite::create("fake.png");
    EXPECT_EQ(good->getContentSize(), (eng::Size2{300, 200}));
    // Its header tells its size; its pixels do not read, which is reported.
    EXPECT_EQ(cut->getContentSize(), (eng::Size2{300, 200}));
    EXPECT_EQ(fake->getContentSize(), (eng::Size2{0, 0}));
    // cut.png is reported although its size was found, so a sprite with a good size is no proof
    // that its picture can be shown.
    EXPECT_EQ(missingNamed(d), (std::vector<std::string>{"cut.png", "fake.png"}));
}

}  // namespace

// What stands under an asset's name but is no file to read: each counts as
// missing (nothing read, an empty picture, one warning) instead of being
// taken for a file of a nonsense or endless size.
TEST_F(FolderSourceTest, AFolderADeviceAPipeOrAHugeFileIsMissing) {
    const fs::path game = base_ / "game";
    fs::create_directories(game / "folder.mp3");
    // The link lies inside the folder and has a plain name, so the name check lets it through;
    // what it leads to has to be looked at as well. Reading /dev/zero would go on without end.
    fs::create_symlink("/dev/zero", game / "device.png");
    // Opening a pipe for reading waits until someone writes, and here no one does, so a reader
    // that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((game / "pipe.plist").c_str(), 0600), 0);
    std::ofstream(game / "huge.ttf").close();
    fs::resize_file(game / "huge.ttf", eng::kMaxAssetBytes + 1);  // sparse: takes no disk

    headless::Options o;
    o.assets = std::make_unique<eng::FolderAssetSource>(game.string());
    o.shutdown = &testing_support::testShutdown;
    testing_support::setSceneBuilder(nullptr);
    headless::Driver d(&testing_support::testInitEntry, std::move(o));
    const std::vector<std::string> names = {"folder.mp3", "device.png", "pipe.plist", "huge.ttf"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        eng::Assets& assets = eng::Assets::instance();
        // Asked twice on purpose: together with the two questions below, that makes four chances
        // to warn, and one warning is expected.
        EXPECT_FALSE(assets.readBytes(name).has_value());
        EXPECT_FALSE(assets.readBytes(name).has_value());
        EXPECT_FALSE(assets.exists(name));
        EXPECT_EQ(assets.pictureSize(name), (eng::Size2{0, 0}));
        EXPECT_EQ(warningsNaming(d, name), 1u);
    }
    // The names are compared in the order they were asked for, with no repeats.
    EXPECT_EQ(missingNamed(d), names);
    // A file of exactly the largest size is still read.
    fs::resize_file(game / "huge.ttf", eng::kMaxAssetBytes);
    // A new source is asked directly, not the shared Assets, which has already reported this name
    // as missing.
    eng::FolderAssetSource src(game.string());
    EXPECT_TRUE(src.exists("huge.ttf"));
}
