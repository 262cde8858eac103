#pragma once

#include <memory>

#include "shell/app/app.h"
#include "src/navigation/hand_out_limit.h"
#include "url/url.h"

namespace qiro::navigation {

// The pages' way to the desktop's programs: open_external, within the HandOutLimit. What the
// limit drops is told in one line on standard error once it lets addresses through again:
// "не открыто адресов: <count> ...". Main thread only.
class HandOut : public std::enable_shared_from_this<HandOut> {
 public:
  static std::shared_ptr<HandOut> create(shell::AppHandle app);

  // False when the limit dropped it.
  bool open(const url::Url& target, const shell::NavigationFacts& facts);

 private:
  explicit HandOut(shell::AppHandle app) : app_(std::move(app)) {}
  void report_dropped();

  shell::AppHandle app_;
  HandOutLimit limit_;
};

}  // namespace qiro::navigation
