#define G_LOG_DOMAIN "single-instance"

#include "shell/facilities/single_instance/name_owner.h"

#include <future>
#include <string_view>
#include <utility>

#include "shell/core/c_entry.h"
#include "shell/core/gobject_ref.h"
#include "shell/core/session_bus.h"

namespace shell::single_instance {
namespace {

GVariant* call_bus(GDBusConnection* connection, const char* method, GVariant* parameters,
                   const GVariantType* reply_type, GError** error) {
  return g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", method, parameters, reply_type, G_DBUS_CALL_FLAGS_NONE, -1,
                                     nullptr, error);
}

NameOwner::Outcome request_name(GDBusConnection* connection, const std::string& bus_name) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(GVariant) reply =
      call_bus(connection, "RequestName", g_variant_new("(su)", bus_name.c_str(), kRequestNameFlags),
               G_VARIANT_TYPE("(u)"), &error);
  if (!reply) return {NameOwner::Claim::Unavailable, error->message};

  guint32 answer = 0;
  g_variant_get(reply, "(u)", &answer);
  if (answer == kNamePrimaryOwner) return {NameOwner::Claim::Granted, {}};
  if (answer == kNameExists) return {NameOwner::Claim::Taken, {}};
  return {NameOwner::Claim::Unavailable, "the bus answered RequestName with " + std::to_string(answer)};
}

// The connection of one claim and what it serves, torn down in the right order.
struct Served {
  GRef<GDBusConnection> connection;
  guint registration = 0;

  Served() = default;
  Served(const Served&) = delete;
  Served& operator=(const Served&) = delete;
  ~Served() { close(); }

  void close() {
    if (registration) g_dbus_connection_unregister_object(connection.get(), std::exchange(registration, 0u));
    if (connection) g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
    connection.reset();
  }
};

}  // namespace

NameOwner::NameOwner(OnCall on_call)
    : on_call_(std::move(on_call)), context_(g_main_context_new()), loop_(g_main_loop_new(context_.get(), FALSE)) {}

NameOwner::~NameOwner() { release(); }

NameOwner::Outcome NameOwner::claim(const std::string& address, const std::string& bus_name,
                                    const std::string& object_path) {
  std::promise<Outcome> answered;
  auto outcome = answered.get_future();

  thread_ = std::thread([this, address, bus_name, object_path, answered = std::move(answered)]() mutable {
    // Everything the connection dispatches, the method calls included, goes to this
    // thread's context from here on.
    g_main_context_push_thread_default(context_.get());
    {
      Served served;
      Outcome result;
      g_autoptr(GError) error = nullptr;
      served.connection = GRef<GDBusConnection>::adopt(g_dbus_connection_new_for_address_sync(
          address.c_str(), kSessionBusConnectionFlags, nullptr, nullptr, &error));
      if (served.connection) {
        // Served before the name is asked for: a copy that sees the name taken may call at once.
        static const GDBusInterfaceVTable vtable = {&NameOwner::handle_call, nullptr, nullptr, {}};
        g_autoptr(GDBusNodeInfo) node = g_dbus_node_info_new_for_xml(kIntrospectionXml, nullptr);
        served.registration = g_dbus_connection_register_object(served.connection.get(), object_path.c_str(),
                                                                node->interfaces[0], &vtable, this, nullptr, &error);
      }
      if (served.registration)
        result = request_name(served.connection.get(), bus_name);
      else
        result = {Claim::Unavailable, error ? error->message : "no connection"};

      const bool granted = result.claim == Claim::Granted;
      if (granted) {
        answered.set_value(std::move(result));
        g_main_loop_run(loop_.get());
        // Waiting for the bus's answer: once it has come, a new start becomes the first copy
        // instead of calling this one, which is going away.
        // The outcome does not matter: the process is going away either way.
        [[maybe_unused]] g_autoptr(GVariant) released =
            call_bus(served.connection.get(), "ReleaseName", g_variant_new("(s)", bus_name.c_str()), nullptr, nullptr);
      } else {
        // Close before answering: the caller goes on to open a connection of its own.
        served.close();
        answered.set_value(std::move(result));
      }
    }
    g_main_context_pop_thread_default(context_.get());
  });

  Outcome result = outcome.get();
  if (result.claim != Claim::Granted) thread_.join();
  return result;
}

void NameOwner::release() {
  if (!thread_.joinable()) return;
  // An idle source, not g_main_loop_quit from here: it runs after the calls already queued
  // on the context, and cannot be lost if the loop has not started turning yet.
  g_autoptr(GSource) stop = g_idle_source_new();
  g_source_set_callback(
      stop,
      [](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      },
      loop_.get(), nullptr);
  g_source_attach(stop, context_.get());
  thread_.join();
}

void NameOwner::handle_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method_name,
                            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
  // GDBus checks the body against the introspection data before this runs; the check here
  // keeps the callback safe should that ever let something else through. The invocation is
  // ours to answer exactly once, and no exception may leave this C callback.
  enum class Outcome { Served, Refused, Failed };
  const Outcome outcome = guard_c_entry("the hand-off's method handler", Outcome::Failed, [&] {
    auto handoff = decode_handoff(parameters);
    if (!handoff || std::string_view(method_name) != kMethod) return Outcome::Refused;
    static_cast<NameOwner*>(self)->on_call_(std::move(*handoff));
    return Outcome::Served;
  });
  if (outcome == Outcome::Failed) {
    g_dbus_method_invocation_return_error_literal(invocation, G_DBUS_ERROR, G_DBUS_ERROR_FAILED,
                                                  "the running instance could not take the call");
    return;
  }
  if (outcome == Outcome::Refused) {
    g_dbus_method_invocation_return_error_literal(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                                  "ExecuteCallback takes an array of strings and a string");
    return;
  }
  // Sends nothing when the caller asked for no reply.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

}  // namespace shell::single_instance
