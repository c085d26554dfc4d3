// The page around the game (emitted ahead of emscripten's code, in its scope):
// - the URL's query becomes the program's command words: `?events=1&level=levels/03.json`
//   runs `play --events --level /assets/levels/03.json`; `?headless=1` runs `run` (no
//   canvas); `?fps=1` shows the frame time on the page and logs it every two seconds;
// - /data, the saved-data folder, is kept in IndexedDB: read back before the game starts,
//   copied after every write of the settings (and when the page is hidden);
// - the loading screen's progress bar;
// - the render scale: fewer pixels while frames come slower than 60 a second;
// - window.cutpath, for whoever drives the page (tests, the console):
//     ready            a promise: the first frame is about to run
//     finished         a promise of the exit code, once the frame loop has ended
//     storageSynced()  a promise: every write so far is in IndexedDB
//     frameStats()     frame intervals and the game's work per frame, in milliseconds, and
//                      the pixel ratio the game draws at (see "render scale" below)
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

  // --- render scale ---
  // SDL sizes the canvas's drawing buffer at its CSS size times window.devicePixelRatio, read
  // again on every resize event. The page redefines that ratio as the one the game draws at: the
  // screen's own while frames keep up with 60 a second, less (down to one buffer pixel per CSS
  // pixel) while they do not; the browser scales the picture up to the screen. A ratio that made
  // frames slow once is not tried again. It never changes while a finger or button is down: a
  // swipe's points are in buffer pixels.
  const nativeRatioGetter = (Object.getOwnPropertyDescriptor(window, "devicePixelRatio") ||
                             Object.getOwnPropertyDescriptor(Window.prototype, "devicePixelRatio") || {}).get;
  const nativeRatio = () => (nativeRatioGetter && nativeRatioGetter.call(window)) || 1;
  const SCALE = {
    targetMs: 1000 / 60,  // the frame interval aimed at
    slowMs: 20,           // a mean interval above this draws fewer pixels
    fastMs: 17.5,         // below this, more may be tried
    judgeFrames: 20,      // a verdict wants this many frames...
    judgeMs: 1500,        // ...or this long with at least minFrames of them
    minFrames: 4,
    settleFrames: 3,      // frames after a change that are not counted (the new buffer's first)
    pauseMs: 1000,        // longer intervals are pauses (a hidden tab), not slow frames
    step: 1.25,           // the most the ratio rises at once
  };
  // resizePending: a new ratio waits for the start of the next frame (see setScale)
  const scaling = { scale: 1, ceiling: 1, risen: false, since: 0, count: 0, sum: 0, pointers: new Set(),
                    resizePending: false };
  const minScale = () => Math.min(1, 1 / nativeRatio());
  Object.defineProperty(window, "devicePixelRatio", { configurable: true, get: () => nativeRatio() * scaling.scale });
  window.addEventListener("pointerdown", (e) => scaling.pointers.add(e.pointerId), true);
  ["pointerup", "pointercancel"].forEach((type) => {
    window.addEventListener(type, (e) => scaling.pointers.delete(e.pointerId), true);
  });
  function setScale(scale, now) {
    scale = Math.min(scaling.ceiling, Math.max(minScale(), scale));
    scaling.since = now;
    scaling.count = -SCALE.settleFrames;
    scaling.sum = 0;
    if (Math.abs(scale - scaling.scale) < 0.01) return;
    scaling.scale = scale;
    scaling.resizePending = true;
  }
  // SDL reads the ratio again on a resize event and resizes the drawing buffer then and there,
  // which clears it. Raised after a frame, the browser would show that empty buffer (a black
  // frame) until the next one; raised as the next frame begins, the game draws into the new
  // buffer before the browser shows it.
  function applyPendingScale() {
    if (!scaling.resizePending) return;
    scaling.resizePending = false;
    window.dispatchEvent(new Event("resize"));
  }
  // One frame's interval; now and then a verdict on the ratio.
  function judgeScale(interval, now) {
    if (interval > SCALE.pauseMs) return;
    if (scaling.count++ < 0) return;
    scaling.sum += interval;
    const enough = scaling.count >= SCALE.judgeFrames || (scaling.count >= SCALE.minFrames && now - scaling.since >= SCALE.judgeMs);
    if (!enough || scaling.pointers.size > 0) return;
    const mean = scaling.sum / scaling.count;
    if (mean > SCALE.slowMs) {
      if (scaling.risen) scaling.ceiling = scaling.scale / SCALE.step;  // the last rise was one too many
      scaling.risen = false;
      // Pixels cost about in proportion to their number: the ratio goes by the square root.
      setScale(scaling.scale * Math.max(0.5, Math.min(0.9, Math.sqrt(SCALE.targetMs / mean))), now);
    } else if (mean < SCALE.fastMs && scaling.scale < scaling.ceiling) {
      scaling.risen = true;
      setScale(scaling.scale * SCALE.step, now);
    } else {
      scaling.risen = false;
      setScale(scaling.scale, now);
    }
  }

  // --- frame statistics ---
  const intervals = new Float64Array(STATS_FRAMES);
  const work = new Float64Array(STATS_FRAMES);
  let frames = 0, frameStart = 0, lastStart = 0;
  Module.preMainLoop = () => {
    frameStart = performance.now();
    applyPendingScale();
  };
  Module.postMainLoop = () => {
    const now = performance.now();
    if (frames > 0) {
      intervals[(frames - 1) % STATS_FRAMES] = frameStart - lastStart;
      judgeScale(frameStart - lastStart, now);
    }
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
    return { frames, interval: summary(intervals, frames - 1), work: summary(work, frames),
             pixelRatio: window.devicePixelRatio, buffer: [Module.canvas.width, Module.canvas.height] };
  }
  if (query.get("fps") === "1") {
    const box = document.getElementById("frame-stats");
    box.style.display = "block";
    setInterval(() => {
      const s = frameStats();
      const text = "frame " + s.interval.mean.toFixed(1) + " ms (p95 " + s.interval.p95.toFixed(1) + "), work " +
                   s.work.mean.toFixed(1) + " ms, " + s.buffer[0] + "x" + s.buffer[1];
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
