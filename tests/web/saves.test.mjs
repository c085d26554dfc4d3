// The page's saved progress where the browser's storage or a second tab gets in the way: a
// second tab offers to take the game over and the first stops after saving (progress is never
// lowered); IndexedDB over its quota, or refused, is told once on screen and nothing waits on it
// for ever; a damaged saved file is moved aside and told once. Touches are CDP touch events.
// Run by `scripts/web.sh test` (node --test).

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { events, openPhonePage, shareBrowser, swipe, tap, waitFor } from "./support.mjs";

const START_MS = 60000;    // until the first frame (download, compile, IndexedDB)
const OUTCOME_MS = 90000;  // a level played out on a software GPU
const SYNC_MS = 30000;     // a copy to IndexedDB, the page's own timeout (10 s) included

const shared = shareBrowser();  // shared.server, shared.browser

const loadedLevel = (lines) => events(lines).find((e) => e.event === "level_loaded")?.level;
const loaded = (lines) => loadedLevel(lines) !== undefined;
const notice = (page) => page.$eval("#notice", (e) => (e.style.display === "block" ? e.textContent : ""));
const centre = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });
const buttonAt = (page) => page.$eval("#again", (e) => JSON.parse(JSON.stringify(e.getBoundingClientRect())));

async function openGame(query = "?events=1") {
  const opened = await openPhonePage(shared.browser, shared.server.url + query);
  await waitFor(opened.lines, loaded, START_MS, "the level loaded");
  return opened;
}

// The settings file as the page holds it now (bytes, or null).
const savedBytes = (page) => page.evaluate(() => {
  try {
    return Array.from(FS.readFile("/data/settings.db"));
  } catch {
    return null;
  }
});
// A changed switch is saved when the tab is hidden (or at the next win): a switch, then a look at
// another tab and back.
async function switchAndLookAway(page, lines) {
  await tap(page, await page.evaluate(() => window.cutpath.screenPoint("Vibration")));
  const paused = lines.filter((l) => l.startsWith("cutpath: paused at")).length;
  const other = await shared.browser.newPage();
  await other.bringToFront();
  await waitFor(lines, (l) => l.filter((x) => x.startsWith("cutpath: paused at")).length > paused, SYNC_MS, "hidden");
  await other.close();
  await page.bringToFront();
}
const synced = (page) => page.evaluate((ms) => Promise.race([
  window.cutpath.storageSynced().then(() => "synced"),
  new Promise((resolve) => setTimeout(() => resolve("still waiting"), ms)),
]), SYNC_MS);

describe("two tabs", () => {
  test("the second offers to play there; taken over, the first saves and stops, and no progress is lost", async () => {
    const a = await openGame();
    let b = null;
    try {
      assert.equal(loadedLevel(a.lines), 0);
      b = await openPhonePage(shared.browser, shared.server.url + "?events=1");
      await b.page.waitForSelector("#again", { visible: true, timeout: START_MS });
      assert.match(await b.page.$eval("#status", (e) => e.textContent), /open in another tab/);
      assert.equal(await b.page.$eval("#again", (e) => e.textContent), "Play here");
      assert.ok(!loaded(b.lines), "the second tab waits");

      // The first tab (in front again: a hidden tab's game is paused) wins its level, then the
      // second takes over: it loads the next one.
      await a.page.bringToFront();
      const from = await a.page.evaluate(() => window.cutpath.screenPoint("SwipeStart"));
      const to = await a.page.evaluate(() => window.cutpath.screenPoint("SwipeEnd"));
      await swipe(a.page, from, to);
      await waitFor(a.lines, (l) => events(l).some((e) => e.event === "level_completed"), OUTCOME_MS, "the first tab's win");
      await b.page.bringToFront();
      await tap(b.page, centre(await buttonAt(b.page)));
      await waitFor(b.lines, loaded, START_MS, "the second tab's game");
      assert.equal(loadedLevel(b.lines), 1, "the level after the one the first tab won");
      await waitFor(a.lines, (l) => l.includes("cutpath: the game was taken over by another tab"), SYNC_MS, "the first stopped");
      await a.page.bringToFront();  // shown again, a stopped tab stays stopped
      await a.page.waitForSelector("#again", { visible: true });
      const frames = await a.page.evaluate(() => window.cutpath.frameStats().frames);
      await new Promise((r) => setTimeout(r, 500));
      assert.equal(await a.page.evaluate(() => window.cutpath.frameStats().frames), frames, "no frames in the first tab");
    } finally {
      await a.page.close();
      if (b) await b.page.close();
    }
  });
});

describe("storage that fails", () => {
  // Over its quota a browser aborts the copy's transaction when it commits: the writes were
  // answered, then an "abort" with no error event, which emscripten's IDBFS never hears (its
  // sync never calls back). window.storageFull does that to every write while it is set (CDP's
  // quota override does not reach small IndexedDB writes in this Chromium).
  test("over quota: told once, nothing hangs, and a later save carries everything", async () => {
    const page = await shared.browser.newPage();
    await page.evaluateOnNewDocument(() => {
      window.storageFull = false;
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        if (window.storageFull) {
          const transaction = this.transaction;
          request.addEventListener("success", () => {
            try {
              transaction.abort();
            } catch {
              // already finished
            }
          });
        }
        return request;
      };
    });
    const { lines } = await openPhonePage(shared.browser, shared.server.url + "?events=1", page);
    try {
      await waitFor(lines, loaded, START_MS, "the level loaded");
      await page.evaluate(() => { window.storageFull = true; });
      const failures = (l) => l.filter((x) => x.startsWith("cutpath: saving to IndexedDB failed")).length;
      await switchAndLookAway(page, lines);
      await waitFor(lines, (l) => failures(l) >= 1, SYNC_MS, "the failed copy");
      assert.equal(await synced(page), "synced", "nothing waits for ever");
      assert.match(await notice(page), /^Progress can't be saved on this device/);
      await switchAndLookAway(page, lines);
      await waitFor(lines, (l) => failures(l) >= 2, SYNC_MS, "the second save tried too");
      await page.evaluate(() => { window.storageFull = false; });
      await switchAndLookAway(page, lines);
      await waitFor(lines, (l) => l.includes("cutpath: saving to IndexedDB works again"), SYNC_MS, "the copy that works");
      const kept = await savedBytes(page);
      lines.length = 0;
      await page.reload({ waitUntil: "load" });
      await waitFor(lines, loaded, START_MS, "the reload");
      assert.deepEqual(await savedBytes(page), kept, "the last save is what the reload reads");
      assert.equal(await notice(page), "", "nothing to tell after the reload");
    } finally {
      await page.close();
    }
  });

  test("IndexedDB refused (a private mode): the game plays, told once that progress can't be saved", async () => {
    const page = await shared.browser.newPage();
    await page.evaluateOnNewDocument(() => {
      indexedDB.open = () => {
        throw new DOMException("The operation is insecure.", "SecurityError");
      };
    });
    const { lines } = await openPhonePage(shared.browser, shared.server.url + "?events=1", page);
    try {
      await waitFor(lines, loaded, START_MS, "the level loaded");
      assert.match(await notice(page), /^Progress can't be saved on this device/);
      await switchAndLookAway(page, lines);
      await waitFor(lines, (l) => l.filter((x) => / failed: /.test(x)).length >= 2, SYNC_MS, "the save tried");
      assert.equal(await synced(page), "synced");
    } finally {
      await page.close();
    }
  });

  test("a damaged saved file is moved aside, the game starts afresh, and the player is told once", async () => {
    const { page, lines } = await openGame();
    try {
      await page.evaluate(() => new Promise((resolve) => {
        FS.writeFile("/data/settings.db", "this is not a database, whatever it once was ".repeat(40));
        FS.syncfs(false, resolve);
      }));
      lines.length = 0;
      await page.reload({ waitUntil: "load" });
      await waitFor(lines, loaded, START_MS, "the level after the reload");
      assert.ok(lines.some((l) => /^cutpath: the saved progress was damaged, moved to settings\.db\.damaged-\d+/.test(l)),
                lines.join("\n"));
      assert.match(await notice(page), /could not be read \(the file was damaged\)/);
      assert.equal(await synced(page), "synced");
      lines.length = 0;
      await page.reload({ waitUntil: "load" });
      await waitFor(lines, loaded, START_MS, "the level after the second reload");
      assert.equal(await notice(page), "", "told once");
      const files = await page.evaluate(() => FS.readdir("/data"));
      assert.ok(files.includes("settings.db") && files.some((f) => f.startsWith("settings.db.damaged-")), files.join(" "));
    } finally {
      await page.close();
    }
  });
});
