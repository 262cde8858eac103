/*
 * Chooses the words the window shows and decides when a link or a refusal gets a note. Link notes
 * and load progress both rest on classify, the same test the navigation hooks use, so what a note
 * announces agrees with what a click does. Refusal notes pass through the shared RefusalNotices,
 * which lets one of each kind through per page.
 */
#include "src/main_window/notes.h"

#include "src/navigation/classify.h"
#include "url/percent_decode.h"
#include "url/utf8.h"

namespace qiro {
namespace {

using navigation::classify;
using navigation::NavigationVerdict;

// A mail address or telephone number as a person reads it: "+7 495" rather than "+7%20495".
std::string readable_address(const url::Url& link) {
  // The path leaves out a mailto link's query, so "?subject=Hi" is not shown. Decoding can give
  // bytes that are not UTF-8, as "%FF" does, hence the replacement step.
  return url::utf8_with_replacement(url::percent_decode(link.path_serialized()));
}

}  // namespace

shell::NoteTexts note_texts(bool russian) {
  if (!russian) return shell::NoteTexts::english();
  return {"Нажмите Esc, чтобы выйти из полноэкранного режима", "Звук выключен", "Звук включён"};
}

std::optional<std::string> link_note_text(const url::Url& link, const url::Url& site, bool russian) {
  // Past this line the scheme can only be mailto, tel, http or https, which is why the last return
  // needs no test of its own.
  if (classify(link, site) != NavigationVerdict::External) return std::nullopt;
  const std::string_view scheme = link.scheme();
  if (scheme == "mailto")
    return (russian ? "Откроется в почтовой программе: " : "Opens in your mail program: ") + readable_address(link);
  if (scheme == "tel")
    return (russian ? "Откроется в программе для звонков: " : "Opens in your calling program: ") +
           readable_address(link);
  return (russian ? "Откроется в браузере: " : "Opens in your browser: ") + std::string(link.hostname());
}

bool shows_load_progress(const url::Url& target, const url::Url& site) {
  return classify(target, site) == NavigationVerdict::Site;
}

// The reference points into this object, so it must not outlive the RefusalTexts.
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
  // The strings are matched to the members by position: download, address, hand-out, in both
  // languages.
  if (russian)
    return {"Загрузка отклонена: её начали не вы", "Этот адрес нельзя открыть",
            "Часть ссылок не открыта: слишком много сразу"};
  return {"Download blocked: it was not started by you", "This address cannot be opened",
          "Some links were not opened: too many at once"};
}

navigation::TellRefusal refusal_notice(std::shared_ptr<navigation::RefusalNotices> notices, RefusalTexts texts) {
  return [notices = std::move(notices), texts = std::move(texts)](const shell::WindowHandle& window,
                                                                  navigation::Refusal kind) {
    // Asking also marks the kind as told, so this must be called only when the note is really to
    // be shown.
    if (notices->first_on_page(kind)) window.show_note(texts.of(kind));
  };
}

}  // namespace qiro
