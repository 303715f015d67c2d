// Browser test of the drawing resolution: frames made late on purpose (?slow-frame-ms, a busy
// wait at the start of each frame) lower the canvas's pixels a step at a time down to the floor,
// frames on time bring them back up to the budget's ceiling, and all the while the canvas keeps
// its CSS size, the labels stay readable and touches land on what is drawn under them.
import { cssCentreOf, layoutOf, logicalToCss, openPage, openSettings, touch } from './browser.mjs';
import { decodePng } from './png.mjs';
import { drawnSize, floorSize, isDrawnSize } from './phone-day.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const CONFIG = '/home/web_user/.config/nailrush';

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Every size the canvas takes, in order, as the page sets it.
function watchCanvasSizes() {
  window.nailrushCanvasSizes = [];
  document.addEventListener('DOMContentLoaded', () => {
    const c = document.getElementById('canvas');
    new MutationObserver(() => {
      const last = window.nailrushCanvasSizes[window.nailrushCanvasSizes.length - 1];
      if (!last || last[0] !== c.width || last[1] !== c.height) window.nailrushCanvasSizes.push([c.width, c.height]);
    }).observe(c, { attributes: true, attributeFilter: ['width', 'height'] });
  });
}

// The share of near-white pixels where the label right of a switch is drawn.
function labelShare(image, viewport, id) {
  const c = layoutOf(id, viewport).centre;
  const a = logicalToCss(viewport, c.x + 90, c.y - 20), b = logicalToCss(viewport, c.x + 290, c.y + 20);
  const dpr = viewport.deviceScaleFactor;
  let white = 0, all = 0;
  for (let y = Math.round(a.y * dpr); y < b.y * dpr; y += 2) {
    for (let x = Math.round(a.x * dpr); x < b.x * dpr; x += 2) {
      const [r, g, bl] = image.at(x, y);
      white += r > 225 && g > 225 && bl > 225;
      ++all;
    }
  }
  return white / Math.max(all, 1);
}

export function resolutionTests() {
  const tests = [];
  const test = (name, fn) => tests.push({ name, fn });

  test('late frames lower the drawing resolution to its floor and frames on time bring it back, with touches where they were', async ({ browser, server }) => {
    const viewport = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const { context, page, log } = await openPage(browser, viewport);
    await page.evaluateOnNewDocument(watchCanvasSizes);
    const size = () => page.evaluate(() => [canvas.width, canvas.height]);
    const waitForSize = async ([w, h], what, timeout) => {
      await page.waitForFunction((w, h) => canvas.width === w && canvas.height === h, { timeout, polling: 50 }, w, h).catch(async () => {
        throw new Error(`${what}: the canvas stayed at ${(await size()).join(' x ')}, not ${w} x ${h}; sizes ${JSON.stringify(await page.evaluate(() => window.nailrushCanvasSizes))}`);
      });
    };
    const sfx = () => page.evaluate((file) => {
      try { return JSON.parse(new TextDecoder().decode(FS.readFile(file))).sfxEnabled; } catch (e) { return null; }
    }, `${CONFIG}/settings.json`);
    const tapAndSave = async (point) => {
      const saves = await page.evaluate(() => window.nailrushSaves || 0);
      await touch(page, point, 250);  // held over a couple of the slow frames
      await page.waitForFunction((n) => (window.nailrushSaves || 0) > n, { timeout: 8000 }, saves).catch(async () => {
        throw new Error(`a touch at ${Math.round(point.x)}, ${Math.round(point.y)} changed nothing (canvas ${(await size()).join(' x ')})`);
      });
    };
    try {
      // Frames are held to 50 ms, so the machine's own load seldom counts as late; each frame
      // first waits 120 ms.
      await page.goto(server.url + '?frame-ms=50&slow-frame-ms=120', { waitUntil: 'load' });
      await page.waitForFunction('window.nailrushFirstFrameMs !== undefined', { timeout: 30000 });
      const css = await page.evaluate(() => canvas.getBoundingClientRect().toJSON());
      await waitForSize(floorSize(viewport), 'late frames', 15000);
      const down = await page.evaluate(() => window.nailrushCanvasSizes);
      check(down[0].join() === drawnSize(viewport).join(), `the canvas started at ${down[0].join(' x ')}, not at the budget's ${drawnSize(viewport).join(' x ')}`);
      check(down.length >= 3, `the resolution fell in one jump: ${JSON.stringify(down)}`);
      for (let i = 1; i < down.length; ++i)
        check(down[i][0] < down[i - 1][0] && isDrawnSize(viewport, down[i]), `a step down to ${down[i].join(' x ')} in ${JSON.stringify(down)}`);

      // At the floor: the switch and its label are where the layout puts them.
      await openSettings(page, viewport);
      await sleep(400);
      const atFloor = labelShare(decodePng(await page.screenshot({ type: 'png' })), viewport, 'SfxToggle');
      check(atFloor > 0.015, `the sound switch's label is not readable at the floor (${atFloor.toFixed(3)} white)`);
      await tapAndSave(cssCentreOf('SfxToggle', viewport));
      check(await sfx() === 0, `a touch on the sound switch at the floor left sound at ${await sfx()}`);

      // Frames on time again: back up to the ceiling, a step at a time (a step the busy machine
      // could not keep up with is taken back on the way, and tried again later).
      await page.evaluate(() => { window.nailrushSlowFrameMs = 0; });
      const mark = (await page.evaluate(() => window.nailrushCanvasSizes)).length - 1;
      await waitForSize(drawnSize(viewport), 'frames on time', 40000);
      const up = (await page.evaluate(() => window.nailrushCanvasSizes)).slice(mark);
      const steps = [...new Set(down.map((size) => size.join()))];
      check(up.length >= steps.length, `the resolution climbed by more than a step at a time: ${JSON.stringify(up)}`);
      for (let i = 1; i < up.length; ++i) {
        const from = steps.indexOf(up[i - 1].join()), to = steps.indexOf(up[i].join());
        check(from >= 0 && to >= 0 && Math.abs(from - to) === 1, `a step from ${up[i - 1].join(' x ')} to ${up[i].join(' x ')} in ${JSON.stringify(up)}`);
      }
      await tapAndSave(cssCentreOf('SfxToggleLabel', viewport));
      check(await sfx() === 1, `a touch on the sound switch's label at the ceiling left sound at ${await sfx()}`);
      const atCeiling = labelShare(decodePng(await page.screenshot({ type: 'png' })), viewport, 'SfxToggle');
      check(atCeiling > 0.015, `the sound switch's label is not shown at the ceiling (${atCeiling.toFixed(3)} white)`);

      // The window never changed: the same CSS box, so the layout and the touch mapping held.
      const after = await page.evaluate(() => canvas.getBoundingClientRect().toJSON());
      check(JSON.stringify(after) === JSON.stringify(css), `the canvas's CSS box moved: ${JSON.stringify(css)} -> ${JSON.stringify(after)}`);
      check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
    } finally {
      await context.close();
    }
  });

  return tests;
}
