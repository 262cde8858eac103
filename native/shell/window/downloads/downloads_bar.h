#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "shell/window/downloads/download_hook.h"
#include "shell/window/downloads/download_lines.h"
#include "shell/window/window_instance.h"

namespace shell::detail {

// The bar over the foot of a window's page that shows its running downloads: a line for each
// one that has run kShownAfter, with its file's name, how much has arrived (of how much, when
// the size is known) and a button that cancels it. It comes with the first line and goes with
// the last. A download over in less time never shows: a bar that flashes by says nothing. The
// notice at a download's end sits at the edge below it, and neither replaces the other.
class DownloadsBar : public std::enable_shared_from_this<DownloadsBar> {
 public:
  static constexpr std::chrono::milliseconds kShownAfter{1000};
  // The widget's name, for styling and for finding it.
  static constexpr const char* kWidgetName = "downloads-bar";

  DownloadsBar(std::weak_ptr<WindowInstance> window, DownloadTexts texts);

  // A download has begun writing to a file called `name`; `cancel` stops it (and ends it here).
  DownloadLines::Id start(std::string name, std::function<void()> cancel);
  void progress(DownloadLines::Id id, std::uint64_t received, std::optional<std::uint64_t> total);
  // It has ended, whichever way.
  void end(DownloadLines::Id id);

 private:
  struct Row {
    GtkWidget* line = nullptr;  // borrowed from GTK, like every widget here
    GtkLabel* amount = nullptr;
    GtkProgressBar* fraction = nullptr;
  };

  // Brings the widgets in line with the lines: the bar, a row for each line in their order,
  // and what each says.
  void update();
  bool make_bar();
  Row add_row(const DownloadLines::Line& line);
  void cancel(DownloadLines::Id id);

  std::weak_ptr<WindowInstance> window_;
  DownloadTexts texts_;
  DownloadLines lines_;
  std::map<DownloadLines::Id, std::function<void()>> cancels_;
  GtkWidget* bar_ = nullptr;  // null while no line shows
  GtkBox* rows_box_ = nullptr;
  std::map<DownloadLines::Id, Row> rows_;
};

}  // namespace shell::detail
