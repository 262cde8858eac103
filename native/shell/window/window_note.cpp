#include "shell/window/window_note.h"

#include "shell/core/gobject_ref.h"
#include "shell/core/main_thread_timer.h"
#include "shell/core/signal.h"

namespace shell {
namespace {

// Its own colours, whatever the theme: dark over any page, drawn with its text in one frame.
constexpr const char* kNoteStyle = R"css(
label {
  background-color: rgba(24, 24, 24, 0.9);
  color: #f0f0f0;
  padding: 10px 18px;
  border-radius: 8px;
}
)css";

// Smaller: it is read beside the page, not instead of it.
constexpr const char* kLinkNoteStyle = R"css(
label {
  font-size: 12px;
  padding: 4px 10px;
  border-radius: 6px;
}
)css";

constexpr int kTopMargin = 24;
constexpr int kCornerMargin = 6;

// A hidden dark label over the child of `overlay`, never in the way: the pointer goes through
// it to the page, it never takes the keyboard's focus, and it lies over the page rather than
// beside it, so the page keeps its size. `restyle` comes after the note's own style. `*label`
// is cleared when the overlay goes.
template <typename Note>
void add_note_label(GtkOverlay* overlay, const char* name, const std::shared_ptr<Note>& note, GtkWidget* Note::*label,
                    const char* restyle = "") {
  GtkWidget* widget = gtk_label_new("");
  gtk_widget_set_name(widget, name);
  auto style = GRef<GtkCssProvider>::adopt(gtk_css_provider_new());
  gtk_css_provider_load_from_data(style.get(), (std::string(kNoteStyle) + restyle).c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(style.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  gtk_widget_set_can_focus(widget, FALSE);
  gtk_widget_set_no_show_all(widget, TRUE);  // the window's show_all leaves it hidden
  gtk_overlay_add_overlay(overlay, widget);
  gtk_overlay_set_overlay_pass_through(overlay, widget, TRUE);
  connect_signal<void(GtkWidget*)>(widget, "destroy", [weak = std::weak_ptr<Note>(note), label](GtkWidget*) {
    if (auto gone = weak.lock()) (*gone).*label = nullptr;
  });
  (*note).*label = widget;
}

}  // namespace

NoteTexts NoteTexts::english() { return {"Press Esc to leave full screen", "Sound off", "Sound on"}; }

std::shared_ptr<WindowNote> WindowNote::attach(GtkOverlay* overlay) {
  auto note = std::make_shared<WindowNote>();
  add_note_label(overlay, kWidgetName, note, &WindowNote::label_);
  gtk_widget_set_halign(note->label_, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(note->label_, GTK_ALIGN_START);
  gtk_widget_set_margin_top(note->label_, kTopMargin);
  // The overlay hears the clicks on the windows it keeps for its overlaid widgets, the note's
  // among them, while the note does not let them through.
  gtk_widget_add_events(GTK_WIDGET(overlay), GDK_BUTTON_PRESS_MASK);
  connect_signal<gboolean(GtkWidget*, GdkEventButton*)>(
      overlay, "button-press-event", [weak = std::weak_ptr<WindowNote>(note)](GtkWidget*, GdkEventButton* event) {
        const auto self = weak.lock();
        return self && event && self->clicked(*event) ? TRUE : FALSE;
      });
  gtk_widget_add_events(GTK_WIDGET(overlay), GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
  for (const char* crossing : {"enter-notify-event", "leave-notify-event"}) {
    connect_signal<gboolean(GtkWidget*, GdkEventCrossing*)>(
        overlay, crossing, [weak = std::weak_ptr<WindowNote>(note)](GtkWidget*, GdkEventCrossing* event) {
          if (const auto self = weak.lock(); self && event) self->pointer_crossed(*event);
          return FALSE;
        });
  }
  note->overlay_ = overlay;
  return note;
}

bool WindowNote::clicked(const GdkEventButton& event) {
  if (!label_ || click_ != NoteClick::TakesAway || !gtk_widget_get_mapped(label_)) return false;
  if (event.window != gtk_widget_get_parent_window(label_)) return false;  // a click elsewhere
  gtk_widget_hide(label_);
  return true;
}

void WindowNote::pointer_crossed(const GdkEventCrossing& event) {
  if (!label_ || event.window != gtk_widget_get_parent_window(label_)) return;  // another widget's
  pointer_on_ = event.type == GDK_ENTER_NOTIFY;
  if (!pointer_on_ && click_ == NoteClick::TakesAway && gtk_widget_get_mapped(label_)) go_after(kClickAwayShownFor);
}

void WindowNote::go_after(std::chrono::milliseconds time) {
  const unsigned timer = ++timers_;
  post_to_main_after(time, [weak = weak_from_this(), timer] {
    auto note = weak.lock();
    if (!note || note->timers_ != timer || !note->label_) return;
    if (note->click_ == NoteClick::TakesAway && note->pointer_on_) return;  // its leaving starts a new time
    gtk_widget_hide(note->label_);
  });
}

void WindowNote::show(const std::string& text, NoteTopic topic, NoteClick click) {
  if (!label_) return;
  gtk_label_set_text(GTK_LABEL(label_), text.c_str());
  topic_ = topic;
  click_ = click;
  gtk_overlay_set_overlay_pass_through(overlay_, label_, click == NoteClick::Through);
  if (!gtk_widget_get_mapped(label_)) pointer_on_ = false;  // told again as it maps under the pointer
  gtk_widget_show(label_);
  go_after(click == NoteClick::Through ? kShownFor : kClickAwayShownFor);
}

void WindowNote::end(NoteTopic topic) {
  if (label_ && topic_ == topic) gtk_widget_hide(label_);
}

std::shared_ptr<LinkNote> LinkNote::attach(GtkOverlay* overlay) {
  auto note = std::make_shared<LinkNote>();
  add_note_label(overlay, kWidgetName, note, &LinkNote::label_, kLinkNoteStyle);
  gtk_widget_set_halign(note->label_, GTK_ALIGN_START);
  gtk_widget_set_valign(note->label_, GTK_ALIGN_END);
  gtk_widget_set_margin_start(note->label_, kCornerMargin);
  gtk_widget_set_margin_bottom(note->label_, kCornerMargin);
  return note;
}

void LinkNote::show(const std::string& text) {
  if (!label_) return;
  gtk_label_set_text(GTK_LABEL(label_), text.c_str());
  gtk_widget_show(label_);
}

void LinkNote::hide() {
  if (label_) gtk_widget_hide(label_);
}

void attach_link_notes(GtkOverlay* overlay, WebViewEvents& events,
                       std::function<std::optional<std::string>(const url::Url& link)> words) {
  if (!words) return;
  auto note = LinkNote::attach(overlay);
  events.watch_pointer_link([note, words = std::move(words)](std::string_view link) {
    const auto target = url::parse(link);  // none, where the pointer is on no link
    const auto text = target ? words(target.value()) : std::nullopt;
    if (text)
      note->show(*text);
    else
      note->hide();
  });
  // The link it told of went with its page; WebKit tells of no move until the pointer moves.
  events.watch_loads([note](LoadStage stage, std::string_view) {
    if (stage == LoadStage::Committed) note->hide();
  });
}

}  // namespace shell
