# What `cmake --install` puts where. The layout is fixed: the executable finds its content at
# ../share/quorbel and its window module at ../lib/quorbel beside itself (AssetsLocation,
# WindowModule), so bin/, lib/ and share/ stay siblings under the prefix. Everything made here is built from the checkout by the build itself: the icon by
# quorbel-icon and rsvg-convert, the manual page by help2man from the game's own --help.
include(GNUInstallDirs)

set(QUORBEL_APP_ID "${QUORBEL_PACKAGE_ID}")
set(QUORBEL_HOMEPAGE "https://brovanta.com/games/quorbel" CACHE STRING "The game's web page")
# The metainfo names each picture of docs/images at <base><version>/<name>.png: a folder a
# release, so the pictures a release shows never change under it when docs/images is redone.
# AppStream takes only http(s) addresses for screenshots (a file path fails validation).
set(QUORBEL_SCREENSHOT_BASE "${QUORBEL_HOMEPAGE}/screenshots/" CACHE STRING
    "Where the published copies of docs/images/*.png are, a folder per version, for the AppStream metainfo")
# The release's date stamps the metainfo, the changelog and the manual page, so two builds of
# one release write the same files whenever and wherever they are made.
set(QUORBEL_RELEASE_DATE "2026-12-24")
execute_process(COMMAND date -u -d "${QUORBEL_RELEASE_DATE}" +%s OUTPUT_VARIABLE QUORBEL_RELEASE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u -R -d "${QUORBEL_RELEASE_DATE}" OUTPUT_VARIABLE QUORBEL_RELEASE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

find_program(QUORBEL_HELP2MAN help2man REQUIRED)
find_program(QUORBEL_GZIP gzip REQUIRED)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(made ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${made})

configure_file(${packaging}/quorbel.desktop.in ${made}/${QUORBEL_APP_ID}.desktop @ONLY)
configure_file(${packaging}/quorbel.metainfo.xml.in ${made}/${QUORBEL_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/changelog.in ${made}/changelog @ONLY)

# The manual page (section 6, games): every option from the game's --help-all, the rest from
# packaging/quorbel.h2m. The controls and exit codes are the help's own, which help2man makes
# subsections of its options: they become the page's CONTROLS and EXIT STATUS sections, so the
# page says them once, as the help does. Compressed as Debian ships manual pages (-n: no name
# or time inside).
set(man ${made}/quorbel.6)
add_custom_command(OUTPUT ${man}.gz
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QUORBEL_RELEASE_EPOCH}
          ${QUORBEL_HELP2MAN} --no-info --section=6 --version-string=${PROJECT_VERSION} --help-option=--help-all
          --include=${packaging}/quorbel.h2m --output=${man}.h2m $<TARGET_FILE:quorbel>
  COMMAND ${CMAKE_COMMAND} -DINPUT=${man}.h2m -DOUTPUT=${man} -P ${PROJECT_SOURCE_DIR}/cmake/ManualSections.cmake
  COMMAND ${QUORBEL_GZIP} -9nf ${man}
  DEPENDS quorbel ${packaging}/quorbel.h2m ${PROJECT_SOURCE_DIR}/cmake/ManualSections.cmake
  COMMENT "Writing the manual page")
add_custom_command(OUTPUT ${made}/changelog.gz
  COMMAND ${QUORBEL_GZIP} -9nkf ${made}/changelog
  DEPENDS ${made}/changelog)
add_custom_target(quorbel_install_files ALL DEPENDS ${man}.gz ${made}/changelog.gz)

install(TARGETS quorbel RUNTIME DESTINATION bin)
# The window module, where the executable looks for it: ../lib/quorbel beside bin/ (and games/).
# It is the game's own, not a library for others, so it gets no version and no soname.
install(TARGETS quorbel_window LIBRARY DESTINATION lib/quorbel)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/quorbel)
install(FILES ${made}/${QUORBEL_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${made}/${QUORBEL_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${QUORBEL_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps)
foreach(size ${QUORBEL_ICON_SIZES})
  install(FILES ${QUORBEL_ICON_DIR}/${size}/${QUORBEL_APP_ID}.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging}/copyright ${made}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
