// The ad bridge over the real Java native interface: a Java VM runs in this
// process with a stand-in host class (AdsHost) that records every call it
// gets, and the game's Quorvel operations go through JniHostBridge.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/ads/Quorvel.h"
#include "engine/host/jni/jni_host_bridge.h"
#include "engine/runtime/director.h"
#include "engine/runtime/render_view.h"
#include "host/common/ads_class.h"

namespace {

// What the VM prints (the -Xcheck:jni warnings among it).
std::string& vmOutput() {
    // One buffer serves the whole process. SetUp clears it and TearDown searches it, so warnings
    // are charged to the test that caused them.
    static std::string text;
    return text;
}

// The VM calls this in place of vfprintf for its own messages, so its warnings can be checked
// instead of going to the console.
jint JNICALL captureVmOutput(FILE*, const char* format, va_list args) {
    char buffer[4096];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    // vsnprintf returns the length the full text would have had, which can exceed the buffer: for
    // a message of 5000 characters, 4095 are kept. The check for n > 0 comes first because a
    // negative error result would turn into a huge size.
    if (n > 0) vmOutput().append(buffer, std::min<std::size_t>(n, sizeof buffer - 1));
    return n;
}

// One VM per process, started on first use and kept to the end.
JavaVM* javaVm() {
    // JNI allows one VM in a process and does not support making another after it is destroyed, so
    // the tests share this one. A failed start is remembered as null, and SetUp reports it.
    static JavaVM* vm = [] {
        // The option strings are named locals because optionString is a plain char pointer, which
        // has to stay valid until the VM has been created.
        std::string classPath = std::string("-Djava.class.path=") + VELMORA_JAVA_CLASSES;
        std::string checkJni = "-Xcheck:jni";
        // This option makes the VM use fewer operating system signals, so it interferes less with
        // the process that hosts it.
        std::string noSignals = "-Xrs";
        std::string hook = "vfprintf";
        JavaVMOption options[4] = {};
        options[0].optionString = classPath.data();
        options[1].optionString = checkJni.data();
        options[2].optionString = noSignals.data();
        options[3].optionString = hook.data();
        options[3].extraInfo = reinterpret_cast<void*>(&captureVmOutput);
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 4;
        args.options = options;
        // With this set to false, an option the VM does not know makes the start fail instead of
        // being skipped, so the JNI checks cannot be lost silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        void* env = nullptr;
        return JNI_CreateJavaVM(&created, &env, &args) == JNI_OK ? created : nullptr;
    }();
    return vm;
}

// Passes every call on to the real bridge and keeps the lookups it was
// asked for; it can also send the lookups to another class path.
class LookupRecorder : public eng::HostBridge {
  public:
    // The recorder owns the real bridge. The fixture installs it as the game's bridge and keeps a
    // plain pointer to it for reading the lookups.
    explicit LookupRecorder(std::unique_ptr<eng::HostBridge> inner) : inner_(std::move(inner)) {}

    struct Lookup {
        std::string classPath, name, signature;
        bool found;
    };
    std::vector<Lookup> lookups;
    std::string redirectTo;  // empty: the class path asked for

    bool findStaticMethod(eng::HostMethod& out, const std::string& classPath,
                          const std::string& name, const std::string& signature) override {
        // Only the class path is swapped. The log keeps the path the game asked for, so a test can
        // redirect a lookup and still see the original request.
        const std::string path = redirectTo.empty() ? classPath : redirectTo;
        const bool found = inner_->findStaticMethod(out, path, name, signature);
        lookups.push_back({classPath, name, signature, found});
        return found;
    }
    bool callStaticVoid(const eng::HostMethod& m, const std::vector<int>& args) override {
        return inner_->callStaticVoid(m, args);
    }
    std::optional<std::string> callStaticString(const eng::HostMethod& m) override {
        return inner_->callStaticString(m);
    }
    void releaseMethod(eng::HostMethod& m) override { inner_->releaseMethod(m); }

  private:
    std::unique_ptr<eng::HostBridge> inner_;
};

// One row ties a Quorvel call to the Java method name, the signature it must look up and the text
// AdsHost should record, so that several tests can run through the same table.
struct Operation {
    const char* label;
    std::function<void()> run;
    const char* method;
    const char* signature;
    const char* received;  // what AdsHost recorded
};

std::vector<Operation> everyOperation() {
    // Hiding the icon has no Java method of its own: it goes through showIconAd with a zero size,
    // and the y of 1920 is the bottom edge of the screen. Two rows therefore share one method
    // name.
    return {
        {"isIconADLoaded", [] { Quorvel::isIconADLoaded(); }, "isIconLoaded",
         "()Ljava/lang/String;", "isIconLoaded()"},
        {"ShowOverlayAD", [] { Quorvel::ShowOverlayAD(); }, "ShowAlertAD", "()V", "ShowAlertAD()"},
        {"isOverlayADLoaded", [] { Quorvel::isOverlayADLoaded(); }, "isAlertLoaded",
         "()Ljava/lang/String;", "isAlertLoaded()"},
        {"showMoreApps", [] { Quorvel::showMoreApps(); }, "moreApps", "()V", "moreApps()"},
        {"showRewardAds", [] { Quorvel::showRewardAds(); }, "RewardVideoAD", "()V",
         "RewardVideoAD()"},
        {"showBannerAdsTop", [] { Quorvel::showBannerAdsTop(); }, "bannerAdTop", "()V",
         "bannerAdTop()"},
        {"getBannerHeight", [] { Quorvel::getBannerHeight(); }, "bannerHeight",
         "()Ljava/lang/String;", "bannerHeight()"},
        {"showBannerAdsBottom", [] { Quorvel::showBannerAdsBottom(); }, "bannerAdBottom", "()V",
         "bannerAdBottom()"},
        {"hideBannerAds", [] { Quorvel::hideBannerAds(); }, "hideBanner", "()V", "hideBanner()"},
        {"showInterstitialAds", [] { Quorvel::showInterstitialAds(); }, "interstitialAd", "()V",
         "interstitialAd()"},
        {"showRectangleBanner", [] { Quorvel::showRectangleBanner(1); }, "showRectangleBanner",
         "(I)V", "showRectangleBanner(1)"},
        {"hideRectangleBanner", [] { Quorvel::hideRectangleBanner(); }, "rectangleBannerHide",
         "()V", "rectangleBannerHide()"},
        {"showIconAd", [] { Quorvel::showIconAd(647, 298, 100, 100); }, "showIconAd", "(IIII)V",
         "showIconAd(839,1267,140,187)"},
        {"hideIconAd", [] { Quorvel::hideIconAd(); }, "showIconAd", "(IIII)V",
         "showIconAd(0,1920,0,0)"},
    };
}

// The VM and the static state of AdsHost outlive a single test, so the fixture resets the host,
// the bridge, the director and the captured output around each one.
class JniBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vm_ = javaVm();
        ASSERT_NE(vm_, nullptr) << vmOutput();
        // GetEnv succeeds only on a thread attached to the VM. The thread that created the VM is
        // attached already, so the tests have to run on that same thread.
        ASSERT_EQ(vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6), JNI_OK);
        host_ = env_->FindClass("com/velmora/game/AdsHost");
        ASSERT_NE(host_, nullptr);
        callHost("reset");

        auto recorder = std::make_unique<LookupRecorder>(std::make_unique<eng::JniHostBridge>(vm_));
        // The plain pointer is taken before ownership moves to the engine. It stays usable until
        // TearDown replaces the bridge.
        recorder_ = recorder.get();
        eng::setHostBridge(std::move(recorder));

        // The game's screen: 1080 x 1920 pixels under the 768 x 1024 design.
        eng::Director::instance().reset();
        // The pixel size and the design size together fix the numbers the icon rows expect, so
        // changing either one changes those rows.
        eng::Director::instance().setOpenGLView(
            std::make_unique<eng::RenderView>("Velmora", eng::Size2{1080, 1920}));
        eng::Director::instance().getOpenGLView()->setDesignResolutionSize(768, 1024);
        // Cleared last, so that whatever the VM printed during start and setup is not charged to
        // the test.
        vmOutput().clear();
    }

    void TearDown() override {
        eng::setHostBridge(nullptr);
        eng::Director::instance().reset();
        // A test may register a listener that lives on its own stack. Removing it here covers a
        // test that stopped early at a failed assertion.
        Quorvel::removeQuorvelRewardListener();
        // TearDown also runs after a failed SetUp, when there may be no VM and no environment to
        // check.
        if (!env_) return;
        // The exception is checked before it is cleared, so a leftover one fails this test and
        // does not carry over into the next.
        EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
        env_->ExceptionClear();
        // This code was not called from Java, so no return to Java frees the local reference, and
        // it has to be deleted by hand.
        if (host_) env_->DeleteLocalRef(host_);
        EXPECT_EQ(vmOutput().find("WARNING"), std::string::npos) << vmOutput();
    }

    // A second bridge, separate from the recorder, for tests that examine the bridge itself. Its
    // lookups do not appear in recorder_->lookups and are not redirected.
    eng::JniHostBridge& jni() {
        static eng::JniHostBridge bridge(javaVm());
        return bridge;
    }

    // A failed assertion here returns from this helper only: the test is marked as failed, but its
    // body runs on.
    void callHost(const char* method) {
        jmethodID m = env_->GetStaticMethodID(host_, method, "()V");
        ASSERT_NE(m, nullptr) << method;
        env_->CallStaticVoidMethod(host_, m);
        ASSERT_FALSE(env_->ExceptionCheck()) << method;
    }

    void callHost(const char* method, const std::u16string& text) {
        jmethodID m = env_->GetStaticMethodID(host_, method, "(Ljava/lang/String;)V");
        ASSERT_NE(m, nullptr) << method;
        // char16_t and jchar are both 16 bits wide, so the text passes unchanged. The length is
        // given explicitly, so a zero character inside the text does not end it.
        jstring s = env_->NewString(reinterpret_cast<const jchar*>(text.data()),
                                    static_cast<jsize>(text.size()));
        env_->CallStaticVoidMethod(host_, m, s);
        env_->DeleteLocalRef(s);
        ASSERT_FALSE(env_->ExceptionCheck()) << method;
    }

    // The host answers `method` with `text`, or with null.
    void setAnswer(const char* method, const std::optional<std::u16string>& text) {
        jmethodID m =
            env_->GetStaticMethodID(host_, "setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V");
        ASSERT_NE(m, nullptr);
        jstring name = env_->NewStringUTF(method);
        // An absent text becomes a Java null, which is a different answer from an empty string.
        jstring value = text ? env_->NewString(reinterpret_cast<const jchar*>(text->data()),
                                               static_cast<jsize>(text->size()))
                             : nullptr;
        env_->CallStaticVoidMethod(host_, m, name, value);
        env_->DeleteLocalRef(name);
        if (value) env_->DeleteLocalRef(value);
        ASSERT_FALSE(env_->ExceptionCheck());
    }

    void setFailing(const char* method) {
        // The name is widened character by character, which is correct for the plain ASCII names
        // used here.
        callHost("setFailing",
                 std::u16string(method, method + std::char_traits<char>::length(method)));
    }

    // What AdsHost received since the last time, one entry a call.
    std::vector<std::string> takeCalls() {
        // Reading also empties the host's log, so a test has to drain calls it does not care about
        // before it compares the next ones.
        jmethodID m = env_->GetStaticMethodID(host_, "takeCalls", "()Ljava/lang/String;");
        EXPECT_NE(m, nullptr);
        if (!m) return {};
        auto text = static_cast<jstring>(env_->CallStaticObjectMethod(host_, m));
        EXPECT_FALSE(env_->ExceptionCheck());
        std::vector<std::string> out;
        if (!text) return out;
        const char* chars = env_->GetStringUTFChars(text, nullptr);
        // The characters are copied before they are released, since the pointer is not valid
        // afterwards.
        std::string all = chars;
        env_->ReleaseStringUTFChars(text, chars);
        env_->DeleteLocalRef(text);
        std::size_t start = 0;
        // An empty log gives no entries at all, where a plain split would give one empty entry and
        // break comparisons with Calls{}. For "a\nb" the first pass takes "a" and moves start to
        // 2; the second finds no newline, takes the rest and stops.
        while (!all.empty()) {
            const std::size_t end = all.find('\n', start);
            out.push_back(all.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return out;
    }

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    jclass host_ = nullptr;
    LookupRecorder* recorder_ = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(JniBridgeTest, StandInHostHasEveryMethodOfTheHostsTable) {
    EXPECT_STREQ(kQuorvelHostClass, host::kAdsClassPath);
    for (const host::AdsMethod& m : host::adsMethods()) {
        eng::HostMethod method;
        EXPECT_TRUE(jni().findStaticMethod(method, host::kAdsClassPath, m.name, m.signature))
            << m.name << m.signature;
        jni().releaseMethod(method);
    }
}

TEST_F(JniBridgeTest, EveryOperationReachesItsMethodWithItsSignatureAndArguments) {
    for (const Operation& op : everyOperation()) {
        SCOPED_TRACE(op.label);
        // The log is emptied for each row, so the size of one proves that a call makes a single
        // lookup, and index 0 belongs to this row.
        recorder_->lookups.clear();
        op.run();
        ASSERT_EQ(recorder_->lookups.size(), 1u);
        EXPECT_EQ(recorder_->lookups[0].classPath, kQuorvelHostClass);
        EXPECT_EQ(recorder_->lookups[0].name, op.method);
        EXPECT_EQ(recorder_->lookups[0].signature, op.signature);
        EXPECT_TRUE(recorder_->lookups[0].found);
        EXPECT_EQ(takeCalls(), Calls{op.received});
    }
}

// All three queries get the same text, which shows how differently they read it. Loaded needs
// exactly YES, with no trimming and no change of case. The height is read as a decimal number:
// leading space is skipped, reading stops at the first character that does not fit, so 12.5 gives
// 12 and 0x1A gives 0, text without a number gives 0, and values too large for an int stop at its
// limits.
TEST_F(JniBridgeTest, StringAnswersConvertToTheQueriesResults) {
    struct Case {
        std::optional<std::u16string> answer;
        bool loaded;
        int height;
    };
    const std::vector<Case> cases = {
        {u"YES", true, 0},
        {u"YES ", false, 0},
        {u"yes", false, 0},
        {u"", false, 0},
        {std::nullopt, false, 0},
        {u"50", false, 50},
        {u" 50", false, 50},
        {u"-20", false, -20},
        {u"12.5", false, 12},
        {u"0x1A", false, 0},
        {u"abc", false, 0},
        {u"99999999999", false, INT_MAX},
        {u"-99999999999", false, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? std::string(c.answer->begin(), c.answer->end()) : "null");
        for (const char* m : {"isIconLoaded", "isAlertLoaded", "bannerHeight"})
            setAnswer(m, c.answer);
        EXPECT_EQ(Quorvel::isIconADLoaded(), c.loaded);
        EXPECT_EQ(Quorvel::isOverlayADLoaded(), c.loaded);
        EXPECT_EQ(Quorvel::getBannerHeight(), c.height);
        // The calls arrive in the order of the queries, one for each, so no answer was kept from
        // an earlier case.
        EXPECT_EQ(takeCalls(), (Calls{"isIconLoaded()", "isAlertLoaded()", "bannerHeight()"}));
    }
}

TEST_F(JniBridgeTest, StringAnswerArrivesInUtf8) {
    struct Case {
        std::optional<std::u16string> answer;
        std::string utf8;
    };
    // JNI's own UTF functions use a modified encoding, and these rows tell it apart from standard
    // UTF-8. The emoji, a surrogate pair in Java, must come out as one four-byte sequence, and a
    // zero character as a single zero byte. A lone surrogate has no UTF-8 form and becomes the
    // replacement character U+FFFD, bytes EF BF BD.
    const std::vector<Case> cases = {
        {u"YES", "YES"},
        {std::nullopt, ""},
        {u"caf\u00e9 \U0001F600", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {std::u16string(1, u'\xD800'), "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        setAnswer("isIconLoaded", c.answer);
        eng::HostMethod m;
        ASSERT_TRUE(
            jni().findStaticMethod(m, kQuorvelHostClass, "isIconLoaded", "()Ljava/lang/String;"));
        // A Java null gives an optional that holds an empty string. An empty optional is kept for
        // a call that failed.
        EXPECT_EQ(jni().callStaticString(m), std::optional<std::string>(c.utf8));
        jni().releaseMethod(m);
    }
}

// A class path with no class, and a class with the same method names under
// other signatures.
class MissingHostTest : public JniBridgeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingHostTest, MakesNoCallAndAnswersTheFailureDefault) {
    // The host is primed with answers that differ from the defaults, so a call that got through in
    // spite of the redirect would show in the results.
    for (const char* m : {"isIconLoaded", "isAlertLoaded"}) setAnswer(m, u"YES");
    setAnswer("bannerHeight", u"50");
    recorder_->redirectTo = GetParam();
    for (const Operation& op : everyOperation()) op.run();
    EXPECT_FALSE(Quorvel::isIconADLoaded());
    EXPECT_FALSE(Quorvel::isOverlayADLoaded());
    EXPECT_EQ(Quorvel::getBannerHeight(), 0);
    // The table has 14 rows and three queries follow, so 17 lookups are expected. A failed lookup
    // is therefore tried again the next time and not remembered.
    EXPECT_EQ(recorder_->lookups.size(), everyOperation().size() + 3);
    for (const auto& l : recorder_->lookups) EXPECT_FALSE(l.found) << l.name;
    EXPECT_EQ(takeCalls(), Calls{});
    EXPECT_FALSE(env_->ExceptionCheck());
}

INSTANTIATE_TEST_SUITE_P(JniBridge, MissingHostTest,
                         ::testing::Values("com/velmora/game/NoSuchHost",
                                           "com/velmora/game/LegacyAdsHost"));

// A failed class or method lookup in JNI raises a Java exception, and few JNI calls are allowed
// while one is pending. The bridge has to clear it and leave both fields of the output null.
TEST_F(JniBridgeTest, LookupFindsOnlyStaticMethodsAndLeavesNothingPending) {
    struct Case {
        const char* classPath;
        const char* name;
        const char* signature;
    };
    // The rows cover a class that does not exist, a class name with dots where JNI expects
    // slashes, an unknown method, wrong parameters, a wrong return type, and a method that exists
    // but is not static.
    const std::vector<Case> cases = {
        {"com/velmora/game/NoSuchHost", "moreApps", "()V"},
        {"com.velmora.game.AdsHost", "moreApps", "()V"},
        {kQuorvelHostClass, "noSuchMethod", "()V"},
        {kQuorvelHostClass, "moreApps", "(I)V"},
        {kQuorvelHostClass, "bannerHeight", "()I"},
        {"com/velmora/game/LegacyAdsHost", "instanceOnly", "()V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classPath) + " " + c.name + c.signature);
        eng::HostMethod m;
        EXPECT_FALSE(jni().findStaticMethod(m, c.classPath, c.name, c.signature));
        EXPECT_EQ(m.classRef, nullptr);
        EXPECT_EQ(m.method, nullptr);
        EXPECT_FALSE(env_->ExceptionCheck());
    }
    EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(JniBridgeTest, JavaExceptionIsClearedAndTheCallCountsAsFailed) {
    for (const char* m : {"isIconLoaded", "isAlertLoaded"}) setAnswer(m, u"YES");
    setAnswer("bannerHeight", u"50");
    // The earlier answers stay in place, so a result of false or 0 can come only from the
    // exception and not from a missing answer.
    for (const Operation& op : everyOperation()) setFailing(op.method);

    for (const Operation& op : everyOperation()) {
        SCOPED_TRACE(op.label);
        op.run();
        EXPECT_FALSE(env_->ExceptionCheck());
        // The host got the call; it threw.
        EXPECT_EQ(takeCalls(), Calls{op.received});
    }
    EXPECT_FALSE(Quorvel::isIconADLoaded());
    EXPECT_FALSE(Quorvel::isOverlayADLoaded());
    EXPECT_EQ(Quorvel::getBannerHeight(), 0);

    // The Quorvel calls hide the failure behind a default value, so the bridge is asked directly:
    // false for a void call, an empty optional for a string.
    eng::HostMethod m;
    ASSERT_TRUE(jni().findStaticMethod(m, kQuorvelHostClass, "showIconAd", "(IIII)V"));
    EXPECT_FALSE(jni().callStaticVoid(m, {1, 2, 3, 4}));
    jni().releaseMethod(m);
    ASSERT_TRUE(
        jni().findStaticMethod(m, kQuorvelHostClass, "bannerHeight", "()Ljava/lang/String;"));
    EXPECT_EQ(jni().callStaticString(m), std::nullopt);
    jni().releaseMethod(m);
    // Drains the calls made since the loop, so that the last comparison sees only the two made
    // after the reset.
    takeCalls();

    // Once the host stops throwing, the same calls go through again.
    callHost("reset");
    setAnswer("isIconLoaded", u"YES");
    EXPECT_TRUE(Quorvel::isIconADLoaded());
    Quorvel::showMoreApps();
    EXPECT_EQ(takeCalls(), (Calls{"isIconLoaded()", "moreApps()"}));
}

// JNI does not check the number of arguments against the signature, so a mismatch would make the
// VM read values that were never passed. The bridge has to refuse before it makes the call.
TEST_F(JniBridgeTest, CallWhoseArgumentsDoNotFitTheSignatureIsNotMade) {
    struct Case {
        const char* name;
        const char* signature;
        std::vector<int> args;
    };
    // The last row has the right number of arguments, none, but returns a string, so a void call
    // has to refuse it as well. The check after the loop is the reverse: a string call on a void
    // method.
    const std::vector<Case> cases = {
        {"showIconAd", "(IIII)V", {1}},
        {"showIconAd", "(IIII)V", {}},
        {"showRectangleBanner", "(I)V", {}},
        {"showRectangleBanner", "(I)V", {1, 2}},
        {"moreApps", "()V", {1}},
        {"bannerHeight", "()Ljava/lang/String;", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.args.size()));
        eng::HostMethod m;
        // The lookup has to succeed in every row, so the refusal can come only from the call step.
        ASSERT_TRUE(jni().findStaticMethod(m, kQuorvelHostClass, c.name, c.signature));
        EXPECT_FALSE(jni().callStaticVoid(m, c.args));
        jni().releaseMethod(m);
    }
    eng::HostMethod m;
    ASSERT_TRUE(jni().findStaticMethod(m, kQuorvelHostClass, "moreApps", "()V"));
    EXPECT_EQ(jni().callStaticString(m), std::nullopt);
    jni().releaseMethod(m);
    EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(JniBridgeTest, EveryLocalReferenceIsReleased) {
    // -Xcheck:jni warns once a thread holds more local references than it
    // planned for; first make sure it would see a leak here.
    std::vector<jclass> leaked;
    // JNI promises room for 16 local references unless more are reserved, so 64 held at once go
    // well past what the checker accepts.
    for (int i = 0; i < 64; ++i) leaked.push_back(env_->FindClass("com/velmora/game/AdsHost"));
    // The result does not matter: this is one more JNI call, made so that the checker gets a
    // chance to report before the output is read.
    env_->ExceptionCheck();
    ASSERT_NE(vmOutput().find("WARNING: JNI local refs"), std::string::npos) << vmOutput();
    // The deliberate leak is undone and its warnings are cleared, or the final check and TearDown
    // would both fail because of them.
    for (jclass c : leaked) env_->DeleteLocalRef(c);
    env_->ExceptionCheck();
    vmOutput().clear();

    setAnswer("isIconLoaded", u"YES");
    setAnswer("bannerHeight", u"50");
    // One string method and one void method throw, so the loop takes both exception paths of the
    // bridge as well as the normal ones.
    setFailing("isAlertLoaded");
    setFailing("moreApps");
    recorder_->redirectTo.clear();
    // With 64 rounds, even a path that leaked one reference a round would collect as many as the
    // leak provoked above.
    for (int i = 0; i < 64; ++i) {
        for (const Operation& op : everyOperation()) op.run();
    }
    recorder_->redirectTo = "com/velmora/game/NoSuchHost";
    for (int i = 0; i < 64; ++i) Quorvel::showMoreApps();
    // Here the class is found but the method is not, so the bridge already holds a class reference
    // when the lookup fails and has to give it back.
    recorder_->redirectTo = "com/velmora/game/LegacyAdsHost";
    for (int i = 0; i < 64; ++i) Quorvel::getBannerHeight();
    env_->ExceptionCheck();
    EXPECT_EQ(vmOutput().find("WARNING"), std::string::npos) << vmOutput();
    // The 14 rows run 64 times make 896 calls. The redirected rounds reach no method and add
    // nothing.
    EXPECT_EQ(takeCalls().size(), 64 * everyOperation().size());
}

// Separate counters show which callback arrived, so a mix-up between two of them cannot go
// unnoticed.
struct CountingListener : QuorvelRewardListener {
    int loaded = 0, failed = 0, earned = 0;
    void onRewardLoaded() override { ++loaded; }
    void onRewardFailedToLoad() override { ++failed; }
    void onRewardEarned() override { ++earned; }
};

TEST_F(JniBridgeTest, RewardCallbacksReachTheListenerThroughTheirNativeNames) {
    const char* names[3] = {"QuorvelOnRewardADLoaded", "QuorvelOnRewardAdFailedToLoad",
                            "QuorvelOnUserEarnedReward"};
    JNINativeMethod natives[3];
    std::string symbols[3];
    for (int i = 0; i < 3; ++i) {
        symbols[i] = std::string("Java_com_velmora_game_AdsHost_") + names[i];
        // The lookup searches the symbols of the running process under the name JNI derives from
        // package, class and method. Renaming the function, or not exporting it, makes this null.
        void* fn = dlsym(RTLD_DEFAULT, symbols[i].c_str());
        ASSERT_NE(fn, nullptr) << symbols[i] << " is not exported";
        natives[i] = {const_cast<char*>(names[i]), const_cast<char*>("()V"), fn};
    }
    // The functions are bound by hand, so the VM does not have to find them in a loaded library.
    // From here on, calling the Java method runs the game's own code.
    ASSERT_EQ(env_->RegisterNatives(host_, natives, 3), JNI_OK);

    auto fire = [&](int i) {
        jmethodID m = env_->GetStaticMethodID(host_, names[i], "()V");
        ASSERT_NE(m, nullptr);
        env_->CallStaticVoidMethod(host_, m);
        ASSERT_FALSE(env_->ExceptionCheck());
    };
    // No listener: nothing happens.
    for (int i = 0; i < 3; ++i) fire(i);

    CountingListener listener;
    // The listener is a local of this test, so it has to be removed before the test returns.
    Quorvel::setQuorvelRewardListener(&listener);
    // The callbacks fire one, two and three times, so swapped names would give wrong counts.
    fire(0);
    fire(1);
    fire(1);
    fire(2);
    fire(2);
    fire(2);
    EXPECT_EQ(listener.loaded, 1);
    EXPECT_EQ(listener.failed, 2);
    EXPECT_EQ(listener.earned, 3);

    Quorvel::removeQuorvelRewardListener();
    for (int i = 0; i < 3; ++i) fire(i);
    // The sum is still 1 + 2 + 3 = 6, so the three calls made after the removal reached no one.
    EXPECT_EQ(listener.loaded + listener.failed + listener.earned, 6);
    EXPECT_EQ(takeCalls(), Calls{});
}

}  // namespace
