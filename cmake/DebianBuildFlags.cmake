# Debian's build flags, as dpkg-buildflags gives them to every package with all hardening on:
# fortified libc calls, the stack protector, format checks, read-only relocations bound at
# start (relro, bind-now); PIE is the compiler's own default. Every build gets them, so the
# tests and the benchmarks run the binary users install; the instrumented builds leave them
# out, since fortified calls hide faults from the sanitizers.
if(QIRO_SANITIZE OR QIRO_FUZZ)
  set(qiro_debian_flags_default OFF)
else()
  set(qiro_debian_flags_default ON)
endif()
option(QIRO_DEBIAN_BUILD_FLAGS "Compile and link with dpkg-buildflags' flags (hardening=+all)"
       ${qiro_debian_flags_default})

if(QIRO_DEBIAN_BUILD_FLAGS)
  find_program(QIRO_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  foreach(name CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    # From the source folder, whose path the prefix map then takes out of the binary.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${QIRO_DPKG_BUILDFLAGS} --get ${name}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(qiro_debian_${name} UNIX_COMMAND "${flags}")
  endforeach()
  add_compile_options("$<$<COMPILE_LANGUAGE:C>:${qiro_debian_CPPFLAGS};${qiro_debian_CFLAGS}>"
                      "$<$<COMPILE_LANGUAGE:CXX>:${qiro_debian_CPPFLAGS};${qiro_debian_CXXFLAGS}>")
  add_link_options(${qiro_debian_LDFLAGS})
  message(STATUS "Debian build flags: ${qiro_debian_CPPFLAGS} ${qiro_debian_CXXFLAGS} ${qiro_debian_LDFLAGS}")
endif()
