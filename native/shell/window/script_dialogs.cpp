#include "shell/window/script_dialogs.h"

#include "shell/core/gobject_ref.h"
#include "shell/core/signal.h"

namespace shell {
namespace {

constexpr int kMinimumWidth = 360;

// A dialog the page waits for until it is closed: closed when this goes, answered or not and
// whatever became of the window, so the page goes on.
class PendingDialog {
 public:
  explicit PendingDialog(WebKitScriptDialog* dialog) : dialog_(webkit_script_dialog_ref(dialog)) {}
  PendingDialog(PendingDialog&&) noexcept = default;
  PendingDialog& operator=(PendingDialog&&) = delete;
  ~PendingDialog() {
    if (dialog_) webkit_script_dialog_close(dialog_.get());
  }

  WebKitScriptDialog* get() const { return dialog_.get(); }

 private:
  GOwned<WebKitScriptDialog, webkit_script_dialog_unref> dialog_;
};

GtkWidget* prompt_field(GtkMessageDialog* box, WebKitScriptDialog* dialog) {
  GtkWidget* field = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(field), webkit_script_dialog_prompt_get_default_text(dialog));
  gtk_entry_set_activates_default(GTK_ENTRY(field), TRUE);
  gtk_box_pack_end(GTK_BOX(gtk_message_dialog_get_message_area(box)), field, FALSE, FALSE, 0);
  gtk_widget_show(field);
  return field;
}

// A dialog of the window, not of the page: modal to it and titled as it is.
GtkWidget* window_dialog(GtkWindow* window, const std::string& title, GtkMessageType type, GtkButtonsType buttons,
                         const char* message) {
  GtkWidget* box =
      gtk_message_dialog_new(window, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                             type, buttons, "%s", message);
  gtk_window_set_title(GTK_WINDOW(box), title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(box), kMinimumWidth, -1);  // room for the title
  return box;
}

void show_dialog(GtkWindow* window, const std::string& title, WebKitScriptDialog* dialog) {
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  const bool alert = type == WEBKIT_SCRIPT_DIALOG_ALERT;
  GtkWidget* box =
      window_dialog(window, title, alert ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION,
                    alert ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL, webkit_script_dialog_get_message(dialog));
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  GtkWidget* field = type == WEBKIT_SCRIPT_DIALOG_PROMPT ? prompt_field(GTK_MESSAGE_DIALOG(box), dialog) : nullptr;

  // The answer is owned by the dialog's handler and goes with the dialog, answered or not.
  PendingDialog pending(dialog);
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

void attach_script_dialogs(GtkWindow* window, WebViewEvents& events, std::string title) {
  events.handle_script_dialogs([window, title = std::move(title)](WebKitScriptDialog* dialog) {
    show_dialog(window, title, dialog);
    return true;
  });
}

GtkWidget* ask_whether_to_leave(GtkWindow* window, const std::string& title, const CloseTexts& texts,
                                WebKitScriptDialog* dialog, std::function<void(bool leave)> answered) {
  GtkWidget* box = window_dialog(window, title, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, texts.question.c_str());
  gtk_dialog_add_buttons(GTK_DIALOG(box), texts.stay.c_str(), GTK_RESPONSE_CANCEL, texts.leave.c_str(),
                         GTK_RESPONSE_ACCEPT, nullptr);
  // As the page's confirm: Enter says yes to the question, Escape no.
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_ACCEPT);

  PendingDialog pending(dialog);
  connect_signal<void(GtkDialog*, gint)>(
      box, "response", [pending = std::move(pending), answered = std::move(answered)](GtkDialog* asked, gint response) {
        const bool leave = response == GTK_RESPONSE_ACCEPT;
        webkit_script_dialog_confirm_set_confirmed(pending.get(), leave);
        // The window knows what it waits for before the page can answer it.
        answered(leave);
        gtk_widget_destroy(GTK_WIDGET(asked));  // ends this handler's life: nothing after it
      });
  gtk_widget_show(box);
  return box;
}

}  // namespace shell
