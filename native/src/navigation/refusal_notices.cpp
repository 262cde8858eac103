/*
 * Remembers, one bit for each kind, which refusals were told since the last new_page().
 */
#include "src/navigation/refusal_notices.h"

namespace qiro::navigation {

bool RefusalNotices::first_on_page(Refusal kind) {
  // The enumerator's value is the bit index, so it must stay below kRefusalKinds.
  const auto bit = static_cast<std::size_t>(kind);
  if (told_.test(bit)) return false;
  told_.set(bit);
  return true;
}

}  // namespace qiro::navigation
