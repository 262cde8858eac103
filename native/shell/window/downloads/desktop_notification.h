#pragma once

#include <functional>
#include <string>

namespace shell {

struct DesktopNotification {
  std::string title;
  std::string body;
  std::string action_label;      // none when empty
  std::function<void()> action;  // run when the user picks the action or clicks the notification
};

// Shows `notification` through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). `undelivered` runs instead when there
// is none: no session bus, no service, or no answer within five seconds. Main thread only.
void notify_desktop(DesktopNotification notification, std::function<void()> undelivered);

}  // namespace shell
