// The tuning panels' drawing over the scene: collider and trigger outlines, and the marks.
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Letterbox.h"
#include "engine/scene3d/Camera.h"
#include "engine/tools/ToolWindow.h"

namespace engine::tools {
namespace {

const ImU32 kColliderColour = IM_COL32(80, 255, 120, 200);
const ImU32 kTriggerColour = IM_COL32(255, 140, 40, 230);
constexpr int kCircleSegments = 24;
constexpr float kPi = 3.14159265f;

// World points to window pixels through the main camera and the letterbox the scene is drawn in.
class Projector {
public:
    // Keeps a reference to the camera, so a Projector must not outlive it; DrawOverlay builds one
    // per draw. _perPixel is drawable pixels per window pixel, taken from the widths and used for
    // both axes: a drawable 2160 wide over a window 1080 wide gives 2. A window of zero width
    // gives 1, which avoids the division by zero.
    Projector(const Camera& camera, glm::ivec2 drawable, glm::ivec2 window)
        : _camera(camera),
          _box(render::ComputeLetterbox(drawable)),
          _drawableH(static_cast<float>(drawable.y)),
          _perPixel(window.x > 0 ? static_cast<float>(drawable.x) / window.x : 1.0f) {}

    // False when the point is behind the camera.
    bool ToWindow(Vec3 world, ImVec2& out) const {
        const Vec3 s = _camera.WorldToScreenPoint(world);
        // Written as a negated test so that a NaN depth is refused along with zero and negative
        // ones. `out` is left untouched then, so callers must check the result before using it.
        if (!(s.z > 0))
            return false;
        const float x = _box.x + s.x * _box.scale;
        const float y = _box.y + s.y * _box.scale;  // from the bottom, in drawable pixels
        // ImGui counts y from the top and in window pixels, hence the flip and the division. With
        // a drawable 2000 high and _perPixel 2, a y of 500 from the bottom becomes (2000 - 500) /
        // 2 = 750 from the top.
        out = ImVec2(x / _perPixel, (_drawableH - y) / _perPixel);
        return true;
    }

private:
    const Camera& _camera;
    render::Letterbox _box;
    float _drawableH;
    float _perPixel;
};

// Rotates and then moves a local point, with no scale: Outline passes the object's scale to
// Collider::Shape instead.
struct Frame {
    Vec3 origin;
    Quat rotation;
    Vec3 At(Vec3 local) const { return origin + rotation * local; }
};

// A segment with either end behind the camera is dropped whole, not clipped, so a large outline
// loses edges as the camera moves into it.
void Line(ImDrawList& list, const Projector& p, Vec3 a, Vec3 b, ImU32 colour) {
    ImVec2 pa, pb;
    if (p.ToWindow(a, pa) && p.ToWindow(b, pb))
        list.AddLine(pa, pb, colour, 1.5f);
}

void Box(ImDrawList& list, const Projector& p, const Frame& f, Vec3 centre, Vec3 size,
         ImU32 colour) {
    const Vec3 h = size * 0.5f;
    // The bits of i choose the sign on each axis: 1 for x, 2 for y, 4 for z. Corner 5 is therefore
    // (+x, -y, +z).
    auto corner = [&](int i) {
        return f.At(centre +
                    Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    };
    // An edge joins two corners whose numbers differ in one bit. Drawing it only from the corner
    // where that bit is clear gives each of the 12 edges once: corner 0 leads to 1, 2 and 4, and
    // corner 7 starts none.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit))
                Line(list, p, corner(i), corner(i | bit), colour);
}

// A circle of `radius` about `centre` in the plane of the local axes a and b.
void Circle(ImDrawList& list, const Projector& p, const Frame& f, Vec3 centre, Vec3 a, Vec3 b,
            float radius, ImU32 colour) {
    // The axes a and b must be perpendicular unit vectors for the outline to be round. The walk
    // starts at angle 0, on a, and its last step reaches 2 pi, which closes the loop; each of the
    // 24 steps turns 15 degrees.
    Vec3 last = f.At(centre + a * radius);
    for (int i = 1; i <= kCircleSegments; ++i) {
        const float t = 2 * kPi * i / kCircleSegments;
        const Vec3 next = f.At(centre + (a * std::cos(t) + b * std::sin(t)) * radius);
        Line(list, p, last, next, colour);
        last = next;
    }
}

void Outline(ImDrawList& list, const Projector& p, const Collider& collider) {
    const Transform& t = collider.transform();
    const physics::ShapeDesc shape = collider.Shape(t.LossyScale());
    const Frame f{t.Position(), t.Rotation()};
    const Vec3 centre(shape.centre);
    const ImU32 colour = collider.isTrigger ? kTriggerColour : kColliderColour;
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // There is no default case, so a shape kind not listed here draws nothing.
    switch (shape.kind) {
        case physics::ShapeKind::Box:
            Box(list, p, f, centre, Vec3(shape.size), colour);
            break;
        case physics::ShapeKind::Sphere:
            Circle(list, p, f, centre, x, y, shape.radius, colour);
            Circle(list, p, f, centre, y, z, shape.radius, colour);
            Circle(list, p, f, centre, z, x, shape.radius, colour);
            break;
        case physics::ShapeKind::Cylinder: {
            // The cylinder stands along its local y axis: a rim at half the height each way,
            // joined by four lines at the ends of x and z.
            const Vec3 up = y * (shape.height * 0.5f);
            Circle(list, p, f, centre + up, x, z, shape.radius, colour);
            Circle(list, p, f, centre - up, x, z, shape.radius, colour);
            for (Vec3 side : {x, z, x * -1.0f, z * -1.0f})
                Line(list, p, f.At(centre + up + side * shape.radius),
                     f.At(centre - up + side * shape.radius), colour);
            break;
        }
    }
}

ImU32 ToColour(Rgba c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

}  // namespace

void ToolWindow::DrawOverlay(glm::ivec2 drawableSize, glm::ivec2 windowSize) {
    const double now = _engine.time().realTime;
    // Expired marks go before the camera is looked up, so they are removed even while there is no
    // main camera. A mark whose `until` equals `now` is still drawn this time.
    _marks.erase(std::remove_if(_marks.begin(), _marks.end(),
                                [now](const ToolWindowMark& m) { return m.until < now; }),
                 _marks.end());
    const Camera* camera = Camera::Main();
    if (!camera)
        return;
    const Projector project(*camera, drawableSize, windowSize);
    // The background list is drawn behind the ImGui windows, so the panels cover outlines and
    // marks.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    if (_outlines)
        for (Component* c : _engine.scene().AllComponents())
            if (auto* collider = dynamic_cast<Collider*>(c);
                collider && collider->IsActiveAndEnabled())
                Outline(list, project, *collider);
    for (const ToolWindowMark& mark : _marks) {
        ImVec2 at;
        if (!project.ToWindow(mark.world, at))
            continue;
        const ImU32 colour = ToColour(mark.colour);
        // These sizes are in window pixels, so a mark looks equally large at any distance. The
        // label starts 4 pixels to the right of the ring's radius of 10.
        list.AddCircle(at, 10, colour, 16, 2.5f);
        list.AddText(ImVec2(at.x + 14, at.y - 8), colour, mark.label.c_str());
    }
}

}  // namespace engine::tools
