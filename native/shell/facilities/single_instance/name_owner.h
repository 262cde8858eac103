#pragma once

#include <glib.h>

#include <functional>
#include <string>
#include <thread>

#include "shell/core/gobject_ref.h"
#include "shell/facilities/single_instance/contract.h"

namespace shell::single_instance {

// The first copy's side of the hand-off. Its connection lives on a thread of its own with a
// main context of its own, so a later copy is answered even while the main thread is busy
// (or not yet running its loop), one call at a time.
class NameOwner {
 public:
  // Runs on the owner's thread for every well-formed call, before the caller is answered.
  using OnCall = std::function<void(Handoff)>;

  enum class Claim {
    Granted,      // this copy owns the name and serves the object
    Taken,        // another copy owns it
    Unavailable,  // no bus to talk to, or it would not give an answer
  };
  struct Outcome {
    Claim claim = Claim::Unavailable;
    std::string error;  // why, for Unavailable
  };

  explicit NameOwner(OnCall on_call);
  ~NameOwner();  // release()
  NameOwner(const NameOwner&) = delete;
  NameOwner& operator=(const NameOwner&) = delete;

  // Connects to `address`, serves the object at `object_path` and asks for `bus_name`.
  // Returns once the bus has answered; only a granted name keeps the thread running.
  Outcome claim(const std::string& address, const std::string& bus_name, const std::string& object_path);

  // Gives the name back and waits for the bus to take it, then stops serving and joins the
  // thread. Calls already received are answered first. Does nothing once done.
  void release();

 private:
  static void handle_call(GDBusConnection*, const gchar* sender, const gchar* object_path, const gchar* interface_name,
                          const gchar* method_name, GVariant* parameters, GDBusMethodInvocation* invocation,
                          gpointer self);

  OnCall on_call_;
  GOwned<GMainContext, g_main_context_unref> context_;
  GOwned<GMainLoop, g_main_loop_unref> loop_;
  std::thread thread_;
};

}  // namespace shell::single_instance
