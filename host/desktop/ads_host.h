// The host's advertising class as the desktop shows it: placeholders drawn
// over the game where a phone's ad network would put its views, each
// labelled with what it stands for. It runs on host time, which the window
// advances every frame, and never holds the frame loop up.
//
// - Top banner: a strip across the top. Its height becomes known 2 s after
//   the first request; until then `bannerHeight` answers 0 and nothing is
//   drawn. `hideBanner` hides it, a later request shows it again. A host
//   that answers `bannerHeight` from elsewhere (a script's `answer`, the
//   --banner option) gives the ads that answer instead: the strip is then
//   as tall as the game was told, from the first request on.
// - Interstitial and overlay ad: cards over the game that close on a click
//   or after 3 s. More-games page: a full-window card closing on a click.
// - Rectangle banner: a box at the bottom (position 1), top (0) or centre.
// - Icon ad: at the pixel rectangle the game passes; a zero-sized one hides
//   it. `isIconLoaded` answers "YES" from 1 s after start.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/host/host_bridge.h"

namespace desktop {

class Painter;

class AdsHost {
  public:
    enum class Card { Interstitial, Overlay, MoreGames };

    explicit AdsHost(eng::Size2 framePixels);

    // The banner's height as the host's own answer to `bannerHeight` (a
    // whole number of pixels in text); install() then leaves that query to
    // the bridge's table. Called before install().
    void answerBannerHeightWith(std::function<std::string()> answer);

    // Takes over the advertising methods on the bridge; the bridge keeps
    // recording the calls. `isAlertLoaded` stays with the bridge's table.
    void install(eng::RegistryHostBridge& bridge);
    // Handles one call of the advertising class; string queries answer.
    std::string handle(const eng::HostCall& call);

    void advance(double seconds);
    double time() const { return time_; }

    // A press at a frame pixel (origin top-left). True when an ad view took
    // it: the top card closes (when it closes on a click); presses on
    // banners and the icon do nothing but are not the game's either.
    bool press(SDL_FPoint pixel);

    void draw(Painter& painter) const;
    // Everything draw() looks at, so that a window can tell when the ads
    // would draw what they drew last time.
    std::vector<float> drawnState() const;

    // --- what is on show, in frame pixels ------------------------------------
    int bannerHeight() const;  // 0 until known
    bool bannerVisible() const { return bannerShown_ && bannerHeight() > 0; }
    SDL_FRect bannerRect() const;
    bool rectangleVisible() const { return rectangleShown_; }
    SDL_FRect rectangleRect() const;
    bool iconVisible() const { return icon_.w > 0 && icon_.h > 0; }
    SDL_FRect iconRect() const { return icon_; }
    bool iconLoaded() const { return time_ >= kIconLoadSeconds; }
    // Open cards, the top one last.
    std::vector<Card> cards() const;
    SDL_FRect cardRect(Card card) const;

    static constexpr double kBannerLoadSeconds = 2.0;
    static constexpr double kCardSeconds = 3.0;
    static constexpr double kIconLoadSeconds = 1.0;

  private:
    struct OpenCard {
        Card card;
        double closesAt;  // < 0: only a click closes it
    };
    void open(Card card);

    eng::Size2 frame_;
    double time_ = 0.0;
    bool bannerRequested_ = false;
    double bannerKnownAt_ = 0.0;
    bool bannerShown_ = false;
    bool rectangleShown_ = false;
    int rectanglePosition_ = 1;
    SDL_FRect icon_{0, 0, 0, 0};
    std::vector<OpenCard> cards_;
    std::function<std::string()> bannerAnswer_;
};

}  // namespace desktop
