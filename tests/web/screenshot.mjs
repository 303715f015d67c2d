// A screenshot of the page as a phone shows it, for the README: the built-in player a few
// seconds into the level. Usage: node tests/web/screenshot.mjs OUT.png [seconds] [WxH@DPR]
// (the phone of the tests, 412x915@2, unless given).
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { PHONE, launchBrowser, openPage, waitForGame } from './browser.mjs';
import { startServer } from './server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = process.env.NAILRUSH_WEB_DIR || path.resolve(here, '../../build-web');
const [out, seconds = '6', shape] = process.argv.slice(2);
const given = shape && /^(\d+)x(\d+)@([\d.]+)$/.exec(shape);
if (!out || (shape && !given)) {
  console.error('usage: node screenshot.mjs OUT.png [seconds] [WxH@DPR]');
  process.exit(2);
}
const viewport = given
  ? { width: Number(given[1]), height: Number(given[2]), deviceScaleFactor: Number(given[3]), isMobile: true, hasTouch: true }
  : PHONE;

const browser = await launchBrowser();
const server = await startServer(webDir);
try {
  const { context, page, log } = await openPage(browser, viewport);
  await page.goto(`${server.url}?autoplay&seed=7`, { waitUntil: 'load' });
  await waitForGame(page, log);
  await new Promise((resolve) => setTimeout(resolve, Number(seconds) * 1000));
  writeFileSync(out, await page.screenshot({ type: 'png' }));
  await context.close();
} finally {
  await server.close();
  await browser.close();
}
