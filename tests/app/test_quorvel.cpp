// The ad bridge as the host sees it: the headless driver's registry stands
// in for the host's advertising class and records every call it gets.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/ads/Quorvel.h"
#include "app/globals.h"
#include "engine/host/host_bridge.h"
#include "engine/runtime/director.h"
#include "engine/scene/node.h"
#include "host/common/ads_class.h"
#include "tests/app/app_support.h"

namespace {

using app_testing::launchGame;

struct Expected {
    std::string method;
    std::string signature;
    std::vector<int> args;
};

// Every operation, the host method it must reach and what that gets, on the
// 1080 x 1920 screen.
struct Operation {
    const char* label;
    std::function<void()> run;
    Expected call;
};

// The queries share a text signature because the host answers them with a string; the other
// operations return nothing. hideIconAd has no host method of its own: it reaches showIconAd with
// an empty rectangle. The answers are dropped here, as the list serves to check the calls.
std::vector<Operation> everyOperation() {
    const std::string text = "()Ljava/lang/String;";
    return {
        {"isIconADLoaded", [] { Quorvel::isIconADLoaded(); }, {"isIconLoaded", text, {}}},
        {"ShowOverlayAD", [] { Quorvel::ShowOverlayAD(); }, {"ShowAlertAD", "()V", {}}},
        {"isOverlayADLoaded", [] { Quorvel::isOverlayADLoaded(); }, {"isAlertLoaded", text, {}}},
        {"showMoreApps", [] { Quorvel::showMoreApps(); }, {"moreApps", "()V", {}}},
        {"showRewardAds", [] { Quorvel::showRewardAds(); }, {"RewardVideoAD", "()V", {}}},
        {"showBannerAdsTop", [] { Quorvel::showBannerAdsTop(); }, {"bannerAdTop", "()V", {}}},
        {"getBannerHeight", [] { Quorvel::getBannerHeight(); }, {"bannerHeight", text, {}}},
        {"showBannerAdsBottom",
         [] { Quorvel::showBannerAdsBottom(); },
         {"bannerAdBottom", "()V", {}}},
        {"hideBannerAds", [] { Quorvel::hideBannerAds(); }, {"hideBanner", "()V", {}}},
        {"showInterstitialAds",
         [] { Quorvel::showInterstitialAds(); },
         {"interstitialAd", "()V", {}}},
        {"showRectangleBanner",
         [] { Quorvel::showRectangleBanner(Quorvel::kRectangleBannerPosition1); },
         {"showRectangleBanner", "(I)V", {1}}},
        {"hideRectangleBanner",
         [] { Quorvel::hideRectangleBanner(); },
         {"rectangleBannerHide", "()V", {}}},
        {"showIconAd",
         [] { Quorvel::showIconAd(647, 298, 100, 100); },
         {"showIconAd", "(IIII)V", {839, 1267, 140, 187}}},
        {"hideIconAd", [] { Quorvel::hideIconAd(); }, {"showIconAd", "(IIII)V", {0, 1920, 0, 0}}},
    };
}

// The class name is written down on both sides, in the app and in the host. If the two drift
// apart, the calls find no method and the ads stay away without an error.
TEST(Quorvel, HostClassIsTheOneOurHostsProvide) {
    EXPECT_STREQ(kQuorvelHostClass, host::kAdsClassPath);
}

TEST(Quorvel, EveryOperationCallsItsHostMethodWithItsSignatureAndArguments) {
    auto d = launchGame();
    for (const Operation& op : everyOperation()) {
        SCOPED_TRACE(op.label);
        // The launch and the operation before may have left calls behind, and exactly one is
        // expected from this operation.
        d->clearEvents();
        op.run();
        const auto calls = d->hostCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].classPath, host::kAdsClassPath);
        EXPECT_EQ(calls[0].name, op.call.method);
        EXPECT_EQ(calls[0].signature, op.call.signature);
        EXPECT_EQ(calls[0].args, op.call.args);
    }
}

TEST(Quorvel, ListenerOperationsMakeNoHostCall) {
    auto d = launchGame();
    d->clearEvents();
    struct Null : QuorvelRewardListener {
        void onRewardLoaded() override {}
        void onRewardFailedToLoad() override {}
        void onRewardEarned() override {}
    } listener;
    Quorvel::setQuorvelRewardListener(&listener);
    // The listener is kept as a plain pointer, so this local one has to be removed before it goes
    // out of scope.
    Quorvel::removeQuorvelRewardListener();
    EXPECT_TRUE(d->hostCalls().empty());
}

// The icon ad's design rectangle (centre and size) as the host's screen
// rectangle: top-left corner from the top-left of the screen, each value
// truncated towards zero.
TEST(Quorvel, IconAdRectangleIsTheTopLeftCornerAndSizeInScreenPixels) {
    struct Case {
        eng::Size2 frame;
        float x, y, w, h;
        std::vector<int> sent;
    };
    // For a frame of W x H the left edge is (x - w / 2) * W / 768 and the top is (1024 - y - h /
    // 2) * H / 1024, since y runs up in the design and down on the screen. With x 10 and w 100 on
    // 1080 this is -56.25, sent as -56, where rounding down would give -57.
    const std::vector<Case> cases = {
        {{1080, 1920}, 647, 298, 100, 100, {839, 1267, 140, 187}},  // MainScreen
        {{1080, 1920}, 98, 868, 100, 100, {67, 198, 140, 187}},     // SelectionScreen
        {{1080, 1920}, 600, 170, 100, 100, {773, 1507, 140, 187}},  // level screens
        {{1080, 1920}, 0, 0, 0, 0, {0, 1920, 0, 0}},                // hideIconAd
        {{1080, 1920}, 10, 10, 100, 100, {-56, 1807, 140, 187}},    // past the left edge
        {{768, 1024}, 647, 298, 100, 100, {597, 676, 100, 100}},
        {{720, 1280}, 647, 298, 100, 100, {559, 845, 93, 125}},
        {{720, 1280}, 0, 0, 0, 0, {0, 1280, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height) + " at " +
                     std::to_string(c.x) + "," + std::to_string(c.y));
        app_testing::LaunchOptions o;
        o.frame = c.frame;
        auto d = launchGame(o);
        d->clearEvents();
        Quorvel::showIconAd(c.x, c.y, c.w, c.h);
        const auto calls = app_testing::callsOf(*d, "showIconAd");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, c.sent);
    }
}

TEST(Quorvel, HideIconAdSendsTheZeroRectangleAtTheDesignOrigin) {
    for (eng::Size2 frame : {eng::Size2{1080, 1920}, eng::Size2{720, 1280}}) {
        app_testing::LaunchOptions o;
        o.frame = frame;
        auto d = launchGame(o);
        d->clearEvents();
        Quorvel::hideIconAd();
        const auto calls = app_testing::callsOf(*d, "showIconAd");
        ASSERT_EQ(calls.size(), 1u);
        // Without a size the corner and the centre are one point. The design's origin is the
        // bottom left of the screen, so its distance from the top is the whole frame height.
        EXPECT_EQ(calls[0].args, (std::vector<int>{0, static_cast<int>(frame.height), 0, 0}));
    }
}

// The host's string answers, read by the two loaded queries and the banner
// height, through the host and by the parsing rules alone.
TEST(Quorvel, HostAnswersAreReadByTheParsingRules) {
    // Each answer goes through both readings, whichever it suits, so a row also shows that a
    // number is not a yes and that YES is a height of 0.
    struct Case {
        std::string answer;
        bool loaded;
        int height;
    };
    // Only the exact text YES means loaded. The height reading skips leading white space, takes
    // one sign and the digits up to the first other character, gives 0 without digits and stops at
    // INT_MAX or INT_MIN when out of range. The entry built with a length of 4 keeps its zero
    // byte, which a C string comparison would not see.
    const std::vector<Case> cases = {
        {"YES", true, 0},
        {"YES ", false, 0},
        {" YES", false, 0},
        {"yes", false, 0},
        {"Yes", false, 0},
        {"NO", false, 0},
        {"", false, 0},
        {std::string("YES\0", 4), false, 0},
        {"50", false, 50},
        {" 50", false, 50},
        {"\t\n 50", false, 50},
        {"-20", false, -20},
        {"+7", false, 7},
        {"007", false, 7},
        {"12.5", false, 12},
        {"90px", false, 90},
        {"0x1A", false, 0},
        {"abc", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"- 5", false, 0},
        {"2147483647", false, INT_MAX},
        {"2147483648", false, INT_MAX},
        {"99999999999999999999999", false, INT_MAX},
        {"-2147483648", false, INT_MIN},
        {"-2147483649", false, INT_MIN},
        {"-99999999999999999999999", false, INT_MIN},
    };
    auto d = launchGame();
    for (const Case& c : cases) {
        SCOPED_TRACE("answer \"" + c.answer + "\"");
        EXPECT_EQ(Quorvel::answerIsYes(c.answer), c.loaded);
        EXPECT_EQ(Quorvel::parseBannerHeight(c.answer), c.height);
        // The same answer is given to all three host methods, and the way through the bridge must
        // then agree with the rules called directly above.
        for (const char* m : {"isIconLoaded", "isAlertLoaded", "bannerHeight"}) {
            d->answer(m, c.answer);
        }
        EXPECT_EQ(Quorvel::isIconADLoaded(), c.loaded);
        EXPECT_EQ(Quorvel::isOverlayADLoaded(), c.loaded);
        EXPECT_EQ(Quorvel::getBannerHeight(), c.height);
    }
}

// The banner squeeze of a play scene: only a height inside the screen
// counts; any other answer is taken as no banner yet.
TEST(Quorvel, BannerHeightSqueezesOnlyWhenInsideTheScreen) {
    struct Case {
        std::string answer;
        float deviceHeight;
        float scaleY;
    };
    // The scale is 1 - height / deviceHeight, so 50 on 1920 gives about 0.974. 1919 still leaves a
    // sliver; 1920 would leave 0 and is refused. Numbers beyond the int range arrive as its limits
    // and are refused as well. On a device height of 0 or below no banner fits, so the scale stays
    // 1.
    const std::vector<Case> cases = {
        {"0", 1920, 1.f},
        {"50", 1920, 1.f - 50.f / 1920.f},
        {"1919", 1920, 1.f - 1919.f / 1920.f},
        {"1920", 1920, 1.f},
        {"5000", 1920, 1.f},
        {"2147483648", 1920, 1.f},
        {"-20", 1920, 1.f},
        {"-2147483649", 1920, 1.f},
        {"banner", 1920, 1.f},
        {"50", 0, 1.f},
        {"50", -1, 1.f},
    };
    auto d = launchGame();
    EXPECT_FLOAT_EQ(Device_Resosultion_Height, 1920.f);
    for (const Case& c : cases) {
        SCOPED_TRACE("answer \"" + c.answer + "\" on " + std::to_string(c.deviceHeight));
        // The global stays changed after the call, so a case sets its own value and must not count
        // on the one left before.
        Device_Resosultion_Height = c.deviceHeight;
        d->answer("bannerHeight", c.answer);
        // A new node for each case, because a scene once squeezed is not measured again. The test
        // holds it with retain and release, as no parent owns it.
        eng::Node* scene = eng::Node::create();
        scene->retain();
        AppDelegate::GetBannerHeight(scene);
        EXPECT_FLOAT_EQ(scene->getScaleY(), c.scaleY);
        EXPECT_FLOAT_EQ(scene->getScaleX(), 1.f);
        // The anchor moves to the bottom middle even when the height is refused. A squeeze from
        // there pulls the top down and leaves the bottom edge in place.
        EXPECT_EQ(scene->getAnchorPoint(), (eng::Vec2{0.5f, 0.f}));
        scene->release();
    }
}

TEST(Quorvel, RejectedBannerHeightIsAskedForAgain) {
    auto d = launchGame();
    eng::Node* scene = eng::Node::create();
    scene->retain();
    // A refused height leaves the vertical scale at 1, which is the mark of a scene still waiting,
    // so the next call asks the host again.
    for (const char* answer : {"0", "-5", "4000"}) {
        d->answer("bannerHeight", answer);
        AppDelegate::GetBannerHeight(scene);
        EXPECT_FLOAT_EQ(scene->getScaleY(), 1.f) << answer;
    }
    d->answer("bannerHeight", "96");
    AppDelegate::GetBannerHeight(scene);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.f - 96.f / 1920.f);
    // Squeezed once; a later height is not followed and not even asked for.
    d->clearEvents();
    d->answer("bannerHeight", "200");
    AppDelegate::GetBannerHeight(scene);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.f - 96.f / 1920.f);
    EXPECT_TRUE(app_testing::callsOf(*d, "bannerHeight").empty());
    scene->release();
}

// A scene whose vertical scale is not exactly 1 before the first call is
// left as it is, anchor included, and the host is not even asked.
TEST(Quorvel, SceneNotAtScaleOneIsNeverSqueezed) {
    auto d = launchGame();
    d->answer("bannerHeight", "96");
    // 1.0001 shows that the scale is compared exactly and not within a tolerance. The odd anchor
    // set below would give away a call that moved it.
    for (float scaleY : {0.8f, 1.0001f, 0.f, 2.f}) {
        SCOPED_TRACE(scaleY);
        d->clearEvents();
        eng::Node* scene = eng::Node::create();
        scene->retain();
        scene->setAnchorPoint({0.25f, 0.75f});
        scene->setScaleY(scaleY);
        for (int second = 0; second < 3; ++second) AppDelegate::GetBannerHeight(scene);
        EXPECT_FLOAT_EQ(scene->getScaleY(), scaleY);
        EXPECT_EQ(scene->getAnchorPoint(), (eng::Vec2{0.25f, 0.75f}));
        EXPECT_TRUE(app_testing::callsOf(*d, "bannerHeight").empty());
        scene->release();
    }
}

// A host whose class lacks a method (or has it under another signature)
// gets no call; a query answers as for an empty answer.
TEST(Quorvel, MissingHostMethodMakesNoCallAndAnswersTheDefault) {
    // No driver is used here: the test sets up its own view and bridge, so that it decides which
    // methods exist. The view is needed, or showIconAd would make no call for that reason alone.
    eng::Director::instance().reset();
    eng::Director::instance().setOpenGLView(
        std::make_unique<eng::RenderView>("Velmora", eng::Size2{1080, 1920}));
    eng::Director::instance().getOpenGLView()->setDesignResolutionSize(768, 1024);

    auto bridge = std::make_unique<eng::RegistryHostBridge>();
    // The bridge is about to be moved into the engine, so this plain pointer is the way back to
    // its records. It may be read only until another bridge is set, which is why the call list is
    // checked before that.
    eng::RegistryHostBridge* registry = bridge.get();
    // If a wrong signature were accepted, the loaded query would turn true. A banner height would
    // still be read from YES as 0, so for that one the empty call list is the check that tells.
    const auto yes = [](const eng::HostCall&) -> std::optional<std::string> { return "YES"; };
    // The right names under other signatures, or another class.
    registry->registerMethod(kQuorvelHostClass, "isIconLoaded", "()Z", yes);
    registry->registerMethod(kQuorvelHostClass, "bannerHeight", "()I", yes);
    registry->registerMethod("com/velmora/game/OtherHost", "isAlertLoaded", "()Ljava/lang/String;",
                             yes);
    registry->registerMethod(kQuorvelHostClass, "showIconAd", "(FFFF)V", nullptr);
    registry->registerMethod(kQuorvelHostClass, "showRectangleBanner", "()V", nullptr);
    eng::setHostBridge(std::move(bridge));

    for (const Operation& op : everyOperation()) op.run();
    EXPECT_FALSE(Quorvel::isIconADLoaded());
    EXPECT_FALSE(Quorvel::isOverlayADLoaded());
    EXPECT_EQ(Quorvel::getBannerHeight(), 0);
    EXPECT_TRUE(registry->calls().empty());

    // No bridge at all: the same.
    eng::setHostBridge(nullptr);
    for (const Operation& op : everyOperation()) op.run();
    EXPECT_FALSE(Quorvel::isIconADLoaded());
    EXPECT_EQ(Quorvel::getBannerHeight(), 0);
    eng::Director::instance().reset();
}

TEST(Quorvel, IconAdWithoutARenderViewMakesNoCall) {
    eng::Director::instance().reset();
    auto bridge = std::make_unique<eng::RegistryHostBridge>();
    eng::RegistryHostBridge* registry = bridge.get();
    // Registered under the right name and signature, so that the lack of a view is what stops the
    // call.
    registry->registerMethod(kQuorvelHostClass, "showIconAd", "(IIII)V", nullptr);
    eng::setHostBridge(std::move(bridge));
    Quorvel::showIconAd(647, 298, 100, 100);
    Quorvel::hideIconAd();
    EXPECT_TRUE(registry->calls().empty());
    eng::setHostBridge(nullptr);
}

// Keeps what it hears in order, so both a missing and a doubled callback show up when the list is
// compared.
struct CountingListener : QuorvelRewardListener {
    std::vector<std::string> heard;
    void onRewardLoaded() override { heard.push_back("loaded"); }
    void onRewardFailedToLoad() override { heard.push_back("failed"); }
    void onRewardEarned() override { heard.push_back("earned"); }
};

TEST(Quorvel, RewardCallbacksTellTheListenerWhileOneIsSet) {
    struct Callback {
        const char* label;
        // Both arguments are passed as null in the calls below, so a callback has to get by
        // without them.
        void (*fn)(void*, void*);
        const char* heard;
    };
    // Three events, each reachable under two names: a plain one, and one in the form a Java
    // virtual machine looks up for a native method, made of Java_, package, class and method.
    const std::vector<Callback> callbacks = {
        {"QuorvelOnRewardADLoaded", &QuorvelOnRewardADLoaded, "loaded"},
        {"QuorvelOnRewardAdFailedToLoad", &QuorvelOnRewardAdFailedToLoad, "failed"},
        {"QuorvelOnUserEarnedReward", &QuorvelOnUserEarnedReward, "earned"},
        {"Java_..._QuorvelOnRewardADLoaded", &Java_com_velmora_game_AdsHost_QuorvelOnRewardADLoaded,
         "loaded"},
        {"Java_..._QuorvelOnRewardAdFailedToLoad",
         &Java_com_velmora_game_AdsHost_QuorvelOnRewardAdFailedToLoad, "failed"},
        {"Java_..._QuorvelOnUserEarnedReward",
         &Java_com_velmora_game_AdsHost_QuorvelOnUserEarnedReward, "earned"},
    };
    // The first round needs no listener, so one that may still be set is cleared. With nobody to
    // tell, the callbacks must simply return.
    Quorvel::removeQuorvelRewardListener();
    ASSERT_EQ(quorvelRewardListener, nullptr);
    for (const Callback& c : callbacks) c.fn(nullptr, nullptr);  // nobody to tell

    CountingListener listener;
    Quorvel::setQuorvelRewardListener(&listener);
    EXPECT_EQ(quorvelRewardListener, &listener);
    for (const Callback& c : callbacks) {
        SCOPED_TRACE(c.label);
        listener.heard.clear();
        c.fn(nullptr, nullptr);
        EXPECT_EQ(listener.heard, std::vector<std::string>{c.heard});
    }

    // After the removal the callbacks must leave the old listener alone, although it still exists
    // and could record them.
    Quorvel::removeQuorvelRewardListener();
    EXPECT_EQ(quorvelRewardListener, nullptr);
    listener.heard.clear();
    for (const Callback& c : callbacks) c.fn(nullptr, nullptr);
    EXPECT_TRUE(listener.heard.empty());
}

}  // namespace
