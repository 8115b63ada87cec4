#pragma once
// Text revealed character by character: at each point the end text's first characters are shown, followed by
// the rest of the start text (an empty start text simply types the end text out). Characters are UTF-8 code
// points; with rich text on, tags such as <color=#fff> are kept whole and take no time. The count shown is the
// eased fraction of the characters, rounded.
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TextTween : public Tween {
public:
    using Getter = std::function<std::string()>;
    using Setter = std::function<void(const std::string&)>;

    // getter may be empty: the start text is then "".
    TextTween(Getter getter, Setter setter, std::string endText, float duration, bool richText = true);

    // What is shown after `shown` characters of the end text.
    static std::string Compose(const std::string& startText, const std::string& endText, size_t shown, bool richText);
    // Visible characters of a text (code points, tags excluded when richText).
    static size_t VisibleLength(const std::string& text, bool richText);

    // Starts from this text instead of the current one.
    TextTween& From(std::string startText);

protected:
    void Startup() override;
    void Render(double prevTime, double newTime, bool fire) override;
    float SpeedDistance() const override { return float(mVisible); }
    void ReleaseFunctions() override;

private:
    Getter mGetter;
    Setter mSetter;
    std::string mStartText;
    std::string mEndText;
    bool mRichText;
    bool mHasFrom = false;
    size_t mVisible = 0;
    size_t mLastShown = size_t(-1);
};

} // namespace engine
