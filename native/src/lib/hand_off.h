#pragma once

#include <memory>

#include "shell/app/app.h"
#include "src/lib/hand_off_limit.h"
#include "url/url.h"

namespace qiro {

// The pages' way to the desktop's programs: open_external, within the HandOffLimit. What the
// limit drops is told in one line on standard error once it lets addresses through again:
// "не открыто адресов: <count> ...". Main thread only.
class HandOff : public std::enable_shared_from_this<HandOff> {
 public:
  static std::shared_ptr<HandOff> create(shell::AppHandle app);

  void open(const url::Url& target, const shell::NavigationFacts& facts);

 private:
  explicit HandOff(shell::AppHandle app) : app_(std::move(app)) {}
  void report_dropped();

  shell::AppHandle app_;
  HandOffLimit limit_;
};

}  // namespace qiro
