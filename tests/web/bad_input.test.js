// What the page does with what it cannot use: a missing or damaged game
// file, a script that is not there, a window too small to play in, a store
// that cannot be opened or is damaged. Each gets a message in the page, and
// nothing crashes.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {launch, startSite, GamePage, kPhone} = require('./Browser.js');

let browser;
let site;

before(async () => {
  browser = await launch();
  site = await startSite();
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.stop();
});

// A copy of the site with one file changed (or removed, for null).
function changedSite(file, change) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'onestroke-site-'));
  fs.cpSync(process.env.ONESTROKE_SITE, dir, {recursive: true});
  if (change === null) fs.rmSync(path.join(dir, file));
  else fs.writeFileSync(path.join(dir, file), change(fs.readFileSync(path.join(dir, file))));
  return dir;
}

// A tab of its own (its own storage too), opened at url.
async function open(url, {viewport = kPhone, beforeLoad} = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const game = new GamePage(page);
  await game.goto(url);
  return {game, close: () => context.close()};
}

function message(game) {
  return game.page.evaluate(() => {
    const box = document.getElementById('message');
    return box.hidden ? '' : box.textContent;
  });
}

async function waitMessage(game, pattern) {
  await game.page.waitForFunction((source) => {
    const box = document.getElementById('message');
    return !box.hidden && new RegExp(source).test(box.textContent);
  }, {timeout: 20000, polling: 100}, pattern.source).catch(async (error) => {
    throw new Error(`no message like ${pattern}: "${await message(game)}" (${error.message})`);
  });
}

test('a missing or damaged game file: a message saying so, and no start', async () => {
  const cases = [
    {name: 'packed data missing', file: 'onestroke.data', change: null, says: /onestroke\.data could not be loaded \(404/},
    {name: 'packed data cut short', file: 'onestroke.data', change: (b) => b.subarray(0, b.length - 1000), says: /onestroke\.data arrived damaged/},
    {name: 'packed data altered', file: 'onestroke.data', change: (b) => { b[1000] ^= 0xff; return b; }, says: /onestroke\.data arrived damaged/},
    {name: 'program missing', file: 'onestroke.wasm', change: null, says: /onestroke\.wasm could not be loaded/},
  ];
  for (const c of cases) {
    const dir = changedSite(c.file, c.change);
    const own = await startSite(dir);
    const {game, close} = await open(own.url);
    try {
      await waitMessage(game, c.says);
      assert.equal(await game.page.evaluate(() => onestroke.started), false, `${c.name}: the game did not start`);
      assert.ok(game.problems.every((p) => !p.startsWith('page:')), `${c.name}: nothing thrown: ${game.problems}`);
    } finally {
      await close();
      await own.stop();
      fs.rmSync(dir, {recursive: true, force: true});
    }
  }
});

test('a browser without WebGL: a message saying so, and no start', async () => {
  const bare = await launch({flags: ['--disable-webgl', '--disable-webgl2']});
  try {
    const page = await bare.newPage();
    await page.setViewport(kPhone);
    const asked = [];
    page.on('request', (request) => asked.push(new URL(request.url()).pathname));
    // What the page itself asks for, as it asks.
    await page.evaluateOnNewDocument(() => {
      window.fetched = [];
      const fetch = window.fetch;
      window.fetch = function (what, ...rest) {
        window.fetched.push(String(what instanceof Request ? what.url : what));
        return fetch.call(this, what, ...rest);
      };
    });
    const game = new GamePage(page);
    await game.goto(site.url);
    await waitMessage(game, /needs WebGL, which this browser does not have or has turned off/);
    // The page says so where its start would fetch the game's files, and
    // stops there for good (the message offers only a reload): past that
    // point nothing of the game is fetched or run.
    await game.page.waitForFunction(() => document.getElementById('message').classList.contains('stopped'), {timeout: 5000});
    assert.equal(await game.value('onestroke.started'), false, 'the game did not start');
    const files = /\.(wasm|data|js)$/;
    assert.deepEqual((await game.value('window.fetched')).filter((name) => files.test(name)), [], 'nor were its files fetched');
    assert.deepEqual(await game.value('Array.from(document.scripts, (s) => s.src).filter((src) => /onestroke\.js$/.test(src))'), [],
                     'nor its program loaded');
    assert.deepEqual(asked.filter((name) => /\.(wasm|data)$/.test(name)), [], 'nor were its files fetched');
    assert.ok(game.problems.every((p) => !p.startsWith('page:')), `nothing thrown: ${game.problems}`);
  } finally {
    await bare.close();
  }
});

test('a script name that is not in the pack, or is not a name', async () => {
  {
    const {game, close} = await open(`${site.url}?script=no_such_script`);
    try {
      await waitMessage(game, /There is no script "no_such_script" in this build \(there are: .*menus/);
      await game.page.waitForFunction(() => onestroke.exitCode !== null, {timeout: 20000});
      assert.notEqual(await game.page.evaluate(() => onestroke.exitCode), 0, 'the program says it could not run it');
      assert.ok(game.problems.every((p) => !p.startsWith('page:')), `nothing thrown: ${game.problems}`);
    } finally {
      await close();
    }
  }
  {
    const {game, close} = await open(`${site.url}?script=${encodeURIComponent('../../data/prefs')}`);
    try {
      await waitMessage(game, /is not a script name/);
      assert.equal(await game.page.evaluate(() => onestroke.started), false, 'nothing ran');
    } finally {
      await close();
    }
  }
});

test('a window too small to play in says so, and the game runs on when it grows', async () => {
  // Grown to a phone's size in the same page: a change of the emulated
  // touch screen would load the page again instead.
  const grown = {width: kPhone.width, height: kPhone.height, deviceScaleFactor: 1};
  for (const viewport of [{width: 1, height: 1}, {width: 4000, height: 200}]) {
    const {game, close} = await open(site.url, {viewport});
    try {
      await waitMessage(game, /is too small to play in/);
      await game.waitMainMenu();
      const before = await game.frames();
      await game.page.setViewport(grown);
      await game.page.waitForFunction(() => document.getElementById('message').hidden, {timeout: 5000});
      // The game hears the resize, paints the larger canvas and rests again.
      await game.nextFrame(before);
      await game.settle();
      assert.equal(await game.countLog('first frame presented'), 1, 'the same run of the game goes on');
      const frames = await game.page.evaluate(() => new Promise((done) => {
        let n = 0;
        const tick = () => (++n < 10 ? requestAnimationFrame(tick) : done(n));
        requestAnimationFrame(tick);
      }));
      assert.equal(frames, 10);
      game.expectNoProblems();
    } finally {
      await close();
    }
  }
});

test('a store that cannot be opened, or is damaged: a message, and the game runs', async () => {
  const cases = [
    {name: 'no IndexedDB (private mode)',
     beforeLoad: () => Object.defineProperty(window, 'indexedDB', {get: () => { throw new DOMException('denied', 'SecurityError'); }})},
    {name: 'open fails (quota)',
     beforeLoad: () => {
       IDBFactory.prototype.open = function () {
         const request = {error: new DOMException('full', 'QuotaExceededError')};
         setTimeout(() => request.onerror && request.onerror.call(request, {target: request, preventDefault() {}}));
         return request;
       };
     }},
    // The database the data folder lives in, at its version but without the
    // table of files in it.
    {name: 'damaged store',
     beforeLoad: () => {
       const open = IDBFactory.prototype.open;
       IDBFactory.prototype.open = function (name, version) {
         const request = open.call(this, name, version);
         Object.defineProperty(request, 'onupgradeneeded', {set() {}});  // the database stays empty
         return request;
       };
     }},
  ];
  for (const c of cases) {
    const {game, close} = await open(site.url, {beforeLoad: c.beforeLoad});
    try {
      await waitMessage(game, /cannot keep your progress/);
      await game.waitMainMenu();
      assert.equal(await game.page.evaluate(() => Module.onestrokeStoreFailed), true, `${c.name}: the game is told`);
      assert.ok(game.problems.every((p) => !p.startsWith('page:')), `${c.name}: nothing thrown: ${game.problems}`);
    } finally {
      await close();
    }
  }
});

test('a store that refuses a save while playing: a message, the game plays on, and the next save keeps it all', async () => {
  const refusing = () => {
    window.refuseSaves = false;
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (window.refuseSaves) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return put.apply(this, args);
    };
  };
  // The main menu's music and effects toggles (its dump in the menus script).
  const music = [18, 28, 84, 84];
  const effects = [118, 28, 84, 84];
  const {game, close} = await open(site.url, {beforeLoad: refusing});
  try {
    await game.waitMainMenu();
    const before = await game.prefs();
    await game.value('window.refuseSaves = true');
    await game.tapRect(music);
    await game.waitLog('[error] a save could not be written');
    // Said in plain words; why, for whoever looks, in the log.
    await waitMessage(game, /progress cannot be saved in this browser right now/);
    await game.waitLog('refused the save again: The quota has been exceeded');
    const refused = await game.prefs();
    assert.notEqual(refused.sound, before.sound, 'the toggle changed the setting in the game');

    await game.value('window.refuseSaves = false');
    await game.tapRect(effects);
    await game.waitLog('takes saves again');
    await game.reload();
    await game.waitMainMenu();
    const kept = await game.prefs();
    assert.equal(kept.sound, refused.sound, 'the refused save was written with the next one');
    assert.notEqual(kept.sfx, before.sfx, 'and the next one too');
    assert.ok(game.problems.every((p) => !p.startsWith('page:')), `nothing thrown: ${game.problems}`);
  } finally {
    await close();
  }
});
