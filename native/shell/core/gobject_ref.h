#pragma once

#include <glib-object.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace shell {

// The two ways our code owns what GLib, GTK and WebKit hand out: GRef for a GObject and GOwned
// for any other value kept beyond a scope; within one scope, GLib's own g_autoptr and
// g_autofree. No code pairs a ref with an unref, or a new with a free, by hand.

// Owns one reference to a GObject. Copying takes another reference, destruction drops it,
// so no code outside this class pairs g_object_ref with g_object_unref by hand.
template <typename T>
class GRef {
 public:
  GRef() = default;
  GRef(std::nullptr_t) {}

  // Takes over a reference the caller already owns (a "transfer full" return value).
  static GRef adopt(T* object) { return GRef(object); }
  // Adds a reference of our own to a borrowed object ("transfer none").
  static GRef retain(T* object) {
    if (object) g_object_ref(object);
    return GRef(object);
  }

  GRef(const GRef& other) : object_(other.object_) {
    if (object_) g_object_ref(object_);
  }
  GRef(GRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GRef& operator=(GRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~GRef() {
    if (object_) g_object_unref(object_);
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() { GRef().swap(*this); }
  void swap(GRef& other) noexcept { std::swap(object_, other.object_); }

 private:
  explicit GRef(T* object) : object_(object) {}
  T* object_ = nullptr;
};

// Owns a GLib or WebKit value that is no GObject (a GMainLoop, a WebKitScriptDialog) beyond a
// scope, which g_autoptr cannot: a member, a capture. `Release` is the value's own unref or
// free function: `GOwned<GMainLoop, g_main_loop_unref>`.
template <typename T, void (*Release)(T*)>
using GOwned = std::unique_ptr<T, std::integral_constant<void (*)(T*), Release>>;

}  // namespace shell
