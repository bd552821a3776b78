// The site as a phone player meets it, in headless Chromium with real
// touches: the page around the game, how it loads, what it keeps when the
// browser clears its data, the controls under a thumb, the phone on its
// side, the phone's own buzz and ads that appear under a finger.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const {test, before, after} = require('node:test');
const {launch, startSite, GamePage, rectOf, centreOf, colourDistance, kPhone} = require('./Browser.js');

let site;
let where;  // screen rectangles, from the dumps
let dumps;  // every dump the scripts wrote, by file name
// Positions are in canvas units, and one device pixel per CSS pixel draws far quicker.
const kPlainPhone = {...kPhone, deviceScaleFactor: 1};
const kBackground = [23, 28, 51];  // the game's own background, (0.09, 0.11, 0.20)

before(async () => {
  site = await startSite();
  const browser = await launch();
  try {
    const run = async (name) => {
      const context = await browser.createBrowserContext();
      const game = new GamePage(await context.newPage());
      await game.page.setViewport(kPlainPhone);
      const result = await game.runScript(site.url, name);
      assert.equal(result.exitCode, 0, `${name}.script failed in the page:\n${result.log.join('\n')}`);
      await context.close();
      return result.dumps;
    };
    dumps = {...await run('menus'), ...await run('game_play')};
    where = {
      start: rectOf(dumps['mainmenu.json'], 'Canvas/PanelMain/btnStart'),
      effects: rectOf(dumps['mainmenu.json'], 'Canvas/PanelMain/ToggleSfx'),
      level1: rectOf(dumps['levelmenu-after-win.json'], 'Canvas/mainContainer/page/level1'),
      stroke: [1, 2, 3, 1].map((n) => centreOf(rectOf(dumps['failed.json'], `container/node_${n}/dot`))),
    };
  } finally {
    await browser.close();
  }
});

after(() => site && site.stop());

// The pixels of a PNG the page was shown, read in the page.
async function pixelsOf(game, png, points) {
  return game.page.evaluate(async (data, at) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    return at.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3)));
  }, png, points);
}

test("the bands around the game on a phone are the game's own background, and the manifest says so too", async () => {
  const browser = await launch();
  try {
    const game = await GamePage.open(browser, site.url, kPhone);
    await game.waitMainMenu();
    const box = await game.value('document.getElementById("canvas").getBoundingClientRect().toJSON()');
    assert.ok(box.top >= 20, `an upright phone letterboxes the game above and below (${box.top} px)`);
    const png = await game.page.screenshot({encoding: 'base64'});
    const scale = kPhone.deviceScaleFactor;
    // In the band above, in the band below, and the game's own background
    // at its top edge, inside the canvas.
    const [above, below, inside] = await pixelsOf(game, png, [
      [Math.round((kPhone.width / 2) * scale), Math.round((box.top / 2) * scale)],
      [Math.round(20 * scale), Math.round((box.bottom + (kPhone.height - box.bottom) / 2) * scale)],
      [Math.round(4 * scale), Math.round((box.top + 4) * scale)],
    ]);
    assert.ok(colourDistance(inside, kBackground) <= 3, `the game's background is ${inside}`);
    assert.ok(colourDistance(above, inside) <= 3, `the band above (${above}) is the game's (${inside})`);
    assert.ok(colourDistance(below, inside) <= 3, `the band below (${below}) is the game's (${inside})`);

    const hex = `#${kBackground.map((c) => c.toString(16).padStart(2, '0')).join('')}`;
    const manifest = JSON.parse(fs.readFileSync(path.join(process.env.ONESTROKE_SITE, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.theme_color, hex);
    assert.equal(manifest.background_color, hex);
    assert.equal(await game.value('document.querySelector("meta[name=theme-color]").content'), hex);
    game.expectNoProblems();
  } finally {
    await browser.close();
  }
});

test('the maskable icon fills its square and keeps its picture inside the safe zone', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(process.env.ONESTROKE_SITE, 'manifest.webmanifest'), 'utf8'));
  const maskable = manifest.icons.filter((icon) => (icon.purpose || '').split(' ').includes('maskable'));
  assert.ok(maskable.some((icon) => icon.sizes === '512x512'), 'a 512 px maskable icon');
  assert.ok(manifest.icons.some((icon) => !icon.purpose || icon.purpose.includes('any')), 'and a plain one beside it');
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(`${site.url}manifest.webmanifest`);
    for (const icon of maskable) {
      const size = Number(icon.sizes.split('x')[0]);
      // Every pixel outside the safe zone (the middle circle of 80 % of
      // the width) is the background: a launcher may crop any of it away.
      const outside = await page.evaluate(async (src, size) => {
        const bitmap = await createImageBitmap(await (await fetch(src)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
        const corner = Array.from(data.slice(0, 4));
        let differing = 0;
        let opaque = true;
        for (let y = 0; y < bitmap.height; ++y) {
          for (let x = 0; x < bitmap.width; ++x) {
            const i = (y * bitmap.width + x) * 4;
            if (data[i + 3] !== 255) opaque = false;
            const r = Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2);
            if (r > size * 0.4 && [0, 1, 2].some((c) => Math.abs(data[i + c] - corner[c]) > 2)) ++differing;
          }
        }
        return {width: bitmap.width, corner, differing, opaque};
      }, icon.src, size);
      assert.equal(outside.width, size, `${icon.src} is ${icon.sizes}`);
      assert.ok(outside.opaque, `${icon.src} has no transparent pixels`);
      assert.ok(colourDistance(outside.corner, kBackground) <= 2, `${icon.src}: the game's background reaches the corners`);
      assert.equal(outside.differing, 0, `${icon.src}: nothing of the picture outside the safe zone`);
    }
  } finally {
    await browser.close();
  }
});

// A GET of the site's file `name`, asking for `accept` codings.
function get(name, accept) {
  return new Promise((resolve, reject) => {
    const headers = accept === null ? {} : {'Accept-Encoding': accept};
    http.get(`${site.url}${name}`, {headers}, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({headers: response.headers, body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

test('the site is sent precompressed to a browser that takes it, and the page loads from it', async () => {
  const dir = process.env.ONESTROKE_SITE;
  const decode = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync};
  const cases = [
    {accept: 'gzip, deflate, br', coding: 'br'},
    {accept: 'gzip', coding: 'gzip'},
    {accept: 'br;q=0, gzip;q=0.5', coding: 'gzip'},
    {accept: 'identity', coding: undefined},
    {accept: null, coding: undefined},
  ];
  for (const name of ['onestroke.wasm', 'onestroke.data', 'onestroke.js', 'index.html', 'files.json']) {
    const file = fs.readFileSync(path.join(dir, name));
    for (const c of cases) {
      const {headers, body} = await get(name, c.accept);
      assert.equal(headers['content-encoding'], c.coding, `${name}, "${c.accept}"`);
      assert.equal(headers['vary'], 'Accept-Encoding', `${name}: caches keep the codings apart`);
      assert.equal(Number(headers['content-length']), body.length, `${name}, "${c.accept}": its length`);
      assert.ok((c.coding ? decode[c.coding](body) : body).equals(file), `${name}, "${c.accept}": the file itself`);
      if (c.coding === 'br') assert.ok(body.length < file.length * 0.8, `${name} shrinks (${body.length} of ${file.length})`);
    }
  }
  // Pictures are sent as they are.
  assert.equal((await get('icon-512.png', 'br')).headers['content-encoding'], undefined);
  // A file changed after the site was built is no longer its old copies.
  const changed = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'onestroke-site-'));
  try {
    for (const name of ['index.html', 'index.html.br', 'index.html.gz']) fs.copyFileSync(path.join(dir, name), path.join(changed, name));
    // Even with a timestamp older than theirs: a copy made or touched after
    // the change proves nothing.
    const earlier = new Date(Date.now() - 60000);
    fs.writeFileSync(path.join(changed, 'index.html'), '<!doctype html><title>changed</title>\n');
    fs.utimesSync(path.join(changed, 'index.html'), earlier, earlier);
    const own = await startSite(changed);
    try {
      const response = await new Promise((resolve, reject) => {
        http.get(own.url, {headers: {'Accept-Encoding': 'br, gzip'}}, (r) => {
          const chunks = [];
          r.on('data', (chunk) => chunks.push(chunk));
          r.on('end', () => resolve({headers: r.headers, body: Buffer.concat(chunks).toString()}));
        }).on('error', reject);
      });
      assert.equal(response.headers['content-encoding'], undefined, 'the changed file, not its stale copy');
      assert.match(response.body, /changed/);
    } finally {
      await own.stop();
    }
  } finally {
    fs.rmSync(changed, {recursive: true, force: true});
  }

  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport(kPlainPhone);
    const codings = {};
    page.on('response', (response) => {
      codings[path.basename(new URL(response.url()).pathname)] = response.headers()['content-encoding'];
    });
    const game = new GamePage(page);
    await game.goto(site.url);
    await game.waitMainMenu();
    assert.equal(codings['onestroke.wasm'], 'br');
    assert.equal(codings['onestroke.data'], 'br');
    game.expectNoProblems();
  } finally {
    await browser.close();
  }
});

test("the browser's data cleared in the middle of play: the levels won after it are kept, and the browser is asked to keep them", async () => {
  const browser = await launch();
  try {
    // The browser's own profile, on disk, as a player's is (a private
    // window's storage is cleared another way).
    const page = await browser.newPage();
    await page.setViewport(kPlainPhone);
    await page.evaluateOnNewDocument(() => {
      window.persistAsked = 0;
      if (navigator.storage && navigator.storage.persist) {
        const persist = navigator.storage.persist.bind(navigator.storage);
        navigator.storage.persist = () => {
          ++window.persistAsked;
          return persist();
        };
      }
    });
    const game = new GamePage(page);
    // A first visit with no level won yet: saves, but no asking.
    await game.goto(site.url);
    await game.waitMainMenu();
    await page.waitForFunction(() => onestroke.saves.done >= 1, {polling: 100});
    assert.equal(await game.value('onestroke.saves.persistAsked'), false, 'no progress, nothing to ask for');

    await game.goto(`${site.url}?autoplay=3`);
    await game.waitLog('autoplay: level 1 won', 1, 120000);
    const origin = new URL(site.url).origin;
    await (await game.cdp()).send('Storage.clearDataForOrigin', {origin, storageTypes: 'all'});
    const cleared = await game.value('onestroke.saves.done');
    await page.waitForFunction(() => onestroke.exitCode !== null, {timeout: 240000, polling: 200});
    assert.equal(await game.value('onestroke.exitCode'), 0, (await game.log()).join('\n'));
    // The last save has gone through.
    await page.waitForFunction((n) => onestroke.saves.done > n && !Module.onestrokeSyncing, {polling: 100, timeout: 30000}, cleared)
        .catch(async () => assert.fail(`the saves after the clearing never ended: ${JSON.stringify(await game.value('onestroke.saves'))}`));
    const storeLines = async () => (await game.log()).filter((line) => /storage/.test(line)).join('\n');
    assert.equal(await game.value('onestroke.saves.failed'), 0, `no save was lost:\n${await storeLines()}`);
    assert.equal(await game.value('onestroke.saves.persistAsked'), true, 'asked once a level was won');
    assert.ok(await game.value('window.persistAsked') <= 1, 'and only once');
    assert.ok(!(await game.log()).some((line) => line.includes('a save could not be written')), 'the player was told nothing');

    await game.goto(site.url);
    await game.waitMainMenu();
    const prefs = await game.prefs();
    assert.equal(prefs.levelPassed, 3, 'the three levels are kept, the two after the clearing too');
    assert.ok(prefs.levelStar_1 >= 1 && prefs.levelStar_2 >= 1, 'with their stars');
  } finally {
    await browser.close();
  }
});

test('every control takes a thumb: at least 44 CSS px of touch area on an upright phone, none over another', async () => {
  // The canvas spans the phone's width: a canvas pixel is width / 480 CSS px.
  const css = kPhone.width / 480;
  const kThumbCss = 44;
  const small = [];
  const overlapping = [];
  const wanted = ['mainmenu.json', 'levelmenu-after-win.json', 'failed.json', 'won.json'];
  for (const name of wanted) {
    const dump = dumps[name];
    assert.ok(dump, `the scripts wrote ${name}`);
    const controls = dump.objects.filter((o) => o.active && o.interactable && o.touch);
    assert.ok(controls.length >= 3, `${name} has controls (${controls.length})`);
    for (const control of controls) {
      const [, , w, h] = control.touch;
      // The page dots share one row, 26 of them: each takes its place in it.
      if (/\/dot_[0-9]+\//.test(control.path)) continue;
      // The banner is the ad network's standard size; an ad that takes
      // presses beyond its picture is what ad networks forbid.
      if (control.path === 'DeviceLayer/BannerAd') continue;
      if (w * css < kThumbCss || h * css < kThumbCss) {
        small.push(`${name}: ${control.path} ${(w * css).toFixed(1)} x ${(h * css).toFixed(1)}`);
      }
    }
    // Grown areas must not take a neighbour's presses.
    for (let i = 0; i < controls.length; ++i) {
      for (let j = i + 1; j < controls.length; ++j) {
        const [a, b] = [controls[i], controls[j]];
        if (a.path.startsWith(`${b.path}/`) || b.path.startsWith(`${a.path}/`)) continue;
        const [ax, ay, aw, ah] = a.touch;
        const [bx, by, bw, bh] = b.touch;
        const overlap = Math.min(ax + aw, bx + bw) - Math.max(ax, bx) > 0.5 && Math.min(ay + ah, by + bh) - Math.max(ay, by) > 0.5;
        // Only areas wider than their pictures count: pictures that lie
        // over each other are the scene's own layout (a panel over the board).
        const grown = (o) => o.touch[2] > o.screen[2] + 0.5 || o.touch[3] > o.screen[3] + 0.5;
        if (overlap && (grown(a) || grown(b))) overlapping.push(`${name}: ${a.path} and ${b.path}`);
      }
    }
  }
  assert.deepEqual(small, [], 'controls smaller than a thumb');
  assert.deepEqual(overlapping, [], 'touch areas over a neighbour');

  // The measure holds on the page: a press just inside the level select's
  // Back area, outside its picture, is taken by it.
  const browser = await launch();
  try {
    const game = await GamePage.open(browser, site.url, kPlainPhone);
    await game.waitMainMenu();
    await game.tapRect(where.start);
    await game.settle();
    const back = dumps['levelmenu-after-win.json'].objects.find((o) => o.active && o.path.endsWith('/btnBack'));
    assert.ok(back.touch[3] > back.screen[3], 'Back takes more than its picture');
    const edge = back.touch[1] + 1.5;
    assert.ok(edge < back.screen[1], 'the press lies outside the picture');
    await game.tap(back.touch[0] + back.touch[2] / 2, edge);
    // The main menu's second start of this visit counts its house ads.
    await game.waitLog('에이디카운트 0');
  } finally {
    await browser.close();
  }
});

test('a phone on its side asks to be turned upright over the paused game; tablets and desktops keep the letterbox', async () => {
  const browser = await launch();
  try {
    const turnShown = (game) => game.value('!document.getElementById("turn").hidden');
    const cases = [
      {name: 'a tablet on its side', viewport: {width: 1024, height: 768, deviceScaleFactor: 1, isMobile: true, hasTouch: true}},
      {name: 'a desktop window', viewport: {width: 1000, height: 500, deviceScaleFactor: 1}},
    ];
    for (const c of cases) {
      const game = await GamePage.open(browser, site.url, c.viewport);
      await game.waitMainMenu();
      assert.equal(await turnShown(game), false, `${c.name}: the game, letterboxed`);
      await game.page.close();
    }

    const game = await GamePage.open(browser, site.url, {...kPlainPhone, width: 844, height: 390});
    await game.waitLog('paused: the phone is held on its side');
    assert.equal(await turnShown(game), true, 'started on its side: asked to turn');
    assert.match(await game.value('document.getElementById("turn").textContent'), /Turn your phone upright/);
    await game.page.setViewport(kPlainPhone);
    await game.waitLog('resumed');
    await game.waitMainMenu();
    assert.equal(await turnShown(game), false, 'upright: the game');

    // Turned in the middle of a level: the level clock stands still while
    // the phone is on its side, and a touch there reaches nothing.
    await game.tapRect(where.start);
    await game.settle();
    const entered = await game.value('performance.now()');
    await game.tapRect(where.level1);
    await game.waitLog('board of level 1:');
    await game.settle();
    await game.page.setViewport({...kPlainPhone, width: 844, height: 390});
    // How long it stays on its side is what the test puts the game through,
    // on the page's clock from the game's own line saying it paused: longer
    // than the second the level clock may be off by, so a clock that ran
    // meanwhile shows. What counts is from that line to the one saying it
    // resumed.
    const kSidewaysMs = 6000;
    const turned = await game.lineTime('paused: the phone is held on its side', 2);
    await game.wait(Math.max(0, turned + kSidewaysMs - await game.value('performance.now()')));
    await game.page.setViewport(kPlainPhone);
    const away = await game.lineTime('resumed', 2) - turned;
    await game.stroke(where.stroke);
    const played = (await game.lineTime('이김') - entered - away) / 1000;
    await game.settle();  // the win's save is written
    const used = 120 - (await game.prefs()).levelScore_0;
    assert.ok(used >= 1 && used <= Math.ceil(played) + 1,
              `the clock ran ${used} s of ${played.toFixed(1)} s played upright and ${(away / 1000).toFixed(1)} s on its side`);
    game.expectNoProblems();
  } finally {
    await browser.close();
  }
});

test("the phone itself buzzes for each link and the win, whatever the sound switches say", async () => {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport(kPlainPhone);
    await page.evaluateOnNewDocument(() => {
      window.buzzes = [];
      navigator.vibrate = (pattern) => {
        window.buzzes.push(pattern);
        return true;
      };
    });
    const game = new GamePage(page);
    await game.goto(site.url);
    await game.waitMainMenu();
    await game.tapRect(where.effects);  // sound effects off
    await game.settle();
    await game.tapRect(where.start);
    await game.settle();
    await game.tapRect(where.level1);
    await game.waitLog('board of level 1:');
    await game.settle();
    await game.stroke(where.stroke);
    await game.waitLog('이김');
    await game.settle();  // the win's save is written
    // Level 1 is a triangle: three links, then the win.
    assert.deepEqual(await game.value('window.buzzes'), [30, 30, 30, 100]);
    game.expectNoProblems();
  } finally {
    await browser.close();
  }
});

// In the page, before its scripts run: the game's clock (seconds) at each
// frame that took the start of a touch, in pressClocks; and, in the frame
// right after the one in which the menu says it opens the house ad, a touch
// on its picture (at canvas point `at`), with the game's clock of that frame
// in adShownClock. The page runs its frames one after another, so the first
// frame to end after a touch has come is the one that took it.
function watchAdPresses(at) {
  window.pressClocks = [];
  window.adShownClock = null;
  let pressed = false;
  let early = null;  // the early touch: 'down' once pressed, 'up' once lifted
  window.addEventListener('touchstart', () => { pressed = true; }, {capture: true});
  const send = (type) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const x = box.left + (at.x * box.width) / 480;
    const y = box.top + (at.y * box.height) / 800;
    const touch = new Touch({identifier: 7, target: canvas, clientX: x, clientY: y, radiusX: 4, radiusY: 4, force: 1});
    const held = type === 'touchend' ? [] : [touch];
    canvas.dispatchEvent(new TouchEvent(type, {touches: held, targetTouches: held, changedTouches: [touch],
                                               bubbles: true, cancelable: true}));
  };
  const frameEnded = (page) => {
    if (pressed) {
      pressed = false;
      window.pressClocks.push(Module.onestrokeClock);
      // Lifted once the game has taken the press, after this frame.
      if (early === 'down') {
        early = 'up';
        queueMicrotask(() => send('touchend'));
      }
    }
    if (early === null && page.log.some((line) => line.includes('에이디카운트 3'))) {
      early = 'down';
      window.adShownClock = Module.onestrokeClock;
      queueMicrotask(() => send('touchstart'));
    }
  };
  // The page counts its frames as each ends.
  let page;
  Object.defineProperty(window, 'onestroke', {configurable: true, get: () => page, set(value) {
    page = value;
    let frames = value.frames;
    Object.defineProperty(value, 'frames', {enumerable: true, get: () => frames, set(count) {
      frames = count;
      frameEnded(value);
    }});
  }});
}

test('the house ad that opens with the menu takes no tap in its first half second', async () => {
  const browser = await launch();
  try {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(kPlainPhone);
    const picture = {x: 240, y: 385};  // the middle of the screen
    await page.evaluateOnNewDocument(watchAdPresses, picture);
    const game = new GamePage(page);
    await game.goto(site.url);
    await game.waitMainMenu();
    // The fifth start shows it: the count as a player has it by then.
    await game.value(`(async () => {
      const prefs = JSON.parse(new TextDecoder().decode(FS.readFile('/data/prefs.json')));
      prefs.myAdCount = 3;
      FS.writeFile('/data/prefs.json', JSON.stringify(prefs));
      await new Promise((done) => FS.syncfs(false, done));
    })()`);
    await game.reload();
    await game.waitLog('에이디카운트 3');
    // Touched in the frame after it opened, by the game's clock within its
    // first half second however slowly the machine runs.
    await game.until(() => game.value('pressClocks.length >= 1'), () => 'the early touch was not taken');
    await game.settle();
    const shown = await game.value('adShownClock');
    const early = (await game.value('pressClocks[0]')) - shown;
    assert.ok(early < 0.5, `the early touch came ${early.toFixed(3)} s after the ad opened`);
    assert.equal(await game.countLog('opening link:'), 0, 'the early tap opened nothing');

    // Tapped again and again: by the game's clock, each tap in the first
    // half second opens nothing, and the first after it the store page.
    for (let tap = 1; ; ++tap) {
      await game.tap(picture.x, picture.y);
      // The release has been taken: what it opens is said by now, or the
      // game rests without having opened anything.
      await game.until(async () => (await game.countLog('opening link:')) > 0 || game.value('Module.onestrokeResting === true'),
                       () => 'the tap neither opened a link nor let the game rest');
      const after = (await game.value(`pressClocks[${tap}]`)) - shown;
      const opened = await game.countLog('opening link:');
      if (after < 0.5) {
        assert.equal(opened, 0, `a tap ${after.toFixed(3)} s after the ad opened opened nothing`);
        assert.ok(tap < 50, 'the taps took no time on the game\'s clock');
        continue;
      }
      assert.equal(opened, 1, `a tap ${after.toFixed(3)} s after the ad opened opens the store page`);
      await game.waitLog('opening link: https://play.google.com/store/apps/details?id=');
      break;
    }
    await context.close();
  } finally {
    await browser.close();
  }
});
