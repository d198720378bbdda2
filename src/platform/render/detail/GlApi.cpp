/*
 * Holds the shared table of GL entry points, fills it all or nothing, and drains pending errors
 * through it.
 */
#include "platform/render/detail/GlApi.hpp"

namespace engine::gl {

Api api;

bool load(ProcLookup lookup, std::string& missing) {
    // Filled in a local first, so a missing name leaves the shared table as it was.
    Api loaded;
#define QUORBEL_GL_LOAD(type, name)                                             \
    loaded.name = reinterpret_cast<type>(lookup("gl" #name));                  \
    if (loaded.name == nullptr) {                                              \
        missing = "gl" #name;                                                  \
        return false;                                                          \
    }
    QUORBEL_GL_FUNCTIONS(QUORBEL_GL_LOAD)
#undef QUORBEL_GL_LOAD
    api = loaded;
    return true;
}

int drainErrors() {
    // Before a successful load there is no pointer to call.
    if (api.GetError == nullptr) return 0;
    int count = 0;
    // A lost context can report errors forever; a bounded loop still says "errors".
    while (api.GetError() != GL_NO_ERROR && count < 64) ++count;
    return count;
}

}  // namespace engine::gl
