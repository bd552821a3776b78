// The browser build played as a player plays it: real touches and mouse
// moves through the DevTools protocol, on the site served on 127.0.0.1.
// Where things are on the screen comes from the game's own dumps, taken by
// the packed e2e scripts run in the page.
'use strict';
const assert = require('node:assert/strict');
const {test, before, after} = require('node:test');
const {launch, startSite, GamePage, rectOf, centreOf, colourDistance, kPhone, kDesktop} = require('./Browser.js');

let site;
let where;  // screen rectangles, from the dumps

before(async () => {
  site = await startSite();
  const browser = await launch();
  try {
    // Each script on a first visit: storage of its own. The dumps are in
    // canvas units, so one device pixel per CSS pixel serves and draws quicker.
    const run = async (name, options) => {
      const context = await browser.createBrowserContext();
      const game = new GamePage(await context.newPage());
      await game.page.setViewport({...kPhone, deviceScaleFactor: 1});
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
      level1: rectOf(levels, 'Canvas/mainContainer/page/level1'),
      // The first star: a slow stroke may earn only one.
      level1Star: rectOf(levels, 'Canvas/mainContainer/page/level1/star1'),
      level2Lock: rectOf(levels, 'Canvas/mainContainer/page/level2/lock'),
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

// The main menu, the level select, level 1 drawn in one stroke, the win
// panel; then a reload finds level 1's stars and level 2 open. `look` runs
// in the level select the first time.
async function firstLevel(game, by, {look} = {}) {
  await game.screenshot(`${by}-mainmenu.png`);
  await game.tapRect(where.start, by);
  await game.wait(2200);
  await game.screenshot(`${by}-levelmenu-first.png`);
  const fresh = {star: await game.meanColour(where.level1Star), lock: await game.meanColour(where.level2Lock)};
  if (look) await look();

  await game.tapRect(where.level1, by);
  await game.waitLog('board of level 1:');
  await game.wait(1200);
  await game.stroke(where.stroke, {
    by,
    onPoint: async (i) => {
      if (i === 2) await game.screenshot(`${by}-stroke-mid.png`);
    },
  });
  await game.waitLog('이김');
  await game.wait(1300);
  await game.screenshot(`${by}-won.png`);
  await game.wait(300);  // the frame that writes the save has ended

  await game.reload();
  await game.waitMainMenu();
  const saved = await game.page.evaluate(() => JSON.parse(new TextDecoder().decode(FS.readFile('/data/prefs.json'))));
  assert.equal(saved.levelPassed, 1, 'the passed level was kept in the browser');
  assert.ok(saved.levelStar_0 >= 1, `level 1's stars were kept (${saved.levelStar_0})`);
  await game.tapRect(where.start, by);
  await game.wait(2200);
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
        await game.wait(1500);
        assert.equal(new URL(game.page.url()).pathname, '/', 'still in the game');
        await game.screenshot('touch-back-to-mainmenu.png');
        assert.ok(colourDistance(await game.meanColour(where.level1), mainMenuLook) < 15, 'the main menu is back');
        await game.tapRect(where.start, 'touch');
        await game.wait(2200);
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

test('offline, a reload starts the game from what the service worker kept', async () => {
  const own = await startSite();
  const browser = await launch();
  try {
    const game = await GamePage.open(browser, own.url, kPhone);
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
