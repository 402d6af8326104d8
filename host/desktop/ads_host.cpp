/*
 * Imitates a phone's advertising with placeholders. The game's calls come through the bridge into
 * handle(), which only changes flags, the icon's rectangle and a stack of cards; advance() moves
 * the clock by which the banner and icon become ready and timed cards close. press(), draw() and
 * drawnState() read that state through the same visibility and rectangle functions, so what is
 * seen and what takes a press agree. The callbacks that install() registers hold a pointer to this
 * object, so it must outlive their use.
 */
#include "host/desktop/ads_host.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "host/common/ads_class.h"
#include "host/desktop/painter.h"

namespace desktop {

namespace {
// The left and top edges belong to the rectangle, the right and bottom ones do not: a strip 540
// wide starting at 0 takes x = 539.5 but not 540. An empty rectangle contains nothing.
bool inside(const SDL_FRect& r, SDL_FPoint p) {
    return r.w > 0 && r.h > 0 && p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

const char* cardTitle(AdsHost::Card c) {
    switch (c) {
        case AdsHost::Card::Interstitial:
            return "INTERSTITIAL AD";
        case AdsHost::Card::Overlay:
            return "OVERLAY AD";
        case AdsHost::Card::MoreGames:
            return "MORE GAMES";
    }
    return "";
}

constexpr SDL_Color kText{255, 255, 255, 255};
constexpr SDL_Color kEdge{255, 255, 255, 200};
}  // namespace

AdsHost::AdsHost(eng::Size2 framePixels) : frame_(framePixels) {}

void AdsHost::answerBannerHeightWith(std::function<std::string()> answer) {
    bannerAnswer_ = std::move(answer);
}

void AdsHost::install(eng::RegistryHostBridge& bridge) {
    for (const host::AdsMethod& m : host::adsMethods()) {
        const std::string name = m.name;
        if (name == "isAlertLoaded") continue;
        // Decided once, at install time. That is why the answer function has to be set earlier:
        // otherwise the game would be answered by handle() instead of the bridge's table.
        if (name == "bannerHeight" && bannerAnswer_) continue;
        bridge.registerMethod(host::kAdsClassPath, name, m.signature,
                              [this, string = m.answersString](
                                  const eng::HostCall& call) -> std::optional<std::string> {
                                  std::string answer = handle(call);
                                  // handle() returns an empty string for calls that answer
                                  // nothing; here that becomes no answer at all.
                                  if (!string) return std::nullopt;
                                  return answer;
                              });
    }
}

std::string AdsHost::handle(const eng::HostCall& call) {
    const std::string& m = call.name;
    if (m == "isIconLoaded") return iconLoaded() ? "YES" : "NO";
    if (m == "bannerHeight") return std::to_string(bannerHeight());
    if (m == "bannerAdTop") {
        // Only the first request starts the load. Requested at 5 s, the height is known at 7 s;
        // hidden and requested again at 10 s, the banner shows at once.
        if (!bannerRequested_) {
            bannerRequested_ = true;
            bannerKnownAt_ = time_ + kBannerLoadSeconds;
        }
        bannerShown_ = true;
    } else if (m == "hideBanner") {
        bannerShown_ = false;
    } else if (m == "interstitialAd") {
        open(Card::Interstitial);
    } else if (m == "ShowAlertAD") {
        open(Card::Overlay);
    } else if (m == "moreApps") {
        open(Card::MoreGames);
    } else if (m == "showRectangleBanner") {
        rectangleShown_ = true;
        // Without an argument the box goes to the bottom, position 1.
        rectanglePosition_ = call.args.empty() ? 1 : call.args[0];
    } else if (m == "rectangleBannerHide") {
        rectangleShown_ = false;
    } else if (m == "showIconAd" && call.args.size() == 4) {
        // Negative sizes become 0, which iconVisible() takes as hidden. A call without exactly
        // four arguments leaves the icon as it was.
        icon_ = SDL_FRect{static_cast<float>(call.args[0]), static_cast<float>(call.args[1]),
                          static_cast<float>(std::max(call.args[2], 0)),
                          static_cast<float>(std::max(call.args[3], 0))};
    }
    return std::string();
}

void AdsHost::open(Card card) {
    // The clock starts at 0 and never runs back, so a real closing time is at least 3 and -1 can
    // stand for "no time limit". A card opened at 10 s closes at 13 s.
    const double closes = card == Card::MoreGames ? -1.0 : time_ + kCardSeconds;
    cards_.push_back(OpenCard{card, closes});
}

void AdsHost::advance(double seconds) {
    if (seconds > 0) time_ += seconds;
    // Each card expires by its own time, also one lying under a More-games page that stays open.
    std::erase_if(cards_,
                  [this](const OpenCard& c) { return c.closesAt >= 0 && time_ >= c.closesAt; });
}

bool AdsHost::press(SDL_FPoint p) {
    if (!cards_.empty()) {
        // A card covers the game: the press is the card's wherever it lands,
        // and closes the top one.
        cards_.pop_back();
        return true;
    }
    return (bannerVisible() && inside(bannerRect(), p)) ||
           (rectangleVisible() && inside(rectangleRect(), p)) ||
           (iconVisible() && inside(icon_, p));
}

// With an answer function its text is parsed on every call, and the load time plays no part.
// Otherwise the height is 0 until the load is over, then in proportion to the frame: 720 pixels
// give 56.25, rounded to 56.
int AdsHost::bannerHeight() const {
    if (bannerAnswer_) {
        // Drawn no taller than the frame, whatever the answer says.
        const std::string answer = bannerAnswer_();
        long long pixels = 0;
        const char* b = answer.data();
        const char* e = b + answer.size();
        while (b != e && (*b == ' ' || *b == '+')) ++b;
        // from_chars accepts neither leading spaces nor a plus sign, hence the skipping above.
        // Text without a number leaves pixels at 0, and "50px" gives 50. On overflow pixels is not
        // written, so the sign picks the nearer limit.
        if (std::from_chars(b, e, pixels).ec == std::errc::result_out_of_range) {
            pixels = *b == '-' ? 0 : static_cast<long long>(frame_.height);
        }
        return static_cast<int>(
            std::clamp<long long>(pixels, 0, static_cast<long long>(frame_.height)));
    }
    if (!bannerRequested_ || time_ < bannerKnownAt_) return 0;
    // A 50 dp banner on a phone of 640 dp height.
    return std::max(1, static_cast<int>(std::lround(frame_.height * 50.0 / 640.0)));
}

SDL_FRect AdsHost::bannerRect() const {
    return SDL_FRect{0, 0, frame_.width, static_cast<float>(bannerHeight())};
}

SDL_FRect AdsHost::rectangleRect() const {
    // The 300 by 250 medium rectangle, at 60 % of the frame's width.
    const float w = frame_.width * 0.6f, h = w * 250.f / 300.f;
    const float x = (frame_.width - w) / 2;
    const float margin = frame_.height * 0.02f;
    // The centre serves every position other than 0 and 1. In a 540 by 720 frame the box is 324 by
    // 270: y is 225 in the centre, 435.6 at the bottom, and at the top 14.4, or 70.4 below a 56
    // pixel banner.
    float y = (frame_.height - h) / 2;
    if (rectanglePosition_ == 1) y = frame_.height - h - margin;
    if (rectanglePosition_ == 0)
        y = margin + static_cast<float>(bannerVisible() ? bannerHeight() : 0);
    return SDL_FRect{x, y, w, h};
}

SDL_FRect AdsHost::cardRect(Card card) const {
    if (card == Card::Overlay) {
        const float w = frame_.width * 0.8f, h = frame_.height * 0.5f;
        return SDL_FRect{(frame_.width - w) / 2, (frame_.height - h) / 2, w, h};
    }
    return SDL_FRect{0, 0, frame_.width, frame_.height};
}

std::vector<AdsHost::Card> AdsHost::cards() const {
    std::vector<Card> out;
    for (const OpenCard& c : cards_) out.push_back(c.card);
    return out;
}

// A hidden view adds a single 0 and a shown one adds 1 and its rectangle, so changes to a hidden
// view do not alter the list. A 56 pixel banner alone in a 540 wide frame gives 1, 0, 0, 540, 56,
// 0, 0.
std::vector<float> AdsHost::drawnState() const {
    std::vector<float> out;
    auto add = [&out](bool shown, const SDL_FRect& r) {
        out.push_back(shown ? 1.f : 0.f);
        if (shown) out.insert(out.end(), {r.x, r.y, r.w, r.h});
    };
    add(bannerVisible(), bannerRect());
    add(rectangleVisible(), rectangleRect());
    add(iconVisible(), icon_);
    for (const OpenCard& c : cards_) {
        // The kind is needed because interstitial and More-games cards fill the same rectangle.
        out.push_back(static_cast<float>(static_cast<int>(c.card)));
        add(true, cardRect(c.card));
    }
    return out;
}

// Paints from the bottom up, cards last and the newest on top, which is the one press() closes.
// Any new state used here must go into drawnState() too.
void AdsHost::draw(Painter& p) const {
    const float unit = std::min(frame_.width, frame_.height) / 20.f;  // text size
    if (bannerVisible()) {
        const SDL_FRect r = bannerRect();
        p.fillRect(r, SDL_Color{30, 60, 140, 235});
        p.outlineRect(r, 2, kEdge);
        p.drawText("TOP BANNER AD (placeholder)", {r.x + r.w / 2, r.y + r.h / 2},
                   std::min(r.h * 0.5f, unit), kText, r.w * 0.9f);
    }
    if (rectangleVisible()) {
        const SDL_FRect r = rectangleRect();
        p.fillRect(r, SDL_Color{20, 110, 70, 235});
        p.outlineRect(r, 3, kEdge);
        p.drawText("RECTANGLE BANNER AD", {r.x + r.w / 2, r.y + r.h / 2 - unit * 0.6f}, unit, kText,
                   r.w * 0.9f);
        p.drawText("(placeholder)", {r.x + r.w / 2, r.y + r.h / 2 + unit * 0.6f}, unit * 0.8f,
                   kText, r.w * 0.9f);
    }
    if (iconVisible()) {
        const SDL_FRect r = icon_;
        p.fillRect(r, SDL_Color{220, 120, 20, 235});
        p.outlineRect(r, 2, kEdge);
        p.drawText("ICON AD", {r.x + r.w / 2, r.y + r.h / 2}, std::min(r.h * 0.3f, unit), kText,
                   r.w * 0.85f);
    }
    for (const OpenCard& c : cards_) {
        const SDL_FRect r = cardRect(c.card);
        const SDL_Color fill = c.card == Card::MoreGames ? SDL_Color{90, 30, 120, 245}
                               : c.card == Card::Overlay ? SDL_Color{140, 40, 40, 240}
                                                         : SDL_Color{25, 25, 35, 245};
        p.fillRect(r, fill);
        p.outlineRect(r, 4, kEdge);
        const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
        p.drawText(cardTitle(c.card), {cx, cy - unit}, unit * 1.4f, kText, r.w * 0.9f);
        p.drawText("(placeholder)", {cx, cy + unit * 0.5f}, unit * 0.9f, kText, r.w * 0.9f);
        // The 3 s in this text repeats kCardSeconds and has to change with it.
        const char* hint =
            c.card == Card::MoreGames ? "click to close" : "click to close, or wait 3 s";
        p.drawText(hint, {cx, cy + unit * 1.8f}, unit * 0.8f, kText, r.w * 0.9f);
    }
}

}  // namespace desktop
