// The page around the game: turns the address's parameters into the game's command line,
// shows a loading bar while the files arrive, makes the browser's back button the back key,
// and shows one clear line when the game can't run.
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
};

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

function failureText(code) {
  if (code === 2) return 'Quorbel is already open in another tab or window. Play there, or close it and reload this page.';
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

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: gameArguments(location.search, location.hash),
  print: function (text) {
    page.lines.push(text);
    page.lineTimes.push(performance.now() - page.started);
    toConsole(text);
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
    page.ended = performance.now() - page.started;
    page.exitCode = code;
    if (code !== 0) cover(failureText(code));
  },
  onRuntimeInitialized: function () { page.mainStarted = performance.now() - page.started; },
  onExit: function (code) { Module.onGameEnded(code); },
  onAbort: function (what) {
    page.exitCode = -1;
    cover('Quorbel stopped: ' + what + '. Reload the page to play again.');
  },
};

// The back button is the back key: each press comes back here, is handed to the game as
// Escape, and the entry is put back so the next press does the same.
history.replaceState({quorbel: 'base'}, '');
history.pushState({quorbel: 'game'}, '');
addEventListener('popstate', function () {
  ['keydown', 'keyup'].forEach(function (type) {
    dispatchEvent(new KeyboardEvent(type, {key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true}));
  });
  history.pushState({quorbel: 'game'}, '');
});

// A hidden page gets no frames, so the level stands still; its sound stops with it (SDL's
// Web Audio context, made when the game opened its sound device) and goes on when it shows.
document.addEventListener('visibilitychange', function () {
  var audio = Module.SDL2 && Module.SDL2.audioContext;
  if (!audio) return;
  if (document.hidden) audio.suspend();
  else audio.resume();
});

// Nothing on the page reacts to gestures the way a document would.
['touchstart', 'touchmove', 'gesturestart', 'dblclick'].forEach(function (type) {
  document.addEventListener(type, function (e) { if (e.cancelable) e.preventDefault(); }, {passive: false});
});

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('quorbel: no offline play: ' + e); });
  });
}
