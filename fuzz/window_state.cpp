// The window-state file reader on arbitrary bytes: it never crashes, and whatever it accepts,
// written back with the writer and read again, is the same set of records, written the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "shell/facilities/window_state/record_json.h"

namespace {

using qiro_fuzz::check;
using namespace shell::window_state;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = qiro_fuzz::as_text(data, size);
  const auto records = read_records(text);
  if (!records) return 0;
  const std::string written = write_records(*records);
  const auto again = read_records(written);
  check(again.has_value(), "what the writer wrote is read", text, written);
  check(*again == *records, "the records read back are the ones written", text, written);
  check(write_records(*again) == written, "the records write the same text again", written, write_records(*again));
  return 0;
}
