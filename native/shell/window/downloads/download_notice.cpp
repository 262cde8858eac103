/*
 * Builds the message for a download's end from its outcome and the file's base name. Both outcomes
 * go through tell, which tries a desktop notification first and falls back to a bar in the window
 * with the same words and action.
 */
#include "shell/window/downloads/download_notice.h"

#include <gio/gio.h>

#include "shell/core/gobject_ref.h"
#include "shell/window/downloads/file_name.h"
#include "shell/window/notice_bar.h"
#include "shell/window/notifications/desktop_notification.h"

namespace shell::detail {
namespace {

// The folder in the user's file manager (the desktop's default program for folders).
void open_folder(const std::string& folder) {
  // Null for a path that is not absolute; then nothing is opened.
  g_autofree gchar* uri = g_filename_to_uri(folder.c_str(), nullptr, nullptr);
  if (!uri) return;
  GdkDisplay* display = gdk_display_get_default();
  auto launch = display
                    ? GRef<GAppLaunchContext>::adopt(G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)))
                    : GRef<GAppLaunchContext>();
  // Nothing to do when it fails: the notice has gone, and the file is where it said.
  g_app_info_launch_default_for_uri_async(uri, launch.get(), nullptr, nullptr, nullptr);
}

void tell(const std::weak_ptr<WindowInstance>& window, NoticeKind kind, const std::string& title,
          const std::string& name, const std::string& action_label, const std::function<void()>& action) {
  DesktopNotification notification{title, name, action_label, action};
  // This may run seconds after tell has returned, so it holds copies of the strings and the
  // action. The window is held weakly: if it has closed meanwhile, no bar is shown.
  notify_desktop(std::move(notification), [=] {
    const auto shown = window.lock();
    if (!shown || !shown->web_view) return;
    show_notice_bar(shown->web_view, kind, title + ": " + name, action_label, action);
  });
}

}  // namespace

void tell_download_saved(const std::weak_ptr<WindowInstance>& window, const DownloadTexts& texts,
                         const std::string& path) {
  // The action can run long after this buffer is freed, so the lambda below keeps its own string.
  g_autofree gchar* folder = g_path_get_dirname(path.c_str());
  tell(window, NoticeKind::Info, texts.saved, base_name(path), texts.open_folder,
       [folder = std::string(folder)] { open_folder(folder); });
}

void tell_download_failed(const std::weak_ptr<WindowInstance>& window, const DownloadTexts& texts,
                          const std::string& path) {
  // An empty label means the notice offers no action.
  tell(window, NoticeKind::Error, texts.failed, base_name(path), "", nullptr);
}

}  // namespace shell::detail
