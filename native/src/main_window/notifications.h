#pragma once

#include <map>
#include <optional>
#include <string>

#include "shell/app/app.h"
#include "shell/storage/settings.h"
#include "shell/window/notifications/notification_origins.h"
#include "shell/window/permission_prompt.h"

namespace qiro {

// The user's answers to the window's question whether a site may show notifications: the
// site's serialised origin, and true for Allow. Kept by origin, so that an answer given to one
// site never reaches a build of the program that shows another.
using NotificationAnswers = std::map<std::string, bool>;

extern const shell::storage::Setting<NotificationAnswers> kNotificationAnswers;

shell::NotificationOrigins notification_origins(const NotificationAnswers& answers);

// The question's words: Russian, English on systems whose language is not.
shell::PermissionTexts notification_texts(bool russian);

// Gives every web process the answers kept so far, and keeps each new one: the question about
// an origin comes only once. `settings` is the program's settings facility's, which outlives
// every window.
void serve_notification_answers(const shell::AppHandle& app, shell::storage::Settings& settings);
// The answer kept for `origin`; none before the user was asked.
std::optional<bool> kept_notification_answer(const shell::storage::Settings& settings, const std::string& origin);
void keep_notification_answer(const shell::AppHandle& app, shell::storage::Settings& settings,
                              const std::string& origin, bool allowed);

}  // namespace qiro
