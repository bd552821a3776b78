#!/usr/bin/env node
// Puts the site together in one folder:
//   make-site.js OUT PROGRAM PAGE_DIR [--sound] [--services URL] FILE...
// copies the page (index.html naming PROGRAM), its script, manifest and
// service worker from PAGE_DIR and the given files (the program's .js, .wasm
// and packed data, the icons), then lists every file's size and digest in
// files.json and names the offline cache after them all. services.json names
// the leaderboard server the site plays on (URL, or none: the local demo); a
// host may serve its own in its place (the service worker asks the site for
// it first).
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const args = process.argv.slice(2);
// --sound: the program plays sound, so the page makes its sound context early.
const sound = args.includes('--sound');
let services = '';
const servicesAt = args.indexOf('--services');
if (servicesAt >= 0) services = args.splice(servicesAt, 2)[1] || '';
const [out, program, pageDir, ...extra] = args.filter((arg) => arg !== '--sound');
if (!out || !program || !pageDir || (servicesAt >= 0 && !services)) {
  console.error('usage: make-site.js OUT PROGRAM PAGE_DIR [--sound] [--services URL] FILE...');
  process.exit(2);
}
fs.rmSync(out, {recursive: true, force: true});
fs.mkdirSync(out, {recursive: true});

// The files the page loads before the program starts: named in the page as
// well as in files.json, so that it asks for them without waiting for that.
const load = [`${program}.wasm`, `${program}.data`].filter((name) => extra.some((file) => path.basename(file) === name));
const page = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8').replaceAll('@PROGRAM@', program)
    .replace('@LOAD@', load.join(' ')).replace('@SOUND@', sound ? 'yes' : 'no');
fs.writeFileSync(path.join(out, 'index.html'), page);
for (const file of ['shell.js', 'manifest.webmanifest', ...extra]) {
  const from = path.isAbsolute(file) ? file : path.join(pageDir, file);
  fs.copyFileSync(from, path.join(out, path.basename(file)));
}

fs.writeFileSync(path.join(out, 'services.json'), JSON.stringify({url: services}) + '\n');

const files = {};
for (const name of fs.readdirSync(out).sort()) {
  const bytes = fs.readFileSync(path.join(out, name));
  files[name] = {size: bytes.length, sha256: crypto.createHash('sha256').update(bytes).digest('hex')};
}
const version = crypto.createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
fs.writeFileSync(path.join(out, 'files.json'), JSON.stringify({version, load, files}, null, 1) + '\n');

const cached = ['./', ...Object.keys(files), 'files.json'];
const worker = fs.readFileSync(path.join(pageDir, 'sw.js'), 'utf8')
    .replace('@VERSION@', version).replace('@FILES@', JSON.stringify(cached));
fs.writeFileSync(path.join(out, 'sw.js'), worker);
console.log(`site ${version}: ${out}`);
