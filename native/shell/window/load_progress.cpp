#include "shell/window/load_progress.h"

#include <memory>
#include <string>

#include "shell/core/gobject_ref.h"
#include "shell/core/main_thread_timer.h"
#include "shell/core/signal.h"

namespace shell {

unsigned LoadProgressCourse::started() {
  running_ = true;
  shown_ = false;
  return ++load_;
}

bool LoadProgressCourse::delay_passed(unsigned load, bool wanted) {
  if (load != load_ || !running_ || shown_ || !wanted) return false;
  shown_ = true;
  return true;
}

void LoadProgressCourse::ended() {
  running_ = false;
  shown_ = false;
}

namespace {

constexpr const char* kWidgetName = "load-progress";
constexpr int kThickness = 3;

// GTK's progress bar without its theme's look: no trough, no border, no rounding, so that
// nothing but the line itself is ever drawn over the page.
std::string line_style(const std::optional<Rgba>& colour) {
  const std::string thickness = std::to_string(kThickness) + "px";
  std::string css =
      "#load-progress, #load-progress trough, #load-progress progress {\n"
      "  min-height: " +
      thickness +
      "; margin: 0; padding: 0; border: none; border-radius: 0;\n"
      "  box-shadow: none; background-image: none;\n"
      "}\n"
      "#load-progress, #load-progress trough { background-color: transparent; }\n";
  if (colour) {
    // Written out by hand: the locale may write a fraction with a comma, which CSS would refuse.
    const unsigned thousandths = colour->alpha * 1000u / 255u;
    const std::string digits = std::to_string(1000 + thousandths).substr(1);
    const std::string alpha = thousandths == 1000 ? "1" : "0." + digits;
    css += "#load-progress progress { background-color: rgba(" + std::to_string(colour->red) + ", " +
           std::to_string(colour->green) + ", " + std::to_string(colour->blue) + ", " + alpha + "); }\n";
  }
  return css;
}

struct ProgressLine {
  GtkWidget* bar = nullptr;  // borrowed from GTK; null once the overlay (and the web view in it) is gone
  WebKitWebView* web_view = nullptr;
  LoadProgressCourse course;
  double progress = 0;  // WebKit's latest estimate

  void show_as_course_has_it() {
    if (!bar) return;
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(bar), progress);
    gtk_widget_set_visible(bar, course.shown());
  }
};

GtkWidget* make_bar(GtkOverlay* overlay, const std::optional<Rgba>& colour) {
  GtkWidget* bar = gtk_progress_bar_new();
  gtk_widget_set_name(bar, kWidgetName);
  auto style = GRef<GtkCssProvider>::adopt(gtk_css_provider_new());
  gtk_css_provider_load_from_data(style.get(), line_style(colour).c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(bar), GTK_STYLE_PROVIDER(style.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  gtk_widget_set_halign(bar, GTK_ALIGN_FILL);
  gtk_widget_set_valign(bar, GTK_ALIGN_START);
  gtk_widget_set_can_focus(bar, FALSE);
  gtk_widget_set_no_show_all(bar, TRUE);  // the window's show_all leaves it hidden
  gtk_overlay_add_overlay(overlay, bar);
  gtk_overlay_set_overlay_pass_through(overlay, bar, TRUE);
  return bar;
}

// Decided as the delay ends rather than as the load starts: when WebKit tells of a load's start,
// the web view's address may still be the page before it.
bool wanted_now(const ProgressLine& line, const std::function<bool(const url::Url&)>& wanted) {
  if (!wanted || !line.web_view) return false;
  const char* address = webkit_web_view_get_uri(line.web_view);
  const auto target = url::parse(address ? address : "");
  return target && wanted(target.value());
}

}  // namespace

void attach_load_progress(GtkOverlay* overlay, WebKitWebView* web_view, WebViewEvents& events,
                          std::optional<Rgba> colour, std::function<bool(const url::Url& target)> wanted) {
  auto line = std::make_shared<ProgressLine>();
  line->bar = make_bar(overlay, colour);
  line->web_view = web_view;
  connect_signal<void(GtkWidget*)>(line->bar, "destroy", [weak = std::weak_ptr<ProgressLine>(line)](GtkWidget*) {
    if (auto gone = weak.lock()) *gone = ProgressLine{};
  });

  events.watch_loads([line, wanted = std::move(wanted)](LoadStage stage, std::string_view) {
    if (stage == LoadStage::Finished) {
      line->course.ended();
      line->show_as_course_has_it();
      return;
    }
    if (stage != LoadStage::Started) return;
    // WebKit starts its estimate for the new load before it tells of the load's start.
    const unsigned load = line->course.started();
    line->show_as_course_has_it();
    post_to_main_after(kLoadProgressDelay, [weak = std::weak_ptr<ProgressLine>(line), wanted, load] {
      const auto waited = weak.lock();
      if (waited && waited->course.delay_passed(load, wanted_now(*waited, wanted))) waited->show_as_course_has_it();
    });
  });
  events.watch_load_progress([line](double progress) {
    line->progress = progress;
    if (line->bar && line->course.shown()) gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(line->bar), progress);
  });
  // The line goes with the web process that drew the page, whether or not WebKit ends its load.
  events.watch_web_process_ended([line] {
    line->course.ended();
    line->show_as_course_has_it();
  });
}

}  // namespace shell
