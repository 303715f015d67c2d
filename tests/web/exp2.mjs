import { launchBrowser, openPage, logicalToCss } from './browser.mjs';
import { startServer } from './server.mjs';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const browser = await launchBrowser();
const trivial = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1"></head><body style="margin:0"><canvas id=c style="width:100vw;height:100vh;display:block"></canvas><script>
const c = document.getElementById('c'); c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
const gl = c.getContext('webgl2'); let n = 0;
function f(t) { gl.clearColor((n % 60) / 60, 0.5, 0.3, 1); gl.clear(gl.COLOR_BUFFER_BIT); ++n; requestAnimationFrame(f); }
requestAnimationFrame(f);
</script></body></html>`;
const server = await startServer('/work/wt-web1/build-web', { '/trivial.html': trivial });
const V = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
async function rate(page) {
  return page.evaluate(() => new Promise((resolve) => {
    let n = 0; const t0 = performance.now();
    function f() { ++n; if (performance.now() - t0 < 3000) requestAnimationFrame(f); else resolve(n / (performance.now() - t0) * 1000); }
    requestAnimationFrame(f);
  }));
}
for (const q of (process.argv[2] || 'trivial,0,2000000,1500000,1000000').split(',')) {
  const { context, page, log } = await openPage(browser, V);
  await page.evaluateOnNewDocument(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.nailrushBusy = 0;
    window.requestAnimationFrame = (cb) => raf((t) => { const s = performance.now(); cb(t); window.nailrushBusy += performance.now() - s; });
  });
  const url = q === 'trivial' ? server.url + 'trivial.html' : server.url + '?max-pixels=' + q;
  await page.goto(url, { waitUntil: 'load' });
  if (q !== 'trivial') await page.waitForFunction('window.nailrushFirstFrameMs !== undefined', { timeout: 30000 });
  await sleep(1500);
  const b0 = await page.evaluate(() => window.nailrushBusy);
  const r1 = await rate(page);
  const busy = (await page.evaluate(() => window.nailrushBusy) - b0) / (r1 * 3);
  const size = await page.evaluate(() => [document.querySelector('canvas').width, document.querySelector('canvas').height]);
  console.log(q, size.join('x'), r1.toFixed(1), 'fps', 'busy ms/frame', busy.toFixed(1));
  await context.close();
}
await server.close(); await browser.close();
