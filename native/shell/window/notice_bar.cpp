#include "shell/window/notice_bar.h"

#include <memory>

#include "shell/core/signal.h"

namespace shell {
namespace {

constexpr const char* kNoticeEdgeKey = "qiro-notice-edge";

// GtkInfoBar's responses of the notice's buttons, by their place in it.
constexpr gint kFirstButtonResponse = 1;

GtkMessageType message_type(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::Info:
      return GTK_MESSAGE_INFO;
    case NoticeKind::Question:
      return GTK_MESSAGE_QUESTION;
    case NoticeKind::Error:
      return GTK_MESSAGE_ERROR;
  }
  return GTK_MESSAGE_INFO;
}

// The edge is kept on the bar as 1 + its value, so that no bar reads as 0.
gpointer edge_mark(NoticeEdge edge) { return GINT_TO_POINTER(1 + static_cast<int>(edge)); }

void remove_bars_at(GtkOverlay* overlay, NoticeEdge edge) {
  g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(overlay));
  for (GList* child = children; child; child = child->next)
    if (g_object_get_data(G_OBJECT(child->data), kNoticeEdgeKey) == edge_mark(edge))
      gtk_widget_destroy(GTK_WIDGET(child->data));
}

}  // namespace

GtkWidget* show_notice(WebKitWebView* web_view, Notice notice) {
  GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(web_view));
  if (!parent || !GTK_IS_OVERLAY(parent)) return nullptr;
  remove_bars_at(GTK_OVERLAY(parent), notice.edge);

  GtkWidget* bar = gtk_info_bar_new();
  g_object_set_data(G_OBJECT(bar), kNoticeEdgeKey, edge_mark(notice.edge));
  gtk_info_bar_set_message_type(GTK_INFO_BAR(bar), message_type(notice.kind));
  gtk_info_bar_set_show_close_button(GTK_INFO_BAR(bar), TRUE);
  GtkWidget* label = gtk_label_new(notice.text.c_str());
  gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_MIDDLE);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar))), label);
  for (size_t i = 0; i < notice.buttons.size(); ++i)
    gtk_info_bar_add_button(GTK_INFO_BAR(bar), notice.buttons[i].label.c_str(),
                            kFirstButtonResponse + static_cast<gint>(i));
  gtk_widget_set_valign(bar, notice.edge == NoticeEdge::Top ? GTK_ALIGN_START : GTK_ALIGN_END);

  // Whatever ends the bar: a button, its close button, a newer bar at its edge, the window.
  struct Ending {
    std::vector<NoticeButton> buttons;
    std::function<void()> dismissed;
  };
  auto ending = std::make_shared<Ending>(Ending{std::move(notice.buttons), std::move(notice.dismissed)});
  connect_signal<void(GtkInfoBar*, gint)>(bar, "response", [ending](GtkInfoBar* self, gint response) {
    const auto index = static_cast<size_t>(response - kFirstButtonResponse);
    auto pressed = response >= kFirstButtonResponse && index < ending->buttons.size()
                       ? std::move(ending->buttons[index].pressed)
                       : std::function<void()>();
    if (pressed) ending->dismissed = nullptr;
    gtk_widget_destroy(GTK_WIDGET(self));
    if (pressed) pressed();
  });
  connect_signal<void(GtkWidget*)>(bar, "destroy", [ending](GtkWidget*) {
    if (auto dismissed = std::move(ending->dismissed)) dismissed();
  });
  gtk_overlay_add_overlay(GTK_OVERLAY(parent), bar);
  gtk_widget_show_all(bar);
  return bar;
}

void show_notice_bar(WebKitWebView* web_view, NoticeKind kind, const std::string& text, const std::string& button_label,
                     std::function<void()> on_button) {
  Notice notice{kind, NoticeEdge::Bottom, text, {}, {}};
  if (!button_label.empty()) notice.buttons.push_back({button_label, std::move(on_button)});
  show_notice(web_view, std::move(notice));
}

}  // namespace shell
