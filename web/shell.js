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
  };

  // Browsers show a menu on a long press and may scroll or zoom on gestures; none of that
  // belongs in a game held in one hand.
  for (const type of ['contextmenu', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) =>
        console.warn('[warning] no offline start: ' + e.message));
    });
  }
})();
