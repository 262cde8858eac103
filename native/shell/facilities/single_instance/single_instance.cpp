#define G_LOG_DOMAIN "single-instance"

#include "shell/facilities/single_instance/single_instance.h"

#include <gio/gio.h>

#include <cstdio>
#include <system_error>

#include "shell/app/app.h"
#include "shell/core/gobject_ref.h"
#include "shell/core/session_bus.h"
#include "shell/facilities/single_instance/contract.h"
#include "shell/facilities/single_instance/name_owner.h"
#include "shell/facilities/single_instance/own_process.h"

namespace shell {
namespace {

using single_instance::NameOwner;

Status check_names(const std::string& bus_name, const std::string& object_path) {
  if (!g_dbus_is_name(bus_name.c_str()) || g_dbus_is_unique_name(bus_name.c_str()))
    return fail("not a valid well-known bus name: " + bus_name);
  if (!g_variant_is_object_path(object_path.c_str())) return fail("not a valid object path: " + object_path);
  return {};
}

// A running copy that has not answered by then is hung (stopped, deadlocked, or a process
// that took the name and serves nothing); this copy stops instead of waiting with no window.
constexpr int kForwardLimitMs = 10'000;

// A later copy's whole job: tell the running copy about itself and wait for its answer.
Status hand_off(const std::string& address, const std::string& bus_name, const std::string& object_path) {
  g_autoptr(GError) error = nullptr;
  const auto connection = GRef<GDBusConnection>::adopt(
      g_dbus_connection_new_for_address_sync(address.c_str(), kSessionBusConnectionFlags, nullptr, nullptr, &error));
  if (!connection) return fail(error->message);

  const single_instance::Handoff handoff{single_instance::own_arguments(), single_instance::own_working_directory(),
                                         single_instance::own_startup_id()};
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      connection.get(), bus_name.c_str(), object_path.c_str(), std::string(single_instance::kInterface).c_str(),
      std::string(single_instance::kMethod).c_str(), single_instance::encode_handoff(handoff), nullptr,
      G_DBUS_CALL_FLAGS_NONE, kForwardLimitMs, nullptr, &error);
  if (!reply) return fail(std::string("failed to forward arguments to the running instance: ") + error->message);
  g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
  return {};
}

}  // namespace

SingleInstance::SingleInstance(Callback callback) : callback_(std::move(callback)) {}

SingleInstance::~SingleInstance() = default;

Status SingleInstance::setup(const AppHandle& app) {
  const std::string bus_name = single_instance::bus_name_for(app.context().config->identity.identifier);
  const std::string object_path = single_instance::object_path_for(bus_name);
  const std::string address = session_bus_address();

  {
    g_autoptr(GError) error = nullptr;
    if (!g_dbus_is_supported_address(address.c_str(), &error)) {
      g_debug("session bus address unusable (%s); launching normally, without hand-off", error->message);
      return {};
    }
  }
  if (Status names = check_names(bus_name, object_path); !names.has_value()) return names;

  // The owner holds a clone of the handle until the exit event, so the callback can reach
  // the application for as long as calls are served.
  auto owner = std::make_unique<NameOwner>([callback = callback_, app](single_instance::Handoff handoff) {
    callback(app, std::move(handoff.argv), std::move(handoff.cwd), std::move(handoff.startup_id));
  });
  NameOwner::Outcome outcome;
  try {
    outcome = owner->claim(address, bus_name, object_path);
  } catch (const std::system_error& e) {  // no thread to serve from: as good as no bus
    outcome = {NameOwner::Claim::Unavailable, e.what()};
  }
  switch (outcome.claim) {
    case NameOwner::Claim::Granted:
      owner_ = std::move(owner);
      return {};
    case NameOwner::Claim::Unavailable:
      g_debug("session bus unavailable (%s); launching normally, without hand-off", outcome.error.c_str());
      return {};
    case NameOwner::Claim::Taken:
      break;
  }
  owner.reset();

  if (Status forwarded = hand_off(address, bus_name, object_path); !forwarded.has_value()) return forwarded;
  // Handed over: this copy has no window and nothing to save, and the facilities after this
  // one are never set up.
  std::fflush(nullptr);
  std::exit(0);
}

void SingleInstance::exiting(const AppHandle&) {
  if (!owner_) return;
  owner_->release();
  owner_.reset();
}

}  // namespace shell
