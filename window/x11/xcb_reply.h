// xcb hands replies over as memory from malloc: this owns one until it goes out of scope.
#pragma once

#include <cstdlib>
#include <memory>

namespace frostlume {

struct FreeXcbReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeXcbReply>;

}  // namespace frostlume
