// The machine's Chromium, headless, driven through the DevTools protocol,
// and the site served on 127.0.0.1: what the browser tests play on.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const {serve} = require('../../web/serve.js');

const kChromium = process.env.ONESTROKE_CHROMIUM || '/usr/bin/chromium';
const kSite = process.env.ONESTROKE_SITE;
const kShots = process.env.ONESTROKE_SHOTS || path.join(os.tmpdir(), 'onestroke-web-shots');
const kCanvas = {width: 480, height: 800};
// How often a wait looks at the page again: what it waits for is a state
// the page says, never this.
const kPollMs = 25;

// A phone held upright, and a desktop window lying wide.
const kPhone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const kDesktop = {width: 1280, height: 720, deviceScaleFactor: 1};

// protocolTimeout: how long a call into the page may wait for it (a page
// busy with a long run answers only after it); flags: more of Chromium's
// switches, for a browser that lacks something.
async function launch({protocolTimeout = 120000, flags = []} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'onestroke-chromium-'));
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
    // As on a phone: sound may start only from a touch.
    '--autoplay-policy=document-user-activation-required',
    ...flags,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: kChromium, headless: true, userDataDir: profile, args, protocolTimeout,
  });
  browser.once('disconnected', () => {
    try {
      fs.rmSync(profile, {recursive: true, force: true, maxRetries: 5});
    } catch (error) {
      // The browser may still be writing its last files: a stray folder in /tmp.
    }
  });
  return browser;
}

// The site on a port of its own; `stop()` takes it off line. With
// `gameServer` (a leaderboard server's address) the site plays on it.
async function startSite(dir = kSite, port = 0, {gameServer = null} = {}) {
  assert.ok(dir && fs.existsSync(path.join(dir, 'index.html')), `no site in "${dir}" (ONESTROKE_SITE)`);
  const server = await serve(dir, port, '127.0.0.1', {gameServer});
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {url, port: server.address().port, stop: () => new Promise((done) => server.close(done))};
}

// One tab of the game, with what it says kept for the test to look at.
class GamePage {
  constructor(page) {
    this.page = page;
    this.problems = [];  // console errors and uncaught exceptions
    page.on('console', (message) => {
      if (message.type() === 'error') this.problems.push(`console: ${message.text()}`);
    });
    page.on('pageerror', (error) => this.problems.push(`page: ${error.message}`));
  }

  static async open(browser, url, viewport = kPhone) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    const game = new GamePage(page);
    await game.goto(url);
    return game;
  }

  async goto(url) {
    await this.page.goto(url, {waitUntil: 'load'});
  }

  async reload() {
    await this.page.reload({waitUntil: 'load'});
  }

  // The value of a page expression. Unlike puppeteer's evaluate this does
  // not count as a player's gesture, which would let sound start untouched.
  async value(expression) {
    const {result, exceptionDetails} = await (await this.cdp()).send('Runtime.evaluate', {
      expression, returnByValue: true, awaitPromise: true,
    });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`);
    return result.value;
  }

  log() {
    return this.value('window.onestroke ? onestroke.log : []');
  }

  // Polls the page until `check` (a function of nothing, in node) gives a
  // true value, and gives it; fails with what `describe` says after timeout ms.
  async until(check, describe, timeout = 30000) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const seen = await check();
      if (seen) return seen;
      if (Date.now() > deadline) throw new Error(`${await describe()} in ${timeout} ms`);
      await this.wait(kPollMs);
    }
  }

  // Waits for the count-th log line holding text (1: the first).
  async waitLog(text, count = 1, timeout = 30000) {
    await this.until(async () => (await this.countLog(text)) >= count,
                     async () => `no ${count}. log line with "${text}"\n${(await this.log()).join('\n')}`, timeout);
  }

  // The page's time (performance.now(), ms) of the count-th log line
  // holding text, once there is one.
  async lineTime(text, count = 1, timeout = 30000) {
    await this.waitLog(text, count, timeout);
    return this.value(`onestroke.logTimes.filter((at, i) => onestroke.log[i].includes(${JSON.stringify(text)}))[${count - 1}]`);
  }

  // Waits until the game rests: whatever a tap set going (a fade, a page
  // turn, a slide) has run its course, however long a loaded machine takes.
  async settle(timeout = 30000) {
    await this.until(() => this.value('Module.onestrokeResting === true'), () => 'the game did not come to rest', timeout);
  }

  // Waits until the page has run a frame of the game after its frame
  // `since` (by default the one it has run last): whatever was sent to the
  // page before that frame began, the frame has taken (a touch, a resize).
  // A program that has ended runs none, and is not waited for.
  async nextFrame(since = null, timeout = 30000) {
    const seen = since === null ? await this.frames() : since;
    await this.until(() => this.value(`onestroke.frames > ${seen} || onestroke.exitCode !== null`),
                     () => `the game ran no frame after frame ${seen}`, timeout);
  }

  // Waits until the game has taken whatever was sent to the page before
  // this call: a frame of the game has run since, or the game rests, which
  // anything it hears ends at once (a mouse that moves within one of its
  // pixels, say, is not heard).
  async taken(timeout = 30000) {
    const seen = await this.frames();
    await this.until(() => this.value(`onestroke.frames > ${seen} || Module.onestrokeResting === true || onestroke.exitCode !== null`),
                     () => `the game took nothing after frame ${seen}`, timeout);
  }

  // How many frames the page has run.
  frames() {
    return this.value('onestroke.frames');
  }

  // The preferences the game saved last ({} before its first save).
  prefs() {
    return this.value(`FS.analyzePath('/data/prefs.json').exists ?
        JSON.parse(new TextDecoder().decode(FS.readFile('/data/prefs.json'))) : {}`);
  }

  // Waits until the saved preferences pass `holds` (a function of them, in
  // node) and the browser's store has taken them, and gives them. A save
  // asks for the store's sync as it is written, so once the file shows it,
  // a page with no sync running has it in the store.
  async waitSaved(holds, timeout = 30000) {
    let prefs = null;
    await this.until(async () => holds(prefs = await this.prefs()), () => `no save like ${holds} (${JSON.stringify(prefs)})`, timeout);
    await this.until(() => this.value('!Module.onestrokeSyncing'),
                     async () => `the store's sync did not end (${JSON.stringify(await this.value('onestroke.saves'))})`, timeout);
    return prefs;
  }

  async countLog(text) {
    return (await this.log()).filter((line) => line.includes(text)).length;
  }

  // Waits until the main menu has shown (its start logs the passed level)
  // and its reveal has played.
  async waitMainMenu(count = 1) {
    await this.waitLog('first frame presented');
    await this.waitLog('current passed level', count);
    await this.settle();
  }

  wait(ms) {
    return new Promise((done) => setTimeout(done, ms));
  }

  // Canvas pixels (top left origin) to the page's CSS pixels.
  async toPage(x, y) {
    const box = await this.value('document.getElementById("canvas").getBoundingClientRect().toJSON()');
    return {x: box.left + (x * box.width) / kCanvas.width, y: box.top + (y * box.height) / kCanvas.height};
  }

  async cdp() {
    if (!this.session) this.session = await this.page.createCDPSession();
    return this.session;
  }

  async touch(type, x, y) {
    const point = await this.toPage(x, y);
    const touchPoints = type === 'touchEnd' ? [] : [{x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
    await (await this.cdp()).send('Input.dispatchTouchEvent', {type, touchPoints});
  }

  async mouse(type, x, y) {
    const point = await this.toPage(x, y);
    this.pressed = type === 'mousePressed' || (this.pressed && type !== 'mouseReleased');
    await (await this.cdp()).send('Input.dispatchMouseEvent', {
      type, x: point.x, y: point.y, button: type === 'mouseMoved' && !this.pressed ? 'none' : 'left',
      buttons: this.pressed ? 1 : 0, clickCount: 1,
    });
  }

  // A finger (or the mouse) pressed at the first point, moved through the
  // others a frame of the game at a time, and lifted at the last: each
  // event is taken by the game before the next is sent, however slowly the
  // machine runs its frames.
  async stroke(points, {by = 'touch', stepsPerLeg = 12, onPoint} = {}) {
    const [down, move, up] = by === 'touch' ? ['touchStart', 'touchMove', 'touchEnd'] : ['mousePressed', 'mouseMoved', 'mouseReleased'];
    const send = async (type, x, y) => {
      await (by === 'touch' ? this.touch(type, x, y) : this.mouse(type, x, y));
      await this.taken();
    };
    // A mouse comes to where it presses; the game hears where it is from its moves.
    if (by !== 'touch') await send(move, points[0].x, points[0].y);
    await send(down, points[0].x, points[0].y);
    for (let i = 1; i < points.length; ++i) {
      const from = points[i - 1];
      const to = points[i];
      for (let step = 1; step <= stepsPerLeg; ++step) {
        const t = step / stepsPerLeg;
        await send(move, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
      }
      if (onPoint) await onPoint(i);
    }
    const last = points[points.length - 1];
    await send(up, last.x, last.y);
  }

  async tap(x, y, by = 'touch') {
    await this.stroke([{x, y}], {by});
  }

  async tapRect(rect, by = 'touch') {
    await this.tap(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2, by);
  }

  async screenshot(name) {
    fs.mkdirSync(kShots, {recursive: true});
    const file = path.join(kShots, name);
    await this.page.screenshot({path: file});
    return file;
  }

  // The mean colour of a canvas rectangle as the page shows it now.
  async meanColour(rect) {
    const topLeft = await this.toPage(rect[0], rect[1]);
    const bottomRight = await this.toPage(rect[0] + rect[2], rect[1] + rect[3]);
    const clip = {x: topLeft.x, y: topLeft.y, width: bottomRight.x - topLeft.x, height: bottomRight.y - topLeft.y};
    const png = await this.page.screenshot({clip, encoding: 'base64'});
    return this.page.evaluate(async (data) => {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const sum = [0, 0, 0];
      for (let i = 0; i < pixels.length; i += 4) for (let c = 0; c < 3; ++c) sum[c] += pixels[i + c];
      return sum.map((s) => s / (pixels.length / 4));
    }, png);
  }

  // Runs a script packed with the game (?script=NAME) to its end and gives
  // its exit code and the dumps it wrote, parsed. With `shown`, the name of
  // a screenshot the script takes: what the page showed at the end of that
  // frame, against the screenshot, as `shown: {width, height, differing}`.
  async runScript(url, name, {timeout = 180000, shown} = {}) {
    await this.goto(`${url}?script=${name}`);
    if (shown) await this.page.evaluate(watchShown, shown);
    await this.page.waitForFunction(() => window.onestroke && onestroke.exitCode !== null, {timeout, polling: 100})
        .catch(async (error) => {
          throw new Error(`script ${name} did not end: ${error.message}\n${(await this.log()).join('\n')}`);
        });
    const result = await this.page.evaluate(() => {
      const dumps = {};
      for (const file of onestroke.files()) if (file.endsWith('.json')) dumps[file] = JSON.parse(onestroke.readText(file));
      return {exitCode: onestroke.exitCode, dumps, log: onestroke.log};
    });
    if (shown) result.shown = await this.page.evaluate(compareShown, shown);
    return result;
  }

  // What the page did while `during` ran (see watchCallbacks): the entries,
  // and the wall time they cover.
  async callbacksDuring(during) {
    const from = await this.value('performance.now()');
    await during();
    return this.value(`(() => {
      const to = performance.now();
      return {entries: onestrokeCallbacks.filter(([, at]) => at >= ${from} && at < to), ms: to - ${from}};
    })()`);
  }

  expectNoProblems() {
    assert.deepEqual(this.problems, [], 'the page reported errors');
  }
}

// In the page: at the end of the frame in which the screenshot `file`
// appeared, keeps the canvas's pixels (the window's picture stays between
// frames, so it can be read at any time).
function watchShown(file) {
  const path = `/out/${file}`;
  const after = Module.postMainLoop;
  Module.postMainLoop = function () {
    after.apply(this, arguments);
    if (window.onestrokeShown || !FS.analyzePath(path).exists) return;
    const canvas = document.getElementById('canvas');
    const copy = new OffscreenCanvas(canvas.width, canvas.height);
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    window.onestrokeShown = context.getImageData(0, 0, canvas.width, canvas.height);
  };
}

// In the page: how the kept picture and the screenshot differ.
async function compareShown(file) {
  const shown = window.onestrokeShown;
  if (!shown) return null;
  const bitmap = await createImageBitmap(new Blob([FS.readFile(`/out/${file}`)], {type: 'image/png'}));
  const copy = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = copy.getContext('2d');
  context.drawImage(bitmap, 0, 0);
  const painted = context.getImageData(0, 0, bitmap.width, bitmap.height);
  if (painted.width !== shown.width || painted.height !== shown.height) {
    return {width: shown.width, height: shown.height, painted: [painted.width, painted.height]};
  }
  let differing = 0;
  for (let i = 0; i < painted.data.length; i += 4) {
    if (painted.data[i] !== shown.data[i] || painted.data[i + 1] !== shown.data[i + 1] ||
        painted.data[i + 2] !== shown.data[i + 2]) {
      ++differing;
    }
  }
  return {width: shown.width, height: shown.height, differing};
}

// In the page, before its scripts run (page.evaluateOnNewDocument): every
// callback the browser makes into the page's script for an animation frame
// or a timer, in onestrokeCallbacks as [kind ('frame' or 'timer'), start,
// duration] in performance.now() ms, each request for one as [kind + '
// asked', time], and the start of every touch or mouse press as ['press',
// time]. What a resting page costs, and what wakes it, is read from these.
function watchCallbacks() {
  const seen = window.onestrokeCallbacks = [];
  for (const [name, kind] of [['requestAnimationFrame', 'frame'], ['setTimeout', 'timer']]) {
    const original = window[name];
    window[name] = function (callback, ...rest) {
      if (typeof callback !== 'function') return original.call(this, callback, ...rest);
      seen.push([`${kind} asked`, performance.now()]);
      return original.call(this, function (...args) {
        // In the order they start: what a callback asks for comes after it.
        const entry = [kind, performance.now(), 0];
        seen.push(entry);
        try {
          return callback.apply(this, args);
        } finally {
          entry[2] = performance.now() - entry[1];
        }
      }, ...rest);
    };
  }
  // Captured on the window, so before the game's own handlers see it.
  for (const type of ['touchstart', 'mousedown']) {
    window.addEventListener(type, () => seen.push(['press', performance.now()]), {capture: true});
  }
}

// The screen rectangle of the active object at path in a dump.
function rectOf(dump, objectPath) {
  const object = dump.objects.find((o) => o.active && o.path === objectPath);
  assert.ok(object && object.screen, `no active "${objectPath}" in the ${dump.scene} dump`);
  return object.screen;
}

function centreOf(rect) {
  return {x: rect[0] + rect[2] / 2, y: rect[1] + rect[3] / 2};
}

function colourDistance(a, b) {
  return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

module.exports = {launch, startSite, GamePage, watchCallbacks, rectOf, centreOf, colourDistance, kPhone, kDesktop, kShots};
