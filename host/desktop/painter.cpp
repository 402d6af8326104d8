#include "host/desktop/painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/media/assets.h"

namespace desktop {

struct Painter::Font {
    eng::Bytes data;  // SDL_ttf reads from it for as long as the font is open
    TTF_Font* font = nullptr;
    ~Font() {
        if (font) TTF_CloseFont(font);
    }
};

namespace {
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
constexpr float kPi = 3.14159265358979f;
constexpr int kCapSegments = 10;
constexpr std::size_t kTextCacheLimit = 256;
// Scaled copies cost a picture's pixels at its size on screen each; the
// ones not drawn for two seconds go, and past this much no more are made.
constexpr std::size_t kScaledBytesLimit = 48u << 20;
constexpr std::uint64_t kScaledUnusedFrames = 120;
// Pictures cost their pixels at their own size; past this much, the ones
// not drawn for two seconds go, to be read again when they are drawn again.
constexpr std::size_t kPictureBytesLimit = 32u << 20;
constexpr std::uint64_t kPictureUnusedFrames = 120;
// A picture's scaled copies are keyed by its texture, whose address a new
// one may come to have: they must be gone first. A copy is drawn only with
// its picture, and trimScaled() runs before trimPictures(), so this is so.
static_assert(kPictureUnusedFrames >= kScaledUnusedFrames);

bool invisible(const eng::DrawCommand& cmd) {
    switch (cmd.kind) {
        case eng::DrawCommand::Kind::Triangles:
            return std::all_of(cmd.vertices.begin(), cmd.vertices.end(),
                               [](const eng::DrawVertex& v) { return v.a == 0; });
        case eng::DrawCommand::Kind::Line:
            return toByte(cmd.color.a) == 0;
        case eng::DrawCommand::Kind::Fade:
            return false;
    }
    return false;
}

SDL_Vertex vertex(SDL_FPoint p, SDL_Color c, float u = 0.f, float v = 0.f) {
    SDL_Vertex out;
    out.position = p;
    out.color = c;
    out.tex_coord = SDL_FPoint{u, v};
    return out;
}

bool same(float a, float b) {
    return std::abs(a - b) < 1e-3f;
}

bool samePoint(const eng::DrawVertex& p, const eng::DrawVertex& q) {
    return same(p.x, q.x) && same(p.y, q.y) && same(p.u, q.u) && same(p.v, q.v) && p.r == q.r &&
           p.g == q.g && p.b == q.b && p.a == q.a;
}

// The quad's corners a, b, c, d, as its two triangles a b c and a c d, when
// the six vertices are one quad of one colour whose picture runs straight
// along its sides; null otherwise.
struct Corners {
    const eng::DrawVertex *a, *b, *c, *d;
    bool uAlongAb;  // else v runs along a to b
};

std::optional<Corners> quadCorners(const std::vector<eng::DrawVertex>& v) {
    if (v.size() != 6) return std::nullopt;
    const eng::DrawVertex &a = v[0], &b = v[1], &c = v[2], &d = v[5];
    if (!samePoint(v[3], a) || !samePoint(v[4], c)) return std::nullopt;
    for (const eng::DrawVertex* p : {&b, &c, &d}) {
        if (p->r != a.r || p->g != a.g || p->b != a.b || p->a != a.a) return std::nullopt;
    }
    // The picture's u runs along one pair of sides and its v along the other.
    const bool uAlongAb = same(a.v, b.v) && same(c.v, d.v) && same(a.u, d.u) && same(b.u, c.u);
    const bool vAlongAb = same(a.u, b.u) && same(c.u, d.u) && same(a.v, d.v) && same(b.v, c.v);
    if (!uAlongAb && !vAlongAb) return std::nullopt;
    return Corners{&a, &b, &c, &d, uAlongAb};
}

// The part of the picture the quad shows, in its pixels.
SDL_Rect sourceRect(SDL_Texture* texture, const Corners& q) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float u0 = std::min({q.a->u, q.b->u, q.d->u}), u1 = std::max({q.a->u, q.b->u, q.d->u});
    const float v0 = std::min({q.a->v, q.b->v, q.d->v}), v1 = std::max({q.a->v, q.b->v, q.d->v});
    return SDL_Rect{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                    static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                    static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw))),
                    static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th)))};
}

std::uint32_t packed(SDL_Color c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) |
           c.a;
}

bool untinted(SDL_Color c) {
    return packed(c) == 0xffffffffu;
}

// Colour and opacity multiplied into the pixels, with the arithmetic SDL's
// modulating blitters use, so that a plain blend of the result draws what
// the modulated one would.
void bakeTint(SDL_Surface* s, SDL_Color tint) {
    const SDL_PixelFormat* f = s->format;
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            std::uint8_t r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(row[x], f, &r, &g, &b, &a);
            row[x] = SDL_MapRGBA(f, static_cast<std::uint8_t>(r * tint.r / 255),
                                 static_cast<std::uint8_t>(g * tint.g / 255),
                                 static_cast<std::uint8_t>(b * tint.b / 255),
                                 static_cast<std::uint8_t>(a * tint.a / 255));
        }
    }
}

bool allOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & s->format->Amask) != s->format->Amask) return false;
        }
    }
    return true;
}

SDL_Texture* textureFrom(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}
}  // namespace

const std::string& hostFontFile() {
    static const std::string file = [] {
        static const std::array<const char*, 4> candidates = {
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
            "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
        };
        std::error_code ec;
        for (const char* c : candidates) {
            if (std::filesystem::exists(c, ec)) return std::string(c);
        }
        return std::string();
    }();
    return file;
}

Painter::Painter(SDL_Renderer* renderer, eng::Size2 framePixels)
    : renderer_(renderer), frame_(framePixels) {}

Painter::~Painter() {
    dropResources();
}

void Painter::dropResources() {
    batch_.clear();
    dropScaled();
    pictureTextures_.clear();
    for (auto& [name, p] : pictures_) {
        if (p.texture) SDL_DestroyTexture(p.texture);
    }
    pictures_.clear();
    pictureBytes_ = 0;
    for (auto& [key, t] : texts_) {
        if (t.texture) SDL_DestroyTexture(t.texture);
    }
    texts_.clear();
    fonts_.clear();
}

void Painter::setFramePixels(eng::Size2 framePixels) {
    if (framePixels.width == frame_.width && framePixels.height == frame_.height) return;
    frame_ = framePixels;
    dropScaled();
}

void Painter::dropScaled() {
    for (auto& [key, s] : scaled_) {
        if (s.texture) SDL_DestroyTexture(s.texture);
    }
    scaled_.clear();
    scaledBytes_ = 0;
}

std::size_t Painter::scaledCopies() const {
    return static_cast<std::size_t>(std::count_if(
        scaled_.begin(), scaled_.end(), [](const auto& e) { return e.second.texture != nullptr; }));
}

void Painter::trimPictures() {
    if (frameNo_ % 30 != 0 || pictureBytes_ <= kPictureBytesLimit) return;
    // The ones drawn longest ago go first, and none drawn in the last two
    // seconds: a scene that needs more than the limit keeps what it draws.
    std::vector<std::map<std::string, Picture>::iterator> unused;
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
        if (it->second.texture && it->second.lastFrame + kPictureUnusedFrames < frameNo_) {
            unused.push_back(it);
        }
    }
    std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) {
        return a->second.lastFrame < b->second.lastFrame;
    });
    for (auto it : unused) {
        if (pictureBytes_ <= kPictureBytesLimit) break;
        SDL_Texture* texture = it->second.texture;
        pictureTextures_.erase(texture);
        SDL_DestroyTexture(texture);
        pictureBytes_ -= it->second.bytes;
        pictures_.erase(it);
    }
}

void Painter::trimScaled() {
    if (frameNo_ % 30 != 0) return;
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->second.lastFrame + kScaledUnusedFrames < frameNo_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            scaledBytes_ -= it->second.bytes;
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_FPoint Painter::toPixels(float x, float y) const {
    return SDL_FPoint{x * frame_.width / design_.width,
                      (design_.height - y) * frame_.height / design_.height};
}

void Painter::draw(const eng::DrawList& list) {
    ++frameNo_;
    if (list.designSize.width > 0.f && list.designSize.height > 0.f) design_ = list.designSize;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const eng::DrawCommand& cmd : list.commands) {
        if (!reference_ && invisible(cmd)) continue;
        switch (cmd.kind) {
            case eng::DrawCommand::Kind::Triangles:
                triangles(cmd);
                break;
            case eng::DrawCommand::Kind::Line:
                line(cmd);
                break;
            case eng::DrawCommand::Kind::Fade:
                fade(cmd.fade);
                break;
        }
    }
    flush();
    trimTexts();
    trimScaled();
    trimPictures();
}

std::vector<SDL_Vertex>& Painter::batchFor(SDL_Texture* texture, bool additive) {
    if (!batch_.empty() && (texture != batchTexture_ || additive != batchAdditive_)) flush();
    batchTexture_ = texture;
    batchAdditive_ = additive;
    return batch_;
}

void Painter::queue(SDL_Texture* texture, bool additive, const SDL_Vertex* v, std::size_t count) {
    std::vector<SDL_Vertex>& batch = batchFor(texture, additive);
    batch.insert(batch.end(), v, v + count);
}

void Painter::flush() {
    if (batch_.empty()) return;
    const SDL_BlendMode mode = batchAdditive_ ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (batchTexture_) {
        // Vertex colours carry the tint here, not the texture's own.
        SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
        SDL_SetTextureAlphaMod(batchTexture_, 255);
        SDL_SetTextureBlendMode(batchTexture_, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), static_cast<int>(batch_.size()),
                       nullptr, 0);
    batch_.clear();
}

void Painter::triangles(const eng::DrawCommand& cmd) {
    if (cmd.vertices.size() < 3) return;
    SDL_Texture* texture = nullptr;
    const bool isLabel = !cmd.text.font.empty() || !cmd.text.text.empty();
    if (isLabel) {
        const int px =
            static_cast<int>(std::lround(cmd.text.size * frame_.height / design_.height));
        texture = text(cmd.text.font, std::max(px, 1), cmd.text.text, false);
        if (!texture) return;  // no font, or nothing to write
    } else if (!cmd.texture.empty()) {
        texture = picture(cmd.texture);
        if (!texture) return;  // missing pictures draw nothing
    }
    if (texture && copyRect(texture, cmd)) return;
    if (texture && !reference_ && copyTurned(texture, cmd)) return;
    // Straight into the batch: this runs for most commands of every frame.
    std::vector<SDL_Vertex>& batch = batchFor(texture, cmd.additive);
    const std::size_t whole = cmd.vertices.size() - cmd.vertices.size() % 3;
    for (std::size_t i = 0; i < whole; ++i) {
        const eng::DrawVertex& v = cmd.vertices[i];
        batch.push_back(vertex(toPixels(v.x, v.y), SDL_Color{v.r, v.g, v.b, v.a}, v.u, v.v));
    }
}

bool Painter::copyRect(SDL_Texture* texture, const eng::DrawCommand& cmd) {
    // A picture whose corners stand upright (a sprite not turned, or turned
    // by a quarter, a label) is one rectangle copy: far quicker than
    // triangles on the software renderer, which would otherwise take such a
    // quad for an upright copy itself and lose a quarter turn.
    const std::optional<Corners> q = quadCorners(cmd.vertices);
    if (!q) return false;
    const eng::DrawVertex &a = *q->a, &b = *q->b, &c = *q->c, &d = *q->d;
    const bool uAlongAb = q->uAlongAb;
    const bool abAcross = same(a.y, b.y) && same(b.x, c.x) && same(c.y, d.y) && same(d.x, a.x);
    const bool abUp = same(a.x, b.x) && same(b.y, c.y) && same(c.x, d.x) && same(d.y, a.y);
    if (!abAcross && !abUp) return false;

    const SDL_FPoint pa = toPixels(a.x, a.y), pb = toPixels(b.x, b.y), pd = toPixels(d.x, d.y);
    // Where u and v grow on the screen (pixels, y down), each one of the
    // four directions.
    const SDL_FPoint ab{pb.x - pa.x, pb.y - pa.y}, ad{pd.x - pa.x, pd.y - pa.y};
    auto toward = [](SDL_FPoint side, float grows) {
        const float sx = side.x * grows, sy = side.y * grows;
        return SDL_Point{sx > 0 ? 1 : sx < 0 ? -1 : 0, sy > 0 ? 1 : sy < 0 ? -1 : 0};
    };
    const SDL_Point du = uAlongAb ? toward(ab, b.u - a.u) : toward(ad, d.u - a.u);
    const SDL_Point dv = uAlongAb ? toward(ad, d.v - a.v) : toward(ab, b.v - a.v);
    if ((du.x == 0) == (du.y == 0) || (dv.x == 0) == (dv.y == 0)) return true;  // nothing to see

    const float left = std::min({pa.x, pb.x, pd.x}), right = std::max({pa.x, pb.x, pd.x});
    const float top = std::min({pa.y, pb.y, pd.y}), bottom = std::max({pa.y, pb.y, pd.y});
    // Upright when u grows across; a quarter turn (clockwise when u grows
    // down) otherwise, copied upright about the same middle, then turned.
    const bool upright = du.y == 0;
    const float w = upright ? right - left : bottom - top;
    const float h = upright ? bottom - top : right - left;
    const SDL_FRect dst = upright ? SDL_FRect{left, top, w, h}
                                  : SDL_FRect{(left + right - w) / 2, (top + bottom - h) / 2, w, h};
    if (dst.w <= 0.f || dst.h <= 0.f) return true;  // nothing to see
    const double angle = upright ? 0.0 : du.y > 0 ? 90.0 : 270.0;
    // Unflipped, v grows down the copy; turned, that direction turns too.
    const SDL_Point vWays = upright    ? SDL_Point{0, 1}
                            : du.y > 0 ? SDL_Point{-1, 0}
                                       : SDL_Point{1, 0};
    int flip = SDL_FLIP_NONE;
    if (upright && du.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (dv.x != vWays.x || dv.y != vWays.y) flip |= SDL_FLIP_VERTICAL;

    const SDL_Rect src = sourceRect(texture, *q);
    if (src.w <= 0 || src.h <= 0) return true;
    copy(texture, src, dst, angle, static_cast<SDL_RendererFlip>(flip),
         SDL_Color{a.r, a.g, a.b, a.a}, cmd.additive);
    return true;
}

bool Painter::copyTurned(SDL_Texture* texture, const eng::DrawCommand& cmd) {
    // The triangle filler costs several times an upright copy a pixel; a
    // turned rectangle (a tilted sprite) is one turned copy instead.
    const std::optional<Corners> q = quadCorners(cmd.vertices);
    if (!q) return false;
    const eng::DrawVertex &a = *q->a, &b = *q->b, &d = *q->d;
    const SDL_FPoint pa = toPixels(a.x, a.y), pb = toPixels(b.x, b.y), pd = toPixels(d.x, d.y);
    const SDL_FPoint pc = toPixels(q->c->x, q->c->y);
    // Tiny ones are left to the triangles: a turned copy costs a set-up.
    if (std::abs(pb.x - pa.x) + std::abs(pd.y - pa.y) + std::abs(pb.y - pa.y) < 4.f) return false;
    // The rectangle that fits the corners best: sides the mean of the
    // opposite ones, square to the first. Quads within a pixel of it at
    // every corner (a sprite turned, or skewed by a hair) are drawn as it.
    const SDL_FPoint ab{(pb.x - pa.x + pc.x - pd.x) / 2, (pb.y - pa.y + pc.y - pd.y) / 2};
    const float lab = std::hypot(ab.x, ab.y);
    if (lab < 1e-3f) return true;  // nothing to see
    const SDL_FPoint across{ab.x / lab, ab.y / lab}, square{-across.y, across.x};
    const SDL_FPoint adMean{(pd.x - pa.x + pc.x - pb.x) / 2, (pd.y - pa.y + pc.y - pb.y) / 2};
    const float along = adMean.x * square.x + adMean.y * square.y;
    const SDL_FPoint ad{square.x * along, square.y * along};
    const float lad = std::abs(along);
    if (lad < 1e-3f) return true;  // nothing to see
    const SDL_FPoint centre{(pa.x + pb.x + pc.x + pd.x) / 4, (pa.y + pb.y + pc.y + pd.y) / 4};
    auto near = [&](SDL_FPoint p, float sideB, float sideD) {
        const float x = centre.x + (ab.x * sideB + ad.x * sideD) / 2;
        const float y = centre.y + (ab.y * sideB + ad.y * sideD) / 2;
        return std::hypot(p.x - x, p.y - y) <= 1.f;
    };
    if (!near(pa, -1, -1) || !near(pb, 1, -1) || !near(pc, 1, 1) || !near(pd, -1, 1)) return false;
    auto sign = [](float f) { return f > 0 ? 1.f : f < 0 ? -1.f : 0.f; };
    const float su = q->uAlongAb ? sign(b.u - a.u) : sign(d.u - a.u);
    const float sv = q->uAlongAb ? sign(d.v - a.v) : sign(b.v - a.v);
    if (su == 0.f || sv == 0.f) return true;  // nothing to see
    // Where u and v grow on the screen (pixels, y down), and how far.
    const SDL_FPoint uSide = q->uAlongAb ? ab : ad, vSide = q->uAlongAb ? ad : ab;
    const float uLength = q->uAlongAb ? lab : lad, vLength = q->uAlongAb ? lad : lab;
    const SDL_FPoint eu{uSide.x * su, uSide.y * su}, ev{vSide.x * sv, vSide.y * sv};
    const double angle = std::atan2(eu.y, eu.x) * 180.0 / 3.14159265358979323846;
    // Upright, v is u turned a quarter clockwise on the screen; else the
    // picture is flipped top to bottom before it turns.
    const bool flipped = eu.x * ev.y - eu.y * ev.x < 0.f;
    const SDL_FRect dst{centre.x - uLength / 2, centre.y - vLength / 2, uLength, vLength};
    const SDL_Rect src = sourceRect(texture, *q);
    if (src.w <= 0 || src.h <= 0 || dst.w < 1.f || dst.h < 1.f) return true;
    copy(texture, src, dst, angle, flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE,
         SDL_Color{a.r, a.g, a.b, a.a}, cmd.additive);
    return true;
}

void Painter::copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                   SDL_RendererFlip flip, SDL_Color tint, bool additive) {
    flush();
    SDL_Texture* drawn = texture;
    SDL_Rect from = src;
    SDL_FRect to = dst;
    bool opaque = false;
    if (!reference_) {
        // SDL's software renderer copies to whole pixels, cutting the size
        // down; a copy made at that size once draws unscaled from then on,
        // and one with its tint baked in draws through the plain blender.
        const int w = std::max(static_cast<int>(dst.w), 1);
        const int h = std::max(static_cast<int>(dst.h), 1);
        if (!(untinted(tint) && w == src.w && h == src.h)) {
            if (const Scaled* scaled = scaledCopy(texture, src, w, h, tint)) {
                drawn = scaled->texture;
                opaque = scaled->opaque;
                from = SDL_Rect{0, 0, w, h};
                to.w = static_cast<float>(w);
                to.h = static_cast<float>(h);
                tint = SDL_Color{255, 255, 255, 255};
            }
        }
    }
    SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // Blending a picture with no see-through pixel is copying it.
    if (opaque && !additive) mode = SDL_BLENDMODE_NONE;
    SDL_SetTextureBlendMode(drawn, mode);
    SDL_SetTextureColorMod(drawn, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(drawn, tint.a);
    if (reference_) {
        SDL_RenderCopyExF(renderer_, drawn, &from, &to, angle, nullptr, flip);
    } else if (angle == 0.0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, drawn, &from, &to);
    } else {
        // Turned about the middle of the quad as asked, not of the copy.
        const SDL_FPoint centre{dst.w / 2, dst.h / 2};
        SDL_RenderCopyExF(renderer_, drawn, &from, &to, angle, &centre, flip);
    }
}

const Painter::Scaled* Painter::scaledCopy(SDL_Texture* texture, const SDL_Rect& src, int w, int h,
                                           SDL_Color tint) {
    if (!pictureTextures_.count(texture)) return nullptr;
    Scaled& s = scaled_[ScaledKey{texture, src.x, src.y, src.w, src.h, w, h, packed(tint)}];
    // Made only for what stays the same from frame to frame: a picture
    // growing or fading would need a new one every frame.
    if (s.lastFrame + 1 == frameNo_) {
        ++s.framesInARow;
    } else if (s.lastFrame != frameNo_) {
        s.framesInARow = 1;
    }
    s.lastFrame = frameNo_;
    if (s.texture || s.framesInARow < 2) return s.texture ? &s : nullptr;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    if (scaledBytes_ + bytes > kScaledBytesLimit) return nullptr;
    SDL_Surface* from = pixelsOf(texture);
    if (!from) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        SDL_FreeSurface(from);
        return nullptr;
    }
    SDL_Rect part = src;
    // The scaling SDL does itself for a scaled copy: the part stretched
    // into a picture of the copy's size, which is then blended.
    const int made = w == src.w && h == src.h ? SDL_BlitSurface(from, &part, out, nullptr)
                                              : SDL_SoftStretchLinear(from, &part, out, nullptr);
    SDL_FreeSurface(from);
    if (made == 0 && !untinted(tint)) bakeTint(out, tint);
    if (made == 0) s.texture = SDL_CreateTextureFromSurface(renderer_, out);
    s.opaque = made == 0 && allOpaque(out);
    SDL_FreeSurface(out);
    if (!s.texture) return nullptr;
    SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeLinear);
    s.bytes = bytes;
    scaledBytes_ += bytes;
    return &s;
}

SDL_Surface* Painter::pixelsOf(SDL_Texture* texture) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return nullptr;
    SDL_Texture* canvas =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!canvas) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* drawingInto = SDL_GetRenderTarget(renderer_);
    bool read = out && SDL_SetRenderTarget(renderer_, canvas) == 0;
    if (read) {
        // Copied as it is, see-through pixels too: nothing blended or tinted.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        read = SDL_RenderCopy(renderer_, texture, nullptr, nullptr) == 0 &&
               SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels,
                                    out->pitch) == 0;
    }
    SDL_SetRenderTarget(renderer_, drawingInto);
    SDL_DestroyTexture(canvas);
    if (!read) {
        if (out) SDL_FreeSurface(out);
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
    return out;
}

void Painter::line(const eng::DrawCommand& cmd) {
    const SDL_FPoint a = toPixels(cmd.from.x, cmd.from.y);
    const SDL_FPoint b = toPixels(cmd.to.x, cmd.to.y);
    const float scale = 0.5f * (frame_.width / design_.width + frame_.height / design_.height);
    const float r = std::max(cmd.radius * scale, 0.5f);
    const SDL_Color c{toByte(cmd.color.r), toByte(cmd.color.g), toByte(cmd.color.b),
                      toByte(cmd.color.a)};
    float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::hypot(dx, dy);
    if (len > 1e-4f) {
        dx /= len;
        dy /= len;
    } else {
        dx = 1.f;
        dy = 0.f;
    }
    const float nx = -dy * r, ny = dx * r;
    std::vector<SDL_Vertex>& v = batchFor(nullptr, false);
    // The body: a quad from end to end, as wide as the line.
    const SDL_FPoint p0{a.x + nx, a.y + ny}, p1{b.x + nx, b.y + ny}, p2{b.x - nx, b.y - ny},
        p3{a.x - nx, a.y - ny};
    for (SDL_FPoint p : {p0, p1, p2, p0, p2, p3}) v.push_back(vertex(p, c));
    // Round caps: half discs turning from one side of the line to the other
    // through its direction (at b) or against it (at a).
    const float base = std::atan2(ny, nx);
    auto cap = [&](SDL_FPoint centre, float sign) {
        for (int i = 0; i < kCapSegments; ++i) {
            const float t0 = base - sign * kPi * static_cast<float>(i) / kCapSegments;
            const float t1 = base - sign * kPi * static_cast<float>(i + 1) / kCapSegments;
            v.push_back(vertex(centre, c));
            v.push_back(vertex({centre.x + r * std::cos(t0), centre.y + r * std::sin(t0)}, c));
            v.push_back(vertex({centre.x + r * std::cos(t1), centre.y + r * std::sin(t1)}, c));
        }
    };
    cap(b, 1.f);
    cap(a, -1.f);
}

void Painter::fade(float amount) {
    if (!(amount > 0.f)) return;
    fillRect(SDL_FRect{0, 0, frame_.width, frame_.height},
             SDL_Color{0, 0, 0, toByte(std::min(amount, 1.f))});
}

void Painter::fillRect(const SDL_FRect& rect, SDL_Color color) {
    flush();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &rect);
}

void Painter::outlineRect(const SDL_FRect& r, float t, SDL_Color color) {
    fillRect({r.x, r.y, r.w, t}, color);
    fillRect({r.x, r.y + r.h - t, r.w, t}, color);
    fillRect({r.x, r.y + t, t, r.h - 2 * t}, color);
    fillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, color);
}

void Painter::drawText(const std::string& line, SDL_FPoint centre, float pixelHeight,
                       SDL_Color color, float maxWidth) {
    if (hostFontFile().empty()) return;
    const int px = std::max(1, static_cast<int>(std::lround(pixelHeight)));
    SDL_Texture* t = text(hostFontFile(), px, line, true);
    if (!t) return;
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (maxWidth > 0.f && fw > maxWidth) {
        fh *= maxWidth / fw;
        fw = maxWidth;
    }
    const float x0 = centre.x - fw / 2, y0 = centre.y - fh / 2, x1 = x0 + fw, y1 = y0 + fh;
    const SDL_Vertex v[6] = {vertex({x0, y0}, color, 0, 0), vertex({x1, y0}, color, 1, 0),
                             vertex({x1, y1}, color, 1, 1), vertex({x0, y0}, color, 0, 0),
                             vertex({x1, y1}, color, 1, 1), vertex({x0, y1}, color, 0, 1)};
    queue(t, false, v, 6);
    flush();
}

SDL_Texture* Painter::picture(const std::string& name) {
    auto it = pictures_.find(name);
    if (it != pictures_.end()) {
        it->second.lastFrame = frameNo_;
        return it->second.texture;
    }
    SDL_Texture* texture = nullptr;
    eng::Assets& assets = eng::Assets::instance();
    std::optional<eng::Bytes> read;
    const eng::Bytes* bytes = assets.generatedPicture(name);
    if (!bytes) {
        read = assets.readBytes(name);
        if (read) bytes = &*read;
    }
    if (bytes && !bytes->empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        SDL_Surface* decoded = IMG_Load_RW(rw, 1);
        // In the one layout the scaled copies are made in, which the texture
        // keeps; the decoded pixels go once it holds them.
        SDL_Surface* pixels =
            decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (decoded) SDL_FreeSurface(decoded);
        if (pixels) {
            texture = SDL_CreateTextureFromSurface(renderer_, pixels);
            SDL_FreeSurface(pixels);
        }
        if (texture) {
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            pictureTextures_.insert(texture);
        }
    }
    Picture& kept = pictures_[name];
    kept.texture = texture;
    kept.lastFrame = frameNo_;
    if (texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        kept.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        pictureBytes_ += kept.bytes;
    }
    return texture;
}

TTF_Font* Painter::font(const std::string& file, int pixelSize, bool hostFont) {
    auto key = std::make_tuple(file, pixelSize, hostFont);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second->font;
    auto f = std::make_unique<Font>();
    if (hostFont) {
        f->font = TTF_OpenFont(file.c_str(), pixelSize);
    } else if (auto data = eng::Assets::instance().readBytes(file); data && !data->empty()) {
        f->data = std::move(*data);
        SDL_RWops* rw = SDL_RWFromConstMem(f->data.data(), static_cast<int>(f->data.size()));
        f->font = TTF_OpenFontRW(rw, 1, pixelSize);
    }
    TTF_Font* out = f->font;
    fonts_[key] = std::move(f);
    return out;
}

SDL_Texture* Painter::text(const std::string& fontFile, int pixelSize, const std::string& line,
                           bool hostFont) {
    if (line.empty()) return nullptr;
    TextKey key{(hostFont ? "host:" : "game:") + fontFile, pixelSize, line};
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.usedInFrame = frameNo_;
        return it->second.texture;
    }
    TTF_Font* f = font(fontFile, pixelSize, hostFont);
    SDL_Texture* t = nullptr;
    if (f)
        t = textureFrom(renderer_, TTF_RenderUTF8_Blended(f, line.c_str(), {255, 255, 255, 255}));
    texts_[key] = Text{t, frameNo_};
    return t;
}

void Painter::trimTexts() {
    // Labels whose text changes every frame (a counter) would pile up; keep
    // what this frame drew.
    if (texts_.size() <= kTextCacheLimit) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.usedInFrame < frameNo_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop
