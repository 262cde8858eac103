#pragma once

// The compiled-in configuration of an application. The program's build-time generator
// fills these structures from its JSON configuration; nothing here is read at run time.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace shell {

struct SemVer {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned patch = 0;
};

struct Identity {
  std::string_view product_name;
  std::string_view version;
  SemVer semver;
  std::string_view identifier;  // reverse-DNS; names the per-user folders and bus names
  std::string_view package_name;
  std::string_view description;
};

struct Rgba {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};

enum class Theme { Light, Dark };

// Whether a hidden or background page may be slowed down by the engine.
enum class BackgroundThrottling { Throttle, Disabled };

// Whether a page's audio and video may start playing before the user has clicked or typed in
// it. WithoutSound is WebKit's own rule: only media with no sound, or muted.
enum class Autoplay { Allow, WithoutSound, Deny };

// One window the application may open. Sizes are logical pixels; unset optionals leave the
// matter to GTK, WebKit or the window manager.
struct WindowEntry {
  std::string_view label;
  bool create = true;    // opened by the shell itself when the loop starts
  std::string_view url;  // absolute, or relative to the packaged-page origin
  std::string_view title;
  int width = 800;
  int height = 600;
  std::optional<int> min_width, min_height, max_width, max_height;
  std::optional<int> x, y;
  bool center = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool visible = true;
  bool focus = true;
  bool focusable = true;
  bool decorations = true;
  bool transparent = false;
  bool always_on_top = false;
  bool always_on_bottom = false;
  bool visible_on_all_workspaces = false;
  bool skip_taskbar = false;
  std::optional<Rgba> background_color;
  // The colour of the window's own marks over the page (the load's progress line); unset: the
  // theme's.
  std::optional<Rgba> accent_color;
  bool zoom_hotkeys_enabled = false;
  BackgroundThrottling background_throttling = BackgroundThrottling::Throttle;
  Autoplay autoplay = Autoplay::WithoutSound;
  std::optional<std::string_view> user_agent;
  bool javascript_disabled = false;
  std::optional<bool> devtools;
  std::optional<Theme> theme;  // unset: follow the desktop
  std::optional<std::string_view> parent;
};

// The one web context every window shares: where the site's cookies and storage are kept, and
// how the network is reached.
struct WebContextConfig {
  bool incognito = false;                          // nothing kept from one run to the next
  std::optional<std::string_view> data_directory;  // unset: the user's data folder named by the identifier
  std::optional<std::string_view> proxy_url;       // unset: the desktop's own settings
};

struct HttpHeader {
  std::string_view name;
  std::string_view value;
};

// How the packaged pages are protected.
struct SecurityConfig {
  std::string_view content_security_policy;
  bool policy_additions = true;  // the shell may add script/style hashes and nonces
  std::span<const HttpHeader> extra_headers;
};

// A square window icon in 8-bit RGBA, row by row.
struct WindowIcon {
  int size = 0;
  std::span<const std::uint8_t> rgba;
};

struct AppConfig {
  std::string_view source_name;  // the configuration file it was generated from
  Identity identity;
  std::span<const WindowEntry> windows;
  WebContextConfig web_context;
  SecurityConfig security;
  bool bridge_enabled = true;
  std::span<const WindowIcon> window_icons;  // one for each size, smallest first
};

}  // namespace shell
