"use strict";

// Cookies and storage outlive the program: the count goes on after a restart.
const visits = Number(localStorage.getItem("visits") || 0) + 1;
localStorage.setItem("visits", String(visits));
document.getElementById("visits").textContent = `Visits from this program: ${visits}.`;

document.getElementById("popup-elsewhere").addEventListener("click", () => {
  window.open("https://example.org/popup");
});

document.getElementById("microphone").addEventListener("click", async () => {
  const answer = document.getElementById("mic");
  try {
    const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    stream.getTracks().forEach((track) => track.stop());
    answer.textContent = "granted";
  } catch (error) {
    // NotAllowedError is a refusal; NotFoundError means this machine has no microphone.
    answer.textContent = error.name;
  }
});
