#pragma once

#include <string>
#include <string_view>

namespace url::detail {

// Unicode ToASCII (UTS 46) with the parameters of the URL Standard's "domain parser ToASCII"
// when beStrict is false. `domain` is valid UTF-8. Appends the result to `out`; returns false
// when ToASCII records an error that those parameters do not ignore.
bool unicode_to_ascii(std::string_view domain, std::string& out);

}  // namespace url::detail
