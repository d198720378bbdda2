# The browser build's dependencies (Emscripten). Bullet and SDL2 come from the sysroot that
# scripts/web builds from Debian's source packages (QUORBEL_WEB_SYSROOT); glm, nlohmann-json,
# CLI11 and stb are Debian's own headers, linked into the sysroot. SQLite and curl have no
# place here: the browser's IndexedDB and fetch() stand in for them.
set(QUORBEL_WEB_SYSROOT "${CMAKE_SOURCE_DIR}/build/web/sysroot" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${QUORBEL_WEB_SYSROOT}/libBulletDynamics.a")
  message(FATAL_ERROR "no browser sysroot in ${QUORBEL_WEB_SYSROOT}: build the site with scripts/web")
endif()

function(quorbel_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  if(ARGN)
    set_target_properties(${name} PROPERTIES ${ARGN})
  endif()
endfunction()

set(sysroot_include "${QUORBEL_WEB_SYSROOT}/include")
quorbel_web_library(glm::glm INTERFACE_INCLUDE_DIRECTORIES "${sysroot_include}")
quorbel_web_library(nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES "${sysroot_include}")
quorbel_web_library(CLI11::CLI11 INTERFACE_INCLUDE_DIRECTORIES "${sysroot_include}")
quorbel_web_library(PkgConfig::STB INTERFACE_INCLUDE_DIRECTORIES "${sysroot_include}/stb")
target_link_libraries(PkgConfig::STB INTERFACE ${QUORBEL_WEB_SYSROOT}/libstb.a)
quorbel_web_library(PkgConfig::BULLET INTERFACE_INCLUDE_DIRECTORIES "${sysroot_include}/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE ${QUORBEL_WEB_SYSROOT}/libBulletDynamics.a
  ${QUORBEL_WEB_SYSROOT}/libBulletCollision.a ${QUORBEL_WEB_SYSROOT}/libLinearMath.a)
quorbel_web_library(SDL2::SDL2
  INTERFACE_INCLUDE_DIRECTORIES "${sysroot_include}/SDL2"
  INTERFACE_LINK_LIBRARIES "${QUORBEL_WEB_SYSROOT}/lib/libSDL2.a")
# No threads in the page (the game has none of its own).
quorbel_web_library(Threads::Threads)
