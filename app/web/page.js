// The page around the game (emitted ahead of emscripten's code, in its scope):
// - the URL's query becomes the program's command words: `?events=1&level=levels/03.json`
//   runs `play --events --level /assets/levels/03.json`; `?headless=1` runs `run` (no
//   canvas); `?fps=1` shows the frame time on the page and logs it every two seconds;
// - /data, the saved-data folder, is kept in IndexedDB: read back before the game starts,
//   copied after every write of the settings (and when the page is hidden); a copy that fails
//   or never answers is told to the player once, and so is a damaged saved file;
// - one tab holds the game (a Web Lock); another offers to take it over;
// - the sound, started by the first gesture, and a hidden tab, which pauses sound and game;
// - the full screen, asked for on the first tap;
// - the render scale: fewer pixels while frames come slower than 60 a second;
// - window.cutpath, for whoever drives the page (tests, the console):
//     ready            a promise: the first frame is about to run
//     finished         a promise of the exit code, once the frame loop has ended
//     storageSynced()  a promise: every write so far is in IndexedDB
//     frameStats()     frame intervals, the page's work per frame and the game's phases in it,
//                      in milliseconds, over the last 600 frames and the last second, and the
//                      pixel ratio the game draws at (see "render scale" below)
//     firstFrameAt     when the first frame was done, in ms since the page's navigation began
//     screenPoint(n)   where the object named n is on the page, in CSS pixels, or null
//     screenRect(n)    the rectangle of the UI element named n on the page, in CSS pixels, or null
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
  // The game's diagnostics (standard error): warnings in a Debug page, console.debug otherwise.
  // Its standard output (the event lines) stays console.log.
  if (!CUTPATH_DEBUG_PAGE) Module.printErr = (text) => console.debug(text);

  // The page's own lines in the console, "cutpath: ..." (info: shown, and read by the tests).
  const say = (text) => console.info("cutpath: " + text);

  const resolveReady = Module.resolveReady, resolveFinished = Module.resolveFinished;  // shell.html's
  let running = false;

  // --- the saved-data folder in IndexedDB ---
  // A copy either way is given SYNC_TIMEOUT_MS: IndexedDB over its quota, or refused (private
  // modes), may never answer, and nothing may wait on it for ever. A failed copy is told to the
  // player once ("Progress can't be saved on this device"); the next write tries again all the
  // same, and the next copy that works carries every write since.
  const SYNC_TIMEOUT_MS = 10000;
  let syncing = null;         // the copy under way
  let again = false;          // a write came while it ran
  let toldUnsaved = false;    // the player has been told that saving fails
  let syncFailing = false;    // the last copy failed
  function syncFolder(populate) {
    return new Promise((resolve) => {
      let settled = false;
      const settle = (error) => {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        resolve(error || null);
      };
      const timer = setTimeout(() => settle("IndexedDB gave no answer in " + SYNC_TIMEOUT_MS / 1000 + " s"),
                               SYNC_TIMEOUT_MS);
      try {
        FS.syncfs(populate, settle);
      } catch (e) {
        settle(e);
      }
    });
  }
  function storageFailed(what, error) {
    syncFailing = true;
    say(what + " failed: " + ((error && (error.message || error.name)) || error));
    if (toldUnsaved) return;
    toldUnsaved = true;
    notify("Progress can't be saved on this device (the browser refuses to store it). You can play on; " +
           "what you reach now may be lost when the page is closed.");
  }
  function syncStorage() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = syncFolder(false).then((error) => {
      if (error) {
        storageFailed("saving to IndexedDB", error);
      } else if (syncFailing) {
        syncFailing = false;
        say("saving to IndexedDB works again");
      }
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
  // The saved files there before the game opened them: a damaged settings file is moved aside
  // by the game ("settings.db.damaged-<time>"), and one that appears during this visit is told.
  let savedBefore = [];
  const savedFiles = () => FS.readdir(DATA_DIR).filter((name) => name !== "." && name !== "..");
  // --- one tab holds the game ---
  // Two tabs of the game would each write their whole settings file, the last one winning: a
  // stale tab could lower the progress the other reached. So one tab holds the Web Lock
  // "cutpath-game" while it runs. A second tab says the game is open elsewhere and offers to
  // play here: it then takes the lock; the first saves what it has, says on a BroadcastChannel
  // that it is done, stops its frames and never writes again. The second reads the saved data
  // only after that word (or TAKE_OVER_MS without it). Browsers without Web Locks run as before.
  const LOCK = "cutpath-game";
  const TAKE_OVER_MS = 5000;
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("cutpath") : null;
  let released = null;  // resolves when the tab that held the game says it saved
  function holdGame(options) {
    // The lock is held until this tab goes; a steal by another tab rejects the request.
    return new Promise((granted) => {
      navigator.locks.request(LOCK, options, (lock) => {
        if (!lock) {
          granted(false);
          return undefined;
        }
        granted(true);
        return new Promise(() => {});
      }).catch(() => gameTakenAway());
    });
  }
  function offerTakeOver(then) {
    Module.cover.offerRetry("Cutpath is open in another tab or window. Play here instead? (The other one stops.)",
                            then, "Play here");
  }
  async function takeLock() {
    if (!(navigator.locks && navigator.locks.request)) return;
    if (await holdGame({ ifAvailable: true })) return;
    await new Promise((resolve) => offerTakeOver(resolve));
    released = new Promise((resolve) => {
      if (channel) channel.onmessage = (e) => e.data === "released" && resolve();
      setTimeout(resolve, TAKE_OVER_MS);
    });
    await holdGame({ steal: true });
    await released;
    say("took the game over from another tab");
  }
  let lockLost = false;  // another tab took the game: this one never runs it again
  async function gameTakenAway() {
    lockLost = true;
    if (!running) return;  // still starting: started() stops it at once
    pageHidden();  // saves what is pending, and the copy to IndexedDB starts
    running = false;
    Module.pauseMainLoop();
    await storageSynced();
    if (channel) channel.postMessage("released");
    say("the game was taken over by another tab");
    offerTakeOver(() => location.reload());
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency("cutpath-saved-data");
    takeLock().then(() => syncFolder(true)).then((error) => {
      if (error) storageFailed("reading the saved data from IndexedDB", error);
      savedBefore = savedFiles();
      removeRunDependency("cutpath-saved-data");
    });
  });
  function tellDamagedSave() {
    const moved = savedFiles().filter((name) => /\.damaged-/.test(name) && !savedBefore.includes(name));
    if (moved.length === 0) return;
    say("the saved progress was damaged, moved to " + moved.join(", "));
    notify("Your saved progress could not be read (the file was damaged), so the game starts afresh. " +
           "The damaged copy is kept aside.");
    syncStorage();  // the fresh file and the copy, on to IndexedDB
  }

  // A word to the player over the game, for a few seconds; it takes no touches.
  const NOTICE_MS = 8000;
  function notify(text) {
    const box = document.getElementById("notice");
    box.textContent = text;
    box.style.display = "block";
    clearTimeout(notify.timer);
    notify.timer = setTimeout(() => (box.style.display = "none"), NOTICE_MS);
  }

  function pageHidden() {
    if (running) Module._cutpath_page_hidden();  // saves what is pending; the save syncs
  }
  window.addEventListener("pagehide", pageHidden);

  // --- sound ---
  // SDL's Web Audio context (Module.SDL2.audioContext, made when the game opens its sound)
  // starts suspended until the player's first gesture. Chromium counts only the end of a touch
  // (touchend, pointerup, click) or a key as one, not touchstart, where SDL's own resume
  // listens: the page resumes it on those. Each change of its state is printed
  // ("cutpath: sound running"), which is how a test reads it without a gesture of its own.
  const GESTURES = ["touchend", "pointerup", "click", "keydown"];
  let heldByPage = false;  // the page suspended the sound for a hidden tab (and resumes it on return)
  const soundContext = () => (Module.SDL2 && Module.SDL2.audioContext) || null;
  function watchSound() {
    const context = soundContext();
    if (!context) return;
    say("sound " + context.state);
    context.addEventListener("statechange", () => say("sound " + context.state));
  }
  function resumeSound() {
    const context = soundContext();
    if (context && context.state === "suspended" && document.visibilityState === "visible" && !heldByPage) {
      context.resume().catch(() => {});
    }
  }
  GESTURES.forEach((type) => window.addEventListener(type, resumeSound, true));

  // --- full screen ---
  // On a phone (a touch) the first tap asks for the full screen, where the browser allows it and
  // the page is not an installed app already (a manifest's "fullscreen" display). Once: a player
  // who leaves it is not asked again.
  let fullscreenAsked = false;
  window.addEventListener("touchend", () => {
    if (fullscreenAsked) return;
    fullscreenAsked = true;
    const root = document.documentElement;
    const installed = window.matchMedia && !window.matchMedia("(display-mode: browser)").matches;
    if (installed || !document.fullscreenEnabled || document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: "hide" }).catch((e) => console.debug("cutpath: no full screen: " + e));
  }, true);
  document.addEventListener("fullscreenchange", () => say(document.fullscreenElement ? "full screen" : "full screen left"));

  // --- a hidden tab ---
  // Hidden, the sound is suspended and the frame loop with the game's clock paused (the game
  // keeps no time while away: its next frame after the return is an ordinary one); shown
  // again, both go on. Each is printed with the game's time ("cutpath: paused at 12.345 s").
  document.addEventListener("visibilitychange", () => {
    const hidden = document.visibilityState === "hidden";
    if (hidden) pageHidden();
    if (!running) return;
    const context = soundContext();
    if (hidden && context && context.state === "running") {
      heldByPage = true;
      context.suspend().catch(() => {});
    } else if (!hidden && heldByPage) {
      heldByPage = false;
      if (context) context.resume().catch(() => {});
    }
    const gameTime = Module._cutpath_page_visibility(hidden ? 0 : 1);
    say((hidden ? "paused at " : "resumed at ") + gameTime.toFixed(3) + " s");
  });
  // A phone's browser may take the GPU away from a page in the background. The game keeps its
  // drawing state in GL objects made at start, so it starts again (saved first: nothing is lost).
  Module.canvas.addEventListener("webglcontextlost", (event) => {
    event.preventDefault();
    pageHidden();
    Module.cover.fail("The browser reset the graphics. Tap to go on.");
    Module.cover.element.addEventListener("click", () => storageSynced().then(() => location.reload()), { once: true });
  });

  // --- loading screen ---
  // The bar counts the two downloads (shell.html); emscripten's own statuses after them (its run
  // dependencies, "Running...") only say that the game is starting.
  Module.setStatus = (text) => {
    if (text) Module.cover.say("Starting…");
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
  // Per frame, in rings of STATS_FRAMES: when it started, the interval since the last one, the
  // page's own work (its main thread from the frame's start to its end: the game's phases and
  // the page's), and the game's phases (PageBridge.h: events, scene, swap). frameStats() sums
  // the last STATS_FRAMES frames, and the last second's; the meter (?fps=1) shows the last second.
  const starts = new Float64Array(STATS_FRAMES);
  const intervals = new Float64Array(STATS_FRAMES);
  const work = new Float64Array(STATS_FRAMES);
  const PHASES = ["events", "scene", "swap"];
  const phases = PHASES.map(() => new Float64Array(STATS_FRAMES));
  let frames = 0, frameStart = 0, lastStart = 0;
  Module.preMainLoop = () => {
    frameStart = performance.now();
    applyPendingScale();
  };
  Module.postMainLoop = () => {
    const now = performance.now();
    const slot = frames % STATS_FRAMES;
    starts[slot] = frameStart;
    intervals[slot] = frames > 0 ? frameStart - lastStart : 0;
    if (frames > 0) judgeScale(frameStart - lastStart, now);
    work[slot] = now - frameStart;
    lastStart = frameStart;
    if (frames === 0) window.cutpath.firstFrameAt = now;
    frames++;
  };
  function framePhases(eventsMs, sceneMs, swapMs) {
    const slot = frames % STATS_FRAMES;  // the frame under way: postMainLoop counts it after this
    phases[0][slot] = eventsMs;
    phases[1][slot] = sceneMs;
    phases[2][slot] = swapMs;
  }
  // Mean, 95th percentile and maximum of `values` over the frames (newest first) that `take` accepts.
  function summary(values, take) {
    const v = [];
    for (let i = 1; i <= Math.min(frames, STATS_FRAMES); ++i) {
      const slot = (frames - i) % STATS_FRAMES;
      if (!take(slot, i)) break;
      v.push(values[slot]);
    }
    v.sort((a, b) => a - b);
    if (v.length === 0) return { mean: 0, p95: 0, max: 0 };
    const mean = v.reduce((a, b) => a + b, 0) / v.length;
    return { mean, p95: v[Math.min(v.length - 1, Math.floor(v.length * 0.95))], max: v[v.length - 1] };
  }
  function statsOver(take) {
    const out = { interval: summary(intervals, (slot, i) => i < frames && take(slot)), work: summary(work, take) };
    PHASES.forEach((name, k) => (out[name] = summary(phases[k], take)));
    return out;
  }
  function frameStats() {
    const since = performance.now() - 1000;
    return Object.assign(statsOver(() => true), {
      frames, lastSecond: statsOver((slot) => starts[slot] >= since),
      pixelRatio: window.devicePixelRatio, buffer: [Module.canvas.width, Module.canvas.height],
    });
  }
  if (query.get("fps") === "1") {
    const box = document.getElementById("frame-stats");
    box.style.display = "block";
    let logged = 0;
    setInterval(() => {
      const s = frameStats(), l = s.lastSecond, f = (x) => x.mean.toFixed(1);
      const text = "frame " + f(l.interval) + " ms (p95 " + l.interval.p95.toFixed(1) + "), work " + f(l.work) +
                   " ms (events " + f(l.events) + ", scene " + f(l.scene) + ", swap " + f(l.swap) + "), " +
                   s.buffer[0] + "x" + s.buffer[1];
      box.textContent = text;
      if (++logged % 4 === 0) say(text);  // every two seconds
    }, 500);
  }

  // --- what the program tells the page (app/web/PageBridge.h) ---
  Module.cutpathPage = {
    canvasCssSize() {
      const r = Module.canvas.getBoundingClientRect();
      return [Math.max(1, Math.round(r.width)), Math.max(1, Math.round(r.height))];
    },
    started() {
      running = true;
      if (lockLost) {
        setTimeout(gameTakenAway);  // once the frame loop is set up: its pause would be undone by that
        return;
      }
      watchSound();
      tellDamagedSave();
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
    framePhases,
  };

  // Calls an export of the game (PageBridge.h) with `name` and `floats` floats to fill; the
  // floats, or null when it answers 0 (or the game is not running).
  function askGame(exported, name, floats) {
    if (!running) return null;
    const sp = stackSave();
    try {
      const size = lengthBytesUTF8(name) + 1;
      const text = stackAlloc(size);
      stringToUTF8(name, text, size);
      const out = stackAlloc(4 * floats);
      if (!exported(text, out)) return null;
      return Array.from(HEAPF32.subarray(out >> 2, (out >> 2) + floats));
    } finally {
      stackRestore(sp);
    }
  }
  // Drawable pixels (origin bottom left) to the page's CSS pixels.
  function toPage(x, y) {
    const canvas = Module.canvas, r = canvas.getBoundingClientRect();
    return { x: r.left + (x * r.width) / canvas.width, y: r.top + ((canvas.height - y) * r.height) / canvas.height };
  }
  function screenPoint(name) {
    const xy = askGame(Module._cutpath_screen_point, name, 2);
    return xy && toPage(xy[0], xy[1]);
  }
  // The CSS rectangle { x, y, width, height } (y down) of the UI element named `name`, or null.
  function screenRect(name) {
    const r = askGame(Module._cutpath_screen_rect, name, 4);
    if (!r) return null;
    const a = toPage(r[0], r[1] + r[3]), b = toPage(r[0] + r[2], r[1]);
    return { x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y };
  }

  Object.assign(window.cutpath, { storageSynced, frameStats, screenPoint, screenRect, firstFrameAt: null });
})();
