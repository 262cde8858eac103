#pragma once

#include "shell/app/app.h"
#include "url/url.h"

namespace qiro {

inline constexpr std::string_view kMainWindowLabel = "main";

// The setup step: builds the window "main" from its configuration entry and attaches the
// program's hooks. No such entry is a fatal stop.
shell::Status create_main_window(const shell::AppHandle& app);

// Brings the main window forward: unminimised, shown and focused, ending the desktop's startup
// notification `startup_id` when one is given. Callable from any thread; does nothing when
// there is no main window.
void focus_main_window(const shell::AppHandle& app, std::string startup_id = {});

// Loads `target` in the main window, which passes the navigation hook like any other load.
// Returns at once; nothing happens when the window has gone.
void navigate_main_window(const shell::AppHandle& app, const url::Url& target);

}  // namespace qiro
