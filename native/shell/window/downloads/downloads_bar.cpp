#include "shell/window/downloads/downloads_bar.h"

#include <algorithm>
#include <utility>

#include "shell/core/main_thread_timer.h"
#include "shell/core/signal.h"
#include "shell/window/notice_bar.h"

namespace shell::detail {
namespace {

// Long names are cut in the middle, where the extension stays readable.
constexpr int kNameChars = 40;
constexpr int kSpacing = 12;

void set_text(GtkLabel* label, const std::string& text) {
  // Progress comes many times a second; a label set to its own text would still lay out again.
  if (text != gtk_label_get_text(label)) gtk_label_set_text(label, text.c_str());
}

}  // namespace

DownloadsBar::DownloadsBar(std::weak_ptr<WindowInstance> window, DownloadTexts texts)
    : window_(std::move(window)), texts_(std::move(texts)) {}

DownloadLines::Id DownloadsBar::start(std::string name, std::function<void()> cancel) {
  const DownloadLines::Id id = lines_.add(std::move(name));
  cancels_[id] = std::move(cancel);
  post_to_main_after(kShownAfter, [weak = weak_from_this(), id] {
    const auto bar = weak.lock();
    if (!bar) return;
    bar->lines_.reveal(id);
    bar->update();
  });
  return id;
}

void DownloadsBar::progress(DownloadLines::Id id, std::uint64_t received, std::optional<std::uint64_t> total) {
  lines_.progress(id, received, total);
  if (rows_.contains(id)) update();
}

void DownloadsBar::end(DownloadLines::Id id) {
  lines_.remove(id);
  cancels_.erase(id);
  update();
}

void DownloadsBar::cancel(DownloadLines::Id id) {
  const auto found = cancels_.find(id);
  if (found == cancels_.end()) return;
  // The cancel ends the line, and this entry with it.
  const std::function<void()> cancel = found->second;
  if (cancel) cancel();
  end(id);
}

void DownloadsBar::update() {
  const std::vector<DownloadLines::Line> shown = lines_.shown();
  if (shown.empty()) {
    if (bar_) gtk_widget_destroy(bar_);  // its destroy handler forgets it and its rows
    return;
  }
  if (!bar_ && !make_bar()) return;
  std::erase_if(rows_, [&](const auto& row) {
    const bool gone = std::none_of(shown.begin(), shown.end(), [&](const auto& line) { return line.id == row.first; });
    if (gone) gtk_widget_destroy(row.second.line);
    return gone;
  });
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const DownloadLines::Line& line = shown[i];
    auto row = rows_.find(line.id);
    if (row == rows_.end()) row = rows_.emplace(line.id, add_row(line)).first;
    gtk_box_reorder_child(rows_box_, row->second.line, static_cast<gint>(i));
    set_text(row->second.amount, progress_text(line.received, line.total, texts_));
    const std::optional<double> fraction = line.fraction();
    if (fraction) gtk_progress_bar_set_fraction(row->second.fraction, *fraction);
    // With no size known there is nothing to measure against: the amount says it all.
    gtk_widget_set_visible(GTK_WIDGET(row->second.fraction), fraction.has_value());
  }
}

bool DownloadsBar::make_bar() {
  const auto window = window_.lock();
  if (!window || !window->web_view) return false;
  GtkWidget* bar = gtk_info_bar_new();
  gtk_widget_set_name(bar, kWidgetName);
  gtk_info_bar_set_message_type(GTK_INFO_BAR(bar), GTK_MESSAGE_INFO);
  GtkWidget* rows = gtk_box_new(GTK_ORIENTATION_VERTICAL, kSpacing / 2);
  gtk_widget_set_hexpand(rows, TRUE);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar))), rows);
  // Shown before it is on the screen, the bar is there whole at once instead of sliding in: one
  // that slid in was seen to stay unshown, on a busy machine, for as long as a minute.
  gtk_widget_show_all(bar);
  if (!add_edge_bar(window->web_view, NoticeEdge::Bottom, bar)) return false;
  connect_signal<void(GtkWidget*)>(bar, "destroy", [weak = weak_from_this()](GtkWidget*) {
    const auto gone = weak.lock();
    if (!gone) return;
    gone->bar_ = nullptr;
    gone->rows_box_ = nullptr;
    gone->rows_.clear();
  });
  bar_ = bar;
  rows_box_ = GTK_BOX(rows);
  return true;
}

DownloadsBar::Row DownloadsBar::add_row(const DownloadLines::Line& line) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kSpacing);
  GtkWidget* name = gtk_label_new(line.name.c_str());
  gtk_label_set_ellipsize(GTK_LABEL(name), PANGO_ELLIPSIZE_MIDDLE);
  gtk_label_set_max_width_chars(GTK_LABEL(name), kNameChars);
  GtkWidget* amount = gtk_label_new("");
  GtkWidget* fraction = gtk_progress_bar_new();
  gtk_widget_set_hexpand(fraction, TRUE);
  gtk_widget_set_valign(fraction, GTK_ALIGN_CENTER);
  GtkWidget* cancel = gtk_button_new_with_label(texts_.cancel.c_str());
  connect_signal<void(GtkButton*)>(cancel, "clicked", [weak = weak_from_this(), id = line.id](GtkButton*) {
    if (const auto bar = weak.lock()) bar->cancel(id);
  });
  gtk_box_pack_start(GTK_BOX(box), name, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), amount, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), fraction, TRUE, TRUE, 0);
  gtk_box_pack_end(GTK_BOX(box), cancel, FALSE, FALSE, 0);
  gtk_box_pack_start(rows_box_, box, FALSE, FALSE, 0);
  gtk_widget_show_all(box);
  return Row{box, GTK_LABEL(amount), GTK_PROGRESS_BAR(fraction)};
}

}  // namespace shell::detail
