/*
 * Enters the hammer components in the registry the caller passes in. Two of them also get a named
 * operation bound to a member function: "DefaultHit" on Hammer and "Animate" on HammerAnimator.
 */
#include "game/GameTypes.h"

#include "game/hammer/FakeHammer.h"
#include "game/hammer/ForceGradient.h"
#include "game/hammer/Hammer.h"
#include "game/hammer/HammerAnimator.h"
#include "game/hammer/HammerSFX.h"
#include "game/hammer/SlideHammer.h"

namespace game {

void RegisterHammerTypes(engine::ComponentRegistry& types) {
    types.Register<FakeHammer>();
    types.Register<ForceGradient>();
    types.Register<Hammer>().Op("DefaultHit", &Hammer::DefaultHit);
    types.Register<HammerAnimator>().Op("Animate", &HammerAnimator::Animate);
    types.Register<HammerSFX>();
    types.Register<SlideHammer>();
}

}  // namespace game
