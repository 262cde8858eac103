# Warnings for the project's own targets (not for generated tables or system headers).
function(qiro_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion -Wno-missing-field-initializers)
endfunction()
