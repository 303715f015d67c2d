#pragma once
// The tuning panels in a run that draws: it sees the window's events first, holds the game's time
// while paused, draws over each frame before it is shown or captured, reads the trace, and
// marks the hammer's strikes (the downswing, where contacts are blows, and each verdict).
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/tools/ToolWindow.h"

namespace engine {
class Engine;
namespace render {
class Window;
}
}  // namespace engine

namespace app {

class TraceWriter;

class TuningPanels {
public:
    TuningPanels(engine::Engine& engine, engine::render::Window& window, bool shown);
    ~TuningPanels();
    TuningPanels(const TuningPanels&) = delete;
    TuningPanels& operator=(const TuningPanels&) = delete;

    // The run's trace writer, if it has one; else the host makes its own once it is shown.
    void UseTrace(TraceWriter* trace);
    float FrameDelta(float realDelta) { return _toolWindow.FrameDelta(realDelta); }
    // After the frame is drawn, before it is captured and shown.
    void Draw();
    void DropGraphics() { _toolWindow.DropGraphics(); }
    engine::tools::ToolWindow& Get() { return _toolWindow; }

private:
    void OnTrace(const std::string& owner, const std::string& name);
    void MarkStrike(const std::string& label, engine::Rgba colour, float seconds);

    engine::Engine& _engine;
    engine::render::Window& _window;
    engine::tools::ToolWindow _toolWindow;
    TraceWriter* _trace = nullptr;
    std::unique_ptr<TraceWriter> _ownTrace;  // only when the run writes no trace
};

}  // namespace app
