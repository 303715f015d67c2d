#pragma once
// The size a canvas text is drawn at: its own, or smaller so that its widest line fits the
// width it has. `measure(size)` is the widest line's width at that size; widths grow in
// proportion to the size, so one measure finds the fitting size.
#include <functional>
#include <string_view>

namespace engine {

inline float FittedTextSize(std::string_view text, float size, float width,
                            const std::function<float(float)>& measure) {
    if (text.empty() || !(width > 0) || !(size > 0))
        return size;
    const float wide = measure(size);
    return wide > width ? size * (width / wide) : size;
}

}  // namespace engine
