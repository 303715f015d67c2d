/*
 * Checks the option strings of images and texts, and keeps a slider's fill and a toggle's
 * checkmark in step with the stored value.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {
bool OneOf(const std::string& v, std::initializer_list<const char*> options) {
    for (const char* o : options)
        if (v == o)
            return true;
    return false;
}
}  // namespace

void Image::Validate(Validation& check) const {
    check.Require(OneOf(shape, {"rect", "circle", "ring"}), "shape", "one of rect, circle, ring");
    check.Require(OneOf(fillMethod, {"none", "horizontal", "vertical", "radial"}), "fillMethod",
                  "one of none, horizontal, vertical, radial");
}

void Text::Validate(Validation& check) const {
    check.Require(OneOf(alignment, {"left", "center", "right"}), "alignment",
                  "one of left, center, right");
}

void Slider::SetValue(float v) {
    // Stored before the fill is written, because NormalizedValue reads it: 15 within 10 to 20
    // fills 0.5, and 25 is held at 20 and fills 1.
    _value = Mathf::Clamp(v, minValue, maxValue);
    if (Image* img = fill.Get())
        img->fillAmount = NormalizedValue();
}

float Slider::NormalizedValue() const {
    // Equal bounds would make the division below 0 / 0.
    if (maxValue <= minValue)
        return 0;
    return (_value - minValue) / (maxValue - minValue);
}

void Toggle::SetIsOn(bool on) {
    // Compared before the state is overwritten; the callbacks run last, so they find the new state
    // already in place.
    bool changed = on != _isOn;
    SetIsOnWithoutNotify(on);
    if (changed)
        onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    if (Graphic* g = checkmark.Get())
        g->SetEnabled(on);
}

}  // namespace engine
