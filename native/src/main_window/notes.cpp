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
  return url::utf8_with_replacement(url::percent_decode(link.path_serialized()));
}

}  // namespace

shell::NoteTexts note_texts(bool russian) {
  if (!russian) return shell::NoteTexts::english();
  return {"Нажмите Esc, чтобы выйти из полноэкранного режима", "Звук выключен", "Звук включён"};
}

std::optional<std::string> link_note_text(const url::Url& link, const url::Url& site, bool russian) {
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

}  // namespace qiro
