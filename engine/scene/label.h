// A line of text drawn from a TrueType font file at a size, centred on its
// anchor. Its content size comes from the font's metrics; with the font
// missing, the label measures nothing and draws nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/media/asset_source.h"
#include "engine/scene/node.h"

namespace eng {

class FontFace;

class Label : public Node {
  public:
    Label();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize);
    using Node::init;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);
    const char* kindName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontFile() const { return font_; }
    float getFontSize() const { return size_; }
    // The text colour; the node's colour tints it.
    void setTextColor(Color4 c) { textColor_ = c; }
    Color4 getTextColor() const { return textColor_; }

    void draw(DrawContext& ctx, const Transform& world) override;

  private:
    void measure();
    std::string text_;
    std::string font_;

  protected:
    ~Label() override;

  private:
    // Looked up once: the text of a label changes often (a percentage each
    // tick).
    std::shared_ptr<FontFace> face_;
    bool fontRead_ = false;
    float size_ = 0.f;
    Color4 textColor_;
};

}  // namespace eng
