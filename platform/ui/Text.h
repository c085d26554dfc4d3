/*
 * Keeps a label's string, color and font size as plain members: the setters store values
 * unchecked, and Fields passes the same three to a visitor by name, so a new property needs a line
 * there too.
 */
#pragma once
// Text: a UI label.

#include <string>

#include "platform/scene/Component.h"

namespace engine {

class Text final : public Component {
    ENGINE_COMPONENT(Text)
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }

    void Fields(FieldVisitor& v) override {
        v("text", text_);
        v("color", color_);
        v("fontSize", fontSize_);
    }

private:
    std::string text_;
    Color color_;
    float fontSize_ = 48.0f;  // canvas units
};

}  // namespace engine
