// Reduced motion on the page: a browser that asks for less motion (prefers-reduced-motion:
// reduce, emulated through the DevTools protocol) gets the settings' switch on from the start
// and a still camera; one that does not gets the switch off and the camera shakes of the
// launcher. A choice the player made on the switch beats the browser's.
import { layoutOf, logicalToCss, openPage, openSettings, touch, traceLines, waitForGame } from './browser.mjs';
import { decodePng } from './png.mjs';

const VIEW = { width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
// Coarse frames keep the run short; the camera shakes at blows of part one already.
const RUN = '?autoplay&seed=7&frame-dt=0.05&fast&trace&effects&seconds=12';

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// The mean colour of the middle of an element's rectangle on a screenshot.
function meanColour(image, id) {
  const r = layoutOf(id, VIEW);
  const a = logicalToCss(VIEW, r.x + r.w * 0.2, r.y + r.h * 0.2), b = logicalToCss(VIEW, r.x + r.w * 0.8, r.y + r.h * 0.8);
  const sum = [0, 0, 0];
  let n = 0;
  for (let y = Math.ceil(a.y); y < b.y; ++y) {
    for (let x = Math.ceil(a.x); x < b.x; ++x) {
      image.at(x, y).forEach((c, i) => { sum[i] += c; });
      ++n;
    }
  }
  return sum.map((s) => s / Math.max(n, 1));
}

const distance = (p, q) => Math.hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);

// Whether the settings panel, open on the page, draws the motion switch on: its check looks
// like the vibration switch's (on from the start) rather than the two-taps switch's (off).
async function motionSwitchShownOn(page) {
  const image = decodePng(await page.screenshot({ type: 'png' }));
  const motion = meanColour(image, 'MotionToggleCheck');
  const on = meanColour(image, 'VibToggleCheck'), off = meanColour(image, 'TapToggleCheck');
  check(distance(on, off) > 30, `the switches look the same on and off: ${on} and ${off}`);
  return distance(motion, on) < distance(motion, off);
}

async function shakesOfARun(page, log, url) {
  log.lines.length = 0;
  await page.goto(url, { waitUntil: 'load' });
  await waitForGame(page, log, 'window.nailrushStopped !== undefined', 240000);
  const trace = traceLines(log);
  const charged = trace.filter((l) => l.includes('"OnHammerFinalHitChargingEvent"')).length;
  check(charged > 0, 'the run struck no blow, where the camera shakes');
  return trace.filter((l) => l.includes('"owner":"CameraShake"')).length;
}

export const motionTests = [];

const cases = [
  { name: 'a browser that asks for less motion', reduce: true, turnOff: false, shownOn: true, shakes: false },
  { name: 'a browser that does not', reduce: false, turnOff: false, shownOn: false, shakes: true },
  { name: 'a player who turned the switch off where the browser asks for less', reduce: true, turnOff: true, shownOn: false, shakes: true },
];
for (const c of cases) {
  motionTests.push({
    name: `reduced motion: ${c.name} gets the switch ${c.shownOn ? 'on' : 'off'} and ${c.shakes ? 'the camera shakes' : 'a still camera'}`,
    fn: async ({ browser, server }) => {
      const { context, page, log } = await openPage(browser, VIEW);
      try {
        const client = await page.createCDPSession();
        await client.send('Emulation.setEmulatedMedia', {
          features: [{ name: 'prefers-reduced-motion', value: c.reduce ? 'reduce' : 'no-preference' }],
        });
        check(await page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches) === c.reduce,
          'the emulated media feature did not take');
        await page.goto(server.url, { waitUntil: 'load' });
        await waitForGame(page, log);
        await openSettings(page, VIEW);
        if (c.turnOff) {
          const saves = await page.evaluate(() => window.nailrushSaves || 0);
          const r = layoutOf('MotionToggle', VIEW);
          await touch(page, logicalToCss(VIEW, r.x + r.w / 2, r.y + r.h / 2), 60);
          await page.waitForFunction((n) => (window.nailrushSaves || 0) > n, { timeout: 5000 }, saves);
          // A new visit reads the stored choice.
          await page.reload({ waitUntil: 'load' });
          await waitForGame(page, log);
          await openSettings(page, VIEW);
        }
        check(await motionSwitchShownOn(page) === c.shownOn, `the motion switch is not shown ${c.shownOn ? 'on' : 'off'}`);
        const shakes = await shakesOfARun(page, log, server.url + RUN);
        check((shakes > 0) === c.shakes, `${shakes} camera shakes in the trace`);
        check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
      } finally {
        await context.close();
      }
    },
  });
}
