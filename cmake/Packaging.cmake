# A Debian package of the install tree: `cpack -G DEB` in a release build. dpkg-shlibdeps
# finds the libraries the executable and its window module link; what is opened at run time it
# can't see, so those are named here: the GL library SDL loads (libGL, with the driver behind it: Mesa's or another
# vendor's), curl (CurlLibrary: the package holding the soname the build found, at least the
# release whose headers it used) and a bold sans TrueType font for fontconfig to find.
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
execute_process(COMMAND dpkg-query -S ${QUORBEL_CURL_SONAME_FILE} OUTPUT_VARIABLE curl_owner
                RESULT_VARIABLE curl_owner_status ERROR_QUIET)
if(NOT curl_owner_status EQUAL 0 OR NOT curl_owner MATCHES "^([^:, ]+)")
  message(FATAL_ERROR "no Debian package holds ${QUORBEL_CURL_SONAME_FILE}, which the package must depend on")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri | libglx-vendor, ${CMAKE_MATCH_1} (>= ${CURL_VERSION}), fonts-dejavu-core | fonts-liberation2 | fonts-freefont-ttf")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianGamesLayout.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackProject.cmake)
set(CPACK_QUORBEL_RELEASE_EPOCH ${QUORBEL_RELEASE_EPOCH})

include(CPack)
