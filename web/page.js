// The page around the game: turns the address's parameters into the game's command line,
// shows a loading bar while the files arrive, makes the browser's back button the back key
// (but on the home screen it leaves the page), shows one clear line when the game can't run
// (or can't even start in this browser), asks to keep the saved progress, and offers a new
// version of the site once it is ready.
'use strict';

var page = {
  started: performance.now(),
  lines: [],         // what the game printed
  lineTimes: [],     // ms from the page's start to each of those lines
  firstFrame: 0,     // ms from the page's start to the game's first drawn frame
  exitCode: null,
  mainStarted: 0,    // ms from the page's start to main() (every file loaded)
  ended: 0,          // ms from the page's start to the game's end
  lastError: '',
  scene: '',         // the scene the game shows
  updateReady: false,  // a new version waits for the next home screen
};

// The scene the game opens on and comes back to: the home screen.
var HOME_SCENE = 'LauncherScene';

function cover(text, progress) {
  var el = document.getElementById('cover');
  el.classList.remove('hidden');
  document.getElementById('message').textContent = text;
  document.getElementById('bar').classList.toggle('hidden', progress === undefined);
  if (progress !== undefined) document.getElementById('fill').style.width = Math.round(progress * 100) + '%';
}

// ?level=N opens level N, ?seed=N fixes the random draws, ?mute (or ?mute=1) plays without
// sound or music, as --mute does (?mute=0 plays with them). Anything else is left out.
// A fragment "#c=CODE" is a friend's challenge: the game is handed the link, as `quorbel URL`
// is on the desktop, and reads (or refuses) the code itself. A fragment never reaches the host.
function gameArguments(search, hash) {
  var params = new URLSearchParams(search);
  var canvas = document.getElementById('canvas');
  var args = ['--window', Math.round(canvas.clientWidth) + 'x' + Math.round(canvas.clientHeight), '--assets', '/assets',
              '--database-url', new URL('remote/', location.href).href];
  // ?autoplay=N plays N levels headless from the saved progress, as --autoplay does
  // (benchmarks and tests); the page keeps the lines it prints.
  var options = {
    autoplay: function (n) { return ['--headless', '--autoplay', '--levels', n]; },
    level: function (n) { return ['--level', n]; },
    seed: function (n) { return ['--seed', n]; },
  };
  var mute = params.get('mute');
  if (mute !== null && mute !== '0' && mute !== 'false') args.push('--mute');
  Object.keys(options).forEach(function (name) {
    var value = params.get(name);
    if (value === null) return;
    if (/^[0-9]{1,9}$/.test(value)) args.push.apply(args, options[name](value));
    else console.warn('quorbel: ignoring ?' + name + '=' + value + ' (not a number)');
  });
  if (hash && hash.indexOf('#c=') === 0) args.push(location.origin + location.pathname + hash);
  return args;
}

// The player's own settings the browser knows: reduced motion spares them the screen shake, the
// white flash, the widening view and the sparks, as --reduce-motion does.
function presentationArguments() {
  var reduce = window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches;
  return reduce ? ['--reduce-motion'] : [];
}

var NO_WEBASSEMBLY = 'Quorbel can\'t run in this browser: it needs WebAssembly, which is missing or switched off ' +
  'here. Open this page in an up-to-date Firefox, Chrome, Edge or Safari, or turn WebAssembly back on in the ' +
  'browser\'s settings.';
var NO_3D = 'Quorbel can\'t draw its 3D pictures in this browser. Turn on hardware acceleration in the browser\'s ' +
  'settings, update the browser or the computer\'s graphics driver, or open this page in another browser.';

// What the browser lacks for the game, in the player's words; '' when it has everything.
function missingFeature() {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') return NO_WEBASSEMBLY;
  var gl = null;
  try { gl = document.createElement('canvas').getContext('webgl2'); } catch (e) { gl = null; }
  if (!gl) return NO_3D;
  // The test context is given back at once: a page has only a few.
  var lose = gl.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();
  return '';
}

function failureText(code) {
  if (code === 2) return 'Quorbel is already open in another tab or window. Play there, or close it and reload this page.';
  // The browser took the 3D drawing away after the check above (a driver's refusal).
  if (/\b(E?GL|GLES|WebGL)\b|context/.test(page.lastError)) return NO_3D;
  return 'Quorbel stopped: ' + (page.lastError || 'exit code ' + code) + '. Reload the page to play again.';
}

// The game's lines reach the console in one call per task, after it: a console call costs a
// tenth of a millisecond or more, and a level prints dozens of lines. Anything on its error
// stream but its information lines goes out at once, as a warning, after the lines before it.
var consoleLines = [];
function toConsole(text) {
  if (!consoleLines.length) setTimeout(flushConsole, 0);
  consoleLines.push(text);
}
function flushConsole() {
  if (consoleLines.length) console.log(consoleLines.join('\n'));
  consoleLines = [];
}

// What the game printed reaches the page once every write made before it is stored. A page's
// writes commit only when the game's task returns to the browser, and a line an autoplay
// prints says its credit is saved: it must be, should the browser die the moment it shows,
// as a printed total is on the desktop. The time kept is the one it was printed at.
var unwritten = [];
function afterWrites(show) {
  var prefs = Module.preferences;
  if (!prefs || !prefs.whenWritten) return show();
  unwritten.push(show);
  if (unwritten.length > 1) return;
  prefs.whenWritten(function () {
    var shows = unwritten;
    unwritten = [];
    shows.forEach(function (s) { s(); });
  });
}

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: gameArguments(location.search, location.hash).concat(presentationArguments()),
  print: function (text) {
    var time = performance.now() - page.started;
    afterWrites(function () {
      page.lines.push(text);
      page.lineTimes.push(time);
      toConsole(text);
    });
  },
  printErr: function (text) {
    if (/^info: /.test(text)) return toConsole(text);
    flushConsole();
    console.warn(text);
    if (/^quorbel: /.test(text)) page.lastError = text.replace(/^quorbel: /, '');
  },
  // The file packager reports "Downloading data... (loaded/total)".
  setStatus: function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) cover('Loading…', Number(m[1]) / Number(m[2]));
  },
  onGameStarted: function () {
    // Called as the game's loop is set on the animation frame. An animation frame callback of
    // the page's own would run before the game's first one; the loop calls this after it.
    Module.postMainLoop = function () {
      Module.postMainLoop = null;
      page.firstFrame = performance.now() - page.started;
      document.getElementById('cover').classList.add('hidden');
    };
  },
  onGameEnded: function (code) {
    var time = performance.now() - page.started;
    afterWrites(function () {
      page.ended = time;
      page.exitCode = code;
      if (code !== 0) cover(failureText(code));
    });
  },
  onRuntimeInitialized: function () { page.mainStarted = performance.now() - page.started; },
  onExit: function (code) { Module.onGameEnded(code); },
  onSceneShown: function (name) {
    page.scene = name;
    followScene(name);
    if (name === HOME_SCENE) takeUpdate();
  },
  onAbort: function (what) {
    page.exitCode = -1;
    cover('Quorbel stopped: ' + what + '. Reload the page to play again.');
  },
};

// The back button is the back key away from the home screen: the page keeps one history
// entry of its own while the game shows another scene; a press takes it, is handed to the
// game as Escape, and the entry is put back while the game stays away from home. On the home
// screen the page holds no entry, so the back button leaves the page as on any other.
var backEntry = false;
var poppedByPage = false;
function followScene(name) {
  if (name !== HOME_SCENE && !backEntry) {
    history.pushState({quorbel: 'game'}, '');
    backEntry = true;
  } else if (name === HOME_SCENE && backEntry) {
    backEntry = false;
    poppedByPage = true;
    history.back();
  }
}
addEventListener('popstate', function () {
  if (poppedByPage) { poppedByPage = false; return; }
  if (!backEntry) return;
  backEntry = false;
  ['keydown', 'keyup'].forEach(function (type) {
    dispatchEvent(new KeyboardEvent(type, {key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true}));
  });
  // The game answers on its next frame: a pause stays in the level, a back from the shop goes home.
  requestAnimationFrame(function () { requestAnimationFrame(function () { followScene(page.scene); }); });
});

// SDL's joystick is off in the page: a pad's standard buttons reach the game through the
// Gamepad API, each change handed on as the SDL controller button the desktop would see. The
// API has no button events, so it is read each animation frame, but only while a pad is
// connected: without one a still screen asks for no frames at all. A change wakes a sleeping
// game first, as a touch does.
function followGamepads() {
  var sdlButtons = {0: 0, 1: 1, 12: 11, 13: 12, 14: 13, 15: 14};  // A, B, D-pad up, down, left, right
  var held = {};
  var polling = false;
  function connectedPads() {
    return Array.prototype.filter.call(navigator.getGamepads ? navigator.getGamepads() : [], function (pad) {
      return pad && pad.connected !== false;
    });
  }
  function poll() {
    var pads = connectedPads();
    polling = pads.length > 0;
    if (polling) requestAnimationFrame(poll);
    if (!page.firstFrame || !Module._quorbel_gamepad_button) return;
    var now = {};
    pads.forEach(function (pad) {
      if (pad.mapping !== 'standard') return;
      Object.keys(sdlButtons).forEach(function (b) { if (pad.buttons[b] && pad.buttons[b].pressed) now[b] = true; });
    });
    Object.keys(sdlButtons).forEach(function (b) {
      if (!now[b] === !held[b]) return;
      if (Module._quorbel_wake) Module._quorbel_wake();
      Module._quorbel_gamepad_button(sdlButtons[b], now[b] ? 1 : 0);
    });
    held = now;
  }
  addEventListener('gamepadconnected', function () { if (!polling) { polling = true; requestAnimationFrame(poll); } });
  if (connectedPads().length > 0) { polling = true; requestAnimationFrame(poll); }
}
followGamepads();

// A hidden page gets no frames, so the level stands still; its sound stops with it (SDL's
// Web Audio context, made when the game opened its sound device) and goes on when it shows.
document.addEventListener('visibilitychange', function () {
  var audio = Module.SDL2 && Module.SDL2.audioContext;
  if (!audio) return;
  if (document.hidden) audio.suspend();
  else audio.resume();
});

// Where nothing on screen moves the game sleeps off the animation frame on a timer; a touch,
// a key or the page shown again wakes it at once, so it answers as fast as when it ran.
function wakeGameOnInput() {
  var wake = function () { if (Module._quorbel_wake) Module._quorbel_wake(); };
  ['pointerdown', 'pointerup', 'pointermove', 'touchstart', 'touchend', 'keydown', 'keyup', 'wheel', 'resize']
    .forEach(function (type) { addEventListener(type, wake, {capture: true, passive: true}); });
  document.addEventListener('visibilitychange', function () { if (!document.hidden) wake(); });
}
wakeGameOnInput();

// Nothing on the page reacts to gestures the way a document would.
['touchstart', 'touchmove', 'gesturestart', 'dblclick'].forEach(function (type) {
  document.addEventListener(type, function (e) { if (e.cancelable) e.preventDefault(); }, {passive: false});
});

// A new version of the site installs beside the running one (sw.js) and waits; the player is
// told, and it is taken on the home screen (at once when the game is there already), where a
// reload costs nothing: the progress is saved as it is made.
var waitingVersion = null;
function offerUpdate(worker) {
  waitingVersion = worker;
  page.updateReady = true;
  if (page.scene === HOME_SCENE) return takeUpdate();
  var notice = document.getElementById('update');
  notice.textContent = 'A new version is ready: it starts at the home screen.';
  notice.classList.remove('hidden');
  // Long enough to read, then it gives the top of the level back.
  setTimeout(function () { notice.classList.add('hidden'); }, 8000);
}
function takeUpdate() {
  if (!waitingVersion) return;
  navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
  waitingVersion.postMessage('take-update');
  waitingVersion = null;
}
function watchForUpdates(registration) {
  // Only a page that a worker already serves has an old version to replace.
  if (!navigator.serviceWorker.controller) return;
  if (registration.waiting) offerUpdate(registration.waiting);
  registration.addEventListener('updatefound', function () {
    var worker = registration.installing;
    worker.addEventListener('statechange', function () { if (worker.state === 'installed') offerUpdate(worker); });
  });
}

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).then(watchForUpdates)
      .catch(function (e) { console.warn('quorbel: no offline play: ' + e); });
  });
}

// The saved progress lives in the browser's storage, which a browser may clear to make room
// unless the site may keep it.
function keepProgress() {
  if (!navigator.storage || !navigator.storage.persist) return;
  navigator.storage.persisted().then(function (kept) { return kept || navigator.storage.persist(); })
    .catch(function () {});
}
keepProgress();

// The game itself, once the browser is known to run it.
function startGame() {
  var missing = missingFeature();
  if (missing) {
    page.exitCode = -1;
    cover(missing);
    return;
  }
  var script = document.createElement('script');
  script.src = 'quorbel.js';
  script.async = true;
  document.body.appendChild(script);
}
startGame();

// The whole screen is the game. On a phone the first tap asks for fullscreen (where the
// browser allows it; a refusal changes nothing), and the screen is kept awake while the
// player plays: a wake lock taken at each tap, given back after a minute without one or when
// the page hides (the browser drops it then anyway). A tap on the bars beside the game (a
// screen wider than the game goes) runs as a tap on the game would: it reaches the canvas at
// the bottom of its middle, where no button lies.
(function wholeScreen() {
  var canvas = document.getElementById('canvas');
  var phone = window.matchMedia && matchMedia('(pointer: coarse)').matches;
  var wakeLock = null;
  var idleTimer = 0;
  function keepAwake() {
    clearTimeout(idleTimer);
    idleTimer = setTimeout(function () {
      if (wakeLock) wakeLock.release().catch(function () {});
      wakeLock = null;
    }, 60000);
    if (wakeLock || !navigator.wakeLock || document.hidden) return;
    navigator.wakeLock.request('screen').then(function (lock) {
      wakeLock = lock;
      lock.addEventListener('release', function () { if (wakeLock === lock) wakeLock = null; });
    }).catch(function () {});
  }
  function fullscreenOnce() {
    var root = document.documentElement;
    if (!phone || document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({navigationUI: 'hide'}).catch(function () {});
  }
  document.addEventListener('pointerdown', function (e) {
    keepAwake();
    if (e.isPrimary) fullscreenOnce();
  }, true);
  // Taps beside the game, passed on to the canvas as the mouse events SDL listens for.
  function forward(type, e) {
    if (e.target === canvas || !document.getElementById('cover').classList.contains('hidden')) return;
    var r = canvas.getBoundingClientRect();
    canvas.dispatchEvent(new MouseEvent(type, {bubbles: true, cancelable: true, button: 0, buttons: type === 'mousedown' ? 1 : 0,
                                               clientX: r.left + r.width / 2, clientY: r.top + r.height * 0.97}));
  }
  document.addEventListener('pointerdown', function (e) { forward('mousedown', e); });
  document.addEventListener('pointerup', function (e) { forward('mouseup', e); });
})();
