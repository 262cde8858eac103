#include "src/main_window/notes.h"

namespace qiro {

shell::NoteTexts note_texts(bool russian) {
  if (!russian) return shell::NoteTexts::english();
  return {"Нажмите Esc, чтобы выйти из полноэкранного режима", "Звук выключен", "Звук включён"};
}

const std::string& RefusalTexts::of(navigation::Refusal kind) const {
  switch (kind) {
    case navigation::Refusal::UnaskedDownload:
      return unasked_download;
    case navigation::Refusal::BlockedAddress:
      return blocked_address;
    case navigation::Refusal::DroppedHandOut:
      break;
  }
  return dropped_hand_out;
}

RefusalTexts refusal_texts(bool russian) {
  if (russian)
    return {"Загрузка отклонена: её начали не вы", "Этот адрес нельзя открыть",
            "Часть ссылок не открыта: слишком много сразу"};
  return {"Download blocked: it was not started by you", "This address cannot be opened",
          "Some links were not opened: too many at once"};
}

navigation::TellRefusal refusal_notice(std::shared_ptr<navigation::RefusalNotices> notices, RefusalTexts texts) {
  return [notices = std::move(notices), texts = std::move(texts)](const shell::WindowHandle& window,
                                                                  navigation::Refusal kind) {
    if (notices->first_on_page(kind)) window.show_note(texts.of(kind));
  };
}

}  // namespace qiro
