#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>

#include "shell/app/app.h"
#include "url/url.h"

namespace qiro {

// Whether the main frame's committed document is on the site's origin. Written when the main
// frame commits a document, read by the permission hook; both run on the main thread.
using OnSite = std::shared_ptr<std::atomic<bool>>;

// Whether the document at `address`, as WebKit reports it, is on `site`'s origin.
bool on_site_origin(std::string_view address, const url::Url& site);

// Keeps `on_site` to the main frame's committed document. A navigation that is let through but
// never commits (a frame, a "204 No Content" answer) changes nothing.
std::function<void(const shell::WindowHandle&, std::string_view address)> committed_document_hook(OnSite on_site);

}  // namespace qiro
