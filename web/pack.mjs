// Run after every web build, in the build folder: stamps the build and compresses the page.
//   build.json     the build's stamp and every file the page needs, with its size and digest:
//                  the loader's progress bar counts against these sizes, and the service worker
//                  keeps a build only when every file it fetched has the digest listed here
//   sw.js          web/sw.js with the stamp in place of its placeholder, so a new build is a new
//                  worker (and a new cache) to the browser
//   FILE.gz/.br    gzip and brotli copies of each file they make smaller, for servers that send
//                  precompressed files (web/serve.mjs does)
// Usage: node pack.mjs BUILD_DIR SOURCE_SW
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, statSync, unlinkSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

// What the page fetches, in the order the loader fetches the large ones.
export const PAGE_FILES = [
  'index.html', 'shell.js', 'nailrush.js', 'nailrush.wasm', 'nailrush.data', 'manifest.webmanifest',
  'icons/icon-192.png', 'icons/icon-512.png',
];
const STAMP_PLACEHOLDER = "'%BUILD%'";
// Below this a compressed copy saves less than a round trip's worth of bytes on any link.
const MIN_SAVING = 0.05;

function digest(bytes) {
  return createHash('sha256').update(bytes).digest('hex');
}

// A copy is made again only when its source is newer, so a rebuild that changed one file
// compresses one file.
function compressed(file, bytes, suffix, compress) {
  const out = file + suffix;
  if (existsSync(out) && statSync(out).mtimeMs >= statSync(file).mtimeMs) return;
  const packed = compress(bytes);
  if (packed.length <= bytes.length * (1 - MIN_SAVING)) writeFileSync(out, packed);
  else if (existsSync(out)) unlinkSync(out);  // a stale copy would be served for the new file
}

function compressAll(dir, names) {
  for (const name of names) {
    const file = path.join(dir, name);
    const bytes = readFileSync(file);
    compressed(file, bytes, '.gz', (b) => zlib.gzipSync(b, { level: 9 }));
    compressed(file, bytes, '.br', (b) => zlib.brotliCompressSync(b, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: b.length,
        [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
      },
    }));
  }
}

function main() {
  const [dir, swSource] = process.argv.slice(2);
  if (!dir || !swSource) {
    console.error('usage: node pack.mjs BUILD_DIR SOURCE_SW');
    process.exit(2);
  }
  const files = PAGE_FILES.map((name) => {
    const bytes = readFileSync(path.join(dir, name));
    return { name, size: bytes.length, sha256: digest(bytes) };
  });
  const stamp = digest(files.map((f) => `${f.name} ${f.sha256}\n`).join('')).slice(0, 16);
  const build = JSON.stringify({ stamp, files }, null, 1) + '\n';
  const sw = readFileSync(swSource, 'utf8');
  if (!sw.includes(STAMP_PLACEHOLDER)) {
    console.error(`pack: ${swSource} has no ${STAMP_PLACEHOLDER} to put the build stamp in`);
    process.exit(1);
  }
  // Written only when they change, so their compressed copies stay current.
  for (const [name, text] of [['build.json', build], ['sw.js', sw.replace(STAMP_PLACEHOLDER, `'${stamp}'`)]]) {
    const file = path.join(dir, name);
    if (!existsSync(file) || readFileSync(file, 'utf8') !== text) writeFileSync(file, text);
  }
  compressAll(dir, [...PAGE_FILES, 'build.json', 'sw.js']);
  console.log(`pack: build ${stamp}, ${files.length} files`);
}

if (import.meta.url === `file://${process.argv[1]}`) main();
