// The system's Chromium, headless with software WebGL, driven through puppeteer-core. The
// network here is closed, so everything that would phone home is off; each launch gets a fresh
// profile folder, removed afterwards.
import puppeteer from 'puppeteer-core';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const CHROMIUM = process.env.NAILRUSH_CHROMIUM || '/usr/bin/chromium';

// A phone held upright: 412 x 915 CSS pixels at twice the density, with touch.
export const PHONE = { width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

export async function launchBrowser(extraArgs = []) {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'nailrush-chromium-'));
  const args = [
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--no-default-browser-check', ...extraArgs,
  ];
  // Chromium refuses to sandbox itself as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, userDataDir: profile, args,
    defaultViewport: null, protocolTimeout: 240000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page in a browser context of its own (its own storage and service workers), with every
// console line kept: `lines` all of them, `errors` the console errors and uncaught exceptions.
export async function openPage(browser, viewport = PHONE) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  // The phone's motor, as the page sees it: every pattern asked for is kept for the tests.
  await page.evaluateOnNewDocument(() => {
    window.nailrushVibrations = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true,
      value: (pattern) => { window.nailrushVibrations.push(pattern); return true; },
    });
  });
  // The screen wake lock, likewise: each request and release is kept in order, and a lock is let
  // go when the page is hidden, as browsers do.
  await page.evaluateOnNewDocument(() => {
    window.nailrushLocks = [];
    const held = new Set();
    Object.defineProperty(Navigator.prototype, 'wakeLock', {
      configurable: true,
      get: () => ({
        request: async (type) => {
          window.nailrushLocks.push('request ' + type);
          const lock = new EventTarget();
          lock.release = async () => {
            if (!held.delete(lock)) return;
            window.nailrushLocks.push('release');
            lock.dispatchEvent(new Event('release'));
          };
          held.add(lock);
          return lock;
        },
      }),
    });
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) for (const lock of [...held]) lock.release();
    });
  });
  // The browser's own times of presses and releases, for comparing a strike's force with the
  // hold the browser saw.
  await page.evaluateOnNewDocument(() => {
    window.nailrushPresses = [];
    for (const type of ['touchstart', 'touchend', 'touchcancel', 'mousedown', 'mouseup'])
      window.addEventListener(type, (e) => window.nailrushPresses.push([type, e.timeStamp]), true);
  });
  const log = { lines: [], errors: [] };
  page.on('console', (message) => {
    const text = message.text();
    log.lines.push(text);
    if (message.type() === 'error') log.errors.push(text);
  });
  page.on('pageerror', (error) => log.errors.push(String(error)));
  return { context, page, log };
}

// Waits until the game has drawn (or, headless, stopped); fails with what the console said.
export async function waitForGame(page, log, what = 'window.nailrushFirstFrameMs !== undefined', timeout = 30000) {
  try {
    await page.waitForFunction(`${what} || window.nailrushStopped !== undefined`, { timeout, polling: 50 });
  } catch (e) {
    throw new Error(`${e.message}; console: ${log.lines.slice(-8).join(' | ')}`);
  }
  const stopped = await page.evaluate(() => window.nailrushStopped);
  if (stopped !== undefined && stopped !== 0 && !(await page.evaluate(what)))
    throw new Error(`the game stopped with ${stopped}; console: ${log.lines.slice(-8).join(' | ')}`);
}

// The level's canvas says how tall the logical screen may grow on a tall viewport.
const level = JSON.parse(readFileSync(new URL('../../assets/scenes/level.json', import.meta.url), 'utf8'));
const canvasFields = level.objects.find((o) => o.id === 'Canvas').components.find((c) => c.type === 'Canvas').fields;
export const MAX_SCREEN_HEIGHT = canvasFields.maxHeight || 1920;
export const MIN_TOUCH_SIZE = canvasFields.minTouchSize || 0;
// The settings panel is a template of its own, made under the canvas when the HUD's settings
// button opens it; its elements are laid out as children of the canvas.
const settingsPanel = JSON.parse(readFileSync(new URL('../../assets/templates/ui_settings_panel.json', import.meta.url), 'utf8'));
const sceneObjects = level.objects.concat(
  settingsPanel.objects.map((o) => (o.parent ? o : { ...o, parent: 'Canvas' })));

// The logical screen's height on a viewport, as the game fits it: 1080 wide, as tall as fills
// the window's CSS size (in whole pixels, whatever the drawing resolution), from 1920 up to the
// canvas's limit.
export function screenHeight(viewport) {
  const filling = Math.floor(1080 * viewport.height / viewport.width);
  return Math.min(Math.max(filling, 1920), Math.max(1920, MAX_SCREEN_HEIGHT));
}

// The logical screen is fitted into the viewport and centred (as the renderer's letterbox
// does); this turns a logical point (origin top-left) into CSS pixels.
export function logicalToCss(viewport, x, yFromTop) {
  const height = screenHeight(viewport);
  const scale = Math.min(viewport.width / 1080, viewport.height / height);
  const left = (viewport.width - 1080 * scale) / 2;
  const top = (viewport.height - height * scale) / 2;
  return { x: left + x * scale, y: top + yFromTop * scale, scale };
}

// Where the level scene puts an element on a viewport: its rectangle in logical pixels from the
// top left, laid out through its parents as the game does (no safe-area insets).
export function layoutOf(id, viewport, insets = { top: 0, right: 0, bottom: 0, left: 0 }) {
  const height = screenHeight(viewport);
  const perCss = logicalToCss(viewport, 0, 0).scale;
  const byId = new Map(sceneObjects.map((o) => [o.id, o]));
  const rectUp = (object) => {
    const parent = object.parent && byId.get(object.parent);
    let p = parent && parent.rect ? rectUp(parent) : { x: 0, y: 0, w: 1080, h: height };
    if (object.components?.some((c) => c.type === 'SafeArea')) {
      const l = insets.left / perCss, r = insets.right / perCss, t = insets.top / perCss, b = insets.bottom / perCss;
      return { x: p.x + l, y: p.y + b, w: p.w - l - r, h: p.h - t - b };
    }
    const { anchorMin, anchorMax, pivot, size, position } = object.rect;
    const w = size[0] + (anchorMax[0] - anchorMin[0]) * p.w;
    const h = size[1] + (anchorMax[1] - anchorMin[1]) * p.h;
    const px = p.x + (anchorMin[0] + (anchorMax[0] - anchorMin[0]) * pivot[0]) * p.w + position[0];
    const py = p.y + (anchorMin[1] + (anchorMax[1] - anchorMin[1]) * pivot[1]) * p.h + position[1];
    return { x: px - pivot[0] * w, y: py - pivot[1] * h, w, h };
  };
  const r = rectUp(byId.get(id));
  return { x: r.x, y: height - r.y - r.h, w: r.w, h: r.h, centre: { x: r.x + r.w / 2, y: height - r.y - r.h / 2 } };
}

// The centre of a scene element in CSS pixels of the viewport.
export function cssCentreOf(id, viewport, insets) {
  const { centre } = layoutOf(id, viewport, insets);
  return logicalToCss(viewport, centre.x, centre.y);
}

// Opens the settings panel with a touch on the HUD's settings button (a panel already open
// stays open: the touch lands on its backdrop), and waits until it is drawn.
export async function openSettings(page, viewport, insets) {
  await touch(page, cssCentreOf('SettingsButton', viewport, insets), 60);
  await new Promise((resolve) => setTimeout(resolve, 300));
}

// A real touch through the DevTools protocol: down, held for `ms`, up.
export async function touch(page, point, ms) {
  const client = await page.createCDPSession();
  const touchPoints = [{ x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
  await new Promise((resolve) => setTimeout(resolve, ms));
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await client.detach();
}

// A press of the mouse or a pen through the DevTools protocol: down, held for `ms`, up.
export async function press(page, pointerType, point, ms) {
  const client = await page.createCDPSession();
  const at = { x: point.x, y: point.y, button: 'left', clickCount: 1, pointerType };
  await client.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: point.x, y: point.y, pointerType });
  await client.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...at, buttons: 1 });
  await new Promise((resolve) => setTimeout(resolve, ms));
  await client.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at, buttons: 0 });
  await client.detach();
}

export function traceLines(log) {
  return log.lines.filter((line) => line.startsWith('{"frame":'));
}
