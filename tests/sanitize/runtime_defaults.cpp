// Runtime defaults of every instrumented program of the sanitizer build (make test-sanitize).
//
// CTest gives the tests it starts their options through the environment (see
// environment.cmake.in); a variable that is set wins over these defaults. The end-to-end tests,
// though, start the program with a desktop session's variables and nothing else, so what the
// program runs with there is decided here.
//
// LeakSanitizer is off in the program. GTK, fontconfig and JavaScriptCore keep allocations for
// the life of the process (fontconfig's caches, JavaScriptCore's interned strings), which could
// be suppressed one by one; but WebKit also leaves blocks it allocates while it builds a web
// view that LeakSanitizer reports as indirectly leaked, with no frame of ours below
// g_object_new. WebKit keeps much of its object graph in memory its own allocator maps, which
// LeakSanitizer does not scan, so it cannot tell those blocks from live ones, and the only
// pattern that would suppress them (any WebKit frame) would also hide a WebKit object our code
// forgot to release. Ownership in our code is checked where leak detection is on: the unit
// tests, which CTest runs with detect_leaks=1 and no suppressions, and the fuzz targets.

#ifndef QIRO_SANITIZE_DIR
#error "QIRO_SANITIZE_DIR names the folder of the options files"
#endif

#define QIRO_EXPORT extern "C" __attribute__((visibility("default"), used))

QIRO_EXPORT const char* __asan_default_options() { return "include=" QIRO_SANITIZE_DIR "/asan.options:detect_leaks=0"; }

QIRO_EXPORT const char* __ubsan_default_options() {
  return "include=" QIRO_SANITIZE_DIR "/ubsan.options:suppressions=" QIRO_SANITIZE_DIR "/ubsan.supp";
}
