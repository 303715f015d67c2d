/*
 * Connects the tool window to a running game. Window events reach it through the window's event
 * filter, and trace lines through a tap on a TraceWriter. The same tap picks out the hammer's
 * events and turns them into marks at the place where it strikes. The filter and the tap both hold
 * `this`, so the destructor takes them away.
 */
#include "app/TuningPanels.h"

#include "app/TraceWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Window.h"
#include "game/hammer/Hammer.h"

namespace app {
namespace {

const engine::Rgba kDownswing{0.3f, 0.9f, 1.0f, 1};
const engine::Rgba kGood{0.4f, 1.0f, 0.4f, 1};
const engine::Rgba kPlain{1.0f, 1.0f, 0.5f, 1};
const engine::Rgba kMiss{1.0f, 0.4f, 0.4f, 1};
constexpr float kVerdictSeconds = 1.5f;
constexpr float kWindowSeconds = 3600;  // until the downswing ends
constexpr const char* kWindowLabel = "contacts count";

// Where the hammer's blows land: its trigger volume, or the hammer itself without one.
bool StrikePoint(engine::Vec3& out) {
    game::Hammer* hammer = game::Hammer::main.Get();
    if (!hammer)
        return false;
    // Set first, so it stays the answer when no trigger is found below.
    out = hammer->transform().Position();
    for (const engine::GameObject* o : hammer->gameObject().SelfAndDescendants(false))
        for (const auto& c : o->Components())
            if (auto* collider = dynamic_cast<engine::Collider*>(c.get());
                collider && collider->isTrigger) {
                // The collider's centre is in its object's own axes, so it is turned before it is
                // added: a centre of (0, 0, 1) on an object turned 90 degrees about y lies at +x
                // from it. The first trigger found wins.
                out = o->transform().Position() + o->transform().Rotation() * collider->center;
                return true;
            }
    return true;
}

}  // namespace

TuningPanels::TuningPanels(engine::Engine& engine, engine::render::Window& window, bool shown)
    : _engine(engine), _window(window), _toolWindow(engine) {
    _toolWindow.SetShown(shown);
    _window.SetEventFilter(
        [this](const SDL_Event& e) { return _toolWindow.HandleEvent(e, _window.WindowSize()); });
}

TuningPanels::~TuningPanels() {
    _window.SetEventFilter(nullptr);
    // This runs before the members are destroyed, so a writer in _ownTrace is still alive. A
    // writer from outside must outlive the panels.
    if (_trace)
        _trace->SetTap(nullptr);
}

void TuningPanels::UseTrace(TraceWriter* trace) {
    _trace = trace;
    if (!_trace)
        return;
    _trace->SetTap(
        [this](const std::string& owner, const std::string& name, const std::string& line) {
            // While the panels are hidden, lines are neither listed nor turned into marks.
            if (!_toolWindow.Shown())
                return;
            OnTrace(owner, name);
            _toolWindow.AddTrace({owner, name, line});
        });
}

void TuningPanels::Draw() {
    if (!_toolWindow.Shown())
        return;
    // A run without a trace gets one of its own for the panel, writing nowhere, once shown.
    if (!_trace) {
        // Made at most once, as UseTrace sets _trace. The tap it installs also keeps this writer
        // from storing lines.
        _ownTrace = std::make_unique<TraceWriter>(_engine, nullptr);
        UseTrace(_ownTrace.get());
    }
    _toolWindow.Draw(_window.DrawableSize(), _window.WindowSize());
}

void TuningPanels::MarkStrike(const std::string& label, engine::Rgba colour, float seconds) {
    engine::Vec3 at;
    // Without a hammer there is no place to mark, and nothing is drawn.
    if (StrikePoint(at))
        _toolWindow.Mark(at, label, colour, seconds);
}

void TuningPanels::OnTrace(const std::string& owner, const std::string& name) {
    // Log lines come with the owner "log" and digests with an empty one, so both end here.
    if (owner != "Hammer")
        return;
    if (name == "OnHammerHitForceEvent") {
        MarkStrike(kWindowLabel, kDownswing, kWindowSeconds);
    } else if (name == "OnHammerDefaultHitEvent") {
        // The downswing's mark is found again by its label, so both calls must use the same one.
        // The verdict marks need no such call, as each is given 1.5 seconds.
        _toolWindow.Unmark(kWindowLabel);
    } else if (name == "OnHammerGoodHitHittableEvent") {
        MarkStrike("good hit", kGood, kVerdictSeconds);
    } else if (name == "OnHammerDefaultHitHittableEvent") {
        MarkStrike("hit", kPlain, kVerdictSeconds);
    } else if (name == "OnHammerMissedHitEvent") {
        MarkStrike("miss", kMiss, kVerdictSeconds);
    }
}

}  // namespace app
