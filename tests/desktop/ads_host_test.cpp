// The desktop's advertising placeholders: what the game's calls put on
// screen, when, and what the host answers.
#include <gtest/gtest.h>

#include "engine/host/host_bridge.h"
#include "host/common/ads_class.h"
#include "host/desktop/ads_host.h"
#include "host/desktop/offscreen.h"
#include "tests/desktop/desktop_support.h"
#include "tests/engine/support.h"

namespace {

using desktop::AdsHost;
using Card = AdsHost::Card;

// Shares the 3:4 shape of the 768 by 1024 design size in the drawing test below, so both have the
// same proportions.
constexpr eng::Size2 kFrame{540, 720};

// Builds a call by hand, so that a test can pass it straight to `handle` with no driver or bridge
// running.
eng::HostCall call(const std::string& method, std::vector<int> args = {}) {
    return eng::HostCall{host::kAdsClassPath, method, "", std::move(args), std::nullopt};
}

TEST(AdsHost, BannerHeightIsKnownTwoSecondsAfterTheFirstRequest) {
    AdsHost ads(kFrame);
    EXPECT_EQ(ads.handle(call("bannerHeight")), "0");
    // Five seconds without a request must not count: the load time runs from the first
    // `bannerAdTop`, not from the start of the host.
    ads.advance(5);
    EXPECT_EQ(ads.handle(call("bannerHeight")), "0") << "nothing asked for yet";
    ads.handle(call("bannerAdTop"));
    ads.advance(1.9);
    EXPECT_EQ(ads.handle(call("bannerHeight")), "0");
    EXPECT_FALSE(ads.bannerVisible()) << "still loading";
    // 1.9 + 0.2 = 2.1 seconds since the request, just past the two the load takes. Stepping around
    // the limit keeps the test clear of rounding at exactly 2.
    ads.advance(0.2);
    // 50 * 720 / 640 = 56.25, told to the game as the whole number 56.
    const std::string height = ads.handle(call("bannerHeight"));
    EXPECT_EQ(height, "56");  // 50 dp of a 640 dp high phone, on 720 pixels
    EXPECT_TRUE(ads.bannerVisible());
    EXPECT_EQ(ads.bannerRect().y, 0) << "a strip at the top";
    EXPECT_EQ(ads.bannerRect().w, kFrame.width);

    ads.handle(call("hideBanner"));
    EXPECT_FALSE(ads.bannerVisible());
    // No `advance` follows, so a second load time here would fail the next check.
    ads.handle(call("bannerAdTop"));
    EXPECT_TRUE(ads.bannerVisible()) << "loaded once, shown again at once";
    EXPECT_EQ(ads.handle(call("bannerHeight")), height);
}

TEST(AdsHost, CardsCloseOnAClickOrAfterThreeSeconds) {
    struct Case {
        const char* method;
        Card card;
        bool closesByItself;
    };
    // The flag tells apart the cards that time out from the one that waits for a click.
    const Case cases[] = {{"interstitialAd", Card::Interstitial, true},
                          {"ShowAlertAD", Card::Overlay, true},
                          {"moreApps", Card::MoreGames, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        {
            // Each half starts a fresh host, so a card left open by the timed half cannot take the
            // click of the other.
            AdsHost ads(kFrame);
            ads.handle(call(c.method));
            ASSERT_EQ(ads.cards(), std::vector<Card>{c.card});
            ads.advance(2.9);
            EXPECT_EQ(ads.cards().size(), 1u);
            // 3.1 seconds in all. `moreApps` must still be open here, while the other two are
            // gone.
            ads.advance(0.2);
            EXPECT_EQ(ads.cards().empty(), c.closesByItself);
        }
        {
            AdsHost ads(kFrame);
            ads.handle(call(c.method));
            // `press` answers true when an ad took the click and false when the game should have
            // it. With no time passed, only the click can have closed the card.
            EXPECT_TRUE(ads.press({270, 700})) << "the click is the card's";
            EXPECT_TRUE(ads.cards().empty());
            EXPECT_FALSE(ads.press({270, 700})) << "then the game's again";
        }
    }
}

TEST(AdsHost, RectangleBannerAndIconAdStandWhereAsked) {
    AdsHost ads(kFrame);
    ads.handle(call("showRectangleBanner", {1}));
    ASSERT_TRUE(ads.rectangleVisible());
    const SDL_FRect r = ads.rectangleRect();
    // Compares the middle of the rectangle with the middle of the frame, 360, so the test doesn't
    // depend on its exact size or margin.
    EXPECT_GT(r.y + r.h / 2, kFrame.height / 2) << "position 1 is at the bottom";
    EXPECT_TRUE(ads.press({r.x + 5, r.y + 5}));
    // Hidden before the icon is tried, so the presses below can only be taken by the icon.
    ads.handle(call("rectangleBannerHide"));
    EXPECT_FALSE(ads.rectangleVisible());

    // The arguments are x, y, width and height in frame pixels: the icon covers 419 to 489 across
    // and 475 to 545 down, so (450, 500) hits it and (100, 100) misses.
    ads.handle(call("showIconAd", {419, 475, 70, 70}));
    ASSERT_TRUE(ads.iconVisible());
    EXPECT_EQ(ads.iconRect().x, 419);
    EXPECT_EQ(ads.iconRect().y, 475);
    EXPECT_TRUE(ads.press({450, 500}));
    EXPECT_FALSE(ads.press({100, 100})) << "beside every ad: the game's";
    ads.handle(call("showIconAd", {0, 720, 0, 0}));  // the game's hide
    EXPECT_FALSE(ads.iconVisible());
}

TEST(AdsHost, IconIsLoadedASecondAfterStart) {
    // Unlike the banner, the icon needs no request: its second counts from the creation of the
    // host.
    AdsHost ads(kFrame);
    EXPECT_EQ(ads.handle(call("isIconLoaded")), "NO");
    ads.advance(0.99);
    EXPECT_EQ(ads.handle(call("isIconLoaded")), "NO");
    ads.advance(0.02);
    EXPECT_EQ(ads.handle(call("isIconLoaded")), "YES");
}

// A driver whose bridge the ads host takes over, on an empty scene.
headless::Options optionsWith(AdsHost& ads) {
    testing_support::setSceneBuilder([] { return testing_support::sceneWithLayer(nullptr); });
    headless::Options o;
    o.framePixels = kFrame;
    o.shutdown = &testing_support::testShutdown;
    // The hook keeps a reference to `ads`, so the tests declare the ads host before the driver and
    // it outlives the driver.
    o.decorateBridge = [&ads](eng::RegistryHostBridge& b) { ads.install(b); };
    return o;
}

TEST(AdsHost, TakesTheGamesCallsThroughTheDriverAndTheyStayRecorded) {
    AdsHost ads(kFrame);
    headless::Driver d(&testing_support::testInitEntry, optionsWith(ads));
    // Past the icon's one second, so the answer below is YES.
    ads.advance(1.5);

    eng::HostBridge* bridge = eng::hostBridge();
    ASSERT_NE(bridge, nullptr);
    eng::HostMethod m;
    ASSERT_TRUE(
        bridge->findStaticMethod(m, host::kAdsClassPath, "isIconLoaded", "()Ljava/lang/String;"));
    EXPECT_EQ(bridge->callStaticString(m), "YES");
    ASSERT_TRUE(bridge->findStaticMethod(m, host::kAdsClassPath, "showIconAd", "(IIII)V"));
    EXPECT_TRUE(bridge->callStaticVoid(m, {10, 20, 30, 40}));
    EXPECT_TRUE(ads.iconVisible());
    ASSERT_TRUE(
        bridge->findStaticMethod(m, host::kAdsClassPath, "isAlertLoaded", "()Ljava/lang/String;"));
    // The ads host takes only the calls it knows; the others fall through to the answers the
    // driver holds.
    EXPECT_EQ(bridge->callStaticString(m), "NO") << "left to the driver's table";

    // Calls answered by the ads host are recorded too, in the order they were made, along with the
    // answer given.
    EXPECT_EQ(d.hostMethods(),
              (std::vector<std::string>{"isIconLoaded", "showIconAd", "isAlertLoaded"}));
    EXPECT_EQ(d.hostCalls()[0].answer, "YES");
}

// A script's `answer bannerHeight` (or --banner) is what the game is told
// in the window too, and the strip drawn is as tall as that answer.
TEST(AdsHost, ABannerHeightAnsweredElsewhereIsTheOneToldAndDrawn) {
    AdsHost ads(kFrame);
    // The ads host must exist before the driver, yet its answer comes from the driver. The lambda
    // therefore captures this pointer by reference and reads it when called; no height may be
    // asked for until it is set below.
    headless::Driver* running = nullptr;
    ads.answerBannerHeightWith([&running] { return running->answerTo("bannerHeight"); });
    headless::Driver d(&testing_support::testInitEntry, optionsWith(ads));
    running = &d;

    eng::HostBridge* bridge = eng::hostBridge();
    ASSERT_NE(bridge, nullptr);
    eng::HostMethod m;
    ASSERT_TRUE(
        bridge->findStaticMethod(m, host::kAdsClassPath, "bannerHeight", "()Ljava/lang/String;"));
    EXPECT_EQ(bridge->callStaticString(m), "0") << "the driver's table, not the phone's load";
    ads.handle(call("bannerAdTop"));
    EXPECT_FALSE(ads.bannerVisible()) << "a banner 0 high is no banner";

    // No new `bannerAdTop` is needed: the earlier request still stands, and the height is read
    // again each time, so the strip appears as soon as the answer is above 0.
    d.answer("bannerHeight", "40");
    EXPECT_EQ(bridge->callStaticString(m), "40");
    EXPECT_TRUE(ads.bannerVisible()) << "no load time: the game already knows its height";
    EXPECT_EQ(ads.bannerRect().h, 40);
    ads.handle(call("hideBanner"));
    EXPECT_FALSE(ads.bannerVisible());
    // Asked for again so that the banner is wanted during the checks below; otherwise the two that
    // expect no banner would pass just because it was hidden.
    ads.handle(call("bannerAdTop"));

    // Whatever the answer, the strip stays within the frame.
    d.answer("bannerHeight", "99999999999999999999");
    // The number is too large for 64 bits, and the strip is held to the full 720 pixels.
    EXPECT_EQ(ads.bannerRect().h, kFrame.height);
    d.answer("bannerHeight", "-5");
    EXPECT_FALSE(ads.bannerVisible());
    // Text that is no number counts as no height, like the negative one before it.
    d.answer("bannerHeight", "lots");
    EXPECT_FALSE(ads.bannerVisible());
}

TEST(AdsHost, PlaceholdersAreDrawnOverTheGame) {
    AdsHost ads(kFrame);
    ads.handle(call("bannerAdTop"));
    ads.handle(call("showIconAd", {400, 400, 80, 80}));
    // Long enough for the banner's two seconds and the icon's one.
    ads.advance(2.5);
    desktop::OffscreenCanvas canvas(kFrame);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    eng::DrawList empty;
    empty.designSize = {768, 1024};
    // The game's frame goes first and the ads over it. An empty list leaves the frame black, so
    // any other colour comes from an ad.
    canvas.draw(empty);
    ads.draw(canvas.painter());
    using desktop_test::rgba;
    const desktop_test::Rgba black{0, 0, 0, 255};
    // Row 30 lies inside the strip, 56 pixels high, and row 80 below it, where tolerance 0 demands
    // pure black.
    EXPECT_FALSE(desktop_test::near(rgba(canvas.pixel(5, 30)), black, 20)) << "banner strip";
    EXPECT_TRUE(desktop_test::near(rgba(canvas.pixel(5, 80)), black, 0)) << "below the banner";
    EXPECT_FALSE(desktop_test::near(rgba(canvas.pixel(405, 405)), black, 20)) << "icon ad";

    ads.handle(call("interstitialAd"));
    canvas.draw(empty);
    ads.draw(canvas.painter());
    EXPECT_FALSE(desktop_test::near(rgba(canvas.pixel(270, 600)), black, 10)) << "full card";
    // Without a font on the machine there is no text to look for, so the check is left out.
    if (!desktop_test::systemFontFile().empty()) {
        // The card carries its name: light text somewhere on its middle line.
        int light = 0;
        for (int x = 0; x < 540; ++x) {
            for (int y = 300; y < 360; ++y) {
                const auto c = rgba(canvas.pixel(x, y));
                if (c.r > 200 && c.g > 200 && c.b > 200) ++light;
            }
        }
        // A low bar among the 540 * 60 = 32400 pixels looked at: it shows that text is there
        // without fixing its font or shape.
        EXPECT_GT(light, 50);
    }
}

}  // namespace
