// The page around the game: the URL query becomes the game's options, the user's configuration
// folder is kept on IndexedDB, trace lines go to the console, and a service worker keeps the
// game's files for starting offline.
//   ?autoplay        the built-in player plays
//   seed=N           seed of the random numbers
//   frame-dt=S       fixed frame delta in seconds (as a headless run; otherwise real time)
//   input=FILE       scripted pointer input, fetched from FILE next to the page
//   trace            every trace line, as the desktop's --trace writes it, to console.log
//   effects          the trace has lines for looks too (a camera shake: --trace-effects)
//   headless         logic only, no drawing, as fast as it goes (with seconds=N: the bench)
//   paced            with headless: one frame per display refresh, as a player sees them, each
//                    frame's logic timed (window.nailrushPacedFrames, milliseconds per frame)
//   seconds=N        stop after N seconds of run time
//   level=N          play level N
//   fast             frames as fast as the browser runs them, not one per display refresh
//   inspect          show the tuning panels (F1 shows and hides them)
//   record           record the player's input (also the switch on the lose and end panels,
//                    kept for the next visits); the panels offer the recording for download,
//                    and `nailrush --input FILE` plays it again on the desktop
//   max-pixels=N, frame-ms=N, slow-frame-ms=N   the drawing resolution's (below)
'use strict';

(function () {
  const CONFIG_DIR = '/home/web_user/.config/nailrush';
  const INPUT_FILE = '/tmp/input.txt';
  const RECORD_FILE = '/tmp/recording.txt';
  const RECORD_KEY = 'nailrush-record';
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');

  // --- failures: whatever stops the game before or while it runs is said on the page ---

  let lastError = '';
  let failed = false;

  function showFailure(title, detail) {
    if (failed) return;
    failed = true;
    window.nailrushFailure = { title: title, detail: detail };
    document.getElementById('loading').hidden = true;
    document.getElementById('failure-title').textContent = title;
    document.getElementById('failure-detail').textContent = detail;
    document.getElementById('failure').hidden = false;
    console.error('[error] page: ' + title + ': ' + detail);
  }

  document.getElementById('failure-reload').addEventListener('click', () => location.reload());

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  // The game's exported functions exist as soon as its script runs, but they work only once the
  // code is instantiated, which now happens after the script (the code compiles as it
  // downloads); a resize or a merged store in between must not call them.
  let runtimeReady = false;

  // --- the game's arguments, console and files ---

  const VALUED = { 'seed': '--seed', 'frame-dt': '--frame-dt', 'seconds': '--seconds', 'level': '--level' };
  const FLAGS = ['autoplay', 'headless', 'trace', 'effects', 'fast', 'record', 'inspect'];
  // Read by the page itself (the paced headless run's and the drawing resolution's, below).
  const PAGE_OPTIONS = ['input', 'paced', 'max-pixels', 'frame-ms', 'slow-frame-ms'];

  function gameArguments() {
    const args = [];
    if (query.has('autoplay')) args.push('--autoplay');
    if (query.has('headless')) args.push('--headless');
    if (query.has('inspect')) args.push('--inspect');
    for (const [name, option] of Object.entries(VALUED)) {
      if (query.has(name)) args.push(option, query.get(name));
    }
    if (query.has('input')) args.push('--input', INPUT_FILE);
    if (query.has('trace')) args.push('--trace', '/dev/trace');
    if (query.has('effects')) args.push('--trace-effects');
    if (recording.on) args.push('--record', RECORD_FILE);
    return args;
  }

  // Links to a game get other parameters attached on their way (campaign tags and the like):
  // those are no reason to refuse to start, so they are only reported.
  function reportUnknownOptions() {
    for (const name of query.keys()) {
      if (!FLAGS.includes(name) && !(name in VALUED) && !PAGE_OPTIONS.includes(name))
        console.warn('[warning] page: the option "' + name + '" is not one of the game\'s; it is ignored');
    }
  }

  // Writes to stderr carry their level ("[warning] ..."); only errors are console errors.
  function printErr(text) {
    if (text.startsWith('[error]')) {
      lastError = text.replace(/^\[error\] (nailrush: )?/, '');
      console.error(text);
    } else {
      console.warn(text);
    }
  }

  // One console.log per trace line, decoded as UTF-8 once the line is complete.
  function traceDevice() {
    let bytes = [];
    const decoder = new TextDecoder();
    return (code) => {
      if (code === null || code === undefined) return;
      if (code === 10) {
        console.log(decoder.decode(new Uint8Array(bytes)));
        bytes = [];
      } else {
        bytes.push(code & 255);
      }
    };
  }

  function prepareFiles() {
    FS.mkdirTree(CONFIG_DIR);
    FS.mount(IDBFS, {}, CONFIG_DIR);
    Module.addRunDependency('idbfs');
    FS.syncfs(true, (err) => {
      if (err) console.warn('[warning] cannot load the settings: ' + err);
      storeSync.remember();
      Module.removeRunDependency('idbfs');
    });
    FS.createDevice('/dev', 'trace', null, traceDevice());
    FS.mkdirTree('/tmp');
    if (query.has('input')) {
      Module.addRunDependency('input');
      fetch(query.get('input'))
        .then((r) => { if (!r.ok) throw new Error(r.status + ' ' + r.statusText); return r.text(); })
        .then((text) => { FS.mkdirTree('/tmp'); FS.writeFile(INPUT_FILE, text); })
        .catch((e) => console.error('[error] input ' + query.get('input') + ': ' + e.message))
        .finally(() => Module.removeRunDependency('input'));
    }
  }

  // --- the stored files, shared by every tab of the game ---
  // Each tab works on its own copy of the configuration folder. A tab's changes are merged
  // into what IndexedDB holds at that moment, under a lock that every tab of this site takes
  // for it, so a tab opened earlier never writes its old copy over a later tab's: only the keys
  // this tab changed since it last read the store are taken from it, the coin total adds
  // what this tab earned (or spent) to the stored total, and the level reached is the furthest
  // either tab reached.
  const ADDED_KEYS = ['coins'];
  const RAISED_KEYS = ['level', 'lesson'];
  const MERGED_FILES = ['settings.json', 'progress.json'];

  const storeSync = (function () {
    let known = {};  // file -> text this tab last read from or wrote to IndexedDB
    let busy = false;
    let again = false;

    function readLocal(name) {
      try {
        return new TextDecoder().decode(FS.readFile(CONFIG_DIR + '/' + name));
      } catch (e) {
        return null;
      }
    }

    function parseObject(text) {
      if (text === null || text === undefined) return null;
      try {
        const value = JSON.parse(text);
        return value && typeof value === 'object' && !Array.isArray(value) ? value : null;
      } catch (e) {
        return null;
      }
    }

    // Three ways: what this tab started from, what it holds now, what the store holds now.
    function mergeText(base, local, stored) {
      const mine = parseObject(local);
      const theirs = parseObject(stored);
      // A damaged file on either side: this tab's copy (the game has said what it made of it).
      if (!mine || !theirs || stored === local) return local;
      const before = parseObject(base) || {};
      const merged = Object.assign({}, theirs);
      for (const [key, value] of Object.entries(mine)) {
        if (JSON.stringify(value) === JSON.stringify(before[key])) continue;
        if (ADDED_KEYS.includes(key) && Number.isInteger(value) && Number.isInteger(theirs[key]))
          merged[key] = theirs[key] + value - (Number.isInteger(before[key]) ? before[key] : 0);
        else if (RAISED_KEYS.includes(key) && Number.isInteger(value) && Number.isInteger(theirs[key]))
          merged[key] = Math.max(theirs[key], value);
        else
          merged[key] = value;
      }
      return JSON.stringify(merged);
    }

    function request(idb) {
      return new Promise((resolve, reject) => {
        idb.onsuccess = () => resolve(idb.result);
        idb.onerror = () => reject(idb.error);
      });
    }

    function openDb() {
      return new Promise((resolve, reject) => IDBFS.getDB(CONFIG_DIR, (err, db) => (err ? reject(err) : resolve(db))));
    }

    // Under the lock: the stored files are read, merged with this tab's, and the merged text is
    // written to this tab's copy (with no frame in between, so no change of the game's is
    // missed) and to IndexedDB, entry by entry as IDBFS keeps them. Only these files are
    // written: a whole-folder sync would also delete what another tab stored and this tab has
    // not seen.
    async function commit() {
      const db = await openDb();
      const reading = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
      const stored = await Promise.all(MERGED_FILES.map((name) => request(reading.get(CONFIG_DIR + '/' + name))));
      const entries = {};
      let changed = false;
      MERGED_FILES.forEach((name, i) => {
        const local = readLocal(name);
        const storedText = stored[i] ? new TextDecoder().decode(stored[i].contents) : null;
        const merged = local === null ? storedText : mergeText(known[name], local, storedText);
        if (merged === null) return;
        const path = CONFIG_DIR + '/' + name;
        if (merged !== local) {
          FS.writeFile(path, merged);
          changed = true;
        }
        known[name] = merged;
        if (merged !== storedText) {
          const stat = FS.stat(path);
          entries[path] = { timestamp: stat.mtime, mode: stat.mode, contents: new TextEncoder().encode(merged) };
        }
      });
      // The game reads the merged files back (the coin total it shows, among them).
      if (changed) callGame('NailrushStoresMerged');
      const writing = db.transaction(['FILE_DATA'], 'readwrite');
      for (const [path, entry] of Object.entries(entries)) writing.objectStore('FILE_DATA').put(entry, path);
      await new Promise((resolve, reject) => {
        writing.oncomplete = resolve;
        writing.onerror = () => reject(writing.error);
        writing.onabort = () => reject(writing.error);
      });
    }

    function withLock(task) {
      if (navigator.locks) return navigator.locks.request('nailrush-store', task);
      return task();  // no Web Locks: merged all the same, without a guard between tabs
    }

    return {
      remember() {
        for (const name of MERGED_FILES) known[name] = readLocal(name);
      },
      // Called by the game once its files changed; a change while a write is under way gets a
      // write of its own afterwards.
      persist: function persist() {
        if (busy) { again = true; return; }
        busy = true;
        withLock(commit)
          .catch((e) => console.warn('[warning] cannot save the settings: ' + e))
          .finally(() => {
            busy = false;
            window.nailrushSaves = (window.nailrushSaves || 0) + 1;
            if (again) { again = false; persist(); }
          });
      },
    };
  })();

  // --- between levels: a new version is offered there, never in the middle of a level ---

  const updates = (function () {
    let registration = null;
    let between = true;
    let lastCheck = 0;
    const banner = document.getElementById('update');

    function waitingWorker() {
      return registration && registration.waiting && navigator.serviceWorker.controller ? registration.waiting : null;
    }

    function show() {
      banner.hidden = !(between && waitingWorker());
      window.nailrushUpdateOffered = !banner.hidden;
    }

    // The state of the worker last installed, for whoever looks (a test, a curious player).
    function follow(worker) {
      if (!worker) return;
      window.nailrushWorkerState = worker.state;
      worker.addEventListener('statechange', () => {
        window.nailrushWorkerState = worker.state;
        show();
      });
    }

    function watch(reg) {
      registration = reg;
      follow(reg.installing);
      reg.addEventListener('updatefound', () => follow(reg.installing));
      show();
    }

    document.getElementById('update-button').addEventListener('click', () => {
      const worker = waitingWorker();
      if (!worker || !between) return;
      navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
      worker.postMessage('skipWaiting');
    });

    return {
      watch: watch,
      // The game says when a level starts and when its end or lose panel shows.
      setBetweenLevels(value) {
        between = value;
        window.nailrushBetweenLevels = value;
        show();
        // Between levels is also when a new version is looked for, at most once a minute.
        if (value && registration && performance.now() - lastCheck > 60000) {
          lastCheck = performance.now();
          registration.update().catch(() => {});
        }
      },
    };
  })();

  // --- loading: the program, its code and its data with one progress bar ---

  const LOADED_FILES = ['nailrush.js', 'nailrush.wasm', 'nailrush.data'];

  function showProgress(fraction) {
    const percent = Math.floor(Math.min(1, fraction) * 100);
    document.getElementById('loading-bar').style.width = percent + '%';
    document.getElementById('loading-text').textContent = 'Loading ' + percent + '%';
    window.nailrushLoadPercent = percent;
  }

  async function fetchFile(name) {
    let response;
    try {
      response = await fetch(name);
    } catch (e) {
      throw new Error(name + ' could not be downloaded (' + e.message + ')');
    }
    if (!response.ok) throw new Error(name + ' could not be downloaded (' + response.status + ' ' + response.statusText + ')');
    return response;
  }

  async function readBytes(response, counted) {
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      counted(value.length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
    return bytes;
  }

  // The sizes the bar counts against, from the build's list (the bytes of the files as the
  // page sees them, whatever compression the transfer used).
  async function expectedSizes() {
    try {
      const response = await fetch('build.json');
      if (!response.ok) return {};
      const build = await response.json();
      window.nailrushBuild = build.stamp;
      const sizes = {};
      for (const file of build.files) sizes[file.name] = file.size;
      return sizes;
    } catch (e) {
      return {};
    }
  }

  // The code is compiled from its download as it arrives (WebAssembly.compileStreaming), which
  // is also what lets the browser keep the code it optimised during a visit beside the cached
  // file and start the next visit with it. The bytes are read from a copy of the stream for the
  // progress bar, and compiled from that copy when the streamed compile is refused (a server
  // that sends the file with another type than application/wasm).
  function compileCode(response) {
    if (typeof WebAssembly.compileStreaming !== 'function') return Promise.reject(new Error('no streaming'));
    const compiled = WebAssembly.compileStreaming(response);
    compiled.catch(() => {});  // a refusal is handled where the module is wanted
    return compiled;
  }

  function instantiateWith(compiled, bytes) {
    return (imports, receive) => {
      compiled
        .catch((e) => {
          console.warn('[warning] page: the code is compiled after its download (' + e.message + ')');
          return WebAssembly.compile(bytes);
        })
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => showFailure('The game could not start', String(e.message || e)));
      return {};
    };
  }

  async function loadGame() {
    const sizes = await expectedSizes();
    // A file missing from the list counts as 1 MB until its own length is known.
    const total = LOADED_FILES.reduce((sum, name) => sum + (sizes[name] || 1 << 20), 0);
    let received = 0;
    showProgress(0);
    const counted = (n) => { received += n; showProgress(received / total); };
    const responses = await Promise.all(LOADED_FILES.map(fetchFile));
    const [codeResponse, wasmResponse, dataResponse] = responses;
    // The original response is the one the browser can keep compiled code beside.
    const wasmCopy = wasmResponse.clone();
    const compiled = compileCode(wasmResponse);
    const [code, wasm, data] = await Promise.all([codeResponse, wasmCopy, dataResponse].map((r) => readBytes(r, counted)));
    Module.instantiateWasm = instantiateWith(compiled, wasm);
    Module.getPreloadedPackage = () => data.buffer;
    const script = document.createElement('script');
    script.textContent = new TextDecoder().decode(code);
    document.body.appendChild(script);
  }

  // --- the screen's shape: safe-area insets for the game, a request to turn a phone upright ---

  const screenShape = (function () {
    const probe = document.getElementById('safe-probe');
    const rotate = document.getElementById('rotate');
    // A phone or small tablet on its side: the portrait game would be a narrow strip with
    // unreadable labels. A desktop window of any shape just gets bars.
    const sideways = matchMedia('(orientation: landscape) and (max-height: 600px) and (pointer: coarse)');
    let sent = '';

    let paused = false;  // as last told to the game

    // Under the request the game is paused, as for a hidden page: no game time, no sound.
    function update() {
      rotate.hidden = !sideways.matches;
      window.nailrushAskedToRotate = sideways.matches;
      if (sideways.matches !== paused && runtimeReady) {
        paused = sideways.matches;
        callGame('NailrushSetSideways', paused ? 1 : 0);
        soundFollowsPause();
      }
      if (!runtimeReady) return;
      const style = getComputedStyle(probe);
      const insets = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'].map((k) => parseFloat(style[k]) || 0);
      if (insets.join() === sent) return;
      sent = insets.join();
      callGame('NailrushSetSafeArea', ...insets);
    }

    sideways.addEventListener('change', update);
    window.addEventListener('resize', update);
    window.addEventListener('orientationchange', update);
    return { update: update, isSideways: () => sideways.matches };
  })();

  // --- the game ---

  // --- A phone's day: sound, hidden pages, lost drawing contexts, cancelled touches, the screen
  // kept on while a level is played, persistent storage, a drawing resolution the phone keeps up
  // with. ---

  // Browsers let Web Audio start only from a gesture, and a touch is one only when it ends
  // (touchend), not when it starts. So every end of a gesture tries until the sound runs, and
  // after the page was hidden or the system interrupted the sound, the sound resumes.
  let pageHidden = document.hidden;
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  // The game is silent while the page is hidden or the phone is held sideways.
  function soundPaused() {
    return pageHidden || screenShape.isSideways();
  }
  function resumeAudio() {
    const context = audioContext();
    if (!context || soundPaused()) return;
    if (!context.nailrushWatched) {
      context.nailrushWatched = true;
      // 'interrupted' (a call, another app's sound) or a suspension the page did not ask for.
      context.addEventListener('statechange', () => {
        if (context.state !== 'running' && context.state !== 'closed' && !soundPaused()) resumeAudio();
      });
    }
    if (context.state !== 'running' && context.state !== 'closed') context.resume().catch(() => {});
  }

  // One of the game's exported functions, once the game's code is running (see runtimeReady).
  function callGame(name, ...args) {
    if (runtimeReady && typeof Module['_' + name] === 'function') Module['_' + name](...args);
  }

  // Hidden: no game time, no sound, no wake lock; back: on from where it was, without a jump.
  function onVisibility() {
    if (document.hidden === pageHidden) return;
    pageHidden = document.hidden;
    callGame('NailrushSetPageHidden', pageHidden ? 1 : 0);
    soundFollowsPause();
    if (!pageHidden) holdWakeLock();
  }

  function soundFollowsPause() {
    const context = audioContext();
    if (!soundPaused()) resumeAudio();
    else if (context && context.state === 'running') context.suspend().catch(() => {});
  }

  // The screen stays on while a level is played (the player only holds and lifts), not on the
  // panels. The browser lets the lock go whenever the page is hidden; it is taken again on return.
  let levelPlaying = false;
  let wakeLock = null;  // the held WakeLockSentinel
  let askingForLock = false;
  function holdWakeLock() {
    if (!levelPlaying || pageHidden || wakeLock || askingForLock || !navigator.wakeLock) return;
    askingForLock = true;
    navigator.wakeLock.request('screen').then((lock) => {
      askingForLock = false;
      wakeLock = lock;
      lock.addEventListener('release', () => { if (wakeLock === lock) wakeLock = null; });
      if (!levelPlaying || pageHidden) releaseWakeLock();
    }, () => { askingForLock = false; });
  }
  function releaseWakeLock() {
    const lock = wakeLock;
    wakeLock = null;
    if (lock) lock.release().catch(() => {});
  }
  function onLevelPlaying(playing) {
    levelPlaying = playing;
    recording.levelPlaying(playing);
    if (playing) holdWakeLock();
    else releaseWakeLock();
  }

  // A lost WebGL context comes back only if the page says it wants it back; until then the game
  // waits (no game time, no touches), and then builds its drawing anew.
  function onContextLost(event) {
    event.preventDefault();
    callGame('NailrushSetGraphicsLost', 1);
  }
  function onContextRestored() {
    callGame('NailrushSetGraphicsLost', 0);
  }

  // The system taking a gesture over cancels it: no blow. SDL reports a touchcancel (the game
  // tells it apart itself) but not a pen's or a mouse's pointercancel.
  function onPointerCancel(event) {
    if (event.pointerType !== 'touch') callGame('NailrushCancelPointer');
  }
  // SDL's touch handler calls preventDefault on every touch event it takes, a touchcancel too,
  // which cannot be cancelled: the browser would report each such call as an error.
  function onTouchCancel(event) {
    if (!event.cancelable) Object.defineProperty(event, 'preventDefault', { value: () => {} });
  }

  // The coins and switches are worth keeping when the browser runs short of space.
  function askPersistentStorage() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted()
      .then((already) => already || navigator.storage.persist())
      .then((granted) => { window.nailrushPersistent = granted; })
      .catch(() => {});
  }

  // --- the drawing resolution: as many pixels as the phone keeps up with ---
  // Software and phone GPUs fill pixels slowly. The game draws at most a budget of pixels
  // (data-max-pixels on the canvas, or ?max-pixels=N): past it the pixel ratio is lowered, never
  // under one pixel per CSS pixel, and the browser scales the picture up. Under that ceiling the
  // ratio follows the frames. While they come later than the display's (data-frame-ms) it drops
  // a step (data-step of the pixels kept), down to data-min-pixel-ratio; after data-climb-ms of
  // frames on time it tries a step up. A try that makes the frames late is undone at once and the
  // next try waits twice as long, so a phone at its limit is not made to stutter again and again.
  // SDL reads the ratio through emscripten_get_device_pixel_ratio (web/library_pixels.js) on a
  // resize, so a change is made as one, at the start of a frame (Module.preMainLoop): that frame
  // already draws at the new size (no blank frame), and the canvas's CSS size, the game's layout
  // (its shape is the window's) and its touch mapping stay as they were.
  //   ?slow-frame-ms=N  (tests) each frame first waits N ms, as a phone that cannot keep up;
  //                     window.nailrushSlowFrameMs changes it while the page runs
  //   ?frame-ms=N       the frame time the page holds itself to, instead of data-frame-ms
  const resolution = (function () {
    const given = (option) => Number(query.get(option)) || 0;
    const tuned = (attribute, fallback) => Number(canvas.dataset[attribute]) || fallback;
    const budget = given('max-pixels') || tuned('maxPixels', 0);
    const minRatio = tuned('minPixelRatio', 1);
    const frameMs = given('frame-ms') || tuned('frameMs', 1000 / 60);
    const step = Math.sqrt(tuned('step', 0.8));
    const judgeMs = tuned('judgeMs', 500);
    const climbMs = tuned('climbMs', 1500);
    // A longer gap between frames is not the drawing's doing (a hidden page, a paused loop, a
    // compile): the frames after it are judged afresh.
    const GAP_MS = 1000;
    // Frames on time, late: the share of the display's cadence they keep.
    const ON_TIME = 0.95, LATE = 0.9;
    window.nailrushSlowFrameMs = Number(query.get('slow-frame-ms') || 0);

    let level = 0;  // steps below the ceiling
    let levels = [1];
    let last = 0, windowStart = 0, frames = 0;
    let fresh = true;  // the next frame starts a new window
    let onTimeMs = 0, climbWait = climbMs, justClimbed = false;

    // The ratios from the budget's ceiling down to the floor, for the device's ratio and the
    // canvas's CSS size now.
    function ladder(deviceRatio) {
      const cssPixels = Math.max(1, canvas.clientWidth * canvas.clientHeight);
      let ceiling = deviceRatio;
      if (budget > 0 && cssPixels * ceiling * ceiling > budget) ceiling = Math.max(1, Math.sqrt(budget / cssPixels));
      const floor = Math.min(ceiling, minRatio);
      const out = [ceiling];
      while (out[out.length - 1] * step > floor * 1.001) out.push(out[out.length - 1] * step);
      if (out[out.length - 1] > floor) out.push(floor);
      return out;
    }

    function ratio(deviceRatio) {
      levels = ladder(deviceRatio);
      level = Math.min(level, levels.length - 1);
      window.nailrushDrawing = { ratio: levels[level], level: level, levels: levels };
      return levels[level];
    }

    function moveTo(next) {
      level = next;
      fresh = true;  // the resize's own frame is not judged
      window.dispatchEvent(new Event('resize'));
    }

    function judge(late, onTime, ms) {
      if (late) {
        if (justClimbed) climbWait *= 2;
        justClimbed = false;
        onTimeMs = 0;
        if (level < levels.length - 1) moveTo(level + 1);
        return;
      }
      justClimbed = false;
      onTimeMs = onTime ? onTimeMs + ms : 0;
      if (onTimeMs >= climbWait && level > 0) {
        onTimeMs = 0;
        justClimbed = true;
        moveTo(level - 1);
      }
    }

    function frameStarts() {
      const slow = window.nailrushSlowFrameMs;
      if (slow > 0) for (const until = performance.now() + slow; performance.now() < until;);
      const now = performance.now();
      const gap = now - last;
      last = now;
      if (fresh || gap > GAP_MS) {
        fresh = false;
        windowStart = now;
        frames = 0;
        return;
      }
      ++frames;
      const ms = now - windowStart;
      if (ms < judgeMs) return;
      const perFrame = ms / frames;
      windowStart = now;
      frames = 0;
      judge(perFrame > frameMs / LATE, perFrame <= frameMs / ON_TIME, ms);
    }

    return { ratio: ratio, frameStarts: frameStarts };
  })();

  function installPhoneDay() {
    for (const type of ['touchend', 'pointerup', 'mouseup', 'click', 'keydown'])
      window.addEventListener(type, resumeAudio, { capture: true, passive: true });
    document.addEventListener('visibilitychange', onVisibility);
    canvas.addEventListener('webglcontextlost', onContextLost, false);
    canvas.addEventListener('webglcontextrestored', onContextRestored, false);
    window.addEventListener('pointercancel', onPointerCancel, { capture: true, passive: true });
    window.addEventListener('touchcancel', onTouchCancel, { capture: true, passive: true });
    askPersistentStorage();
  }

  // --- recording the player's input ---
  // Asked for by the query or by the switch on the panels (which holds for the next visits;
  // the run under way records only if it started recording). Once a level has been played,
  // the lose and end panels show the switch, and a link that saves the recording so far.
  const recording = (function () {
    let stored = null;
    try { stored = localStorage.getItem(RECORD_KEY); } catch (e) { /* storage refused */ }
    const on = query.has('record') || stored === '1';
    let played = false;
    const panel = document.getElementById('recording');
    const toggle = document.getElementById('recording-switch');
    const save = document.getElementById('recording-save');
    toggle.checked = on;
    toggle.addEventListener('change', () => {
      try { localStorage.setItem(RECORD_KEY, toggle.checked ? '1' : '0'); } catch (e) { /* as above */ }
    });
    function text() {
      try { return new TextDecoder().decode(FS.readFile(RECORD_FILE)); } catch (e) { return null; }
    }
    function offer() {
      const recorded = on ? text() : null;
      save.hidden = recorded === null;
      if (recorded === null) return;
      if (save.href) URL.revokeObjectURL(save.href);
      save.href = URL.createObjectURL(new Blob([recorded], { type: 'text/plain' }));
      save.download = 'nailrush-' + new Date().toISOString().replace(/[:.]/g, '-') + '.txt';
    }
    return {
      on: on,
      text: text,
      levelPlaying: (playing) => { if (playing) played = true; },
      setBetweenLevels: (between) => {
        panel.hidden = !(between && played);
        if (!panel.hidden) offer();
      },
    };
  })();
  window.nailrushRecording = recording.text;
  window.nailrushPacedFrames = [];

  window.Module = {
    canvas: canvas,
    arguments: gameArguments(),
    fastFrames: query.has('fast'),
    pacedFrames: query.has('paced'),
    onPacedFrame: (ms) => window.nailrushPacedFrames.push(ms),
    preRun: [prepareFiles],
    onRuntimeInitialized: () => {
      runtimeReady = true;
      screenShape.update();
    },
    print: (text) => console.log(text),
    printErr: printErr,
    persistStorage: () => storeSync.persist(),
    setStatus: () => {},
    monitorRunDependencies: () => {},
    onFirstFrame: () => {
      window.nailrushFirstFrameMs = performance.now();
      document.getElementById('loading').hidden = true;
    },
    onGameStopped: (code) => {
      window.nailrushStopped = code;
      if (code !== 0)
        showFailure('The game stopped', lastError || 'It stopped with code ' + code + '.');
    },
    onGameFailed: (title) => showFailure(title, lastError),
    onHeadlessDone: (frames, ms) => { window.nailrushHeadless = { frames: frames, ms: ms }; },
    onBetweenLevels: (between) => {
      updates.setBetweenLevels(!!between);
      recording.setBetweenLevels(!!between);
    },
    onAbort: (what) => showFailure('The game stopped', String(what || lastError || 'an internal error')),
    onLevelPlaying: onLevelPlaying,
    drawingPixelRatio: resolution.ratio,
    preMainLoop: () => resolution.frameStarts(),
    isSideways: () => screenShape.isSideways(),
  };

  window.addEventListener('error', (e) => {
    if (!window.nailrushFirstFrameMs) showFailure('The game could not start', e.message || String(e.error));
  });

  // Browsers show a menu on a long press and may scroll or zoom on gestures; none of that
  // belongs in a game held in one hand.
  for (const type of ['contextmenu', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  installPhoneDay();

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').then(updates.watch).catch((e) =>
        console.warn('[warning] no offline start: ' + e.message));
    });
  }

  reportUnknownOptions();
  screenShape.update();
  if (!query.has('headless') && !hasWebGL2()) {
    showFailure('This browser cannot draw the game',
      'It needs WebGL 2, which is turned off or missing here. Turning on hardware acceleration ' +
      'in the browser\'s settings, or another browser, may help.');
  } else {
    loadGame().catch((e) => showFailure('The game could not be loaded', e.message + '. Check the connection and reload.'));
  }
})();
