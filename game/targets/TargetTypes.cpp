/*
 * Makes the target components known to the engine's registry and gives some of them named
 * operations. Each type is registered by its class, so its full header is needed here. The string
 * given to Op is separate from the method pointer beside it: renaming a method leaves the
 * operation's name as it was.
 */
#include "game/GameTypes.h"

#include "game/targets/BeatTargetAction.h"
#include "game/targets/Block.h"
#include "game/targets/BlockMover.h"
#include "game/targets/BlockSpawner.h"
#include "game/targets/CameraRandomColor.h"
#include "game/targets/Coin.h"
#include "game/targets/Destroyer.h"
#include "game/targets/HammerTargetSpawner.h"
#include "game/targets/HittableBonus.h"
#include "game/targets/HittableGroup.h"
#include "game/targets/HittableWithForce.h"
#include "game/targets/OnHittableEvent.h"
#include "game/targets/RandomEnable.h"
#include "game/targets/RandomRotation.h"
#include "game/targets/Rotation.h"
#include "game/targets/SafeObjects.h"
#include "game/targets/ScaleToGround.h"
#include "game/targets/WallsSpawner.h"
#include "game/targets/WoodDecal.h"

namespace game {

void RegisterTargetTypes(engine::ComponentRegistry& types) {
    types.Register<BeatTargetAction>();
    types.Register<Block>();
    types.Register<BlockMover>().Op("Stop", &BlockMover::Stop);
    types.Register<BlockSpawner>().Op("Stop", &BlockSpawner::Stop);
    types.Register<CameraRandomColor>().Op("SetNewColor", &CameraRandomColor::SetNewColor);
    types.Register<Coin>();
    types.Register<Destroyer>();
    types.Register<HammerTargetSpawner>().Op("Stop", &HammerTargetSpawner::Stop);
    // The three verdicts are listed again for the bonus type. GoodHit is its own override, which
    // adds the flying coins, while BadHit and DefaultHit are the inherited ones.
    types.Register<HittableBonus>()
        .Op("GoodHit", &HittableBonus::GoodHit)
        .Op("BadHit", &HittableBonus::BadHit)
        .Op("DefaultHit", &HittableBonus::DefaultHit);
    types.Register<HittableGroup>();
    // Run directly, these skip ApplyHammerHit: no force is compared and _removalPending is not
    // set, so the nail remains a target.
    types.Register<HittableWithForce>()
        .Op("GoodHit", &HittableWithForce::GoodHit)
        .Op("BadHit", &HittableWithForce::BadHit)
        .Op("DefaultHit", &HittableWithForce::DefaultHit);
    types.Register<OnHittableEvent>();
    types.Register<RandomEnable>();
    types.Register<RandomRotation>();
    types.Register<Rotation>();
    types.Register<SafeObjects>();
    types.Register<ScaleToGround>();
    types.Register<WallsSpawner>();
    types.Register<WoodDecal>().Op("CreateWoodDecal", &WoodDecal::CreateWoodDecal);
}

}  // namespace game
