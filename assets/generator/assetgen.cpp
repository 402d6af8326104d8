// velmora_assetgen: writes the stand-in asset files of the catalogue into a
// folder. Pictures are PNGs of the catalogued size with a flat shape in the
// catalogued colour and the file's name on it, where the catalogue places
// it (clear of what the game draws on the picture); particle files are property
// lists with an embedded texture; sounds are short tones (PCM WAV data,
// which the sound libraries recognise by content whatever the name says);
// the font is a copy of a freely licensed sans-serif.
//
// A file present in the art folder is copied instead, so real art replaces
// the stand-ins one file at a time.

#include "assets/generator/catalogue.h"

#include <png.h>
#include <zlib.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

using catalogue::Entry;
using catalogue::readCatalogue;
using catalogue::safeName;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Expects "#" and six hex digits: "#3366cc" gives 51, 102, 204. A missing, shorter or longer text
// gives the light grey set first. Alpha is 255 in each case; makePicture sets it from its own key.
Rgba parseColour(const std::string& s) {
    Rgba c{200, 200, 200, 255};
    unsigned v = 0;
    if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%6x", &v) == 1) {
        c.r = static_cast<std::uint8_t>(v >> 16);
        c.g = static_cast<std::uint8_t>(v >> 8);
        c.b = static_cast<std::uint8_t>(v);
    }
    return c;
}

// The fallback answers for a missing key, a text that does not start with a number, and infinity
// or NaN. Text after the number is ignored, so "12px" is 12. No range is checked here; callers
// clamp where a value must stay within limits.
double lookNumber(const Entry& e, const char* key, double fallback) {
    auto it = e.look.find(key);
    if (it == e.look.end()) return fallback;
    char* end = nullptr;
    const double v = std::strtod(it->second.c_str(), &end);
    return end != it->second.c_str() && std::isfinite(v) ? v : fallback;
}

std::string lookText(const Entry& e, const char* key, const std::string& fallback) {
    auto it = e.look.find(key);
    return it == e.look.end() ? fallback : it->second;
}

// --- files -------------------------------------------------------------------

bool writeFile(const fs::path& path, const Bytes& data, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// --- pictures ----------------------------------------------------------------

struct Picture {
    // The buffer starts as zeros, which is fully transparent, so whatever no drawing step touches
    // stays clear. Pixel (x, y) starts at byte (y * w + x) * 4: in a picture 10 wide, (3, 2) is at
    // 92.
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;  // RGBA, rows top to bottom
    Picture(int width, int height)
        : w(width), h(height), px(static_cast<std::size_t>(width) * height * 4, 0) {}
    // Replaces the pixel, alpha included, and does not check the range: x must be in 0..w-1 and y
    // in 0..h-1. blend is the one that ignores points outside.
    void set(int x, int y, Rgba c) {
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    // Source-over blend of a colour with coverage 0..255.
    void blend(int x, int y, Rgba c, int coverage) {
        if (x < 0 || y < 0 || x >= w || y >= h || coverage <= 0) return;
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        // Colour alpha and coverage multiply into one source alpha. White at coverage 128 gives
        // grey 128 on opaque black, but on a clear pixel it stays white with alpha 128, because
        // the sum is divided by the resulting alpha.
        const float sa = c.a / 255.f * coverage / 255.f;
        const float da = p[3] / 255.f;
        const float oa = sa + da * (1 - sa);
        // Both alphas are zero here, and the mix below would divide by zero.
        if (oa <= 0) return;
        const auto mix = [&](std::uint8_t s, std::uint8_t d) {
            return static_cast<std::uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / oa));
        };
        p[0] = mix(c.r, p[0]), p[1] = mix(c.g, p[1]), p[2] = mix(c.b, p[2]);
        p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    }
};

// libpng hands over the encoded data in pieces; the io pointer is the Bytes given to
// png_set_write_fn, and each piece is appended to it.
void pngWriteData(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Has to exist although there is nothing to flush: given a null flush function, libpng falls back
// to one that treats the io pointer as a FILE.
void pngFlush(png_structp) {}

std::optional<Bytes> encodePng(const Picture& pic) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    // Both vectors are made before setjmp. libpng reports errors by longjmp, which runs no
    // destructors, so an object with a destructor created after that point would be skipped over
    // on a failure.
    Bytes out;
    std::vector<png_bytep> rows(static_cast<std::size_t>(pic.h));
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::nullopt;
    }
    png_set_write_fn(png, &out, pngWriteData, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pic.w), static_cast<png_uint_32>(pic.h), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Flat pictures compress well even at the fastest level.
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < pic.h; ++y) {
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(&pic.px[static_cast<std::size_t>(y) * pic.w * 4]);
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The line of an outline; a frame's is thin enough to pass between what the
// game places inside it.
int lineWidth(const std::string& shape, int w, int h) {
    // The shorter side sets the width, with 2 as the least. A 200 x 120 outline gets 120 / 12 =
    // 10, a 640 x 640 frame 640 / 64 = 10, a 100 x 100 frame 2 instead of 1.
    return std::max(2, std::min(w, h) / (shape == "frame" ? 64 : 12));
}

// Tests the pixel's centre, hence the 0.5. Names that match no case fill the whole rectangle, as
// "rect" does; only "none" leaves everything out.
bool inShape(const std::string& shape, int x, int y, int w, int h) {
    const float fx = x + 0.5f, fy = y + 0.5f;
    if (shape == "ellipse") {
        const float rx = w / 2.f, ry = h / 2.f;
        const float dx = (fx - rx) / rx, dy = (fy - ry) / ry;
        return dx * dx + dy * dy <= 1.f;
    }
    if (shape == "rounded") {
        // The point is clamped into the rectangle of corner centres and must lie within r of the
        // result. At 100 x 50, r is 10: pixel (0, 0) is 13.4 away from (10, 10) and stays out,
        // while (50, 0) is 9.5 away and is in.
        const float r = std::min(w, h) / 5.f;
        const float cx = std::clamp(fx, r, w - r), cy = std::clamp(fy, r, h - r);
        return (fx - cx) * (fx - cx) + (fy - cy) * (fy - cy) <= r * r;
    }
    if (shape == "outline" || shape == "frame") {
        const int t = lineWidth(shape, w, h);
        return x < t || y < t || x >= w - t || y >= h - t;
    }
    if (shape == "none") return false;
    return true;  // rect
}

// Where the name goes: the middle, a band at the top or bottom (for
// pictures with another one on their middle), the top left corner (for
// frames and panels that others are drawn in), or nowhere.
enum class Place { Centre, Top, Bottom, Corner, None };

Place labelPlace(const std::string& s) {
    if (s == "top") return Place::Top;
    if (s == "bottom") return Place::Bottom;
    if (s == "corner") return Place::Corner;
    if (s == "none") return Place::None;
    return Place::Centre;
}

// Draws the name as large as fits its place, when it can be read.
class Lettering {
  public:
    // A missing library, an unreadable font or an empty name leaves face_ null, and draw then does
    // nothing, so pictures come out without their words instead of failing.
    explicit Lettering(const std::string& fontFile) {
        if (fontFile.empty() || FT_Init_FreeType(&lib_) != 0) return;
        if (FT_New_Face(lib_, fontFile.c_str(), 0, &face_) != 0) face_ = nullptr;
    }
    ~Lettering() {
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    Lettering(const Lettering&) = delete;
    Lettering& operator=(const Lettering&) = delete;

    // `margin`: from the edges to a corner label.
    void draw(Picture& pic, const std::string& text, Rgba colour, Place place, int margin) {
        if (!face_ || text.empty() || place == Place::None) return;
        const bool corner = place == Place::Corner;
        const bool band = place == Place::Top || place == Place::Bottom;
        // Bands keep to the middle 60 % so that they stay inside an ellipse.
        const int room = band ? pic.w * 3 / 5 : corner ? pic.w - 2 * margin : pic.w - 4;
        // The starting size depends on the place: a third of the height up to 40 in the middle, an
        // eighth up to 40 in a band, an eighth up to 20 in a corner. The loop then shrinks it
        // until the text fits. For 128 x 128 in the middle, it starts at 40 with 124 pixels of
        // room.
        int size = corner ? std::min(pic.h / 8, 20) : std::min(pic.h / (band ? 8 : 3), 40);
        while (size >= 8 && measure(text, size) > room) --size;
        // A text that does not fit even at 8 pixels is left out rather than shortened.
        if (size < 8) return;
        // measure also leaves the face set to this size, which the rendering loop relies on.
        const int width = measure(text, size);
        int penX = corner ? margin : (pic.w - width) / 2;
        // Twice the height of the text's middle.
        const int middle2 = place == Place::Top      ? pic.h / 4
                            : place == Place::Bottom ? 2 * pic.h - pic.h / 4
                            : corner                 ? 2 * margin + size
                                                     : pic.h;
        // Capitals are taken as 0.7 of the size high. With height 128 and size 40, middle2 is 128
        // and the baseline (128 + 28) / 2 = 78, so the letters span 50 to 78 around the middle,
        // 64.
        const int baseline = (middle2 + size * 7 / 10) / 2;
        for (unsigned char ch : text) {
            if (FT_Load_Char(face_, ch, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = face_->glyph;
            for (unsigned row = 0; row < g->bitmap.rows; ++row) {
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    // The glyph's 8-bit pixels are its coverage, so the letter edges blend
                    // smoothly. pitch is the length of a row in memory, which can exceed the
                    // width.
                    const int cov =
                        g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
                    pic.blend(penX + g->bitmap_left + static_cast<int>(col),
                              baseline - g->bitmap_top + static_cast<int>(row), colour, cov);
                }
            }
            // Advances are in 1/64 pixel: 640 moves the pen by 10.
            penX += static_cast<int>(g->advance.x >> 6);
        }
    }

  private:
    // Adds up the same whole-pixel advances that draw moves the pen by, so the width matches what
    // gets drawn; characters that fail to load count nothing in both.
    int measure(const std::string& text, int size) {
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size));
        int w = 0;
        for (unsigned char ch : text) {
            if (FT_Load_Char(face_, ch, FT_LOAD_DEFAULT) == 0) {
                w += static_cast<int>(face_->glyph->advance.x >> 6);
            }
        }
        return w;
    }
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

// --- figures from the colour emoji font ---------------------------------------

// A picture with straight (not premultiplied) alpha, as the emoji font's
// bitmaps are once unpacked.
struct Bitmap {
    int w = 0, h = 0;
    std::vector<float> px;  // premultiplied RGBA, 0..1
    const float* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

// The font's colour glyphs come at one fixed size (136 x 128 for Noto);
// each figure is scaled into its picture from there.
class Emoji {
  public:
    // Ends with a usable face or with null, and ok tells which. A colour bitmap font carries
    // ready-made sizes; without one, or when it cannot be selected, the face is given up, since
    // glyph needs a selected size.
    explicit Emoji(const std::string& fontFile) {
        if (fontFile.empty() || FT_Init_FreeType(&lib_) != 0) return;
        if (FT_New_Face(lib_, fontFile.c_str(), 0, &face_) != 0) {
            face_ = nullptr;
            return;
        }
        if (face_->num_fixed_sizes < 1 || FT_Select_Size(face_, 0) != 0) {
            FT_Done_Face(face_);
            face_ = nullptr;
        }
    }
    ~Emoji() {
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    Emoji(const Emoji&) = delete;
    Emoji& operator=(const Emoji&) = delete;
    bool ok() const { return face_ != nullptr; }

    // Answers nothing unless the font has the character and renders it as a colour bitmap; index 0
    // is FreeType's missing glyph. makePicture then falls back to a plain shape.
    std::optional<Bitmap> glyph(std::uint32_t codepoint) {
        if (!face_) return std::nullopt;
        const FT_UInt index = FT_Get_Char_Index(face_, codepoint);
        if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_COLOR) != 0) return std::nullopt;
        if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
        const FT_Bitmap& b = face_->glyph->bitmap;
        if (b.pixel_mode != FT_PIXEL_MODE_BGRA || b.width == 0 || b.rows == 0) return std::nullopt;
        Bitmap out;
        out.w = static_cast<int>(b.width);
        out.h = static_cast<int>(b.rows);
        out.px.resize(static_cast<std::size_t>(out.w) * out.h * 4);
        for (int y = 0; y < out.h; ++y) {
            const std::uint8_t* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
            for (int x = 0; x < out.w; ++x) {
                float* p = &out.px[(static_cast<std::size_t>(y) * out.w + x) * 4];
                // FreeType's order is blue, green, red, alpha, with the colours already multiplied
                // by alpha. They are kept multiplied, which lets sampleBilinear average them
                // without fringes at the edges; drawFigure divides the alpha out at the end.
                p[0] = row[x * 4 + 2] / 255.f;
                p[1] = row[x * 4 + 1] / 255.f;
                p[2] = row[x * 4 + 0] / 255.f;
                p[3] = row[x * 4 + 3] / 255.f;
            }
        }
        return out;
    }

  private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

// Where the emoji font is on the usual systems, for a build that names none.
std::string findEmojiFont() {
    // The first regular file in the list wins. The overload with an error code does not throw, so
    // a folder that cannot be read counts as a miss; with no hit the answer is an empty name,
    // which main reports.
    for (const char* p :
         {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
          "/usr/share/fonts/noto/NotoColorEmoji.ttf",
          "/usr/share/fonts/google-noto-emoji/NotoColorEmoji.ttf",
          "/usr/share/fonts/TTF/NotoColorEmoji.ttf", "/usr/local/share/fonts/NotoColorEmoji.ttf"}) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}

// Pixel centres lie at half coordinates, hence the shift by 0.5. For x = 2.25, fx is 1.75: pixel 1
// weighs 0.25 and pixel 2 weighs 0.75. Neighbours outside the bitmap add nothing, so the figure's
// border fades to clear.
std::array<float, 4> sampleBilinear(const Bitmap& b, float x, float y) {
    std::array<float, 4> out{};
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const int sx = x0 + i, sy = y0 + j;
            if (sx < 0 || sy < 0 || sx >= b.w || sy >= b.h) continue;
            const float wgt = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
            const float* p = b.at(sx, sy);
            for (int k = 0; k < 4; ++k) out[static_cast<std::size_t>(k)] += p[k] * wgt;
        }
    }
    return out;
}

// squash and fill must stay above 0, because drawFigure divides by squash and by a scale made from
// fill; makePicture clamps them to at least 0.2 and 0.1.
struct FigureStyle {
    float fill = 0.92f;  // share of the picture's shorter fit the figure takes
    float turn = 0;      // degrees, clockwise
    bool flip = false;   // mirrored left to right
    float grey = 0;      // 0..1 towards grey: dull, broken or dead things
    float shade = 1;     // darker, for the inside of a bin or pot
    float squash = 1;    // height share, for flat tyres and lying things
};

// Draws `b` into the picture's middle, as large as fits with its aspect kept,
// over what is there.
void drawFigure(Picture& pic, const Bitmap& b, const FigureStyle& st) {
    const float turn = st.turn * 3.14159265f / 180.f;
    const float c = std::cos(turn), s = std::sin(turn);
    // The turned figure's bounding box, in source pixels.
    const float bw = std::abs(b.w * c) + std::abs(b.h * st.squash * s);
    const float bh = std::abs(b.w * s) + std::abs(b.h * st.squash * c);
    // The tighter direction decides. A 136 x 128 figure in a 64 x 64 picture without a turn gets
    // min(0.47, 0.5) * 0.92 = 0.43.
    const float scale = std::min(pic.w / bw, pic.h / bh) * st.fill;
    // Samples per axis within one pixel, so that shrinking averages the source instead of skipping
    // parts of it. At scale 0.43, 1 / 0.43 is 2.3 and ss is 3, nine samples a pixel; 4 is the
    // limit, and enlarging takes 1.
    const int ss = std::clamp(static_cast<int>(std::ceil(1 / scale)), 1, 4);
    const float cx = pic.w / 2.f, cy = pic.h / 2.f;
    for (int y = 0; y < pic.h; ++y) {
        for (int x = 0; x < pic.w; ++x) {
            std::array<float, 4> acc{};
            for (int j = 0; j < ss; ++j) {
                for (int i = 0; i < ss; ++i) {
                    const float dx = (x + (i + 0.5f) / ss - cx) / scale;
                    const float dy = (y + (j + 0.5f) / ss - cy) / scale;
                    // Back through the turn, then the squash and the flip.
                    float ux = dx * c + dy * s, uy = (-dx * s + dy * c) / st.squash;
                    // The mirror comes after the turn is undone, so the figure is flipped along
                    // its own axis and then turned.
                    if (st.flip) ux = -ux;
                    const auto v = sampleBilinear(b, ux + b.w / 2.f, uy + b.h / 2.f);
                    for (std::size_t k = 0; k < 4; ++k) acc[k] += v[k];
                }
            }
            const float n = static_cast<float>(ss * ss);
            const float a = acc[3] / n;
            // Nearly clear pixels are left alone, which also keeps the division by a in the
            // following step from blowing up.
            if (a <= 0.002f) continue;
            float r = acc[0] / n / a, g = acc[1] / n / a, bl = acc[2] / n / a;
            if (st.grey > 0) {
                const float l = 0.3f * r + 0.59f * g + 0.11f * bl;
                r += (l - r) * st.grey, g += (l - g) * st.grey, bl += (l - bl) * st.grey;
            }
            const auto byte = [&](float v) {
                return static_cast<std::uint8_t>(
                    std::lround(std::clamp(v * st.shade, 0.f, 1.f) * 255));
            };
            // The alpha goes in as coverage with an opaque colour, so the figure blends over a
            // ground already drawn.
            pic.blend(x, y, Rgba{byte(r), byte(g), byte(bl), 255},
                      static_cast<int>(std::lround(std::min(a, 1.f) * 255)));
        }
    }
}

// "U+1F9FD" or "1F9FD".
std::optional<std::uint32_t> parseCodepoint(std::string s) {
    // Needs one to six hex digits and nothing after them: "U+1F9FD" gives 129533. Zero, values
    // above 0x10ffff, the end of Unicode, and other text answer nothing, and so does an entry
    // without a figure.
    if (s.rfind("U+", 0) == 0 || s.rfind("u+", 0) == 0) s = s.substr(2);
    if (s.empty() || s.size() > 6) return std::nullopt;
    char* end = nullptr;
    const unsigned long v = std::strtoul(s.c_str(), &end, 16);
    if (*end != '\0' || v == 0 || v > 0x10ffff) return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

// --- drawn surfaces ----------------------------------------------------------

// A fixed sequence per file, so that every run draws the same blotches.
class Dice {
  public:
    explicit Dice(const std::string& seed) {
        // Turns the seed's bytes into a start value with wrapping 32-bit arithmetic. Zero is
        // replaced, because the shifts and xors in next would return zero for ever.
        std::uint32_t h = 2166136261u;
        for (unsigned char ch : seed) h = (h ^ ch) * 16777619u;
        state_ = h ? h : 1;
    }
    float next() {  // 0..1
        // The low 24 bits divided by 2^24: at least 0, below 1, and exact in a float. Each call
        // advances the state, so adding or removing a draw in a drawing function changes
        // everything that function draws after it.
        state_ ^= state_ << 13, state_ ^= state_ >> 17, state_ ^= state_ << 5;
        return (state_ & 0xffffff) / 16777216.f;
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

  private:
    std::uint32_t state_;
};

Rgba mix(Rgba a, Rgba b, float t) {
    const auto m = [&](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba withAlpha(Rgba c, int a) {
    c.a = static_cast<std::uint8_t>(std::clamp(a, 0, 255));
    return c;
}

// A coverage mask, so that overlapping blobs make one even stain.
struct Mask {
    int w, h;
    std::vector<float> v;
    Mask(int width, int height)
        : w(width), h(height), v(static_cast<std::size_t>(width) * height) {}
    void put(int x, int y, float c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        float& m = v[static_cast<std::size_t>(y) * w + x];
        // Keeps the larger coverage instead of adding. Two blobs of 0.6 stay 0.6 where they
        // overlap, and paint then blends the colour once; drawing them one by one would show a
        // darker overlap.
        m = std::max(m, std::clamp(c, 0.f, 1.f));
    }
    // rx and ry must not be 0, since the distance is divided by them; d is 0 in the middle and 1
    // on the edge. With soft 1 the coverage drops over about a pixel at the edge. With 2.5 it is
    // full up to d = 0.6, as (1 - 0.6) * 2.5 = 1, and falls to 0 at d = 1.
    void ellipse(float cx, float cy, float rx, float ry, float soft = 1) {
        for (int y = std::max(0, int(cy - ry - 2)); y < std::min(h, int(cy + ry + 2)); ++y) {
            for (int x = std::max(0, int(cx - rx - 2)); x < std::min(w, int(cx + rx + 2)); ++x) {
                const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                const float d = std::sqrt(dx * dx + dy * dy);
                // `soft` 1: a crisp edge; larger: a haze fading from the middle.
                put(x, y, soft > 1 ? (1 - d) * soft : (1 - d) * std::min(rx, ry) + 0.5f);
            }
        }
    }
    void paint(Picture& pic, Rgba c) const {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float m = v[static_cast<std::size_t>(y) * w + x];
                if (m > 0) pic.blend(x, y, c, static_cast<int>(std::lround(m * 255)));
            }
        }
    }
};

void disc(Picture& pic, float cx, float cy, float r, Rgba c) {
    for (int y = std::max(0, int(cy - r - 2)); y < std::min(pic.h, int(cy + r + 2)); ++y) {
        for (int x = std::max(0, int(cx - r - 2)); x < std::min(pic.w, int(cx + r + 2)); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Coverage falls from 1 to 0 over one pixel around the edge: with r 10 it is 1 at
            // distance 9.5, 0.5 at 10 and 0 at 10.5.
            const float cov = std::clamp(r - d + 0.5f, 0.f, 1.f);
            if (cov > 0) pic.blend(x, y, c, static_cast<int>(std::lround(cov * 255)));
        }
    }
}

void ring(Picture& pic, float cx, float cy, float r, float width, Rgba c) {
    for (int y = std::max(0, int(cy - r - width)); y < std::min(pic.h, int(cy + r + width)); ++y) {
        for (int x = std::max(0, int(cx - r - width)); x < std::min(pic.w, int(cx + r + width));
             ++x) {
            // The distance to the circle itself, so the band lies half inside and half outside r.
            const float d = std::abs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r);
            const float cov = std::clamp(width / 2 - d + 0.5f, 0.f, 1.f);
            if (cov > 0) pic.blend(x, y, c, static_cast<int>(std::lround(cov * 255)));
        }
    }
}

struct Point {
    float x, y;
};

void line(Picture& pic, Point a, Point b, float width, Rgba c) {
    const float x0 = std::min(a.x, b.x) - width, x1 = std::max(a.x, b.x) + width;
    const float y0 = std::min(a.y, b.y) - width, y1 = std::max(a.y, b.y) + width;
    // The floor keeps the division for t valid when a and b are the same point; the line is then a
    // dot.
    const float dx = b.x - a.x, dy = b.y - a.y, len2 = std::max(dx * dx + dy * dy, 1e-6f);
    for (int y = std::max(0, int(y0)); y < std::min(pic.h, int(y1) + 1); ++y) {
        for (int x = std::max(0, int(x0)); x < std::min(pic.w, int(x1) + 1); ++x) {
            const float px = x + 0.5f - a.x, py = y + 0.5f - a.y;
            // t is the nearest place along the segment, 0 at a and 1 at b. Clamping it gives the
            // line round ends, which also close the joints of a polyline.
            const float t = std::clamp((px * dx + py * dy) / len2, 0.f, 1.f);
            const float d = std::hypot(px - t * dx, py - t * dy);
            const float cov = std::clamp(width / 2 - d + 0.5f, 0.f, 1.f);
            if (cov > 0) pic.blend(x, y, c, static_cast<int>(std::lround(cov * 255)));
        }
    }
}

// Needs two points to draw anything and does not join the last to the first; a closed outline has
// to repeat its first point. Each segment blends on its own, so a translucent colour comes out
// denser at the joints.
void polyline(Picture& pic, const std::vector<Point>& pts, float width, Rgba c) {
    for (std::size_t i = 1; i < pts.size(); ++i) line(pic, pts[i - 1], pts[i], width, c);
}

// radius must be at most half the shorter side, because std::clamp needs its lower bound not above
// the upper one. Coordinates may be fractional; edges on whole pixels come out sharp, others get
// partial coverage.
void box(Picture& pic, float x0, float y0, float x1, float y1, float radius, Rgba c) {
    for (int y = std::max(0, int(y0)); y < std::min(pic.h, int(std::ceil(y1))); ++y) {
        for (int x = std::max(0, int(x0)); x < std::min(pic.w, int(std::ceil(x1))); ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float qx = std::clamp(fx, x0 + radius, x1 - radius);
            const float qy = std::clamp(fy, y0 + radius, y1 - radius);
            float cov;
            if (radius > 0) {
                cov = radius - std::hypot(fx - qx, fy - qy) + 0.5f;
            } else {
                cov = std::min({fx - x0 + 0.5f, x1 - fx + 0.5f, fy - y0 + 0.5f, y1 - fy + 0.5f});
            }
            cov = std::clamp(cov, 0.f, 1.f);
            if (cov > 0) pic.blend(x, y, c, static_cast<int>(std::lround(cov * 255)));
        }
    }
}

// Even-odd fill with four samples a pixel, within the polygon's bounds.
void polygon(Picture& pic, const std::vector<Point>& pts, Rgba c) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Point& p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Counts the edges that cross the sample's height to its right; an odd count is inside. The
    // first test passes only edges with one end above and one not, so horizontal edges drop out
    // and the division never meets zero.
    const auto inside = [&](float x, float y) {
        bool in = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            if ((pts[i].y > y) != (pts[j].y > y) &&
                x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x) {
                in = !in;
            }
        }
        return in;
    };
    for (int y = std::max(0, int(y0)); y < std::min(pic.h, int(y1) + 1); ++y) {
        for (int x = std::max(0, int(x0)); x < std::min(pic.w, int(x1) + 1); ++x) {
            int n = 0;
            for (float sy : {0.25f, 0.75f}) {
                for (float sx : {0.25f, 0.75f}) n += inside(x + sx, y + sy);
            }
            if (n) pic.blend(x, y, c, n * 255 / 4);
        }
    }
}

// The path of a crack or a tear: across the picture's longer side, jagged.
// A repair (cream, stitches, cement) seeded with the crack's name follows it.
std::vector<Point> crackPath(int w, int h, Dice& dice) {
    // Eight points from 8 % to 92 % of the longer side, swinging to either side of the middle
    // between 28 % and 72 % of the shorter one. At 200 x 50 the first lies at x = 16, with y
    // between 14 and 20.6. Every position is a share of the size, and each point takes one draw,
    // so equal seeds and proportions give matching paths.
    const bool across = w >= h;
    const int steps = 7;
    std::vector<Point> pts;
    const float len = static_cast<float>(across ? w : h), side = static_cast<float>(across ? h : w);
    for (int i = 0; i <= steps; ++i) {
        const float t = len * (0.08f + 0.84f * i / steps);
        const float off = side * (0.5f + ((i % 2) ? 0.22f : -0.22f) * dice.range(0.4f, 1.f));
        pts.push_back(across ? Point{t, off} : Point{off, t});
    }
    return pts;
}

void drawDirt(Picture& pic, Rgba c, Dice& dice, bool opaque) {
    Mask m(pic.w, pic.h);
    const float s = std::min(pic.w, pic.h) / 2.f;
    const int blobs = 7;
    for (int i = 0; i < blobs; ++i) {
        const float a = dice.range(0, 6.2832f), d = dice.range(0, 0.45f);
        const float rx = s * dice.range(0.35f, 0.55f) * (pic.w > pic.h ? 1.3f : 1.f);
        const float ry = s * dice.range(0.35f, 0.55f) * (pic.h > pic.w ? 1.3f : 1.f);
        // The centre moves by at most 0.45 of the room left beside the blob, so every blob lies
        // inside the picture and they crowd together in the middle as one stain.
        const float cx = pic.w / 2.f + std::cos(a) * d * (pic.w / 2.f - rx);
        const float cy = pic.h / 2.f + std::sin(a) * d * (pic.h / 2.f - ry);
        m.ellipse(cx, cy, rx, ry);
    }
    // Splashes around it.
    for (int i = 0; i < 6; ++i) {
        const float a = dice.range(0, 6.2832f);
        const float r = s * dice.range(0.06f, 0.12f);
        // Placed on the ellipse that touches the picture's edges, drawn in by the radius and one
        // pixel so that none is cut off.
        m.ellipse(pic.w / 2.f + std::cos(a) * (pic.w / 2.f - r - 1),
                  pic.h / 2.f + std::sin(a) * (pic.h / 2.f - r - 1), r, r);
    }
    m.paint(pic, opaque ? withAlpha(c, 255) : c);
    // Darker spots inside, so that it reads as dirt and not as a shadow.
    const Rgba dark = mix(c, Rgba{40, 25, 10, c.a}, 0.5f);
    for (int i = 0; i < 5; ++i) {
        disc(pic, pic.w / 2.f + dice.range(-0.3f, 0.3f) * pic.w,
             pic.h / 2.f + dice.range(-0.25f, 0.25f) * pic.h, s * dice.range(0.08f, 0.16f),
             withAlpha(dark, std::min(255, c.a + 40)));
    }
}

void drawWater(Picture& pic, Rgba c, Dice& dice) {
    const bool stream = pic.h > 2 * pic.w;
    Mask m(pic.w, pic.h);
    if (stream) {
        for (int y = 0; y < pic.h; ++y) {
            // The strip's half width swings between 22 % and 34 % of the picture's width, which
            // gives the stream wavy sides.
            const float half = pic.w * (0.28f + 0.06f * std::sin(y * 0.15f));
            for (int x = 0; x < pic.w; ++x) {
                m.put(x, y, half - std::abs(x + 0.5f - pic.w / 2.f) + 0.5f);
            }
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            const float rx = pic.w * dice.range(0.25f, 0.4f), ry = pic.h * dice.range(0.25f, 0.4f);
            m.ellipse(dice.range(rx, pic.w - rx), dice.range(ry, pic.h - ry), rx, ry);
        }
    }
    // An opaque colour, the default, becomes alpha 150 so that water shows what is under it. Other
    // values are kept but not below 120: 80 becomes 120, 200 stays 200.
    m.paint(pic, withAlpha(c, std::max<int>(c.a == 255 ? 150 : c.a, 120)));
    // Shine.
    const Rgba shine{255, 255, 255, 190};
    if (stream) {
        line(pic, {pic.w * 0.4f, 4}, {pic.w * 0.4f, pic.h - 4.f}, std::max(2.f, pic.w / 10.f),
             withAlpha(shine, 120));
    } else {
        const float s = std::min(pic.w, pic.h);
        line(pic, {pic.w * 0.3f, pic.h * 0.35f}, {pic.w * 0.45f, pic.h * 0.3f},
             std::max(2.f, s / 12), shine);
        disc(pic, pic.w * 0.6f, pic.h * 0.55f, std::max(1.5f, s / 14), shine);
    }
}

void drawFoam(Picture& pic, Dice& dice) {
    const float s = std::min(pic.w, pic.h);
    // Each bubble is finished with its rim and glint before the next one is drawn, so later
    // bubbles cover earlier ones and the heap has depth.
    for (int i = 0; i < 9; ++i) {
        const float r = s * dice.range(0.12f, 0.24f);
        const float x = dice.range(r, pic.w - r), y = dice.range(r, pic.h - r);
        disc(pic, x, y, r, Rgba{255, 255, 255, 235});
        ring(pic, x, y, r - 0.8f, std::max(1.2f, s / 40), Rgba{150, 190, 220, 255});
        disc(pic, x - r * 0.35f, y - r * 0.35f, r * 0.22f, Rgba{200, 230, 255, 255});
    }
}

void drawCrack(Picture& pic, Rgba c, Dice& dice, bool branches) {
    // The path takes its draws first, before the branches use the dice. A repair that starts from
    // the same seed therefore gets the same path.
    const std::vector<Point> main = crackPath(pic.w, pic.h, dice);
    const float width = std::max(2.f, std::min(pic.w, pic.h) / 14.f);
    polyline(pic, main, width, c);
    if (!branches) return;
    // With the eight points of crackPath, branches leave points 2 and 4; the ends of the crack
    // stay bare.
    for (std::size_t i = 2; i + 2 < main.size(); i += 2) {
        const float a = dice.range(0, 6.2832f), len = std::min(pic.w, pic.h) * 0.3f;
        const Point end{main[i].x + std::cos(a) * len, main[i].y + std::sin(a) * len};
        const Point mid{(main[i].x + end.x) / 2 + dice.range(-4, 4),
                        (main[i].y + end.y) / 2 + dice.range(-4, 4)};
        polyline(pic, {main[i], mid, end}, width * 0.6f, c);
    }
}

void drawStitches(Picture& pic, Rgba c, const std::vector<Point>& path) {
    const float s = std::min(pic.w, pic.h) / 5.f;
    const float width = std::max(2.f, s / 3);
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Point a = path[i - 1], b = path[i];
        // Crosses are s wide and about 1.4 s apart, at least one per segment. With a shorter side
        // of 50, s is 10, and a segment 45 long gets 45 / 14 = 3 crosses, at 1/6, 1/2 and 5/6 of
        // it.
        const int n = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / (s * 1.4f)));
        for (int k = 0; k < n; ++k) {
            const float t = (k + 0.5f) / n;
            const Point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            line(pic, {p.x - s / 2, p.y - s / 2}, {p.x + s / 2, p.y + s / 2}, width, c);
            line(pic, {p.x - s / 2, p.y + s / 2}, {p.x + s / 2, p.y - s / 2}, width, c);
        }
    }
}

void drawWeb(Picture& pic, Dice& dice) {
    const float cx = pic.w / 2.f, cy = pic.h / 2.f;
    const int spokes = 8;
    const Rgba shadow{90, 90, 90, 150}, silk{250, 250, 250, 255};
    std::vector<float> angle(spokes);
    for (int i = 0; i < spokes; ++i)
        angle[static_cast<std::size_t>(i)] = i * 6.2832f / spokes + dice.range(-0.15f, 0.15f);
    for (const Rgba& col : {shadow, silk}) {
        // The shadow pass is recognised by its alpha of 150 and is wider and a pixel off; a new
        // alpha for the shadow has to be changed here too.
        const float off = col.a == 150 ? 1.f : 0.f, width = col.a == 150 ? 2.2f : 1.4f;
        for (float a : angle) {
            line(pic, {cx + off, cy + off},
                 {cx + std::cos(a) * pic.w / 2.f + off, cy + std::sin(a) * pic.h / 2.f + off},
                 width, col);
        }
        for (int r = 1; r <= 4; ++r) {
            const float f = r / 4.6f;
            for (int i = 0; i < spokes; ++i) {
                const float a = angle[static_cast<std::size_t>(i)],
                            b = angle[static_cast<std::size_t>((i + 1) % spokes)];
                line(pic,
                     {cx + std::cos(a) * f * pic.w / 2 + off,
                      cy + std::sin(a) * f * pic.h / 2 + off},
                     {cx + std::cos(b) * f * pic.w / 2 + off,
                      cy + std::sin(b) * f * pic.h / 2 + off},
                     width, col);
            }
        }
    }
}

void drawDust(Picture& pic, Rgba c, Dice& dice) {
    Mask m(pic.w, pic.h);
    for (int i = 0; i < 6; ++i) {
        const float rx = pic.w * dice.range(0.25f, 0.4f), ry = pic.h * dice.range(0.25f, 0.4f);
        m.ellipse(dice.range(rx, pic.w - rx), dice.range(ry, pic.h - ry), rx, ry, 2.5f);
    }
    // An opaque colour becomes alpha 170, other values are raised to at least 150, so the haze
    // neither hides what is under it nor vanishes.
    m.paint(pic, withAlpha(c, std::max<int>(c.a == 255 ? 170 : c.a, 150)));
    for (int i = 0; i < 14; ++i) {
        disc(pic, dice.range(0.15f, 0.85f) * pic.w, dice.range(0.15f, 0.85f) * pic.h,
             std::max(1.f, std::min(pic.w, pic.h) / 30.f), mix(c, Rgba{60, 60, 60, 200}, 0.5f));
    }
}

// A room seen from inside: wall, skirting board and floor in the place's
// colours, with a window so that it reads as a room and not as a panel. The
// wall stays one colour, so that what stands on it is told from it.
void drawRoom(Picture& pic, Rgba wall, bool windows) {
    const float floorY = pic.h * 0.68f;
    box(pic, 0, 0, pic.w, floorY, 0, withAlpha(wall, 255));
    const Rgba floor = withAlpha(mix(wall, Rgba{170, 120, 70, 255}, 0.6f), 255);
    box(pic, 0, floorY, pic.w, pic.h, 0, floor);
    const Rgba board = withAlpha(mix(floor, Rgba{60, 40, 20, 255}, 0.3f), 255);
    for (float y = floorY + 60; y < pic.h; y += 80) line(pic, {0, y}, {float(pic.w), y}, 3, board);
    // Painted after the wall and the floor, so it covers the wall's lowest 22 pixels; the dark
    // line then marks the seam.
    box(pic, 0, floorY - 22, pic.w, floorY, 0, Rgba{250, 250, 245, 255});
    line(pic, {0, floorY}, {float(pic.w), floorY}, 3, board);
    if (windows) {
        const float wx = pic.w * 0.62f, wy = pic.h * 0.1f, ww = pic.w * 0.26f, wh = pic.h * 0.2f;
        box(pic, wx - 8, wy - 8, wx + ww + 8, wy + wh + 8, 6, Rgba{250, 250, 245, 255});
        box(pic, wx, wy, wx + ww, wy + wh, 0, Rgba{150, 210, 245, 255});
        line(pic, {wx + ww / 2, wy}, {wx + ww / 2, wy + wh}, 6, Rgba{250, 250, 245, 255});
        line(pic, {wx, wy + wh / 2}, {wx + ww, wy + wh / 2}, 6, Rgba{250, 250, 245, 255});
    }
}

// Outdoors: sky, a cloud, a fence and a lawn (or a road for a street).
void drawYard(Picture& pic, Rgba ground, bool street) {
    const float horizon = pic.h * 0.55f;
    for (int y = 0; y < static_cast<int>(horizon); ++y) {
        const Rgba sky = mix(Rgba{120, 190, 240, 255}, Rgba{215, 238, 252, 255}, y / horizon);
        box(pic, 0, y, pic.w, y + 1, 0, sky);
    }
    for (auto [x, y, r] : {std::array<float, 3>{0.2f, 0.12f, 40},
                           {0.28f, 0.1f, 52},
                           {0.36f, 0.12f, 38},
                           {0.72f, 0.2f, 34},
                           {0.79f, 0.18f, 44}}) {
        disc(pic, x * pic.w, y * pic.h, r, Rgba{255, 255, 255, 235});
    }
    box(pic, 0, horizon, pic.w, pic.h, 0, withAlpha(ground, 255));
    if (street) {
        const float y0 = pic.h * 0.72f, y1 = pic.h * 0.9f;
        box(pic, 0, y0, pic.w, y1, 0, Rgba{95, 95, 100, 255});
        for (float x = 20; x < pic.w; x += 120) {
            box(pic, x, (y0 + y1) / 2 - 5, x + 60, (y0 + y1) / 2 + 5, 0, Rgba{250, 250, 250, 255});
        }
        // Houses along the street.
        for (float x = 30; x < pic.w; x += 190) {
            box(pic, x, horizon - 150, x + 130, horizon, 0, Rgba{230, 180, 140, 255});
            polygon(pic,
                    {{x - 10, horizon - 150}, {x + 65, horizon - 215}, {x + 140, horizon - 150}},
                    Rgba{200, 80, 70, 255});
            box(pic, x + 45, horizon - 70, x + 85, horizon, 0, Rgba{120, 80, 50, 255});
        }
        return;
    }
    const Rgba wood{250, 245, 235, 255}, edge{190, 175, 150, 255};
    const float top = horizon - 90;
    box(pic, 0, top + 25, pic.w, top + 40, 0, wood);
    box(pic, 0, top + 60, pic.w, top + 75, 0, wood);
    for (float x = 8; x < pic.w; x += 48) {
        polygon(pic,
                {{x, top + 14}, {x + 14, top}, {x + 28, top + 14}, {x + 28, horizon}, {x, horizon}},
                wood);
        line(pic, {x + 28, top + 14}, {x + 28, horizon}, 2, edge);
    }
    const Rgba blade = withAlpha(mix(ground, Rgba{30, 90, 30, 255}, 0.35f), 255);
    for (float y = horizon + 30; y < pic.h; y += 70) {
        // The start shifts from row to row, so the tufts do not line up in columns.
        for (float x = std::fmod(y * 0.7f, 90.f); x < pic.w; x += 90) {
            line(pic, {x, y}, {x + 6, y - 16}, 3, blade);
            line(pic, {x + 8, y}, {x + 8, y - 20}, 3, blade);
        }
    }
}

// A bus from the side in its paint colour: body, windows, door and wheels.
void drawBus(Picture& pic, Rgba paint, int half) {
    // The bus is drawn whole at this size and then copied in part, so a front and a back picture
    // of equal size carry matching halves of one drawing.
    Picture whole(pic.w, pic.h);
    const float w = pic.w, h = pic.h;
    box(whole, w * 0.03f, h * 0.12f, w * 0.97f, h * 0.8f, h * 0.08f, withAlpha(paint, 255));
    const Rgba dark = withAlpha(mix(paint, Rgba{0, 0, 0, 255}, 0.35f), 255);
    box(whole, w * 0.03f, h * 0.62f, w * 0.97f, h * 0.67f, 0, dark);
    const Rgba glass{170, 220, 245, 255};
    for (int i = 0; i < 4; ++i) {
        const float x = w * (0.2f + i * 0.155f);
        box(whole, x, h * 0.2f, x + w * 0.11f, h * 0.45f, 8, glass);
    }
    box(whole, w * 0.05f, h * 0.2f, w * 0.16f, h * 0.58f, 8, glass);  // windscreen side
    box(whole, w * 0.86f, h * 0.2f, w * 0.95f, h * 0.45f, 8, glass);
    for (float x : {w * 0.22f, w * 0.78f}) {
        disc(whole, x, h * 0.8f, h * 0.13f, Rgba{35, 35, 35, 255});
        disc(whole, x, h * 0.8f, h * 0.06f, Rgba{180, 180, 180, 255});
    }
    disc(whole, w * 0.045f, h * 0.7f, h * 0.035f, Rgba{255, 240, 150, 255});
    // half below 0 keeps the left columns, above 0 the right ones, and 0 all; the rest stays
    // clear. At a width of 401 the front takes 0..199 and the back 200..400, so no column is
    // missing or doubled.
    for (int y = 0; y < pic.h; ++y) {
        for (int x = 0; x < pic.w; ++x) {
            // The front half is the left one: the windscreen and the door.
            if ((half < 0 && x >= pic.w / 2) || (half > 0 && x < pic.w / 2)) continue;
            const std::uint8_t* p = &whole.px[(static_cast<std::size_t>(y) * pic.w + x) * 4];
            pic.set(x, y, Rgba{p[0], p[1], p[2], p[3]});
        }
    }
}

// A popup's board: a rounded panel with a darker rim and a lighter face.
void drawPanel(Picture& pic, Rgba c) {
    // Three nested boxes: the dark rim, the face, and a light band at the top. The radius shrinks
    // by the same amount as the box, so the corners stay parallel. A 600 x 300 board has rim 10
    // and radii 25, 15 and 5.
    const float rim = std::max(4.f, std::min(pic.w, pic.h) / 30.f);
    const float r = std::min(pic.w, pic.h) / 12.f;
    box(pic, 0, 0, pic.w, pic.h, r, withAlpha(mix(c, Rgba{0, 0, 0, 255}, 0.3f), c.a));
    box(pic, rim, rim, pic.w - rim, pic.h - rim, std::max(1.f, r - rim), withAlpha(c, c.a));
    box(pic, rim * 2, rim * 2, pic.w - rim * 2, pic.h * 0.12f, std::max(1.f, r - rim * 2),
        withAlpha(mix(c, Rgba{255, 255, 255, 255}, 0.3f), c.a));
}

// The world screen's sign: a wooden board hanging from two ropes, with a
// window in the middle where the place's picture, drawn behind it, shows.
void drawSign(Picture& pic, Rgba wood) {
    const float w = pic.w, h = pic.h;
    const Rgba rope{120, 85, 45, 255};
    line(pic, {w * 0.2f, 0}, {w * 0.2f, h * 0.2f}, 7, rope);
    line(pic, {w * 0.8f, 0}, {w * 0.8f, h * 0.2f}, 7, rope);
    const Rgba board = withAlpha(wood, 255),
               grain = withAlpha(mix(wood, Rgba{0, 0, 0, 255}, 0.25f), 255);
    // The board is built on a picture of its own, because blend can only add: the window has to be
    // left out while copying, as it could not be cleared again afterwards.
    Picture frame(pic.w, pic.h);
    box(frame, w * 0.04f, h * 0.18f, w * 0.96f, h * 0.97f, 16, board);
    for (float y = h * 0.25f; y < h * 0.95f; y += 28) {
        line(frame, {w * 0.06f, y}, {w * 0.94f, y}, 2, grain);
    }
    // Cut the window: where the picture sits, 0.8 of its 300 x 250 at
    // (175, 156) from the bottom left.
    const float wx0 = 175 - 120 + 6, wx1 = 175 + 120 - 6;
    // The shown picture covers 240 x 200, which is 120 to either side of 175 and 100 above and
    // below 156. Six pixels come off each side so that the board overlaps its edge. Heights are
    // turned from bottom-up to top-down with h. The values are fixed pixels and do not follow the
    // size of the sign.
    const float wy0 = h - (156 + 100) + 6, wy1 = h - (156 - 100) - 6;
    for (int y = 0; y < pic.h; ++y) {
        for (int x = 0; x < pic.w; ++x) {
            std::uint8_t* p = &frame.px[(static_cast<std::size_t>(y) * pic.w + x) * 4];
            if (x >= wx0 && x < wx1 && y >= wy0 && y < wy1) continue;
            if (p[3]) pic.blend(x, y, Rgba{p[0], p[1], p[2], 255}, p[3]);
        }
    }
    const Rgba edge = withAlpha(mix(wood, Rgba{0, 0, 0, 255}, 0.45f), 255);
    for (const auto& [a, b] : {std::pair<Point, Point>{{wx0, wy0}, {wx1, wy0}},
                               {{wx1, wy0}, {wx1, wy1}},
                               {{wx1, wy1}, {wx0, wy1}},
                               {{wx0, wy1}, {wx0, wy0}}}) {
        line(pic, a, b, 6, edge);
    }
}

// A book's spine standing on a shelf, or a book lying flat with its pages.
void drawBook(Picture& pic, Rgba c, bool spine) {
    const Rgba cover = withAlpha(c, 255), dark = withAlpha(mix(c, Rgba{0, 0, 0, 255}, 0.4f), 255);
    if (spine) {
        box(pic, 0, 0, pic.w, pic.h, 2, dark);
        box(pic, 1.5f, 1.5f, pic.w - 1.5f, pic.h - 1.5f, 1, cover);
        for (float y : {pic.h * 0.15f, pic.h * 0.8f}) {
            box(pic, 1, y, pic.w - 1, y + std::max(2.f, pic.h / 20.f), 0, Rgba{245, 215, 90, 255});
        }
        return;
    }
    box(pic, 0, 0, pic.w, pic.h, 3, dark);
    box(pic, 2, 2, pic.w - 2, pic.h - 2, 2, cover);
    box(pic, pic.w * 0.08f, pic.h * 0.55f, pic.w * 0.97f, pic.h * 0.85f, 1,
        Rgba{250, 248, 235, 255});
    for (float y = pic.h * 0.62f; y < pic.h * 0.82f; y += 3) {
        line(pic, {pic.w * 0.1f, y}, {pic.w * 0.95f, y}, 0.8f, Rgba{200, 195, 180, 255});
    }
}

// A wire across the picture: `charred` dark with specks, or a new one.
void drawWire(Picture& pic, Rgba c, bool charred, Dice& dice) {
    // Seventeen points on a sine that stays within the middle half of the height; 9.4 radians make
    // about three half waves.
    std::vector<Point> pts;
    for (int i = 0; i <= 16; ++i) {
        const float t = i / 16.f;
        pts.push_back({pic.w * (0.03f + 0.94f * t), pic.h * (0.5f + 0.25f * std::sin(t * 9.4f))});
    }
    const float width = pic.h * 0.35f;
    polyline(pic, pts, width + 3, withAlpha(mix(c, Rgba{0, 0, 0, 255}, 0.5f), 255));
    polyline(pic, pts, width, withAlpha(c, 255));
    if (charred) {
        for (int i = 0; i < 10; ++i) {
            // The draw is at most 16.9, so the cast gives 0..16, the valid indices of the 17
            // points.
            const Point& p = pts[static_cast<std::size_t>(dice.range(0, 16.9f))];
            disc(pic, p.x + dice.range(-4, 4), p.y + dice.range(-3, 3), 2.5f,
                 Rgba{90, 90, 90, 255});
        }
    } else {
        polyline(pic, pts, width / 3, Rgba{255, 255, 255, 120});
    }
}

// A glass shard: a translucent jagged triangle with a bright edge.
void drawShard(Picture& pic, Rgba c, Dice& dice) {
    const float w = pic.w, h = pic.h;
    // Four corners in order round the shape, one near each side, with one coordinate of each left
    // to the dice.
    const std::vector<Point> pts{{w * dice.range(0.05f, 0.3f), h * 0.05f},
                                 {w * 0.95f, h * dice.range(0.2f, 0.5f)},
                                 {w * dice.range(0.6f, 0.9f), h * 0.95f},
                                 {w * 0.05f, h * dice.range(0.6f, 0.9f)}};
    polygon(pic, pts, withAlpha(c, 200));
    polyline(pic, {pts[0], pts[1], pts[2], pts[3], pts[0]}, 2, Rgba{255, 255, 255, 230});
}

// A table or a desk: a top and two legs.
void drawTable(Picture& pic, Rgba wood) {
    const float w = pic.w, h = pic.h;
    const Rgba top = withAlpha(wood, 255),
               side = withAlpha(mix(wood, Rgba{0, 0, 0, 255}, 0.3f), 255);
    // Legs first, so that the top covers their upper ends.
    box(pic, w * 0.1f, h * 0.3f, w * 0.18f, h, 2, side);
    box(pic, w * 0.82f, h * 0.3f, w * 0.9f, h, 2, side);
    box(pic, 0, h * 0.12f, w, h * 0.34f, 6, top);
    line(pic, {4, h * 0.34f}, {w - 4, h * 0.34f}, 3, side);
}

// An arrow pointing right.
void drawArrow(Picture& pic, Rgba c) {
    const float w = pic.w, h = pic.h;
    const std::vector<Point> pts{{w * 0.05f, h * 0.38f}, {w * 0.55f, h * 0.38f},
                                 {w * 0.55f, h * 0.12f}, {w * 0.95f, h * 0.5f},
                                 {w * 0.55f, h * 0.88f}, {w * 0.55f, h * 0.62f},
                                 {w * 0.05f, h * 0.62f}};
    polygon(pic, pts, withAlpha(c, 255));
}

bool drawSurface(Picture& pic, const Entry& e, const std::string& kind, Rgba c) {
    // A repair gives its crack's name as "seed" and so gets the same sequence, and with it the
    // same crackPath. Without the key each file is seeded with its own name.
    Dice dice(lookText(e, "seed", e.name));
    if (kind == "dirt" || kind == "splash") {
        drawDirt(pic, c, dice, kind == "splash");
    } else if (kind == "water") {
        drawWater(pic, c, dice);
    } else if (kind == "foam") {
        drawFoam(pic, dice);
    } else if (kind == "crack") {
        drawCrack(pic, c, dice, true);
    } else if (kind == "cream") {
        // White filler along the crack it mends, outlined to show on white.
        const std::vector<Point> path = crackPath(pic.w, pic.h, dice);
        const float width = std::max(3.f, std::min(pic.w, pic.h) / 8.f);
        polyline(pic, path, width + 2, Rgba{150, 150, 150, 255});
        polyline(pic, path, width, withAlpha(c, 255));
    } else if (kind == "stitch") {
        drawStitches(pic, withAlpha(c, 255), crackPath(pic.w, pic.h, dice));
    } else if (kind == "web") {
        drawWeb(pic, dice);
    } else if (kind == "dust") {
        drawDust(pic, c, dice);
    } else if (kind == "room") {
        drawRoom(pic, c, true);
    } else if (kind == "yard" || kind == "street") {
        drawYard(pic, c, kind == "street");
    } else if (kind == "bus" || kind == "bus-front" || kind == "bus-back") {
        drawBus(pic, c, kind == "bus-front" ? -1 : kind == "bus-back" ? 1 : 0);
    } else if (kind == "panel") {
        drawPanel(pic, c);
    } else if (kind == "sign") {
        drawSign(pic, c);
    } else if (kind == "spine" || kind == "book") {
        drawBook(pic, c, kind == "spine");
    } else if (kind == "wire" || kind == "charred-wire") {
        drawWire(pic, c, kind == "charred-wire", dice);
    } else if (kind == "shard") {
        drawShard(pic, c, dice);
    } else if (kind == "table") {
        drawTable(pic, c);
    } else if (kind == "arrow") {
        drawArrow(pic, c);
    } else {
        // An unknown kind has drawn nothing; makePicture goes on to the figure or the plain shape.
        return false;
    }
    return true;
}

void drawShape(Picture& pic, const Entry& e, Rgba c, const std::string& shape) {
    const Rgba edge{static_cast<std::uint8_t>(c.r * 3 / 5), static_cast<std::uint8_t>(c.g * 3 / 5),
                    static_cast<std::uint8_t>(c.b * 3 / 5), c.a};
    for (int y = 0; y < e.height; ++y) {
        for (int x = 0; x < e.width; ++x) {
            if (!inShape(shape, x, y, e.width, e.height)) continue;
            // Only "rect" by that name gets the 2-pixel border at three fifths of the brightness;
            // other names draw in one colour.
            const bool border =
                shape == "rect" && (x < 2 || y < 2 || x >= e.width - 2 || y >= e.height - 2);
            pic.set(x, y, border ? edge : c);
        }
    }
}

Rgba inkOn(Rgba c) {
    // Brightness 0..255 with integer weights that add up to 1000. The default grey of 200 gets
    // dark ink; a default Rgba counts as black and gets white ink.
    const int lum = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
    return lum > 140 ? Rgba{30, 30, 30, 255} : Rgba{255, 255, 255, 255};
}

// Tries the sources in order: the drawn surface, then the emoji figure, then the plain shape.
// Words go on last, over whichever was used; a plain shape without words gets the file's name
// instead, unless its shape is "none".
std::optional<Bytes> makePicture(const Entry& e, Lettering& letters, Emoji& emoji) {
    Picture pic(e.width, e.height);
    Rgba c = parseColour(lookText(e, "colour", ""));
    c.a = static_cast<std::uint8_t>(std::clamp(lookNumber(e, "alpha", 255), 0.0, 255.0));
    const std::string shape = lookText(e, "shape", "rect");
    const std::string surface = lookText(e, "draw", "");
    std::optional<Bitmap> figure;
    if (auto cp = parseCodepoint(lookText(e, "figure", ""))) figure = emoji.glyph(*cp);
    // The words the real picture carries ("YES", "BEDROOM", a level's number).
    std::string words = lookText(e, "text", "");
    std::replace(words.begin(), words.end(), '_', ' ');

    bool drawn = !surface.empty() && drawSurface(pic, e, surface, c);
    if (!drawn && figure) {
        if (e.look.count("ground")) drawShape(pic, e, c, shape);
        FigureStyle st;
        st.fill = static_cast<float>(std::clamp(lookNumber(e, "fill", 0.92), 0.1, 1.0));
        st.turn = static_cast<float>(lookNumber(e, "turn", 0));
        st.flip = e.look.count("flip") != 0;
        st.grey = static_cast<float>(std::clamp(lookNumber(e, "grey", 0), 0.0, 1.0));
        st.shade = static_cast<float>(std::clamp(lookNumber(e, "shade", 1), 0.1, 1.0));
        st.squash = static_cast<float>(std::clamp(lookNumber(e, "squash", 1), 0.2, 1.0));
        drawFigure(pic, *figure, st);
        if (e.look.count("cracks")) {
            // Seeded with the file's own name, not with "seed", so a repair must name this file to
            // follow the crack.
            Dice dice(e.name);
            drawCrack(pic, Rgba{30, 30, 30, 255}, dice, true);
        }
        if (e.look.count("stains")) {
            // The stain goes on a picture of its own first, so that its pixels can be tested
            // against the figure's alpha before they are blended.
            Picture stain(e.width, e.height);
            Dice dice(e.name);
            drawDirt(stain, Rgba{120, 80, 40, 170}, dice, false);
            // Only over the figure, not on the clear ground around it.
            for (std::size_t i = 0; i < pic.px.size(); i += 4) {
                // Picture pixels less than about half opaque count as clear ground and get no
                // stain.
                if (pic.px[i + 3] < 128 || stain.px[i + 3] == 0) continue;
                const int x = static_cast<int>(i / 4) % e.width,
                          y = static_cast<int>(i / 4) / e.width;
                pic.blend(x, y, Rgba{stain.px[i], stain.px[i + 1], stain.px[i + 2], 255},
                          stain.px[i + 3]);
            }
        }
        drawn = true;
    }
    const bool standIn = !drawn;
    if (standIn) drawShape(pic, e, c, shape);
    if (!words.empty()) {
        // Ink is chosen against the entry's colour where that colour is behind the words. On a
        // figure or surface without a ground, the default Rgba yields white ink.
        letters.draw(pic, words, inkOn(e.look.count("ground") || standIn ? c : Rgba{}),
                     labelPlace(lookText(e, "label", "centre")), 4);
    } else if (standIn && shape != "none") {
        // No figure fits: the file's name, where the catalogue puts it; by
        // default small in the corner, out of the way of what the game
        // draws on it.
        const bool lined = shape == "outline" || shape == "frame";
        // True when a surface or figure was asked for and could not be drawn; the name then goes
        // in the middle, since it is all that tells what the thing is.
        const bool fallback = !surface.empty() || e.look.count("figure");
        std::string where = lookText(e, "label", fallback ? "centre" : "corner");
        // Drops the extension, so "UI_next.png" becomes "UI_next", and keeps a corner label 4
        // pixels clear of the outline.
        letters.draw(pic, fs::path(e.name).stem().string(), inkOn(c), labelPlace(where),
                     (lined ? lineWidth(shape, e.width, e.height) : 0) + 4);
    }
    return encodePng(pic);
}

// --- particles ---------------------------------------------------------------

std::string base64(const Bytes& in) {
    static const char* kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Three bytes become four characters of 6 bits. A missing second or third byte counts as zero
    // and its character is "=": the single byte 77 gives "TQ==", and sizes divisible by three get
    // no padding.
    for (std::size_t i = 0; i < in.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t(in[i]) << 16) |
                                (i + 1 < in.size() ? std::uint32_t(in[i + 1]) << 8 : 0) |
                                (i + 2 < in.size() ? std::uint32_t(in[i + 2]) : 0);
        out += kChars[(n >> 18) & 63];
        out += kChars[(n >> 12) & 63];
        out += i + 1 < in.size() ? kChars[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? kChars[n & 63] : '=';
    }
    return out;
}

std::optional<Bytes> gzip(const Bytes& in) {
    z_stream zs{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    if (deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    // deflateBound gives the largest size one call can need, so a single deflate with Z_FINISH
    // completes; any other result is treated as a failure.
    Bytes out(deflateBound(&zs, static_cast<uLong>(in.size())) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

// A soft white dot (or a five-pointed star), tinted by the emitter colours.
std::optional<Bytes> particleTexture(bool star) {
    constexpr int kSide = 32;
    Picture pic(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = x + 0.5f - kSide / 2.f, dy = y + 0.5f - kSide / 2.f;
            float r = std::sqrt(dx * dx + dy * dy) / (kSide / 2.f);
            if (star) {
                const float a = std::atan2(dy, dx);
                // The divisor goes between 1 at the points and 0.55 between them, which pulls the
                // edge in; |cos(2.5 a)| has five peaks round the circle, one for each point.
                r /= 0.55f + 0.45f * std::pow(std::abs(std::cos(2.5f * a)), 3.f);
            }
            if (r >= 1.f) continue;
            // Alpha falls with the square: 255 in the middle, 191 at r = 0.5, 0 at the edge.
            const int alpha = static_cast<int>(std::lround(255 * (1.f - r * r)));
            pic.set(x, y, Rgba{255, 255, 255, static_cast<std::uint8_t>(alpha)});
        }
    }
    return encodePng(pic);
}

struct Emitter {
    double duration = -1, count = 60, life = 0.8, angle = 90, angleVar = 15, speed = 120;
    double speedVar = 30, gravityY = 0, posVarX = 4, posVarY = 4, startSize = 24, endSize = 8;
    double alphaEnd = 0;
    bool additive = true;
    bool star = false;
};

Emitter emitterFor(const Entry& e) {
    const std::string style = lookText(e, "style", "sparkle");
    // Starts from the defaults, which an unknown style keeps; a known style changes only the
    // values it names. An entry's own duration, life, angle and count come last and override both.
    Emitter m;
    if (style == "burst") {
        m.duration = 0.2, m.count = 80, m.angleVar = 180, m.speed = 160, m.speedVar = 60;
        m.star = true, m.startSize = 30;
    } else if (style == "sparkle" || style == "ring" || style == "trail") {
        m.count = 50, m.angleVar = 180, m.speed = style == "ring" ? 60 : 40, m.speedVar = 20;
        m.star = true, m.startSize = 18, m.endSize = 4;
        if (style == "ring") m.posVarX = m.posVarY = 30;
    } else if (style == "fullscreen") {
        m.count = 300, m.angleVar = 180, m.speed = 30, m.posVarX = 384, m.posVarY = 512;
        m.star = true, m.startSize = 28;
    } else if (style == "bubbles") {
        m.count = 20, m.angleVar = 25, m.speed = 70, m.startSize = 30, m.endSize = 36;
        m.additive = false, m.posVarX = 30;
    } else if (style == "water") {
        m.count = 60, m.angleVar = 6, m.speed = 200, m.gravityY = -300, m.startSize = 12;
        m.endSize = 10, m.additive = false, m.alphaEnd = 0.6;
    } else if (style == "smoke") {
        m.count = 40, m.angleVar = 20, m.speed = 90, m.startSize = 26, m.endSize = 48;
        m.additive = false;
    } else if (style == "fire") {
        m.count = 60, m.angleVar = 12, m.speed = 80, m.startSize = 30, m.endSize = 6;
    } else if (style == "sparks") {
        m.count = 40, m.angleVar = 180, m.speed = 120, m.speedVar = 60, m.startSize = 8;
        m.endSize = 2;
    }
    // A burst the game never stops or times itself needs its own end.
    m.duration = lookNumber(e, "duration", m.duration);
    m.life = lookNumber(e, "life", m.life);
    m.angle = lookNumber(e, "angle", m.angle);
    m.count = lookNumber(e, "count", m.count);
    return m;
}

std::optional<Bytes> makeParticles(const Entry& e, std::string& error) {
    // The texture travels inside the list: drawn, encoded as PNG, packed with gzip and written as
    // base64 text, so no image file goes with it.
    const Emitter m = emitterFor(e);
    const auto png = particleTexture(m.star);
    const auto packed = png ? gzip(*png) : std::nullopt;
    if (!packed) {
        error = "cannot build the texture of " + e.name;
        return std::nullopt;
    }
    const Rgba c = parseColour(lookText(e, "colour", "#ffffff"));
    std::ostringstream p;
    const auto real = [&](const char* key, double v) {
        p << "  <key>" << key << "</key><real>" << v << "</real>\n";
    };
    const auto integer = [&](const char* key, long v) {
        p << "  <key>" << key << "</key><integer>" << v << "</integer>\n";
    };
    p << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
    real("duration", m.duration);
    integer("maxParticles", std::lround(m.count));
    real("particleLifespan", m.life);
    real("particleLifespanVariance", m.life / 4);
    real("angle", m.angle);
    real("angleVariance", m.angleVar);
    real("speed", m.speed);
    real("speedVariance", m.speedVar);
    real("gravityx", 0);
    real("gravityy", m.gravityY);
    integer("emitterType", 0);
    real("sourcePositionVariancex", m.posVarX);
    real("sourcePositionVariancey", m.posVarY);
    real("startParticleSize", m.startSize);
    real("startParticleSizeVariance", m.startSize / 3);
    real("finishParticleSize", m.endSize);
    real("finishParticleSizeVariance", 0);
    real("startColorRed", c.r / 255.0);
    real("startColorGreen", c.g / 255.0);
    real("startColorBlue", c.b / 255.0);
    real("startColorAlpha", 1);
    real("startColorVarianceRed", 0.1);
    real("startColorVarianceGreen", 0.1);
    real("startColorVarianceBlue", 0.1);
    real("startColorVarianceAlpha", 0);
    real("finishColorRed", c.r / 255.0);
    real("finishColorGreen", c.g / 255.0);
    real("finishColorBlue", c.b / 255.0);
    real("finishColorAlpha", m.alphaEnd);
    real("rotationStart", 0);
    // Only stars turn; a round dot looks the same at any angle.
    real("rotationStartVariance", m.star ? 180 : 0);
    real("rotationEnd", 0);
    real("rotationEndVariance", m.star ? 180 : 0);
    integer("blendFuncSource", m.additive ? 770 : 1);
    integer("blendFuncDestination", m.additive ? 1 : 771);
    integer("positionType", 0);
    p << "  <key>textureFileName</key><string></string>\n";
    p << "  <key>textureImageData</key><string>" << base64(*packed) << "</string>\n";
    p << "</dict>\n</plist>\n";
    const std::string s = p.str();
    return Bytes(s.begin(), s.end());
}

// --- sounds ------------------------------------------------------------------

void put16(Bytes& b, std::uint32_t v) {
    // Low byte first, as WAV requires; bits above 16 are dropped.
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The parameter type takes only literals of four characters and their terminator, so a tag of
// another length does not compile; the terminator is not written.
void putTag(Bytes& b, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

Bytes makeSound(const Entry& e) {
    constexpr int kRate = 22050;
    constexpr double kPi = 3.14159265358979323846;
    const double seconds = std::clamp(lookNumber(e, "seconds", 0.5), 0.05, 10.0);
    const double tone = std::clamp(lookNumber(e, "tone", 440), 40.0, 5000.0);
    const std::string wave = lookText(e, "wave", "tone");
    const bool loop = e.look.count("loop") != 0;
    // Half a second gives 11025 samples of two bytes: 22050 bytes of data behind 44 bytes of
    // header.
    const auto n = static_cast<std::uint32_t>(seconds * kRate);
    Bytes b;
    b.reserve(44 + n * 2);
    putTag(b, "RIFF");
    // Everything after this field: 36 more header bytes and the data.
    put32(b, 36 + n * 2);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, kRate);
    put32(b, kRate * 2);
    put16(b, 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, n * 2);
    std::uint32_t noise =
        0x12345678u ^ static_cast<std::uint32_t>(std::hash<std::string>{}(e.name));
    double phase = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = static_cast<double>(i) / n;  // 0..1 through the sound
        double freq = tone;
        if (wave == "rise") freq = tone * (1 + f);
        if (wave == "fall") freq = tone * (2 - f);
        if (wave == "chime") freq = tone * (f < 0.33 ? 1.0 : f < 0.66 ? 1.25 : 1.5);
        // The phase is added up rather than computed from t, so a change of frequency bends the
        // wave without a jump that would click.
        phase += 2 * kPi * freq / kRate;
        double v = std::sin(phase);
        if (wave == "noise") {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            v = 0.3 * v + 0.7 * ((noise & 0xffff) / 32767.5 - 1);
        }
        // Loops keep a flat level so the seam is quiet; others fade out.
        double env = loop ? 1.0 : (wave == "click" ? std::exp(-t * 30) : 1 - f);
        // Ramps of 5 ms at both ends, since t * 200 reaches 1 at 0.005 s; a wave that started or
        // stopped at full level would click.
        env *= std::min(1.0, t * 200) * std::min(1.0, (seconds - t) * 200);
        // 0.4 of full scale, a peak of about 13107, so the cast to 16 bits cannot overflow.
        const auto s = static_cast<std::int16_t>(std::lround(v * env * 0.4 * 32767));
        put16(b, static_cast<std::uint16_t>(s));
    }
    return b;
}

// --- main --------------------------------------------------------------------

struct Settings {
    std::string catalogue, out, art, fonts, emoji;
};

bool generate(const Entry& e, const Settings& s, Lettering& letters, Emoji& emoji,
              std::string& error) {
    const fs::path target = fs::path(s.out) / e.name;
    std::error_code ec;
    // Real art wins over every kind, sounds and fonts included. When it is there, nothing is
    // generated, and a failed copy is an error rather than a reason to fall back.
    if (!s.art.empty() && fs::is_regular_file(fs::path(s.art) / e.name, ec)) {
        fs::create_directories(target.parent_path(), ec);
        fs::copy_file(fs::path(s.art) / e.name, target, fs::copy_options::overwrite_existing, ec);
        if (ec) error = "cannot copy art for " + e.name + ": " + ec.message();
        return !ec;
    }
    std::optional<Bytes> data;
    if (e.kind == "image") {
        data = makePicture(e, letters, emoji);
        if (!data) error = "cannot encode " + e.name;
    } else if (e.kind == "particles") {
        data = makeParticles(e, error);
    } else if (e.kind == "sound" || e.kind == "music") {
        data = makeSound(e);
    } else if (e.kind == "font") {
        // Copied as it is from the fonts folder. copy_file reports through ec here, because an
        // exception leaving a worker thread would end the whole program.
        const fs::path from = fs::path(s.fonts) / lookText(e, "copy", "");
        fs::create_directories(target.parent_path(), ec);
        fs::copy_file(from, target, fs::copy_options::overwrite_existing, ec);
        if (ec)
            error = "cannot copy font " + from.string() + " for " + e.name + ": " + ec.message();
        return !ec;
    }
    return data && writeFile(target, *data, error);
}

const char* const kUsage =
    "usage: velmora_assetgen --catalog FILE --out DIR [--art DIR] [--fonts DIR] [--emoji FILE]\n";

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Points at the setting the option fills; the value is always the next argument. An
        // unknown option, or one at the end without a value, prints the usage.
        std::string* value = arg == "--catalog" ? &s.catalogue
                             : arg == "--out"   ? &s.out
                             : arg == "--art"   ? &s.art
                             : arg == "--fonts" ? &s.fonts
                             : arg == "--emoji" ? &s.emoji
                                                : nullptr;
        if (!value || i + 1 >= argc) {
            std::cerr << kUsage;
            return 1;
        }
        *value = argv[++i];
    }
    if (s.catalogue.empty() || s.out.empty()) {
        std::cerr << kUsage;
        return 1;
    }
    std::vector<Entry> entries;
    std::string error;
    if (!readCatalogue(s.catalogue, entries, error)) {
        std::cerr << "velmora_assetgen: " << error << '\n';
        return 1;
    }
    std::string labelFont;
    for (const Entry& e : entries) {
        // The last font entry gives the lettering font; it is read from the fonts folder, not from
        // the output, because the workers have not copied it yet.
        if (e.kind == "font") labelFont = (fs::path(s.fonts) / lookText(e, "copy", "")).string();
    }

    // Without the emoji font the things are drawn as flat shapes with their
    // names, as before; said once, so that a build log shows why.
    if (s.emoji.empty()) s.emoji = findEmojiFont();
    // A trial load, thrown away at once. On failure the name is cleared, so that the workers' own
    // Emoji objects give up straight away and figures fall back to shapes.
    if (!Emoji(s.emoji).ok()) {
        std::cerr << "velmora_assetgen: no colour emoji font"
                  << (s.emoji.empty() ? "" : " in " + s.emoji)
                  << " (Debian: fonts-noto-color-emoji): things are drawn as named shapes\n";
        s.emoji.clear();
    }

    // Shared by the workers: each next++ hands out one index once, so no entry is done twice or
    // left out.
    std::atomic<std::size_t> next{0};
    std::mutex failMutex;
    std::vector<std::string> failures;
    // hardware_concurrency may answer 0 when it does not know; the clamp makes that one thread and
    // stops at eight.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // Each thread has its own FreeType library and faces, because loading a glyph changes
            // the face and a shared one would need a lock.
            Lettering letters(labelFont);
            Emoji emoji(s.emoji);
            for (std::size_t i; (i = next++) < entries.size();) {
                std::string why;
                if (!generate(entries[i], s, letters, emoji, why)) {
                    std::lock_guard<std::mutex> lock(failMutex);
                    failures.push_back(s.catalogue + ":" + std::to_string(entries[i].line) + ": " +
                                       why);
                }
            }
        });
    }
    // After the joins no worker is left, so the list can be read without the lock.
    for (std::thread& t : pool) t.join();
    if (!failures.empty()) {
        std::sort(failures.begin(), failures.end());
        for (const std::string& f : failures) std::cerr << "velmora_assetgen: " << f << '\n';
        // One failed entry fails the run, but the files already written stay.
        return 1;
    }
    std::cout << "velmora_assetgen: " << entries.size() << " files in " << s.out << '\n';
    return 0;
}
