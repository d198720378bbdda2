# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged install tree before it becomes the .deb:
# Debian keeps games' executables in /usr/games (policy 11.11), where a plain install puts it
# in bin/. The game still finds its content, because games/ and bin/ are both siblings of
# share/ (../share/quorbel); /usr/games is on every Debian user's PATH.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(NOT EXISTS "${staged}/bin/quorbel")
  message(FATAL_ERROR "${staged}/bin/quorbel: the staged install has no executable")
endif()
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/quorbel" "${staged}/games/quorbel")
file(GLOB left "${staged}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staged}/bin")
endif()
