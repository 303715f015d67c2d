// The browser tests of the web build: the page in headless Chromium, touched like a phone.
// Usage: node run-tests.mjs   (scripts/web.sh --test builds everything first)
// Environment: NAILRUSH_WEB_DIR (the built page, build-web/), NAILRUSH_NATIVE (the desktop
// binary the replayed trace is compared with, build/nailrush).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  PHONE, cssCentreOf, launchBrowser, layoutOf, logicalToCss, openPage, openSettings, press, screenHeight, touch, traceLines, waitForGame,
} from './browser.mjs';
import { tuningPanelTests } from './tuning-panels.mjs';
import { motionTests } from './motion-tests.mjs';
import { pageTests } from './page-tests.mjs';
import { drawnSize, forceOf, isDrawnSize, lastHold, phoneDayTests } from './phone-day.mjs';
import { resolutionTests } from './resolution.mjs';
import { decodePng } from './png.mjs';
import { startServer } from './server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const webDir = process.env.NAILRUSH_WEB_DIR || path.join(root, 'build-web');
const native = process.env.NAILRUSH_NATIVE || path.join(root, 'build/nailrush');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function check(condition, message) {
  if (!condition) throw new Error(message);
}

function parseTrace(lines) {
  return lines.map((line) => JSON.parse(line));
}

// Pixels of the waiting phase: the hint at the bottom ("HOLD TO CHARGE", white) over the
// scene's colours, and more than a handful of colours overall (not a cleared screen).
async function screenshotPixels(page) {
  return decodePng(await page.screenshot({ type: 'png' }));
}

function countColours(image) {
  const seen = new Set();
  for (let i = 0; i < image.pixels.length; i += 4 * 7)
    seen.add((image.pixels[i] >> 4) << 8 | (image.pixels[i + 1] >> 4) << 4 | image.pixels[i + 2] >> 4);
  return seen.size;
}

// Share of near-white pixels in a rectangle of the logical screen (origin top-left).
function whiteShare(image, viewport, x0, y0, x1, y1) {
  const a = logicalToCss(viewport, x0, y0), b = logicalToCss(viewport, x1, y1);
  const dpr = viewport.deviceScaleFactor;
  let white = 0, all = 0;
  for (let y = a.y * dpr; y < b.y * dpr; y += 2) {
    for (let x = a.x * dpr; x < b.x * dpr; x += 2) {
      const [r, g, bl] = image.at(x, y);
      if (r > 225 && g > 225 && bl > 225) ++white;
      ++all;
    }
  }
  return white / Math.max(all, 1);
}

// The last strike of a trace has the force of the hold the browser saw (a second of holding is a
// full charge): the game measures a hold by the input events' own times, not by its frames.
async function checkHeldStrike(page, trace, pointer) {
  const strikes = trace.filter((e) => e.name === 'OnHammerHitForceEvent');
  check(strikes.length >= 1, `${pointer}: no strike in the trace (${trace.length} trace lines)`);
  const force = strikes[strikes.length - 1].args[0];
  const hold = await lastHold(page);
  check(Math.abs(force - forceOf(hold)) <= 0.05, `${pointer}: a ${hold.toFixed(3)} s hold struck with force ${force}`);
}

// A desktop run's trace, headless, in a throw-away home; `real` left out of every line.
function nativeTrace(args) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'nailrush-native-'));
  try {
    const tracePath = path.join(dir, 'trace.jsonl');
    const argv = ['--headless', '--trace', tracePath];
    for (const [option, value] of Object.entries(args)) {
      if (option === 'input') {
        writeFileSync(path.join(dir, 'input.txt'), value);
        argv.push('--input', path.join(dir, 'input.txt'));
      } else {
        argv.push('--' + option, ...(value === true ? [] : [String(value)]));
      }
    }
    execFileSync(native, argv, {
      env: { ...process.env, NAILRUSH_DATA_DIR: path.join(dir, 'data'), NAILRUSH_CONFIG_DIR: path.join(dir, 'config') },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    return readFileSync(tracePath, 'utf8').split('\n').filter(Boolean).map(withoutReal);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const withoutReal = (line) => { const e = JSON.parse(line); delete e.real; return JSON.stringify(e); };

function checkSameTrace(desktop, web) {
  const first = desktop.findIndex((line, i) => line !== web[i]);
  check(first === -1 && web.length === desktop.length,
    `traces differ at line ${first + 1} of ${desktop.length} (page has ${web.length}):\n  desktop ${desktop[first]}\n  page    ${web[first]}`);
}

// Where the level scene puts a part of the screen on a viewport: the centre of an element, in
// logical pixels from the top left.
const centreOf = (id, viewport = PHONE) => layoutOf(id, viewport).centre;

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

test('the page loads without console errors and shows the waiting phase', async ({ browser, server }) => {
  const { context, page, log } = await openPage(browser);
  try {
    await page.goto(server.url, { waitUntil: 'load' });
    await waitForGame(page, log);
    await sleep(1500);
    const image = await screenshotPixels(page);
    check(image.width === PHONE.width * PHONE.deviceScaleFactor, `screenshot is ${image.width} px wide`);
    const colours = countColours(image);
    check(colours > 12, `only ${colours} colours on screen`);
    // The hint's two white text lines sit around the middle of its box in the lower part of
    // the screen; the ground left of the track has no white text. (The middle of the screen is
    // no such place on a first visit: the first-time lesson's gauge and finger are drawn there.)
    const hintAt = centreOf('Hint', PHONE);
    const hint = whiteShare(image, PHONE, hintAt.x - 450, hintAt.y - 100, hintAt.x + 450, hintAt.y + 100);
    const sky = whiteShare(image, PHONE, 20, 900, 300, 1300);
    check(hint > 0.04, `the waiting hint is not on screen (${(hint * 100).toFixed(1)}% white)`);
    check(hint > sky * 3, `the hint area is no whiter than the scene (${hint} vs ${sky})`);
    // The canvas is the whole screen in device pixels, the page never scrolls, and a long press
    // or a pinch is the game's, not the browser's.
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      canvas.dispatchEvent(menu);
      return {
        width: canvas.width, height: canvas.height,
        scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
        touchAction: getComputedStyle(canvas).touchAction, menuBlocked: menu.defaultPrevented,
        zoomable: !/user-scalable=no/.test(document.querySelector('meta[name=viewport]').content),
      };
    });
    const [width, height] = drawnSize(PHONE);
    check(isDrawnSize(PHONE, [layout.width, layout.height]),
      `the canvas has ${layout.width} x ${layout.height} pixels, not ${width} x ${height} or fewer at the phone's shape`);
    check(!layout.scrolls && layout.touchAction === 'none' && layout.menuBlocked && !layout.zoomable,
      `the page may scroll, zoom or show a menu: ${JSON.stringify(layout)}`);
    // Turning the phone or resizing the window resizes the canvas with it.
    const turned = { ...PHONE, width: PHONE.height, height: PHONE.width };
    await page.setViewport(turned);
    await page.waitForFunction((w, h) => {
      const c = document.getElementById('canvas');
      return c.width <= w && c.height <= h && c.width > c.height;
    }, { timeout: 5000 }, ...drawnSize(turned)).then(async () => {
      const size = await page.evaluate(() => [canvas.width, canvas.height]);
      check(isDrawnSize(turned, size), `after a resize to ${turned.width} x ${turned.height} the canvas has ${size.join(' x ')} pixels`);
    }, async () => {
      const size = await page.evaluate(() => [canvas.width, canvas.height]);
      throw new Error(`after a resize to ${turned.width} x ${turned.height} the canvas has ${size.join(' x ')} pixels`);
    });
    check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

// A small phone-shaped page: software WebGL on a busy machine draws it fast enough that the
// game's frames are short next to the 0.6 s hold.
const SMALL = { width: 270, height: 480, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

test('a real touch held 0.6 s strikes with the force of its hold', async ({ browser, server }) => {
  const { context, page, log } = await openPage(browser, SMALL);
  try {
    await page.goto(server.url + '?trace', { waitUntil: 'load' });
    await waitForGame(page, log);
    await sleep(500);
    const middle = logicalToCss(SMALL, 540, 1300);
    await touch(page, middle, 80);  // the first tap starts the level
    await sleep(1200);
    await touch(page, middle, 600);
    await sleep(800);
    await checkHeldStrike(page, parseTrace(traceLines(log)), 'finger');
    check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

test('the mouse and a pen charge and strike as a finger does', async ({ browser, server }) => {
  for (const pointer of ['mouse', 'pen']) {
    const { context, page, log } = await openPage(browser, { ...SMALL, isMobile: false, hasTouch: false });
    try {
      await page.goto(server.url + '?trace', { waitUntil: 'load' });
      await waitForGame(page, log);
      await sleep(500);
      const middle = logicalToCss(SMALL, 540, 1300);
      await press(page, pointer, middle, 80);
      await sleep(1200);
      await press(page, pointer, middle, 600);
      await sleep(800);
      await checkHeldStrike(page, parseTrace(traceLines(log)), pointer);
      check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
    } finally {
      await context.close();
    }
  }
});

test('a touch on the sound switch turns it off, and it stays off after a reload', async ({ browser, server }) => {
  const { context, page, log } = await openPage(browser);
  try {
    await page.goto(server.url, { waitUntil: 'load' });
    await waitForGame(page, log);
    await sleep(500);
    await openSettings(page, PHONE);
    const sound = centreOf('SfxToggle');
    const toggle = logicalToCss(PHONE, sound.x, sound.y);
    const checkmarkGreen = async () => {
      const [r, g, b] = (await screenshotPixels(page)).at(toggle.x * PHONE.deviceScaleFactor, toggle.y * PHONE.deviceScaleFactor);
      return g > 150 && g > r + 40 && g > b + 40;
    };
    check(await checkmarkGreen(), 'the sound switch does not start on');
    await touch(page, toggle, 80);
    await page.waitForFunction(() => (window.nailrushSaves || 0) > 0, { timeout: 5000 });
    check(!(await checkmarkGreen()), 'the sound switch did not turn off');
    await page.reload({ waitUntil: 'load' });
    await waitForGame(page, log);
    await sleep(500);
    await openSettings(page, PHONE);
    check(!(await checkmarkGreen()), 'the sound switch is on again after the reload');
    const stored = await page.evaluate(() =>
      new TextDecoder().decode(FS.readFile('/home/web_user/.config/nailrush/settings.json')));
    check(JSON.parse(stored).sfxEnabled === 0, `stored settings: ${stored}`);
    check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

// The coin total the built-in player's account names in its first or last line.
function coinsSaid(log, which) {
  const said = log.lines.filter((l) => /^\[ *[0-9.]+ s\] .*coins \d+\)$/.test(l));
  check(said.length > 0, `the built-in player said nothing; console: ${log.lines.slice(-5).join(' | ')}`);
  return Number(/coins (\d+)\)$/.exec(which === 'first' ? said[0] : said[said.length - 1])[1]);
}

test('with the vibration switch off no blow vibrates; switches and coins survive reloads, damaged files count as empty', async ({ browser, server }) => {
  const { context, page, log } = await openPage(browser, SMALL);
  const run = (seconds) => `${server.url}?autoplay&seed=7&frame-dt=0.0166667&trace&seconds=${seconds}&fast`;
  const config = '/home/web_user/.config/nailrush';
  try {
    await page.goto(server.url, { waitUntil: 'load' });
    await waitForGame(page, log);
    await sleep(500);
    await openSettings(page, SMALL);
    const vibration = centreOf('VibToggle', SMALL);
    await touch(page, logicalToCss(SMALL, vibration.x, vibration.y), 80);
    await page.waitForFunction(() => (window.nailrushSaves || 0) > 0, { timeout: 5000 });

    log.lines.length = 0;
    await page.goto(run(46), { waitUntil: 'load' });
    await waitForGame(page, log, 'window.nailrushStopped !== undefined', 240000);
    const trace = parseTrace(traceLines(log));
    check(trace.some((e) => e.name === 'OnHammerHitObjectSucessEvent'), 'no good blow in the run');
    check(trace.some((e) => e.name === 'OnFinalHitEvent'), 'no final blow in the run');
    const pulses = await page.evaluate(() => window.nailrushVibrations);
    check(pulses.length === 0, `the phone vibrated with the switch off: ${JSON.stringify(pulses)}`);
    const coins = coinsSaid(log, 'last');
    check(coins > 0, 'the level paid no coins');
    await page.waitForFunction(() => (window.nailrushSaves || 0) > 0, { timeout: 5000 });

    // A new visit starts with the coins of the last one and the switch still off.
    log.lines.length = 0;
    await page.goto(run(4), { waitUntil: 'load' });
    await waitForGame(page, log, 'window.nailrushStopped !== undefined', 60000);
    check(coinsSaid(log, 'first') === coins, `the coin total ${coins} came back as ${coinsSaid(log, 'first')}`);
    const settings = await page.evaluate((dir) => new TextDecoder().decode(FS.readFile(dir + '/settings.json')), config);
    check(JSON.parse(settings).vEnabled === 0, `stored settings: ${settings}`);

    // Damaged files: each is reported once and read as empty, as on the desktop.
    await page.evaluate((dir) => new Promise((resolve, reject) => {
      FS.writeFile(dir + '/settings.json', 'not json');
      FS.writeFile(dir + '/progress.json', '{"coins": 12');
      FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
    }), config);
    log.lines.length = 0;
    log.errors.length = 0;
    await page.goto(run(4), { waitUntil: 'load' });
    await waitForGame(page, log, 'window.nailrushStopped !== undefined', 60000);
    check(coinsSaid(log, 'first') === 0, `a damaged coin file gave ${coinsSaid(log, 'first')} coins`);
    // As on the desktop, a damaged file is reported once when it is read and, if the run writes
    // that file (the progress does once the first good blow ends the lesson), once more when it
    // is set aside under the name the warning gives.
    const warnings = () => log.lines.filter((l) => l.startsWith('[warning]')).join(' | ');
    for (const file of ['settings.json', 'progress.json']) {
      const about = (what) => log.lines.filter((l) => l.startsWith('[warning] settings:') && l.includes(file) && l.includes(what));
      check(about('holds no settings').length === 1, `${about('holds no settings').length} warnings about reading the damaged ${file}: ${warnings()}`);
      check(about('held no settings').length <= 1, `${about('held no settings').length} warnings about setting the damaged ${file} aside: ${warnings()}`);
    }
    check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

test('an unattended run with a seed and a fixed delta gives the desktop trace line for line', async ({ browser, server }) => {
  const seed = 7, dt = '0.0166667', seconds = 46;
  const { context, page, log } = await openPage(browser, SMALL);
  try {
    await page.goto(`${server.url}?autoplay&seed=${seed}&frame-dt=${dt}&trace&seconds=${seconds}&fast`, { waitUntil: 'load' });
    await waitForGame(page, log, 'window.nailrushStopped !== undefined', 240000);
    check(await page.evaluate(() => window.nailrushStopped) === 0, 'the page run did not end well');
    const desktop = nativeTrace({ autoplay: true, seed, 'frame-dt': dt, seconds });
    const web = traceLines(log).map(withoutReal);
    check(desktop.some((l) => l.includes('"LevelEnd"')), 'the desktop run never reached the end panel');
    check(web.some((l) => l.includes('"LevelEnd"')), 'the page never reached the end panel');
    checkSameTrace(desktop, web);
    // The vibration switch starts on: each good blow gives a short pulse, the final blow a long one.
    const count = (name) => web.filter((l) => JSON.parse(l).name === name).length;
    const good = count('OnHammerHitObjectSucessEvent'), final = count('OnFinalHitEvent');
    check(good > 0 && final === 1, `${good} good blows and ${final} final blows in the run`);
    const pulses = await page.evaluate(() => window.nailrushVibrations);
    check(JSON.stringify(pulses) === JSON.stringify([...Array(good).fill(25), 120]),
      `${good} good blows and the final blow gave the pulses ${JSON.stringify(pulses)}`);
    // The screen was kept on for the level, and let go on the end panel.
    const locks = await page.evaluate(() => window.nailrushLocks);
    check(JSON.stringify(locks) === JSON.stringify(['request screen', 'release']), `wake lock calls: ${JSON.stringify(locks)}`);
    check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

// The bench's player-paced figure: a headless run at the display's pace plays the desktop's
// frames, one a refresh (not back to back), and its frame times add up to the total it reports.
test('a paced headless run plays the desktop trace a frame a refresh and times each frame', async ({ browser, server }) => {
  const seed = 7, dt = '0.0166667', seconds = 3;
  const { context, page, log } = await openPage(browser, SMALL);
  try {
    const started = Date.now();
    await page.goto(`${server.url}?headless&paced&autoplay&seed=${seed}&frame-dt=${dt}&trace&seconds=${seconds}`, { waitUntil: 'load' });
    await waitForGame(page, log, 'window.nailrushHeadless !== undefined', 60000);
    const wallMs = Date.now() - started;
    const run = await page.evaluate(() => ({ ...window.nailrushHeadless, perFrame: window.nailrushPacedFrames }));
    checkSameTrace(nativeTrace({ autoplay: true, seed, 'frame-dt': dt, seconds }), traceLines(log).map(withoutReal));
    check(run.frames === Math.round(seconds / Number(dt)) && run.perFrame.length === run.frames,
      `${run.frames} frames reported, ${run.perFrame.length} timed, for ${seconds} s at ${dt} s`);
    const sum = run.perFrame.reduce((a, b) => a + b, 0);
    check(run.perFrame.every((ms) => ms >= 0) && Math.abs(sum - run.ms) < 0.01 * run.ms + 0.01,
      `frame times add up to ${sum.toFixed(3)} ms, the run reported ${run.ms.toFixed(3)} ms`);
    // A refresh a frame: the run cannot end sooner than its frames at 60 Hz would.
    check(wallMs > 0.8 * seconds * 1000, `${run.frames} paced frames took only ${wallMs} ms`);
    check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

test('scripted input fetched beside the page plays as the same script on the desktop', async ({ browser }) => {
  // Logical pixels, origin bottom-left: a tap to start, then a hold of 0.6 s.
  const script = '0.5 down 540 620\n0.55 up 540 620\n1.5 down 540 620\n2.1 up 540 620\n';
  const dt = '0.0166667', seconds = 3;
  const own = await startServer(webDir, { '/taps.txt': script });
  const { context, page, log } = await openPage(browser, SMALL);
  try {
    await page.goto(`${own.url}?input=taps.txt&frame-dt=${dt}&trace&seconds=${seconds}&fast`, { waitUntil: 'load' });
    await waitForGame(page, log, 'window.nailrushStopped !== undefined', 60000);
    const web = traceLines(log).map(withoutReal);
    const strikes = web.map((l) => JSON.parse(l)).filter((e) => e.name === 'OnHammerHitForceEvent');
    check(strikes.length > 0 && Math.abs(strikes[strikes.length - 1].args[0] - 0.6) < 0.02,
      `the held strike is not in the trace: ${JSON.stringify(strikes)}`);
    checkSameTrace(nativeTrace({ input: script, 'frame-dt': dt, seconds }), web);
    check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
  } finally {
    await context.close();
    await own.close();
  }
});

// Real touches recorded on the page replay on the desktop to the same trace, line for line: at
// a fixed delta (the header says it), and in real time, where the recording carries each
// frame's delta and each touch's milliseconds before its frame's end, and its digests hold the
// replay to the recorded game.
for (const timing of [{ name: 'at a fixed delta', query: '&frame-dt=0.0166667' }, { name: 'in real time', query: '' }]) {
  test(`a recording of real touches on the page ${timing.name} replays on the desktop to the same trace`, async ({ browser, server }) => {
    const seconds = 5;
    const { context, page, log } = await openPage(browser, SMALL);
    try {
      await page.goto(`${server.url}?record&seed=11${timing.query}&trace&seconds=${seconds}`, { waitUntil: 'load' });
      await waitForGame(page, log);
      const middle = logicalToCss(SMALL, 540, 1300);
      await touch(page, middle, 80);  // the first tap starts the level
      await sleep(700);
      await touch(page, middle, 450);
      await sleep(300);
      await touch(page, middle, 150);
      await waitForGame(page, log, 'window.nailrushStopped !== undefined', 60000);
      const recorded = await page.evaluate(() => window.nailrushRecording());
      check(recorded && recorded.includes('# seed 11') && (recorded.match(/ down /g) || []).length === 3,
        `the recording does not hold the seed and the three touches: ${recorded}`);
      const actions = recorded.split('\n').filter((l) => /^\d/.test(l));
      const deltas = recorded.split('\n').filter((l) => l.startsWith('# dt '));
      if (timing.query) {
        check(deltas.length === 0 && actions.every((l) => l.split(' ').length === 4),
          `a fixed-delta recording carries frame deltas or timed touches: ${recorded}`);
      } else {
        check(!recorded.includes('# frame-dt') && deltas.length > 60 && recorded.includes('# digest '),
          `a real-time recording without its frames' deltas or digests: ${deltas.length} delta lines`);
        check(actions.every((l) => l.split(' ').length === 5), `untimed touches in real time: ${actions.join(' | ')}`);
        check(new Set(deltas).size > 1, 'real time gave every frame the same delta');
      }
      const web = traceLines(log).map(withoutReal);
      check(web.some((l) => l.includes('OnHammerHitForceEvent')), 'no strike in the page\'s trace');
      const digests = web.filter((l) => l.includes('"digest"')).length;
      check(digests >= 1, `${digests} digests in the page's trace of ${deltas.length} frames`);
      checkSameTrace(nativeTrace({ input: recorded, seconds }), web);
      check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
    } finally {
      await context.close();
    }
  });
}

test('with the network gone, the service worker starts the game', async ({ browser }) => {
  const own = await startServer(webDir);
  const { context, page, log } = await openPage(browser);
  let closed = false;
  try {
    await page.goto(own.url, { waitUntil: 'load' });
    await waitForGame(page, log);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      // Installing means every file is kept; wait for the worker to take over.
      while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
    });
    await own.close();
    closed = true;
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    await client.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    log.lines.length = 0;
    log.errors.length = 0;
    await page.reload({ waitUntil: 'load' });
    await waitForGame(page, log, 'typeof window.nailrushFirstFrameMs === "number"');
    check(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the page is not served by the worker');
    check(log.errors.length === 0, `console errors offline: ${log.errors.join(' | ')}`);
  } finally {
    await context.close();
    if (!closed) await own.close();
  }
});

tests.push(...phoneDayTests({ root, webDir, centreOf }));
tests.push(...resolutionTests());

// The coin total a desktop run of the built-in player last names (its account goes to stdout).
const coinsOfRuns = new Map();
function nativeCoins(seed, frameDt, seconds) {
  const key = `${seed} ${frameDt} ${seconds}`;
  if (!coinsOfRuns.has(key)) {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'nailrush-native-'));
    try {
      const out = execFileSync(native, ['--headless', '--autoplay', '--seed', String(seed), '--frame-dt', String(frameDt), '--seconds', String(seconds)], {
        env: { ...process.env, NAILRUSH_DATA_DIR: path.join(dir, 'data'), NAILRUSH_CONFIG_DIR: path.join(dir, 'config') },
        stdio: ['ignore', 'pipe', 'ignore'], encoding: 'utf8',
      });
      const said = [...out.matchAll(/coins (\d+)\)$/gm)];
      coinsOfRuns.set(key, said.length ? Number(said[said.length - 1][1]) : 0);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }
  return coinsOfRuns.get(key);
}

for (const { name, fn } of pageTests) test(name, fn);
for (const { name, fn } of motionTests) test(name, fn);
for (const { name, fn } of tuningPanelTests) test(name, fn);

const only = process.argv[2] ? new RegExp(process.argv[2]) : null;
const browser = await launchBrowser();
const server = await startServer(webDir);
let passed = 0, failed = 0;
for (const { name, fn } of tests) {
  if (only && !only.test(name)) continue;
  const started = Date.now();
  try {
    await fn({ browser, server, webDir, root, nativeCoins });
    ++passed;
    console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL  ${name}\n      ${e.message}`);
  }
}
await server.close();
await browser.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
