// A small server for the built page: the types browsers insist on (application/wasm for
// streaming compilation), the precompressed copies web/pack.mjs made (brotli, then gzip, as the
// browser accepts them), and validators (ETag, Last-Modified) so a second visit or the service
// worker's install gets 304s instead of the files again. Only files inside the root are served.
//   node web/serve.mjs ROOT     serves ROOT on http://127.0.0.1:$PORT/ (8080 unless given);
//                               HOST=0.0.0.0 opens it to the network
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.txt': 'text/plain',
};
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

function accepted(header) {
  const names = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) names.add(name);
  }
  return names;
}

// The file a request names, or null: decoded once, resolved against the root and refused when
// it leaves it (by "..", an encoded separator or a link pointing outside).
async function resolveFile(base, realBase, urlPath) {
  let name;
  try {
    name = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (name.includes('\0') || name.includes('\\')) return null;
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(base, '.' + name);
  if (!file.startsWith(base + path.sep)) return null;
  try {
    const real = await realpath(file);
    if (!real.startsWith(realBase + path.sep)) return null;
    const info = await stat(real);
    return info.isFile() ? { file: real, info } : null;
  } catch {
    return null;
  }
}

// The copy to send: the best precompressed one the browser takes, else the file itself.
async function pickVariant(found, acceptEncoding) {
  const takes = accepted(acceptEncoding);
  for (const [encoding, suffix] of ENCODINGS) {
    if (!takes.has(encoding)) continue;
    try {
      const info = await stat(found.file + suffix);
      if (info.isFile() && info.mtimeMs >= found.info.mtimeMs) return { file: found.file + suffix, info, encoding };
    } catch {
      // no such copy
    }
  }
  return { ...found, encoding: null };
}

function etagOf(variant) {
  const key = `${variant.file}:${variant.info.size}:${variant.info.mtimeMs}`;
  return `"${createHash('sha1').update(key).digest('hex').slice(0, 20)}"`;
}

function notModified(request, etag, modified) {
  const match = request.headers['if-none-match'];
  if (match !== undefined) return match.split(',').some((t) => t.trim() === etag || t.trim() === '*');
  const since = Date.parse(request.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && Math.floor(modified / 1000) * 1000 <= since;
}

// options.extraFiles: path -> text served as it is (tests' input scripts);
// options.missing: paths answered with 404 although they are there (tests of a broken deploy);
// options.types: path -> the Content-Type sent for it instead of its own (tests of other servers);
// options.log: called with (method, path, status, bytes sent).
export async function startServer(root, options = {}) {
  const { extraFiles = {}, missing = [], types = {}, host = '127.0.0.1', port = 0, log = null } = options;
  const base = path.resolve(root);
  const realBase = await realpath(base);
  const server = createServer(async (request, response) => {
    const finish = (status, headers, body) => {
      response.writeHead(status, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
      log?.(request.method, request.url, status, body ? body.length : 0);
    };
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') return finish(405, { Allow: 'GET, HEAD' });
      const urlPath = new URL(request.url, 'http://x').pathname;
      if (extraFiles[urlPath] !== undefined) {
        return finish(200, { 'Content-Type': TYPES[path.extname(urlPath)] || 'text/plain' }, extraFiles[urlPath]);
      }
      const found = missing.includes(urlPath) ? null : await resolveFile(base, realBase, urlPath);
      if (!found) return finish(404, { 'Content-Type': 'text/plain' }, 'not found\n');
      const variant = await pickVariant(found, request.headers['accept-encoding']);
      const etag = etagOf(variant);
      const headers = {
        'Content-Type': types[urlPath] || TYPES[path.extname(found.file)] || 'application/octet-stream',
        // Kept, but asked about each time: a new build shows up at the next visit.
        'Cache-Control': 'no-cache',
        ETag: etag,
        'Last-Modified': new Date(variant.info.mtimeMs).toUTCString(),
        Vary: 'Accept-Encoding',
      };
      if (variant.encoding) headers['Content-Encoding'] = variant.encoding;
      if (notModified(request, etag, variant.info.mtimeMs)) return finish(304, headers);
      const body = await readFile(variant.file);
      headers['Content-Length'] = body.length;
      finish(200, headers, body);
    } catch {
      if (!response.headersSent) finish(500, {});
      else response.destroy();
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const address = server.address();
  const shown = address.family === 'IPv6' ? `[${address.address}]` : address.address;
  return {
    url: `http://${shown}:${address.port}/`,
    close: () => new Promise((resolve) => { server.closeAllConnections?.(); server.close(resolve); }),
  };
}

async function main() {
  const root = process.argv[2];
  if (!root) {
    console.error('usage: node serve.mjs ROOT   (PORT, HOST from the environment)');
    process.exit(2);
  }
  const port = Number(process.env.PORT || 8080);
  const host = process.env.HOST || '127.0.0.1';
  const server = await startServer(root, { port, host });
  console.log(`web: serving ${root} on ${server.url} (Ctrl-C stops)`);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  main().catch((e) => {
    console.error(`web: cannot serve: ${e.message}`);
    process.exit(1);
  });
}
