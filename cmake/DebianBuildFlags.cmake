# Debian's build flags, as a Debian package of the game is built with them: dpkg-buildflags'
# hardening (stack protector, fortified calls, read-only relocations) and its file-prefix map,
# which keeps the checkout's path out of what is compiled, so two builds of one source in two
# folders make the same files. Asked at configure time from the source folder, the folder
# dpkg-buildflags maps. Added before the build type's own flags, so a release keeps its -O3.
option(QUORBEL_DEBIAN_BUILDFLAGS "Compile and link with dpkg-buildflags' flags (the release and its .deb)" OFF)

function(quorbel_debian_flag variable out)
  execute_process(COMMAND ${QUORBEL_DPKG_BUILDFLAGS} --get ${variable}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

if(QUORBEL_DEBIAN_BUILDFLAGS)
  find_program(QUORBEL_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  quorbel_debian_flag(CPPFLAGS cppflags)
  quorbel_debian_flag(CFLAGS cflags)
  quorbel_debian_flag(CXXFLAGS cxxflags)
  quorbel_debian_flag(LDFLAGS ldflags)
  string(APPEND CMAKE_C_FLAGS " ${cppflags} ${cflags}")
  string(APPEND CMAKE_CXX_FLAGS " ${cppflags} ${cxxflags}")
  foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${ldflags}")
  endforeach()
endif()
