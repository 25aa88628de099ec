// The row kernels behind BlendOverlay. Each blends `count` source pixels onto as many
// destination pixels and gives exactly the bytes of the reference kernel.
#pragma once

#include <cstdint>

#include "scene/overlay_blend.h"

namespace frostlume::overlay_kernels {

// 64-bit integer arithmetic, one pixel at a time.
void ScalarRow(const std::uint8_t* source, std::uint8_t* dest, int count,
               const OverlayWeights& weights);

// Eight pixels at a time in AVX2 lanes; only where VectorKernelAvailable().
bool VectorKernelAvailable();
void VectorRow(const std::uint8_t* source, std::uint8_t* dest, int count,
               const OverlayWeights& weights);

}  // namespace frostlume::overlay_kernels
