#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

namespace shell {

// The origins whose pages may, and may not, show notifications without asking. Every web
// process is told them as it starts, so a page's Notification.permission says so from its
// first script on; a process already running learnt of each answer when it was given.
struct NotificationOrigins {
  std::vector<std::string> allowed;  // serialised origins, "https://example.com"
  std::vector<std::string> denied;
};

// Tells every web process `context` starts what `origins` holds at that moment. Main thread
// only, as are changes to `origins`.
void serve_notification_origins(WebKitWebContext* context, std::shared_ptr<const NotificationOrigins> origins);
// Tells the processes `context` starts from now on, at once (a process about to start may not
// ask again).
void apply_notification_origins(WebKitWebContext* context, const NotificationOrigins& origins);

// WebKit (2.50) tells a new web process only of the allowed origins: a page of a denied one
// reads Notification.permission as "default" until it asks (and is refused, without a
// question, by the permission policy). This has the pages of `content`'s web view read
// "denied" from their first script on instead; it replaces what an earlier call put there.
void mark_denied_origins(WebKitUserContentManager* content, const NotificationOrigins& origins);

}  // namespace shell
