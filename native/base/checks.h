#pragma once

// Invariant checks of our own code. They are compiled in where QIRO_CHECKS is defined (the
// test, sanitizer and fuzz builds: the CMake setting of that name) and out of the release and
// package builds, independently of NDEBUG, which every optimised build defines. A failed check
// is a bug of ours: it names itself and where it is, and stops the process at once, so a test
// cannot pass over it. Conditions must have no effects of their own.

#include <cstdio>
#include <cstdlib>

namespace base {

inline constexpr bool kChecksEnabled =
#ifdef QIRO_CHECKS
    true;
#else
    false;
#endif

[[noreturn]] inline void check_failed(const char* what, const char* file, int line) noexcept {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace base

#ifdef QIRO_CHECKS
#define QIRO_CHECK(condition, what) ((condition) ? void(0) : ::base::check_failed(what, __FILE__, __LINE__))
#else
#define QIRO_CHECK(condition, what) ((void)0)
#endif
