#pragma once

#include "shell/window/window_note.h"

namespace qiro {

// The window's notes (full screen, sound) in Russian, English on systems whose language is not.
shell::NoteTexts note_texts(bool russian);

}  // namespace qiro
