// A cold visit over a slow phone link (CDP Network.emulateNetworkConditions: 1.6 Mbit/s down,
// 750 kbit/s up, 150 ms round trips): bytes on the wire until the first drawn frame, the first
// frame, and the bytes until the service worker keeps the game. "before": the page as it was
// (git revision BEFORE, default d27343b) with the same program files, served as they are by
// Python's static server (the old --serve); "after": build-web/ served by web/serve.mjs.
// Usage: node bench/web-slow-link.mjs   (after scripts/web.sh; RUNS=N, default 2)
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { PHONE, launchBrowser, openPage, waitForGame } from '../tests/web/browser.mjs';
import { startServer } from '../tests/web/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..');
const webDir = process.env.NAILRUSH_WEB_DIR || path.join(root, 'build-web');
const BEFORE = process.env.BEFORE || 'd27343b';
const RUNS = Number(process.env.RUNS || 2);
const LINK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

// The old page around today's program files.
function oldPage() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'nailrush-old-page-'));
  for (const name of ['nailrush.js', 'nailrush.wasm', 'nailrush.data', 'icons'])
    cpSync(path.join(webDir, name), path.join(dir, name), { recursive: true });
  for (const name of ['index.html', 'shell.js', 'sw.js', 'manifest.webmanifest'])
    writeFileSync(path.join(dir, name), execFileSync('git', ['-C', root, 'show', `${BEFORE}:web/${name}`]));
  return dir;
}

async function pythonServer(dir) {
  const port = 20000 + Math.floor(Math.random() * 20000);
  const child = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir], { stdio: 'ignore' });
  for (let i = 0; i < 50; ++i) {
    try {
      await fetch(`http://127.0.0.1:${port}/`);
      break;
    } catch {
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  return { url: `http://127.0.0.1:${port}/`, close: async () => child.kill() };
}

async function coldVisit(browser, url) {
  const { context, page, log } = await openPage(browser, PHONE);
  try {
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    let wire = 0;
    client.on('Network.loadingFinished', (e) => { wire += e.encodedDataLength; });
    await client.send('Network.emulateNetworkConditions', LINK);
    await page.goto(url, { waitUntil: 'load', timeout: 120000 });
    await waitForGame(page, log, 'window.nailrushFirstFrameMs !== undefined', 120000);
    const firstFrame = await page.evaluate(() => window.nailrushFirstFrameMs);
    const atFirstFrame = wire;
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 100));
    });
    // The worker's last responses land after it takes control.
    await new Promise((r) => setTimeout(r, 2000));
    return { firstFrame, atFirstFrame, kept: wire };
  } finally {
    await context.close();
  }
}

const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
const browser = await launchBrowser();
const old = oldPage();
const setups = [
  { name: 'before', start: () => pythonServer(old) },
  { name: 'after', start: () => startServer(webDir) },
];
try {
  for (const setup of setups) {
    const server = await setup.start();
    try {
      for (let i = 0; i < RUNS; ++i) {
        const r = await coldVisit(browser, server.url);
        console.log(`${setup.name}: first frame ${(r.firstFrame / 1000).toFixed(1)} s, ${mb(r.atFirstFrame)} by then, ` +
          `${mb(r.kept)} once the service worker keeps the game`);
      }
    } finally {
      await server.close();
    }
  }
} finally {
  await browser.close();
  rmSync(old, { recursive: true, force: true });
}
