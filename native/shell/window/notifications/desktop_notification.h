#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace shell {

// What the desktop's notification service numbers a notification it shows; 0 is none.
using DesktopNotificationId = std::uint32_t;

struct DesktopNotification {
  std::string title;
  std::string body;
  std::string action_label;      // none when empty
  std::function<void()> action;  // run when the user picks the action, or clicks without `clicked`
  // A click on the notification itself. `activation` is the service's startup id for the window
  // the click brings forward (empty when it gave none).
  std::function<void(const std::string& activation)> clicked;
  // The notification went by other means than close_desktop_notification: the user dismissed
  // it, or it expired.
  std::function<void()> dismissed;
  DesktopNotificationId replaces = 0;  // shown in place of this one, when it is still there
};

struct DeliveryReport {
  // Once the service has shown it.
  std::function<void(DesktopNotificationId)> delivered;
  // Instead, when there is no service: no session bus, no service, or no answer within five
  // seconds.
  std::function<void()> undelivered;
};

// Shows `notification` through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), with the program's name and icon and its
// desktop entry as the hint. Main thread only.
void notify_desktop(DesktopNotification notification, DeliveryReport report);
void notify_desktop(DesktopNotification notification, std::function<void()> undelivered);

// Takes a shown notification off the desktop; none of its callbacks runs after this.
void close_desktop_notification(DesktopNotificationId id);

}  // namespace shell
