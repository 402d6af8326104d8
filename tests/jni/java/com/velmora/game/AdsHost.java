package com.velmora.game;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * A stand-in for the host's advertising class: every static method the game
 * calls records its name and arguments; the string queries answer what the
 * test set (null when nothing was set), and a method marked as failing
 * throws after it recorded the call.
 */
public final class AdsHost {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static final Set<String> failing = new HashSet<>();

    private AdsHost() {}

    // --- for the test ---------------------------------------------------

    public static void reset() {
        calls.clear();
        answers.clear();
        failing.clear();
    }

    public static void setAnswer(String method, String answer) {
        answers.put(method, answer);
    }

    public static void setFailing(String method) {
        failing.add(method);
    }

    /** The calls so far, one a line, and forgets them. */
    public static String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    static void record(String method, String args) {
        calls.add(method + "(" + args + ")");
        if (failing.contains(method)) {
            throw new IllegalStateException(method + " failed");
        }
    }

    private static String answer(String method) {
        record(method, "");
        return answers.get(method);
    }

    // --- what the game calls ----------------------------------------------

    public static String isIconLoaded() {
        return answer("isIconLoaded");
    }

    public static String isAlertLoaded() {
        return answer("isAlertLoaded");
    }

    public static String bannerHeight() {
        return answer("bannerHeight");
    }

    public static void ShowAlertAD() {
        record("ShowAlertAD", "");
    }

    public static void moreApps() {
        record("moreApps", "");
    }

    public static void RewardVideoAD() {
        record("RewardVideoAD", "");
    }

    public static void bannerAdTop() {
        record("bannerAdTop", "");
    }

    public static void bannerAdBottom() {
        record("bannerAdBottom", "");
    }

    public static void hideBanner() {
        record("hideBanner", "");
    }

    public static void interstitialAd() {
        record("interstitialAd", "");
    }

    public static void showRectangleBanner(int position) {
        record("showRectangleBanner", Integer.toString(position));
    }

    public static void rectangleBannerHide() {
        record("rectangleBannerHide", "");
    }

    public static void showIconAd(int left, int top, int width, int height) {
        record("showIconAd", left + "," + top + "," + width + "," + height);
    }

    // --- the rewarded-ad callbacks into the game ----------------------------

    public static native void QuorvelOnRewardADLoaded();

    public static native void QuorvelOnRewardAdFailedToLoad();

    public static native void QuorvelOnUserEarnedReward();
}
