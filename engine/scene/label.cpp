/*
 * Measures a line of text with FreeType and queues it for drawing as one textured-size quad
 * carrying the string, font and size. A label looks up its FontFace on the first measure and keeps
 * it; each change of text then only sums cached glyph advances. The resulting content size drives
 * both the layout and the draw, so a label whose font failed has size zero and is skipped when
 * drawn.
 */
#include "engine/scene/label.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/media/assets.h"
#include "engine/render/draw_list.h"
#include "engine/scene/quad.h"

namespace eng {

namespace {

// Decodes UTF-8, replacing malformed bytes so a bad string still measures.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the number of continuation bytes; -1 marks a byte
        // that cannot start a character.
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xE  ? 2
                    : (c >> 3) == 0x1E ? 3
                                       : -1;
        // Also catches a sequence cut off by the end of the string, so the loop below never reads
        // past it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask
        // 0x0F, leaving 2; the next bytes make it 0x82, then 0x20AC.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips just the lead byte, so a valid character that follows a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

// A face opened at one pixel size, with the advances of the glyphs it has
// measured. Labels of the same font and size share one: a label's text may
// change every tick (a percentage), and opening a face is most of the cost.
class FontFace {
  public:
    static std::shared_ptr<FontFace> get(const std::shared_ptr<const Bytes>& font, FT_UInt px) {
        // Weak, so a face lives only while a label holds it; the bytes it
        // keeps alive make its key unique while it does.
        static std::map<std::pair<const Bytes*, FT_UInt>, std::weak_ptr<FontFace>> faces;
        const auto key = std::make_pair(font.get(), px);
        if (auto it = faces.find(key); it != faces.end()) {
            if (auto face = it->second.lock()) return face;
        }
        // Sweeps dead entries before adding one, so the map does not grow with every font and size
        // ever used.
        std::erase_if(faces, [](const auto& entry) { return entry.second.expired(); });
        auto face = std::make_shared<FontFace>(font, px);
        faces[key] = face;
        return face;
    }

    // Failure is reported through null handles, not an exception; check library() and readable()
    // before calling measure().
    FontFace(std::shared_ptr<const Bytes> font, FT_UInt px) : font_(std::move(font)) {
        if (FT_Init_FreeType(&lib_) != 0) {
            lib_ = nullptr;
            return;
        }
        // FreeType reads from this buffer for as long as the face is open and does not copy it,
        // which is why font_ is held as a member.
        if (FT_New_Memory_Face(lib_, font_->data(), static_cast<FT_Long>(font_->size()), 0,
                               &face_) != 0) {
            face_ = nullptr;
            return;
        }
        FT_Set_Pixel_Sizes(face_, 0, px);
        // Metrics are in 1/64 pixel and the descender is normally negative, so subtracting it
        // adds: 1216 - (-320) = 1536, a height of 24 pixels.
        lineHeight_ = face_->size->metrics.ascender - face_->size->metrics.descender;
    }
    ~FontFace() {
        // The face belongs to the library, so it has to be closed first.
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool library() const { return lib_ != nullptr; }
    bool readable() const { return face_ != nullptr; }

    // The advances across and the line height up; a glyph the font cannot
    // load adds nothing.
    Size2 measure(const std::string& text) {
        long advance = 0;
        for (char32_t cp : decodeUtf8(text)) {
            // A new code point starts at 0 and keeps that value if loading fails, so a bad glyph
            // is tried once per face.
            auto [it, fresh] = advances_.try_emplace(cp, 0);
            if (fresh && FT_Load_Char(face_, cp, FT_LOAD_DEFAULT) == 0)
                it->second = face_->glyph->advance.x;
            advance += it->second;
        }
        // Sums stay in whole 1/64 pixels until here: advances of 640 and 704 give 1344, a width of
        // 21.
        return {static_cast<float>(advance) / 64.f, static_cast<float>(lineHeight_) / 64.f};
    }

  private:
    std::shared_ptr<const Bytes> font_;
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
    long lineHeight_ = 0;
    std::unordered_map<char32_t, long> advances_;
};

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    return makeNode<Label>(text, fontFile, fontSize);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Node::init()) return false;
    anchor_ = {0.5f, 0.5f};
    text_ = text;
    font_ = fontFile;
    size_ = fontSize;
    // Needs font_ and size_ already set, since the first measure fixes the face for the label's
    // lifetime.
    measure();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    measure();
}

Label::Label() = default;
Label::~Label() = default;

void Label::measure() {
    if (!fontRead_) {
        // Set before the lookup, so a missing font is not searched for again on every text change.
        fontRead_ = true;
        std::shared_ptr<const Bytes> font = Assets::instance().sharedBytes(font_);
        if (font && !font->empty()) {
            // FreeType takes whole pixels here: 23.5 becomes 24, and 0.4 is raised to 1.
            const auto px = static_cast<FT_UInt>(std::max(1L, std::lround(size_)));
            face_ = FontFace::get(font, px);
        }
    }
    if (!face_ || !face_->library()) {
        setContentSize({0, 0});
        return;
    }
    if (!face_->readable()) {
        logWarning("engine", "unreadable font: " + font_);
        setContentSize({0, 0});
        return;
    }
    // An empty string still has the line's height, so it keeps its place.
    setContentSize(face_->measure(text_));
}

void Label::draw(DrawContext& ctx, const Transform& world) {
    if (text_.empty() || contentSize_.width <= 0.f || contentSize_.height <= 0.f) return;
    DrawCommand& cmd = ctx.list->commands.next();
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.text.font = font_;
    cmd.text.size = size_;
    cmd.text.text = text_;
    cmd.source = this;
    // The node's colour and opacity scale the text colour: an alpha of 0.5 at opacity 128 passes
    // about 0.25 to colorByte.
    const QuadLook look{colorByte(textColor_.r * static_cast<float>(color_.r) / 255.f),
                        colorByte(textColor_.g * static_cast<float>(color_.g) / 255.f),
                        colorByte(textColor_.b * static_cast<float>(color_.b) / 255.f),
                        colorByte(textColor_.a * static_cast<float>(opacity_) / 255.f),
                        false,
                        false};
    appendQuadVertices(cmd.vertices, ctx, world, contentSize_, look);
}

}  // namespace eng
