// The page around the game: loads its files with a progress bar, mounts the
// saved data, letterboxes the canvas, turns the browser's back button into
// the phone's back key, and says plainly what went wrong when something did.
'use strict';
(function () {
  const program = document.currentScript.dataset.program;
  const hasSound = document.currentScript.dataset.sound === 'yes';
  const loaded = document.currentScript.dataset.load.split(' ').filter(Boolean);  // before the program starts
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const bar = document.querySelector('#bar > div');
  const messageBox = document.getElementById('message');
  const output = document.getElementById('output');
  const turn = document.getElementById('turn');

  const kWidth = 480;
  const kHeight = 800;
  // Below this scale the texts cannot be read nor the nodes hit with a finger.
  const kSmallestScale = 0.3;
  const kDataDir = '/data';
  const kAssetsDir = '/assets';
  const kScriptsDir = '/assets/scripts';
  const kWorkDir = '/out';  // where a script's dumps and screenshots land
  const kStoreTimeoutMs = 10000;
  const kNoteSeconds = 12;  // how long a note about the storage stays over the game
  const kProgressAfterMs = 100;  // a file still loading after this shows its progress
  // The page keeps the last lines the game said, not all of them: a page
  // played for hours would otherwise grow by every level's lines. Scripts
  // and short runs say far fewer; the console hears every one.
  const kLogLines = 200;

  // What tests and developers read from the page. Beside it the game's loop
  // keeps Module.onestrokeResting (true while the game rests: whatever was
  // set going has run its course, and only input or its next timed event
  // wakes it) and Module.onestrokeClock (the game's own clock in seconds
  // after its last frame, which a loaded machine's slow frames hold back
  // behind the page's), and Module.onestrokeSyncing while a save is on its
  // way to the browser's store. A test waits on these, not on fixed times.
  const page = window.onestroke = {
    log: [],  // the last kLogLines lines
    logTimes: [],  // performance.now() of each line
    logDropped: 0,  // older lines, no longer kept
    errors: [],
    frames: 0,  // counted as each ends
    // [start, duration] of every frame, when a measurement asks for it.
    frameLog: window.onestrokeMeasure ? [] : null,
    exitCode: null,
    started: false,
    build: null,  // the version of the site's files the game runs on
    storeFailed: false,
    readText: (name) => new TextDecoder().decode(FS.readFile(`${kWorkDir}/${name}`)),
    files: () => FS.readdir(kWorkDir).filter((name) => name !== '.' && name !== '..'),
  };

  // --- messages -----------------------------------------------------------
  const messages = new Map();  // kind -> text, shown together
  const timers = new Map();  // kind -> the timeout that takes it away
  // A note with seconds goes after them (the log keeps it); one without
  // stays until it is set to null.
  function setMessage(kind, text, seconds = 0) {
    clearTimeout(timers.get(kind));
    timers.delete(kind);
    if (text) messages.set(kind, text);
    else messages.delete(kind);
    if (text && seconds) timers.set(kind, setTimeout(() => setMessage(kind, null), seconds * 1000));
    messageBox.replaceChildren();
    for (const line of messages.values()) {
      const p = document.createElement('div');
      p.textContent = line;
      messageBox.append(p);
    }
    messageBox.hidden = messages.size === 0;
  }
  let stopped = false;
  function fatal(text) {
    if (stopped) return;
    stopped = true;
    loading.hidden = true;
    messageBox.classList.add('stopped');
    setMessage('fatal', text);
    const again = document.createElement('button');
    again.textContent = 'Reload';
    again.onclick = () => location.reload();
    messageBox.append(again);
    console.error(text);
  }
  window.addEventListener('error', (event) => {
    fatal(`One Stroke stopped: ${event.message || event.error}`);
  });
  window.addEventListener('unhandledrejection', (event) => {
    fatal(`One Stroke stopped: ${event.reason && event.reason.message || event.reason}`);
  });

  // --- the canvas ---------------------------------------------------------
  // A phone on its side would show the upright game at half size, its nodes
  // too small for a finger: it is asked to be turned upright, over the
  // paused game. A touch screen whose short side is a phone's counts; a
  // tablet or a desktop window keeps the letterbox.
  const kPhoneShortSide = 600;
  const touchFirst = window.matchMedia ? window.matchMedia('(pointer: coarse)') : {matches: false};
  let sideways = false;
  function heldSideways() {
    return touchFirst.matches && window.innerWidth > window.innerHeight && window.innerHeight < kPhoneShortSide;
  }
  function tellSideways() {
    if (page.started && Module._onestrokeHeldSideways) Module._onestrokeHeldSideways(sideways ? 1 : 0);
  }
  // The 480 x 800 box, as large as the viewport allows, centred. The game
  // sizes the canvas's pixels from its CSS size and the device pixel ratio,
  // so this runs before the game hears of a resize.
  function layout() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    if (heldSideways() !== sideways) {
      sideways = !sideways;
      turn.hidden = !sideways;
      tellSideways();
    }
    const scale = Math.min(width / kWidth, height / kHeight);
    // Never 1 x 1, even in a viewport of none (a tab opened out of sight):
    // SDL takes a canvas of that size, when it makes its window, for one the
    // page does not size, and would keep that tiny window when the page grows.
    const boxWidth = Math.max(2, Math.floor(kWidth * scale));
    const boxHeight = Math.max(2, Math.floor(kHeight * scale));
    canvas.style.width = `${boxWidth}px`;
    canvas.style.height = `${boxHeight}px`;
    canvas.style.left = `${Math.floor((width - boxWidth) / 2)}px`;
    canvas.style.top = `${Math.floor((height - boxHeight) / 2)}px`;
    setMessage('viewport', scale >= kSmallestScale || sideways ? null :
        `This window (${width} × ${height}) is too small to play in. Make it at least ` +
        `${Math.ceil(kWidth * kSmallestScale)} × ${Math.ceil(kHeight * kSmallestScale)}, or hold the phone upright.`);
  }
  window.addEventListener('resize', layout);
  if (touchFirst.addEventListener) touchFirst.addEventListener('change', layout);
  layout();

  // No page gestures while playing: scrolling, zooming, selecting, the
  // long-press menu, pull-to-refresh. The script output stays scrollable.
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (event) => event.preventDefault());
  }
  document.addEventListener('touchmove', (event) => {
    if (!event.target.closest('#output')) event.preventDefault();
  }, {passive: false});

  // --- back button and Escape ---------------------------------------------
  // A history entry of our own sits on top of the page's; the browser's back
  // button takes it away, and we put it back and hand the game an Escape, its
  // back key. Only the game leaves the page (from its main menu). Browsers
  // let a page keep such an entry only once the player has touched it.
  let guarded = false;
  let leaving = false;
  function guard() {
    if (guarded || leaving) return;
    guarded = true;
    history.replaceState({onestroke: 'base'}, '');
    history.pushState({onestroke: 'guard'}, '');
  }
  function sendBackKey() {
    for (const type of ['keydown', 'keyup']) {
      const event = new KeyboardEvent(type, {key: 'Escape', code: 'Escape', bubbles: true, cancelable: true});
      // SDL reads the legacy key code, which a constructed event leaves at 0.
      Object.defineProperty(event, 'keyCode', {get: () => 27});
      Object.defineProperty(event, 'which', {get: () => 27});
      window.dispatchEvent(event);
    }
  }
  window.addEventListener('popstate', (event) => {
    if (leaving || !guarded || !event.state || event.state.onestroke !== 'base') return;
    history.pushState({onestroke: 'guard'}, '');
    sendBackKey();
  });
  function leave() {
    if (leaving) return;
    leaving = true;
    history.go(guarded ? -2 : -1);
    // Opened straight into the game there is nowhere to go back to.
    setTimeout(() => {
      loading.hidden = true;
      messageBox.classList.add('stopped');
      setMessage('ended', 'Thanks for playing One Stroke.');
      const again = document.createElement('button');
      again.textContent = 'Play again';
      again.onclick = () => location.reload();
      messageBox.append(again);
    }, 500);
  }

  // --- sound ----------------------------------------------------------------
  // Browsers start audio only once the player has touched the page, and a
  // touch counts only as it ends: starting it from touchstart alone (as SDL
  // does) would leave a phone silent.
  function onGesture() {
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    guard();
    const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
  }
  for (const type of ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown', 'keyup']) {
    window.addEventListener(type, onGesture, {capture: true, passive: true});
  }

  // --- what to run ----------------------------------------------------------
  const query = new URLSearchParams(location.search);
  const args = ['--assets', kAssetsDir, '--data-dir', kDataDir];
  const script = query.get('script');
  const scriptPath = script === null ? null : `${kScriptsDir}/${script}.script`;
  function number(key) {
    const value = query.get(key);
    if (value === null) return null;
    if (!/^[0-9]{1,4}$/.test(value)) {
      fatal(`"${key}=${value}" in the address is not a number.`);
      return null;
    }
    return value;
  }
  if (script !== null) {
    // A name, never a path: the address cannot reach other files.
    if (!/^[A-Za-z0-9_-]{1,64}$/.test(script)) {
      fatal(`"${script}" is not a script name (letters, digits, "-" and "_" only).`);
    }
    args.push('--script', scriptPath);
    output.hidden = false;
  }
  for (const [key, option] of [['autoplay', '--autoplay'], ['seed', '--seed'], ['play', '--play']]) {
    const value = number(key);
    if (value !== null) args.push(option, value);
  }
  const driven = script !== null || query.has('autoplay');

  // Each line to the browser's console costs far more than the program's
  // own work for it (more still with its developer tools open), and a start
  // writes a dozen: plain lines go there once the page has nothing else to
  // do, in their order; warnings and errors at once, after those before them.
  const quietLines = [];
  function writeQuietLines() {
    for (const line of quietLines.splice(0)) console.log(line);
  }
  const whenIdle = window.requestIdleCallback ?
      (run) => requestIdleCallback(run, {timeout: 1000}) : (run) => setTimeout(run, 0);
  function log(text) {
    page.log.push(text);
    page.logTimes.push(performance.now());
    if (page.log.length > kLogLines) {
      page.log.shift();
      page.logTimes.shift();
      ++page.logDropped;
    }
    if (text.startsWith('[error]') || text.startsWith('[warn]')) {
      writeQuietLines();
      if (text.startsWith('[error]')) {
        page.errors.push(text);
        console.error(text);
      } else {
        console.warn(text);
      }
    } else {
      if (quietLines.length === 0) whenIdle(writeQuietLines);
      quietLines.push(text);
    }
    if (!output.hidden) output.append(text + '\n');
  }

  // The program's run is over: a script's or an autoplay's end, the player
  // leaving from the main menu, or a start that failed.
  function programEnded(code) {
    if (page.exitCode !== null) return;
    page.exitCode = code;
    if (script !== null) {
      log(`[info] the script ended with exit code ${code}`);
      showScriptFiles();
    } else if (driven) {
      log(`[info] the run ended with exit code ${code}`);
    } else if (code === 0) {
      leave();
    } else {
      const last = page.errors.length ? page.errors[page.errors.length - 1].replace(/^\[error\] /, '') : `exit code ${code}`;
      fatal(`One Stroke stopped: ${last}`);
    }
  }

  function showScriptFiles() {
    for (const name of page.files()) {
      const link = document.createElement('a');
      link.textContent = name;
      link.download = name;
      link.href = URL.createObjectURL(new Blob([FS.readFile(`${kWorkDir}/${name}`)]));
      output.append(link);
    }
  }

  // --- the shared leaderboard ------------------------------------------------
  // services.json beside the page names the leaderboard server the site
  // plays on ({"url": "/"}: the site's own address); with none ("" or no
  // file) the game's leaderboard is a local demo. Offline, the service
  // worker gives the copy it kept.
  async function servicesAddress() {
    try {
      const response = await fetch('services.json', {cache: 'no-cache'});
      if (response.status === 404) return null;
      if (!response.ok) throw new Error(`it could not be loaded (${response.status})`);
      const config = await response.json();
      if (!config || typeof config.url !== 'string') throw new Error('it has no "url" text');
      if (!config.url) return null;
      const url = new URL(config.url, location.href);
      if (url.protocol !== 'http:' && url.protocol !== 'https:') throw new Error(`"${config.url}" is not a web address`);
      return url.origin + url.pathname.replace(/\/+$/, '');
    } catch (error) {
      log(`[warn] services.json: ${error.message}; the leaderboard is the local demo`);
      return null;
    }
  }

  // --- saved data -----------------------------------------------------------
  function storeFailed(error) {
    page.storeFailed = true;
    Module.onestrokeStoreFailed = true;
    log(`[warn] the browser's storage cannot be opened: ${error && error.message || error}`);
    setMessage('store', 'This browser cannot keep your progress (its storage is turned off or full). ' +
        'You can still play; progress lasts until the page closes.', kNoteSeconds);
  }
  // Saves. The file system keeps one connection to the store open; when the
  // browser closes it (the player cleared the site's data, or the store was
  // evicted) every later write through it fails. So a closed connection is
  // let go of at once, and a failed write opens the store again and writes
  // the whole data folder once more: only when that fails too can progress
  // really not be kept, and only then is the player told.
  const saves = page.saves = {done: 0, failed: 0, retried: 0, persistAsked: false, persisted: null};
  // The answer awaited from the store's write, if one is: a write the
  // browser cut off by closing the store never answers by itself.
  let writing = null;
  function keepConnectionsFresh() {
    const getDB = IDBFS.getDB;
    IDBFS.getDB = (name, callback) => getDB(name, (error, db) => {
      if (db && !db.onestrokeWatched) {
        db.onestrokeWatched = true;
        const forget = () => {
          if (IDBFS.dbs[name] !== db) return;
          delete IDBFS.dbs[name];
          if (writing) writing(new Error('the browser closed its storage'));
        };
        db.addEventListener('close', forget);
        // Another page (a newer build) wants the store: let it have it.
        db.addEventListener('versionchange', () => {
          forget();
          db.close();
        });
      }
      callback(error, db);
    });
  }
  // One write of the data folder to the store; `callback` hears once how it
  // went, at the latest after kStoreTimeoutMs.
  function writeStore(callback) {
    let timer = null;
    const answer = (error) => {
      if (writing !== answer) return;
      writing = null;
      clearTimeout(timer);
      callback(error || null);
    };
    writing = answer;
    timer = setTimeout(() => answer(new Error(`no answer in ${kStoreTimeoutMs / 1000} s`)), kStoreTimeoutMs);
    try {
      FS.syncfs(false, answer);
    } catch (error) {
      answer(error);
    }
  }
  // A store the browser is still clearing may refuse the first tries.
  const kRetryAfterMs = [200, 1000, 3000];
  function syncStore(done) {
    const attempt = (tries) => writeStore((error) => {
      if (!error) {
        saved();
        done(null);
        return;
      }
      if (tries === kRetryAfterMs.length) {
        ++saves.failed;
        saveFailed(error);
        done(error);
        return;
      }
      ++saves.retried;
      log(`[warn] a save to the browser's storage failed (${error && error.message || error}); ` +
          'opening the storage again to write all progress');
      delete IDBFS.dbs[kDataDir];
      setTimeout(() => attempt(tries + 1), kRetryAfterMs[tries]);
    });
    attempt(0);
  }
  let saveFailureSaid = false;
  function saveFailed(error) {
    log(`[warn] the browser's storage refused the save again: ${error && error.message || error}`);
    if (saveFailureSaid) return;
    saveFailureSaid = true;
    setMessage('store', 'Your progress cannot be saved in this browser right now. You can keep playing, ' +
        'but what you do from here is lost when the page closes. Free some space on the phone, or allow ' +
        'this site to store data, then reload.', kNoteSeconds);
  }
  function saved() {
    ++saves.done;
    if (saveFailureSaid) setMessage('store', null);
    saveFailureSaid = false;
    if (!saves.persistAsked && hasProgress()) askToPersist();
  }
  // Progress worth keeping: a level won.
  function hasProgress() {
    try {
      const prefs = JSON.parse(new TextDecoder().decode(FS.readFile(`${kDataDir}/prefs.json`)));
      return Number(prefs.levelPassed) >= 1;
    } catch (error) {
      return false;
    }
  }
  // Asks the browser not to clear the store when it runs short of space. It
  // may say no (or decide by itself, as Chrome does); nothing else changes.
  function askToPersist() {
    saves.persistAsked = true;
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted()
        .then((already) => already || navigator.storage.persist())
        .then((granted) => {
          saves.persisted = granted;
          log(`[info] the browser ${granted ? 'keeps' : 'may clear'} the saved progress when short of space`);
        })
        .catch((error) => log(`[warn] the browser could not be asked to keep the progress: ${error.message}`));
  }
  // Every save is written aside and renamed over the file it replaces. The
  // browser's file system forgets to drop the replaced file from its lookup
  // table, which would keep every older copy, contents and all, for as long
  // as the page is open: it is dropped here once the rename is done.
  function dropRenamedOver() {
    const rename = FS.rename;
    FS.rename = (from, to) => {
      let replaced = null;
      try {
        replaced = FS.lookupPath(to, {follow: false}).node;
      } catch (error) {
        // nothing there yet
      }
      rename(from, to);
      if (replaced && FS.lookupPath(to, {follow: false}).node !== replaced) FS.hashRemoveNode(replaced);
    };
  }
  function mountStore() {
    FS.mkdir(kDataDir);
    try {
      FS.mount(IDBFS, {}, kDataDir);
    } catch (error) {
      storeFailed(error);
      return;
    }
    addRunDependency('onestroke-store');
    let done = false;
    const finish = (error) => {
      if (done) return;
      done = true;
      if (error) storeFailed(error);
      removeRunDependency('onestroke-store');
    };
    // A store another tab holds open may never answer.
    setTimeout(() => finish(new Error(`no answer in ${kStoreTimeoutMs / 1000} s`)), kStoreTimeoutMs);
    try {
      FS.syncfs(true, finish);
    } catch (error) {
      finish(error);
    }
  }

  // --- loading ----------------------------------------------------------------
  // Every file of `names` on its way at once, while `manifest` (files.json,
  // which holds their sizes and digests) may still be: name -> {arrived,
  // checked}, its bytes once all of them are in, and once they have passed
  // the check too.
  function fetchAll(names, manifest) {
    let total = 0;
    let received = 0;
    const showProgress = () => {
      if (total) bar.style.width = `${Math.min(100, (100 * received) / total)}%`;
    };
    manifest.then((files) => {
      total = names.reduce((sum, name) => sum + (files[name] ? files[name].size : 0), 0);
      showProgress();
    }, () => {});
    const progress = (bytes) => {
      received += bytes;
      showProgress();
    };
    return Object.fromEntries(names.map((name) => {
      const arrived = (async () => {
        const response = await fetch(name);
        if (!response.ok) throw new Error(`${name} could not be loaded (${response.status} ${response.statusText})`);
        // The browser hands the bytes over whole: taken piece by piece here
        // they would cost more than a fast connection takes to bring them.
        // Only a file still on its way after a moment moves the bar, from a
        // copy of its stream.
        const copy = response.clone().body.getReader();
        let counted = 0;
        const counter = setTimeout(async () => {
          try {
            for (;;) {
              const {done, value} = await copy.read();
              if (done) break;
              counted += value.length;
              progress(value.length);
            }
          } catch (error) {
            // Cancelled once the bytes are in; a failed read is said below.
          }
        }, kProgressAfterMs);
        try {
          const bytes = new Uint8Array(await response.arrayBuffer());
          progress(Math.max(0, bytes.length - counted));
          counted = bytes.length;
          return bytes;
        } finally {
          clearTimeout(counter);
          copy.cancel().catch(() => {});
        }
      })();
      arrived.catch(() => {});  // said through `checked`
      const checked = Promise.all([arrived, manifest]).then(async ([bytes, files]) => {
        await check(name, bytes, files[name]);
        return bytes;
      });
      return [name, {arrived, checked}];
    }));
  }
  async function check(name, bytes, expected) {
    if (!expected) throw new Error(`${name} is not in files.json`);
    let damaged = bytes.length !== expected.size;
    // Digests exist only on secure pages (https, localhost).
    if (!damaged && window.crypto && crypto.subtle) {
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      damaged = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('') !== expected.sha256;
    }
    if (damaged) throw new Error(`${name} arrived damaged (${bytes.length} bytes, expected ${expected.size})`);
  }

  function missingFeature() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') return 'WebAssembly';
    let gl = null;
    try {
      gl = document.createElement('canvas').getContext('webgl');
    } catch (error) {
      gl = null;
    }
    if (!gl) return 'WebGL';
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return null;
  }

  // --- a new build of the site ----------------------------------------------
  // The service worker serves the build it keeps. Before that one starts, the
  // site is asked for its worker: a newer build's worker fetches its files,
  // drops the old ones and takes the page over, and the page starts again on
  // the new files (never on a mix of the two). Offline, or with no answer in
  // time, the kept build plays and the newer one comes on the next visit.
  const kUpdateAnswerMs = 3000;
  const kept = 'serviceWorker' in navigator && navigator.serviceWorker.controller !== null;
  let launched = false;  // the program's script is in the page
  if (kept) {
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!launched) location.reload();
    });
  }
  async function newerBuild() {
    if (!kept) return;
    let registration;
    try {
      registration = await navigator.serviceWorker.getRegistration();
      if (!registration) return;
      await Promise.race([registration.update(),
                          new Promise((done) => setTimeout(done, kUpdateAnswerMs))]);
    } catch (error) {
      return;  // offline: the kept build plays
    }
    const incoming = registration.installing || registration.waiting;
    if (!incoming) return;
    document.getElementById('loading-text').textContent = 'Loading the new version of One Stroke…';
    log('[info] a new version of the site is on its way');
    // Once it has taken over the page starts again; if it fails, the kept
    // build plays.
    await new Promise((done) => {
      const look = () => {
        if (incoming.state === 'activated') location.reload();
        if (incoming.state === 'redundant') done();
      };
      incoming.addEventListener('statechange', look);
      look();
    });
    log('[warn] the new version of the site could not be fetched; playing the one kept here');
  }

  async function start() {
    await newerBuild();
    if (stopped) return;
    // The list of files is on its way while the browser is looked at.
    const manifestResponse = fetch('files.json');
    manifestResponse.catch(() => {});  // said below, once it is awaited
    const services = servicesAddress();
    const missing = missingFeature();
    if (missing) {
      fatal(`One Stroke needs ${missing}, which this browser does not have or has turned off. ` +
            'Try a current Chrome, Firefox or Safari.');
      return;
    }
    const manifest = manifestResponse.then(async (response) => {
      if (!response.ok) throw new Error(`files.json could not be loaded (${response.status})`);
      const list = await response.json();
      page.build = list.version;
      return list.files;
    });
    const couldNotLoad = (error) => fatal(`One Stroke could not load: ${error.message}. Check the connection and reload.`);
    manifest.catch(couldNotLoad);
    const files = fetchAll(loaded, manifest);
    for (const file of Object.values(files)) file.checked.catch(couldNotLoad);
    // SDL takes over a sound context it finds made, and making one is slow
    // in some browsers (it starts their audio service): made here, while the
    // files arrive, it is not in the way of the first frame. It stays
    // suspended until the player's first touch, as browsers require.
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (hasSound && AudioContextClass) {
      try {
        window.Module.SDL2 = {audioContext: new AudioContextClass()};
      } catch (error) {
        // SDL tries again, and says so if it cannot have one either.
      }
    }
    // Compiling runs nothing of the program, so it starts as soon as the
    // bytes are in, beside their check; the program is made only from bytes
    // that passed it. Meanwhile the page's part of the program runs: it needs
    // the packed data, checked, but not yet the compiled program.
    const wasm = files[`${program}.wasm`];
    const compiled = wasm.arrived.then((bytes) => WebAssembly.compile(bytes));
    compiled.catch(() => {});  // said when the program asks for it
    window.Module.instantiateWasm = (imports, receive) => {
      Promise.all([compiled, wasm.checked])
          .then(([module]) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch((error) => fatal(`One Stroke could not start: ${error.message}`));
      return {};  // the exports come through receive
    };
    const data = files[`${program}.data`];
    if (data) {
      try {
        const bytes = await data.checked;
        window.Module.getPreloadedPackage = () => bytes.buffer;
      } catch (error) {
        return;  // said above
      }
    }
    const server = await services;
    if (server) args.push('--services', server);
    if (stopped) return;
    launched = true;
    const tag = document.createElement('script');
    tag.src = `${program}.js`;
    tag.onerror = () => fatal(`One Stroke could not load: ${program}.js is missing. Reload to try again.`);
    document.body.append(tag);
  }

  let frameStart = 0;
  window.Module = {
    canvas,
    arguments: args,
    print: log,
    printErr: log,
    onestrokeStoreFailed: false,
    onestrokeQuit: programEnded,
    onestrokeSyncStore: syncStore,
    preRun: [
      dropRenamedOver,
      keepConnectionsFresh,
      mountStore,
      () => {
        if (!FS.analyzePath(kWorkDir).exists) FS.mkdir(kWorkDir);
        FS.chdir(kWorkDir);
      },
    ],
    onRuntimeInitialized() {
      loading.hidden = true;
      page.started = true;
      tellSideways();
      if (scriptPath && !FS.analyzePath(scriptPath).exists) {
        const known = FS.analyzePath(kScriptsDir).exists ?
            FS.readdir(kScriptsDir).filter((n) => n.endsWith('.script')).map((n) => n.slice(0, -7)) : [];
        setMessage('script', `There is no script "${script}" in this build` +
                   (known.length ? ` (there are: ${known.join(', ')}).` : '.'));
      }
    },
    // main() returned at once: a bad command line.
    quit(status, toThrow) {
      programEnded(status);
      throw toThrow;
    },
    preMainLoop() {
      frameStart = performance.now();
    },
    postMainLoop() {
      ++page.frames;
      if (page.frameLog) page.frameLog.push([frameStart, performance.now() - frameStart]);
    },
    onAbort(what) {
      fatal(`One Stroke stopped: ${what}`);
    },
  };

  // Offline play: the service worker keeps every file of this build.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((error) => {
        log(`[warn] offline play is not available here: ${error.message}`);
      });
    });
  }

  // --- one tab at a time ----------------------------------------------------
  // Every tab of the game shares one store and plays on its own copy of it,
  // so two at once would each save over the other's progress. The tab that
  // plays holds this lock while it is open; another waits for it, saying
  // why, and starts on what the first one saved once that one is closed.
  const kLockName = 'onestroke: the saved data';
  const kLockGraceMs = 1000;  // a reloaded page's old self lets go within this
  function oneTabAtATime(run) {
    if (!navigator.locks) {
      log('[warn] this browser cannot tell whether the game is open in another tab: ' +
          'play it in one tab only, or progress made in one may be lost');
      run();
      return;
    }
    let waiting = false;
    const note = setTimeout(() => {
      waiting = true;
      loading.hidden = true;
      messageBox.classList.add('stopped');  // in the middle: there is nothing else to see
      log('[info] the game is open in another tab; waiting for it to close');
      setMessage('elsewhere', 'One Stroke is already open in another tab or window. Play on there, ' +
                 'or close it: the game then starts here, with the progress made there.');
    }, kLockGraceMs);
    navigator.locks.request(kLockName, () => {
      clearTimeout(note);
      if (waiting) {
        messageBox.classList.remove('stopped');
        setMessage('elsewhere', null);
        loading.hidden = false;
      }
      run();
      return new Promise(() => {});  // held until the page goes
    }).catch((error) => {
      clearTimeout(note);
      log(`[warn] the game cannot tell whether it is open in another tab (${error.message}): ` +
          'play it in one tab only, or progress made in one may be lost');
      run();
    });
  }

  oneTabAtATime(start);
})();
