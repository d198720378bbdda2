# Warnings apply to our own targets only; system headers (Bullet, SDL, nlohmann) are
# included as SYSTEM so their warnings never break the build.
function(quorbel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports -Wrestrict inside libstdc++'s std::string at -O3 for plain
    # concatenations (GCC bug 105329); it is a false positive, not our code.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(QUORBEL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The sanitizers' instrumentation makes GCC's flow analysis report uninitialised reads
    # inside libstdc++ (std::function in std::regex) that are not there.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  if(QUORBEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
