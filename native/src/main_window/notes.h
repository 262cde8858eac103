#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/window/window_note.h"
#include "src/navigation/refusal_notices.h"
#include "url/url.h"

namespace qiro {

// The window's notes (full screen, sound) in Russian, English on systems whose language is not.
shell::NoteTexts note_texts(bool russian);

// The note for a link under the pointer when the program shows `site`: for a link that leaves
// the window (another site, mail, telephone: where the navigation hook hands it to the desktop),
// which program it opens in and where it goes, the host of a web page, the address of mail or
// a telephone number. None for a link that stays in the window or goes nowhere.
std::optional<std::string> link_note_text(const url::Url& link, const url::Url& site, bool russian);

// Whether a load of `target` shows its progress along the top of the page: the site's own pages
// do; the packaged pages, which load at once from the program itself, never.
bool shows_load_progress(const url::Url& target, const url::Url& site);

// The words of the notices about what the window refused a page, by kind.
struct RefusalTexts {
  std::string unasked_download;
  std::string blocked_address;
  std::string dropped_hand_out;

  const std::string& of(navigation::Refusal kind) const;
};
RefusalTexts refusal_texts(bool russian);

// Shows the window's note for a refusal the first time its kind comes on a page (`notices`).
navigation::TellRefusal refusal_notice(std::shared_ptr<navigation::RefusalNotices> notices, RefusalTexts texts);

}  // namespace qiro
