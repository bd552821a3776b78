#!/usr/bin/env node
// A static server for the site folder, for playing on this machine and for
// the browser tests: `node web/serve.js DIR [PORT]` serves DIR on 127.0.0.1.
// Any static host does the same job; this one only has to know the types.
//
// With a leaderboard server (`--server PROGRAM --server-data DIR`, as `make
// serve` runs it, or `gameServer` in a test) the site plays on it: the
// server runs beside the site, its /v1/ paths are passed through on the
// site's own address (so the page needs no other origin), and services.json
// tells the page so.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');

// What the page and the leaderboard server say to each other; nothing else
// of the request is passed on.
const kPassedHeaders = ['authorization', 'content-type', 'content-length', 'accept'];
const kAnsweredHeaders = ['content-type', 'content-length', 'retry-after', 'cache-control'];

// Passes one request under /v1/ to the leaderboard server at `target`.
function passThrough(request, response, target) {
  const headers = {};
  for (const name of kPassedHeaders) {
    if (request.headers[name] !== undefined) headers[name] = request.headers[name];
  }
  headers['x-forwarded-for'] = request.socket.remoteAddress;
  const upstream = http.request(new URL(request.url, target), {method: request.method, headers, timeout: 15000},
      (answer) => {
        const passed = {};
        for (const name of kAnsweredHeaders) {
          if (answer.headers[name] !== undefined) passed[name] = answer.headers[name];
        }
        response.writeHead(answer.statusCode, passed);
        answer.pipe(response);
      });
  const unavailable = () => {
    if (response.headersSent) {
      response.destroy();
      return;
    }
    response.writeHead(502, {'Content-Type': 'application/json'}).end(JSON.stringify(
        {error: 'unavailable', message: 'the leaderboard server cannot be reached'}));
  };
  upstream.on('timeout', () => upstream.destroy(new Error('timeout')));
  upstream.on('error', unavailable);
  request.pipe(upstream);
}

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

// `gameServer`: the leaderboard server's address ("http://127.0.0.1:8081"),
// whose /v1/ paths the site passes through; none, the site alone.
function serve(root, port, host = '127.0.0.1', {gameServer = null} = {}) {
  root = path.resolve(root);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    if (gameServer && url.pathname.startsWith('/v1/')) {
      passThrough(request, response, gameServer);
      return;
    }
    if (gameServer && url.pathname === '/services.json') {
      response.writeHead(200, {'Content-Type': 'application/json', 'Cache-Control': 'no-cache'})
          .end(JSON.stringify({url: '/'}) + '\n');
      return;
    }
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
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        // Every visit asks again, so a new build shows at once on this machine.
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') response.end();
      else fs.createReadStream(file).pipe(response);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

// Resolves once `url` answers 200, polling; rejects after `ms` or once
// `alive()` says the program is gone.
function answers(url, ms, alive) {
  const until = Date.now() + ms;
  return new Promise((resolve, reject) => {
    const ask = () => {
      if (!alive()) return reject(new Error('the leaderboard server ended before it answered'));
      if (Date.now() > until) return reject(new Error(`no answer from ${url} in ${ms / 1000} s`));
      http.get(url, (answer) => {
        answer.resume();
        if (answer.statusCode === 200) resolve();
        else setTimeout(ask, 100);
      }).on('error', () => setTimeout(ask, 100));
    };
    ask();
  });
}

// Starts the leaderboard server `program` on 127.0.0.1:`port` with its data
// in `dataDir` (and the game's assets from `assets`, when given); resolves
// with {url, child} once it answers its health check.
async function startGameServer(program, port, dataDir, assets = null) {
  fs.mkdirSync(dataDir, {recursive: true});
  const args = ['--listen', `127.0.0.1:${port}`, '--data-dir', dataDir];
  if (assets) args.push('--assets', assets);
  const child = spawn(program, args, {stdio: ['ignore', 'inherit', 'inherit']});
  let alive = true;
  child.once('exit', () => { alive = false; });
  child.once('error', (error) => {
    alive = false;
    console.error(`serve.js: cannot start ${program}: ${error.message}`);
  });
  const url = `http://127.0.0.1:${port}`;
  await answers(`${url}/v1/health`, 15000, () => alive);
  return {url, child};
}

module.exports = {serve, startGameServer};

if (require.main === module) {
  const usage = 'usage: serve.js SITE_DIR [PORT] [--server PROGRAM --server-data DIR [--server-port N] ' +
      '[--assets DIR]]\n  (SITE_DIR holds index.html; `make web` builds it, `make serve` runs it all)';
  const positional = [];
  const options = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; ++i) {
    if (!argv[i].startsWith('--')) {
      positional.push(argv[i]);
      continue;
    }
    if (!['--server', '--server-data', '--server-port', '--assets'].includes(argv[i]) || i + 1 >= argv.length) {
      console.error(`serve.js: ${argv[i]} is not an option here, or wants a value\n${usage}`);
      process.exit(2);
    }
    options[argv[i].slice(2)] = argv[++i];
  }
  const [dir, port = '8080'] = positional;
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(usage);
    process.exit(2);
  }
  if (Boolean(options.server) !== Boolean(options['server-data'])) {
    console.error(`serve.js: --server and --server-data go together\n${usage}`);
    process.exit(2);
  }
  (async () => {
    let gameServer = null;
    if (options.server) {
      const serverPort = Number(options['server-port'] || Number(port) + 1);
      const started = await startGameServer(options.server, serverPort, options['server-data'], options.assets);
      gameServer = started.url;
      started.child.once('exit', (code, signal) => {
        console.error(`serve.js: the leaderboard server ended (${signal || code}); stopping the site too`);
        process.exit(1);
      });
      for (const signal of ['SIGINT', 'SIGTERM']) {
        process.once(signal, () => {
          started.child.kill('SIGTERM');
          process.exit(0);
        });
      }
      console.log(`onestroke: the leaderboard server at ${gameServer}, its data in ${options['server-data']}`);
    }
    const server = await serve(dir, Number(port), '127.0.0.1', {gameServer});
    console.log(`onestroke: http://127.0.0.1:${server.address().port}/  (Ctrl-C stops)`);
  })().catch((error) => {
    console.error(`serve.js: ${error.message}`);
    process.exit(1);
  });
}
