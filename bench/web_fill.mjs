// The page's cadence against a trivial WebGL page's, in headless Chromium with software WebGL:
// frames a second over a few seconds of the game's waiting screen (real time, drawing every
// frame) at a phone's viewport: the page as it is (its pixel budget, and a drawing resolution
// that drops while frames are late), the page held at its budget's resolution, without a budget
// (the device's full pixel ratio) and at a few other budgets, each held there (?frame-ms=1000:
// no frame counts as late). The trivial page clears a canvas of the full device size once per
// frame. The machine is shared, so the pages take turns: each round measures the trivial page
// and then each game setup, and a setup's figure is its ratio to the trivial page's cadence in
// the same round; the median over the rounds is the result. Each page runs WARMUP seconds before
// its frames are counted (the page's resolution settles in the first two or three).
// Other engineers' builds come and go, so a before/after comparison is made under a load of our
// own on top (LOAD busy processes) and with both builds taking turns in the same rounds
// (BASELINE_DIR: a second build, served beside the first, measured as the page is).
// Usage: bench/web_fill.sh (builds build-web/ first).
// Environment: NAILRUSH_WEB_DIR (build-web/), VIEWPORTS (comma list of WxH@R, default
// 390x844@3; VIEWPORT is the same for one), SECONDS (3), WARMUP (5), BUDGETS (comma list of pixel
// budgets besides the page's own; 0 is no budget; empty for none; default 0,1000000), HELD (1:
// the row held at the page's budget; 0 leaves it out), ROUNDS (3), LOAD (busy processes kept
// running while measuring, 0), LOAD_NICE (their nice value, 0 as the builds here run),
// BASELINE_DIR (a second build to compare with), UNCAPPED (1: the browser draws as fast as it
// can instead of at the display's 60 Hz, so a frame's cost shows as frames a second beyond 60;
// for finding where the time goes, not for the goal).
import { spawn } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser, openPage } from '../tests/web/browser.mjs';
import { PIXEL_BUDGET } from '../tests/web/phone-day.mjs';
import { startServer } from '../tests/web/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = process.env.NAILRUSH_WEB_DIR || path.join(here, '..', 'build-web');
const parseViewport = (text) => {
  const match = /^(\d+)x(\d+)@([\d.]+)$/.exec(text.trim());
  if (!match) throw new Error(`a viewport is WxH@R, not "${text}"`);
  const [, w, h, r] = match;
  return { width: Number(w), height: Number(h), deviceScaleFactor: Number(r), isMobile: true, hasTouch: true };
};
const VIEWPORTS = (process.env.VIEWPORTS || process.env.VIEWPORT || '390x844@3').split(',').map(parseViewport);
const SECONDS = Number(process.env.SECONDS || 3);
const BUDGETS = (process.env.BUDGETS ?? '0,1000000').split(',').filter(Boolean).map(Number);
const ROUNDS = Number(process.env.ROUNDS || 3);
const WARMUP = Number(process.env.WARMUP || 5);
const HELD = process.env.HELD !== '0';
const LOAD = Number(process.env.LOAD || 0);
const LOAD_NICE = Number(process.env.LOAD_NICE || 0);
const BASELINE_DIR = process.env.BASELINE_DIR || '';
const UNCAPPED = process.env.UNCAPPED === '1';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const TRIVIAL = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; overflow: hidden } canvas { display: block; width: 100vw; height: 100vh }</style>
</head><body><canvas id="canvas"></canvas><script>
const canvas = document.getElementById('canvas');
canvas.width = innerWidth * devicePixelRatio; canvas.height = innerHeight * devicePixelRatio;
const gl = canvas.getContext('webgl2', { antialias: false, alpha: false });
let n = 0;
function frame() { gl.clearColor((n++ % 60) / 60, 0.5, 0.3, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(frame); }
requestAnimationFrame(frame);
window.nailrushFirstFrameMs = 0;
</script></body></html>`;

// Frames a second of the page's animation frames, and the main thread's share of each.
async function cadence(browser, url, viewport) {
  const { context, page } = await openPage(browser, viewport);
  try {
    await page.evaluateOnNewDocument(() => {
      const raf = window.requestAnimationFrame.bind(window);
      window.nailrushBusyMs = 0;
      window.requestAnimationFrame = (callback) => raf((t) => {
        const start = performance.now();
        callback(t);
        window.nailrushBusyMs += performance.now() - start;
      });
    });
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction('window.nailrushFirstFrameMs !== undefined', { timeout: 30000 });
    await sleep(WARMUP * 1000);  // past the first frames' compiling and uploads
    const result = await page.evaluate((seconds) => new Promise((resolve) => {
      const busy0 = window.nailrushBusyMs;
      let frames = 0;
      const start = performance.now();
      function count() {
        ++frames;
        const now = performance.now();
        if (now - start < seconds * 1000) requestAnimationFrame(count);
        else resolve({ fps: frames / ((now - start) / 1000), busy: (window.nailrushBusyMs - busy0) / frames });
      }
      requestAnimationFrame(count);
    }), SECONDS);
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    return { ...result, size };
  } finally {
    await context.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// The synthetic load: busy loops, each a process of its own as a compiler would be, stopped
// when this script ends however it ends.
function startLoad(count, nice) {
  const loops = [];
  for (let i = 0; i < count; ++i)
    loops.push(spawn('nice', ['-n', String(nice), process.execPath, '-e', 'for (;;) {}'], { stdio: 'ignore' }));
  const stop = () => { for (const loop of loops) loop.kill('SIGKILL'); };
  process.on('exit', stop);
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => { stop(); process.exit(130); });
  return stop;
}

async function measure(browser, urls, viewport) {
  const v = viewport;
  console.log(`viewport ${v.width}x${v.height} at ${v.deviceScaleFactor}x, ${SECONDS} s each after ${WARMUP} s, ${ROUNDS} rounds; page budget ${PIXEL_BUDGET} pixels; ${LOAD} busy processes at nice ${LOAD_NICE}${UNCAPPED ? '; uncapped' : ''}; load ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
  const rows = [[`game, as the page is`, urls.game]];
  if (urls.baseline) rows.push([`baseline, as the page is`, urls.baseline]);
  if (HELD) rows.push([`game, held at budget`, `${urls.game}?frame-ms=1000`]);
  for (const budget of BUDGETS) rows.push([`game, budget ${budget || 'none'}`, `${urls.game}?max-pixels=${budget || 1e12}&frame-ms=1000`]);
  const ratios = rows.map(() => []);
  const sizes = [];
  for (let round = 1; round <= ROUNDS; ++round) {
    const trivial = await cadence(browser, urls.trivial, viewport);
    console.log(`round ${round}: ${'trivial WebGL page'.padEnd(24)} ${trivial.size.join('x').padStart(10)} ${trivial.fps.toFixed(1).padStart(6)} fps  main thread ${trivial.busy.toFixed(1)} ms a frame`);
    for (const [i, [name, url]] of rows.entries()) {
      const { fps, busy, size } = await cadence(browser, url, viewport);
      ratios[i].push(fps / trivial.fps);
      sizes[i] = size;
      console.log(`round ${round}: ${name.padEnd(24)} ${size.join('x').padStart(10)} ${fps.toFixed(1).padStart(6)} fps  ${(100 * fps / trivial.fps).toFixed(0).padStart(4)} % of trivial  main thread ${busy.toFixed(1)} ms a frame`);
    }
  }
  console.log(`median ratio to the trivial page (goal: 90 % or more), ${v.width}x${v.height}@${v.deviceScaleFactor}, load ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}:`);
  for (const [i, [name]] of rows.entries())
    console.log(`  ${name.padEnd(24)} ${sizes[i].join('x').padStart(10)} ${(100 * median(ratios[i])).toFixed(0).padStart(4)} %  (runs ${ratios[i].map((r) => (100 * r).toFixed(0)).join(', ')})`);
}

const stopLoad = startLoad(LOAD, LOAD_NICE);
const browser = await launchBrowser(UNCAPPED ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : []);
const server = await startServer(webDir, { '/trivial.html': TRIVIAL });
const baseline = BASELINE_DIR ? await startServer(BASELINE_DIR) : null;
try {
  const urls = { game: server.url, trivial: server.url + 'trivial.html', baseline: baseline?.url };
  for (const viewport of VIEWPORTS) await measure(browser, urls, viewport);
} finally {
  await baseline?.close();
  await server.close();
  await browser.close();
  stopLoad();
}
