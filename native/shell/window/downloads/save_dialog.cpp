/*
 * Asks for a save path through GTK's native file chooser. The call returns once the dialog is
 * shown; the answer comes later, from the response signal, and is empty unless the user accepts a
 * file.
 */
#include "shell/window/downloads/save_dialog.h"

#include <memory>

#include "shell/core/gobject_ref.h"
#include "shell/core/main_thread.h"
#include "shell/core/signal.h"

namespace shell {

std::string download_folder() {
  // Null when no download folder is configured, and a configured one may not exist; both cases
  // fall back to the home folder.
  const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (downloads && g_file_test(downloads, G_FILE_TEST_IS_DIR)) return downloads;
  return g_get_home_dir();
}

void ask_where_to_save(GtkWindow* parent, const SaveQuestion& question,
                       std::function<void(std::optional<std::string> path)> answer) {
  assert_main_thread();
  auto dialog = GRef<GtkFileChooserNative>::adopt(
      gtk_file_chooser_native_new(question.title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr));
  auto* chooser = GTK_FILE_CHOOSER(dialog.get());
  // PartialFile::commit replaces an existing file without asking, so the question is put here.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_current_folder(chooser, question.folder.c_str());
  gtk_file_chooser_set_current_name(chooser, question.name.c_str());
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog.get()), TRUE);

  // The handler holds the dialog's last reference until it has answered; it lets go of it on
  // the loop's next turn, outside the dialog's own signal.
  auto held = std::make_shared<GRef<GtkFileChooserNative>>(dialog);
  connect_signal<void(GtkNativeDialog*, gint)>(
      dialog.get(), "response", [held, answer = std::move(answer)](GtkNativeDialog* native, gint response) {
        std::optional<std::string> path;
        if (response == GTK_RESPONSE_ACCEPT) {
          g_autofree gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native));
          if (chosen) path = chosen;
        }
        // The dialog owns this handler and the handler's held reference owns the dialog; moving
        // the reference out breaks that cycle, without which neither would be freed.
        post_to_main([dialog = std::move(*held)] {});
        answer(std::move(path));
      });
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog.get()));
}

}  // namespace shell
