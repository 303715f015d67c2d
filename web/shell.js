// The page around the game: the URL query becomes the game's options, the user's configuration
// folder is kept on IndexedDB, trace lines go to the console, and a service worker keeps the
// game's files for starting offline.
//   ?autoplay        the built-in player plays
//   seed=N           seed of the random numbers
//   frame-dt=S       fixed frame delta in seconds (as a headless run; otherwise real time)
//   input=FILE       scripted pointer input, fetched from FILE next to the page
//   trace            every trace line, as the desktop's --trace writes it, to console.log
//   headless         logic only, no drawing, as fast as it goes (with seconds=N: the bench)
//   seconds=N        stop after N seconds of run time
//   level=N          play level N
//   fast             frames as fast as the browser runs them, not one per display refresh
'use strict';

(function () {
  const CONFIG_DIR = '/home/web_user/.config/nailrush';
  const INPUT_FILE = '/tmp/input.txt';
  const query = new URLSearchParams(location.search);
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');

  function gameArguments() {
    const args = [];
    const valued = {
      'seed': '--seed', 'frame-dt': '--frame-dt', 'seconds': '--seconds', 'level': '--level',
    };
    if (query.has('autoplay')) args.push('--autoplay');
    if (query.has('headless')) args.push('--headless');
    for (const [name, option] of Object.entries(valued)) {
      if (query.has(name)) args.push(option, query.get(name));
    }
    if (query.has('input')) args.push('--input', INPUT_FILE);
    if (query.has('trace')) args.push('--trace', '/dev/trace');
    return args;
  }

  // Writes to stderr carry their level ("[warning] ..."); only errors are console errors.
  function printErr(text) {
    if (text.startsWith('[error]')) console.error(text);
    else console.warn(text);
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

  // Writes the IndexedDB copy of the configuration folder; a change while a write is under way
  // gets a write of its own afterwards.
  let syncing = false;
  let again = false;
  function persistStorage() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn('[warning] cannot save the settings: ' + err);
      window.nailrushSaves = (window.nailrushSaves || 0) + 1;
      if (again) { again = false; persistStorage(); }
    });
  }

  function prepareFiles() {
    FS.mkdirTree(CONFIG_DIR);
    FS.mount(IDBFS, {}, CONFIG_DIR);
    Module.addRunDependency('idbfs');
    FS.syncfs(true, (err) => {
      if (err) console.warn('[warning] cannot load the settings: ' + err);
      Module.removeRunDependency('idbfs');
    });
    FS.createDevice('/dev', 'trace', null, traceDevice());
    if (query.has('input')) {
      Module.addRunDependency('input');
      fetch(query.get('input'))
        .then((r) => { if (!r.ok) throw new Error(r.status + ' ' + r.statusText); return r.text(); })
        .then((text) => { FS.mkdirTree('/tmp'); FS.writeFile(INPUT_FILE, text); })
        .catch((e) => console.error('[error] input ' + query.get('input') + ': ' + e.message))
        .finally(() => Module.removeRunDependency('input'));
    }
  }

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
  function resumeAudio() {
    const context = audioContext();
    if (!context || pageHidden) return;
    if (!context.nailrushWatched) {
      context.nailrushWatched = true;
      // 'interrupted' (a call, another app's sound) or a suspension the page did not ask for.
      context.addEventListener('statechange', () => {
        if (context.state !== 'running' && context.state !== 'closed' && !pageHidden) resumeAudio();
      });
    }
    if (context.state !== 'running' && context.state !== 'closed') context.resume().catch(() => {});
  }

  function callGame(name, ...args) {
    if (typeof Module['_' + name] === 'function') Module['_' + name](...args);
  }

  // Hidden: no game time, no sound, no wake lock; back: on from where it was, without a jump.
  function onVisibility() {
    if (document.hidden === pageHidden) return;
    pageHidden = document.hidden;
    callGame('NailrushSetPageHidden', pageHidden ? 1 : 0);
    const context = audioContext();
    if (pageHidden) {
      if (context && context.state === 'running') context.suspend().catch(() => {});
    } else {
      resumeAudio();
      holdWakeLock();
    }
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

  // Software and phone GPUs fill pixels slowly: past a budget of drawn pixels (data-max-pixels on
  // the canvas, or ?max-pixels=N) the game draws at a lower pixel ratio and the browser scales the
  // picture up. SDL reads the ratio through emscripten_get_device_pixel_ratio
  // (web/library_pixels.js), at start and on every resize.
  function drawingPixelRatio(ratio) {
    const budget = Number(query.get('max-pixels') || canvas.dataset.maxPixels || 0);
    const cssPixels = Math.max(1, canvas.clientWidth * canvas.clientHeight);
    if (!(budget > 0) || cssPixels * ratio * ratio <= budget) return ratio;
    return Math.max(1, Math.sqrt(budget / cssPixels));
  }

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

  window.Module = {
    canvas: canvas,
    arguments: gameArguments(),
    fastFrames: query.has('fast'),
    preRun: [prepareFiles],
    print: (text) => console.log(text),
    printErr: printErr,
    persistStorage: persistStorage,
    setStatus: (text) => { status.textContent = text; },
    monitorRunDependencies: () => {},
    onFirstFrame: () => {
      window.nailrushFirstFrameMs = performance.now();
      status.remove();
    },
    onGameStopped: (code) => { window.nailrushStopped = code; },
    onHeadlessDone: (frames, ms) => { window.nailrushHeadless = { frames: frames, ms: ms }; },
    onLevelPlaying: onLevelPlaying,
    drawingPixelRatio: drawingPixelRatio,
  };

  // Browsers show a menu on a long press and may scroll or zoom on gestures; none of that
  // belongs in a game held in one hand.
  for (const type of ['contextmenu', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  installPhoneDay();

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) =>
        console.warn('[warning] no offline start: ' + e.message));
    });
  }
})();
