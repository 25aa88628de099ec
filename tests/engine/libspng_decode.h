// An alpha picture decoded by libspng, a decoder independent of the build's reader, for the
// tests to hold that reader to. Linux only: the Windows build has no libspng.
#pragma once

#include <cstdint>
#include <span>

#include "pictures/picture_codec.h"

namespace frostlume {

// The same contract as DecodeAlphaPicture: 8-bit RGBA, not interlaced, pixels as B, G, R, A.
DecodedPicture DecodeWithLibspng(std::span<const std::uint8_t> file);

}  // namespace frostlume
