// The page as a phone player's app: the sound starts on the first real touch and stops with the
// tab hidden (the game's clock too), it installs and plays offline, a broken download is tried
// again and, failing, said in plain words with a "Try again" button, its buttons stay clear of
// the screen's insets, and scripts/web-serve.py serves it as a host should. Input is CDP touch
// only; where a gesture would hide a fault the page is read through its console lines
// (page.evaluate counts as a user gesture).
// Run by `scripts/web.sh test` (node --test).

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { PAGE_DIR, events, openPhonePage, shareBrowser, tap, waitFor } from "./support.mjs";

const START_MS = 60000;    // until the first frame (download, compile, IndexedDB)
const OUTCOME_MS = 90000;  // a level played out on a software GPU
const HOLD_MS = 1000;      // a state that should last is checked after this long

const shared = shareBrowser();  // shared.server, shared.browser

const pageLines = (lines) => lines.filter((l) => l.startsWith("cutpath: "));
const loaded = (lines) => events(lines).some((e) => e.event === "level_loaded");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

describe("sound for a touch-only player", () => {
  test("starts on the end of the first touch (which also asks for the full screen), stops with the tab hidden, " +
       "and the game's clock with it", async () => {
    const { page, lines } = await openPhonePage(shared.browser, shared.server.url + "?events=1");
    await waitFor(lines, (l) => l.includes("cutpath: sound suspended"), START_MS, "the sound opened, held back");
    const touch = await page.createCDPSession();
    const finger = [{ x: 120, y: 500, id: 1 }];
    await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: finger });
    await sleep(HOLD_MS);
    assert.ok(!lines.includes("cutpath: sound running"), "a touch's start is not a gesture that may start sound");
    await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await waitFor(lines, (l) => l.includes("cutpath: sound running"), 10000, "the sound running after the touch ended");
    await waitFor(lines, (l) => l.includes("cutpath: full screen"), 10000, "the full screen asked for on that tap");

    // Another tab in front: this one is hidden.
    const other = await shared.browser.newPage();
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
  test("has no installability errors, an offline reload plays a level, and a new build replaces the cache", async () => {
    const { page, lines } = await openPhonePage(shared.browser, shared.server.url + "?events=1");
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
    await page.goto(shared.server.url + "?events=1&level=levels/03.json", { waitUntil: "load" });
    await waitFor(lines, loaded, START_MS, "the level drawn offline");
    await page.waitForFunction(() => window.cutpath.frameStats().frames >= 5, { timeout: START_MS });
    lines.length = 0;
    await page.goto(shared.server.url + "?headless=1&events=1&level=levels/03.json&input=levels/03.solution.jsonl&seconds=20",
                    { waitUntil: "load" });
    await waitFor(lines, (l) => events(l).some((e) => e.event === "level_completed"), OUTCOME_MS, "the level won offline");
    assert.deepEqual(events(lines).map((e) => e.event).filter((e) => e !== "cut_made"), ["level_loaded", "level_completed"]);
    await page.setOfflineMode(false);

    // A new build (here: the same files under a new version) replaces the old one's cache.
    const [old] = await page.evaluate(() => caches.keys());
    shared.server.rewrite = (path, bytes) => (path === "/sw.js" ? Buffer.from(String(bytes).replace(/const VERSION = "(\w+)"/,
                                                                                            'const VERSION = "$1-next"')) : bytes);
    try {
      lines.length = 0;
      await page.goto(shared.server.url + "?events=1", { waitUntil: "load" });
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await page.waitForFunction((name) => caches.keys().then((k) => k.length === 1 && k[0] === name + "-next"),
                                 { timeout: START_MS, polling: 200 }, old);
      lines.length = 0;
      await page.reload({ waitUntil: "load" });
      await waitFor(lines, loaded, START_MS, "the level from the new build");
    } finally {
      shared.server.rewrite = null;
    }
    await page.close();
  });
});

describe("a broken network", () => {
  // Opens the page with index.wasm or index.data answered by `answer(attempt)`: "reset" (the
  // connection is reset), "stall" (no answer at all) or "pass". The service worker is bypassed:
  // these are the page's own downloads.
  async function openWith(file, answer, loading) {
    const page = await shared.browser.newPage();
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
    const opened = await openPhonePage(shared.browser, shared.server.url + "?events=1", page);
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

describe("safe areas and touch targets", () => {
  const BUTTONS = ["Restart", "Vibration"];
  const FINGER = 44;  // CSS pixels: the least a touch target should be
  const ORIENTATIONS = [
    { name: "portrait", viewport: { width: 390, height: 844 }, insets: { top: 47, bottom: 34, left: 0, right: 0 } },
    { name: "landscape", viewport: { width: 844, height: 390 }, insets: { top: 0, bottom: 21, left: 47, right: 47 } },
  ];
  const measured = {};

  test("the buttons are clear of the screen's insets in both orientations, and a finger wide in portrait", async () => {
    const { page, lines } = await openPhonePage(shared.browser, shared.server.url + "?events=1");
    try {
      await waitFor(lines, loaded, START_MS, "the first level");
      const cdp = await page.createCDPSession();
      for (const { name, viewport, insets } of ORIENTATIONS) {
        await page.setViewport({ ...viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                                 isLandscape: name === "landscape" });
        await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
        // the game follows the canvas's new size at its next frames
        const frames = await page.evaluate(() => window.cutpath.frameStats().frames);
        await page.waitForFunction((n) => window.cutpath.frameStats().frames > n + 5, {}, frames);
        for (const button of BUTTONS) {
          const r = await page.evaluate((n) => window.cutpath.screenRect(n), button);
          assert.ok(r, `${button} is on the screen`);
          measured[`${name} ${button}`] = r;
          const where = `${name}: ${button} at ${JSON.stringify(r)}, insets ${JSON.stringify(insets)}`;
          assert.ok(r.x >= insets.left && r.x + r.width <= viewport.width - insets.right, where);
          assert.ok(r.y >= insets.top && r.y + r.height <= viewport.height - insets.bottom, where);
          if (name === "portrait") assert.ok(r.width >= FINGER && r.height >= FINGER, `${where}: a finger wide`);
        }
      }
      console.log("# buttons (CSS px): " + Object.entries(measured)
        .map(([k, r]) => `${k} ${r.width.toFixed(0)}x${r.height.toFixed(0)}`).join(", "));
    } finally {
      await page.close();
    }
  });

  // The heads-up canvas's reference rectangle turns with the screen (referenceFollowsOrientation),
  // so a phone held sideways keeps buttons of the portrait size (fitted to the short side they
  // were ~27 CSS px).
  test("the buttons are a finger wide in landscape too", () => {
    for (const button of BUTTONS) {
      const r = measured[`landscape ${button}`];
      assert.ok(r && r.width >= FINGER && r.height >= FINGER, `${button}: ${JSON.stringify(r)}`);
    }
  });
});

describe("served as a host would", () => {
  test("scripts/web-serve.py: HTTP/1.1, precompressed files, types and cache headers; the page plays from it, " +
       "its diagnostics as console.debug", async () => {
    const { spawn } = await import("node:child_process");
    const http = await import("node:http");
    const root = new URL("../../", import.meta.url).pathname;
    const serving = spawn("python3", [root + "scripts/web-serve.py", PAGE_DIR, "0", "--bind", "127.0.0.1"],
                          { stdio: ["ignore", "pipe", "ignore"] });
    try {
      const port = await new Promise((resolve, reject) => {
        serving.stdout.on("data", (d) => {
          const m = /serving on (\d+)/.exec(String(d));
          if (m) resolve(Number(m[1]));
        });
        serving.on("exit", (code) => reject(new Error("web-serve.py stopped: " + code)));
      });
      const get = (path, headers = {}) => new Promise((resolve, reject) => {
        http.get({ host: "127.0.0.1", port, path, headers }, (response) => {
          let bytes = 0;
          response.on("data", (d) => (bytes += d.length));
          response.on("end", () => resolve({ status: response.statusCode, version: response.httpVersion,
                                             headers: response.headers, bytes }));
        }).on("error", reject);
      });
      const cases = [
        // path, Accept-Encoding, the encoding sent, the type
        ["/index.wasm", "gzip, deflate, br", "br", "application/wasm"],
        ["/index.wasm", "gzip", "gzip", "application/wasm"],
        ["/index.data", "br;q=0, gzip", "gzip", "application/octet-stream"],
        ["/index.js", "", undefined, "text/javascript; charset=utf-8"],
        ["/?level=levels/03.json", "br", "br", "text/html; charset=utf-8"],
        ["/manifest.webmanifest", "br", "br", "application/manifest+json"],
        ["/icon-192.png", "br", undefined, "image/png"],
      ];
      for (const [path, accept, encoding, type] of cases) {
        const r = await get(path, accept ? { "Accept-Encoding": accept } : {});
        const what = `${path} with "${accept}": ${JSON.stringify(r.headers)}`;
        assert.equal(r.status, 200, what);
        assert.equal(r.version, "1.1", what);
        assert.equal(r.headers["content-encoding"], encoding, what);
        assert.equal(r.headers["content-type"], type, what);
        assert.equal(Number(r.headers["content-length"]), r.bytes, what);
        assert.ok(r.headers["cache-control"] && r.headers.etag, what);
        const again = await get(path, { ...(accept ? { "Accept-Encoding": accept } : {}), "If-None-Match": r.headers.etag });
        assert.equal(again.status, 304, `${what}: asked again with its ETag`);
      }
      for (const path of ["/../README.md", "/%2e%2e/README.md", "/missing.js"]) {
        assert.equal((await get(path)).status, 404, path);
      }
      // The Release page plays from it; the game's diagnostics (its standard error, such as the
      // run's seed) are console.debug, its event lines console.log.
      const page = await shared.browser.newPage();
      const kinds = [];
      page.on("console", (message) => kinds.push([message.type(), message.text()]));
      const { lines } = await openPhonePage(shared.browser, `http://127.0.0.1:${port}/?events=1`, page);
      await waitFor(lines, loaded, START_MS, "the level from the static server");
      const kindOf = (start) => kinds.find(([, text]) => text.startsWith(start))?.[0];
      assert.equal(kindOf("random seed"), "debug");
      assert.equal(kindOf('{"event":"level_loaded"'), "log");
      await page.close();
    } finally {
      serving.kill();
    }
  });
});
