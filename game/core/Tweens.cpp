/*
 * Drives timed effects as coroutines: numbers, scales, colours and text poses that change a little
 * each frame, plus delayed calls and a wait for a scene load. The lerps pack their work into a
 * setter and a finish callable and hand both to Tween, which owns the loop. FadeTextMesh sits on
 * LerpFloat and poses the text through FadeStep. Animated objects are held by handle and looked up
 * again at each step, because they may be destroyed between frames.
 */
#include "game/core/Tweens.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/core/Tween.h"

namespace game {

using namespace engine;

namespace {

DetachedTask AsyncInvokeTask(float delay, Tweens::Action toDo) {
    // The first subtraction happens inside the call, with the calling frame's delta.
    while (delay > 0) {
        delay -= Time::Delta();
        co_await YieldToMainThread{};
    }
    if (toDo)
        toDo();
}

// UI text and 3D text keep their colour in different components; a fade works on either.
Rgba TextColor(Component* text) {
    if (auto* ui = dynamic_cast<Text*>(text))
        return ui->color;
    if (auto* mesh = dynamic_cast<TextMesh*>(text))
        return mesh->color;
    return Rgba::White();
}

void SetTextColor(Component* text, Rgba color) {
    if (auto* ui = dynamic_cast<Text*>(text))
        ui->color = color;
    else if (auto* mesh = dynamic_cast<TextMesh*>(text))
        mesh->color = color;
}

struct FadeRecord {
    Handle<Transform> textTransform;
    Handle<Component> textMesh;
    Vec3 startPosition;
    Vec3 targetPos;
    Vec3 startScale;
    Vec3 targetScale;
    Quat startRot;
    Vec3 targetRot;
    Rgba startColor;
    Rgba endColor;
};

void FadeStep(const FadeRecord& r, float t, bool useLocal) {
    Transform* tr = r.textTransform.Get();
    if (!tr)
        return;  // the text went before its fade did
    const float s = Mathf::Clamp01(t);
    const Vec3 pos = r.startPosition + (r.targetPos - r.startPosition) * s;
    const Quat rot = Nlerp(r.startRot, Quat::Euler(r.targetRot), s);
    if (useLocal) {
        tr->SetLocalPosition(pos);
        tr->SetLocalRotation(rot);
    } else {
        tr->SetPosition(pos);
        tr->SetRotation(rot);
    }
    tr->SetLocalScale(r.startScale + (r.targetScale - r.startScale) * s);
    // Looked up apart from the transform, since the text component can be removed while its object
    // lives on. Alpha falls in step with the move: from 0.8, a `t` of 0.25 gives 0.6.
    if (Component* text = r.textMesh.Get())
        SetTextColor(text, r.startColor + (r.endColor - r.startColor) * s);
}

// Both float tweens: the setter hands on the eased value, and the end delivers the exact end
// value after `finalAction`.
Routine LerpFloatOn(TweenClock clock, float duration, Tweens::FloatAction action,
                    Tweens::Action finalAction, bool smoothStep, bool reverse) {
    TweenEase ease = reverse ? (smoothStep ? &Ease::SmoothReverse : &Ease::Reverse)
                             : (smoothStep ? &Ease::Smooth : &Ease::Linear);
    // The last value does not go through the ease, so this must be the value the ease heads for: a
    // reversed linear run passes 0.75 at progress 0.25 and has to land on 0.
    const float end = reverse ? 0.0f : 1.0f;
    auto set = [action = std::move(action)](float v) {
        action(v);
        return true;
    };
    // The setter comes in by reference, so the action it owns is not copied. As `finalAction` goes
    // first, anything it writes to the animated value is overwritten by the last `setter(end)`.
    auto finish = [finalAction = std::move(finalAction), end](auto& setter) {
        if (finalAction)
            finalAction();
        setter(end);
    };
    return Tween(clock, duration, ease, std::move(set), std::move(finish));
}

}  // namespace

Routine Tweens::LerpFloat(float duration, FloatAction action, Action finalAction, bool smoothStep,
                          bool reverse) {
    return LerpFloatOn(&ScaledClock, duration, std::move(action), std::move(finalAction),
                       smoothStep, reverse);
}

Routine Tweens::LerpFloatUnscaled(float duration, FloatAction action, Action finalAction,
                                  bool smoothStep, bool reverse) {
    return LerpFloatOn(&UnscaledClock, duration, std::move(action), std::move(finalAction),
                       smoothStep, reverse);
}

Routine Tweens::LerpScale(Handle<Transform> toScale, Vec3 targetScale, float duration, bool smooth,
                          Action toDo) {
    Transform* target = toScale.Get();
    if (!target)
        co_return;
    // Read when the routine first runs, not when it is created, so a scale changed in between is
    // the one the tween starts from.
    const Vec3 start = target->LocalScale();
    if (Approximately(start, targetScale))
        co_return;
    // A transform destroyed mid-tween ends the tween quietly: there is nothing to finish.
    auto set = [toScale, start, targetScale](float p) {
        Transform* t = toScale.Get();
        if (t)
            t->SetLocalScale(start + (targetScale - start) * Mathf::Clamp01(p));
        return t != nullptr;
    };
    auto finish = [toScale, targetScale, toDo = std::move(toDo)](auto&) {
        Transform* t = toScale.Get();
        if (!t)
            return;
        // The setter never sees progress 1, hence the exact write here. With a duration of 0.25
        // and frames of 0.1 it gets 0, 0.4 and 0.8, then 1.2 ends the loop.
        t->SetLocalScale(targetScale);
        if (toDo)
            toDo();
    };
    co_await Tween(&ScaledClock, duration, smooth ? &Ease::Smooth : &Ease::Linear, std::move(set),
                   std::move(finish));
}

Routine Tweens::LerpColor(Handle<MeshRenderer> toPaint, Rgba targetColor, float duration,
                          bool saveAlpha, Action toDo) {
    MeshRenderer* renderer = toPaint.Get();
    if (!renderer)
        co_return;
    const Rgba start = renderer->material.GetColor("_Color");
    Rgba target = targetColor;
    if (saveAlpha)
        target.a = start.a;
    // Compared after the alpha is replaced, so with `saveAlpha` a target that differs only in
    // alpha counts as the same colour.
    if (Approximately(start, target)) {
        Log::Warning("Same color");
        co_return;
    }
    auto set = [toPaint, start, target](float p) {
        MeshRenderer* r = toPaint.Get();
        if (r)
            r->material.SetColor("_Color", start + (target - start) * Mathf::Clamp01(p));
        return r != nullptr;
    };
    // `toDo` runs even when the renderer went in the last frame; the colour only if it is there.
    auto finish = [toPaint, target, toDo = std::move(toDo)](auto&) {
        if (toDo)
            toDo();
        if (MeshRenderer* r = toPaint.Get())
            r->material.SetColor("_Color", target);
    };
    co_await Tween(&ScaledClock, duration, &Ease::Linear, std::move(set), std::move(finish));
}

Routine Tweens::Invoke(float time, Action toDo) {
    co_await Wait::Seconds(time);
    if (toDo)
        toDo();
}

Routine Tweens::InvokeUnscaled(float time, Action toDo) {
    co_await Wait::RealSeconds(time);
    if (toDo)
        toDo();
}

Routine Tweens::LoadSceneAsync(std::string name) {
    // Requested once, when the routine first runs; the shared flag is then polled each frame, and
    // one already set ends the routine without a wait.
    std::shared_ptr<const bool> done = Engine::Get().LoadSceneAsync(name);
    while (!*done)
        co_await Wait::NextFrame();
}

Routine Tweens::FadeTextMesh(float dur, Component* textMesh, Vec3 targetPos, Vec3 targetScale,
                             Vec3 targetRot, bool useLocal, Action finalAction) {
    auto record = std::make_shared<FadeRecord>();
    // The start pose is captured during the call, before the routine starts. With a null text the
    // handles stay unset, yet the tween still runs its full time and calls `finalAction`.
    if (textMesh) {
        Transform& tr = textMesh->transform();
        record->textTransform = &tr;
        record->textMesh = textMesh;
        record->startPosition = useLocal ? tr.LocalPosition() : tr.Position();
        record->startScale = tr.LocalScale();
        record->startRot = useLocal ? tr.LocalRotation() : tr.Rotation();
        record->startColor = TextColor(textMesh);
        record->endColor = record->startColor;
        record->endColor.a = 0;
    }
    record->targetPos = targetPos;
    record->targetScale = targetScale;
    record->targetRot = targetRot;
    auto step = [record, useLocal](float t) { FadeStep(*record, t, useLocal); };
    // `finalAction` comes before the step at 1, so if it destroys the text, that last step finds
    // no transform and does nothing.
    return LerpFloat(dur, step, std::move(finalAction), false, false);
}

void Tweens::AsyncInvoke(float delay, Action toDo) {
    AsyncInvokeTask(delay, std::move(toDo));
}

}  // namespace game
