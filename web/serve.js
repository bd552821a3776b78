#!/usr/bin/env node
// A static server for the site folder, for playing on this machine and for
// the browser tests: `node web/serve.js DIR [PORT]` serves DIR on 127.0.0.1.
// Any static host does the same job; this one only has to know the types,
// and to send a file's precompressed copy (NAME.br, NAME.gz, made with the
// site) to a browser that takes it.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
};

// Whether the precompressed `copy` (its stat `copyStat`, compressed with
// `coding`) holds exactly the bytes of `file` (its stat `stat`): a file
// changed after the site was built no longer matches its old copies, and
// timestamps are too coarse to tell. Looked at once for each state of both.
const verdicts = new Map();  // copy -> {key, holds}
function copyHolds(file, stat, copy, copyStat, coding) {
  const key = `${stat.mtimeMs} ${stat.size} ${copyStat.mtimeMs} ${copyStat.size}`;
  const known = verdicts.get(copy);
  if (known && known.key === key) return known.holds;
  let holds = false;
  try {
    const unpack = coding === 'br' ? zlib.brotliDecompressSync : zlib.gunzipSync;
    holds = unpack(fs.readFileSync(copy)).equals(fs.readFileSync(file));
  } catch (error) {
    holds = false;  // unreadable or not of that coding
  }
  verdicts.set(copy, {key, holds});
  return holds;
}

// The file to send for `file` (whose stat is `stat`), its Content-Encoding
// and its length: its brotli or gzip copy when the browser takes that coding
// (q=0 refuses it) and the copy holds the file, else the file.
function precompressed(file, stat, acceptEncoding = '') {
  const taken = new Set();
  for (const part of String(acceptEncoding).split(',')) {
    const [coding, ...options] = part.trim().toLowerCase().split(';');
    if (!options.some((option) => /^\s*q\s*=\s*0(\.0*)?\s*$/.test(option))) taken.add(coding.trim());
  }
  for (const [coding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!taken.has(coding)) continue;
    let copyStat = null;
    try {
      copyStat = fs.statSync(file + suffix);
    } catch (error) {
      continue;  // none made
    }
    if (copyStat.isFile() && copyHolds(file, stat, file + suffix, copyStat, coding)) {
      return [file + suffix, coding, copyStat.size];
    }
  }
  return [file, null, stat.size];
}

function serve(root, port, host = '127.0.0.1') {
  root = path.resolve(root);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let file;
    try {
      file = path.join(root, path.normalize(decodeURIComponent(url.pathname)));
    } catch (e) {
      file = null;  // a malformed escape
    }
    if (file && file.endsWith(path.sep)) file = path.join(file, 'index.html');
    // Only files inside the site, never a path that climbs out of it.
    if (!file || (file !== root && !file.startsWith(root + path.sep)) ||
        (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(file ? 405 : 400).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
        return;
      }
      const [sent, encoding, size] = precompressed(file, stat, request.headers['accept-encoding']);
      const headers = {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': size,
        // Every visit asks again, so a new build shows at once on this machine.
        'Cache-Control': 'no-cache',
        'Vary': 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      response.writeHead(200, headers);
      if (request.method === 'HEAD') response.end();
      else fs.createReadStream(sent).pipe(response);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const [dir, port = '8080'] = process.argv.slice(2);
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('usage: serve.js SITE_DIR [PORT]  (SITE_DIR holds index.html; `make web` builds it)');
    process.exit(2);
  }
  serve(dir, Number(port)).then(
      (server) => console.log(`onestroke: http://127.0.0.1:${server.address().port}/  (Ctrl-C stops)`),
      (error) => { console.error(`serve.js: ${error.message}`); process.exit(1); });
}
