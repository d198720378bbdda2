#include "ghost/ChallengeLink.hpp"

namespace quorbel {

// A desktop game shares the link its own kind opens.
std::string ChallengeLink::forThisBuild(std::string_view code) { return forDesktop(code); }

}  // namespace quorbel
