/*
 * Runs timed effects as coroutines that add the frame's delta over the duration to a progress,
 * apply the value and wait for the next frame. The float tweens share LerpFloatOn and differ in
 * clock, while LerpScale and LerpColor carry loops of their own because they must look their
 * object up again after each wait. FadeTextMesh is a float tween whose action poses a text from a
 * captured record. The rest are delayed calls, a wait for a scene load and a curve evaluation that
 * keeps no state.
 */
#include "game/core/Utils.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/TextMesh.h"
#include "engine/ui/Text.h"

namespace game {

using namespace engine;

namespace {

// The float tweens differ only in their clock. The comparison against 1 is strict and a NaN
// progress (0 / 0 with a zero duration and a stopped clock) counts as finished, so a tween
// always ends.
Routine LerpFloatOn(float (*delta)(), float duration, Utils::FloatAction action,
                    Utils::Action finalAction, bool smoothStep, bool reverse) {
    float progress = 0;
    // Folds both directions into |progress + offset|: at progress 0.25 a forward run gives 0.25
    // and a reversed one |0.25 - 1| = 0.75.
    const float offset = reverse ? -1.0f : 0.0f;
    // Capturing by reference is sound here because the locals live in the coroutine's frame across
    // each wait, so every call reads the current progress.
    auto value = [&] {
        float v = std::fabs(progress + offset);
        return smoothStep ? Mathf::SmoothStep01(v) : v;
    };
    action(value());
    co_await Wait::NextFrame();
    while (true) {
        progress = progress + (delta() / duration);
        if (!(progress < 1))
            break;
        action(value());
        co_await Wait::NextFrame();
    }
    if (finalAction)
        finalAction();
    // The loop leaves before delivering a progress of 1 or more, so the end value is set here: 1
    // forward, 0 reversed. It comes after `finalAction`, so `action` and what it captures must
    // still be usable then.
    action(std::fabs(offset + 1));
}

float ScaledDelta() {
    return Time::Delta();
}
float UnscaledDelta() {
    return Time::UnscaledDelta();
}

DetachedTask AsyncInvokeTask(float delay, Utils::Action toDo) {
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
    // A component of neither kind reads as white and SetTextColor leaves it alone, so a fade still
    // moves it but changes no colour.
    return Rgba::White();
}

void SetTextColor(Component* text, Rgba color) {
    if (auto* ui = dynamic_cast<Text*>(text))
        ui->color = color;
    else if (auto* mesh = dynamic_cast<TextMesh*>(text))
        mesh->color = color;
}

// One fade's captured start and its targets. Handles instead of raw pointers let a step notice
// that the transform or the text has gone.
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
    if (Component* text = r.textMesh.Get())
        SetTextColor(text, r.startColor + (r.endColor - r.startColor) * s);
}

}  // namespace

Routine Utils::LerpFloat(float duration, FloatAction action, Action finalAction, bool smoothStep,
                         bool reverse) {
    return LerpFloatOn(&ScaledDelta, duration, std::move(action), std::move(finalAction),
                       smoothStep, reverse);
}

Routine Utils::LerpFloatUnscaled(float duration, FloatAction action, Action finalAction,
                                 bool smoothStep, bool reverse) {
    return LerpFloatOn(&UnscaledDelta, duration, std::move(action), std::move(finalAction),
                       smoothStep, reverse);
}

Routine Utils::LerpScale(Handle<Transform> toScale, Vec3 targetScale, float duration, bool smooth,
                         Action toDo) {
    Transform* target = toScale.Get();
    if (!target)
        co_return;
    const Vec3 start = target->LocalScale();
    if (Approximately(start, targetScale))
        co_return;
    target->SetLocalScale(start);
    float progress = 0;
    co_await Wait::NextFrame();
    while (true) {
        progress = progress + (Time::Delta() / duration);
        if (!(progress < 1))
            break;
        // A transform destroyed mid-tween ends the tween quietly: there is nothing to finish.
        if (!(target = toScale.Get()))
            co_return;
        const float p = smooth ? Mathf::SmoothStep01(progress) : progress;
        target->SetLocalScale(start + (targetScale - start) * Mathf::Clamp01(p));
        co_await Wait::NextFrame();
    }
    if (!(target = toScale.Get()))
        co_return;
    target->SetLocalScale(targetScale);
    if (toDo)
        toDo();
}

Routine Utils::LerpColor(Handle<MeshRenderer> toPaint, Rgba targetColor, float duration,
                         bool saveAlpha, Action toDo) {
    MeshRenderer* renderer = toPaint.Get();
    if (!renderer)
        co_return;
    const Rgba start = renderer->material.GetColor("_Color");
    Rgba target = targetColor;
    if (saveAlpha)
        target.a = start.a;
    if (Approximately(start, target)) {
        Log::Warning("Same color");
        co_return;
    }
    renderer->material.SetColor("_Color", start);
    float progress = 0;
    co_await Wait::NextFrame();
    while (true) {
        progress = progress + (Time::Delta() / duration);
        if (!(progress < 1))
            break;
        if (!(renderer = toPaint.Get()))
            co_return;
        renderer->material.SetColor("_Color", start + (target - start) * Mathf::Clamp01(progress));
        co_await Wait::NextFrame();
    }
    if (toDo)
        toDo();
    if ((renderer = toPaint.Get()))
        renderer->material.SetColor("_Color", target);
}

Routine Utils::Invoke(float time, Action toDo) {
    co_await Wait::Seconds(time);
    if (toDo)
        toDo();
}

Routine Utils::InvokeUnscaled(float time, Action toDo) {
    co_await Wait::RealSeconds(time);
    if (toDo)
        toDo();
}

Routine Utils::LoadSceneAsync(std::string name) {
    std::shared_ptr<const bool> done = Engine::Get().LoadSceneAsync(name);
    while (!*done)
        co_await Wait::NextFrame();
}

Routine Utils::FadeTextMesh(float dur, Component* textMesh, Vec3 targetPos, Vec3 targetScale,
                            Vec3 targetRot, bool useLocal, Action finalAction) {
    // Shared, so copies of `step` point at one record instead of duplicating it.
    auto record = std::make_shared<FadeRecord>();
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
    return LerpFloat(dur, step, std::move(finalAction), false, false);
}

void Utils::AsyncInvoke(float delay, Action toDo) {
    AsyncInvokeTask(delay, std::move(toDo));
}

// A quadratic curve from `a` to `b`, pulled towards `c`, which it generally does not touch. On one
// axis with a = 0, b = 10, c = 4 and t = 0.5, `p` is 2, `q` is 7 and the result is 4.5. A `t`
// outside 0 to 1 yields the nearer end point.
Vec3 Utils::GetBezierPos(Vec3 a, Vec3 b, Vec3 c, float t) {
    const float s = Mathf::Clamp01(t);
    const Vec3 p = a + (c - a) * s;
    const Vec3 q = c + (b - c) * s;
    return p + (q - p) * s;
}

}  // namespace game
