// Browser tests of a phone's day: sound from the first touch, a hidden page, a phone turned
// sideways, a lost WebGL context, cancelled and two-finger touches, holds at a slow frame rate, a browser without
// vibration, the heap's ceiling and the maskable icon. Every gesture is a real input event sent
// through the DevTools protocol; state is read through Runtime.evaluate without a user gesture
// (puppeteer's own page.evaluate counts as one, which would let sound start without a touch).
import { readFileSync } from 'node:fs';
import path from 'node:path';

import { logicalToCss, openPage, openSettings, traceLines } from './browser.mjs';
import { decodePng } from './png.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// A page with a DevTools session of its own for reading state and sending touches.
async function openPhone(browser, viewport, ...before) {
  const opened = await openPage(browser, viewport);
  for (const script of before) await opened.page.evaluateOnNewDocument(script);
  const cdp = await opened.page.createCDPSession();
  const read = async (expression) => {
    const { result, exceptionDetails } = await cdp.send('Runtime.evaluate', { expression, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
    return result.value;
  };
  const waitFor = async (expression, what, timeout = 30000) => {
    const end = Date.now() + timeout;
    while (!(await read(expression))) {
      if (Date.now() > end)
        throw new Error(`waited ${timeout} ms for ${what}; console: ${opened.log.lines.slice(-6).join(' | ')}`);
      await sleep(50);
    }
  };
  // Puts fingers down or lifts them, as the protocol takes them (puppeteer's touch handles do the
  // same): the event names the fingers that changed, by id, at CSS points.
  const touch = async (type, changed = {}) => {
    const touchPoints = Object.entries(changed).map(([id, at]) => ({ x: at.x, y: at.y, id: Number(id), radiusX: 4, radiusY: 4, force: 1 }));
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  };
  const tap = async (at, ms) => {
    await touch('touchStart', { 1: at });
    await sleep(ms);
    await touch('touchEnd', { 1: at });
  };
  return { ...opened, cdp, read, waitFor, touch, tap };
}

// The canvas's size in pixels at most: the device's pixel ratio up to the page's budget of drawn
// pixels (data-max-pixels on the canvas), past it the ratio that fits the budget. Frames that
// come late lower the ratio down to data-min-pixel-ratio.
const pageHtml = readFileSync(new URL('../../web/index.html', import.meta.url), 'utf8');
export const PIXEL_BUDGET = Number(/data-max-pixels="(\d+)"/.exec(pageHtml)[1]);
export const MIN_PIXEL_RATIO = Number(/data-min-pixel-ratio="([\d.]+)"/.exec(pageHtml)[1]);
function ceilingRatio(viewport) {
  const css = viewport.width * viewport.height;
  const ratio = viewport.deviceScaleFactor;
  return css * ratio * ratio > PIXEL_BUDGET ? Math.max(1, Math.sqrt(PIXEL_BUDGET / css)) : ratio;
}
const sizeAt = (viewport, ratio) => [Math.floor(viewport.width * ratio), Math.floor(viewport.height * ratio)];
export const drawnSize = (viewport) => sizeAt(viewport, ceilingRatio(viewport));
export const floorSize = (viewport) => sizeAt(viewport, Math.min(ceilingRatio(viewport), MIN_PIXEL_RATIO));
// True when [width, height] is the canvas at one pixel ratio between the floor and the ceiling
// (the picture keeps the window's shape).
export function isDrawnSize(viewport, [width, height]) {
  const low = Math.max(width / viewport.width, height / viewport.height);
  const high = Math.min((width + 1) / viewport.width, (height + 1) / viewport.height);
  const floor = Math.min(ceilingRatio(viewport), MIN_PIXEL_RATIO);
  return low < high && high > floor - 1e-9 && low <= ceilingRatio(viewport) + 1e-9;
}

const parse = (log) => traceLines(log).map((line) => JSON.parse(line));
const said = (trace, text) => trace.filter((e) => e.kind === 'log' && e.text === text);
const named = (trace, name) => trace.filter((e) => e.name === name);
const firstFrame = 'window.nailrushFirstFrameMs !== undefined';
const audioState = 'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"';

// The hold the browser saw between the last press and the release after it, in seconds
// (openPage keeps the times of presses and releases).
export async function lastHold(page) {
  const presses = await page.evaluate(() => window.nailrushPresses);
  const end = presses.findLastIndex(([type]) => type === 'touchend' || type === 'mouseup');
  const start = presses.findLastIndex(([type], i) => i < end && (type === 'touchstart' || type === 'mousedown'));
  check(start >= 0 && end > start, `no press and release among ${JSON.stringify(presses)}`);
  return (presses[end][1] - presses[start][1]) / 1000;
}

// The force a hold of so many seconds gives: a second charges fully.
export const forceOf = (seconds) => Math.min(1, seconds);

function lastForce(trace, where) {
  const strikes = named(trace, 'OnHammerHitForceEvent');
  check(strikes.length > 0, `${where}: no strike in the trace (${trace.length} lines)`);
  return strikes[strikes.length - 1];
}

function countColours(image) {
  const seen = new Set();
  for (let i = 0; i < image.pixels.length; i += 4 * 7)
    seen.add((image.pixels[i] >> 4) << 8 | (image.pixels[i + 1] >> 4) << 4 | image.pixels[i + 2] >> 4);
  return seen.size;
}

export function phoneDayTests({ root, webDir, centreOf }) {
  const tests = [];
  const test = (name, fn) => tests.push({ name, fn });
  const middle = (viewport) => logicalToCss(viewport, 540, 1300);

  test('sound starts when the first touch ends, with no script gesture before it', async ({ browser, server }) => {
    const viewport = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const phone = await openPhone(browser, viewport);
    try {
      await phone.page.goto(server.url, { waitUntil: 'load' });
      await phone.waitFor(firstFrame, 'the first frame');
      await sleep(300);
      check(await phone.read(audioState) === 'suspended', `Web Audio is '${await phone.read(audioState)}' before any touch`);
      await phone.touch('touchStart', { 1: middle(viewport) });
      await sleep(300);
      const held = await phone.read(audioState);  // the browser counts a touch only once it ends
      await phone.touch('touchEnd', { 1: middle(viewport) });
      await phone.waitFor(`(${audioState}) === 'running'`, `Web Audio to run after the touch ended (while held: '${held}')`, 5000);
      check(phone.log.errors.length === 0, `console errors: ${phone.log.errors.join(' | ')}`);
    } finally {
      await phone.context.close();
    }
  });

  test('a hidden page stops game time, sound and the wake lock, and comes back without a jump', async ({ browser, server }) => {
    const viewport = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
    const phone = await openPhone(browser, viewport);
    try {
      await phone.page.goto(server.url + '?trace', { waitUntil: 'load' });
      await phone.waitFor(firstFrame, 'the first frame');
      await sleep(300);
      check((await phone.read('window.nailrushLocks')).length === 0, 'a wake lock was taken before the level began');
      await phone.tap(middle(viewport), 80);  // starts the level and the sound
      await phone.waitFor(`(${audioState}) === 'running' && window.nailrushLocks.length === 1`, 'sound and a wake lock in the level', 5000);
      await sleep(700);

      await phone.cdp.send('Page.enable');
      await phone.cdp.send('Page.setWebLifecycleState', { state: 'frozen' });  // hidden, then frozen
      await sleep(1500);
      await phone.cdp.send('Page.setWebLifecycleState', { state: 'active' });
      check(await phone.read('document.hidden') === true, 'the page is not hidden');
      check(await phone.read(audioState) === 'suspended', `Web Audio is '${await phone.read(audioState)}' while hidden`);
      await sleep(500);  // hidden and running: still no game time
      // Switching to another tab and back is what shows the page again.
      const other = await phone.context.newPage();
      await phone.page.bringToFront();
      await other.close();
      await phone.waitFor(`!document.hidden && (${audioState}) === 'running'`, 'sound after the page came back', 5000);
      const back = Date.now();
      await sleep(200);
      await phone.tap(middle(viewport), 600);
      const gap = (Date.now() - back) / 1000;
      await sleep(500);

      const trace = parse(phone.log);
      const paused = said(trace, 'paused: the page is hidden'), resumed = said(trace, 'resumed');
      check(paused.length === 1 && resumed.length === 1, `pause and resume lines: ${paused.length}, ${resumed.length}`);
      check(paused[0].time === resumed[0].time, `game time went on while hidden: ${paused[0].time} -> ${resumed[0].time}`);
      // The press after the return begins about 0.2 s of game time later: not 2 s, not a third
      // of a second more.
      const press = named(trace, 'OnHammerStartChargingEvent').filter((e) => e.time > resumed[0].time);
      check(press.length === 1, `${press.length} presses after the return`);
      const later = press[0].time - resumed[0].time;
      check(later < gap + 0.1 && later > 0.1, `the press came ${later.toFixed(3)} s of game time after the return, ${gap.toFixed(3)} s of real time`);
      const locks = await phone.read('window.nailrushLocks');
      check(JSON.stringify(locks) === JSON.stringify(['request screen', 'release', 'request screen']),
        `wake lock calls: ${JSON.stringify(locks)}`);
      check(phone.log.errors.length === 0, `console errors: ${phone.log.errors.join(' | ')}`);
    } finally {
      await phone.context.close();
    }
  });

  test('turned sideways mid-level the game waits under the request to turn upright, and goes on from there', async ({ browser, server }) => {
    const upright = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const sideways = { ...upright, width: upright.height, height: upright.width, isLandscape: true };
    const phone = await openPhone(browser, upright);
    try {
      await phone.page.goto(server.url + '?trace', { waitUntil: 'load' });
      await phone.waitFor(firstFrame, 'the first frame');
      await sleep(300);
      await phone.tap(middle(upright), 80);  // starts the level and the sound
      await phone.waitFor(`(${audioState}) === 'running'`, 'sound in the level', 5000);
      await sleep(500);
      // A press held while the phone turns, let go on its side, and a whole tap on its side.
      await phone.touch('touchStart', { 1: middle(upright) });
      await sleep(300);
      await phone.page.setViewport(sideways);
      await phone.waitFor(`!document.getElementById('rotate').hidden && (${audioState}) === 'suspended'`,
        'the request to turn upright, and silence', 5000);
      await sleep(300);
      await phone.touch('touchEnd', {});
      await phone.tap({ x: sideways.width / 2, y: sideways.height / 2 }, 500);
      await sleep(700);
      await phone.page.setViewport(upright);
      await phone.waitFor(`document.getElementById('rotate').hidden && (${audioState}) === 'running'`,
        'the game and its sound upright again', 5000);
      const back = Date.now();
      await sleep(200);
      await phone.tap(middle(upright), 600);
      const gap = (Date.now() - back) / 1000;
      await sleep(500);

      const trace = parse(phone.log);
      const paused = said(trace, 'paused: the screen is sideways'), resumed = said(trace, 'resumed');
      check(paused.length === 1 && resumed.length === 1, `pause and resume lines: ${paused.length}, ${resumed.length}`);
      check(paused[0].time === resumed[0].time && paused[0].frame === resumed[0].frame,
        `game time went on while sideways: ${paused[0].time} -> ${resumed[0].time}`);
      const strikes = named(trace, 'OnHammerHitForceEvent').filter((e) => e.time >= paused[0].time);
      check(strikes.length === 1 && strikes[0].time > resumed[0].time,
        `strikes from the turn on at ${JSON.stringify(strikes.map((e) => e.time))} (one wanted, after the return at ${resumed[0].time})`);
      const hold = await lastHold(phone.page);
      check(Math.abs(strikes[0].args[0] - forceOf(hold)) <= 0.05, `the strike after the return has force ${strikes[0].args[0]} for a ${hold.toFixed(3)} s hold`);
      // The press after the return begins about 0.2 s of game time later, not the time away.
      const press = named(trace, 'OnHammerStartChargingEvent').filter((e) => e.time >= resumed[0].time);
      check(press.length === 1, `${press.length} presses after the return`);
      const later = press[0].time - resumed[0].time;
      check(later < gap + 0.1 && later > 0.1, `the press came ${later.toFixed(3)} s of game time after the return, ${gap.toFixed(3)} s of real time`);
      check(phone.log.errors.length === 0, `console errors: ${phone.log.errors.join(' | ')}`);
    } finally {
      await phone.context.close();
    }
  });

  test('a lost WebGL context pauses the game, drops touches, and the picture comes back', async ({ browser, server }) => {
    const viewport = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
    const phone = await openPhone(browser, viewport);
    try {
      await phone.page.goto(server.url + '?trace', { waitUntil: 'load' });
      await phone.waitFor(firstFrame, 'the first frame');
      await sleep(300);
      await phone.tap(middle(viewport), 80);
      await sleep(800);
      const before = countColours(decodePng(await phone.page.screenshot({ type: 'png' })));
      await phone.read(`window.nailrushLose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
        window.nailrushLose.loseContext(); true`);
      await phone.waitFor(`document.getElementById('canvas').getContext('webgl2').isContextLost()`, 'the context to be lost', 5000);
      await sleep(200);
      await phone.tap(middle(viewport), 600);  // no strike while lost
      await sleep(400);
      await phone.read('window.nailrushLose.restoreContext(); true');
      await phone.waitFor(`!document.getElementById('canvas').getContext('webgl2').isContextLost()`, 'the context to come back', 5000);
      await sleep(800);
      const after = countColours(decodePng(await phone.page.screenshot({ type: 'png' })));
      check(after > 12 && after * 2 > before, `the picture did not come back: ${after} colours, ${before} before the loss`);
      await phone.tap(middle(viewport), 600);  // the game carries on
      await sleep(500);

      const trace = parse(phone.log);
      const lost = said(trace, 'paused: the drawing context is lost'), resumed = said(trace, 'resumed');
      check(lost.length === 1 && resumed.length === 1, `pause and resume lines: ${lost.length}, ${resumed.length}`);
      check(lost[0].time === resumed[0].time && lost[0].frame === resumed[0].frame,
        `game time went on while lost: ${lost[0].time} -> ${resumed[0].time}`);
      const strikes = named(trace, 'OnHammerHitForceEvent').filter((e) => e.time >= lost[0].time);
      check(strikes.length === 1, `${strikes.length} strikes from the loss on (one wanted, after the return)`);
      const hold = await lastHold(phone.page);
      check(Math.abs(strikes[0].args[0] - forceOf(hold)) <= 0.05, `the strike after the return has force ${strikes[0].args[0]} for a ${hold.toFixed(3)} s hold`);
      check(phone.log.errors.length === 0, `console errors: ${phone.log.errors.join(' | ')}`);
    } finally {
      await phone.context.close();
    }
  });

  test('a cancelled touch strikes nothing; with two fingers the first one\'s lift is the release', async ({ browser, server }) => {
    const viewport = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const phone = await openPhone(browser, viewport);
    try {
      await phone.page.goto(server.url + '?trace', { waitUntil: 'load' });
      await phone.waitFor(firstFrame, 'the first frame');
      await sleep(300);
      const at = middle(viewport), aside = logicalToCss(viewport, 300, 1500);
      await phone.tap(at, 80);
      await sleep(800);
      const strikesBefore = named(parse(phone.log), 'OnHammerHitForceEvent').length;  // the starting tap's
      await phone.touch('touchStart', { 1: at });
      await sleep(500);
      await phone.touch('touchCancel');
      await sleep(600);
      let trace = parse(phone.log);
      const struck = named(trace, 'OnHammerHitForceEvent').slice(strikesBefore);
      check(named(trace, 'OnHammerChargeCancelledEvent').length === 1, 'the cancel did not drop the charge');
      check(struck.length === 0, `a cancelled touch struck with ${JSON.stringify(struck.map((e) => e.args[0]))}`);

      await phone.touch('touchStart', { 1: at });
      await sleep(200);
      await phone.touch('touchStart', { 2: aside });
      await sleep(400);
      await phone.touch('touchEnd', { 1: at });  // the release, with the second finger still down
      const presses = await phone.read('window.nailrushPresses');
      const starts = presses.filter(([type]) => type === 'touchstart');
      const hold = (presses[presses.length - 1][1] - starts[starts.length - 2][1]) / 1000;
      check(presses[presses.length - 1][0] === 'touchend', `the first finger's lift is not the last event: ${JSON.stringify(presses.slice(-3))}`);
      await sleep(400);
      await phone.touch('touchEnd', { 2: aside });
      await sleep(500);
      trace = parse(phone.log);
      const strikes = named(trace, 'OnHammerHitForceEvent').slice(strikesBefore);
      check(strikes.length === 1, `${strikes.length} strikes for one two-finger press`);
      check(Math.abs(strikes[0].args[0] - forceOf(hold)) <= 0.05, `the two-finger press struck with ${strikes[0].args[0]} for a ${hold.toFixed(3)} s hold of the first finger`);
      check(phone.log.errors.length === 0, `console errors: ${phone.log.errors.join(' | ')}`);
    } finally {
      await phone.context.close();
    }
  });

  test('at 20 frames a second a hold strikes with the force of its real duration', async ({ browser, server }) => {
    const viewport = { width: 412, height: 892, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
    // A slow phone: each animation frame holds the page until 50 ms after the one before.
    const phone = await openPhone(browser, viewport, () => {
      const raf = window.requestAnimationFrame.bind(window);
      let last = 0;
      window.requestAnimationFrame = (callback) => raf((t) => {
        while (performance.now() - last < 50) { /* a busy page */ }
        last = performance.now();
        callback(t);
      });
    });
    try {
      await phone.page.goto(server.url + '?trace', { waitUntil: 'load' });
      await phone.waitFor(firstFrame, 'the first frame');
      await sleep(300);
      await phone.tap(middle(viewport), 80);
      await sleep(800);
      for (const ms of [600, 350]) {
        await phone.tap(middle(viewport), ms);
        await sleep(600);
        const trace = parse(phone.log);
        const strike = lastForce(trace, `${ms} ms hold`);
        const hold = await lastHold(phone.page);
        if (process.env.NAILRUSH_SHOW_HOLDS) console.log(`      ${hold.toFixed(3)} s held at 20 fps: force ${strike.args[0].toFixed(3)}`);
        check(Math.abs(strike.args[0] - forceOf(hold)) <= 0.05, `a ${hold.toFixed(3)} s hold struck with ${strike.args[0]}`);
        // The frames of the charge really were 20 a second.
        const frames = named(trace, 'OnHammerChargingEvent').filter((e) => e.time > strike.time - hold && e.time <= strike.time);
        const steps = frames.slice(1).map((e, i) => e.time - frames[i].time).sort((a, b) => a - b);
        check(steps.length > 3 && steps[steps.length >> 1] > 0.045, `frames of ${JSON.stringify(steps.map((s) => s.toFixed(3)))} s, not 20 fps`);
      }
      check(phone.log.errors.length === 0, `console errors: ${phone.log.errors.join(' | ')}`);
    } finally {
      await phone.context.close();
    }
  });

  test('without vibration the switch is left out; storage is asked to persist; the heap has a ceiling', async ({ browser, server }) => {
    const viewport = { width: 430, height: 932, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const phone = await openPhone(browser, viewport, () => {
      delete Navigator.prototype.vibrate;
      window.nailrushPersistAsked = 0;
      StorageManager.prototype.persisted = async () => false;
      StorageManager.prototype.persist = async () => { ++window.nailrushPersistAsked; return true; };
    });
    try {
      await phone.page.goto(server.url, { waitUntil: 'load' });
      await phone.waitFor(firstFrame, 'the first frame');
      await sleep(500);
      await openSettings(phone.page, viewport);
      const image = decodePng(await phone.page.screenshot({ type: 'png' }));
      // The white label to the right of a switch (the switch is 120 logical pixels wide).
      const label = (id) => {
        const c = centreOf(id);
        const a = logicalToCss(viewport, c.x + 90, c.y - 20), b = logicalToCss(viewport, c.x + 290, c.y + 20);
        const dpr = viewport.deviceScaleFactor;
        let white = 0, all = 0;
        for (let y = a.y * dpr; y < b.y * dpr; y += 2) {
          for (let x = a.x * dpr; x < b.x * dpr; x += 2) {
            const [r, g, bl] = image.at(x, y);
            white += r > 225 && g > 225 && bl > 225;
            ++all;
          }
        }
        return white / Math.max(all, 1);
      };
      // The page draws under its pixel budget (about 1.1 device pixels per CSS pixel here), so a
      // label's letters are soft and fewer of their pixels are pure white than at full size.
      check(label('SfxToggle') > 0.015, `the sound switch's label is not shown (${label('SfxToggle')})`);
      check(label('VibToggle') < 0.005, `the vibration switch's label is shown on a browser without vibration (${label('VibToggle')})`);
      check(await phone.read('window.nailrushPersistAsked') === 1 && await phone.read('window.nailrushPersistent') === true,
        `persistent storage: asked ${await phone.read('window.nailrushPersistAsked')} times, granted ${await phone.read('window.nailrushPersistent')}`);
      check(phone.log.errors.length === 0, `console errors: ${phone.log.errors.join(' | ')}`);
    } finally {
      await phone.context.close();
    }
    // The memory section of the module: growable, at most 128 MiB.
    const wasm = readFileSync(path.join(webDir, 'nailrush.wasm'));
    const limits = memoryLimits(wasm);
    check(limits && limits.max !== undefined, `the wasm heap has no maximum: ${JSON.stringify(limits)}`);
    check(limits.max * 65536 === 128 * 1024 * 1024 && limits.initial < limits.max, `heap limits in 64 KiB pages: ${JSON.stringify(limits)}`);
  });

  test('the maskable icons keep the picture inside the safe circle', async () => {
    for (const size of [192, 512]) {
      const icon = decodePng(readFileSync(path.join(webDir, 'icons', `icon-${size}.png`)));
      const background = icon.at(0, 0);
      let inside = 0, outside = 0;
      for (let y = 0; y < size; ++y) {
        for (let x = 0; x < size; ++x) {
          const c = icon.at(x, y);
          const painted = c.some((v, i) => i < 3 && Math.abs(v - background[i]) > 3);
          if (!painted) continue;
          if (Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) > 0.4 * size) ++outside;
          else ++inside;
        }
      }
      check(outside === 0, `${outside} painted pixels of the ${size} px icon lie outside its safe circle`);
      check(inside > size * size * 0.08, `the ${size} px icon is nearly empty (${inside} painted pixels)`);
    }
  });

  return tests;
}

// Reads the initial and maximum page counts of a wasm module's own memory (section 5).
function memoryLimits(wasm) {
  let at = 8;
  const leb = () => {
    let value = 0, shift = 0, byte;
    do { byte = wasm[at++]; value += (byte & 0x7f) * 2 ** shift; shift += 7; } while (byte & 0x80);
    return value;
  };
  while (at < wasm.length) {
    const id = wasm[at++];
    const length = leb();
    const end = at + length;
    if (id === 5) {
      leb();  // the count: one memory
      const flags = wasm[at++];
      const initial = leb();
      return flags & 1 ? { initial, max: leb() } : { initial };
    }
    at = end;
  }
  return null;
}
