# Helpers for the project's own targets.

# Warnings for the project's own targets (not for generated tables or system headers).
function(qiro_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion -Wno-missing-field-initializers $<$<BOOL:${QIRO_WERROR}>:-Werror>)
endfunction()

# Compiles the text of FILE into TARGET as `const std::string_view NAMESPACE::SYMBOL`.
function(qiro_embed_text target file namespace symbol)
  get_filename_component(name ${file} NAME)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DNAMESPACE=${namespace} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# Instrumented builds, each in a build folder of its own (make test-sanitize, make fuzz).
# Only this process is instrumented: WebKit's helper processes are the system's binaries.
option(QIRO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer; tests get tests/sanitize/" OFF)
option(QIRO_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)
# Invariant checks (native/checks/checks.h) and the main-thread check: on in every build that
# runs tests or looks for faults, off in the release and package builds.
if(BUILD_TESTING OR QIRO_FUZZ OR QIRO_SANITIZE)
  set(qiro_checks_default ON)
else()
  set(qiro_checks_default OFF)
endif()
option(QIRO_CHECKS "Compile in the invariant checks, which stop the process when one fails" ${qiro_checks_default})

# The test build stops at a warning of the project's own code, so none gets in unseen. The
# program's and the package's builds only show them, since a newer compiler may warn of more,
# and so do the instrumented builds, where gcc's flow analysis warns of what the sanitizers'
# code does inside the standard library (std::regex, std::function).
if(BUILD_TESTING AND NOT QIRO_SANITIZE AND NOT QIRO_FUZZ)
  set(qiro_werror_default ON)
else()
  set(qiro_werror_default OFF)
endif()
option(QIRO_WERROR "Treat warnings in the project's own targets as errors" ${qiro_werror_default})

if(QIRO_SANITIZE AND QIRO_FUZZ)
  message(FATAL_ERROR "QIRO_SANITIZE and QIRO_FUZZ are for separate build folders")
endif()
if(QIRO_SANITIZE OR QIRO_FUZZ)
  # A finding must fail the run, not scroll past in a log: no recovery from UBSan reports.
  set(qiro_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${qiro_sanitizers})
  add_link_options(${qiro_sanitizers})
endif()
if(QIRO_SANITIZE)
  # Every test CTest runs gets the runtime options and suppressions of tests/sanitize/.
  configure_file(${PROJECT_SOURCE_DIR}/tests/sanitize/environment.cmake.in
                 ${PROJECT_BINARY_DIR}/sanitize_environment.cmake @ONLY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
               ${PROJECT_BINARY_DIR}/sanitize_environment.cmake)
endif()
if(QIRO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QIRO_FUZZ needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage feedback from every library a fuzz target reaches; fuzz/ links libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
