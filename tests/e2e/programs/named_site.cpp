// The program for a site whose host is a name, so that every probe starts with a name lookup
// (the test build's own site is an IPv4 address, which needs none).

#include "src/app/run.h"
#include "src/site/site_address.h"

namespace qiro::site {
const std::string_view kSiteUrlText = "http://gemlot.test:47811/";
}

int main() { qiro::run(); }
