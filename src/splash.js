"use strict";

// The first page of the window: it finds out whether the site answers and moves the window
// there, or says that there is no connection and tries again. Texts go in with textContent,
// never as markup; errors go to the console, never into the page.
//
// The native side shows it again when the site is lost, with two parameters: "start" to begin
// otherwise than by trying ("offline": in the offline state, counting down; "crashed": saying
// that the page stopped working, with no try before the button is pressed) unless the page is
// reloaded, and "return", the site page to go to once the site answers instead of the site's
// address.

const RETRY_SEC = 5;

const TEXTS = {
  ru: {
    connecting: "Подключение к серверу…",
    offline: "Нет соединения с сервером",
    retryIn: (sec) => `Проверьте интернет. Повторим через ${sec} с`,
    crashed: "Страница перестала работать",
    retryCrashed: "Нажмите «Повторить», чтобы открыть её снова",
    retry: "Повторить",
  },
  en: {
    connecting: "Connecting to the server…",
    offline: "No connection to the server",
    retryIn: (sec) => `Check your internet connection. Retrying in ${sec} s`,
    crashed: "The page stopped working",
    retryCrashed: "Press Retry to open it again",
    retry: "Retry",
  },
};

const lang = navigator.language.toLowerCase().startsWith("ru") ? "ru" : "en";
const text = TEXTS[lang];

// Without the bridge this throws and the page keeps its first markup: there is nothing to ask.
const { invoke } = window.__QIRO__;
const status = document.getElementById("status");
const hint = document.getElementById("hint");
const retry = document.getElementById("retry");
const address = document.getElementById("address");
let countdown = null;

const params = new URLSearchParams(location.search);
// Anything can be written in an address, so the page goes nowhere the native side has not
// confirmed as a page of the site; null leaves the site's own address.
const returnTo = params.has("return")
  ? invoke("site_page", { address: params.get("return") }).catch((error) => {
      console.error(error);
      return null;
    })
  : Promise.resolve(null);

function stopCountdown() {
  if (countdown === null) return;
  clearInterval(countdown);
  countdown = null;
}

function showConnecting() {
  status.textContent = text.connecting;
  hint.hidden = true;
  retry.hidden = true;
}

function showOffline() {
  let left = RETRY_SEC;
  status.textContent = text.offline;
  hint.textContent = text.retryIn(left);
  hint.hidden = false;
  retry.hidden = false;
  countdown = setInterval(() => {
    left -= 1;
    if (left > 0) {
      hint.textContent = text.retryIn(left);
    } else {
      connect();
    }
  }, 1000);
}

// The web process that drew the page kept ending: trying again by itself would only end it
// again, and the network is not to blame, so the page waits for the player.
function showCrashed() {
  status.textContent = text.crashed;
  hint.textContent = text.retryCrashed;
  hint.hidden = false;
  retry.hidden = false;
}

async function connect() {
  stopCountdown();
  showConnecting();
  const [siteUrl, reachable] = await Promise.allSettled([invoke("site_url"), invoke("check_site")]);
  const failed = [siteUrl, reachable].filter((answer) => answer.status === "rejected");
  if (failed.length > 0) {
    for (const answer of failed) console.error(answer.reason);
    showOffline();
    return;
  }
  let site;
  try {
    site = new URL(siteUrl.value);
  } catch (error) {
    console.error(error);
    showOffline();
    return;
  }
  // URL's host carries the port only when it is not the scheme's default.
  address.textContent = site.host;
  if (reachable.value === true) {
    // Replacing, not assigning: the splash page leaves the history with it.
    location.replace((await returnTo) ?? site.href);
    return;
  }
  showOffline();
}

document.documentElement.lang = lang;
retry.textContent = text.retry;
retry.addEventListener("click", connect);
// A reload (F5) is a request to try now, whatever the page was told to begin with.
const reloaded = performance.getEntriesByType("navigation")[0]?.type === "reload";
const start = reloaded ? null : params.get("start");
if (start === "offline") showOffline();
else if (start === "crashed") showCrashed();
else connect();
