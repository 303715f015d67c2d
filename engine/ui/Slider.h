#pragma once
// A value between minValue and maxValue shown as the fill of an image.
#include "engine/ui/Image.h"

namespace engine {

class Slider : public Component {
    ENGINE_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    Handle<Image> fill;  // its fillAmount follows the normalised value

    float Value() const { return _value; }
    void SetValue(float v);
    float NormalizedValue() const;

    void Describe(FieldVisitor& v) override {
        v("value", _value);
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("fill", fill);
    }
    // Reversed bounds would leave no value that stays put when clamped again.
    void Validate(Validation& check) const override {
        check.Require(minValue <= maxValue, "maxValue", "a maximum not below minValue");
    }
    void Awake() override { SetValue(_value); }

private:
    float _value = 0;
};

}  // namespace engine
