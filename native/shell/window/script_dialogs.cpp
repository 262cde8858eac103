#include "shell/window/script_dialogs.h"

#include <memory>

#include "shell/core/signal.h"

namespace shell {
namespace {

constexpr int kMinimumWidth = 360;

// The page waits until its dialog is closed; closing it, whatever became of the window,
// lets the page go on.
struct CloseAndRelease {
  void operator()(WebKitScriptDialog* dialog) const {
    webkit_script_dialog_close(dialog);
    webkit_script_dialog_unref(dialog);
  }
};
using PendingDialog = std::unique_ptr<WebKitScriptDialog, CloseAndRelease>;

GtkWidget* prompt_field(GtkMessageDialog* box, WebKitScriptDialog* dialog) {
  GtkWidget* field = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(field), webkit_script_dialog_prompt_get_default_text(dialog));
  gtk_entry_set_activates_default(GTK_ENTRY(field), TRUE);
  gtk_box_pack_end(GTK_BOX(gtk_message_dialog_get_message_area(box)), field, FALSE, FALSE, 0);
  gtk_widget_show(field);
  return field;
}

void show_dialog(GtkWindow* window, const std::string& title, WebKitScriptDialog* dialog) {
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  const bool alert = type == WEBKIT_SCRIPT_DIALOG_ALERT;
  GtkWidget* box = gtk_message_dialog_new(
      window, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      alert ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION, alert ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL, "%s",
      webkit_script_dialog_get_message(dialog));
  gtk_window_set_title(GTK_WINDOW(box), title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(box), kMinimumWidth, -1);  // room for the title
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  GtkWidget* field = type == WEBKIT_SCRIPT_DIALOG_PROMPT ? prompt_field(GTK_MESSAGE_DIALOG(box), dialog) : nullptr;

  // The answer is owned by the dialog's handler and goes with the dialog, answered or not.
  PendingDialog pending(webkit_script_dialog_ref(dialog));
  connect_signal<void(GtkDialog*, gint)>(
      box, "response", [pending = std::move(pending), field, type](GtkDialog* answered, gint response) {
        const bool ok = response == GTK_RESPONSE_OK;
        if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM) webkit_script_dialog_confirm_set_confirmed(pending.get(), ok);
        // A prompt left without OK gives the page null.
        if (type == WEBKIT_SCRIPT_DIALOG_PROMPT && ok)
          webkit_script_dialog_prompt_set_text(pending.get(), gtk_entry_get_text(GTK_ENTRY(field)));
        gtk_widget_destroy(GTK_WIDGET(answered));  // ends this handler's life: nothing after it
      });
  gtk_widget_show(box);
}

}  // namespace

void attach_script_dialogs(GtkWindow* window, WebKitWebView* web_view, std::string title) {
  connect_signal<gboolean(WebKitWebView*, WebKitScriptDialog*)>(
      web_view, "script-dialog",
      [window, title = std::move(title)](WebKitWebView*, WebKitScriptDialog* dialog) -> gboolean {
        if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) return FALSE;
        show_dialog(window, title, dialog);
        return TRUE;
      });
}

}  // namespace shell
