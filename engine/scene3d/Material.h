#pragma once
// A renderer's own material: named colour properties. "_Color" is the main colour (tint),
// "_EmissionColor" the light the surface gives off.
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Material {
public:
    Material() {
        _colors["_Color"] = Rgba::White();
        _colors["_EmissionColor"] = Rgba::Clear();
    }
    Rgba color() const { return GetColor("_Color"); }
    void SetColor(Rgba c) { SetColor("_Color", c); }
    bool HasProperty(const std::string& name) const { return _colors.count(name) != 0; }
    Rgba GetColor(const std::string& name) const {
        auto it = _colors.find(name);
        return it == _colors.end() ? Rgba::Clear() : it->second;
    }
    void SetColor(const std::string& name, Rgba c) { _colors[name] = c; }

private:
    std::map<std::string, Rgba> _colors;
};

}  // namespace engine
