#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

namespace shell {

struct SaveQuestion {
  std::string title;
  std::string folder;  // where the dialog opens
  std::string name;    // the name it proposes
};

// The user's Downloads folder (the XDG download folder) when there is one, the home folder otherwise.
std::string download_folder();

// Asks where to save with the desktop's own save dialog (through the desktop portal where
// there is one), modal over `parent`. `answer` gets the chosen path, or nothing when the user
// cancelled. A path where a file exists comes only after the dialog's own confirmation that
// it may be replaced.
void ask_where_to_save(GtkWindow* parent, const SaveQuestion& question,
                       std::function<void(std::optional<std::string> path)> answer);

}  // namespace shell
