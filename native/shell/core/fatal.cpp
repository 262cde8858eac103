/*
 * Prints a last message and ends the process at once.
 */
#include "shell/core/fatal.h"

#include <unistd.h>

#include <cstdio>

namespace shell {

void fatal(std::string_view message) {
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  // _exit does not flush stdio buffers, so pending output would be lost without these two calls.
  std::fflush(stderr);
  std::fflush(stdout);
  _exit(kFatalExitStatus);
}

}  // namespace shell
