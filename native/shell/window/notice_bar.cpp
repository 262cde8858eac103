#include "shell/window/notice_bar.h"

#include "shell/core/signal.h"

namespace shell {
namespace {

constexpr gint kButtonResponse = 1;
constexpr const char* kNoticeBarKey = "qiro-notice-bar";

void remove_notice_bars(GtkOverlay* overlay) {
  g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(overlay));
  for (GList* child = children; child; child = child->next)
    if (g_object_get_data(G_OBJECT(child->data), kNoticeBarKey)) gtk_widget_destroy(GTK_WIDGET(child->data));
}

}  // namespace

void show_notice_bar(WebKitWebView* web_view, NoticeKind kind, const std::string& text, const std::string& button_label,
                     std::function<void()> on_button) {
  GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(web_view));
  if (!parent || !GTK_IS_OVERLAY(parent)) return;
  remove_notice_bars(GTK_OVERLAY(parent));

  GtkWidget* bar = gtk_info_bar_new();
  g_object_set_data(G_OBJECT(bar), kNoticeBarKey, GINT_TO_POINTER(1));
  gtk_info_bar_set_message_type(GTK_INFO_BAR(bar), kind == NoticeKind::Error ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO);
  gtk_info_bar_set_show_close_button(GTK_INFO_BAR(bar), TRUE);
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_MIDDLE);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar))), label);
  if (!button_label.empty()) gtk_info_bar_add_button(GTK_INFO_BAR(bar), button_label.c_str(), kButtonResponse);
  gtk_widget_set_valign(bar, GTK_ALIGN_END);
  connect_signal<void(GtkInfoBar*, gint)>(bar, "response",
                                          [on_button = std::move(on_button)](GtkInfoBar* self, gint response) {
                                            if (response == kButtonResponse && on_button) on_button();
                                            gtk_widget_destroy(GTK_WIDGET(self));
                                          });
  gtk_overlay_add_overlay(GTK_OVERLAY(parent), bar);
  gtk_widget_show_all(bar);
}

}  // namespace shell
