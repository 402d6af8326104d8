// Frames of small scenes built from engine nodes, drawn offscreen with the
// desktop painter, read back pixel by pixel: what a child would see.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/media/assets.h"
#include "engine/runtime/director.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/line_canvas.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "host/desktop/offscreen.h"
#include "tests/desktop/desktop_support.h"
#include "tests/engine/support.h"

namespace {

using desktop_test::describe;
using desktop_test::near;
using desktop_test::Rgba;
using desktop_test::rgba;

// Half the design size: 768 x 1024 design units on 384 x 512 pixels, so a
// design point (x, y) lands on pixel (x / 2, (1024 - y) / 2).
constexpr eng::Size2 kFrame{384, 512};

// Opaque black is also what the tests expect wherever nothing is drawn, so a check against it
// proves a spot empty.
const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};

// A picture red on its left half and blue on its right.
eng::Bytes halvesPng(int w, int h) {
    // RGBA32 names the byte order in memory, red first, whatever the machine's endianness.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    // The right part takes w - w / 2 columns, so an odd width leaves no column unpainted: 101
    // gives 50 red and 51 blue.
    SDL_Rect right{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    // A memory stream cannot grow, so the buffer is made larger than the raw pixels: 100 x 100
    // gets 40000 bytes plus 4096 for the PNG's own headers. Two flat colours pack into far less.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(w * h * 4 + 4096));
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 leaves the stream open after saving. Its position is still needed below to learn how
    // long the file is, and it is closed by hand afterwards.
    IMG_SavePNG_RW(s, rw, 0);
    // The write position is the PNG's length, so the unused tail is cut off. This has to come
    // before the stream is closed.
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return buffer;
}

// The pictures the scenes name, held in memory. The font is added only where the machine has one,
// so a test that writes text must check systemFontFile() itself and skip without it.
std::unique_ptr<eng::MemoryAssetSource> assets() {
    auto src = std::make_unique<eng::MemoryAssetSource>();
    src->addBytes("red.png", desktop_test::solidPng(100, 100, kRed));
    src->addBytes("blue.png", desktop_test::solidPng(100, 100, kBlue));
    src->addBytes("white.png", desktop_test::solidPng(100, 100, kWhite));
    src->addBytes("screen.png", desktop_test::solidPng(768, 1024, kWhite));
    src->addBytes("halves.png", halvesPng(100, 100));
    const std::string font = desktop_test::systemFontFile();
    if (!font.empty()) {
        std::ifstream in(font, std::ios::binary);
        src->addBytes("kid.ttf", eng::Bytes(std::istreambuf_iterator<char>(in), {}));
    }
    return src;
}

// Places the picture's centre at design point (x, y), y counted upwards. The sprite is handed back
// so that a test can go on to colour, turn or scale it before the frame is run.
eng::Sprite* add(eng::Layer* layer, const std::string& file, float x, float y) {
    eng::Sprite* s = eng::Sprite::create(file);
    s->setPosition(x, y);
    layer->addChild(s);
    return s;
}

// A pixel and the colour it should show.
struct Case {
    // x and y are frame pixels with y counted down from the top, unlike the design points given to
    // add().
    const char* what;
    int x, y;
    Rgba expected;
};

// Each test gets a fresh stage and canvas. The stage runs the engine and leaves its draw commands
// in renderer().last; the canvas paints that list, and at() reads the result. Changes to nodes
// reach the pixels only after another frame has been run and drawn.
class OffscreenFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        stage_ = testing_support::launchStage(assets(), kFrame);
        // A fatal failure in SetUp keeps the test body from running, so no test reads pixels from
        // a canvas that could not be made.
        ASSERT_TRUE(canvas_.ok()) << canvas_.error();
    }
    // Runs one frame and draws what it drew.
    void drawFrame() {
        // The frame comes first because it refills renderer().last; drawing before it would paint
        // the previous state of the scene.
        stage_.d().frames(1);
        canvas_.draw(stage_.d().renderer().last);
    }
    Rgba at(int x, int y) const { return rgba(canvas_.pixel(x, y)); }
    void expectPixels(const std::vector<Case>& cases) const {
        for (const Case& c : cases) {
            EXPECT_TRUE(near(at(c.x, c.y), c.expected, 6))
                << c.what << " at (" << c.x << ", " << c.y << "): " << describe(at(c.x, c.y));
        }
    }

    testing_support::Stage stage_;
    // Built with the fixture, before SetUp launches the stage, and at the same frame size, so that
    // pixel positions agree between the two.
    desktop::OffscreenCanvas canvas_{kFrame};
};

TEST_F(OffscreenFrame, SpritesStandWhereTheGamePutsThemWithTheirColour) {
    eng::Layer* l = stage_.layer;
    add(l, "red.png", 200, 800);                           // top left: pixel (100, 112)
    add(l, "white.png", 600, 800)->setColor({0, 255, 0});  // tinted green: (300, 112)
    // Over black, red at opacity 128 leaves 255 * 128 / 255 = 128.
    add(l, "red.png", 200, 500)->setOpacity(128);          // half seen: (100, 262)
    // The two sprites share one spot. Drawn the ordinary way, the blue would hide the red; added
    // up they give magenta.
    add(l, "red.png", 600, 500)->setAdditiveBlend(true);   // added up: (300, 262)
    add(l, "blue.png", 600, 500)->setAdditiveBlend(true);
    add(l, "halves.png", 200, 200)->setFlippedX(true);  // blue on the left: (100, 412)
    add(l, "nothere.png", 600, 200);                    // missing: draws nothing
    add(l, "red.png", 384, 650)->setRotation(45);       // a diamond about (192, 187)
    drawFrame();

    // A 100-unit picture is 50 pixels wide and reaches 25 from its centre, so 30 below is outside.
    // Turned by 45 degrees it reaches about 35 along the axes: 31 to the right is now inside,
    // while the point 22 right and 22 down, within the upright square, falls outside the diamond.
    expectPixels({
        {"red sprite", 100, 112, kRed},
        {"just outside the red sprite", 100, 112 + 30, kBlack},
        {"tinted sprite", 300, 112, {0, 255, 0, 255}},
        {"half-transparent sprite over black", 100, 262, {128, 0, 0, 255}},
        {"additive red and blue", 300, 262, {255, 0, 255, 255}},
        {"flipped sprite, left side", 100 - 15, 412, kBlue},
        {"flipped sprite, right side", 100 + 15, 412, kRed},
        {"missing picture", 300, 412, kBlack},
        {"background", 10, 500, kBlack},
        {"turned sprite, centre", 192, 187, kRed},
        {"turned sprite, its corner beyond the upright square", 192 + 31, 187, kRed},
        {"turned sprite, where the upright square's corner was", 192 + 22, 187 + 22, kBlack},
    });
}

// A quarter turn leaves a picture's corners upright, which the software
// renderer must not take for an upright copy of it.
TEST_F(OffscreenFrame, QuarterTurnedSpritesShowTheirPictureTurned) {
    // Positive angles turn clockwise, which carries the red left half to the top at 90 degrees and
    // to the bottom at -90.
    eng::Layer* l = stage_.layer;
    add(l, "halves.png", 200, 800)->setRotation(90);   // red on top: (100, 112)
    add(l, "halves.png", 600, 800)->setRotation(-90);  // red below: (300, 112)
    eng::Sprite* wide = add(l, "halves.png", 200, 300);
    // The doubling runs along the picture's own width, which the turn then stands upright. So 35
    // pixels above the centre is within its reach of 50, but 35 to the side is beyond its reach of
    // 25.
    wide->setScaleX(2);
    wide->setRotation(90);  // 50 x 100 pixels about (100, 362), red on top
    add(l, "halves.png", 600, 300)->setRotation(180);  // blue on the left: (300, 362)
    drawFrame();

    expectPixels({
        {"turned right, top", 100, 112 - 15, kRed},
        {"turned right, bottom", 100, 112 + 15, kBlue},
        {"turned left, top", 300, 112 - 15, kBlue},
        {"turned left, bottom", 300, 112 + 15, kRed},
        {"wide and turned, top", 100, 362 - 35, kRed},
        {"wide and turned, bottom", 100, 362 + 35, kBlue},
        {"wide and turned, beyond its turned width", 100 + 35, 362, kBlack},
        {"upside down, left", 300 - 15, 362, kBlue},
        {"upside down, right", 300 + 15, 362, kRed},
    });
}

TEST_F(OffscreenFrame, LinesAreCapsulesOfTheirWidth) {
    eng::LineCanvas* lines = eng::LineCanvas::create();
    lines->segment({100, 200}, {300, 200}, 10, {1, 1, 0, 1});  // pixels (50..150, 412), 5 px thick
    stage_.layer->addChild(lines);
    drawFrame();
    const Rgba yellow{255, 255, 0, 255};
    EXPECT_TRUE(near(at(100, 412), yellow, 6)) << describe(at(100, 412));
    EXPECT_TRUE(near(at(100, 409), yellow, 6)) << "inside the width";
    EXPECT_TRUE(near(at(100, 420), kBlack, 6)) << "beyond the width";
    // The segment itself starts at x 50, so x 48 is covered by the rounded cap alone; a square-cut
    // line would leave it black.
    EXPECT_TRUE(near(at(48, 412), yellow, 6)) << "the round end";
    EXPECT_TRUE(near(at(160, 412), kBlack, 6)) << "past the end";
}

TEST_F(OffscreenFrame, BarsShowTheFilledPartOfTheirPicture) {
    // A bar filling from the left, a quarter full: the left quarter of the
    // red-and-blue picture shows, the rest is not drawn.
    eng::ProgressBar* bar = eng::ProgressBar::create(eng::Sprite::create("halves.png"));
    bar->setType(eng::ProgressBar::Type::Bar);
    // A midpoint at x 0 holds the left edge still, and the change rate lets only the width grow.
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(25);
    bar->setPosition(384, 512);  // 50 x 50 pixels about (192, 256)
    stage_.layer->addChild(bar);
    drawFrame();
    // The whole picture spans x 167 to 217. A quarter ends near 179, so 172 is filled and 187 is
    // not.
    EXPECT_TRUE(near(at(192 - 20, 256), kRed, 6)) << describe(at(192 - 20, 256));
    EXPECT_TRUE(near(at(192 - 5, 256), kBlack, 6)) << "past the filled quarter";
    bar->setPercentage(75);
    drawFrame();
    EXPECT_TRUE(near(at(192 - 5, 256), kRed, 6));
    // At 75 the filled part ends near 204: 187 is still in the red half, 200 is in the blue half
    // and 212 is past the end. The colours stay where they are in the picture, which shows that it
    // is cropped and not squeezed.
    EXPECT_TRUE(near(at(192 + 8, 256), kBlue, 6)) << "the right half's start";
    EXPECT_TRUE(near(at(192 + 20, 256), kBlack, 6)) << describe(at(192 + 20, 256));
}

// Still particles, 20 pixels wide, red from a white texture, added up.
const char* const kParticles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>200</integer>
<key>particleLifespan</key><real>2</real>
<key>duration</key><real>-1</real>
<key>speed</key><real>0</real>
<key>emitterType</key><integer>0</integer>
<key>startParticleSize</key><real>40</real>
<key>finishParticleSize</key><real>40</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>
<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0</real>
<key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>1</real>
<key>blendFuncDestination</key><integer>1</integer>
<key>textureFileName</key><string>white.png</string>
</dict></plist>)";

TEST_F(OffscreenFrame, ParticlesAreDrawnWithTheirColourAndBlend) {
    add(stage_.layer, "blue.png", 384, 512);  // under the emitter: the red adds up
    // The fixture's source now belongs to Assets, so it is fetched back from there and borrowed to
    // add one more file.
    auto* src = dynamic_cast<eng::MemoryAssetSource*>(eng::Assets::instance().source());
    ASSERT_NE(src, nullptr);
    src->addText("burst.plist", kParticles);
    eng::ParticleEmitter* e = eng::ParticleEmitter::create("burst.plist");
    e->setPosition(384, 512);  // pixel (192, 256)
    stage_.layer->addChild(e);
    // The emitter needs time to put particles out. The wait has already run the frames, so the
    // last list is drawn directly instead of through drawFrame(), which would run another.
    stage_.d().wait(0.5);
    ASSERT_GT(e->particleCount(), 0u);
    canvas_.draw(stage_.d().renderer().last);
    // Red is full with a single particle and cannot go past 255, so the number of overlapping
    // particles does not matter.
    EXPECT_TRUE(near(at(192, 256), {255, 0, 255, 255}, 8)) << describe(at(192, 256));
    // The particles reach 10 pixels from the centre and the sprite 25, so 18 up shows the sprite
    // alone and 40 up shows neither.
    EXPECT_TRUE(near(at(192, 256 - 18), kBlue, 8)) << "the sprite beside the particles";
    EXPECT_TRUE(near(at(192, 256 - 40), kBlack, 8)) << "beyond both";
}

TEST_F(OffscreenFrame, LabelsAreWrittenInTheirColour) {
    if (desktop_test::systemFontFile().empty()) GTEST_SKIP() << "no font on this machine";
    eng::Label* label = eng::Label::createWithTTF("HELLO", "kid.ttf", 60);
    label->setPosition(384, 512);  // the middle: pixel (192, 256)
    label->setTextColor({1, 1, 0, 1});
    stage_.layer->addChild(label);
    drawFrame();
    const eng::Size2 size = label->getContentSize();
    ASSERT_GT(size.width, 0);
    // Content size is in design units: one halving turns it into pixels, the other gives the
    // distance from the centre. A label 200 units wide is 100 pixels wide and reaches 50 either
    // way.
    const int halfW = static_cast<int>(size.width / 4), halfH = static_cast<int>(size.height / 4);
    int written = 0, stray = 0;
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 384; ++x) {
            const Rgba c = at(x, y);
            // Only bright pixels count as written, which leaves out the faint smoothed edges of
            // the letters.
            const bool lit = c.r > 128 && c.g > 128;
            const bool inBox = std::abs(x - 192) <= halfW + 1 && std::abs(y - 256) <= halfH + 1;
            if (lit && inBox) ++written;
            // With a tolerance of 0, even the faintest mark outside the box counts as stray. The
            // box is a pixel larger each way to allow for rounding.
            if (!near(c, kBlack, 0) && !inBox) ++stray;
            if (lit) {
                EXPECT_LT(c.b, 64) << "text is yellow, not white";
            }
        }
    }
    EXPECT_GT(written, 100) << "the letters are drawn";
    EXPECT_EQ(stray, 0) << "nothing outside the label's box";
}

TEST_F(OffscreenFrame, TheFadeDarkensTheScreen) {
    add(stage_.layer, "screen.png", 384, 512);
    drawFrame();
    EXPECT_TRUE(near(at(192, 256), kWhite, 2));

    eng::Layer* next = nullptr;
    eng::Director::instance().replaceScene(testing_support::sceneWithLayer(&next), 1.0f);
    stage_.d().wait(0.25);  // half way to black
    canvas_.draw(stage_.d().renderer().last);
    const Rgba mid = at(192, 256);
    // Half way to black, white is about 128. The wide tolerance allows for frames that do not land
    // exactly on the quarter second.
    EXPECT_TRUE(near(mid, {128, 128, 128, 255}, 20)) << describe(mid);

    stage_.d().wait(0.25);  // black, the new (empty) scene about to come up
    canvas_.draw(stage_.d().renderer().last);
    EXPECT_TRUE(near(at(192, 256), kBlack, 8)) << describe(at(192, 256));
}

TEST_F(OffscreenFrame, PicturesUnseenForAWhileAreLetGoAndReadAgainWhenDrawnAgain) {
    auto* source = dynamic_cast<eng::MemoryAssetSource*>(eng::Assets::instance().source());
    ASSERT_NE(source, nullptr);
    // 16 MB each at their own size: three are more than the painter keeps
    // of pictures it has not drawn for two seconds.
    const Rgba green{0, 255, 0, 255};
    for (auto [name, colour] : {std::pair{"big-red.png", kRed},
                                {"big-green.png", green},
                                {"big-blue.png", kBlue},
                                {"big-white.png", kWhite}}) {
        // 2048 x 2048 pixels at 4 bytes each make the 16 MB.
        source->addBytes(name, desktop_test::solidPng(2048, 2048, colour));
    }
    eng::Layer* l = stage_.layer;
    auto big = [l](const char* file, float x, float y) {
        eng::Sprite* s = add(l, file, x, y);
        s->setScale(0.1f);  // 205 design units: scaled copies stand in for it
        return s;
    };
    eng::Sprite* red = big("big-red.png", 200, 800);  // pixel (100, 112)
    big("big-green.png", 600, 800);                   // (300, 112)
    big("big-blue.png", 200, 300);                    // (100, 362)
    // Several frames let the scaled copies be made and then used, so the check covers the copies
    // as well as the first drawing.
    for (int i = 0; i < 3; ++i) drawFrame();
    expectPixels({{"red", 100, 112, kRed}, {"green", 300, 112, green}, {"blue", 100, 362, kBlue}});
    // The later counts are compared with this one, taken while red, green and blue are all in use.
    const std::size_t kept = canvas_.painter().cachedPictures();

    red->setVisible(false);
    // At 60 frames a second this is 2.5 seconds, longer than an undrawn picture is kept. Green and
    // blue are drawn in each of these frames, so only the red one may go.
    for (int i = 0; i < 150; ++i) drawFrame();
    EXPECT_EQ(canvas_.painter().cachedPictures(), kept - 1) << "the red one, unseen";
    expectPixels({{"red, hidden", 100, 112, kBlack}, {"green", 300, 112, green}});

    // Another picture where the red one stood, at its size, shows its own
    // pixels and not a scaled copy left of the red one.
    eng::Sprite* white = big("big-white.png", 200, 800);
    for (int i = 0; i < 3; ++i) drawFrame();
    expectPixels({{"white", 100, 112, kWhite}});
    // White stands on the same spot and was added later, so it would cover the red sprite if it
    // stayed.
    white->removeFromParent();
    red->setVisible(true);
    for (int i = 0; i < 3; ++i) drawFrame();
    expectPixels({{"red, read again", 100, 112, kRed}, {"green", 300, 112, green}});
    // Red is back beside green and blue, and white was drawn too recently to be let go: one more
    // than at the start.
    EXPECT_EQ(canvas_.painter().cachedPictures(), kept + 1);
}

TEST_F(OffscreenFrame, ScreenshotFileHoldsTheFrame) {
    add(stage_.layer, "red.png", 200, 800);
    stage_.d().frames(1);
    // The process id keeps test runs going on at the same time from writing to each other's file.
    const std::string file =
        ::testing::TempDir() + "velmora_offscreen_shot_" + std::to_string(::getpid()) + ".png";
    std::string error;
    // The draw list goes straight to writeScreenshot(), without the fixture's canvas; the file is
    // then read back to check its size and pixels.
    ASSERT_TRUE(desktop::writeScreenshot(stage_.d().renderer().last, kFrame, file, error)) << error;
    auto picture = desktop_test::readPng(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->w, 384);
    EXPECT_EQ(picture->h, 512);
    EXPECT_TRUE(near(picture->at(100, 112), kRed, 2));
    EXPECT_TRUE(near(picture->at(300, 400), kBlack, 2));
    std::filesystem::remove(file);
}

TEST(OffscreenScreenshot, UnwritablePlaceIsAnErrorNotACrash) {
    eng::DrawList empty;
    empty.designSize = {768, 1024};
    std::string error;
    EXPECT_FALSE(desktop::writeScreenshot(empty, {64, 64}, "/nonexistent/dir/shot.png", error));
    // The message must name the path, so that whoever asked for the screenshot can tell which file
    // failed.
    EXPECT_NE(error.find("/nonexistent/dir/shot.png"), std::string::npos) << error;
    // Cleared so that the last check proves the second call wrote a message of its own.
    error.clear();
    // Here the frame's zero width is the reason to refuse, not the place to write to.
    EXPECT_FALSE(desktop::writeScreenshot(empty, {0, 64}, "/tmp/x.png", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
