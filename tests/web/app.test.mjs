// The page as a phone player's app: the sound starts on the first real touch and stops with the
// tab hidden (the game's clock too), it installs and plays offline, and a broken download is
// tried again and, failing, said in plain words with a "Try again" button. Input is CDP touch
// only; where a gesture would hide a fault the page is read through its console lines
// (page.evaluate counts as a user gesture).
// Run by `scripts/web.sh test` (node --test).

import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { events, launchBrowser, openPhonePage, servePage, tap, waitFor } from "./support.mjs";

const START_MS = 60000;    // until the first frame (download, compile, IndexedDB)
const OUTCOME_MS = 90000;  // a level played out on a software GPU
const HOLD_MS = 1000;      // a state that should last is checked after this long

let server, browser, close;
before(async () => {
  server = await servePage();
  ({ browser, close } = await launchBrowser());
});
after(async () => {
  await close();
  server.close();
});

const pageLines = (lines) => lines.filter((l) => l.startsWith("cutpath: "));
const loaded = (lines) => events(lines).some((e) => e.event === "level_loaded");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

describe("sound for a touch-only player", () => {
  test("starts on the end of the first touch, stops with the tab hidden, and the game's clock with it", async () => {
    const { page, lines } = await openPhonePage(browser, server.url + "?events=1");
    await waitFor(lines, (l) => l.includes("cutpath: sound suspended"), START_MS, "the sound opened, held back");
    const touch = await page.createCDPSession();
    const finger = [{ x: 120, y: 500, id: 1 }];
    await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: finger });
    await sleep(HOLD_MS);
    assert.ok(!lines.includes("cutpath: sound running"), "a touch's start is not a gesture that may start sound");
    await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await waitFor(lines, (l) => l.includes("cutpath: sound running"), 10000, "the sound running after the touch ended");

    // Another tab in front: this one is hidden.
    const other = await browser.newPage();
    await other.bringToFront();
    await waitFor(lines, (l) => l.some((x) => x.startsWith("cutpath: paused at")), 10000, "the game paused");
    const since = (prefix, l) => l.slice(l.findIndex((x) => x.startsWith(prefix)));
    await waitFor(lines, (l) => since("cutpath: paused at", l).includes("cutpath: sound suspended"), 10000,
                  "the sound suspended while hidden");
    await sleep(HOLD_MS);
    await page.bringToFront();
    await waitFor(lines, (l) => l.some((x) => x.startsWith("cutpath: resumed at")), 10000, "the game resumed");
    await waitFor(lines, (l) => since("cutpath: resumed at", l).includes("cutpath: sound running"), 10000,
                  "the sound running again");
    const at = (prefix) => Number(pageLines(lines).find((l) => l.startsWith(prefix)).match(/([\d.]+) s$/)[1]);
    assert.equal(at("cutpath: resumed at"), at("cutpath: paused at"), "no game time passed while the tab was hidden");
    // After the return frames go on, each an ordinary one: no jump by the second away.
    const t0 = await page.evaluate(() => window.cutpath.frameStats().frames);
    await page.waitForFunction((n) => window.cutpath.frameStats().frames > n + 5, {}, t0);
    await other.close();
    await page.close();
  });
});

describe("installable, and playable offline", () => {
  test("has no installability errors, and an offline reload plays a level", async () => {
    const { page, lines } = await openPhonePage(browser, server.url + "?events=1");
    await waitFor(lines, loaded, START_MS, "the first level");
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, [], "installable");
    const manifest = await page.evaluate(async () => (await fetch("manifest.webmanifest")).json());
    assert.equal(manifest.display, "fullscreen");
    assert.deepEqual(manifest.icons.map((i) => i.sizes + " " + i.purpose), ["192x192 any", "512x512 any", "512x512 maskable"]);
    assert.ok(await page.$('link[rel="apple-touch-icon"]'), "an icon for iOS's home screen");
    // The worker in control and the build whole in its cache.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      const cache = names.length === 1 && (await caches.open(names[0]));
      return cache && (await cache.match("index.wasm")) && (await cache.match("index.data")) &&
             (await cache.match("./")) && (await cache.match("index.js"));
    }, { timeout: START_MS, polling: 200 });

    // Offline: the page draws a level; its solution, replayed (without drawing: a software GPU
    // under load draws a few frames a second), wins it.
    await page.setOfflineMode(true);
    lines.length = 0;
    await page.goto(server.url + "?events=1&level=levels/03.json", { waitUntil: "load" });
    await waitFor(lines, loaded, START_MS, "the level drawn offline");
    await page.waitForFunction(() => window.cutpath.frameStats().frames >= 5, { timeout: START_MS });
    lines.length = 0;
    await page.goto(server.url + "?headless=1&events=1&level=levels/03.json&input=levels/03.solution.jsonl&seconds=20",
                    { waitUntil: "load" });
    await waitFor(lines, (l) => events(l).some((e) => e.event === "level_completed"), OUTCOME_MS, "the level won offline");
    assert.deepEqual(events(lines).map((e) => e.event).filter((e) => e !== "cut_made"), ["level_loaded", "level_completed"]);
    await page.setOfflineMode(false);
    await page.close();
  });
});

describe("a broken network", () => {
  // Opens the page with index.wasm or index.data answered by `answer(attempt)`: "reset" (the
  // connection is reset), "stall" (no answer at all) or "pass". The service worker is bypassed:
  // these are the page's own downloads.
  async function openWith(file, answer, loading) {
    const page = await browser.newPage();
    await page.setBypassServiceWorker(true);
    const cdp = await page.createCDPSession();
    let attempts = 0;
    await cdp.send("Fetch.enable", { patterns: [{ urlPattern: "*/" + file }] });
    cdp.on("Fetch.requestPaused", ({ requestId }) => {
      const what = answer(++attempts);
      if (what === "reset") cdp.send("Fetch.failRequest", { requestId, errorReason: "ConnectionReset" }).catch(() => {});
      else if (what === "pass") cdp.send("Fetch.continueRequest", { requestId }).catch(() => {});
    });
    await page.evaluateOnNewDocument((settings) => { window.cutpathLoading = settings; }, loading);
    const opened = await openPhonePage(browser, server.url + "?events=1", page);
    return { ...opened, cdp, attempts: () => attempts };
  }
  const QUICK = { stallMs: 1500, tries: 3, backoffMs: 200 };

  for (const file of ["index.data", "index.wasm"]) {
    for (const fault of ["reset", "stall"]) {
      test(`${file}: a ${fault} is tried again and the game starts; when every try fails, "Try again" does it`,
           async () => {
        let { page, lines, attempts } = await openWith(file, (n) => (n === 1 ? fault : "pass"), QUICK);
        await waitFor(lines, loaded, START_MS, "the game after one failed try");
        assert.equal(attempts(), 2);
        await page.close();

        let broken = true;
        ({ page, lines, attempts } = await openWith(file, () => (broken ? fault : "pass"), QUICK));
        await page.waitForSelector("#again", { visible: true, timeout: START_MS });
        assert.equal(attempts(), QUICK.tries);
        const said = await page.$eval("#status", (e) => e.textContent);
        assert.match(said, fault === "stall" ? /nothing arrived for 2 seconds \(tried 3 times\)/ :
                                               /connection was lost .*\(tried 3 times\)/);
        const box = await page.$eval("#again", (e) => JSON.parse(JSON.stringify(e.getBoundingClientRect())));
        assert.ok(box.width >= 44 && box.height >= 44, "a button a finger can hit");
        broken = false;
        await tap(page, { x: box.x + box.width / 2, y: box.y + box.height / 2 });
        await waitFor(lines, loaded, START_MS, "the game after Try again");
        assert.ok(!lines.some((l) => l.startsWith("pageerror")), lines.join("\n"));
        await page.close();
      });
    }
  }
});
