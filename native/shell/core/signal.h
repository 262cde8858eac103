#pragma once

#include <glib-object.h>

#include <utility>

namespace shell {

// Connects a C++ callable to a GObject signal. `Signature` is the signal's C handler type
// without the trailing user-data pointer, e.g. `void(WebKitWebView*, GParamSpec*)`.
// The callable is owned by the connection and destroyed when it goes, with its instance.
// Handlers run inside GLib's C frames, so the callable must not throw.
template <typename Signature>
struct SignalConnector;

template <typename R, typename... Args>
struct SignalConnector<R(Args...)> {
  template <typename F>
  static gulong connect(gpointer instance, const char* signal, F callable, GConnectFlags flags) {
    auto* owned = new F(std::move(callable));
    return g_signal_connect_data(
        instance, signal,
        G_CALLBACK(+[](Args... args, gpointer data) -> R { return (*static_cast<F*>(data))(args...); }),
        owned, [](gpointer data, GClosure*) { delete static_cast<F*>(data); }, flags);
  }
};

template <typename Signature, typename F>
gulong connect_signal(gpointer instance, const char* signal, F callable) {
  return SignalConnector<Signature>::connect(instance, signal, std::move(callable), GConnectFlags{});
}

// Runs after the signal's default handler instead of before it.
template <typename Signature, typename F>
gulong connect_signal_after(gpointer instance, const char* signal, F callable) {
  return SignalConnector<Signature>::connect(instance, signal, std::move(callable), G_CONNECT_AFTER);
}

}  // namespace shell
