"use strict";

// A packaged page for the tests: asks the bridge a set of questions and puts the answers in
// its title, which the window's title follows.
const calls = [
  ["window_inner_size", "plugin:window|inner_size"],
  ["app_name", "plugin:app|name"],
  ["app_version", "plugin:app|version"],
  ["set_title", "plugin:window|set_title", { title: "pwned" }],
  ["opener", "plugin:opener|open_url", { url: "https://example.test/" }],
  ["window_state", "plugin:window-state|save_window_state", { flags: 63 }],
  ["listener", "plugin:app|register_listener"],
  ["unknown_plain", "nope"],
  ["wrong_case", "Site_url"],
  ["site_url", "site_url"],
  ["check_site_with_args", "check_site", { force: true }],
  ["far_point", "plugin:window|monitor_from_point", { x: 1e300, y: -1e300 }],
];

// The document's title reaches the window on its own way from the page; ask until it has
// arrived, for five seconds at most.
async function windowTitle() {
  let title;
  for (let attempt = 0; attempt < 50; ++attempt) {
    title = await window.__QIRO__.invoke("plugin:window|title");
    if (title === document.title) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return { ok: true, value: title };
}

// Whether an element of `tag` pointing at `url` loads under the packaged pages' policy.
function loads(tag, url) {
  return new Promise((resolve) => {
    const element = document.createElement(tag);
    element.onload = () => resolve(true);
    element.onerror = () => resolve(false);
    if (tag === "link") {
      element.rel = "stylesheet";
      element.href = url;
    } else {
      element.src = url;
    }
    document.head.appendChild(element);
    setTimeout(() => resolve("no answer"), 5000);
  });
}

const PIXEL = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=";

async function policy() {
  const site = await window.__QIRO__.invoke("site_url");
  return {
    data_image: await loads("img", PIXEL),
    site_image: await loads("img", site + "pixel.png"),
    site_script: await loads("script", site + "script.js"),
    site_style: await loads("link", site + "style.css"),
  };
}

async function run() {
  const results = { window_title: await windowTitle(), policy: await policy() };
  for (const [name, cmd, args] of calls) {
    try {
      results[name] = { ok: true, value: await window.__QIRO__.invoke(cmd, args) };
    } catch (reason) {
      results[name] = { ok: false, reason: String(reason) };
    }
  }
  results.microphone = await microphone();
  document.title = "done " + JSON.stringify(results);
}

run();
