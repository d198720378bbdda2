#pragma once
// A fresh, empty temporary directory for one test, removed with everything in it when the
// object goes away: the engine's TemporaryDirectory, under the name the tests use.

#include "platform/core/TemporaryDirectory.hpp"

namespace test_support {

using TempDir = engine::TemporaryDirectory;

}  // namespace test_support
