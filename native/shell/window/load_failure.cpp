#include "shell/window/load_failure.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

namespace shell {
namespace {

// WebKit's own code for a load that got no answer in time, in its network domain (the value
// of NSURLErrorTimedOut, which WebKit's ports share).
constexpr int kWebKitTimedOut = -1001;

LoadFailure io_failure(int code) {
  switch (code) {
    case G_IO_ERROR_CANCELLED:
      return LoadFailure::Cancelled;
    case G_IO_ERROR_CONNECTION_REFUSED:
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_NETWORK_UNREACHABLE:
    case G_IO_ERROR_HOST_NOT_FOUND:
    case G_IO_ERROR_TIMED_OUT:
    case G_IO_ERROR_CONNECTION_CLOSED:  // reset or closed by the peer; the same code as a broken pipe
    case G_IO_ERROR_NOT_CONNECTED:
    case G_IO_ERROR_PARTIAL_INPUT:
    case G_IO_ERROR_PROXY_FAILED:
    case G_IO_ERROR_PROXY_AUTH_FAILED:
    case G_IO_ERROR_PROXY_NEED_AUTH:
    case G_IO_ERROR_PROXY_NOT_ALLOWED:
    case G_IO_ERROR_FAILED:  // a socket error GIO has no name for
      return LoadFailure::Network;
    default:
      return LoadFailure::Other;
  }
}

LoadFailure webkit_network_failure(int code) {
  switch (code) {
    case WEBKIT_NETWORK_ERROR_CANCELLED:
      return LoadFailure::Cancelled;
    case WEBKIT_NETWORK_ERROR_FAILED:
    case WEBKIT_NETWORK_ERROR_TRANSPORT:
    case kWebKitTimedOut:
      return LoadFailure::Network;
    default:
      return LoadFailure::Other;  // an unknown scheme, a missing file
  }
}

}  // namespace

LoadFailure load_failure_of(GQuark domain, int code) {
  if (domain == G_IO_ERROR) return io_failure(code);
  if (domain == G_RESOLVER_ERROR || domain == G_TLS_ERROR) return LoadFailure::Network;
  if (domain == WEBKIT_NETWORK_ERROR) return webkit_network_failure(code);
  if (domain == WEBKIT_POLICY_ERROR) return LoadFailure::Refused;
  return LoadFailure::Other;  // HTTP-level faults (a bad answer, too many redirects), plug-ins, downloads
}

}  // namespace shell
