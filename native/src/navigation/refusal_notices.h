#pragma once

#include <bitset>
#include <functional>

#include "shell/window/window.h"

namespace qiro::navigation {

// What the window refuses a page and tells the user of.
enum class Refusal {
  UnaskedDownload,  // a download no click started
  BlockedAddress,   // an address that goes nowhere: a file, data:, the packaged pages' host name...
  DroppedHandOut,   // addresses for the desktop's programs over the hand-out limit
};
inline constexpr std::size_t kRefusalKinds = 3;

// Which refusals the user has been told of on the page shown: each kind once until the main
// frame commits a new document, however often the page tries again, so that a page refused a
// thousand times shows one notice of each kind. Pure; main thread.
class RefusalNotices {
 public:
  // True when a refusal of `kind` is to be told of: the first of its kind on this page.
  bool first_on_page(Refusal kind);
  // The main frame committed a new document.
  void new_page() { told_.reset(); }

 private:
  std::bitset<kRefusalKinds> told_;
};

// Where the hooks report a refusal the user is to hear of, with the window it happened in.
using TellRefusal = std::function<void(const shell::WindowHandle&, Refusal)>;

}  // namespace qiro::navigation
