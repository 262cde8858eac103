#include "src/main_window/main_window.h"

#include <string>

#include "shell/core/fatal.h"
#include "shell/facilities/settings/settings_facility.h"
#include "src/main_window/downloads.h"
#include "src/main_window/media.h"
#include "src/main_window/notes.h"
#include "src/main_window/notifications.h"
#include "src/main_window/site_document.h"
#include "src/navigation/hand_out.h"
#include "src/navigation/hooks.h"
#include "src/recovery/recovery_hooks.h"
#include "src/site/site_url.h"

namespace qiro {
namespace {

const shell::WindowEntry* find_entry(const shell::AppConfig& config, std::string_view label) {
  for (const auto& entry : config.windows)
    if (entry.label == label) return &entry;
  return nullptr;
}

// The question when a game page asks to stay as the window closes.
shell::CloseTexts close_texts(bool russian) {
  if (russian) return {"Выйти из игры?", "Остаться", "Выйти"};
  shell::CloseTexts texts = shell::CloseTexts::english();
  texts.question = "Leave the game?";
  return texts;
}

// The window's title is exactly the page's. A page without one gives the window the title it
// started with, the program's name: a window without a title is listed by the desktop as a
// blank entry, which the player cannot tell from a stray window.
void show_document_title(const shell::WindowHandle& window, const std::string& title) {
  window.set_title(title.empty() ? std::string(window.entry().title) : title);
}

shell::FindBarTexts find_bar_texts(bool russian) {
  if (!russian) return shell::FindBarTexts::english();
  return {"Найти на странице", "Поиск", "Очистить", "из"};
}

}  // namespace

shell::Status create_main_window(const shell::AppHandle& app) {
  const auto& config = *app.context().config;
  const shell::WindowEntry* entry = find_entry(config, kMainWindowLabel);
  if (!entry) shell::fatal("в " + std::string(config.source_name) + " нет окна main");

  const bool russian = russian_locale();
  auto on_site = std::make_shared<std::atomic<bool>>(false);
  auto hand_out = navigation::HandOut::create(app);
  // What the window refuses a page is told once per page and kind, over the page.
  auto refusals = std::make_shared<navigation::RefusalNotices>();
  const navigation::TellRefusal tell = refusal_notice(refusals, refusal_texts(russian));
  shell::WebViewHooks hooks;
  hooks.navigation = navigation::navigation_hook(hand_out, tell);
  hooks.new_window =
      navigation::new_window_hook([app](const url::Url& page) { navigate_main_window(app, page); }, hand_out, tell);
  hooks.title_changed = show_document_title;
  hooks.document_committed = [keep_on_site = committed_document_hook(on_site), refusals](
                                 const shell::WindowHandle& window, std::string_view address) {
    keep_on_site(window, address);
    refusals->new_page();
  };
  // The question about notifications comes once: the answer is kept, and every page learns it
  // as it loads.
  auto* settings_facility = app.facility<shell::SettingsFacility>();
  if (!settings_facility) shell::fatal("the main window needs the settings facility");
  shell::storage::Settings& settings = settings_facility->settings();
  const std::string site_origin(site::SITE_URL->origin().serialization());
  serve_notification_answers(app, settings);
  hooks.permission =
      permission_hook(on_site, [&settings, site_origin] { return kept_notification_answer(settings, site_origin); });
  hooks.permission_answered = [app, &settings, site_origin](const shell::WindowHandle&, shell::PermissionKind kind,
                                                            bool allowed) {
    if (kind == shell::PermissionKind::Notifications) keep_notification_answer(app, settings, site_origin, allowed);
  };
  hooks.permission_texts = notification_texts(russian);
  hooks.download = [tell](const shell::WindowHandle& window, const shell::DownloadStart& start) {
    const shell::DownloadAnswer answer = download_policy(start);
    if (answer == shell::DownloadAnswer::Refuse) tell(window, navigation::Refusal::UnaskedDownload);
    return answer;
  };
  hooks.download_texts = download_texts(russian);
  hooks.find_bar_texts = find_bar_texts(russian);
  hooks.note_texts = note_texts(russian);
  hooks.link_note = [russian](const url::Url& link) { return link_note_text(link, *site::SITE_URL, russian); };
  hooks.shows_load_progress = [](const url::Url& target) { return shows_load_progress(target, *site::SITE_URL); };
  hooks.close_texts = close_texts(russian);
  hooks.load_failed = recovery::load_failed_hook();
  hooks.web_process_ended = recovery::web_process_ended_hook();

  auto window = app.create_window(*entry, std::move(hooks));
  if (!window.has_value()) return shell::fail(window.error().message);
  enable_media(window.value());
  return {};
}

void focus_main_window(const shell::AppHandle& app, std::string startup_id) {
  const auto window = app.window(kMainWindowLabel);
  if (!window) return;
  window->unminimize();
  window->show();
  window->set_focus(std::move(startup_id));
}

void navigate_main_window(const shell::AppHandle& app, const url::Url& target) {
  if (auto window = app.window(kMainWindowLabel)) window->navigate(target.href());
}

}  // namespace qiro
