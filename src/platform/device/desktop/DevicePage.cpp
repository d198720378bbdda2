#include "platform/device/Device.hpp"

namespace engine {

// A desktop game is not in a page.
std::optional<std::string> Device::pageAddress() { return std::nullopt; }

}  // namespace engine
