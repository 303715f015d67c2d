// Browser tests of the page around the game: slow links (compression, validators, the progress
// bar, the service worker's builds), every screen shape, failures said on the page, and two tabs
// sharing one store. run-tests.mjs runs them with the others.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { request as httpRequest } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { MIN_TOUCH_SIZE, cssCentreOf, layoutOf, logicalToCss, openPage, openSettings, touch, waitForGame } from './browser.mjs';
import { decodePng } from './png.mjs';
import { startServer } from './server.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function check(condition, message) {
  if (!condition) throw new Error(message);
}

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    const options = typeof url === 'string' ? { ...Object.fromEntries(['hostname', 'port', 'pathname'].map((k) => [k, new URL(url)[k]])) } : url;
    const req = httpRequest({ hostname: options.hostname, port: options.port, path: options.path || options.pathname, headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

// A path sent as it is written, without the client's own clean-up of "..".
function rawGet(base, rawPath) {
  const { hostname, port } = new URL(base);
  return get({ hostname, port, path: rawPath });
}

const CONFIG = '/home/web_user/.config/nailrush';
const readStored = (page, name) => page.evaluate((file) => {
  try { return JSON.parse(new TextDecoder().decode(FS.readFile(file))); } catch (e) { return null; }
}, `${CONFIG}/${name}`);

export const pageTests = [];
const test = (name, fn) => pageTests.push({ name, fn });

// --- slow links ---

test('the server sends the compressed copies with validators, and nothing outside its folder', async ({ webDir }) => {
  // A small folder of its own: a file with fresh and stale copies, a link out, a secret beside it.
  const dir = mkdtempSync(path.join(os.tmpdir(), 'nailrush-serve-'));
  const root = path.join(dir, 'root');
  mkdirSync(path.join(root, 'sub'), { recursive: true });
  const text = 'nail '.repeat(2000);
  writeFileSync(path.join(root, 'page.js'), text);
  writeFileSync(path.join(root, 'page.js.gz'), zlib.gzipSync(text));
  writeFileSync(path.join(root, 'page.js.br'), zlib.brotliCompressSync(text));
  writeFileSync(path.join(root, 'old.js'), text);
  writeFileSync(path.join(root, 'old.js.gz'), zlib.gzipSync('the build before'));
  utimesSync(path.join(root, 'old.js.gz'), new Date(2000, 1, 1), new Date(2000, 1, 1));
  writeFileSync(path.join(dir, 'secret.txt'), 'secret');
  symlinkSync(path.join(dir, 'secret.txt'), path.join(root, 'sub', 'link.txt'));
  const server = await startServer(root);
  try {
    const cases = [
      { accept: 'gzip, deflate, br', encoding: 'br', decode: zlib.brotliDecompressSync },
      { accept: 'gzip', encoding: 'gzip', decode: zlib.gunzipSync },
      { accept: 'br;q=0, gzip', encoding: 'gzip', decode: zlib.gunzipSync },
      { accept: '', encoding: undefined, decode: (b) => b },
    ];
    for (const c of cases) {
      const r = await get(server.url + 'page.js', { 'Accept-Encoding': c.accept });
      check(r.status === 200 && r.headers['content-encoding'] === c.encoding,
        `Accept-Encoding "${c.accept}": ${r.status}, Content-Encoding ${r.headers['content-encoding']}`);
      check(c.decode(r.body).toString() === text, `Accept-Encoding "${c.accept}": the body is not the file`);
      check(/accept-encoding/i.test(r.headers.vary || '') && r.headers.etag && r.headers['last-modified'],
        `Accept-Encoding "${c.accept}": headers ${JSON.stringify(r.headers)}`);
      const again = await get(server.url + 'page.js', { 'Accept-Encoding': c.accept, 'If-None-Match': r.headers.etag });
      check(again.status === 304 && again.body.length === 0, `a repeat with its ETag got ${again.status}`);
      const since = await get(server.url + 'page.js', { 'Accept-Encoding': c.accept, 'If-Modified-Since': r.headers['last-modified'] });
      check(since.status === 304, `a repeat with its Last-Modified got ${since.status}`);
    }
    const br = await get(server.url + 'page.js', { 'Accept-Encoding': 'br' });
    const gz = await get(server.url + 'page.js', { 'Accept-Encoding': 'gzip' });
    check(br.headers.etag !== gz.headers.etag, 'two encodings of a file share one ETag');
    const stale = await get(server.url + 'old.js', { 'Accept-Encoding': 'gzip' });
    check(stale.body.toString() === text && !stale.headers['content-encoding'], 'a copy older than its file was served');
    for (const raw of ['/../secret.txt', '/%2e%2e/secret.txt', '/sub/..%2f..%2fsecret.txt', '/sub/%2e%2e/%2e%2e/secret.txt',
      '/sub/link.txt', '/..\\secret.txt', '/%00page.js', '/%zz']) {
      const r = await rawGet(server.url, raw);
      check(r.status === 404 && !r.body.toString().includes('secret'), `${raw} gave ${r.status}: ${r.body.toString().slice(0, 40)}`);
    }
  } finally {
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
  // The build made its copies: every large file has a brotli copy well under its size (the
  // data file, mostly sounds since its fonts carry only the atlas's glyphs, packs to about half).
  for (const name of ['nailrush.wasm', 'nailrush.data', 'nailrush.js']) {
    const size = readFileSync(path.join(webDir, name)).length;
    const packed = readFileSync(path.join(webDir, name + '.br')).length;
    check(packed < size * 0.7, `${name}.br is ${packed} bytes of ${size}`);
  }
});

// The page's traffic as the network sees it: bytes on the wire and bodies per file.
async function watchNetwork(page) {
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  const urls = new Map();
  const seen = { wire: 0, bodies: {} };
  client.on('Network.responseReceived', (e) => {
    if (e.response.status === 200 && !e.response.fromServiceWorker && !e.response.fromDiskCache)
      urls.set(e.requestId, new URL(e.response.url).pathname);
  });
  client.on('Network.loadingFinished', (e) => {
    seen.wire += e.encodedDataLength;
    const name = urls.get(e.requestId);
    if (name) seen.bodies[name] = (seen.bodies[name] || 0) + 1;
  });
  return { client, seen };
}

test('a cold visit on a slow link: one bar in percent, compressed files, the worker keeps them without a second download', async ({ browser, webDir }) => {
  const sent = {};
  const server = await startServer(webDir, {}, {
    log: (method, url, status) => { if (status === 200) sent[url] = (sent[url] || 0) + 1; },
  });
  const { context, page, log } = await openPage(browser);
  try {
    // Every text the loading screen shows, as it shows it.
    await page.evaluateOnNewDocument(() => {
      window.nailrushLoadTexts = [];
      document.addEventListener('DOMContentLoaded', () => {
        const text = document.getElementById('loading-text');
        new MutationObserver(() => window.nailrushLoadTexts.push(text.textContent))
          .observe(text, { childList: true, characterData: true, subtree: true });
      });
    });
    const { client, seen } = await watchNetwork(page);
    // Slow enough to see the bar move, fast enough for a test.
    await client.send('Network.emulateNetworkConditions', {
      offline: false, latency: 40, downloadThroughput: 8e6 / 8, uploadThroughput: 8e6 / 8,
    });
    await page.goto(server.url, { waitUntil: 'load' });
    await waitForGame(page, log, 'window.nailrushFirstFrameMs !== undefined', 60000);
    const texts = await page.evaluate(() => window.nailrushLoadTexts);
    const percents = texts.map((t) => Number(/^Loading (\d+)%$/.exec(t)?.[1]));
    check(texts.length > 0 && percents.every((p) => Number.isInteger(p)), `the loading screen said ${JSON.stringify(texts)}`);
    check(percents.every((p, i) => i === 0 || p >= percents[i - 1]) && percents[percents.length - 1] === 100,
      `the bar went ${percents.join(', ')}`);
    check(new Set(percents).size >= 5, `the bar showed only ${[...new Set(percents)].join(', ')}`);
    check(await page.evaluate(() => document.querySelectorAll('#loading-bar').length === 1 &&
      document.getElementById('loading').hidden), 'the loading screen is still up, or has more than one bar');
    const raw = ['nailrush.wasm', 'nailrush.data', 'nailrush.js'].reduce((sum, n) => sum + readFileSync(path.join(webDir, n)).length, 0);
    check(seen.wire < raw * 0.5, `a cold visit moved ${seen.wire} bytes for ${raw} bytes of files`);
    // The worker installs from the same server: each large file crosses the wire once.
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
    });
    for (const name of ['/nailrush.wasm', '/nailrush.data', '/nailrush.js'])
      check(sent[name] === 1, `${name} was sent ${sent[name]} times (${JSON.stringify(sent)})`);
    check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
  } finally {
    await context.close();
    await server.close();
  }
});

// The code is compiled from its download as it streams in, which browsers allow only for a
// file sent as application/wasm; a server that sends another type still gets a game, compiled
// once the file is in.
test('a server that sends the code with another type than application/wasm still starts the game', async ({ browser, webDir }) => {
  const server = await startServer(webDir, {}, { types: { '/nailrush.wasm': 'application/octet-stream' } });
  const { context, page, log } = await openPage(browser);
  try {
    await page.goto(server.url, { waitUntil: 'load' });
    await waitForGame(page, log);
    check(log.lines.some((l) => /the code is compiled after its download/.test(l)), `no word of the refused streamed compile: ${log.lines.slice(0, 8).join(' | ')}`);
    check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
  } finally {
    await context.close();
    await server.close();
  }
});

// A copy of the build with one file changed, stamped again as a new build.
function newBuild(webDir, root) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'nailrush-build-'));
  for (const name of ['index.html', 'shell.js', 'nailrush.js', 'nailrush.wasm', 'nailrush.data', 'manifest.webmanifest', 'icons']) {
    cpSync(path.join(webDir, name), path.join(dir, name), { recursive: true, preserveTimestamps: true });
  }
  writeFileSync(path.join(dir, 'shell.js'), readFileSync(path.join(webDir, 'shell.js'), 'utf8') + '\n// the next build\n');
  execFileSync(process.execPath, [path.join(root, 'web/pack.mjs'), dir, path.join(root, 'web/sw.js')], { stdio: 'ignore' });
  return { dir, stamp: JSON.parse(readFileSync(path.join(dir, 'build.json'), 'utf8')).stamp };
}

test('a new build is offered between levels, never during one, and takes over whole', async ({ browser, webDir, root }) => {
  const next = newBuild(webDir, root);
  // One address, two builds: the server answers from whichever folder is current.
  let current = webDir;
  const servers = { [webDir]: await startServer(webDir), [next.dir]: null };
  const front = createServer((req, res) => {
    const target = new URL(servers[current].url);
    const proxied = httpRequest({ hostname: target.hostname, port: target.port, path: req.url, method: req.method, headers: req.headers }, (r) => {
      res.writeHead(r.statusCode, r.headers);
      r.pipe(res);
    });
    req.pipe(proxied);
  });
  await new Promise((resolve) => front.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${front.address().port}/`;
  const { context, page, log } = await openPage(browser, { width: 270, height: 480, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  try {
    // The run stops on the end panel (seed 7 ends its level at 43 s), which stays up; coarse
    // frames keep it short.
    await page.goto(`${url}?autoplay&seed=7&frame-dt=0.05&fast&seconds=44`, { waitUntil: 'load' });
    await waitForGame(page, log);
    const first = await page.evaluate(() => window.nailrushBuild);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
    });
    await page.waitForFunction(() => window.nailrushBetweenLevels === false, { timeout: 20000 });
    servers[next.dir] = await startServer(next.dir);
    current = next.dir;
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      while (!registration.waiting) await new Promise((r) => setTimeout(r, 50));
    });
    // Mid-level the new build waits unseen; the old build's files still answer.
    const during = await page.evaluate(() => ({ between: window.nailrushBetweenLevels, offered: !document.getElementById('update').hidden }));
    check(!during.between && !during.offered, `during the level: ${JSON.stringify(during)}`);
    await page.waitForFunction(() => window.nailrushBetweenLevels === true, { timeout: 120000 });
    check(await page.evaluate(() => !document.getElementById('update').hidden), 'the end of the level offers no new version');
    const button = await page.evaluate(() => {
      const r = document.getElementById('update-button').getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2, height: r.height };
    });
    check(button.height >= 44, `the update button is ${button.height} px high`);
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), touch(page, button, 60)]);
    await waitForGame(page, log);
    const after = await page.evaluate(async () => ({
      build: window.nailrushBuild,
      caches: await caches.keys(),
      controller: navigator.serviceWorker.controller.scriptURL,
    }));
    check(after.build === next.stamp && first !== next.stamp, `after the update the page runs build ${after.build} (first ${first}, new ${next.stamp})`);
    check(JSON.stringify(after.caches) === JSON.stringify([`nailrush-${next.stamp}`]), `caches after the update: ${after.caches}`);
    // Every file the page runs is the new build's, from the worker's cache.
    const shell = await page.evaluate(async () => (await (await fetch('shell.js')).text()).includes('the next build'));
    check(shell, 'the page\'s shell.js is not the new build\'s');
    check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
  } finally {
    await context.close();
    await new Promise((resolve) => { front.closeAllConnections?.(); front.close(resolve); });
    for (const s of Object.values(servers)) if (s) await s.close();
    rmSync(next.dir, { recursive: true, force: true });
  }
});

test('a worker whose download meets another build\'s file keeps nothing', async ({ browser, webDir, root }) => {
  // The server's list is of one build and its shell.js of another, as during a deploy.
  const next = newBuild(webDir, root);
  writeFileSync(path.join(next.dir, 'shell.js'), readFileSync(path.join(webDir, 'shell.js'), 'utf8') + '\n// a third build\n');
  for (const copy of ['shell.js.gz', 'shell.js.br']) rmSync(path.join(next.dir, copy), { force: true });
  const server = await startServer(next.dir);
  const { context, page, log } = await openPage(browser, { width: 270, height: 480, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  try {
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => ['redundant', 'activated'].includes(window.nailrushWorkerState), { timeout: 30000 })
      .catch(async () => { throw new Error(`the worker is ${await page.evaluate(() => window.nailrushWorkerState)}`); });
    const outcome = await page.evaluate(async () => ({ state: window.nailrushWorkerState, caches: await caches.keys() }));
    check(outcome.state === 'redundant' && outcome.caches.length === 0, `the worker of a mixed download: ${JSON.stringify(outcome)}`);
  } finally {
    await context.close();
    await server.close();
    rmSync(next.dir, { recursive: true, force: true });
  }
});

// --- every screen shape ---

// Rows of the screenshot that are black from edge to edge, top and bottom: the letterbox bars.
function barShare(image) {
  const black = (y) => {
    for (let x = 0; x < image.width; x += 5) {
      const [r, g, b] = image.at(x, y);
      if (r > 8 || g > 8 || b > 8) return false;
    }
    return true;
  };
  let rows = 0;
  for (let y = 0; y < image.height && black(y); ++y) ++rows;
  for (let y = image.height - 1; y >= 0 && black(y); --y) ++rows;
  return rows / image.height;
}

const settingsSfx = async (page) => (await readStored(page, 'settings.json'))?.sfxEnabled;

// Touches a point and waits for the page to store what the touch changed (a touch that is to
// change nothing waits a while for nothing).
async function touchAndSave(page, point, changes = true) {
  // Two frames drawn: the page is live (a tab just brought to the front may not be yet).
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const saves = await page.evaluate(() => window.nailrushSaves || 0);
  await touch(page, point, 60);
  const saved = await page.waitForFunction((n) => (window.nailrushSaves || 0) > n, { timeout: changes ? 5000 : 1000 }, saves)
    .then(() => true, () => false);
  check(saved || !changes, `a touch at ${Math.round(point.x)}, ${Math.round(point.y)} changed nothing`);
}

test('every phone held upright is filled, and each switch is a 44 px target with its label', async ({ browser, server }) => {
  const phones = [
    { width: 390, height: 844, deviceScaleFactor: 3 },
    { width: 360, height: 640, deviceScaleFactor: 2 },
    { width: 412, height: 915, deviceScaleFactor: 2.625 },
    { width: 320, height: 568, deviceScaleFactor: 2 },
    { width: 360, height: 780, deviceScaleFactor: 3 },
  ];
  for (const shape of phones) {
    const viewport = { ...shape, isMobile: true, hasTouch: true };
    const name = `${shape.width}x${shape.height}@${shape.deviceScaleFactor}`;
    const { context, page, log } = await openPage(browser, viewport);
    try {
      await page.goto(server.url, { waitUntil: 'load' });
      await waitForGame(page, log);
      await sleep(400);
      const bars = barShare(decodePng(await page.screenshot({ type: 'png' })));
      check(bars < 0.01, `${name}: black bars take ${(bars * 100).toFixed(1)}% of the screen`);
      check(await page.evaluate(() => document.getElementById('rotate').hidden), `${name}: asked to rotate upright`);
      // The switch is drawn smaller than a fingertip: a touch 21 px off its centre still
      // turns it, and a touch on its label turns it back.
      await openSettings(page, viewport);
      const box = cssCentreOf('SfxToggle', viewport);
      const drawn = layoutOf('SfxToggle', viewport).h * box.scale;
      check(MIN_TOUCH_SIZE >= 44, `the scene asks for touch targets of ${MIN_TOUCH_SIZE} px`);
      await touchAndSave(page, { x: box.x, y: box.y + 21 });
      check(await settingsSfx(page) === 0, `${name}: a touch 21 px below the sound switch (drawn ${drawn.toFixed(0)} px) missed it`);
      await touchAndSave(page, cssCentreOf('SfxToggleLabel', viewport));
      check(await settingsSfx(page) === 1, `${name}: a touch on the label "SOUND" did not turn the switch`);
      // The two switches' targets do not overlap: halfway between them is one or the other.
      const vib = cssCentreOf('VibToggle', viewport);
      check(vib.y - box.y >= 44, `${name}: the switches are ${(vib.y - box.y).toFixed(0)} px apart`);
      check(log.errors.length === 0, `${name}: console errors: ${log.errors.join(' | ')}`);
    } finally {
      await context.close();
    }
  }
});

test('a phone on its side is asked to turn upright; a desktop window is not', async ({ browser, server }) => {
  const cases = [
    { name: '844x390@3', viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, asked: true },
    { name: '740x360@2', viewport: { width: 740, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, asked: true },
    { name: 'a desktop window 1000x600', viewport: { width: 1000, height: 600, deviceScaleFactor: 1, isMobile: false, hasTouch: false }, asked: false },
  ];
  for (const c of cases) {
    const { context, page, log } = await openPage(browser, c.viewport);
    try {
      await page.goto(server.url, { waitUntil: 'load' });
      await waitForGame(page, log);
      const shown = await page.evaluate(() => {
        const overlay = document.getElementById('rotate');
        const r = overlay.getBoundingClientRect();
        const covers = r.width >= innerWidth && r.height >= innerHeight;
        return { visible: !overlay.hidden && covers, onTop: overlay.contains(document.elementFromPoint(innerWidth / 2, innerHeight / 2)), text: overlay.innerText };
      });
      check(shown.visible === c.asked && (!c.asked || (shown.onTop && /upright/i.test(shown.text))),
        `${c.name}: ${JSON.stringify(shown)}`);
      if (c.asked) {
        // Turned upright, the request goes and the game is there.
        await page.setViewport({ ...c.viewport, width: c.viewport.height, height: c.viewport.width });
        await page.waitForFunction(() => document.getElementById('rotate').hidden, { timeout: 5000 })
          .catch(() => { throw new Error(`${c.name}: still asked to rotate when upright`); });
      }
    } finally {
      await context.close();
    }
  }
});

test('the safe area keeps the switches off the notch', async ({ browser, server }) => {
  const viewport = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const insets = { top: 59, right: 0, bottom: 34, left: 0 };
  const { context, page, log } = await openPage(browser, viewport);
  try {
    const client = await page.createCDPSession();
    await client.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await page.goto(server.url, { waitUntil: 'load' });
    await waitForGame(page, log);
    await sleep(300);
    // The settings button hangs from the HUD: where it would be without the notch, a touch
    // opens nothing now; below the notch it opens the panel, whose switch then turns.
    const plain = cssCentreOf('SettingsButton', viewport);
    const inset = cssCentreOf('SettingsButton', viewport, insets);
    check(Math.abs(inset.y - plain.y - insets.top) < 1, `the button moved ${inset.y - plain.y} px`);
    await touch(page, { x: plain.x, y: plain.y - 10 }, 60);
    await sleep(300);
    await touchAndSave(page, cssCentreOf('SfxToggle', viewport), false);
    check(await settingsSfx(page) !== 0, 'the settings button is still under the notch');
    await openSettings(page, viewport, insets);
    await touchAndSave(page, cssCentreOf('SfxToggle', viewport));
    check(await settingsSfx(page) === 0, 'the button below the notch opened no panel with the switch');
    check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

// --- failures ---

test('what stops the game is said on the page', async ({ browser, webDir, server }) => {
  const noWasm = await startServer(webDir, {}, { missing: ['/nailrush.wasm'] });
  const cases = [
    { name: 'no WebGL 2 in the browser', url: server.url, said: /cannot draw/i,
      before: () => { const get = HTMLCanvasElement.prototype.getContext; HTMLCanvasElement.prototype.getContext = function (type, ...rest) { return type === 'webgl2' ? null : get.call(this, type, ...rest); }; } },
    { name: 'WebGL 2 refused to the game\'s canvas', url: server.url, said: /cannot draw/i,
      before: () => { const get = HTMLCanvasElement.prototype.getContext; HTMLCanvasElement.prototype.getContext = function (type, ...rest) { return type === 'webgl2' && this.id === 'canvas' ? null : get.call(this, type, ...rest); }; } },
    { name: 'the wasm file missing', url: noWasm.url, said: /nailrush\.wasm.*404/ },
    { name: 'a bad option in the address', url: server.url + '?seed=banana', said: /seed/ },
    { name: 'a bad frame delta', url: server.url + '?frame-dt=-1', said: /frame-dt/ },
  ];
  try {
    for (const c of cases) {
      const { context, page, log } = await openPage(browser);
      try {
        if (c.before) await page.evaluateOnNewDocument(c.before);
        await page.goto(c.url, { waitUntil: 'load' });
        await page.waitForFunction(() => window.nailrushFailure !== undefined || window.nailrushFirstFrameMs !== undefined, { timeout: 30000 })
          .catch(() => { throw new Error(`${c.name}: nothing said after 30 s; console: ${log.lines.slice(-5).join(' | ')}`); });
        const shown = await page.evaluate(() => ({
          failure: !document.getElementById('failure').hidden,
          text: document.getElementById('failure').innerText,
          loading: !document.getElementById('loading').hidden,
          firstFrame: window.nailrushFirstFrameMs,
        }));
        check(shown.failure && !shown.loading && shown.firstFrame === undefined && c.said.test(shown.text),
          `${c.name}: ${JSON.stringify(shown)}`);
      } finally {
        await context.close();
      }
    }
  } finally {
    await noWasm.close();
  }
});

// --- two tabs ---

test('two tabs of one browser keep each other\'s coins and switches', async ({ browser, server, nativeCoins }) => {
  // Coarse frames keep it short; part one, with its coin blocks, ends at 26.6 s.
  const seconds = 27, dt = 0.05;
  const run = (seed) => `${server.url}?autoplay&seed=${seed}&frame-dt=${dt}&fast&seconds=${seconds}`;
  const earned = [7, 8].map((seed) => nativeCoins(seed, dt, seconds));
  check(earned.every((n) => n > 0), `the runs earn ${earned} coins`);
  const viewport = { width: 270, height: 480, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  const context = await browser.createBrowserContext();
  const open = async (url) => {
    const p = await context.newPage();
    await p.setViewport(viewport);
    await p.goto(url, { waitUntil: 'load' });
    return p;
  };
  const played = (p) => p.waitForFunction(() => window.nailrushStopped !== undefined && (window.nailrushSaves || 0) > 0,
    { timeout: 120000, polling: 200 });
  try {
    // The first tab opens on an empty store and idles in the background.
    const idle = await open(server.url);
    await idle.waitForFunction(() => window.nailrushFirstFrameMs !== undefined, { timeout: 30000 });
    // An earlier tab waits in the background (a hidden tab runs no frames) while a later one
    // plays and stores its coins; then the earlier one plays on the total it read at its start.
    const earlier = await open(run(7));
    const later = await open(run(8));
    await played(later);
    await earlier.bringToFront();
    await played(earlier);
    // The first tab, back in front, turns the vibration switch off with its empty copy.
    await idle.bringToFront();
    await openSettings(idle, viewport);
    await touchAndSave(idle, cssCentreOf('VibToggle', viewport));
    const fresh = await open(server.url);
    await fresh.waitForFunction(() => window.nailrushFirstFrameMs !== undefined, { timeout: 30000 });
    const coins = (await readStored(fresh, 'progress.json'))?.coins;
    const settings = await readStored(fresh, 'settings.json');
    check(coins === earned[0] + earned[1], `the store holds ${coins} coins; the two tabs earned ${earned.join(' and ')}`);
    check(settings?.vEnabled === 0, `the switch turned in the first tab was lost: ${JSON.stringify(settings)}`);
  } finally {
    await context.close();
  }
});
