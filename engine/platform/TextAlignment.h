#pragma once
// The scene data's alignment names ("left", "center", "right") as the renderer's alignment.
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

inline render::TextAlign AlignOf(const std::string& alignment) {
    if (alignment == "left")
        return render::TextAlign::Left;
    if (alignment == "right")
        return render::TextAlign::Right;
    return render::TextAlign::Center;
}

}  // namespace engine
