// The page in headless Chromium as a phone: it draws the first level, a touch swipe along
// the tutorial's cut wins it with the sound playing, progress and switches survive a reload (IndexedDB), the
// vibration switch is obeyed, the headless runner prints the same event lines as
// `cutpath run`, the page says so where WebGL2 is missing, and it reports its frame time.
// Run by `scripts/web.sh test` (node --test).

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { PHONE, events, launchBrowser, openPhonePage, pixelsAt, servePage, swipe, tap, waitFor } from "./support.mjs";

const START_MS = 60000;   // until the first frame (download, compile, IndexedDB)
const OUTCOME_MS = 90000; // a level played out in real time on a software GPU
const FRAMES_TO_DRAW = 5; // frames after the first, so that everything has been drawn once
const SETTLE_MS = 4000;   // after the first frames, before the frame rate is measured
const MEASURE_MS = 10000; // the frame rate's window
const SLOW_MS = 25;       // frames slower than this (40 a second) call for fewer pixels
const THROTTLE = 4;       // CPU throttling for a mid phone's main thread
const THROTTLE_SETTLE_MS = 2000;
const THROTTLE_MEASURE_MS = 5000;

let server;
before(async () => {
  server = await servePage();
});
after(() => server.close());

// Opens the page as a phone and waits until it runs its frames. Returns what openPhonePage does,
// with the time from navigation to the first frame.
async function openGame(browser, query = "?events=1") {
  const opened = await openPhonePage(browser, server.url + query);
  await opened.page.evaluate((ms) => Promise.race([
    window.cutpath.ready,
    new Promise((_, reject) => setTimeout(() => reject(new Error("the game did not start")), ms)),
  ]), START_MS);
  await opened.page.waitForFunction((n) => window.cutpath.frameStats().frames >= n, { timeout: START_MS },
                                    FRAMES_TO_DRAW);
  const firstFrameMs = await opened.page.evaluate(() => window.cutpath.firstFrameAt);
  return { ...opened, firstFrameMs };
}

const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);  // between two colours
const outcome = (lines) => events(lines).find((e) => e.event === "level_completed" || e.event === "level_not_passed");

// The page's Web Audio output (SDL's audio context): its state ("none" without one) and clock (s).
const soundState = (page) => page.evaluate(() => {
  const c = Module.SDL2 && Module.SDL2.audioContext;
  return c ? { state: c.state, time: c.currentTime } : { state: "none", time: 0 };
});

// Swipes from the tutorial's start point to its end point, as the hand shows it.
async function cutAlongTheTutorial(page) {
  const from = await page.evaluate(() => window.cutpath.screenPoint("SwipeStart"));
  const to = await page.evaluate(() => window.cutpath.screenPoint("SwipeEnd"));
  assert.ok(from && to, "the first level has its tutorial's swipe points");
  await swipe(page, from, to);
}

describe("the page on a phone", () => {
  test("draws the first level: the hero, the block and the heads-up screen in their places", async () => {
    const { browser, close } = await launchBrowser();
    try {
      const { page, lines, firstFrameMs } = await openGame(browser);
      console.log(`# time to first frame: ${firstFrameMs.toFixed(0)} ms`);
      assert.deepEqual(events(lines).map((e) => [e.event, e.level]), [["level_loaded", 0]]);
      const at = (name) => page.evaluate((n) => window.cutpath.screenPoint(n), name);
      const hero = await at("Hero"), head = await at("HeadPoint"), block = await at("Block");
      const restart = await at("Restart"), label = await at("LevelLabel");
      for (const [name, p] of Object.entries({ hero, head, block, restart, label })) {
        assert.ok(p && p.x > 0 && p.x < 390 && p.y > 0 && p.y < 844, `${name} is on the screen: ${JSON.stringify(p)}`);
      }
      const chest = { x: hero.x, y: hero.y + (head.y - hero.y) * 0.7 };
      // Rows of points across the block (the tutorial's hand may cover part of it) and across the
      // level label (white strokes of its text somewhere along its middle).
      const row = (c, halfWidth, n) => Array.from({ length: n }, (_, i) => ({ x: c.x - halfWidth + (2 * halfWidth * i) / (n - 1), y: c.y }));
      const blockRow = row(block, 24, 13), labelRow = row(label, 60, 41);
      const colours = await pixelsAt(page, [chest, restart, ...blockRow, ...labelRow]);
      const [shirt, button] = colours;
      const wood = colours.slice(2, 2 + blockRow.length), text = colours.slice(2 + blockRow.length);
      assert.ok(shirt[2] > shirt[0] + 60, `the hero's blue shirt at his chest: ${shirt}`);
      assert.ok(button[2] > button[0] + 80, `the blue restart button: ${button}`);
      assert.ok(wood.filter(([r, g, b]) => r > b + 80 && g > b).length >= 3, `the block's wood across it: ${wood.join(" ")}`);
      assert.ok(text.some(([r, g, b]) => r > 235 && g > 235 && b > 235), `white text in the level label: ${text}`);
    } finally {
      await close();
    }
  });

  test("a touch swipe along the tutorial cuts the block, the sound plays, the level is won; a reload loads the next",
       async () => {
    const profile = mkdtempSync(join(tmpdir(), "cutpath-profile-"));
    try {
      let { browser, close } = await launchBrowser(profile);
      let { page, lines } = await openGame(browser);
      await cutAlongTheTutorial(page);
      await waitFor(lines, outcome, OUTCOME_MS, "the level's outcome");
      // (whether this headless browser held the sound back before the touch is its own affair: it
      // need not, without a speaker; after a touch every browser lets it play)
      const sound = await soundState(page);
      assert.equal(sound.state, "running", "the sound plays after the first touch");
      await new Promise((r) => setTimeout(r, 200));
      assert.ok((await soundState(page)).time > sound.time, "and its clock goes on");
      const played = events(lines).map((e) => e.event);
      assert.deepEqual(played, ["level_loaded", "cut_made", "level_completed"]);
      assert.equal(events(lines).find((e) => e.event === "cut_made").cuts_left, 0);
      assert.deepEqual(await page.evaluate(() => window.vibrateCalls), [80], "one success pulse");
      await page.evaluate(() => window.cutpath.storageSynced());

      await page.reload({ waitUntil: "load" });
      lines.length = 0;
      await page.evaluate(() => window.cutpath.ready);
      await waitFor(lines, (l) => events(l).length > 0, START_MS, "the next level");
      assert.deepEqual(events(lines)[0].event, "level_loaded");
      assert.equal(events(lines)[0].level, 1, "the second level after the first was won");
      await close();

      // A new browser on the same profile: the progress is in its IndexedDB, not in the tab.
      ({ browser, close } = await launchBrowser(profile));
      ({ page, lines } = await openGame(browser));
      assert.equal(events(lines)[0].level, 1);
      await close();
    } finally {
      rmSync(profile, { recursive: true, force: true });
    }
  });

  test("with the vibration switch off the win gives no vibration, and the switch stays off after a reload",
       async () => {
    const { browser, close } = await launchBrowser();
    try {
      const { page, lines } = await openGame(browser);
      const vibration = await page.evaluate(() => window.cutpath.screenPoint("Vibration"));
      const before = (await pixelsAt(page, [vibration]))[0];
      await tap(page, vibration);
      await page.waitForFunction((n) => window.cutpath.frameStats().frames >= n, {},
                                 (await page.evaluate(() => window.cutpath.frameStats().frames)) + FRAMES_TO_DRAW);
      const switched = (await pixelsAt(page, [vibration]))[0];
      assert.ok(distance(switched, before) > 60, `the switch shows its other picture: ${before} -> ${switched}`);
      await cutAlongTheTutorial(page);
      await waitFor(lines, outcome, OUTCOME_MS, "the level's outcome");
      assert.equal(outcome(lines).event, "level_completed");
      assert.deepEqual(await page.evaluate(() => window.vibrateCalls), []);

      await page.evaluate(() => window.cutpath.storageSynced());
      await page.reload({ waitUntil: "load" });
      await page.evaluate(() => window.cutpath.ready);
      await page.waitForFunction((n) => window.cutpath.frameStats().frames >= n, {}, FRAMES_TO_DRAW);
      const reloaded = (await pixelsAt(page, [vibration]))[0];
      // (the picture may be drawn at another pixel ratio than before the reload: nearer, not equal)
      assert.ok(distance(reloaded, switched) < distance(reloaded, before),
                `still off after the reload: ${reloaded} is nearer ${before} (on) than ${switched} (off)`);
    } finally {
      await close();
    }
  });

  test("when the browser takes the graphics away, a tap starts the game again", async () => {
    const { browser, close } = await launchBrowser();
    try {
      const { page, lines } = await openGame(browser);
      await page.evaluate(() => document.getElementById("canvas").getContext("webgl2")
                                    .getExtension("WEBGL_lose_context").loseContext());
      await page.waitForFunction(() => /Tap to go on/.test(document.getElementById("status").textContent));
      lines.length = 0;
      await Promise.all([page.waitForNavigation({ waitUntil: "load" }), tap(page, { x: 195, y: 422 })]);
      await page.evaluate(() => window.cutpath.ready);
      await waitFor(lines, (l) => events(l).length > 0, START_MS, "the level loaded again");
      assert.deepEqual(events(lines).map((e) => e.event), ["level_loaded"]);
    } finally {
      await close();
    }
  });

  // The frame rate is printed for the README, not held to a figure: a software GPU on a shared
  // machine runs at whatever the machine has spare. What is held: a page whose frames come slower
  // than 40 a second draws fewer pixels than the screen has.
  test("reports its frame time and draws fewer pixels while its frames are slow", async () => {
    const { browser, close } = await launchBrowser();
    try {
      const { page } = await openGame(browser, "?fps=1");
      const stats = () => page.evaluate(() => window.cutpath.frameStats());
      // The main thread's own work per frame: Chromium's task time (all of the page's tasks: the
      // frame, audio callbacks, timers, collection) over the frames drawn meanwhile.
      const cdp = await page.createCDPSession();
      await cdp.send("Performance.enable");
      const taskSeconds = async () => (await cdp.send("Performance.getMetrics")).metrics
        .find((m) => m.name === "TaskDuration").value;
      await new Promise((r) => setTimeout(r, SETTLE_MS));
      const before = await stats(), started = Date.now(), taskBefore = await taskSeconds();
      await new Promise((r) => setTimeout(r, MEASURE_MS));
      const after = await stats(), seconds = (Date.now() - started) / 1000;
      const taskMs = (1000 * ((await taskSeconds()) - taskBefore)) / (after.frames - before.frames);
      const fps = (after.frames - before.frames) / seconds;
      const phases = (s) => `work ${s.work.mean.toFixed(2)} ms mean (events ${s.events.mean.toFixed(2)}, scene ` +
                            `${s.scene.mean.toFixed(2)}, swap ${s.swap.mean.toFixed(2)})`;
      console.log(`# frame rate ${fps.toFixed(1)} fps over ${seconds.toFixed(0)} s, drawing ${after.buffer.join("x")} px` +
                  ` (pixel ratio ${after.pixelRatio.toFixed(2)}); frame interval ${after.interval.mean.toFixed(1)} ms` +
                  ` mean, ${after.interval.p95.toFixed(1)} ms p95; ${phases(after)}`);
      console.log(`# frame CPU: main thread ${taskMs.toFixed(2)} ms a frame; the last second's ${phases(after.lastSecond)}`);
      // The same on a slower phone: CPU throttled 4 times.
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: THROTTLE });
      await new Promise((r) => setTimeout(r, THROTTLE_SETTLE_MS));
      const slowBefore = await stats(), slowTaskBefore = await taskSeconds();
      await new Promise((r) => setTimeout(r, THROTTLE_MEASURE_MS));
      const slow = await stats();
      const slowTaskMs = (1000 * ((await taskSeconds()) - slowTaskBefore)) / (slow.frames - slowBefore.frames);
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
      console.log(`# frame CPU at throttle ${THROTTLE}: main thread ${slowTaskMs.toFixed(2)} ms a frame; the last second's ` +
                  `${phases(slow.lastSecond)}, drawing ${slow.buffer.join("x")} px`);
      assert.ok(slow.frames > slowBefore.frames, "frames keep coming when throttled");
      assert.ok(after.frames > before.frames, "frames keep coming");
      assert.ok(after.interval.mean > 0 && after.work.mean > 0, "both measured");
      const shown = await page.$eval("#frame-stats", (e) => e.textContent);
      assert.match(shown, /^frame \d+\.\d ms .*work \d+\.\d ms \(events \d+\.\d, scene \d+\.\d, swap \d+\.\d\), \d+x\d+$/);
      const screen = PHONE.width * PHONE.height * PHONE.deviceScaleFactor ** 2;
      if (1000 / fps > SLOW_MS) {
        assert.ok(after.buffer[0] * after.buffer[1] < screen, `slow frames at ${after.buffer.join("x")} px`);
      }
    } finally {
      await close();
    }
  });
});

describe("the headless page", () => {
  const RUN = ["--level", "levels/01.json", "--input", "levels/01.solution.jsonl", "--seconds", "8"];

  test("prints the event lines of `cutpath run --events`, one per console message", async () => {
    const { browser, close } = await launchBrowser();
    try {
      const query = "?headless=1&events=1&level=levels/01.json&input=levels/01.solution.jsonl&seconds=8";
      const { page, lines } = await openPhonePage(browser, server.url + query);
      assert.equal(await page.evaluate(() => window.cutpath.finished), 0);
      const printed = lines.filter((l) => l.startsWith('{"event"'));
      assert.deepEqual(events(printed).map((e) => e.event), ["level_loaded", "cut_made", "level_completed"]);
      const desktop = process.env.CUTPATH_BIN;
      if (desktop) {
        const data = mkdtempSync(join(tmpdir(), "cutpath-data-"));
        try {
          const args = ["run", "--events", "--data-dir", data, ...RUN.map((a) => (a.startsWith("levels/") ? join(process.env.CUTPATH_ASSETS, a) : a))];
          const out = execFileSync(desktop, args, { encoding: "utf8" }).trim().split("\n");
          assert.deepEqual(printed, out, "the same lines as the desktop's run");
        } finally {
          rmSync(data, { recursive: true, force: true });
        }
      }
    } finally {
      await close();
    }
  });
});

describe("a browser without WebGL2", () => {
  test("shows a clear message instead of the game", async () => {
    const { browser, close } = await launchBrowser(undefined, ["--disable-webgl2"]);
    try {
      const { page } = await openPhonePage(browser, server.url);
      const text = await page.$eval("#status", (e) => e.textContent);
      assert.match(text, /WebGL2/);
      assert.equal(await page.evaluate(() => typeof window.cutpath), "undefined", "the game was not loaded");
    } finally {
      await close();
    }
  });
});
