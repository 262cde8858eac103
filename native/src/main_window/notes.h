#pragma once

#include <memory>
#include <string>

#include "shell/window/window_note.h"
#include "src/navigation/refusal_notices.h"

namespace qiro {

// The window's notes (full screen, sound) in Russian, English on systems whose language is not.
shell::NoteTexts note_texts(bool russian);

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
