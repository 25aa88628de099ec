// Alpha pictures where the platform has no libspng (Windows): the program's own inflate-based
// decoder, which the Linux tests hold to libspng's pixels for every picture.
#include "pictures/picture_codec.h"

namespace frostlume {

DecodedPicture DecodeAlphaPicture(std::span<const std::uint8_t> file) {
  return InflateAlphaPicture(file);
}

}  // namespace frostlume
