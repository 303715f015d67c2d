#pragma once
// The size a canvas text is drawn at: its own, or smaller so that its widest line fits the
// width it has. `measure(size)` is the widest line's width at that size; widths grow in
// proportion to the size, so one measure finds the fitting size.
#include <string_view>

namespace engine {

template <class Measure>
float FittedTextSize(std::string_view text, float size, float width, Measure&& measure) {
    if (text.empty() || !(width > 0) || !(size > 0))
        return size;
    const float wide = measure(size);
    return wide > width ? size * (width / wide) : size;
}

}  // namespace engine
