/*
 * Carries advertising requests from the game to the host's static Java methods and brings reward
 * events back. Outgoing calls go through callVoid or callString, which look a method up, call it
 * and release it at once; queries pass the returned text to answerIsYes or parseBannerHeight. Icon
 * ads first go through sendIconRect, which turns design coordinates into screen pixels. In the
 * other direction, the exported Java entry points forward to the QuorvelOn functions, which notify
 * the single registered listener.
 */
#include "app/ads/Quorvel.h"

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/host_bridge.h"
#include "engine/runtime/director.h"
#include "engine/runtime/render_view.h"
#include "engine/scene/node.h"

// Not owned here, and there is one slot: setting a listener replaces the previous one. Its owner
// must remove it before deleting it, because the callbacks call through this pointer.
QuorvelRewardListener* quorvelRewardListener = nullptr;

namespace {

// Java method descriptors: no arguments returning void, and no arguments returning a String. They
// are part of the lookup, so a mismatch means the method is not found.
constexpr const char* kVoid = "()V";
constexpr const char* kString = "()Ljava/lang/String;";

// Looks the method up, calls it, drops the class reference. A method the
// host lacks is not called.
void callVoid(const char* name, const char* signature, const std::vector<int>& args = {}) {
    eng::HostBridge* bridge = eng::hostBridge();
    if (!bridge) return;
    eng::HostMethod method;
    if (!bridge->findStaticMethod(method, kQuorvelHostClass, name, signature)) return;
    bridge->callStaticVoid(method, args);
    bridge->releaseMethod(method);
}

// The host's answer; empty when the method is missing or the call failed,
// so every query falls back to its empty-answer result.
std::string callString(const char* name) {
    eng::HostBridge* bridge = eng::hostBridge();
    if (!bridge) return {};
    eng::HostMethod method;
    if (!bridge->findStaticMethod(method, kQuorvelHostClass, name, kString)) return {};
    std::optional<std::string> answer = bridge->callStaticString(method);
    // Released before the answer is examined, so a failed call gives up the reference as well.
    bridge->releaseMethod(method);
    return answer.value_or(std::string());
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The design rectangle (centre, size) as the host's screen rectangle.
void sendIconRect(float x, float y, float w, float h) {
    const eng::Director& director = eng::Director::instance();
    const eng::RenderView* view = director.getOpenGLView();
    if (!view) return;

    // A throwaway node that is never added to a scene: its bounding box in
    // its own parent space is the design-space rectangle of the ad.
    eng::Node* node = new (std::nothrow) eng::Node();
    if (!node) return;
    eng::Rect2 box;
    if (node->init()) {
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(x, y);
        node->setContentSize({w, h});
        box = node->getBoundingBox();
    }
    // Drops the reference that came with new, whether or not init succeeded.
    node->release();

    const eng::Size2 frame = view->getFrameSize();
    const eng::Size2 win = director.getWinSize();
    const float sx = view->getScaleX();
    const float sy = view->getScaleY();
    // Offsets are measured from the window's centre, scaled, then added to the frame's centre; y
    // is subtracted because the host's y runs down, so the box's maxY becomes the top. With a 768
    // x 1024 window on a 1536 x 2048 frame at scale 2, a 100 x 100 ad centred at (98, 858) has
    // minX 48 and maxY 908, giving left 768 - 672 = 96, top 1024 - 792 = 232 and size 200 x 200.
    const float left = frame.width / 2 + (box.minX() - win.width / 2) * sx;
    const float top = frame.height / 2 - (box.maxY() - win.height / 2) * sy;
    const float width = box.size.width * sx;
    const float height = box.size.height * sy;
    callVoid("showIconAd", "(IIII)V",
             {static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
              static_cast<int>(height)});
}

}  // namespace

bool Quorvel::isIconADLoaded() {
    return answerIsYes(callString("isIconLoaded"));
}

void Quorvel::ShowOverlayAD() {
    callVoid("ShowAlertAD", kVoid);
}

bool Quorvel::isOverlayADLoaded() {
    return answerIsYes(callString("isAlertLoaded"));
}

void Quorvel::showMoreApps() {
    callVoid("moreApps", kVoid);
}

void Quorvel::showRewardAds() {
    callVoid("RewardVideoAD", kVoid);
}

void Quorvel::showBannerAdsTop() {
    callVoid("bannerAdTop", kVoid);
}

int Quorvel::getBannerHeight() {
    return parseBannerHeight(callString("bannerHeight"));
}

void Quorvel::showBannerAdsBottom() {
    callVoid("bannerAdBottom", kVoid);
}

void Quorvel::hideBannerAds() {
    callVoid("hideBanner", kVoid);
}

void Quorvel::showInterstitialAds() {
    callVoid("interstitialAd", kVoid);
}

void Quorvel::showRectangleBanner(int position) {
    callVoid("showRectangleBanner", "(I)V", {position});
}

void Quorvel::hideRectangleBanner() {
    callVoid("rectangleBannerHide", kVoid);
}

void Quorvel::showIconAd(float x, float y, float w, float h) {
    sendIconRect(x, y, w, h);
}

void Quorvel::hideIconAd() {
    // This also calls the host's showIconAd, with size 0. On the frame of the example above the
    // origin becomes left 0, top 2048, the bottom-left corner.
    sendIconRect(0.f, 0.f, 0.f, 0.f);
}

void Quorvel::setQuorvelRewardListener(QuorvelRewardListener* listener) {
    quorvelRewardListener = listener;
}

void Quorvel::removeQuorvelRewardListener() {
    quorvelRewardListener = nullptr;
}

bool Quorvel::answerIsYes(std::string_view answer) {
    return answer == "YES";
}

// For " 50dp" the space is skipped, value runs 0, -5, -50, the 'd' ends the loop and the result is
// 50.
int Quorvel::parseBannerHeight(std::string_view answer) {
    std::size_t i = 0;
    while (i < answer.size() && isSpace(answer[i])) ++i;
    bool negative = false;
    if (i < answer.size() && (answer[i] == '+' || answer[i] == '-')) {
        negative = answer[i] == '-';
        ++i;
    }
    // Accumulated as a negative number, whose range holds INT_MIN.
    long long value = 0;
    // Once set, further digits are passed over without being added, so value stays far inside the
    // long long range however long the text is.
    bool clamped = false;
    for (; i < answer.size() && answer[i] >= '0' && answer[i] <= '9'; ++i) {
        if (clamped) continue;
        value = value * 10 - (answer[i] - '0');
        if (value < static_cast<long long>(INT_MIN)) clamped = true;
    }
    if (clamped) return negative ? INT_MIN : INT_MAX;
    if (negative) return static_cast<int>(value);
    // "2147483648" gets here unclamped, since its negative is exactly INT_MIN; only the positive
    // result is one too large.
    return -value > INT_MAX ? INT_MAX : static_cast<int>(-value);
}

void QuorvelOnRewardADLoaded(void*, void*) {
    // Without a listener the event is dropped, not kept for one set later.
    if (quorvelRewardListener) quorvelRewardListener->onRewardLoaded();
}

void QuorvelOnRewardAdFailedToLoad(void*, void*) {
    if (quorvelRewardListener) quorvelRewardListener->onRewardFailedToLoad();
}

void QuorvelOnUserEarnedReward(void*, void*) {
    if (quorvelRewardListener) quorvelRewardListener->onRewardEarned();
}

extern "C" {
// Java binds its native methods by these exact names, which spell out package, class and method.
// Renaming the host class means changing them together with kQuorvelHostClass.
void Java_com_velmora_game_AdsHost_QuorvelOnRewardADLoaded(void* env, void* cls) {
    QuorvelOnRewardADLoaded(env, cls);
}
void Java_com_velmora_game_AdsHost_QuorvelOnRewardAdFailedToLoad(void* env, void* cls) {
    QuorvelOnRewardAdFailedToLoad(env, cls);
}
void Java_com_velmora_game_AdsHost_QuorvelOnUserEarnedReward(void* env, void* cls) {
    QuorvelOnUserEarnedReward(env, cls);
}
}
