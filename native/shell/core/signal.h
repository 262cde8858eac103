#pragma once

#include <glib-object.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "shell/core/c_entry.h"

namespace shell {

// Connects a C++ callable to a GObject signal. `Signature` is the signal's C handler type
// without the trailing user-data pointer, e.g. `void(WebKitWebView*, GParamSpec*)`.
// The callable is owned by the connection and destroyed when it goes, with its instance.
// Whatever the callable throws stops at the handler's edge (core/c_entry.h); the signal then
// gets a zero value (FALSE, null), which leaves the event to its default handling. Where that
// default is not safe, the callable guards the risky part itself with a fallback of its own.
template <typename Signature>
struct SignalConnector;

template <typename R, typename... Args>
struct SignalConnector<R(Args...)> {
  template <typename F>
  struct Handler {
    F callable;
    std::string where;
  };

  template <typename F>
  static gulong connect(gpointer instance, const char* signal, F callable, GConnectFlags flags) {
    auto* owned = new Handler<F>{std::move(callable), std::string("the handler of \"") + signal + "\""};
    return g_signal_connect_data(
        instance, signal, G_CALLBACK(+[](Args... args, gpointer data) -> R {
          auto& handler = *static_cast<Handler<F>*>(data);
          if constexpr (std::is_void_v<R>)
            guard_c_entry(handler.where.c_str(), [&] { handler.callable(args...); });
          else
            return guard_c_entry(handler.where.c_str(), R{}, [&] { return handler.callable(args...); });
        }),
        owned, [](gpointer data, GClosure*) { delete static_cast<Handler<F>*>(data); }, flags);
  }

  template <typename F>
  static gulong connect_once(gpointer instance, const char* signal, F callable) {
    auto id = std::make_shared<gulong>(0);
    *id = connect(
        instance, signal,
        [instance, id, callable = std::move(callable)](Args... args) mutable -> R {
          // Disconnecting destroys this closure: what outlives it is copied out first.
          const gulong handler = *id;
          if constexpr (std::is_void_v<R>) {
            callable(args...);
            g_signal_handler_disconnect(instance, handler);
          } else {
            R result = callable(args...);
            g_signal_handler_disconnect(instance, handler);
            return result;
          }
        },
        GConnectFlags{});
    return *id;
  }
};

template <typename Signature, typename F>
gulong connect_signal(gpointer instance, const char* signal, F callable) {
  return SignalConnector<Signature>::connect(instance, signal, std::move(callable), GConnectFlags{});
}

// For the first emission only: `callable` is disconnected, and destroyed with what it holds,
// right after it has run.
template <typename Signature, typename F>
gulong connect_signal_once(gpointer instance, const char* signal, F callable) {
  return SignalConnector<Signature>::connect_once(instance, signal, std::move(callable));
}

// Runs after the signal's default handler instead of before it.
template <typename Signature, typename F>
gulong connect_signal_after(gpointer instance, const char* signal, F callable) {
  return SignalConnector<Signature>::connect(instance, signal, std::move(callable), G_CONNECT_AFTER);
}

}  // namespace shell
