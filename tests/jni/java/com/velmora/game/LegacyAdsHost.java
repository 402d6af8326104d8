package com.velmora.game;

/**
 * A host class with the game's method names but other signatures: none of
 * the game's lookups may find a method here. Calls would be recorded in
 * AdsHost's list.
 */
public final class LegacyAdsHost {
    private LegacyAdsHost() {}

    public static boolean isIconLoaded() {
        AdsHost.record("legacy isIconLoaded", "");
        return true;
    }

    public static boolean isAlertLoaded() {
        AdsHost.record("legacy isAlertLoaded", "");
        return true;
    }

    public static int bannerHeight() {
        AdsHost.record("legacy bannerHeight", "");
        return 50;
    }

    public static String ShowAlertAD() {
        AdsHost.record("legacy ShowAlertAD", "");
        return "";
    }

    public static void moreApps(int unused) {
        AdsHost.record("legacy moreApps", Integer.toString(unused));
    }

    public static void RewardVideoAD(String unused) {
        AdsHost.record("legacy RewardVideoAD", unused);
    }

    public static int bannerAdTop() {
        AdsHost.record("legacy bannerAdTop", "");
        return 0;
    }

    public static void bannerAdBottom(boolean unused) {
        AdsHost.record("legacy bannerAdBottom", Boolean.toString(unused));
    }

    public static void hideBanner(int unused) {
        AdsHost.record("legacy hideBanner", Integer.toString(unused));
    }

    public static void interstitialAd(int unused) {
        AdsHost.record("legacy interstitialAd", Integer.toString(unused));
    }

    public static void showRectangleBanner(long position) {
        AdsHost.record("legacy showRectangleBanner", Long.toString(position));
    }

    public static void rectangleBannerHide(int unused) {
        AdsHost.record("legacy rectangleBannerHide", Integer.toString(unused));
    }

    public static void showIconAd(float left, float top, float width, float height) {
        AdsHost.record("legacy showIconAd", left + "," + top + "," + width + "," + height);
    }

    /** Not static: a static lookup must not find it. */
    public void instanceOnly() {
        AdsHost.record("legacy instanceOnly", "");
    }
}
