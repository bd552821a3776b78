// The browser build played as a player plays it: real touches and mouse
// moves through the DevTools protocol, on the site served on 127.0.0.1.
// Where things are on the screen comes from the game's own dumps, taken by
// the packed e2e scripts run in the page.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {launch, startSite, GamePage, watchCallbacks, rectOf, centreOf, colourDistance, kPhone, kDesktop} = require('./Browser.js');

let site;
let where;  // screen rectangles, from the dumps
// Where the screen's sharpness is not what is looked at: positions are in
// canvas units, and one device pixel per CSS pixel draws far quicker.
const kPlainPhone = {...kPhone, deviceScaleFactor: 1};

before(async () => {
  site = await startSite();
  const browser = await launch();
  try {
    // Each script on a first visit: storage of its own.
    const run = async (name, options) => {
      const context = await browser.createBrowserContext();
      const game = new GamePage(await context.newPage());
      await game.page.setViewport(kPlainPhone);
      const result = await game.runScript(site.url, name, options);
      assert.equal(result.exitCode, 0, `${name}.script failed in the page:\n${result.log.join('\n')}`);
      await context.close();
      return result;
    };
    const menus = await run('menus');
    const play = await run('game_play', {shown: 'stroke-held.png'});
    // Its last frames changed only the line that follows the finger, and the
    // page was shown only those parts: it must show the whole frame.
    assert.ok(play.log.some((line) => line.includes('shows what changed')), 'frames are shown by what changed');
    assert.ok(play.shown, 'the page was read when the held stroke was painted');
    assert.equal(play.shown.differing, 0, `the page shows the held stroke as painted (${JSON.stringify(play.shown)})`);
    const levels = menus.dumps['levelmenu-after-win.json'];
    const board = play.dumps['failed.json'];
    where = {
      start: rectOf(menus.dumps['mainmenu.json'], 'Canvas/PanelMain/btnStart'),
      music: rectOf(menus.dumps['mainmenu.json'], 'Canvas/PanelMain/ToggleMusic'),
      effects: rectOf(menus.dumps['mainmenu.json'], 'Canvas/PanelMain/ToggleSfx'),
      level1: rectOf(levels, 'Canvas/mainContainer/page/level1'),
      // The first star: a slow stroke may earn only one.
      level1Star: rectOf(levels, 'Canvas/mainContainer/page/level1/star1'),
      level2Lock: rectOf(levels, 'Canvas/mainContainer/page/level2/lock'),
      levelClock: rectOf(board, 'Canvas/timeTxt'),
      // Level 1 is a triangle; its one stroke goes round it.
      stroke: [1, 2, 3, 1].map((n) => centreOf(rectOf(board, `container/node_${n}/dot`))),
    };
  } finally {
    await browser.close();
  }
});

after(() => site && site.stop());

function audioState(game) {
  return game.value('(window.Module && Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : "none"');
}

// How loud the game sounds from now: the root mean square of the last
// samples it handed the speakers, through an analyser put beside them, once
// the speakers have played a whole window of the analyser after everything
// the game handed them before this call. That is waited for on the sound's
// own clock, which runs only as the speakers take samples.
async function loudness(game) {
  const heardBy = await game.value(`(() => {
    const audio = Module.SDL2;
    const processor = audio.audio.scriptProcessorNode;
    if (!window.speakerTap) {
      window.speakerTap = audio.audioContext.createAnalyser();
      processor.connect(window.speakerTap);
    }
    // The game's samples reach the speakers a buffer or two of the
    // processor after it hands them over.
    return audio.audioContext.currentTime +
        (2 * processor.bufferSize + window.speakerTap.fftSize) / audio.audioContext.sampleRate;
  })()`);
  await game.until(() => game.value(`Module.SDL2.audioContext.currentTime >= ${heardBy}`),
                   async () => `the speakers took no samples (the sound is ${await audioState(game)})`);
  return game.value(`(() => {
    const samples = new Float32Array(window.speakerTap.fftSize);
    window.speakerTap.getFloatTimeDomainData(samples);
    return Math.sqrt(samples.reduce((sum, v) => sum + v * v, 0) / samples.length);
  })()`);
}
const kAudible = 0.01;

// The main menu, the level select, level 1 drawn in one stroke, the win
// panel; then a reload finds level 1's stars and level 2 open. `look` runs
// in the level select the first time.
async function firstLevel(game, by, {look} = {}) {
  await game.screenshot(`${by}-mainmenu.png`);
  await game.tapRect(where.start, by);
  await game.settle();
  await game.screenshot(`${by}-levelmenu-first.png`);
  const fresh = {star: await game.meanColour(where.level1Star), lock: await game.meanColour(where.level2Lock)};
  if (look) await look();

  await game.tapRect(where.level1, by);
  await game.waitLog('board of level 1:');
  await game.settle();
  await game.stroke(where.stroke, {
    by,
    onPoint: async (i) => {
      if (i === 2) await game.screenshot(`${by}-stroke-mid.png`);
    },
  });
  await game.waitLog('이김');
  // The win panel's slide over and its frame's save written.
  await game.settle();
  await game.screenshot(`${by}-won.png`);

  await game.reload();
  await game.waitMainMenu();
  const saved = await game.page.evaluate(() => JSON.parse(new TextDecoder().decode(FS.readFile('/data/prefs.json'))));
  assert.equal(saved.levelPassed, 1, 'the passed level was kept in the browser');
  assert.ok(saved.levelStar_0 >= 1, `level 1's stars were kept (${saved.levelStar_0})`);
  await game.tapRect(where.start, by);
  await game.settle();
  await game.screenshot(`${by}-levelmenu-after-reload.png`);
  assert.ok(colourDistance(await game.meanColour(where.level1Star), fresh.star) > 40, "level 1's stars show");
  assert.ok(colourDistance(await game.meanColour(where.level2Lock), fresh.lock) > 40, "level 2's lock is gone");
}

test('by touch on a phone: the first level won and kept; the back button; sound after the first touch', async () => {
  const browser = await launch();
  try {
    const game = await GamePage.open(browser, site.url, kPhone);
    await game.waitMainMenu();
    const box = await game.value(`(() => {
      const canvas = document.getElementById('canvas');
      const r = canvas.getBoundingClientRect();
      return {width: r.width, height: r.height, pixels: canvas.width, scroll: document.scrollingElement.scrollHeight};
    })()`);
    assert.equal(box.width, kPhone.width, 'an upright phone: the canvas spans the width');
    assert.ok(Math.abs(box.height - (box.width * 800) / 480) <= 1, 'and keeps the 480 x 800 shape');
    assert.ok(Math.abs(box.pixels - box.width * kPhone.deviceScaleFactor) <= 3, 'one canvas pixel per device pixel');
    assert.ok(box.scroll <= kPhone.height, 'the page does not scroll');
    assert.notEqual(await audioState(game), 'running', 'no sound before a touch');
    const mainMenuLook = await game.meanColour(where.level1);
    await firstLevel(game, 'touch', {
      look: async () => {
        assert.equal(await audioState(game), 'running', 'sound runs after the first touch');
        // The browser's back button is the phone's back key: the level
        // select hears it (and logs its scene's name), and the main menu's
        // plain background shows again where level 1's box was.
        assert.ok(colourDistance(await game.meanColour(where.level1), mainMenuLook) > 40, "level 1's box shows");
        const backKeys = await game.countLog('[info] LevelMenu');
        await game.page.goBack();
        await game.waitLog('[info] LevelMenu', backKeys + 1, 10000);
        await game.settle();
        assert.equal(new URL(game.page.url()).pathname, '/', 'still in the game');
        await game.screenshot('touch-back-to-mainmenu.png');
        assert.ok(colourDistance(await game.meanColour(where.level1), mainMenuLook) < 15, 'the main menu is back');
        await game.tapRect(where.start, 'touch');
        await game.settle();
      },
    });
    game.expectNoProblems();
  } finally {
    await browser.close();
  }
});

test('by mouse in a wide window: the first level won and kept', async () => {
  const browser = await launch();
  try {
    const game = await GamePage.open(browser, site.url, kDesktop);
    await game.waitMainMenu();
    const box = await game.page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
    assert.equal(box.height, kDesktop.height, 'a wide window: the canvas spans the height');
    assert.ok(Math.abs(box.left - (kDesktop.width - box.width) / 2) <= 1, 'centred between bars');
    await firstLevel(game, 'mouse');
    game.expectNoProblems();
  } finally {
    await browser.close();
  }
});

// In the page: the times in the next `ms` at which the canvas rectangle
// `rect` (canvas units) showed something else, looked at every 20 ms.
async function changesOf(rect, ms) {
  const canvas = document.getElementById('canvas');
  const [x, y, w, h] = [rect[0] * canvas.width / 480, rect[1] * canvas.height / 800,
                        rect[2] * canvas.width / 480, rect[3] * canvas.height / 800];
  const copy = new OffscreenCanvas(Math.ceil(w), Math.ceil(h)).getContext('2d', {willReadFrequently: true});
  const changes = [];
  let last = null;
  for (const until = performance.now() + ms; performance.now() < until;) {
    copy.drawImage(canvas, x, y, w, h, 0, 0, Math.ceil(w), Math.ceil(h));
    const now = copy.getImageData(0, 0, Math.ceil(w), Math.ceil(h)).data.join();
    if (last !== null && now !== last) changes.push(performance.now());
    last = now;
    await new Promise((done) => setTimeout(done, 20));
  }
  return changes;
}

test('a resting page runs no animation frames, answers a touch at once and keeps its clock on time', async () => {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport(kPlainPhone);
    await page.evaluateOnNewDocument(watchCallbacks);
    const game = new GamePage(page);
    await game.goto(site.url);
    await game.waitMainMenu();

    const count = (seen, kind) => seen.entries.filter(([k]) => k === kind).length;
    // A rate, over a span of the page's own clock: the span is what is
    // measured, not a guess at how long something takes.
    const idle = await game.callbacksDuring(() => game.wait(1500));
    assert.equal(count(idle, 'frame'), 0, 'no animation frame while the main menu rests');
    // Nothing on it is timed: it rests until input. The music's host, which
    // looks at its sounds ten times a second, has none to recycle.
    const wakes = count(idle, 'timer') / (idle.ms / 1000);
    assert.ok(wakes <= 1, `${wakes.toFixed(1)} wakes a second`);

    // The touch on Start asks for the display's next frame while it is
    // still being handled, and the fade to the level select plays, to its rest.
    const pressed = await game.callbacksDuring(async () => {
      await game.tapRect(where.start);
      await game.settle();
    });
    const at = pressed.entries.findIndex(([k]) => k === 'press');
    assert.ok(at >= 0, 'the page saw the touch');
    assert.equal(pressed.entries[at + 1] && pressed.entries[at + 1][0], 'frame asked', 'the touch asks for a frame at once');
    assert.ok(count(pressed, 'frame') > 5, `the fade plays on animation frames (${count(pressed, 'frame')})`);

    // Level 1 at rest: its clock still counts down once a second.
    await game.goto(`${site.url}?play=1`);
    await game.waitLog('board of level 1:');
    await game.settle();
    const ticks = await page.evaluate(changesOf, where.levelClock, 3600);
    assert.ok(ticks.length >= 3, `the level clock changed ${ticks.length} times in 3.6 s`);
    for (let i = 1; i < ticks.length; ++i) {
      const second = ticks[i] - ticks[i - 1];
      // A busy machine may hold a timer back a little, never bring it forward.
      assert.ok(second >= 900 && second <= 1400, `a second of the level clock took ${Math.round(second)} ms`);
    }
    game.expectNoProblems();
  } finally {
    await browser.close();
  }
});

// A quick finger, or a page busy elsewhere, may hand the game a press, its
// moves and the release all between two of its frames: the stroke still
// takes every node the finger went through.
test('a press, moves and a release between two frames draw the stroke they went through', async () => {
  const browser = await launch();
  try {
    const game = await GamePage.open(browser, `${site.url}?play=1`, kPlainPhone);
    await game.waitLog('board of level 1:');
    await game.settle();  // the board's reveal takes no touch
    const points = [];
    for (const {x, y} of where.stroke) points.push(await game.toPage(x, y));
    // One task of the page's own: no frame can run between these.
    await game.page.evaluate((way) => {
      const canvas = document.getElementById('canvas');
      const send = (type, at) => {
        const touch = new Touch({identifier: 1, target: canvas, clientX: at.x, clientY: at.y, radiusX: 4, radiusY: 4, force: 1});
        const held = type === 'touchend' ? [] : [touch];
        canvas.dispatchEvent(new TouchEvent(type, {touches: held, targetTouches: held, changedTouches: [touch],
                                                   bubbles: true, cancelable: true}));
      };
      send('touchstart', way[0]);
      for (const at of way.slice(1)) send('touchmove', at);
      send('touchend', way[way.length - 1]);
    }, points);
    await game.waitLog('이김');
    assert.equal(await game.countLog('으하하1'), where.stroke.length - 1, 'each link travelled once');
    assert.equal(await game.countLog('으하하2'), 0, 'no link twice');
    game.expectNoProblems();
  } finally {
    await browser.close();
  }
});

test('offline, a reload starts the game from what the service worker kept', async () => {
  const own = await startSite();
  const browser = await launch();
  try {
    const game = await GamePage.open(browser, own.url, kPlainPhone);
    await game.waitMainMenu();
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
    await own.stop();
    await game.reload();
    await game.waitMainMenu();  // the page's log starts afresh with the reload
    await game.screenshot('offline-mainmenu.png');
    game.expectNoProblems();
  } finally {
    await browser.close();
  }
});

test('a hidden or unfocused tab pauses the game, its clock and its sound; back, it goes on', async () => {
  const browser = await launch();
  try {
    const game = await GamePage.open(browser, site.url, kPlainPhone);
    await game.waitMainMenu();
    await game.tapRect(where.start);
    await game.settle();
    assert.ok(await loudness(game) > kAudible, 'the music plays');
    const entered = await game.value('performance.now()');
    await game.tapRect(where.level1);
    await game.waitLog('board of level 1:');
    await game.settle();

    // Away twice: another tab in front (this one hidden), then the page
    // behind another window (its focus gone). How long it is away is what
    // the test puts the game through, on the page's clock from the game's
    // own line saying it paused: longer than the second the level clock may
    // be off by, so a clock that ran meanwhile shows. What counts as away
    // is from that line to the one saying it resumed.
    const kAwayMs = 5000;
    let away = 0;
    const other = await browser.newPage();
    const goAway = [
      {leave: () => other.bringToFront(), back: () => game.page.bringToFront()},
      {leave: () => game.value('window.dispatchEvent(new FocusEvent("blur"))'),
       back: () => game.value('window.dispatchEvent(new FocusEvent("focus"))')},
    ];
    for (const [i, way] of goAway.entries()) {
      await way.leave();
      const pausedAt = await game.lineTime('paused: the game is out of sight', i + 1);
      assert.ok(await loudness(game) <= kAudible / 10, `away (${i + 1}): no sound`);
      await game.wait(Math.max(0, pausedAt + kAwayMs - await game.value('performance.now()')));
      await way.back();
      away += await game.lineTime('resumed', i + 1) - pausedAt;
      assert.ok(await loudness(game) > kAudible, `back (${i + 1}): the music plays again`);
    }
    await other.close();

    await game.stroke(where.stroke);
    const played = (await game.lineTime('이김', 1) - entered - away) / 1000;
    await game.settle();  // the win's save is written
    // The level clock counts down from 120 a second at a time; the time
    // away is not on it.
    const used = 120 - (await game.prefs()).levelScore_0;
    assert.ok(used >= 1 && used <= Math.ceil(played) + 1,
              `the clock ran ${used} s of ${played.toFixed(1)} s played and ${(away / 1000).toFixed(1)} s away`);
    game.expectNoProblems();
  } finally {
    await browser.close();
  }
});

test('a second tab waits while the first plays, then starts on what the first saved', async () => {
  const browser = await launch();
  try {
    const first = await GamePage.open(browser, site.url, kPlainPhone);
    await first.waitMainMenu();
    const second = await GamePage.open(browser, site.url, kPlainPhone);
    await second.page.waitForFunction(() => {
      const box = document.getElementById('message');
      return !box.hidden && /already open in another tab/.test(box.textContent);
    }, {timeout: 20000, polling: 100});
    // The second tab starts only once the browser hands it the lock the
    // first one holds: its request waiting behind the first one's hold is
    // the point past which nothing of it runs until the first one goes.
    const locks = await second.value('navigator.locks.query()');
    const ours = (list) => list.filter((lock) => lock.name === 'onestroke: the saved data').length;
    assert.deepEqual([ours(locks.held), ours(locks.pending)], [1, 1], `one tab holds the lock, one waits (${JSON.stringify(locks)})`);
    assert.equal(await second.value('onestroke.started'), false, 'the second tab does not start');

    await first.page.bringToFront();
    await first.waitLog('resumed');
    const effectsBefore = (await first.prefs()).sfx;
    await first.tapRect(where.effects);
    const fromFirst = await first.waitSaved((prefs) => prefs.sfx !== effectsBefore);
    assert.ok('sfx' in fromFirst, 'the first tab saved its effects switch');
    first.expectNoProblems();
    await first.page.close();

    await second.page.bringToFront();
    await second.waitMainMenu();
    assert.equal((await second.prefs()).sfx, fromFirst.sfx, 'the second tab starts on the first one\'s save');
    const musicBefore = (await second.prefs()).sound;
    await second.tapRect(where.music);
    await second.waitSaved((prefs) => prefs.sound !== musicBefore);
    await second.reload();
    await second.waitMainMenu();
    const kept = await second.prefs();
    assert.equal(kept.sfx, fromFirst.sfx, 'what the first tab saved is kept');
    assert.ok('sound' in kept, 'beside what the second one saved');
    second.expectNoProblems();
  } finally {
    await browser.close();
  }
});

// A build of the site made from another: the same program with one packed
// file changed, put together by the site's own tool, as a new release is.
function newBuild(from, to) {
  const inputs = fs.mkdtempSync(path.join(os.tmpdir(), 'onestroke-build-'));
  const made = new Set(['index.html', 'shell.js', 'sw.js', 'manifest.webmanifest', 'files.json']);
  const files = fs.readdirSync(from).filter((name) => !made.has(name));
  for (const name of files) fs.copyFileSync(path.join(from, name), path.join(inputs, name));
  // A comment of a packed script: the game runs the same.
  const data = fs.readFileSync(path.join(inputs, 'onestroke.data'));
  const at = data.indexOf("# A player's way");
  assert.ok(at >= 0, 'the packed menus script is in the data');
  data.write('# a', at);
  fs.writeFileSync(path.join(inputs, 'onestroke.data'), data);
  const pageDir = path.join(__dirname, '../../web');
  require('node:child_process').execFileSync(process.execPath, [
    path.join(pageDir, 'make-site.js'), to, 'onestroke', pageDir, ...files.map((name) => path.join(inputs, name)),
  ], {stdio: 'pipe'});
  fs.rmSync(inputs, {recursive: true, force: true});
  return JSON.parse(fs.readFileSync(path.join(to, 'files.json'), 'utf8')).version;
}

// What the page runs: its build and the first line of the packed menus script.
async function running(game) {
  return game.until(async () => {
    try {
      return await game.value(`(async () => window.onestroke && onestroke.started ? {
          build: onestroke.build,
          script: new TextDecoder().decode(FS.readFile('/assets/scripts/menus.script')).split('\\n')[0],
          caches: await caches.keys(),
        } : null)()`);
    } catch (error) {
      return null;  // the page started again meanwhile
    }
  }, () => 'the game did not start', 60000);
}

test('a new build of the site replaces the kept one on the next visit', async () => {
  const dirs = ['a', 'b'].map(() => fs.mkdtempSync(path.join(os.tmpdir(), 'onestroke-site-')));
  fs.cpSync(process.env.ONESTROKE_SITE, dirs[0], {recursive: true});
  const builds = [JSON.parse(fs.readFileSync(path.join(dirs[0], 'files.json'), 'utf8')).version];
  builds.push(newBuild(dirs[0], dirs[1]));
  assert.notEqual(builds[0], builds[1]);
  let own = await startSite(dirs[0]);
  const browser = await launch();
  try {
    const game = await GamePage.open(browser, own.url, kPlainPhone);
    await game.waitMainMenu();
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
    const first = await running(game);
    assert.equal(first.build, builds[0]);
    assert.match(first.script, /^# A player's way/);
    const effectsBefore = (await game.prefs()).sfx;
    await game.tapRect(where.effects);
    const saved = await game.waitSaved((prefs) => prefs.sfx !== effectsBefore);
    game.expectNoProblems();
    await game.page.close();

    await own.stop();
    own = await startSite(dirs[1], own.port);
    const again = await GamePage.open(browser, own.url, kPlainPhone);
    const second = await running(again);
    assert.equal(second.build, builds[1], 'the new build runs');
    assert.match(second.script, /^# a player's way/, 'on its own files');
    assert.deepEqual(second.caches.filter((name) => name.startsWith('onestroke ')).map((name) => name.split(' ').pop()),
                     [builds[1]], 'only the new build is kept');
    await again.waitMainMenu();
    assert.equal((await again.prefs()).sfx, saved.sfx, 'the saved data stays');
    again.expectNoProblems();
  } finally {
    await browser.close();
    await own.stop();
    for (const dir of dirs) fs.rmSync(dir, {recursive: true, force: true});
  }
});
