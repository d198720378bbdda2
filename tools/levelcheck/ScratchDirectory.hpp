#pragma once
// A fresh empty directory under the system temp directory, removed with its contents when the
// object goes away: each game the level check starts gets its own store.

#include "platform/core/TemporaryDirectory.hpp"

namespace levelcheck {

using ScratchDirectory = engine::TemporaryDirectory;

}  // namespace levelcheck
