#pragma once
// The game's timed effects are built from these routine factories: each call builds an
// unstarted routine that the caller starts on one of its own components with StartRoutine, so
// the effect ends with that component. Callbacks without arguments may be empty; the float
// callback of the two float tweens must be set. Every tween here runs the one loop of Tween.h.
// Game code reaches them as Utils::LerpFloat and so on (Utils.h).
//
//     StartRoutine(Utils::LerpFloat(0.25f, [this](float t) { Pose(t); }, [this] { Done(); }));
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class Tweens {
public:
    using Action = std::function<void()>;
    using FloatAction = std::function<void(float)>;

    Tweens() = delete;

    // 0 to 1 (or 1 to 0 reversed) over `duration` seconds of scaled time. The start value is
    // delivered when the routine starts; at the end `finalAction` runs first, then the exact end
    // value.
    static engine::Routine LerpFloat(float duration, FloatAction action, Action finalAction = {},
                                     bool smoothStep = false, bool reverse = false);
    // The same over unscaled time: runs on while the game is slowed or stopped.
    static engine::Routine LerpFloatUnscaled(float duration, FloatAction action,
                                             Action finalAction = {}, bool smoothStep = false,
                                             bool reverse = false);
    // Local scale from its current value to `targetScale`; the exact target, then `toDo`. Ends
    // at once (no `toDo`) when the scale already is the target.
    static engine::Routine LerpScale(engine::Handle<engine::Transform> toScale,
                                     engine::Vec3 targetScale, float duration, bool smooth = false,
                                     Action toDo = {});
    // The renderer's own material "_Color" to `targetColor` (keeping the start alpha when
    // `saveAlpha`); `toDo`, then the exact target. Warns "Same color" and ends at once when there
    // is nothing to do.
    static engine::Routine LerpColor(engine::Handle<engine::MeshRenderer> toPaint,
                                     engine::Rgba targetColor, float duration,
                                     bool saveAlpha = false, Action toDo = {});
    // `toDo` after `time` seconds of scaled time.
    static engine::Routine Invoke(float time, Action toDo);
    // `toDo` after `time` seconds of real time.
    static engine::Routine InvokeUnscaled(float time, Action toDo);
    // Loads the named scene in the background; ends when the load reports done.
    static engine::Routine LoadSceneAsync(std::string name);
    // Moves, scales, turns and fades out a text. `textMesh` is an engine::Text (canvas) or an
    // engine::TextMesh (world); its start values are captured now. Position and rotation are
    // local when `useLocal`, else world; scale is always local. `targetRot` is Euler degrees.
    static engine::Routine FadeTextMesh(float dur, engine::Component* textMesh,
                                        engine::Vec3 targetPos, engine::Vec3 targetScale,
                                        engine::Vec3 targetRot, bool useLocal,
                                        Action finalAction = {});
    // Runs `toDo` once `delay` has run down over scaled frame time, on the main thread's queue
    // of continuations. Nobody can stop it. A delay of 0 or less runs `toDo` inside the call;
    // an error from `toDo` goes to the log, never to the caller.
    static void AsyncInvoke(float delay, Action toDo);
};

}  // namespace game
