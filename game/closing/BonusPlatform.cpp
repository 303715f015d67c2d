#include "game/closing/BonusPlatform.h"

#include <string>

using namespace engine;

namespace game {

void BonusPlatform::Describe(FieldVisitor& v) {
    v("multiplier", multiplier, Range(0, 1000, "a multiplier"));
    v("text", text);
}

void BonusPlatform::Start() {
    // Lower-case on the platform; the pop-up over the winning coin uses an upper-case X.
    if (TextMesh* label = text.Get())
        label->text = "x" + std::to_string(multiplier);
}

}  // namespace game
