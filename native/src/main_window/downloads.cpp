/*
 * Decides whether a download may go ahead and chooses the language of the words shown with it.
 */
#include "src/main_window/downloads.h"

#include <glib.h>

#include <cstdio>
#include <string>

namespace qiro {

shell::DownloadAnswer download_policy(const shell::DownloadStart& start) {
  if (start.by_user) return shell::DownloadAnswer::Ask;
  const std::string line = "загрузка отклонена: её начал не пользователь: " + start.url + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return shell::DownloadAnswer::Refuse;
}

shell::DownloadTexts download_texts(bool russian) {
  if (!russian) return shell::DownloadTexts::english();
  return {"Сохранить файл",
          "Файл сохранён",
          "Файл не загружен",
          "Открыть папку",
          "Отмена",
          "из",
          ",",
          {"Б", "кБ", "МБ", "ГБ", "ТБ"}};
}

bool russian_locale() {
  // GLib lists the languages by preference; only the first counts, so Russian further down does
  // not.
  const gchar* const* names = g_get_language_names();
  const std::string first = names && names[0] ? names[0] : "";
  // After "ru" the name must end or go on with a separator: "ru" and "ru_RU.UTF-8" pass, "rue"
  // does not.
  return first.rfind("ru", 0) == 0 && (first.size() == 2 || first.find_first_of("_.@") == 2);
}

}  // namespace qiro
