// The render view as the host sees it: the window size the game reads at
// launch, and where a finger on the host's screen lands in the design.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/listeners.h"
#include "engine/runtime/application.h"
#include "engine/runtime/director.h"
#include "engine/runtime/host_glue.h"
#include "host/headless/driver.h"
#include "tests/engine/support.h"

namespace {

using eng::Director;
using eng::Size2;
using eng::Vec2;

// Reads the window size around the design resolution, as the game's launch
// stores it.
class SizeProbeApp : public eng::Application {
  public:
    // Static because the app is built inside the driver's entry function, where the test holds no
    // pointer to it. Each launch overwrites the values of the one before.
    static Size2 before, after;
    static std::string name;
    bool applicationDidFinishLaunching() override {
        Director& d = Director::instance();
        // Must be read before the design resolution is set, because the same call answers with the
        // design size afterwards.
        before = d.getWinSize();
        name = d.getOpenGLView()->getName();
        d.getOpenGLView()->setDesignResolutionSize(768, 1024);
        after = d.getWinSize();
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};
Size2 SizeProbeApp::before, SizeProbeApp::after;
std::string SizeProbeApp::name;
// The entry and shutdown lambdas capture nothing, so they share the app through this function's
// static. The entry fills it and the shutdown empties it, which gives each frame size a fresh app.
std::unique_ptr<SizeProbeApp>& probeApp() {
    static std::unique_ptr<SizeProbeApp> app;
    return app;
}

TEST(WindowSize, IsTheFrameInPixelsUntilTheDesignResolutionAndTheDesignSizeAfter) {
    const Size2 frames[] = {{1080, 1920}, {720, 1280}, {768, 1024}, {1536, 2048}};
    for (const Size2& f : frames) {
        SCOPED_TRACE(::testing::Message() << f.width << " x " << f.height);
        headless::Options o;
        o.framePixels = f;
        o.shutdown = [] { probeApp().reset(); };
        headless::Driver d([](void*) { probeApp() = std::make_unique<SizeProbeApp>(); },
                           std::move(o));
        // Ends the test here because the statics could otherwise still hold the sizes of the
        // previous launch.
        ASSERT_TRUE(d.launched());
        EXPECT_EQ(SizeProbeApp::before, f);
        EXPECT_EQ(SizeProbeApp::after, (Size2{768, 1024}));
        EXPECT_EQ(SizeProbeApp::name, "Velmora");
        // The visible part is the whole design with its origin at zero even when the frame has
        // other proportions, so the picture is stretched to fit and not cropped.
        EXPECT_EQ(Director::instance().getVisibleSize(), (Size2{768, 1024}));
        EXPECT_EQ(Director::instance().getVisibleOrigin(), (Vec2{0, 0}));
    }
}

TEST(Coordinates, HostPixelsGoToViewPointsAndThenToTheDesignWithYUp) {
    auto st = testing_support::launchStage(nullptr, {1080, 1920});
    const eng::RenderView* view = Director::instance().getOpenGLView();
    // The axes scale separately: 1080 / 768 is 1.40625 and 1920 / 1024 is 1.875.
    EXPECT_FLOAT_EQ(view->getScaleX(), 1080.f / 768);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1920.f / 1024);
    // One point in three systems: host pixels, view points with y down, and design points with y
    // up. In the last case 135 / 1.40625 = 96 and 1680 / 1.875 = 896, and turning y over gives
    // 1024 - 896 = 128.
    struct Case {
        Vec2 pixels, view, gl;
    } cases[] = {
        {{0, 0}, {0, 0}, {0, 1024}},
        {{1080, 1920}, {768, 1024}, {768, 0}},
        {{540, 960}, {384, 512}, {384, 512}},
        {{135, 1680}, {96, 896}, {96, 128}},
    };
    for (const Case& c : cases) {
        const Vec2 v = view->pixelsToView(c.pixels);
        EXPECT_NEAR(v.x, c.view.x, 1e-3);
        EXPECT_NEAR(v.y, c.view.y, 1e-3);
        const Vec2 gl = Director::instance().convertToGL(v);
        EXPECT_NEAR(gl.x, c.gl.x, 1e-3);
        EXPECT_NEAR(gl.y, c.gl.y, 1e-3);
        // Converting back must give the view point again, so the two conversions undo each other.
        const Vec2 back = Director::instance().convertToUI(gl);
        EXPECT_NEAR(back.x, v.x, 1e-3);
        EXPECT_NEAR(back.y, v.y, 1e-3);
    }
}

TEST(Coordinates, ATouchAtADesignPointArrivesThereOnAnyFrameSize) {
    // The sizes cover a frame larger than the design, one equal to it, and one smaller on both
    // axes with other proportions.
    const Size2 frames[] = {{1080, 1920}, {768, 1024}, {600, 1000}};
    for (const Size2& f : frames) {
        SCOPED_TRACE(::testing::Message() << f.width << " x " << f.height);
        auto st = testing_support::launchStage(nullptr, f);
        Vec2 at, inView;
        auto* l = eng::TouchOneByOneListener::create();
        l->onTouchBegan = [&](eng::Touch* t, eng::Event*) {
            at = t->getLocation();
            inView = t->getLocationInView();
            return true;
        };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l,
                                                                                         st.layer);
        // The finger is given in design points, and the touch reaches the listener when the next
        // frame runs.
        st.d().down(123, 456);
        st.d().frames(1);
        EXPECT_NEAR(at.x, 123, 1e-3);
        EXPECT_NEAR(at.y, 456, 1e-3);
        EXPECT_NEAR(inView.x, 123, 1e-3);
        // The view counts y from the top, so 456 up from the bottom is 1024 - 456 = 568.
        EXPECT_NEAR(inView.y, 1024 - 456, 1e-3);
    }
}

TEST(Coordinates, ASqueezedLayerGivesYOverScaleY) {
    auto st = testing_support::launchStage();
    // With the anchor on the bottom edge the squeeze leaves y = 0 in place, so the local y is a
    // plain division: 450 / 0.9 = 500. The x axis is not scaled and stays at 100.
    st.layer->setAnchorPoint({0.5f, 0});
    st.layer->setScaleY(0.9f);
    const Vec2 local = st.layer->convertToNodeSpace({100, 450});
    EXPECT_NEAR(local.x, 100, 1e-3);
    EXPECT_NEAR(local.y, 450 / 0.9f, 1e-3);
}

// Counts its launches; its attributes are the game's.
class CountingApp : public eng::Application {
  public:
    static int launches;
    bool applicationDidFinishLaunching() override {
        ++launches;
        Director::instance().getOpenGLView()->setDesignResolutionSize(768, 1024);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void initGLContextAttrs() override { setSurfaceAttributes({8, 8, 8, 8, 24, 8, 0}); }
};
int CountingApp::launches = 0;

// Stands in for the host's renderer and tells a reload of resources apart from a drawn frame.
struct ReloadCounter : eng::Renderer {
    int reloads = 0, frames = 0;
    void render(const eng::DrawList&) override { ++frames; }
    void reloadResources() override { ++reloads; }
};

TEST(HostGlue, ASecondSurfaceOnlyReloadsDrawingResources) {
    // This test drives the glue without the headless driver, so it clears the director itself. The
    // check for a null view below depends on that.
    Director::instance().reset();
    CountingApp::launches = 0;
    static std::unique_ptr<CountingApp> app;
    eng::HostGlue glue;
    glue.load([](void*) { app = std::make_unique<CountingApp>(); });
    // The attributes are needed before a surface exists, so they must be available once load() has
    // built the app and before it launches.
    EXPECT_EQ(glue.surfaceAttributes(), (eng::SurfaceAttributes{8, 8, 8, 8, 24, 8, 0}));
    EXPECT_EQ(Director::instance().getOpenGLView(), nullptr);  // asked before any view
    ReloadCounter renderer;
    // The first surface launches the app and hands over the renderer. The second call passes none,
    // and the counts below show that the first renderer stays in use.
    EXPECT_TRUE(glue.surfaceCreated({1080, 1920}, &renderer));
    glue.drawFrame(1.0 / 60);
    EXPECT_TRUE(glue.surfaceCreated({1080, 1920}));  // the surface was lost and made again
    // Turning the frame changes the frame size alone; the window size stays the design's 768 x
    // 1024.
    glue.surfaceChanged({1920, 1080});
    glue.drawFrame(1.0 / 60);
    EXPECT_EQ(CountingApp::launches, 1);
    EXPECT_EQ(renderer.reloads, 1);
    EXPECT_EQ(renderer.frames, 2);
    EXPECT_EQ(Director::instance().getOpenGLView()->getFrameSize(), (Size2{1920, 1080}));
    EXPECT_EQ(Director::instance().getWinSize(), (Size2{768, 1024}));
    // The app sits in a static and would otherwise live until the program exits. Clearing it and
    // then the director leaves neither behind for the next test.
    app.reset();
    Director::instance().reset();
}

}  // namespace
