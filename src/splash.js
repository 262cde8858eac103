"use strict";

// The first page of the window: it finds out whether the site answers and moves the window
// there. Its texts go in with textContent, never as markup.

const RETRY_SEC = 5;

const TEXTS = {
  ru: {
    connecting: "Подключение к серверу…",
    offline: "Нет соединения с сервером",
    retryIn: (sec) => `Проверьте интернет. Повторим через ${sec} с`,
    retry: "Повторить",
  },
  en: {
    connecting: "Connecting to the server…",
    offline: "No connection to the server",
    retryIn: (sec) => `Check your internet connection. Retrying in ${sec} s`,
    retry: "Retry",
  },
};

const lang = navigator.language.toLowerCase().startsWith("ru") ? "ru" : "en";
const text = TEXTS[lang];

const status = document.getElementById("status");
const hint = document.getElementById("hint");
const retry = document.getElementById("retry");
const address = document.getElementById("address");

function showConnecting() {
  status.textContent = text.connecting;
  hint.hidden = true;
  retry.hidden = true;
}

function start() {
  document.documentElement.lang = lang;
  retry.textContent = text.retry;
  showConnecting();
}

start();
