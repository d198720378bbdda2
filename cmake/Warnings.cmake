# Warnings apply to our own targets only; system headers (Bullet, SDL, nlohmann) are
# included as SYSTEM so their warnings never break the build.
function(quorbel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(QUORBEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
