#!/usr/bin/env node
// The browser build's figures, each set against the bare SDL2 program of
// the same build (it opens the canvas and presents cleared frames) in the
// same run, in headless Chromium on 127.0.0.1:
//   node bench/web/run.js GAME_SITE BARE_SITE [idle]   (idle: only the idle figures)
//   node bench/web/run.js GAME_SITE BARE_SITE play [ROUNDS] [--before EARLIER_GAME_SITE]
//   node bench/web/run.js GAME_SITE BARE_SITE --first-frame ROUNDS [--before EARLIER_GAME_SITE]
// - download: .wasm + .js + packed data, brotli and gzip, as the site's own copies are sent
// - first presented frame (the main menu's, for the game) after navigation
// - idle screens: the time the page spends in its frame and timer callbacks a
//   second (a resting game's loop stops, so a mean per callback would say
//   nothing), and how often each comes
// - a frame of play (a finger drawing level 1's stroke)
// - peak JavaScript heap and WebAssembly memory after 10 and after 30 autoplayed levels,
//   at the phone's 3 device pixels
// --first-frame ROUNDS measures only the first frame, over that many rounds,
// and play only the frame of play and the bare frame (5 rounds unless told);
// --before adds an earlier build of the game to every round, so that a change
// is set against what it changed in the same minutes of a shared machine.
// puppeteer-core comes from the tests' modules (NODE_PATH).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {launch, startSite, GamePage, watchCallbacks, rectOf, centreOf, kPhone} = require('../../tests/web/Browser.js');

const kBudgetBytes = 2 * 1000 * 1000;
const kFirstFrameBudgetMs = 1000;
const kRounds = 5;
const kAutoplayTimeoutMs = 15 * 60 * 1000;
// The browser's goals, as multiples of the bare web program's: the goals
// the desktop's rows for the same screens keep (docs/PERFORMANCE.md), which
// were their ratios when the desktop was measured on SDL's software
// renderer. The desktop now takes its figures in OpenGL windows beside its
// own bare program, on the largest board; the browser on software WebGL, on
// level 1: the goals are shared, the figures are not each other's.
const kIdleGoal = 0.026;
const kStrokeGoal = 6.5;

function readArguments(args) {
  const sites = [];
  const options = {only: null, rounds: kRounds, before: null};
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--first-frame' && /^[1-9][0-9]*$/.test(args[i + 1] || '')) {
      options.only = 'first-frame';
      options.rounds = Number(args[++i]);
    } else if (args[i] === '--before' && args[i + 1]) {
      options.before = args[++i];
    } else if (args[i] === 'idle' && sites.length === 2) {
      options.only = 'idle';
    } else if (args[i] === 'play' && sites.length === 2) {
      options.only = 'play';
      if (/^[1-9][0-9]*$/.test(args[i + 1] || '')) options.rounds = Number(args[++i]);
    } else if (!args[i].startsWith('--')) {
      sites.push(args[i]);
    } else {
      return null;
    }
  }
  return sites.length === 2 ? {gameDir: sites[0], bareDir: sites[1], ...options} : null;
}
const parsed = readArguments(process.argv.slice(2));
if (!parsed) {
  console.error('usage: run.js GAME_SITE BARE_SITE [idle | --first-frame ROUNDS | play [ROUNDS]] [--before EARLIER_GAME_SITE]');
  process.exit(2);
}
const {gameDir, bareDir, only} = parsed;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function mean(values) {
  return values.reduce((a, b) => a + b, 0) / values.length;
}

// What a browser downloads: the site's own brotli and gzip copies where it
// has them (as `make serve` sends them), else the file compressed as a
// static server does it.
function download(dir, program) {
  let raw = 0;
  let gzip = 0;
  let br = 0;
  for (const ext of ['.js', '.wasm', '.data']) {
    const file = path.join(dir, program + ext);
    if (!fs.existsSync(file)) continue;
    const bytes = fs.readFileSync(file);
    raw += bytes.length;
    const copy = (suffix, make) => (fs.existsSync(file + suffix) ? fs.statSync(file + suffix).size : make(bytes).length);
    gzip += copy('.gz', (b) => zlib.gzipSync(b, {level: 6}));
    br += copy('.br', (b) => zlib.brotliCompressSync(b));
  }
  return {raw, gzip, br};
}

// A tab of its own: nothing cached, no service worker from an earlier run.
// `frames`: the page logs every frame's cost and every callback (lists that
// grow with them). `context`: a browser context of an earlier tab, whose
// stored data it shares.
async function freshTab(browser, url, viewport = kPhone, {frames = true, context} = {}) {
  const own = context || await browser.createBrowserContext();
  const page = await own.newPage();
  await page.setViewport(viewport);
  if (frames) {
    await page.evaluateOnNewDocument(() => { window.onestrokeMeasure = true; });
    await page.evaluateOnNewDocument(watchCallbacks);
  }
  const game = new GamePage(page);
  await game.goto(url);
  return {game, context: own, close: () => (context ? page.close() : own.close())};
}

// When the frame that first showed what `line` announces had ended, in ms
// after navigation began.
async function firstFrameAfter(game, line) {
  await game.waitLog(line);
  await game.wait(300);
  return game.page.evaluate((text) => {
    const at = onestroke.logTimes[onestroke.log.findIndex((l) => l.includes(text))];
    const frame = onestroke.frameLog.find(([start, duration]) => start + duration >= at);
    return frame[0] + frame[1];
  }, line);
}

async function frameCosts(game, ms, during) {
  const from = await game.page.evaluate(() => onestroke.frameLog.length);
  await Promise.all([game.wait(ms), during ? during() : null]);
  const frames = await game.page.evaluate((n) => onestroke.frameLog.slice(n).map(([, d]) => d), from);
  return {mean: mean(frames), count: frames.length};
}

// The page's callbacks over `ms`: the time spent in them a second of wall
// time, and how many frame and timer callbacks came a second.
async function callbackCost(game, ms) {
  const {entries, ms: wall} = await game.callbacksDuring(() => game.wait(ms));
  const seconds = wall / 1000;
  const of = (kind) => entries.filter(([k]) => k === kind);
  return {
    msPerSecond: [...of('frame'), ...of('timer')].reduce((sum, [, , d]) => sum + d, 0) / seconds,
    frames: of('frame').length / seconds,
    timers: of('timer').length / seconds,
  };
}

// The local time as the hint's refill clock reads it: seconds since
// 0001-01-01, 50 days back.
function tipClockReading() {
  const local = Math.floor(Date.now() / 1000) - new Date().getTimezoneOffset() * 60;
  return local + 62135596800 - 50 * 24 * 60 * 60;
}

// The idle screens' figures against the bare program's frames. The hint
// panel is opened with no hint left and the refill clock started, so its
// countdown changes every second.
async function idleFigures(browser, game, bare, verdict) {
  const bareTab = await freshTab(browser, bare.url);
  await bareTab.game.waitLog('first frame presented');
  await bareTab.game.wait(1000);
  const base = await callbackCost(bareTab.game, 4000);
  await bareTab.close();
  const rate = (cost) => `${ms(cost.msPerSecond)} a second, ${cost.frames.toFixed(1)} frames and ` +
                         `${cost.timers.toFixed(1)} timers a second`;
  console.log(`bare program: ${rate(base)}`);

  // Where to touch, from the game's own dumps, each script on a first visit.
  const dumps = async (script) => {
    const tab = await freshTab(browser, game.url, {...kPhone, deviceScaleFactor: 1}, {frames: false});
    const {dumps: written} = await tab.game.runScript(game.url, script);
    await tab.close();
    return written;
  };
  const menus = await dumps('menus');
  const played = await dumps('game_play');
  const start = rectOf(menus['mainmenu.json'], 'Canvas/PanelMain/btnStart');
  const hint = rectOf(played['failed.json'], 'Canvas/btnTip');

  const figures = [];
  const menuTab = await freshTab(browser, game.url);
  await menuTab.game.waitMainMenu();
  await menuTab.game.wait(1000);
  figures.push(['main menu', await callbackCost(menuTab.game, 4000)]);
  await menuTab.game.tapRect(start);
  await menuTab.game.wait(3000);
  figures.push(['level select', await callbackCost(menuTab.game, 4000)]);
  // No hint left, the clock started now: saved before the game scene opens.
  await menuTab.game.value(`(async () => {
    const file = '/data/prefs.json';
    const prefs = FS.analyzePath(file).exists ? JSON.parse(new TextDecoder().decode(FS.readFile(file))) : {};
    prefs.tipRemain = 0;
    prefs.tipStart = '${tipClockReading()}';
    FS.writeFile(file, JSON.stringify(prefs));
    await new Promise((done) => FS.syncfs(false, done));
  })()`);
  await menuTab.game.page.close();
  const hintTab = await freshTab(browser, `${game.url}?play=1`, kPhone, {context: menuTab.context});
  await hintTab.game.waitLog('board of level 1:');
  await hintTab.game.wait(1500);
  await hintTab.game.tapRect(hint);
  await hintTab.game.wait(2000);
  figures.push(['game scene, hint panel open, refill clock counting', await callbackCost(hintTab.game, 4000)]);
  await menuTab.close();

  for (const [what, cost] of figures) {
    const ratio = cost.msPerSecond / base.msPerSecond;
    console.log(`idle ${what}: ${rate(cost)} = ${ratio.toFixed(3)} x bare`);
  }
  const menu = figures[0][1].msPerSecond / base.msPerSecond;
  verdict(menu <= kIdleGoal, `idle main menu ${menu.toFixed(3)} x bare, goal ${kIdleGoal} x`);
}

// The first presented frame of each site, in fresh tabs taking the sites in
// turn, the order turning each round so that none always follows another.
// The browser's first tab also starts its audio service and is left out.
async function firstFrames(browser, sites, rounds, verdict) {
  const runs = [['game', sites.game, 'current passed level'], ['bare', sites.bare, 'first frame presented']];
  if (sites.before) runs.push(['before', sites.before, 'current passed level']);
  const warmUp = await freshTab(browser, sites.game.url);
  await firstFrameAfter(warmUp.game, 'current passed level');
  await warmUp.close();
  const first = Object.fromEntries(runs.map(([name]) => [name, []]));
  for (let round = 0; round < rounds; ++round) {
    for (let i = 0; i < runs.length; ++i) {
      const [name, site, line] = runs[(i + round) % runs.length];
      const tab = await freshTab(browser, site.url);
      first[name].push(await firstFrameAfter(tab.game, line));
      await tab.close();
    }
  }
  const firstGame = median(first.game);
  const firstBare = median(first.bare);
  const earlier = sites.before ?
      `, before ${ms(median(first.before))} (${(median(first.before) / firstBare).toFixed(2)} x)` : '';
  console.log(`first presented frame (median of ${rounds}): game main menu ${ms(firstGame)}, bare ${ms(firstBare)}` +
              ` (${(firstGame / firstBare).toFixed(2)} x)${earlier}`);
  for (const [name, values] of Object.entries(first)) console.log(`  ${name}: ${values.map((v) => v.toFixed(0)).join(' ')}`);
  verdict(firstGame <= kFirstFrameBudgetMs, `main menu's first frame ${ms(firstGame)} <= ${kFirstFrameBudgetMs} ms`);
  verdict(firstGame <= 2 * firstBare, `main menu's first frame ${(firstGame / firstBare).toFixed(2)} x <= 2 x the bare program's`);
}

async function memory(game) {
  const session = await game.cdp();
  await session.send('HeapProfiler.collectGarbage');
  await session.send('Performance.enable');
  const {metrics} = await session.send('Performance.getMetrics');
  const value = (name) => metrics.find((m) => m.name === name).value;
  const wasm = await game.page.evaluate(() => Module.HEAP8.length);
  return {heap: value('JSHeapUsedSize'), heapTotal: value('JSHeapTotalSize'), wasm};
}

const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const ms = (value) => `${value.toFixed(value < 1 ? 3 : 1)} ms`;

// The bare program's frame, and a frame while a finger draws level 1's
// stroke (three rounds; the level is won on the way), in `rounds` rounds
// that take them (and an earlier build's) in turn: medians.
async function playFigures(browser, {game, bare, before}, rounds, verdict) {
  // Level 1's nodes, from the game's own dump.
  // Canvas units need no dense screen, which would only slow the script down.
  const scriptTab = await freshTab(browser, game.url, {...kPhone, deviceScaleFactor: 1});
  const played = await scriptTab.game.runScript(game.url, 'game_play');
  await scriptTab.close();
  const nodes = [1, 2, 3].map((n) => centreOf(rectOf(played.dumps['failed.json'], `container/node_${n}/dot`)));
  const playFrame = async (site) => {
    const tab = await freshTab(browser, `${site.url}?play=1`);
    await tab.game.waitLog('board of level 1:');
    await tab.game.wait(1500);
    // Round the triangle but not back to the start: never won, drawn again.
    const play = await frameCosts(tab.game, 4000, async () => {
      for (let round = 0; round < 3; ++round) await tab.game.stroke(nodes, {by: 'mouse', stepsPerLeg: 30});
    });
    await tab.close();
    return play.mean;
  };
  const costs = {bare: [], game: [], before: []};
  for (let round = 0; round < rounds; ++round) {
    const bareTab = await freshTab(browser, bare.url);
    await bareTab.game.waitLog('first frame presented');
    await bareTab.game.wait(1000);
    costs.bare.push((await frameCosts(bareTab.game, 4000)).mean);
    await bareTab.close();
    costs.game.push(await playFrame(game));
    if (before) costs.before.push(await playFrame(before));
  }
  const list = (values) => (values.length > 1 ? ` [${values.map(ms).join(', ')}]` : '');
  const empty = median(costs.bare);
  const play = median(costs.game);
  console.log(`bare frame: ${ms(empty)}${list(costs.bare)}`);
  console.log(`frame of play (a stroke on level 1): ${ms(play)} = ${(play / empty).toFixed(2)} x bare${list(costs.game)}`);
  if (before) {
    const earlier = median(costs.before);
    console.log(`frame of play of the earlier build: ${ms(earlier)} = ${(earlier / empty).toFixed(2)} x bare${list(costs.before)}`);
  }
  verdict(play / empty <= kStrokeGoal, `frame of play ${(play / empty).toFixed(2)} x bare, goal ${kStrokeGoal} x`);
}

async function main() {
  const game = await startSite(gameDir);
  const bare = await startSite(bareDir);
  const before = parsed.before ? await startSite(parsed.before) : null;
  // A long autoplay is waited for by one call into the page.
  const browser = await launch({protocolTimeout: kAutoplayTimeoutMs});
  const verdicts = [];
  const verdict = (ok, what) => verdicts.push(`${ok ? 'within' : 'OVER'}: ${what}`);
  try {
    if (only === 'idle') {
      await idleFigures(browser, game, bare, verdict);
      return;
    }
    if (only === 'play') {
      await playFigures(browser, {game, bare, before}, parsed.rounds, verdict);
      return;
    }
    const sizes = {game: download(gameDir, 'onestroke'), bare: download(bareDir, 'bare')};
    console.log(`download: game ${mb(sizes.game.br)} brotli, ${mb(sizes.game.gzip)} gzip (${mb(sizes.game.raw)} raw); ` +
                `bare ${mb(sizes.bare.br)} brotli, ${mb(sizes.bare.gzip)} gzip`);
    verdict(sizes.game.gzip <= kBudgetBytes, `download ${mb(sizes.game.gzip)} <= ${mb(kBudgetBytes)}`);

    await firstFrames(browser, {game, bare, before}, parsed.rounds, verdict);
    if (only === 'first-frame') return;

    await idleFigures(browser, game, bare, verdict);
    await playFigures(browser, {game, bare}, 1, verdict);

    // Memory only grows in WebAssembly, so what it holds at the end is its
    // peak; the JavaScript heap is read after a collection, and its committed
    // size is the peak it reached. Played as a phone shows it, at three
    // device pixels per CSS pixel, every frame painted (the page runs several
    // a callback in an autoplay). No frame log: it would grow with the frames
    // played. The run's own lines come from the console, which hears them
    // all (the page keeps only the last ones).
    const barePhone = await freshTab(browser, bare.url, kPhone, {frames: false});
    await barePhone.game.waitLog('first frame presented');
    await barePhone.game.wait(3000);
    const bareMemory = await memory(barePhone.game);
    await barePhone.close();
    const after = {};
    const allocated = {};  // MB allocated in WebAssembly memory by level count, from the runs' own lines
    const took = {};  // seconds each run played
    for (const levels of [10, 30]) {
      const started = Date.now();
      const tab = await freshTab(browser, `${game.url}?autoplay=${levels}`, kPhone, {frames: false});
      const heard = [];
      tab.game.page.on('console', (message) => heard.push(message.text()));
      await tab.game.page.waitForFunction(() => onestroke.exitCode !== null, {timeout: kAutoplayTimeoutMs, polling: 500});
      took[levels] = (Date.now() - started) / 1000;
      const exitCode = await tab.game.page.evaluate(() => onestroke.exitCode);
      // Plain lines reach the console once the page is idle.
      const summary = `autoplay: ${levels} of ${levels} levels won`;
      for (let waited = 0; waited < 10000 && !heard.some((line) => line.includes(summary)); waited += 100) {
        await tab.game.wait(100);
      }
      if (exitCode !== 0 || !heard.some((line) => line.includes(summary))) {
        throw new Error(`autoplay ${levels}: exit code ${exitCode}\n${heard.join('\n')}`);
      }
      after[levels] = await memory(tab.game);
      // The run's own line every ten levels: its memory along the way.
      for (const line of heard) {
        const m = /autoplay: (\d+) levels, frame \d+, .* ([\d.]+) MB of it allocated/.exec(line);
        if (m) allocated[m[1]] = Number(m[2]);
      }
      await tab.close();
    }
    console.log(`autoplay at 3 device pixels: 10 levels in ${took[10].toFixed(0)} s, 30 levels in ${took[30].toFixed(0)} s`);
    console.log(`allocated in WebAssembly memory after 10, 20, 30 levels: ${[10, 20, 30].map((n) => allocated[n]).join(', ')} MB`);
    const show = (m) => `JS ${mb(m.heap)} (heap ${mb(m.heapTotal)}), wasm ${mb(m.wasm)}`;
    console.log(`memory after 10 autoplayed levels: ${show(after[10])}; after 30: ${show(after[30])}; ` +
                `bare: ${show(bareMemory)} (390 x 844 at 3 device pixels)`);
    verdict(after[30].wasm <= after[10].wasm && after[30].heapTotal <= after[10].heapTotal * 1.1 &&
            allocated[30] <= allocated[10] * 1.1,
            'memory does not grow with the levels played (30 levels against 10)');
  } finally {
    console.log(verdicts.join('\n'));
    await browser.close();
    await game.stop();
    await bare.stop();
    if (before) await before.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
