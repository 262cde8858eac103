#pragma once

#include <gio/gio.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/gobject_ref.h"
#include "url/url.h"

namespace qiro::site {

// The proxy resolver the web view's connections ask: with a proxy configured for the web
// context, one that names that proxy for every address, as WebKit's custom proxy setting without
// exceptions does; otherwise GIO's default (the desktop's settings, or http_proxy, https_proxy
// and no_proxy).
shell::GRef<GProxyResolver> web_view_proxy_resolver(std::optional<std::string_view> configured);

// The ways `resolver` names to `site`, in its order: proxy URIs, "direct://" for a connection
// of its own. Empty when the resolver fails or gives no answer within kLookupLimit (a proxy
// auto-configuration script that is slow to come): the web view's connections fail then too.
std::vector<std::string> proxies_for(const url::Url& site, GProxyResolver* resolver);

// Whether `site` answers by `way`, one of proxies_for's. "direct://": a TCP connection to the
// site (reachable_directly). An http proxy: its answer to one request for the site (below). Any
// other proxy GIO knows (socks5, socks4a, socks4, socks for all three in turn, https): its
// handshake for a tunnel to the site's host and port, as GIO makes it for the web view. The
// proxy's host is looked up within kLookupLimit, each of its addresses has kConnectLimit and the
// proxy kAnswerLimit for its answer. False for a proxy URI without a port (GIO would connect to
// port 0) and for a scheme GIO has no proxy for. Credentials in the proxy URI are sent as GIO
// sends them (Basic); a proxy that asks for others (407) does not let the site be reached.
bool reachable_through(const url::Url& site, const std::string& way);

// What the probe asks an http proxy: for an http site, the site's address with HEAD, the plain
// request the web view sends for a page (a proxy may refuse a tunnel to port 80); for any other
// scheme, a CONNECT tunnel to the site's host and port, which the web view opens for https.
enum class ProxyAsk { Head, Connect };
ProxyAsk proxy_ask_for(const url::Url& site);

// The request's text; `credentials` is "user:password" from the proxy URI, or empty for none.
std::string proxy_request(const url::Url& site, ProxyAsk ask, std::string_view credentials);

// The status code of an HTTP status line ("HTTP/1.1 200 Connection established"), or none when
// the text is no status line.
std::optional<int> proxy_status(std::string_view status_line);

// Whether a proxy's status says the site answered: for a tunnel, a 2xx; for a plain request any
// status but the proxy's own refusals: 407 (it wants credentials) and the gateway errors 502,
// 503 and 504 (it could not reach the site).
bool answer_reaches_site(ProxyAsk ask, int status);

}  // namespace qiro::site
