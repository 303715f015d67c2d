// The web build's figures: download size (gzip of what the page fetches), time to the first
// drawn frame in headless Chromium, and the frame logic of a whole unattended level without
// drawing, in the browser and natively, two ways:
//  - fast-forward: every frame of the level back to back (`?headless`), as the native headless
//    run plays it;
//  - paced: one frame per display refresh for the level's 46 s (`?headless&paced`), each frame's
//    logic timed and summed, as a player's device runs it; natively bench_paced_level does the
//    same (and its frames back to back, for comparison).
// Usage: bench/web.sh (builds both first). Environment: NAILRUSH_WEB_DIR (build-web/),
// NAILRUSH_NATIVE (a Release desktop binary), NAILRUSH_NATIVE_PACED (bench_paced_level),
// MODE (fast, paced or both; both unless given), RUNS (5), PACED_RUNS (3).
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
const nativePaced = process.env.NAILRUSH_NATIVE_PACED || path.join(root, 'build-release/bench/bench_paced_level');
const RUNS = Number(process.env.RUNS || 5);
const PACED_RUNS = Number(process.env.PACED_RUNS || 3);
const MODE = process.env.MODE || 'both';
// The first seconds of a paced level, reported apart: where the browser compiles what it meets.
const EARLY_FRAMES = 300;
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

// The page's own timing of the level's frames (logic only), each visit in a fresh context:
// as fast as they go, or paced (then with each frame's milliseconds).
async function webVisit(browser, server, paced) {
  const query = `?headless&autoplay&seed=${LEVEL.seed}&frame-dt=${LEVEL.dt}&seconds=${LEVEL.seconds}${paced ? '&paced' : ''}`;
  const { context, page, log } = await openPage(browser, PHONE);
  try {
    await page.goto(server.url + query, { waitUntil: 'load' });
    await waitForGame(page, log, 'window.nailrushHeadless !== undefined', (LEVEL.seconds + 120) * 1000);
    return await page.evaluate(() => ({ ...window.nailrushHeadless, perFrame: window.nailrushPacedFrames }));
  } finally {
    await context.close();
  }
}

async function webLogic(browser, server) {
  const runs = [];
  for (let i = 0; i < RUNS; ++i) runs.push(await webVisit(browser, server, false));
  return runs;
}

function nativeEnv(dir) {
  return { ...process.env, NAILRUSH_DATA_DIR: path.join(dir, 'data'), NAILRUSH_CONFIG_DIR: path.join(dir, 'config'), SDL_AUDIODRIVER: 'dummy' };
}

// bench_paced_level once: the paced level and the same frames back to back, sums of the steps.
function nativePacedRun() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'nailrush-bench-'));
  const out = path.join(dir, 'paced.json');
  try {
    execFileSync(nativePaced, [`--benchmark_out=${out}`, '--benchmark_out_format=json'], { env: nativeEnv(dir), stdio: 'ignore' });
    const byName = {};
    for (const b of JSON.parse(readFileSync(out, 'utf8')).benchmarks) byName[b.name.split('/')[0]] = b;
    return { paced: byName.BM_LevelPaced.real_time, fast: byName.BM_LevelFastForward.real_time, frames: byName.BM_LevelPaced.frames };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Browser and native paced levels, one after the other, PACED_RUNS times.
async function pacedLogic(server) {
  const web = [], native = [];
  const browser = await launchBrowser();
  try {
    for (let i = 0; i < PACED_RUNS; ++i) {
      web.push(await webVisit(browser, server, true));
      native.push(nativePacedRun());
    }
  } finally {
    await browser.close();
  }
  return { web, native };
}

// The same run natively, two ways: the process's own timing of its frames (--stats: the mean
// frame time after the first frame and after the rest, so the sum is the frames' time, as the
// page times its loop), and the whole process less a process that stops at once (start-up and
// loading; on a loaded machine this difference is mostly the noise of two process starts).
function nativeLogic(frames) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'nailrush-bench-'));
  const env = nativeEnv(dir);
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

const sum = (xs) => xs.reduce((a, b) => a + b, 0);
const spread = (xs) => `${Math.min(...xs).toFixed(1)}-${Math.max(...xs).toFixed(1)}`;
const load = () => os.loadavg().map((l) => l.toFixed(0)).join(' ');

async function fastFigures(server) {
  const size = downloadSize();
  let first, web, warm;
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
  const nat = nativeLogic(web[0].frames);
  const webMs = median(web.map((r) => r.ms));
  const warmMs = median(warm.map((r) => r.ms));
  const nativeMs = median(nat.whole) - median(nat.start);
  const ownMs = median(nat.inProcess);
  const frames = web[0].frames;
  return [
    `download: ${kb(size.raw)} raw, ${kb(size.gz)} gzip (${size.rows.join(', ')}); goal < 2048 KB gzip: ${size.gz < 2 * 1024 * 1024 ? 'met' : 'NOT met'}`,
    `first frame after navigation start: median ${median(first).toFixed(0)} ms, worst ${Math.max(...first).toFixed(0)} ms of ${RUNS}; goal < 1000 ms: ${Math.max(...first) < 1000 ? 'met' : 'NOT met'}`,
    `fast-forward frame logic, whole level (${frames} frames at ${LEVEL.dt} s, seed ${LEVEL.seed}): browser median ${webMs.toFixed(1)} ms (${(webMs * 1000 / frames).toFixed(1)} us a frame; runs ${web.map((r) => r.ms.toFixed(0)).join(' ')}), native ${nativeMs.toFixed(1)} ms (process ${median(nat.whole).toFixed(1)} ms less start-up ${median(nat.start).toFixed(1)} ms); ratio ${(webMs / nativeMs).toFixed(2)}x`,
    `fast-forward against the native process's own timing of its frames (--stats): native median ${ownMs.toFixed(1)} ms (runs ${nat.inProcess.map((ms) => ms.toFixed(0)).join(' ')}); browser ${(webMs / ownMs).toFixed(2)}x, optimised ${(warmMs / ownMs).toFixed(2)}x; load ${load()}`,
    `fast-forward, optimised wasm compiled before the run (--js-flags): browser median ${warmMs.toFixed(1)} ms (${(warmMs * 1000 / frames).toFixed(1)} us a frame), runs ${warm.map((r) => r.ms.toFixed(0)).join(' ')} ms; ratio ${(warmMs / nativeMs).toFixed(2)}x`,
  ];
}

async function pacedFigures(server) {
  const { web, native } = await pacedLogic(server);
  const webMs = web.map((r) => r.ms);
  const early = web.map((r) => sum(r.perFrame.slice(0, EARLY_FRAMES)));
  const nativeMs = native.map((r) => r.paced);
  const nativeFast = native.map((r) => r.fast);
  const frames = web[0].frames;
  const ratio = median(webMs) / median(nativeMs);
  return [
    `paced frame logic, whole level in real time (${frames} frames, one per display refresh, sum of each frame's step), default settings: browser median ${median(webMs).toFixed(1)} ms (${spread(webMs)}; ${(median(webMs) * 1000 / frames).toFixed(1)} us a frame; first ${EARLY_FRAMES} frames ${median(early).toFixed(1)} ms); native paced ${median(nativeMs).toFixed(1)} ms (${spread(nativeMs)}); ratio ${ratio.toFixed(2)}x; goal <= 2x: ${ratio <= 2 ? 'met' : 'NOT met'}; load ${load()}`,
    `paced browser against native frames back to back (bench_paced_level BM_LevelFastForward): native ${median(nativeFast).toFixed(1)} ms (${spread(nativeFast)}); ratio ${(median(webMs) / median(nativeFast)).toFixed(2)}x (pacing alone costs native ${(median(nativeMs) / median(nativeFast)).toFixed(1)}x)`,
  ];
}

const server = await startServer(webDir);
const lines = [];
try {
  if (MODE !== 'paced') lines.push(...(await fastFigures(server)));
  if (MODE !== 'fast') lines.push(...(await pacedFigures(server)));
} finally {
  await server.close();
}
for (const line of lines) console.log(line);
