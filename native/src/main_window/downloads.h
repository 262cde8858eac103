#pragma once

#include <functional>

#include "shell/window/hooks.h"
#include "shell/window/window.h"

namespace qiro {

// The download hook: a download a click started is offered for saving; any other (a script's,
// a redirect's, a frame's by itself) is refused, with one line on standard error.
shell::DownloadAnswer download_policy(const shell::DownloadStart& start);

// The save dialog's and the notices' words: Russian, English on systems whose language is not.
shell::DownloadTexts download_texts(bool russian);

// Whether the system's language, as the locale names it, is Russian.
bool russian_locale();

}  // namespace qiro
