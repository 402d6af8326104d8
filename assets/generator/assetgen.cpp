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

#include <png.h>
#include <zlib.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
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

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Entry {
    int line = 0;
    std::string name, kind;
    int width = 0, height = 0;
    std::map<std::string, std::string> look;
};

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// --- catalogue ---------------------------------------------------------------

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        out.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return out;
        start = tab + 1;
    }
}

std::map<std::string, std::string> parseLook(const std::string& s) {
    std::map<std::string, std::string> out;
    std::istringstream in(s);
    std::string word;
    while (in >> word) {
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos) {
            out[word] = std::string(1, '1');
        } else {
            out[word.substr(0, eq)] = word.substr(eq + 1);
        }
    }
    return out;
}

bool safeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

bool readCatalogue(const std::string& path, std::vector<Entry>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int lineNo = 0;
    bool header = true;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = splitTabs(line);
        const auto fail = [&](const std::string& what) {
            error = path + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (f.size() < 4) return fail("expected name, kind, size, look");
        if (header) {
            header = false;
            if (f[0] == "name") continue;
        }
        Entry e;
        e.line = lineNo;
        e.name = f[0];
        e.kind = f[1];
        e.look = parseLook(f[3]);
        if (!safeName(e.name)) return fail("bad file name '" + e.name + "'");
        if (e.kind == "image") {
            if (std::sscanf(f[2].c_str(), "%dx%d", &e.width, &e.height) != 2 || e.width <= 0 ||
                e.height <= 0 || e.width > 8192 || e.height > 8192) {
                return fail("bad size '" + f[2] + "' for " + e.name);
            }
        } else if (e.kind != "particles" && e.kind != "sound" && e.kind != "music" &&
                   e.kind != "font") {
            return fail("unknown kind '" + e.kind + "'");
        }
        out.push_back(std::move(e));
    }
    return true;
}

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
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;  // RGBA, rows top to bottom
    Picture(int width, int height)
        : w(width), h(height), px(static_cast<std::size_t>(width) * height * 4, 0) {}
    void set(int x, int y, Rgba c) {
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    // Source-over blend of a colour with coverage 0..255.
    void blend(int x, int y, Rgba c, int coverage) {
        if (x < 0 || y < 0 || x >= w || y >= h || coverage <= 0) return;
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        const float sa = c.a / 255.f * coverage / 255.f;
        const float da = p[3] / 255.f;
        const float oa = sa + da * (1 - sa);
        if (oa <= 0) return;
        const auto mix = [&](std::uint8_t s, std::uint8_t d) {
            return static_cast<std::uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / oa));
        };
        p[0] = mix(c.r, p[0]), p[1] = mix(c.g, p[1]), p[2] = mix(c.b, p[2]);
        p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    }
};

void pngWriteData(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void pngFlush(png_structp) {}

std::optional<Bytes> encodePng(const Picture& pic) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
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
    return std::max(2, std::min(w, h) / (shape == "frame" ? 64 : 12));
}

bool inShape(const std::string& shape, int x, int y, int w, int h) {
    const float fx = x + 0.5f, fy = y + 0.5f;
    if (shape == "ellipse") {
        const float rx = w / 2.f, ry = h / 2.f;
        const float dx = (fx - rx) / rx, dy = (fy - ry) / ry;
        return dx * dx + dy * dy <= 1.f;
    }
    if (shape == "rounded") {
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
        int size = corner ? std::min(pic.h / 8, 20) : std::min(pic.h / (band ? 8 : 3), 40);
        while (size >= 8 && measure(text, size) > room) --size;
        if (size < 8) return;
        const int width = measure(text, size);
        int penX = corner ? margin : (pic.w - width) / 2;
        // Twice the height of the text's middle.
        const int middle2 = place == Place::Top      ? pic.h / 4
                            : place == Place::Bottom ? 2 * pic.h - pic.h / 4
                            : corner                 ? 2 * margin + size
                                                     : pic.h;
        const int baseline = (middle2 + size * 7 / 10) / 2;
        for (unsigned char ch : text) {
            if (FT_Load_Char(face_, ch, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = face_->glyph;
            for (unsigned row = 0; row < g->bitmap.rows; ++row) {
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const int cov =
                        g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
                    pic.blend(penX + g->bitmap_left + static_cast<int>(col),
                              baseline - g->bitmap_top + static_cast<int>(row), colour, cov);
                }
            }
            penX += static_cast<int>(g->advance.x >> 6);
        }
    }

  private:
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

std::optional<Bytes> makePicture(const Entry& e, Lettering& letters) {
    Picture pic(e.width, e.height);
    Rgba c = parseColour(lookText(e, "colour", ""));
    c.a = static_cast<std::uint8_t>(std::clamp(lookNumber(e, "alpha", 255), 0.0, 255.0));
    const std::string shape = lookText(e, "shape", "rect");
    const Rgba edge{static_cast<std::uint8_t>(c.r * 3 / 5), static_cast<std::uint8_t>(c.g * 3 / 5),
                    static_cast<std::uint8_t>(c.b * 3 / 5), c.a};
    for (int y = 0; y < e.height; ++y) {
        for (int x = 0; x < e.width; ++x) {
            if (!inShape(shape, x, y, e.width, e.height)) continue;
            const bool border =
                shape == "rect" && (x < 2 || y < 2 || x >= e.width - 2 || y >= e.height - 2);
            pic.set(x, y, border ? edge : c);
        }
    }
    if (shape != "none") {
        const int lum = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
        const Rgba ink = lum > 140 ? Rgba{30, 30, 30, 255} : Rgba{255, 255, 255, 255};
        std::string label = fs::path(e.name).stem().string();
        const bool lined = shape == "outline" || shape == "frame";
        letters.draw(pic, label, ink, labelPlace(lookText(e, "label", "centre")),
                     (lined ? lineWidth(shape, e.width, e.height) : 0) + 4);
    }
    return encodePng(pic);
}

// --- particles ---------------------------------------------------------------

std::string base64(const Bytes& in) {
    static const char* kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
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
    if (deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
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
                r /= 0.55f + 0.45f * std::pow(std::abs(std::cos(2.5f * a)), 3.f);
            }
            if (r >= 1.f) continue;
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
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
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
    const auto n = static_cast<std::uint32_t>(seconds * kRate);
    Bytes b;
    b.reserve(44 + n * 2);
    putTag(b, "RIFF");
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
        phase += 2 * kPi * freq / kRate;
        double v = std::sin(phase);
        if (wave == "noise") {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            v = 0.3 * v + 0.7 * ((noise & 0xffff) / 32767.5 - 1);
        }
        // Loops keep a flat level so the seam is quiet; others fade out.
        double env = loop ? 1.0 : (wave == "click" ? std::exp(-t * 30) : 1 - f);
        env *= std::min(1.0, t * 200) * std::min(1.0, (seconds - t) * 200);
        const auto s = static_cast<std::int16_t>(std::lround(v * env * 0.4 * 32767));
        put16(b, static_cast<std::uint16_t>(s));
    }
    return b;
}

// --- main --------------------------------------------------------------------

struct Settings {
    std::string catalogue, out, art, fonts;
};

bool generate(const Entry& e, const Settings& s, Lettering& letters, std::string& error) {
    const fs::path target = fs::path(s.out) / e.name;
    std::error_code ec;
    if (!s.art.empty() && fs::is_regular_file(fs::path(s.art) / e.name, ec)) {
        fs::create_directories(target.parent_path(), ec);
        fs::copy_file(fs::path(s.art) / e.name, target, fs::copy_options::overwrite_existing, ec);
        if (ec) error = "cannot copy art for " + e.name + ": " + ec.message();
        return !ec;
    }
    std::optional<Bytes> data;
    if (e.kind == "image") {
        data = makePicture(e, letters);
        if (!data) error = "cannot encode " + e.name;
    } else if (e.kind == "particles") {
        data = makeParticles(e, error);
    } else if (e.kind == "sound" || e.kind == "music") {
        data = makeSound(e);
    } else if (e.kind == "font") {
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
    "usage: velmora_assetgen --catalog FILE --out DIR [--art DIR] [--fonts DIR]\n";

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string* value = arg == "--catalog" ? &s.catalogue
                             : arg == "--out"   ? &s.out
                             : arg == "--art"   ? &s.art
                             : arg == "--fonts" ? &s.fonts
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
        if (e.kind == "font") labelFont = (fs::path(s.fonts) / lookText(e, "copy", "")).string();
    }

    std::atomic<std::size_t> next{0};
    std::mutex failMutex;
    std::vector<std::string> failures;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            Lettering letters(labelFont);
            for (std::size_t i; (i = next++) < entries.size();) {
                std::string why;
                if (!generate(entries[i], s, letters, why)) {
                    std::lock_guard<std::mutex> lock(failMutex);
                    failures.push_back(s.catalogue + ":" + std::to_string(entries[i].line) + ": " +
                                       why);
                }
            }
        });
    }
    for (std::thread& t : pool) t.join();
    if (!failures.empty()) {
        std::sort(failures.begin(), failures.end());
        for (const std::string& f : failures) std::cerr << "velmora_assetgen: " << f << '\n';
        return 1;
    }
    std::cout << "velmora_assetgen: " << entries.size() << " files in " << s.out << '\n';
    return 0;
}
