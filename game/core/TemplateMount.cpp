#include "game/core/TemplateMount.h"

#include "engine/core/RectTransform.h"

namespace game {

using namespace engine;

void TemplateMount::Awake() {
    GameObject* clone = scene().Instantiate(_prefab, _parent.Get());
    // This mount builds it again whenever the scene is loaded.
    if (clone)
        clone->builtFromFile = true;
    // A template's root was laid out against the whole screen, having no parent; the file's
    // position means the same offset from its anchors in the parent it is mounted in.
    const GameObject* source = _prefab.Get();
    const auto* from = source ? dynamic_cast<const RectTransform*>(&source->transform()) : nullptr;
    auto* to = clone ? dynamic_cast<RectTransform*>(&clone->transform()) : nullptr;
    if (from && to)
        to->SetAnchoredPosition(from->AnchoredPosition());
}

}  // namespace game
