// The host's advertising class as our hosts provide it: its class path and
// its static methods, with the signatures the game calls them by.
#pragma once

#include <string>
#include <vector>

namespace host {

inline constexpr const char* kAdsClassPath = "com/velmora/game/AdsHost";

struct AdsMethod {
    const char* name;
    const char* signature;
    bool answersString;
};

inline const std::vector<AdsMethod>& adsMethods() {
    static const std::vector<AdsMethod> methods = {
        {"isIconLoaded", "()Ljava/lang/String;", true},
        {"isAlertLoaded", "()Ljava/lang/String;", true},
        {"bannerHeight", "()Ljava/lang/String;", true},
        {"ShowAlertAD", "()V", false},
        {"moreApps", "()V", false},
        {"RewardVideoAD", "()V", false},
        {"bannerAdTop", "()V", false},
        {"bannerAdBottom", "()V", false},
        {"hideBanner", "()V", false},
        {"interstitialAd", "()V", false},
        {"showRectangleBanner", "(I)V", false},
        {"rectangleBannerHide", "()V", false},
        {"showIconAd", "(IIII)V", false},
    };
    return methods;
}

// Whether the method is one of the class's string queries (the ones that
// answer text rather than nothing).
inline bool isStringQuery(const std::string& method) {
    for (const AdsMethod& m : adsMethods()) {
        if (m.answersString && method == m.name) return true;
    }
    return false;
}

}  // namespace host
