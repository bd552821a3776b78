#pragma once
// A UI label. Not a raycast target by default: captions never swallow the
// presses meant for the button under them or the board behind them.
#include <string>
#include <utility>

#include "engine/Graphic.h"

namespace engine {

class Text final : public Graphic {
public:
    Text() : Graphic(false) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { setDrawn(text_, std::move(text)); }
    // In canvas units; scaled with the object.
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { setDrawn(fontSize_, size); }
    TextAlign alignment() const { return align_; }
    TextVAlign verticalAlignment() const { return valign_; }
    void setAlignment(TextAlign align, TextVAlign valign = TextVAlign::Middle) {
        setDrawn(align_, align);
        setDrawn(valign_, valign);
    }

protected:
    bool fill(DrawItem& item, float pixelScale) const override;

private:
    std::string text_;
    int fontSize_ = 24;
    TextAlign align_ = TextAlign::Center;
    TextVAlign valign_ = TextVAlign::Middle;
};

}  // namespace engine
