// The page in headless Chromium as a phone: it draws the first level, a touch swipe along
// the tutorial's cut wins it, progress and switches survive a reload (IndexedDB), the
// vibration switch is obeyed, the headless runner prints the same event lines as
// `cutpath run`, the page says so where WebGL2 is missing, and it reports its frame time.
// Run by `scripts/web.sh test` (node --test).

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { events, launchBrowser, openPhonePage, pixelsAt, servePage, swipe, tap, waitFor } from "./support.mjs";

const START_MS = 60000;   // until the first frame (download, compile, IndexedDB)
const OUTCOME_MS = 90000; // a level played out in real time on a software GPU
const FRAMES_TO_DRAW = 5; // frames after the first, so that everything has been drawn once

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

const outcome = (lines) => events(lines).find((e) => e.event === "level_completed" || e.event === "level_not_passed");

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

  test("a touch swipe along the tutorial cuts the block, the level is won, and a reload loads the next one",
       async () => {
    const profile = mkdtempSync(join(tmpdir(), "cutpath-profile-"));
    try {
      let { browser, close } = await launchBrowser(profile);
      let { page, lines } = await openGame(browser);
      await cutAlongTheTutorial(page);
      await waitFor(lines, outcome, OUTCOME_MS, "the level's outcome");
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
      assert.notDeepEqual(switched, before, "the switch shows its other picture");
      await cutAlongTheTutorial(page);
      await waitFor(lines, outcome, OUTCOME_MS, "the level's outcome");
      assert.equal(outcome(lines).event, "level_completed");
      assert.deepEqual(await page.evaluate(() => window.vibrateCalls), []);

      await page.evaluate(() => window.cutpath.storageSynced());
      await page.reload({ waitUntil: "load" });
      await page.evaluate(() => window.cutpath.ready);
      await page.waitForFunction((n) => window.cutpath.frameStats().frames >= n, {}, FRAMES_TO_DRAW);
      const reloaded = (await pixelsAt(page, [vibration]))[0];
      assert.deepEqual(reloaded, switched, "still off after the reload");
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

  test("reports its frame time", async () => {
    const { browser, close } = await launchBrowser();
    try {
      const { page } = await openGame(browser, "?fps=1");
      await new Promise((r) => setTimeout(r, 3000));
      const stats = await page.evaluate(() => window.cutpath.frameStats());
      console.log(`# frame interval ${stats.interval.mean.toFixed(1)} ms mean, ${stats.interval.p95.toFixed(1)} ms p95;` +
                  ` work ${stats.work.mean.toFixed(1)} ms mean over ${stats.frames} frames`);
      assert.ok(stats.frames > FRAMES_TO_DRAW, "frames keep coming");
      assert.ok(stats.interval.mean > 0 && stats.work.mean > 0, "both measured");
      const shown = await page.$eval("#frame-stats", (e) => e.textContent);
      assert.match(shown, /^frame \d+\.\d ms/);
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
