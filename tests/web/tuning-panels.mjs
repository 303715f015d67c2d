// Browser test of the tuning panels on the page: ?inspect shows its panels over the game, and a
// touch on a panel is the tuning panels', never the game's. run-tests.mjs runs it with the others.
import { PHONE, openPage, touch, traceLines, waitForGame } from './browser.mjs';
import { decodePng } from './png.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// The panels' background (engine/tools/ToolWindow.h, kPanelBackground), in 8-bit channels.
const PANEL = [0.09 * 255, 0.10 * 255, 0.13 * 255];

// The share of the screenshot's region (fractions of its size) in the panels' background.
function panelShare(png, x0, y0, x1, y1) {
  let inside = 0, total = 0;
  for (let y = Math.floor(y0 * png.height); y < Math.floor(y1 * png.height); ++y) {
    for (let x = Math.floor(x0 * png.width); x < Math.floor(x1 * png.width); ++x, ++total) {
      const rgb = png.at(x, y);
      if ([0, 1, 2].every((c) => Math.abs(rgb[c] - PANEL[c]) <= 3)) ++inside;
    }
  }
  return total ? inside / total : 0;
}

export const tuningPanelTests = [];
const test = (name, fn) => tuningPanelTests.push({ name, fn });

test('?inspect shows the tuning panels over the game, and a touch on its panels is not the game\'s', async ({ browser, server }) => {
  const shares = {};
  for (const query of ['?inspect&trace', '?trace']) {
    const { context, page, log } = await openPage(browser, PHONE);
    try {
      await page.goto(server.url + query, { waitUntil: 'load' });
      await waitForGame(page, log);
      await sleep(600);
      // The scene tree's window, top left.
      shares[query] = panelShare(decodePng(await page.screenshot({ type: 'png' })), 0.02, 0.03, 0.34, 0.42);
      if (query !== '?trace') {
        const started = () => traceLines(log).some((l) => l.includes('"OnGameStartedEvent"'));
        await touch(page, { x: PHONE.width * 0.18, y: PHONE.height * 0.3 }, 80);
        await sleep(600);
        check(!started(), 'a touch on the tuning panels\'s scene tree started the game');
        await touch(page, { x: PHONE.width * 0.6, y: PHONE.height * 0.6 }, 80);
        for (let i = 0; i < 40 && !started(); ++i) await sleep(100);
        check(started(), 'a touch on the game beside the tuning panels did not start the game');
      }
      check(log.errors.length === 0, `${query}: console errors: ${log.errors.join(' | ')}`);
    } finally {
      await context.close();
    }
  }
  check(shares['?inspect&trace'] > 0.4, `with ?inspect the scene tree's background covers ${(shares['?inspect&trace'] * 100).toFixed(0)}% of its place`);
  check(shares['?trace'] < 0.01, `without ?inspect ${(shares['?trace'] * 100).toFixed(1)}% of the screen looks like a panel`);
});
