# A Debian package of the install tree: `cpack -G DEB` in a release build. dpkg-shlibdeps
# finds the libraries the executable and its window module link; what SDL opens at run time it
# can't see, so those are named here: the GL library SDL loads (libGL, with the driver behind it: Mesa's or another
# vendor's) and a bold sans TrueType font for fontconfig to find.
set(CPACK_PACKAGE_NAME quorbel)
set(CPACK_PACKAGE_VENDOR "Brovanta")
set(CPACK_PACKAGE_CONTACT "Brovanta <games@brovanta.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hold-to-run 3D road game")
set(CPACK_PACKAGE_DESCRIPTION "A body races along a curved road while the player holds the mouse button or a
finger. Holding fills a flash meter that makes it fast and unbreakable for a
moment, and touching an obstacle otherwise shatters it. Reaching the finish
pays diamonds that buy skins in the shop.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${QUORBEL_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri | libglx-vendor, fonts-dejavu-core | fonts-liberation2 | fonts-freefont-ttf")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianGamesLayout.cmake)

include(CPack)
