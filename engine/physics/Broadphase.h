#pragma once

namespace engine::physics {

// How the world finds the pairs of bodies whose bounds overlap.
enum class Broadphase {
    // Sweep and prune: the cheapest step for crowds moving together, but every body added or
    // removed is sorted past the others along each axis (a load grows with the square of the
    // bodies), and it has room for 16,383 bodies (the world's kSweepCapacity).
    SweepAndPrune,
    // A bounding-volume tree: adding and removing take logarithmic time and there is no limit;
    // a step costs more where many bodies move side by side.
    Tree,
};

}  // namespace engine::physics
