/*
 * Keeps the user's notification answers in the settings and passes them on to the app. The stored
 * form is one JSON object, origin to boolean, which read_answers and write_answers must agree on.
 * A new answer is stored first, then the app gets the full lists rebuilt from the same map.
 */
#include "src/main_window/notifications.h"

namespace qiro {
namespace {

std::optional<NotificationAnswers> read_answers(const nlohmann::json& member) {
  // Only a member of the wrong shape fails as a whole; a bad entry is just skipped, so {"a": true,
  // "b": 1} gives a alone.
  if (!member.is_object()) return std::nullopt;
  NotificationAnswers answers;
  // An answer that does not read (another version's, a hand edit) is no answer: the question
  // comes again.
  for (const auto& [origin, allowed] : member.items())
    if (allowed.is_boolean()) answers[origin] = allowed.get<bool>();
  return answers;
}

nlohmann::json write_answers(const NotificationAnswers& answers) {
  // Starts as an object because a default json value is null: with no answers that would be
  // written as null, which read_answers rejects.
  nlohmann::json member = nlohmann::json::object();
  for (const auto& [origin, allowed] : answers) member[origin] = allowed;
  return member;
}

}  // namespace

const shell::storage::Setting<NotificationAnswers> kNotificationAnswers{
    "notifications", {}, read_answers, write_answers};

shell::NotificationOrigins notification_origins(const NotificationAnswers& answers) {
  shell::NotificationOrigins origins;
  // An origin goes into exactly one of the two lists, in the map's sorted order.
  for (const auto& [origin, allowed] : answers) (allowed ? origins.allowed : origins.denied).push_back(origin);
  return origins;
}

shell::PermissionTexts notification_texts(bool russian) {
  if (russian) return {"GemLot хочет показывать уведомления", "Разрешить", "Запретить"};
  return shell::PermissionTexts::english("GemLot");
}

void serve_notification_answers(const shell::AppHandle& app, shell::storage::Settings& settings) {
  app.set_notification_origins(notification_origins(settings.get(kNotificationAnswers)));
}

std::optional<bool> kept_notification_answer(const shell::storage::Settings& settings, const std::string& origin) {
  const NotificationAnswers answers = settings.get(kNotificationAnswers);
  const auto found = answers.find(origin);
  // No entry is different from a kept false: permission_policy asks the user for the first and
  // denies the second.
  if (found == answers.end()) return std::nullopt;
  return found->second;
}

void keep_notification_answer(const shell::AppHandle& app, shell::storage::Settings& settings,
                              const std::string& origin, bool allowed) {
  // The setting holds the whole map, so the other origins' answers are read first and written back
  // with the new one.
  NotificationAnswers answers = settings.get(kNotificationAnswers);
  answers[origin] = allowed;
  settings.set(kNotificationAnswers, answers);
  app.set_notification_origins(notification_origins(answers));
}

}  // namespace qiro
