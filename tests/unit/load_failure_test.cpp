// Which load errors mean that the site could not be reached: the web engine's errors as it
// passes them on, domain and code.

#include "shell/window/load_failure.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

namespace {

using shell::LoadFailure;

// One error and the meaning it must get. Domain and code are needed together, since codes are
// numbered anew in each domain: G_IO_ERROR_NOT_FOUND and G_TLS_ERROR_MISC are both 1, yet the
// first is Other and the second Network.
struct FailureCase {
  const char* what;
  GQuark domain;
  // A plain int, as in GError, so that codes from several enums and the bare -1001 fit in one
  // column.
  int code;
  LoadFailure expected;
};

TEST(LoadFailure, EachErrorHasItsMeaning) {
  // The domain alone does not settle the meaning: G_IO_ERROR and WEBKIT_NETWORK_ERROR each have
  // rows for Network, Cancelled and Other. The download row stays Other although its code is named
  // for the network. The soup domain is made from its string, which gives the same quark wherever
  // that string is registered. The domain macros are function calls, so the table is filled when
  // the test runs.
  const FailureCase cases[] = {
      {"connection refused", G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, LoadFailure::Network},
      {"host unreachable", G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, LoadFailure::Network},
      {"network unreachable", G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, LoadFailure::Network},
      {"timed out", G_IO_ERROR, G_IO_ERROR_TIMED_OUT, LoadFailure::Network},
      {"reset by the peer", G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, LoadFailure::Network},
      {"cut off mid-answer", G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT, LoadFailure::Network},
      {"proxy failed", G_IO_ERROR, G_IO_ERROR_PROXY_FAILED, LoadFailure::Network},
      {"name not found", G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, LoadFailure::Network},
      {"name server failed", G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, LoadFailure::Network},
      {"TLS handshake", G_TLS_ERROR, G_TLS_ERROR_MISC, LoadFailure::Network},
      {"certificate", G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, LoadFailure::Network},
      {"web engine's time-out", WEBKIT_NETWORK_ERROR, -1001, LoadFailure::Network},
      {"web engine's transport", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, LoadFailure::Network},
      {"cancelled in GIO", G_IO_ERROR, G_IO_ERROR_CANCELLED, LoadFailure::Cancelled},
      {"cancelled by the engine", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, LoadFailure::Cancelled},
      {"the policy said no", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE,
       LoadFailure::Refused},
      {"cannot show the address", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI, LoadFailure::Refused},
      {"restricted port", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT, LoadFailure::Refused},
      {"unknown scheme", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, LoadFailure::Other},
      {"missing file", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, LoadFailure::Other},
      {"no packaged page", G_IO_ERROR, G_IO_ERROR_NOT_FOUND, LoadFailure::Other},
      {"bad HTTP answer", g_quark_from_static_string("soup-session-error-quark"), 0, LoadFailure::Other},
      {"a download", WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_NETWORK, LoadFailure::Other},
  };
  // A wrong row does not stop the loop, and its label tells which one failed.
  for (const auto& c : cases) EXPECT_EQ(shell::load_failure_of(c.domain, c.code), c.expected) << c.what;
}

}  // namespace
