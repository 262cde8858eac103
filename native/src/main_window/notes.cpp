#include "src/main_window/notes.h"

namespace qiro {

shell::NoteTexts note_texts(bool russian) {
  if (!russian) return shell::NoteTexts::english();
  return {"Нажмите Esc, чтобы выйти из полноэкранного режима", "Звук выключен", "Звук включён"};
}

}  // namespace qiro
