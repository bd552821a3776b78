// One leaderboard server shared by the browser and the desktop: the site as
// `make serve` serves it (the server's paths on the site's own address), a
// player in headless Chromium and a player of the desktop build. Each wins
// level 1 and sees the other on the board; a result won while the server is
// down waits in the browser and is on the board once the server is back.
'use strict';
const assert = require('node:assert/strict');
const {spawn} = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {launch, startSite, GamePage, rectOf, centreOf, kPhone} = require('./Browser.js');
const {startGameServer} = require('../../web/serve.js');

const kServerProgram = process.env.ONESTROKE_SERVER;
const kProgram = process.env.ONESTROKE_PROGRAM;
const kAssets = process.env.ONESTROKE_ASSETS;
const kPlainPhone = {...kPhone, deviceScaleFactor: 1};

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'onestroke-shared-board-'));
const serverData = path.join(work, 'server');
let serverPort;
let gameServer;  // {url, child}
let site;
let where;

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function startServer() {
  gameServer = await startGameServer(kServerProgram, serverPort, serverData, kAssets);
}

function stopServer() {
  const child = gameServer.child;
  gameServer = null;
  return new Promise((done) => {
    child.once('exit', done);
    child.kill('SIGTERM');
  });
}

function findByName(dump, name) {
  const object = dump.objects.find((o) => o.active && o.name === name);
  assert.ok(object && object.screen, `no active "${name}" in the ${dump.scene} dump`);
  return object.screen;
}

// The desktop build with a script, on the server itself; its exit code, its
// log and the leaderboard its last dump shows.
function desktop(name, script, args = []) {
  const data = path.join(work, 'desktop');
  fs.mkdirSync(data, {recursive: true});
  // Opted in; and each run starts as an early one, before the main menu's
  // house ad and rate prompt, which would take the taps meant for its buttons.
  const prefsFile = path.join(data, 'prefs.json');
  const prefs = fs.existsSync(prefsFile) ? JSON.parse(fs.readFileSync(prefsFile, 'utf8')) : {rankCheck: 1};
  fs.writeFileSync(prefsFile, JSON.stringify({...prefs, myAdCount: 0, processCount_rate: 0}));
  const file = path.join(work, `${name}.script`);
  fs.writeFileSync(file, script);
  return new Promise((resolve) => {
    const child = spawn(kProgram, ['--assets', kAssets, '--data-dir', data, '--services', gameServer.url,
                                   '--script', file, ...args],
                        {cwd: work, env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}});
    let log = '';
    child.stderr.on('data', (chunk) => { log += chunk; });
    child.stdout.on('data', (chunk) => { log += chunk; });
    child.once('exit', (code) => {
      let board = null;
      const dump = path.join(work, `${name}.json`);
      if (fs.existsSync(dump)) {
        const scene = JSON.parse(fs.readFileSync(dump, 'utf8'));
        const screen = scene.objects.find((o) => o.name === 'LeaderboardScreen');
        if (screen) board = screen.components.leaderboard;
      }
      const kept = JSON.parse(fs.readFileSync(path.join(data, 'services.json'), 'utf8'));
      resolve({code, log, board, name: kept.name});
    });
  });
}

const kShowBoard = 'expect-scene MainMenu\ntapobj btnRank\nwait 1\n';

// Level 1 of the shipped file: a triangle, won round it.
const kWinLevel1 = "wait 2.5\n" +
    [1, 2, 3, 1].map((n) => `tapobj node_${n}\nframes 3\n`).join('') +
    'expect-log 이김\nwait 1.5\nkey Escape\nwait 1.5\nkey Escape\nwait 2\n';

before(async () => {
  assert.ok(kServerProgram && fs.existsSync(kServerProgram), `no leaderboard server at "${kServerProgram}"`);
  assert.ok(kProgram && fs.existsSync(kProgram), `no desktop program at "${kProgram}"`);
  serverPort = await freePort();
  await startServer();
  site = await startSite(undefined, 0, {gameServer: gameServer.url});
  const browser = await launch();
  try {
    const run = async (name) => {
      const context = await browser.createBrowserContext();
      const game = new GamePage(await context.newPage());
      await game.page.setViewport(kPlainPhone);
      const result = await game.runScript(site.url, name);
      assert.equal(result.exitCode, 0, `${name}.script failed in the page:\n${result.log.join('\n')}`);
      await context.close();
      return result;
    };
    const menus = await run('menus');
    const play = await run('game_play');
    const board = play.dumps['failed.json'];
    where = {
      start: rectOf(menus.dumps['mainmenu.json'], 'Canvas/PanelMain/btnStart'),
      rank: findByName(menus.dumps['mainmenu.json'], 'btnRank'),
      level1: rectOf(menus.dumps['levelmenu-after-win.json'], 'Canvas/mainContainer/page/level1'),
      stroke: [1, 2, 3, 1].map((n) => centreOf(rectOf(board, `container/node_${n}/dot`))),
    };
  } finally {
    await browser.close();
  }
});

after(async () => {
  if (site) await site.stop();
  if (gameServer) await stopServer();
  fs.rmSync(work, {recursive: true, force: true});
});

// The rank button's first press: the opt-in, which shows the board at once
// and signs in; the back button closes the board again.
async function optIn(game) {
  const boards = await game.countLog('Game services: the board (');
  await game.tapRect(where.rank);
  await game.waitLog('Game services: the board (', boards + 1);
  await game.waitLog('Game services: signed in as');
  await game.page.goBack();
  await game.settle();
}

// From the main menu: the opt-in, level 1 won. Leaves the game in the
// level's scene.
async function signInAndWinLevel1(game) {
  await game.waitMainMenu();
  await optIn(game);
  await game.tapRect(where.start);
  await game.settle();
  await game.tapRect(where.level1);
  await game.waitLog('board of level 1:');
  await game.settle();
  await game.stroke(where.stroke);
  await game.waitLog('이김');
}

// Back to the main menu with the browser's back button, and the board.
async function openBoard(game) {
  const boards = await game.countLog('Game services: the board (');
  // The back key logs the name of the scene it leaves.
  for (const scene of ['[info] Game', '[info] LevelMenu']) {
    const before = await game.countLog(scene);
    await game.page.goBack();
    await game.waitLog(scene, before + 1, 10000);
    await game.settle();
  }
  await game.tapRect(where.rank);
  await game.waitLog('Game services: the board (', boards + 1);
  const lines = (await game.log()).filter((line) => line.includes('Game services: the board ('));
  return lines[lines.length - 1];
}

function browserName(game) {
  return game.value(`JSON.parse(new TextDecoder().decode(FS.readFile('/data/services.json'))).name`);
}

test('a browser player and a desktop player on one server see each other on the board', async () => {
  const first = await desktop('desktop-first', kWinLevel1 + kShowBoard + 'dump desktop-first.json\n', ['--play', '1']);
  assert.equal(first.code, 0, first.log);
  assert.match(first.log, /the result of level 1 is on the board/);
  assert.equal(first.board.source, 'online');
  assert.deepEqual(first.board.rows.filter((r) => r.you).map((r) => r.rank), [1], JSON.stringify(first.board));

  const browser = await launch();
  try {
    const game = await GamePage.open(browser, site.url, kPlainPhone);
    await signInAndWinLevel1(game);
    await game.waitLog('the result of level 1 is on the board');
    const line = await openBoard(game);
    const me = await browserName(game);
    assert.match(line, /the board \(online\)/, line);
    assert.ok(line.includes(`${me} (you)`), `the browser player is marked: ${line}`);
    assert.ok(line.includes(` ${first.name} `), `the desktop player is on the browser's board: ${line}`);
    assert.match(line, / of 2$/, line);
    game.expectNoProblems();

    const second = await desktop('desktop-second', 'wait 2.5\n' + kShowBoard + 'dump desktop-second.json\n');
    assert.equal(second.code, 0, second.log);
    assert.equal(second.board.source, 'online');
    const names = second.board.rows.map((r) => r.name);
    assert.ok(names.includes(me), `the browser player is on the desktop's board: ${JSON.stringify(second.board)}`);
    assert.ok(second.board.rows.some((r) => r.you && r.name === first.name), JSON.stringify(second.board));
  } finally {
    await browser.close();
  }
});

test('in the browser a result won while the server is down waits, and is on the board once it is back', async () => {
  const browser = await launch();
  try {
    const context = await browser.createBrowserContext();
    const game = new GamePage(await context.newPage());
    await game.page.setViewport(kPlainPhone);
    await game.goto(site.url);
    await game.waitMainMenu();
    await optIn(game);
    await stopServer();
    await game.tapRect(where.start);
    await game.settle();
    await game.tapRect(where.level1);
    await game.waitLog('board of level 1:');
    await game.settle();
    await game.stroke(where.stroke);
    await game.waitLog('이김');
    await game.waitLog('the result of level 1 waits');
    const kept = await game.value(`JSON.parse(new TextDecoder().decode(FS.readFile('/data/services.json')))`);
    assert.deepEqual(kept.pending.map((r) => r.level), [1], 'the result is kept in the browser while it waits');
    const offline = await openBoard(game);
    assert.match(offline, /the board \(offline\)/, offline);

    await startServer();
    // Tried again on the client's own clock: within its longest pause.
    await game.waitLog('the result of level 1 is on the board', 1, 60000);
    const me = await browserName(game);
    const board = JSON.parse(await (await fetch(`${gameServer.url}/v1/leaderboard?top=10`)).text());
    assert.ok(board.top.some((r) => r.name === me), `on the server's board: ${JSON.stringify(board)}`);
    // The browser itself reports each answer of the stopped server's address
    // (502 from the site); nothing else may have gone wrong.
    const others = game.problems.filter((problem) => !problem.includes('status of 502'));
    assert.deepEqual(others, [], 'the page reported errors');
  } finally {
    await browser.close();
  }
});
