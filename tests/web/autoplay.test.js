// An autoplayed run in the page (?autoplay=N) plays as many frames per
// animation frame as fit in a few milliseconds: all along the run the page
// answers, gets its animation frames and shows what is played, and the run
// still ends with every level won. What the page keeps does not grow with
// the run: only its last log lines, and only the latest copy of a file
// saved again and again.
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
    const game = await GamePage.open(browser, `${site.url}?autoplay=20`, {...kPhone, deviceScaleFactor: 1});
    await game.waitLog('autoplay: level 1 won', 1, 120000);
    assert.equal(await game.value('onestroke.exitCode'), null, 'the page answers in the middle of the run');
    const framesBefore = await game.value('onestroke.frames');
    assert.equal(await game.value('new Promise((done) => requestAnimationFrame(() => done(true)))'), true,
        'the page gets animation frames in the middle of the run');
    // The play moves on, and the page shows it: a picture after a few more
    // frames of the page differs (a loaded machine may give the page few
    // frames a second; a pause of the play's may show the same picture for
    // a few of them).
    const first = fs.readFileSync(await game.screenshot('autoplay-a.png'));
    let moved = false;
    for (let tries = 0, shown = await game.frames(); tries < 40 && !moved; ++tries) {
      await game.nextFrame(shown + 4);
      shown = await game.frames();
      moved = !first.equals(fs.readFileSync(await game.screenshot('autoplay-b.png')));
    }
    assert.ok(moved, 'the page shows the play as it goes');
    assert.ok(await game.value('onestroke.frames') > framesBefore, 'the game runs its frames meanwhile');

    await game.page.waitForFunction(() => onestroke.exitCode !== null, {timeout: 240000, polling: 250});
    const log = await game.log();
    assert.equal(await game.value('onestroke.exitCode'), 0, log.join('\n'));
    assert.ok(log.some((line) => line.includes('autoplay: 20 of 20 levels won in ')), log.join('\n'));

    // Twenty levels say more lines than the page keeps: the oldest went.
    const kept = await game.value('[onestroke.log.length, onestroke.logTimes.length, onestroke.logDropped]');
    assert.equal(kept[0], 200);
    assert.equal(kept[1], 200);
    assert.ok(kept[2] > 0, 'lines were dropped');
    assert.ok(!log.some((line) => line.includes('first frame presented')), 'the first lines are the ones gone');
    assert.match(log[log.length - 1], /the run ended with exit code 0/);

    // Each won level saved the preferences again, renamed over the last copy;
    // the file system's lookup table holds the one file there is.
    const copies = await game.value(`(() => {
      let count = 0;
      for (const head of FS.nameTable) for (let node = head; node; node = node.name_next) count += node.name === 'prefs.json';
      return count;
    })()`);
    assert.equal(copies, 1, 'copies of prefs.json the page still holds');
    game.expectNoProblems();
  } finally {
    await browser.close();
    await site.stop();
  }
});
