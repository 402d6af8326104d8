// Emitters and labels as a child would see them: particles appear once the
// emitter runs, stop when asked, and a missing file shows nothing; labels
// take the size of their text.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/media/assets.h"
#include "engine/render/draw_list.h"
#include "engine/scene/label.h"
#include "engine/scene/particle_emitter.h"
#include "tests/engine/support.h"

namespace {

using testing_support::launch;
using testing_support::sceneWithLayer;

// The extra text lands inside the dict, so it must be made of whole key and value pairs. The
// duration of -1 keeps the emitter running until it is stopped, and a particle lives for 1 s.
std::string plist(const std::string& extra = "", const std::string& texture = "spark.png") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>duration</key><real>-1</real>
<key>maxParticles</key><integer>20</integer>
<key>particleLifespan</key><real>1</real>
<key>speed</key><real>100</real>
<key>angle</key><real>90</real>
<key>startParticleSize</key><real>10</real>
<key>finishParticleSize</key><real>2</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>
<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
<key>textureFileName</key><string>)" +
           texture + "</string>\n" + extra + "</dict></plist>";
}

// Zero means that the source drew no particles, whether it made no command at all or one without
// vertices.
std::size_t particleVertices(const eng::DrawList& list, const void* source) {
    std::size_t n = 0;
    for (const auto& c : list.commands)
        if (c.source == source) n += c.vertices.size();
    return n;
}

// Runs a scene whose layer holds one emitter made from `file` on `assets`;
// `prepare` may change it before it is added. The emitter comes back
// through `emitter`.
std::unique_ptr<headless::Driver> launchEmitter(
    eng::ParticleEmitter** emitter, const std::string& file,
    std::unique_ptr<eng::MemoryAssetSource> assets,
    const std::function<void(eng::ParticleEmitter*)>& prepare = {}) {
    // The file name and the prepare function are copied into the builder, but the emitter is
    // written through the caller's pointer. The caller's variable must therefore still exist when
    // the scene is built.
    return launch(
        [emitter, file, prepare] {
            eng::Layer* layer = nullptr;
            eng::Scene* scene = sceneWithLayer(&layer);
            *emitter = eng::ParticleEmitter::create(file);
            // An empty function means there is nothing to prepare. It runs before addChild() so
            // that a test can change the emitter before it enters a scene.
            if (prepare) prepare(*emitter);
            layer->addChild(*emitter);
            return scene;
        },
        std::move(assets));
}

// The two flags choose what is done to the emitter, and the last field is the outcome expected
// both in its particle count and in the drawn frame.
struct EmitterCase {
    const char* name;
    bool stopBeforeAdd;
    bool missingFile;
    bool expectParticles;
};

TEST(ParticleEmitter, EmitsOnlyWhenRunningAndLoaded) {
    const EmitterCase cases[] = {
        {"active from creation", false, false, true},
        {"stopped before it is added stays stopped", true, false, false},
        {"missing file emits nothing", false, true, false},
    };
    for (const EmitterCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::ParticleEmitter* emitter = nullptr;
        auto assets = std::make_unique<eng::MemoryAssetSource>();
        assets->addText("burst.plist", plist());
        assets->addPicture("spark.png", {8, 8});
        // Both assets are present in all three cases; the missing case differs only by asking for
        // a name that was not registered.
        auto driver = launchEmitter(&emitter, c.missingFile ? "gone.plist" : "burst.plist",
                                    std::move(assets), [&](eng::ParticleEmitter* e) {
                                        // Entering the scene must not start an emitter that was
                                        // stopped beforehand.
                                        if (c.stopBeforeAdd) e->stopSystem();
                                        e->setPosition(300, 400);
                                    });
        driver->wait(0.5);
        EXPECT_EQ(emitter->particleCount() > 0, c.expectParticles);
        // The count tells what the emitter simulates and the vertices what reaches the screen, so
        // both are checked.
        EXPECT_EQ(particleVertices(driver->renderer().last, emitter) > 0, c.expectParticles);
        int missing = 0;
        for (const auto& e : driver->events())
            if (e.type == headless::Event::Type::Missing && e.name == "gone.plist") ++missing;
        // The missing file is reported once and not again for each of the frames that follow.
        EXPECT_EQ(missing, c.missingFile ? 1 : 0);
    }
}

TEST(ParticleEmitter, BurstEndsAndLiveParticlesDieOut) {
    eng::ParticleEmitter* emitter = nullptr;
    auto assets = std::make_unique<eng::MemoryAssetSource>();
    assets->addText("burst.plist", plist());
    // The duration set here replaces the endless one from the file, because prepare runs after
    // create() has read it.
    auto driver = launchEmitter(&emitter, "burst.plist", std::move(assets),
                                [](eng::ParticleEmitter* e) { e->setDuration(0.5f); });
    // At 0.6 s emission has been over for 0.1 s, while particles born shortly before the end still
    // have most of their 1 s to live.
    driver->wait(0.6);
    EXPECT_FALSE(emitter->isActive());
    EXPECT_GT(emitter->particleCount(), 0u);
    // The last particle is born by 0.5 s and dead by 1.5 s, and this wait leads to 1.7 s.
    driver->wait(1.1);
    EXPECT_EQ(emitter->particleCount(), 0u);
    // It never removes itself; a restart emits again.
    ASSERT_NE(emitter->getParent(), nullptr);
    // The restart begins a new burst of 0.5 s, so 0.3 s later it is still emitting.
    emitter->resetSystem();
    driver->wait(0.3);
    EXPECT_GT(emitter->particleCount(), 0u);
}

TEST(ParticleEmitter, PausedEngineFreezesParticles) {
    eng::ParticleEmitter* emitter = nullptr;
    auto assets = std::make_unique<eng::MemoryAssetSource>();
    assets->addText("burst.plist", plist());
    auto driver = launchEmitter(&emitter, "burst.plist", std::move(assets));
    // Stops early, while the number of particles is still growing, so an emitter that went on
    // during the pause would change the count.
    driver->wait(0.2);
    eng::Director::instance().pause();
    const std::size_t count = emitter->particleCount();
    driver->wait(1.0);
    EXPECT_EQ(emitter->particleCount(), count);
}

TEST(ParticleEmitter, EmbeddedTextureIsRegistered) {
    // A 1x1 PNG, gzipped and base64-encoded, as particle editors embed it.
    const std::string embedded =
        "H4sIAAAAAAACA+sM8HPn5ZLiYmBg4PX0cAkC0owgzMEGJOVFj3SCJVwcQyrmJP84f+CDPAMrA+P/"
        "zpm2skAJBk9XP5d1TglNADlhCmtGAAAA";
    eng::ParticleEmitter* emitter = nullptr;
    auto assets = std::make_unique<eng::MemoryAssetSource>();
    // No picture named inline.png is registered, so the texture has to come from the data inside
    // the file.
    assets->addText(
        "embedded.plist",
        plist("<key>textureImageData</key><string>" + embedded + "</string>", "inline.png"));
    auto driver = launchEmitter(&emitter, "embedded.plist", std::move(assets));
    ASSERT_FALSE(emitter->getTextureName().empty());
    // Decoded pictures are kept by the assets under the emitter's texture name, and the result is
    // null when there is none.
    const eng::Bytes* png = eng::Assets::instance().generatedPicture(emitter->getTextureName());
    ASSERT_NE(png, nullptr);
    // A PNG begins with an eight-byte signature whose second byte is the letter P. The size is
    // checked first so that the index below stays in range.
    ASSERT_GE(png->size(), 8u);
    EXPECT_EQ((*png)[1], 'P');
}

// Emitters made again and again from one file (a burst on every spot
// soaped) each get all of it; a file that cannot be used is told of once;
// new assets are read afresh.
TEST(ParticleEmitter, EveryEmitterOfAFileGetsAllOfItUntilTheAssetsChange) {
    eng::ParticleEmitter* first = nullptr;
    auto assets = std::make_unique<eng::MemoryAssetSource>();
    assets->addText("burst.plist", plist());
    assets->addText("notes.plist", "just words");
    assets->addPicture("spark.png", {8, 8});
    auto driver = launchEmitter(&first, "burst.plist", std::move(assets));
    std::vector<eng::ParticleEmitter*> more;
    // Each file comes twice, so the second emitter meets whatever was kept from the first read.
    // The indexes below follow this order: 0 and 1 are good, 2 and 3 are broken.
    for (const char* file : {"burst.plist", "burst.plist", "notes.plist", "notes.plist"}) {
        eng::ParticleEmitter* e = eng::ParticleEmitter::create(file);
        e->setPosition(100.f * float(more.size() + 1), 300);
        first->getParent()->addChild(e);
        more.push_back(e);
    }
    driver->wait(0.5);
    EXPECT_EQ(more[0]->getTextureName(), "spark.png");
    EXPECT_EQ(more[1]->getTextureName(), "spark.png");
    // Equal counts show that the emitters do not share one set of particles and that the later
    // ones got the same settings as the first.
    EXPECT_EQ(more[0]->particleCount(), first->particleCount());
    EXPECT_EQ(more[1]->particleCount(), first->particleCount());
    EXPECT_GT(more[1]->particleCount(), 0u);
    EXPECT_EQ(more[3]->particleCount(), 0u);
    int brokenWarnings = 0;
    for (const auto& e : driver->events()) {
        if (e.type == headless::Event::Type::Missing && e.name == "notes.plist") ++brokenWarnings;
    }
    // Two emitters were made from the broken file, but it is reported just once.
    EXPECT_EQ(brokenWarnings, 1);

    auto changed = std::make_unique<eng::MemoryAssetSource>();
    // The name is the same and the texture is not, so settings kept from the old source would show
    // up as spark.png.
    changed->addText("burst.plist", plist("", "other.png"));
    eng::Assets::instance().setSource(std::move(changed));
    eng::ParticleEmitter* after = eng::ParticleEmitter::create("burst.plist");
    EXPECT_EQ(after->getTextureName(), "other.png");
}

// Gives no value when the font cannot be opened, and the label test then skips itself instead of
// failing on a machine without it.
std::optional<eng::Bytes> systemFont() {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    if (!in) return std::nullopt;
    // The empty braces make the end-of-stream iterator, so the whole file is read byte by byte.
    return eng::Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(Label, SizeFollowsTextAndMissingFontDrawsNothing) {
    const auto font = systemFont();
    if (!font) GTEST_SKIP() << "DejaVu font not installed";
    eng::Label* shortLabel = nullptr;
    eng::Label* longLabel = nullptr;
    eng::Label* noFont = nullptr;
    auto assets = std::make_unique<eng::MemoryAssetSource>();
    assets->addBytes("font.ttf", *font);
    // The builder fills the three label pointers by reference and has run by the time launch()
    // returns.
    auto driver = launch(
        [&] {
            eng::Layer* layer = nullptr;
            eng::Scene* scene = sceneWithLayer(&layer);
            // Both strings have four characters, so the difference in width must come from the
            // glyphs and not from the length of the text.
            shortLabel = eng::Label::createWithTTF("  1%", "font.ttf", 40);
            longLabel = eng::Label::createWithTTF("100%", "font.ttf", 40);
            noFont = eng::Label::createWithTTF("100%", "absent.ttf", 40);
            for (eng::Label* l : {shortLabel, longLabel, noFont}) layer->addChild(l);
            return scene;
        },
        std::move(assets));
    driver->frames(1);
    EXPECT_GT(shortLabel->getContentSize().width, 0.f);
    EXPECT_GT(longLabel->getContentSize().width, shortLabel->getContentSize().width);
    // The expected height is 40 * 1.16 = 46.4, and the tolerance accepts about 38.4 to 54.4.
    EXPECT_NEAR(longLabel->getContentSize().height, 40 * 1.16f, 8.f);
    EXPECT_EQ(noFont->getContentSize().width, 0.f);

    const float before = shortLabel->getContentSize().width;
    shortLabel->setString("100%");
    // No frame runs between the two lines, so setString() has to bring the size up to date by the
    // time it is asked for.
    EXPECT_GT(shortLabel->getContentSize().width, before);
    // The draw list is remade by a frame, so the new text needs one before the commands are read.
    driver->frames(1);
    bool drewText = false, drewMissing = false;
    for (const auto& c : driver->renderer().last.commands) {
        if (c.source == longLabel && c.text.text == "100%" && c.text.font == "font.ttf")
            drewText = true;
        if (c.source == noFont) drewMissing = true;
    }
    // A label's command carries its text and font name, and matching the source as well keeps the
    // short label, which now reads the same, from being counted.
    EXPECT_TRUE(drewText);
    EXPECT_FALSE(drewMissing);
}

}  // namespace
