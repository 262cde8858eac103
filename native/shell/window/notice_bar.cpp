#include "shell/window/notice_bar.h"

#include <memory>

#include "shell/core/gobject_ref.h"
#include "shell/core/signal.h"

namespace shell {
namespace {

constexpr const char* kEdgeStackKey = "qiro-edge-stack";
constexpr const char* kNoticeKey = "qiro-notice";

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

// The edge is kept on its stack as 1 + its value, so that no stack reads as 0.
gpointer edge_mark(NoticeEdge edge) { return GINT_TO_POINTER(1 + static_cast<int>(edge)); }

// The bars at one edge of the page: one box over it holding them one above the other, so that a
// notice, which takes the place of the notice before it, neither covers nor removes the window's
// own bars there (the running downloads').
GtkBox* edge_stack(GtkOverlay* overlay, NoticeEdge edge) {
  g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(overlay));
  for (GList* child = children; child; child = child->next)
    if (g_object_get_data(G_OBJECT(child->data), kEdgeStackKey) == edge_mark(edge)) return GTK_BOX(child->data);
  GtkWidget* stack = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  g_object_set_data(G_OBJECT(stack), kEdgeStackKey, edge_mark(edge));
  gtk_widget_set_valign(stack, edge == NoticeEdge::Top ? GTK_ALIGN_START : GTK_ALIGN_END);
  gtk_overlay_add_overlay(overlay, stack);
  gtk_widget_show(stack);
  return GTK_BOX(stack);
}

GtkBox* edge_stack_of(WebKitWebView* web_view, NoticeEdge edge) {
  GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(web_view));
  if (!parent || !GTK_IS_OVERLAY(parent)) return nullptr;
  return edge_stack(GTK_OVERLAY(parent), edge);
}

// Notices sit at the edge itself, the window's own bars on the page's side of them.
void pack_at(GtkBox* stack, NoticeEdge edge, GtkWidget* bar, bool notice) {
  if ((edge == NoticeEdge::Bottom) == notice)
    gtk_box_pack_end(stack, bar, FALSE, FALSE, 0);
  else
    gtk_box_pack_start(stack, bar, FALSE, FALSE, 0);
}

void remove_notices(GtkBox* stack) {
  g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(stack));
  for (GList* child = children; child; child = child->next)
    if (g_object_get_data(G_OBJECT(child->data), kNoticeKey)) gtk_widget_destroy(GTK_WIDGET(child->data));
}

}  // namespace

GtkWidget* show_notice(WebKitWebView* web_view, Notice notice) {
  GtkBox* stack = edge_stack_of(web_view, notice.edge);
  if (!stack) return nullptr;
  remove_notices(stack);

  GtkWidget* bar = gtk_info_bar_new();
  g_object_set_data(G_OBJECT(bar), kNoticeKey, GINT_TO_POINTER(1));
  gtk_info_bar_set_message_type(GTK_INFO_BAR(bar), message_type(notice.kind));
  gtk_info_bar_set_show_close_button(GTK_INFO_BAR(bar), TRUE);
  GtkWidget* label = gtk_label_new(notice.text.c_str());
  gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_MIDDLE);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar))), label);
  for (size_t i = 0; i < notice.buttons.size(); ++i)
    gtk_info_bar_add_button(GTK_INFO_BAR(bar), notice.buttons[i].label.c_str(),
                            kFirstButtonResponse + static_cast<gint>(i));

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
  pack_at(stack, notice.edge, bar, true);
  gtk_widget_show_all(bar);
  return bar;
}

bool add_edge_bar(WebKitWebView* web_view, NoticeEdge edge, GtkWidget* bar) {
  GtkBox* stack = edge_stack_of(web_view, edge);
  if (!stack) {
    GRef<GtkWidget>::adopt(GTK_WIDGET(g_object_ref_sink(bar)));  // let go of at once
    return false;
  }
  pack_at(stack, edge, bar, false);
  return true;
}

void show_notice_bar(WebKitWebView* web_view, NoticeKind kind, const std::string& text, const std::string& button_label,
                     std::function<void()> on_button) {
  Notice notice{kind, NoticeEdge::Bottom, text, {}, {}};
  if (!button_label.empty()) notice.buttons.push_back({button_label, std::move(on_button)});
  show_notice(web_view, std::move(notice));
}

}  // namespace shell
