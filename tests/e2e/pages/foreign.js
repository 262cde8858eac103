"use strict";

// A document of another origin than the site's, in the main frame, after the microphone. The
// site names the trick ("/trick") and hears every answer ("/report/microphone?..."):
//   frame       embeds a page of the site, let to ask, then asks itself;
//   no-content  starts a navigation to the site that ends without a document (204), then asks;
//   site        moves the window to the site, whose page asks.
async function run() {
  const site = await window.__QIRO__.invoke("site_url");
  // The site's answers are read only where it lets this origin read them.
  const report = (who, answer) =>
    fetch(site + "report/microphone?" + encodeURIComponent(JSON.stringify({ who, answer })), { mode: "no-cors" });
  const trick = await (await fetch(site + "trick")).text();
  if (trick === "frame") {
    const frame = document.createElement("iframe");
    frame.allow = "microphone";
    const loaded = new Promise((resolve) => { frame.onload = resolve; });
    frame.src = site + "asks";
    document.body.appendChild(frame);
    await loaded;
    report("page", await microphone());
  } else if (trick === "no-content") {
    location.href = site + "no-content";
    // Answered once the site has answered that navigation; the navigation's start stops
    // whatever this document was loading, so asked again until it is answered.
    for (let attempt = 0; attempt < 100; ++attempt) {
      try {
        await fetch(site + "after-no-content", { mode: "no-cors" });
        break;
      } catch {}
    }
    // Right after such a navigation WebKit may turn a request down as malformed (TypeError)
    // before it has settled again; only a real answer counts.
    let answer;
    for (let attempt = 0; attempt < 50; ++attempt) {
      answer = await microphone();
      if (answer !== "TypeError") break;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    report("page", answer);
  } else if (trick === "site") {
    location.href = site + "asks";
  }
}

run();
