#pragma once

#include <memory>

#include "shell/window/window_instance.h"

namespace shell::detail {

// Closing the window (its close button, the window manager's close, Ctrl+Q: every delete
// event) goes through its page first: the page's beforeunload may ask to stay, and then the
// user is asked, in the program's words (hooks.h). A page that does not answer within 5 s is
// not waited for; a user who has not decided yet is. A close that goes ahead is the delete
// event once more, let through this time, so whatever else takes part in a close (the window
// state's record) sees only the closes that happen. Connect it before those parts.
void attach_close_through_page(const std::shared_ptr<WindowInstance>& window);

// Closes the window without asking its page or the user (the session is ending), as a close
// that went ahead does. Main thread only.
void close_without_asking(WindowInstance& window);

}  // namespace shell::detail
