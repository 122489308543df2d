# Warnings and sanitizers for the project's own targets.
function(flumen_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

if(FLUMEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
