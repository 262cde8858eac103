"use strict";

// What the test pages' request for the microphone comes to: "granted", or the error's name.
async function microphone() {
  try {
    const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    stream.getTracks().forEach((track) => track.stop());
    return "granted";
  } catch (error) {
    return error.name;
  }
}
