// What the browser tests share: the built page served on a loopback port, headless
// Chromium as a phone (390x844 CSS pixels at pixel ratio 3, touch), and the page's
// console as lines (the game's event lines among them).
//
// Environment (scripts/web.sh test sets it): CUTPATH_WEB_OUT, the page's folder;
// CUTPATH_WEB_NODE, where puppeteer-core is installed; CHROMIUM, the browser.

import { createServer } from "node:http";
import { createRequire } from "node:module";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { after, before } from "node:test";
import { inflateSync } from "node:zlib";

const require = createRequire(join(process.env.CUTPATH_WEB_NODE || ".", "node_modules", "x.js"));
const puppeteer = require("puppeteer-core");

export const PAGE_DIR = process.env.CUTPATH_WEB_OUT || "build/web";
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".png": "image/png", ".webmanifest": "application/manifest+json",
};

// Serves the page's folder on 127.0.0.1; resolves to { url, close, rewrite }. `rewrite`, while a
// test sets it, is called as rewrite(path, bytes) for each file and returns what is sent instead
// (another build's file, say).
export function servePage() {
  const served = { rewrite: null };
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const file = normalize(join(PAGE_DIR, path === "/" ? "index.html" : path));
    try {
      if (!file.startsWith(normalize(PAGE_DIR)) || !statSync(file).isFile()) throw new Error("no file");
      response.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream",
                                "Cache-Control": "no-store" });
      const bytes = readFileSync(file);
      response.end(served.rewrite ? served.rewrite(path, bytes) : bytes);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve(Object.assign(served, { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() }));
    });
  });
}

// Headless Chromium with WebGL2 through SwiftShader; a fresh profile each time (its IndexedDB
// included) unless one is given; extraArgs go on its command line. --no-sandbox only where Chromium refuses to run without it (root).
export async function launchBrowser(profileDir, extraArgs = []) {
  const userDataDir = profileDir || mkdtempSync(join(tmpdir(), "cutpath-chromium-"));
  const args = [
    "--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist",
    "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    `--user-data-dir=${userDataDir}`, ...extraArgs,
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "chromium", headless: true, args,
                                           protocolTimeout: 120000 });
  const close = async () => {
    await browser.close();
    if (!profileDir) rmSync(userDataDir, { recursive: true, force: true });
  };
  return { browser, close, userDataDir };
}

// One page server and one browser shared by the tests of a file (a browser costs seconds to
// start): before() starts them, after() ends them; the object's `server` and `browser` are set
// in between.
export function shareBrowser() {
  const shared = { server: null, browser: null, close: null };
  before(async () => {
    shared.server = await servePage();
    Object.assign(shared, await launchBrowser());
  });
  after(async () => {
    await shared.close();
    shared.server.close();
  });
  return shared;
}

// A phone-sized tab whose console lines are collected; vibrate calls are recorded in
// window.vibrateCalls (the browser's own vibrate is kept and still called). `newPage`: a tab
// already opened (and set up) to use instead of a new one.
export async function openPhonePage(browser, url, newPage = null) {
  const page = newPage || (await browser.newPage());
  await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()).replace("Headless", "") + " Mobile" });
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  page.on("pageerror", (error) => lines.push("pageerror: " + error.message));
  await page.evaluateOnNewDocument(() => {
    window.vibrateCalls = [];
    const vibrate = navigator.vibrate ? navigator.vibrate.bind(navigator) : () => true;
    navigator.vibrate = (pattern) => {
      window.vibrateCalls.push(pattern);
      return vibrate(pattern);
    };
  });
  await page.goto(url, { waitUntil: "load" });
  return { page, lines };
}

// The game's event lines (JSON objects with an "event" key) among the console lines.
export function events(lines) {
  const out = [];
  for (const line of lines) {
    if (!line.startsWith("{")) continue;
    try {
      const e = JSON.parse(line);
      if (e.event) out.push(e);
    } catch {
      // not an event line
    }
  }
  return out;
}

// Waits until `predicate(lines)` holds, polling; fails with the console's last lines after `ms`.
export async function waitFor(lines, predicate, ms, what) {
  const start = Date.now();
  while (!predicate(lines)) {
    if (Date.now() - start > ms) {
      throw new Error(`timed out after ${ms} ms waiting for ${what}; console:\n` + lines.slice(-20).join("\n"));
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

// A finger's swipe from `from` to `to` (CSS pixels) in `steps` moves over `ms`, through the
// DevTools touch events (what a phone's touch screen gives the page).
export async function swipe(page, from, to, { steps = 12, ms = 300 } = {}) {
  const session = await page.createCDPSession();
  const point = (t) => [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1 }];
  await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(0) });
  for (let i = 1; i <= steps; ++i) {
    await new Promise((r) => setTimeout(r, ms / steps));
    await session.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(i / steps) });
  }
  await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await session.detach();
}

// A finger's tap at `at` (CSS pixels).
export async function tap(page, at) {
  await swipe(page, at, at, { steps: 1, ms: 80 });
}

// The colour of the page's pixel at CSS point `at`, from a screenshot ([r, g, b]).
export async function pixelsAt(page, points) {
  const png = await page.screenshot({ type: "png" });
  return decodePngPixels(png, points.map((p) => ({ x: Math.round(p.x * PHONE.deviceScaleFactor),
                                                   y: Math.round(p.y * PHONE.deviceScaleFactor) })));
}

// Reads RGB(A) 8-bit PNG pixels (what Chromium writes) at device-pixel points.
export function decodePngPixels(png, points) {
  let offset = 8, width = 0, height = 0, colourType = 0;
  const idat = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString("ascii", offset + 4, offset + 8);
    const data = png.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      colourType = data[9];
    } else if (type === "IDAT") {
      idat.push(data);
    }
    offset += 12 + length;
  }
  const channels = colourType === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 255;
    }
    rows.push(line);
    previous = line;
  }
  return points.map(({ x, y }) => {
    const row = rows[Math.min(height - 1, Math.max(0, y))];
    const i = Math.min(width - 1, Math.max(0, x)) * channels;
    return [row[i], row[i + 1], row[i + 2]];
  });
}
