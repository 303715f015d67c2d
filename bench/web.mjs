// The web build's figures: download size (gzip of what the page fetches), time to the first
// drawn frame in headless Chromium, and the frame logic of a whole unattended level without
// drawing, in the browser and natively. Usage: bench/web.sh (builds both first).
// Environment: NAILRUSH_WEB_DIR (build-web/), NAILRUSH_NATIVE (a Release desktop binary).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { PHONE, launchBrowser, openPage, waitForGame } from '../tests/web/browser.mjs';
import { startServer } from '../tests/web/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..');
const webDir = process.env.NAILRUSH_WEB_DIR || path.join(root, 'build-web');
const native = process.env.NAILRUSH_NATIVE || path.join(root, 'build-release/nailrush');
const RUNS = Number(process.env.RUNS || 5);
const LEVEL = { seed: 7, dt: '0.0166667', seconds: 46 };

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (bytes) => (bytes / 1024).toFixed(0) + ' KB';

function downloadSize() {
  let raw = 0, gz = 0;
  const rows = [];
  for (const name of ['nailrush.wasm', 'nailrush.js', 'nailrush.data']) {
    const body = readFileSync(path.join(webDir, name));
    const packed = gzipSync(body, { level: 9 }).length;
    raw += body.length;
    gz += packed;
    rows.push(`${name} ${kb(body.length)} -> ${kb(packed)}`);
  }
  return { raw, gz, rows };
}

// Milliseconds from the start of navigation to the first frame the game drew, each load in a
// fresh context (nothing cached, no service worker yet).
async function firstFrames(browser, server) {
  const times = [];
  for (let i = 0; i < RUNS; ++i) {
    const { context, page, log } = await openPage(browser, PHONE);
    try {
      await page.goto(server.url, { waitUntil: 'load' });
      await waitForGame(page, log);
      times.push(await page.evaluate(() => window.nailrushFirstFrameMs));
    } finally {
      await context.close();
    }
  }
  return times;
}

// The page's own timing of the level's frames (logic only, as fast as they go).
async function webLogic(browser, server) {
  const runs = [];
  const query = `?headless&autoplay&seed=${LEVEL.seed}&frame-dt=${LEVEL.dt}&seconds=${LEVEL.seconds}`;
  for (let i = 0; i < RUNS; ++i) {
    const { context, page, log } = await openPage(browser, PHONE);
    try {
      await page.goto(server.url + query, { waitUntil: 'load' });
      await waitForGame(page, log, 'window.nailrushHeadless !== undefined', 120000);
      runs.push(await page.evaluate(() => window.nailrushHeadless));
    } finally {
      await context.close();
    }
  }
  return runs;
}

// The same run natively, two ways: the process's own timing of its frames (--stats: the mean
// frame time after the first frame and after the rest, so the sum is the frames' time, as the
// page times its loop), and the whole process less a process that stops at once (start-up and
// loading; on a loaded machine this difference is mostly the noise of two process starts).
function nativeLogic(frames) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'nailrush-bench-'));
  const env = { ...process.env, NAILRUSH_DATA_DIR: path.join(dir, 'data'), NAILRUSH_CONFIG_DIR: path.join(dir, 'config'), SDL_AUDIODRIVER: 'dummy' };
  const stats = path.join(dir, 'stats.csv');
  const run = (seconds) => {
    const started = process.hrtime.bigint();
    execFileSync(native, ['--headless', '--autoplay', '--seed', String(LEVEL.seed), '--frame-dt', LEVEL.dt,
      '--seconds', String(seconds), '--stats', stats], { env, stdio: 'ignore' });
    return Number(process.hrtime.bigint() - started) / 1e6;
  };
  const framesMs = () => {
    const [first, rest] = readFileSync(stats, 'utf8').trim().split('\n').slice(1).map((line) => Number(line.split(',')[5]));
    return first + rest * (frames - 1);
  };
  try {
    const whole = [], start = [], inProcess = [];
    for (let i = 0; i < RUNS; ++i) {
      whole.push(run(LEVEL.seconds));
      inProcess.push(framesMs());
      start.push(run(0));
    }
    return { whole, start, inProcess };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// V8 first runs wasm from its baseline compiler and optimises a function only once it has run
// hot for a while; the whole level's logic takes less time than that, so the default figure is
// mostly baseline code. A phone playing the level in real time (46 s) runs optimised code after
// its first second, which the second browser compiles up front, before the page starts timing.
const OPTIMISED = ['--js-flags=--no-liftoff --no-wasm-lazy-compilation'];

const size = downloadSize();
const server = await startServer(webDir);
let first, web, warm;
try {
  const browser = await launchBrowser();
  try {
    first = await firstFrames(browser, server);
    web = await webLogic(browser, server);
  } finally {
    await browser.close();
  }
  const optimised = await launchBrowser(OPTIMISED);
  try {
    warm = await webLogic(optimised, server);
  } finally {
    await optimised.close();
  }
} finally {
  await server.close();
}
const nat = nativeLogic(web[0].frames);

const webMs = median(web.map((r) => r.ms));
const warmMs = median(warm.map((r) => r.ms));
const nativeMs = median(nat.whole) - median(nat.start);
const ownMs = median(nat.inProcess);
const frames = web[0].frames;
const lines = [
  `download: ${kb(size.raw)} raw, ${kb(size.gz)} gzip (${size.rows.join(', ')}); goal < 2048 KB gzip: ${size.gz < 2 * 1024 * 1024 ? 'met' : 'NOT met'}`,
  `first frame after navigation start: median ${median(first).toFixed(0)} ms, worst ${Math.max(...first).toFixed(0)} ms of ${RUNS}; goal < 1000 ms: ${Math.max(...first) < 1000 ? 'met' : 'NOT met'}`,
  `frame logic, whole level (${frames} frames at ${LEVEL.dt} s, seed ${LEVEL.seed}): browser median ${webMs.toFixed(1)} ms (${(webMs * 1000 / frames).toFixed(1)} us a frame), native ${nativeMs.toFixed(1)} ms (process ${median(nat.whole).toFixed(1)} ms less start-up ${median(nat.start).toFixed(1)} ms); ratio ${(webMs / nativeMs).toFixed(2)}x; goal <= 2x: ${webMs <= 2 * nativeMs ? 'met' : 'NOT met'}`,
  `frame logic against the native process's own timing of its frames (--stats): native median ${ownMs.toFixed(1)} ms (runs ${nat.inProcess.map((ms) => ms.toFixed(0)).join(' ')}); browser ${(webMs / ownMs).toFixed(2)}x, optimised ${(warmMs / ownMs).toFixed(2)}x; load ${os.loadavg().map((l) => l.toFixed(0)).join(' ')}`,
  `frame logic, optimised wasm compiled before the run: browser median ${warmMs.toFixed(1)} ms (${(warmMs * 1000 / frames).toFixed(1)} us a frame), runs ${warm.map((r) => r.ms.toFixed(0)).join(' ')} ms; ratio ${(warmMs / nativeMs).toFixed(2)}x; goal <= 2x: ${warmMs <= 2 * nativeMs ? 'met' : 'NOT met'}`,
];
for (const line of lines) console.log(line);
