#include "ghost/ChallengeLink.hpp"

namespace quorbel {

// A page shares the page's link.
std::string ChallengeLink::forThisBuild(std::string_view code) { return forPage(code); }

}  // namespace quorbel
