#pragma once
// A renderer's own material: named colour properties. "_Color" is the main colour (tint),
// "_EmissionColor" the light the surface gives off. Those two are also kept in plain fields so
// drawing reads them every frame without a lookup by name.
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Material {
public:
    Material() {
        _colors[kMain] = _main;
        _colors[kEmission] = _emission;
    }
    Rgba color() const { return _main; }
    Rgba EmissionColor() const { return _emission; }
    void SetColor(Rgba c) { SetColor(kMain, c); }
    bool HasProperty(const std::string& name) const { return _colors.count(name) != 0; }
    Rgba GetColor(const std::string& name) const {
        auto it = _colors.find(name);
        return it == _colors.end() ? Rgba::Clear() : it->second;
    }
    void SetColor(const std::string& name, Rgba c) {
        _colors[name] = c;
        if (name == kMain)
            _main = c;
        else if (name == kEmission)
            _emission = c;
    }

private:
    static constexpr const char* kMain = "_Color";
    static constexpr const char* kEmission = "_EmissionColor";

    Rgba _main = Rgba::White();
    Rgba _emission = Rgba::Clear();
    std::map<std::string, Rgba> _colors;
};

}  // namespace engine
