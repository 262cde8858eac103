/*
 * Installs a GLib log writer that reports every message as handled without printing it, unless
 * G_MESSAGES_DEBUG is set.
 */
#include "shell/core/log.h"

#include <glib.h>

#include <cstdlib>

namespace shell {

void silence_library_logs() {
  if (std::getenv("G_MESSAGES_DEBUG")) return;
  // GLib allows the writer to be set only once in a process, so this must not run twice.
  g_log_set_writer_func([](GLogLevelFlags, const GLogField*, gsize, gpointer) { return G_LOG_WRITER_HANDLED; }, nullptr,
                        nullptr);
}

}  // namespace shell
