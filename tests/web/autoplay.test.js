// An autoplayed run in the page (?autoplay=N) plays a frame per animation
// frame: all along the run the page answers, gets its animation frames and
// shows what is played, and the run still ends with every level won.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const {test} = require('node:test');
const {launch, startSite, GamePage, kPhone} = require('./Browser.js');

test('an autoplayed run leaves the page live and drawing until it ends', async () => {
  const site = await startSite();
  const browser = await launch();
  try {
    // One device pixel per CSS pixel: software WebGL paints it quicker.
    const game = await GamePage.open(browser, `${site.url}?autoplay=3`, {...kPhone, deviceScaleFactor: 1});
    await game.waitLog('autoplay: level 1 won', 1, 120000);
    assert.equal(await game.value('onestroke.exitCode'), null, 'the page answers in the middle of the run');
    const framesBefore = await game.value('onestroke.frames');
    assert.equal(await game.value('new Promise((done) => requestAnimationFrame(() => done(true)))'), true,
        'the page gets animation frames in the middle of the run');
    const shots = [];
    for (const name of ['autoplay-a.png', 'autoplay-b.png']) {
      shots.push(fs.readFileSync(await game.screenshot(name)));
      await game.wait(700);
    }
    assert.notDeepEqual(shots[0], shots[1], 'the page shows the play as it goes');
    assert.ok(await game.value('onestroke.frames') > framesBefore, 'the game runs its frames meanwhile');

    await game.page.waitForFunction(() => onestroke.exitCode !== null, {timeout: 240000, polling: 250});
    assert.equal(await game.value('onestroke.exitCode'), 0, (await game.log()).join('\n'));
    assert.equal(await game.countLog('autoplay: 3 of 3 levels won'), 1);
    game.expectNoProblems();
  } finally {
    await browser.close();
    await site.stop();
  }
});
