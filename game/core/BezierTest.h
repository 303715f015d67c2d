#pragma once
// A debug guide: a cubic Bezier curve through four transforms, kept as a list of line
// segments that a debug view can draw. Takes no part in the game's running logic.
#include <vector>

#include "engine/core/Core.h"

namespace game {

class BezierTest : public engine::Component {
    ENGINE_COMPONENT(BezierTest)
public:
    struct GuideLine {
        engine::Vec3 from;
        engine::Vec3 to;
    };

    engine::Handle<engine::Transform> a;  // start
    engine::Handle<engine::Transform> b;  // first control point
    engine::Handle<engine::Transform> c;  // second control point
    engine::Handle<engine::Transform> d;  // end
    int steps = 10;                       // segments
    engine::Vec3 last;                    // end of the previous segment, kept between draws

    void Describe(engine::FieldVisitor& v) override;

    // Rebuilds the guide lines, as a debug view asks before it draws them.
    void DrawGuides();
    const std::vector<GuideLine>& GuideLines() const { return _guideLines; }

private:
    std::vector<GuideLine> _guideLines;
};

}  // namespace game
