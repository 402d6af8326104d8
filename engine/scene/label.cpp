#include "engine/scene/label.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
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
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xE  ? 2
                    : (c >> 3) == 0x1E ? 3
                                       : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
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
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The box a line of text takes at a pixel size: the advances across, the
// font's line height up. Zero when the font cannot be read.
Size2 measureText(const Bytes& font, float pixelSize, const std::string& text,
                  const std::string& fontName) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return {};
    FT_Face face = nullptr;
    Size2 size;
    if (FT_New_Memory_Face(lib, font.data(), static_cast<FT_Long>(font.size()), 0, &face) != 0) {
        logWarning("engine", "unreadable font: " + fontName);
    } else {
        const auto px = static_cast<FT_UInt>(std::max(1L, std::lround(pixelSize)));
        FT_Set_Pixel_Sizes(face, 0, px);
        long advance = 0;
        for (char32_t cp : decodeUtf8(text)) {
            if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0) advance += face->glyph->advance.x;
        }
        const long lineHeight = face->size->metrics.ascender - face->size->metrics.descender;
        size = {static_cast<float>(advance) / 64.f, static_cast<float>(lineHeight) / 64.f};
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return size;
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    return makeNode<Label>(text, fontFile, fontSize);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Node::init()) return false;
    anchor_ = {0.5f, 0.5f};
    text_ = text;
    font_ = fontFile;
    size_ = fontSize;
    measure();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    measure();
}

void Label::measure() {
    if (!fontRead_) {
        fontRead_ = true;
        if (std::optional<Bytes> bytes = Assets::instance().readBytes(font_))
            fontBytes_ = std::make_shared<const Bytes>(std::move(*bytes));
    }
    const std::shared_ptr<const Bytes>& font = fontBytes_;
    if (!font || font->empty()) {
        setContentSize({0, 0});
        return;
    }
    const Size2 s = measureText(*font, size_, text_, font_);
    // An empty string still has the line's height, so it keeps its place.
    setContentSize(s);
}

void Label::draw(DrawContext& ctx, const Mat4& world) {
    if (text_.empty() || contentSize_.width <= 0.f || contentSize_.height <= 0.f) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.text = {font_, size_, text_};
    cmd.source = this;
    const QuadLook look{colorByte(textColor_.r * static_cast<float>(color_.r) / 255.f),
                        colorByte(textColor_.g * static_cast<float>(color_.g) / 255.f),
                        colorByte(textColor_.b * static_cast<float>(color_.b) / 255.f),
                        colorByte(textColor_.a * static_cast<float>(opacity_) / 255.f),
                        false,
                        false};
    cmd.vertices = quadVertices(ctx, world, contentSize_, look);
    ctx.list->commands.push_back(std::move(cmd));
}

}  // namespace eng
