# The game's icon, one drawing: quorbel-icon draws the first skin in the Dusk theme as SVG, and
# rsvg-convert renders it at the sizes the hicolor theme uses. The installed icons
# (Install.cmake) and the window's own icon (src/app) are these files. Sets QUORBEL_ICON_SVG,
# QUORBEL_ICON_DIR (<size>/<package id>.png below it), QUORBEL_ICON_SIZES, and the target
# quorbel_icon that makes them.
find_program(QUORBEL_RSVG_CONVERT rsvg-convert REQUIRED)
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/icon ${PROJECT_BINARY_DIR}/tools/icon)

set(QUORBEL_ICON_DIR ${PROJECT_BINARY_DIR}/packaging/icons)
set(QUORBEL_ICON_SVG ${QUORBEL_ICON_DIR}/${QUORBEL_PACKAGE_ID}.svg)
set(QUORBEL_ICON_SIZES 16 24 32 48 64 128 256 512)
set(outputs ${QUORBEL_ICON_SVG})
# The folders are made by the command itself: Ninja makes an output's folder before it runs
# the command, Make does not.
set(commands COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORBEL_ICON_DIR}
             COMMAND quorbel-icon ${PROJECT_SOURCE_DIR}/assets/Prefabs/PlayerBody/Skin00.json
                     ${PROJECT_SOURCE_DIR}/assets/remote/colors.json Dusk ${QUORBEL_ICON_SVG})
foreach(size ${QUORBEL_ICON_SIZES})
  set(png ${QUORBEL_ICON_DIR}/${size}/${QUORBEL_PACKAGE_ID}.png)
  list(APPEND outputs ${png})
  list(APPEND commands COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORBEL_ICON_DIR}/${size}
                       COMMAND ${QUORBEL_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${QUORBEL_ICON_SVG})
endforeach()
add_custom_command(OUTPUT ${outputs} ${commands}
  DEPENDS quorbel-icon ${PROJECT_SOURCE_DIR}/assets/Prefabs/PlayerBody/Skin00.json
          ${PROJECT_SOURCE_DIR}/assets/remote/colors.json
  COMMENT "Drawing the icon")
add_custom_target(quorbel_icon ALL DEPENDS ${outputs})
