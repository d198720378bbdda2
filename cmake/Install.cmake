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

find_program(QUORBEL_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(QUORBEL_HELP2MAN help2man REQUIRED)
find_program(QUORBEL_GZIP gzip REQUIRED)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(made ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${made})

configure_file(${packaging}/quorbel.desktop.in ${made}/${QUORBEL_APP_ID}.desktop @ONLY)
configure_file(${packaging}/quorbel.metainfo.xml.in ${made}/${QUORBEL_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/changelog.in ${made}/changelog @ONLY)

# The icon: the first skin in the Dusk theme, as SVG, and the PNG sizes the hicolor theme uses.
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/icon ${PROJECT_BINARY_DIR}/tools/icon)
set(QUORBEL_ICON_SIZES 16 24 32 48 64 128 256 512)
set(svg ${made}/icons/${QUORBEL_APP_ID}.svg)
set(icon_outputs ${svg})
# The SVG's folder is made by the command itself: Ninja makes an output's folder before it runs
# the command, Make does not.
set(icon_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${made}/icons
                  COMMAND quorbel-icon ${PROJECT_SOURCE_DIR}/assets/Prefabs/PlayerBody/Skin00.json
                  ${PROJECT_SOURCE_DIR}/assets/remote/colors.json Dusk ${svg})
foreach(size ${QUORBEL_ICON_SIZES})
  set(png ${made}/icons/${size}/${QUORBEL_APP_ID}.png)
  list(APPEND icon_outputs ${png})
  list(APPEND icon_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${made}/icons/${size}
                            COMMAND ${QUORBEL_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg})
endforeach()
add_custom_command(OUTPUT ${icon_outputs} ${icon_commands}
  DEPENDS quorbel-icon ${PROJECT_SOURCE_DIR}/assets/Prefabs/PlayerBody/Skin00.json
          ${PROJECT_SOURCE_DIR}/assets/remote/colors.json
  COMMENT "Drawing the icon")

# The manual page (section 6, games): the options from the game's --help, the rest from
# packaging/quorbel.h2m. Compressed as Debian ships manual pages (-n: no name or time inside).
set(man ${made}/quorbel.6)
add_custom_command(OUTPUT ${man}.gz
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QUORBEL_RELEASE_EPOCH}
          ${QUORBEL_HELP2MAN} --no-info --section=6 --version-string=${PROJECT_VERSION}
          --include=${packaging}/quorbel.h2m --output=${man} $<TARGET_FILE:quorbel>
  COMMAND ${QUORBEL_GZIP} -9nf ${man}
  DEPENDS quorbel ${packaging}/quorbel.h2m
  COMMENT "Writing the manual page")
add_custom_command(OUTPUT ${made}/changelog.gz
  COMMAND ${QUORBEL_GZIP} -9nkf ${made}/changelog
  DEPENDS ${made}/changelog)
add_custom_target(quorbel_install_files ALL DEPENDS ${icon_outputs} ${man}.gz ${made}/changelog.gz)

install(TARGETS quorbel RUNTIME DESTINATION bin)
# The window module, where the executable looks for it: ../lib/quorbel beside bin/ (and games/).
# It is the game's own, not a library for others, so it gets no version and no soname.
install(TARGETS quorbel_window LIBRARY DESTINATION lib/quorbel)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/quorbel)
install(FILES ${made}/${QUORBEL_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${made}/${QUORBEL_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${svg} DESTINATION share/icons/hicolor/scalable/apps)
foreach(size ${QUORBEL_ICON_SIZES})
  install(FILES ${made}/icons/${size}/${QUORBEL_APP_ID}.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging}/copyright ${made}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
