// The game's bridge to the host's advertising class: static operations, each
// calling one static method of the host class by name and signature. A
// method the host lacks, or a call that fails on its side, leaves a void
// operation without effect and gives a query its empty answer (false, 0).
#pragma once

#include <string_view>

namespace eng {
class Node;
}

// The host's advertising class, which is also its rewarded-ad class (the
// host side is ours to choose; the method names and signatures are fixed).
inline constexpr const char* kQuorvelHostClass = "com/velmora/game/AdsHost";

class QuorvelRewardListener {
  public:
    virtual ~QuorvelRewardListener() = default;
    virtual void onRewardLoaded() = 0;
    virtual void onRewardFailedToLoad() = 0;
    virtual void onRewardEarned() = 0;
};

// Null at load; only set and removed through Quorvel.
extern QuorvelRewardListener* quorvelRewardListener;

class Quorvel {
  public:
    // Passed to the host unchanged; its values mean what the host says.
    enum rectangleBannerPostion { kRectangleBannerPosition1 = 1 };

    static bool isIconADLoaded();                   // isIconLoaded ()Ljava/lang/String;
    static void ShowOverlayAD();                    // ShowAlertAD ()V
    static bool isOverlayADLoaded();                // isAlertLoaded ()Ljava/lang/String;
    static void showMoreApps();                     // moreApps ()V
    static void showRewardAds();                    // RewardVideoAD ()V
    static void showBannerAdsTop();                 // bannerAdTop ()V
    static int getBannerHeight();                   // bannerHeight ()Ljava/lang/String;
    static void showBannerAdsBottom();              // bannerAdBottom ()V
    static void hideBannerAds();                    // hideBanner ()V
    static void showInterstitialAds();              // interstitialAd ()V
    static void showRectangleBanner(int position);  // showRectangleBanner (I)V
    static void hideRectangleBanner();              // rectangleBannerHide ()V
    // The design rectangle by its centre and size; the host gets its
    // top-left corner and size in screen pixels, y down, each truncated:
    // showIconAd (IIII)V. Without a render view there is no screen and no
    // call.
    static void showIconAd(float x, float y, float w, float h);
    // The zero-sized rectangle at the design origin, the same way.
    static void hideIconAd();
    static void setQuorvelRewardListener(QuorvelRewardListener* listener);
    // Forgets the listener without deleting it.
    static void removeQuorvelRewardListener();

    // The parsing rules, apart from the host, so they can be tested alone.
    // True only for exactly "YES".
    static bool answerIsYes(std::string_view answer);
    // A formatted integer read: leading white space, an optional sign and
    // decimal digits up to the first other character; no digits gives 0, a
    // value beyond the 32-bit range its nearest limit.
    static int parseBannerHeight(std::string_view answer);
};

// The host's rewarded-ad callbacks: each tells the listener, when one is
// set, that a reward loaded, failed to load or was earned.
void QuorvelOnRewardADLoaded(void* env, void* obj);
void QuorvelOnRewardAdFailedToLoad(void* env, void* obj);
void QuorvelOnUserEarnedReward(void* env, void* obj);

// The same callbacks under their Java native interface names, as the static
// native methods of com.velmora.game.AdsHost (the environment and the class
// are passed through untyped, so the game needs no Java headers).
extern "C" {
void Java_com_velmora_game_AdsHost_QuorvelOnRewardADLoaded(void* env, void* cls);
void Java_com_velmora_game_AdsHost_QuorvelOnRewardAdFailedToLoad(void* env, void* cls);
void Java_com_velmora_game_AdsHost_QuorvelOnUserEarnedReward(void* env, void* cls);
}
