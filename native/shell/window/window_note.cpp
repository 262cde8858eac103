#include "shell/window/window_note.h"

#include "shell/core/gobject_ref.h"
#include "shell/core/main_thread_timer.h"
#include "shell/core/signal.h"

namespace shell {
namespace {

// Its own colours, whatever the theme: dark over any page, drawn with its text in one frame.
constexpr const char* kNoteStyle = R"css(
#window-note {
  background-color: rgba(24, 24, 24, 0.9);
  color: #f0f0f0;
  padding: 10px 18px;
  border-radius: 8px;
}
)css";

constexpr int kTopMargin = 24;

}  // namespace

NoteTexts NoteTexts::english() { return {"Press Esc to leave full screen", "Sound off", "Sound on"}; }

std::shared_ptr<WindowNote> WindowNote::attach(GtkOverlay* overlay) {
  auto note = std::make_shared<WindowNote>();
  GtkWidget* label = gtk_label_new("");
  gtk_widget_set_name(label, kWidgetName);
  auto style = GRef<GtkCssProvider>::adopt(gtk_css_provider_new());
  gtk_css_provider_load_from_data(style.get(), kNoteStyle, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(label), GTK_STYLE_PROVIDER(style.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  gtk_widget_set_halign(label, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(label, GTK_ALIGN_START);
  gtk_widget_set_margin_top(label, kTopMargin);
  gtk_widget_set_can_focus(label, FALSE);
  gtk_widget_set_no_show_all(label, TRUE);  // the window's show_all leaves it hidden
  gtk_overlay_add_overlay(overlay, label);
  gtk_overlay_set_overlay_pass_through(overlay, label, TRUE);
  connect_signal<void(GtkWidget*)>(label, "destroy", [weak = std::weak_ptr<WindowNote>(note)](GtkWidget*) {
    if (auto gone = weak.lock()) gone->label_ = nullptr;
  });
  // The overlay hears the clicks on the windows it keeps for its overlaid widgets, the note's
  // among them, while the note does not let them through.
  gtk_widget_add_events(GTK_WIDGET(overlay), GDK_BUTTON_PRESS_MASK);
  connect_signal<gboolean(GtkWidget*, GdkEventButton*)>(
      overlay, "button-press-event", [weak = std::weak_ptr<WindowNote>(note)](GtkWidget*, GdkEventButton* event) {
        const auto self = weak.lock();
        return self && event && self->clicked(*event) ? TRUE : FALSE;
      });
  note->label_ = label;
  note->overlay_ = overlay;
  return note;
}

bool WindowNote::clicked(const GdkEventButton& event) {
  if (!label_ || click_ != NoteClick::TakesAway || !gtk_widget_get_mapped(label_)) return false;
  if (event.window != gtk_widget_get_parent_window(label_)) return false;  // a click elsewhere
  gtk_widget_hide(label_);
  return true;
}

void WindowNote::show(const std::string& text, NoteTopic topic, NoteClick click) {
  if (!label_) return;
  gtk_label_set_text(GTK_LABEL(label_), text.c_str());
  topic_ = topic;
  click_ = click;
  gtk_overlay_set_overlay_pass_through(overlay_, label_, click == NoteClick::Through);
  const unsigned shown = ++shown_;
  gtk_widget_show(label_);
  post_to_main_after(click == NoteClick::Through ? kShownFor : kClickAwayShownFor, [weak = weak_from_this(), shown] {
    auto note = weak.lock();
    if (note && note->shown_ == shown && note->label_) gtk_widget_hide(note->label_);
  });
}

void WindowNote::end(NoteTopic topic) {
  if (label_ && topic_ == topic) gtk_widget_hide(label_);
}

}  // namespace shell
