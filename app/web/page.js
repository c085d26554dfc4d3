// The page around the game (emitted ahead of emscripten's code, in its scope):
// - the URL's query becomes the program's command words: `?events=1&level=levels/03.json`
//   runs `play --events --level /assets/levels/03.json`; `?headless=1` runs `run` (no
//   canvas); `?fps=1` shows the frame time on the page and logs it every two seconds;
// - /data, the saved-data folder, is kept in IndexedDB: read back before the game starts,
//   copied after every write of the settings (and when the page is hidden);
// - the loading screen's progress bar;
// - window.cutpath, for whoever drives the page (tests, the console):
//     ready            a promise: the first frame is about to run
//     finished         a promise of the exit code, once the frame loop has ended
//     storageSynced()  a promise: every write so far is in IndexedDB
//     frameStats()     frame intervals and the game's work per frame, in milliseconds
//     firstFrameAt     when the first frame was done, in ms since the page's navigation began
//     screenPoint(n)   where the object named n is on the page, in CSS pixels, or null
"use strict";

(function () {
  const FLAG_OPTIONS = new Set(["events"]);               // `key=1` -> `--key`
  const ASSET_OPTIONS = new Set(["level", "input", "scene"]);  // relative to the packed assets
  const PAGE_OPTIONS = new Set(["headless", "fps"]);      // for the page, not the program
  const DATA_DIR = "/data";
  const STATS_FRAMES = 600;                               // frames the statistics cover

  const query = new URLSearchParams(location.search);
  const words = [query.get("headless") === "1" ? "run" : "play"];
  // (plain loops and no destructuring: emscripten's JS optimizer reads an older JavaScript)
  query.forEach((value, key) => {
    if (PAGE_OPTIONS.has(key)) return;
    if (FLAG_OPTIONS.has(key)) {
      if (value !== "0") words.push("--" + key);
      return;
    }
    words.push("--" + key, ASSET_OPTIONS.has(key) && !value.startsWith("/") ? "/assets/" + value : value);
  });
  Module.arguments = words;

  let resolveReady, resolveFinished;
  const ready = new Promise((resolve) => (resolveReady = resolve));
  const finished = new Promise((resolve) => (resolveFinished = resolve));
  let running = false;

  // --- the saved-data folder in IndexedDB ---
  let syncing = null;  // the copy under way
  let again = false;   // a write came while it ran
  function syncStorage() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = new Promise((resolve) => {
      FS.syncfs(false, (error) => {
        if (error) console.warn("cutpath: saving to IndexedDB failed: " + error);
        resolve();
      });
    }).then(() => {
      syncing = null;
      if (again) {
        again = false;
        syncStorage();
      }
    });
  }
  async function storageSynced() {
    while (syncing) await syncing;
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency("cutpath-saved-data");
    FS.syncfs(true, (error) => {
      if (error) console.warn("cutpath: reading the saved data from IndexedDB failed: " + error);
      removeRunDependency("cutpath-saved-data");
    });
  });
  function pageHidden() {
    if (running) Module._cutpath_page_hidden();  // saves what is pending; the save syncs
  }
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") pageHidden();
  });
  window.addEventListener("pagehide", pageHidden);
  // A phone's browser may take the GPU away from a page in the background. The game keeps its
  // drawing state in GL objects made at start, so it starts again (saved first: nothing is lost).
  Module.canvas.addEventListener("webglcontextlost", (event) => {
    event.preventDefault();
    pageHidden();
    Module.cover.fail("The browser reset the graphics. Tap to go on.");
    Module.cover.element.addEventListener("click", () => storageSynced().then(() => location.reload()), { once: true });
  });

  // --- loading screen ---
  Module.setStatus = (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) {
      Module.cover.progress(Number(m[1]) / Math.max(1, Number(m[2])));
      Module.cover.say("Loading…");
    } else if (text) {
      Module.cover.say(text.replace("Downloading data...", "Loading…").replace("Running...", "Starting…"));
    }
  };
  Module.onAbort = (what) => Module.cover.fail("The game stopped: " + what);

  // --- frame statistics ---
  const intervals = new Float64Array(STATS_FRAMES);
  const work = new Float64Array(STATS_FRAMES);
  let frames = 0, frameStart = 0, lastStart = 0;
  Module.preMainLoop = () => {
    frameStart = performance.now();
  };
  Module.postMainLoop = () => {
    const now = performance.now();
    if (frames > 0) intervals[(frames - 1) % STATS_FRAMES] = frameStart - lastStart;
    work[frames % STATS_FRAMES] = now - frameStart;
    lastStart = frameStart;
    if (frames === 0) window.cutpath.firstFrameAt = now;
    frames++;
  };
  function summary(values, count) {
    const v = Array.from(values.subarray(0, Math.min(count, values.length))).sort((a, b) => a - b);
    if (v.length === 0) return { mean: 0, p95: 0, max: 0 };
    const mean = v.reduce((a, b) => a + b, 0) / v.length;
    return { mean, p95: v[Math.min(v.length - 1, Math.floor(v.length * 0.95))], max: v[v.length - 1] };
  }
  function frameStats() {
    return { frames, interval: summary(intervals, frames - 1), work: summary(work, frames) };
  }
  if (query.get("fps") === "1") {
    const box = document.getElementById("frame-stats");
    box.style.display = "block";
    setInterval(() => {
      const s = frameStats();
      const text = "frame " + s.interval.mean.toFixed(1) + " ms (p95 " + s.interval.p95.toFixed(1) + "), work " +
                   s.work.mean.toFixed(1) + " ms";
      box.textContent = text;
      console.log("cutpath: " + text);
    }, 2000);
  }

  // --- what the program tells the page (app/web/PageBridge.h) ---
  Module.cutpathPage = {
    canvasCssSize() {
      const r = Module.canvas.getBoundingClientRect();
      return [Math.max(1, Math.round(r.width)), Math.max(1, Math.round(r.height))];
    },
    started() {
      running = true;
      Module.cover.hide();
      if (words[0] === "run") Module.canvas.style.display = "none";
      resolveReady();
    },
    finished(code) {
      running = false;
      resolveFinished(code);
    },
    failed(what) {
      Module.cover.fail("The game could not start: " + what);
      resolveFinished(1);
    },
    syncStorage,
  };

  function screenPoint(name) {
    if (!running) return null;
    const sp = stackSave();
    try {
      const size = lengthBytesUTF8(name) + 1;
      const text = stackAlloc(size);
      stringToUTF8(name, text, size);
      const xy = stackAlloc(8);
      if (!Module._cutpath_screen_point(text, xy)) return null;
      const canvas = Module.canvas, r = canvas.getBoundingClientRect();
      const x = HEAPF32[xy >> 2], y = HEAPF32[(xy >> 2) + 1];
      return { x: r.left + (x * r.width) / canvas.width, y: r.top + ((canvas.height - y) * r.height) / canvas.height };
    } finally {
      stackRestore(sp);
    }
  }

  window.cutpath = { ready, finished, storageSynced, frameStats, screenPoint, firstFrameAt: null };
})();
