#pragma once
// The tuning panels: Dear ImGui panels over the running scene, shown with F1 (or from the start).
//   - the scene's objects as a tree (active state, components) and the chosen component's
//     fields from its field records, edited within their ranges, each with a revert, and
//     "save" into the scene file they came from;
//   - pause, one frame, one physics step, time scale;
//   - the trace's tail, filtered by owner and event name;
//   - colliders and triggers outlined over the scene, and marks the program posts (a point in
//     the world with a label, for a while).
// Hidden it costs nothing: no ImGui context exists before it is first shown, and a hidden frame
// makes no ImGui frame at all. While shown, a press that begins on one of its windows is its
// own, down to the release: the game never sees it.
// The host feeds it every window event (HandleEvent), ticks the engine with FrameDelta, and
// calls Draw after the scene is drawn, with the GL context current.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tools/FieldEdits.h"
#include "engine/tools/TimeControls.h"
#include "engine/tools/TraceTail.h"

union SDL_Event;
struct ImGuiContext;

namespace engine {
class Component;
class Engine;
class GameObject;
}  // namespace engine

namespace engine::data {
struct FieldRecord;
}

namespace engine::tools {

struct ToolWindowMark {
    Vec3 world;
    std::string label;
    Rgba colour{1, 1, 0, 1};
    double until = 0;  // real seconds since start-up
};

class ToolWindow {
public:
    // The windows' background, opaque so they read over any scene (and tests can find them).
    static constexpr Rgba kPanelBackground{0.09f, 0.10f, 0.13f, 1};

    explicit ToolWindow(Engine& engine);
    ~ToolWindow();
    ToolWindow(const ToolWindow&) = delete;
    ToolWindow& operator=(const ToolWindow&) = delete;

    void SetShown(bool shown);
    bool Shown() const { return _shown; }

    // True when the event is the tuning panels' and must not reach the game: F1, and while shown
    // keys, text and presses on its windows (with their moves and release).
    bool HandleEvent(const SDL_Event& event, glm::ivec2 windowSize);
    // The delta to tick the engine with (the time controls apply only while shown).
    float FrameDelta(float realDelta);
    // Draws the panels and outlines over the frame just drawn; nothing while hidden.
    void Draw(glm::ivec2 drawableSize, glm::ivec2 windowSize);
    // The drawing context went away (its objects with it); the next Draw makes them anew.
    void DropGraphics();

    // A line of the trace; kept only while shown.
    void AddTrace(TraceEntry entry);
    // A point to mark over the scene for `seconds` of real time; a mark with the same label
    // is replaced. Unmark takes one away early.
    void Mark(Vec3 world, std::string label, Rgba colour, float seconds);
    void Unmark(const std::string& label);

    FieldEdits& Edits() { return _edits; }
    TimeControls& Time() { return _time; }
    void Select(Component* c) { _selected = c; }

private:
    bool Start();
    void FeedPointer(float x, float y);
    bool OverWindow(float x, float y) const;
    void DrawPanels();
    void DrawSceneTree();
    void DrawObject(GameObject& object);
    void DrawFields();
    void DrawField(Component& c, const data::FieldRecord& field);
    void DrawTimePanel();
    void DrawTracePanel();
    void DrawOverlay(glm::ivec2 drawableSize, glm::ivec2 windowSize);

    Engine& _engine;
    bool _shown = false;
    bool _graphics = false;    // the backend's GL objects exist
    bool _pressOwned = false;  // the press under way began on a window of ours
    bool _pressedSinceFrame = false;
    bool _held = false;
    glm::vec2 _pointer{-1, -1};  // window pixels
    float _wheel = 0;
    Handle<Component> _selected;
    FieldEdits _edits;
    std::vector<std::string> _editErrors;
    std::string _saveStatus;
    TimeControls _time;
    TraceTail _trace;
    std::string _ownerFilter, _nameFilter;
    std::vector<ToolWindowMark> _marks;
    bool _outlines = true;
    ::ImGuiContext* _context = nullptr;
};

}  // namespace engine::tools
