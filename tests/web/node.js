#!/usr/bin/env node
// The browser build's game code against the desktop's, without a browser: the headless game
// built for node (the same wasm code as the page, on the real file system) and the desktop
// executable play the same levels, hold patterns and autoplays, and must print the same lines,
// trace the same frames and leave the same store. A desktop recording must play back in the
// node build with the desktop's results.
//   node tests/web/node.js DESKTOP_QUORBEL NODE_QUORBEL_JS
// One line per case; the exit status is the number of failed cases.
'use strict';

const {spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [desktop, nodeGame] = process.argv.slice(2).map(p => path.resolve(p));
if (!desktop || !nodeGame) {
  console.error('usage: node tests/web/node.js DESKTOP_QUORBEL NODE_QUORBEL_JS');
  process.exit(64);
}

// The desktop build finds its content beside itself; the node build is told where it is.
const assets = path.resolve(__dirname, '../../assets');
const builds = {
  desktop: args => [desktop, args],
  node: args => [process.execPath, [nodeGame, '--assets', assets, ...args]],
};

// The desktop build may be the sanitised one: its leak report is the asan suite's business.
const env = {...process.env, ASAN_OPTIONS: 'detect_leaks=0'};

// `killAfter` ms: the run is SIGKILLed then, if it still runs.
function run(build, args, {killAfter = 600000} = {}) {
  const [program, argv] = builds[build](args);
  const r = spawnSync(program, argv, {env, encoding: 'latin1', maxBuffer: 64 << 20, timeout: killAfter,
                                      killSignal: 'SIGKILL'});
  if (r.error && r.error.code !== 'ETIMEDOUT') throw new Error(`${build}: ${r.error.message}`);
  return {code: r.status, signal: r.signal, out: r.stdout, err: r.stderr};
}

// What a run printed, less the figures that belong to the process rather than the game
// (its memory) and the log's own lines.
function gameLines(text) {
  return text.split('\n').filter(l => l !== '').map(l => l.replace(/ ?(peak )?rss[= ][0-9.]+MiB/g, ''));
}

function firstDifference(a, b) {
  for (let i = 0; i < Math.max(a.length, b.length); ++i) {
    if (a[i] !== b[i]) return `line ${i + 1}:\n    desktop: ${a[i]}\n    node:    ${b[i]}`;
  }
  return '';
}

function same(what, a, b) {
  const d = firstDifference(a, b);
  if (d) throw new Error(`${what} differ at ${d}`);
}

const made = [];
function tempDir() {
  made.push(fs.mkdtempSync(path.join(os.tmpdir(), 'quorbel-node-')));
  return made[made.length - 1];
}
process.on('exit', () => made.forEach(d => fs.rmSync(d, {recursive: true, force: true})));

// One game step of a case: `args` run by both builds, each on its own data directory. With
// `trace`, a --level run writes its frames, compared line by line. Returns the lines.
function step(dirs, args, {trace = false, piecesHeld = true} = {}) {
  const printed = {};
  const traces = {};
  for (const build of Object.keys(builds)) {
    const extra = ['--data-dir', dirs[build], '--network', 'off'];
    if (trace) extra.push('--trace', (traces[build] = path.join(dirs[build], 'trace.jsonl')));
    const r = run(build, [...args, ...extra]);
    if (r.code !== 0) throw new Error(`${build} ${args.join(' ')}: exit ${r.code}: ${r.err.trim().split('\n').pop()}`);
    printed[build] = gameLines(r.out);
  }
  same('the printed lines', printed.desktop, printed.node);
  if (trace) sameTraces(fs.readFileSync(traces.desktop, 'latin1'), fs.readFileSync(traces.node, 'latin1'), piecesHeld);
  return printed.desktop;
}

// The largest difference between the builds' shatter pieces seen in this run (but parted
// ones), and the most pieces parted in one burst.
let piecesApart = 0;
let piecesParted = 0;

// Frame by frame the same: every field exactly, but for the shatter pieces. Those tumble in
// Bullet from a burst whose maths (sin, cos, pow of the C library: glibc's on the desktop,
// musl's in wasm) rounds its last bit differently in a few places. So the same pieces must
// fly, held to a hundredth for the burst's first 40 frames (what the player watches); then
// they fall off the deck, tumbling, and small differences grow: only their number is held.
// Within those frames one piece may part: a piece that grazes another or the deck can have
// that one contact decided the other way by such a last bit, and it then drifts off steadily
// (seen at frame 36 of a burst, once Bullet's contacts came in another order). Two parted
// pieces, or any field but the pieces, is a difference of the builds.
const burstFrames = 40;
const partedAllowed = 1;
function sameTraces(desktopText, nodeText, piecesHeld = true) {
  const a = desktopText.split('\n');
  const b = nodeText.split('\n');
  if (a.length !== b.length) throw new Error(`the traces have ${a.length} and ${b.length} lines`);
  let shattered = -1;
  const parted = new Set();
  for (let i = 0; i < a.length; ++i) {
    if (shattered < 0 && a[i].includes('"pieces"')) {
      shattered = i;
      parted.clear();
    }
    if (a[i] === b[i]) continue;
    const [x, y] = [JSON.parse(a[i]), JSON.parse(b[i])];
    const [px, py] = [x.pieces || [], y.pieces || []];
    delete x.pieces;
    delete y.pieces;
    let apart = px.length === py.length ? 0 : Infinity;
    if (apart === 0 && piecesHeld && i - shattered < burstFrames) {
      px.forEach((p, j) => {
        const d = Math.max(...p.map((v, k) => Math.abs(v - py[j][k])));
        if (d > 0.01) parted.add(j);
        else if (!parted.has(j)) apart = Math.max(apart, d);
      });
    }
    if (JSON.stringify(x) !== JSON.stringify(y) || !(apart <= 0.01) || parted.size > partedAllowed) {
      throw new Error(`the traced frames differ at line ${i + 1} (${parted.size} pieces parted):\n` +
                      `    desktop: ${a[i]}\n    node:    ${b[i]}`);
    }
    piecesApart = Math.max(piecesApart, apart);
    piecesParted = Math.max(piecesParted, parted.size);
  }
}

function sameStores(dirs) {
  const rows = {};
  for (const build of Object.keys(builds)) {
    const r = run(build, ['--dump-store', '--data-dir', dirs[build]]);
    if (r.code !== 0) throw new Error(`${build} --dump-store: exit ${r.code}: ${r.err.trim()}`);
    rows[build] = r.out.split('\n');
  }
  same('the stores', rows.desktop, rows.node);
  return rows.desktop.filter(l => l).length;
}

function result(lines) {
  return lines.filter(l => /^(result|level \d+ scene)/.test(l)).map(l => l.replace(/ real=.*/, '')).join('; ');
}

// A level run from the launcher: which level, when the pointer is held, which seed, and
// whether a burst's pieces are held to a hundredth. Level 23's held run breaks on a door whose
// turning neighbour the pieces fly into at once: there the builds' last-bit differences part
// several pieces within a few frames (seen: 3 at frame 52, 4 at 53), so only their number is
// held; every other field of every frame still must be the same.
const levelRows = [
  [0, '0:2400', 1],
  [1, '0:60,90:400,420:1500', 2],
  [3, '', 3],
  [7, '30:300,330:900,960:2000', 4],
  [12, '0:45,50:95,100:145,150:195,200:2400', 5],
  [23, '0:2500', 6, false],
  [31, '10:700,760:2400', 7],
  [40, '0:120,200:1800', 8],
  [44, '0:3000', 9],
];

const cases = [
  ...levelRows.map(([level, holds, seed, piecesHeld = true]) => [`Level${level} held ${holds || 'never'}`, () => {
    const dirs = {desktop: tempDir(), node: tempDir()};
    const args = ['--headless', '--level', String(level), '--seed', String(seed)];
    if (holds) args.push('--hold-frames', holds);
    else args.push('--frames', '600');
    const lines = step(dirs, args, {trace: true, piecesHeld});
    return `${result(lines)}, ${sameStores(dirs)} stored values`;
  }]),
  ['12 levels autoplayed from a first start, then 3 more from the stored progress', () => {
    const dirs = {desktop: tempDir(), node: tempDir()};
    const first = step(dirs, ['--headless', '--autoplay', '--levels', '12', '--seed', '11']);
    sameStores(dirs);
    const more = step(dirs, ['--headless', '--autoplay', '--levels', '3', '--seed', '12']);
    return `${first.filter(l => /^level /.test(l)).length} + ${more.filter(l => /^level /.test(l)).length} levels, ` +
           `${sameStores(dirs)} stored values; last: ${result(more.slice(-2))}`;
  }],
  ['its memory figures are the game heap, not the node process around it', () => {
    const r = run('node', ['--headless', '--autoplay', '--levels', '2', '--seed', '5', '--data-dir', tempDir(),
                           '--network', 'off']);
    if (r.code !== 0) throw new Error(`exit ${r.code}: ${r.err.trim().split('\n').pop()}`);
    const figures = [...r.out.matchAll(/rss[= ]([0-9.]+)MiB/g)].map(m => Number(m[1]));
    // The heap starts at 64 MiB and grows only as the game needs; node itself holds far more.
    if (figures.length !== 3 || figures.some(f => f < 64 || f > 256)) {
      throw new Error(`memory figures ${figures.join(', ')} MiB: not the game heap (64 MiB to start)`);
    }
    return `${figures.join(', ')} MiB`;
  }],
  ['a desktop recording of a held level plays back with its results', () => {
    const dirs = {desktop: tempDir(), node: tempDir()};
    const recording = path.join(tempDir(), 'level.replay');
    const args = ['--headless', '--level', '5', '--seed', '21', '--hold-frames', '0:300,340:2000'];
    const recorded = run('desktop', [...args, '--record', recording, '--data-dir', tempDir(), '--network', 'off']);
    if (recorded.code !== 0) throw new Error('recording: ' + recorded.err.trim());
    const lines = step(dirs, ['--headless', '--level', '5', '--replay', recording], {trace: true});
    same('the replayed lines', gameLines(recorded.out), lines);
    return result(lines);
  }],
  ['a ghost runs its stored run again beside the next one, to the frame, in both builds', () => {
    const dirs = {desktop: tempDir(), node: tempDir()};
    // The first level: the only one a run with long holds finishes (past it, a held run breaks
    // on the first door), so the two runs race the whole road.
    const level = ['--headless', '--level', '0', '--seed', '4'];
    step(dirs, [...level, '--hold-frames', '30:300,330:900,960:2000'], {trace: true});
    const rows = t => t.split('\n').filter(l => l).map(l => JSON.parse(l));
    const first = rows(fs.readFileSync(path.join(dirs.desktop, 'trace.jsonl'), 'latin1'));
    const ran = first.filter(r => r.state === 'running').length;
    // The second run presses 5 frames sooner. Neither pauses, so their steps are their frames.
    step(dirs, [...level, '--hold-frames', '25:300,330:900,960:2000'], {trace: true});
    const second = rows(fs.readFileSync(path.join(dirs.desktop, 'trace.jsonl'), 'latin1'));
    let compared = 0;
    for (const r of second) {
      if (r.state !== 'running' || r.frame >= ran) continue;
      if (r.ghost !== first[r.frame].distance) {
        throw new Error(`frame ${r.frame}: the ghost is at ${r.ghost}, the stored run was at ${first[r.frame].distance}`);
      }
      ++compared;
    }
    if (compared < 100) throw new Error(`only ${compared} frames had a ghost to compare`);
    return `${compared} frames the same as the stored run, ${sameStores(dirs)} stored values`;
  }],
  ['a desktop recording of an autoplay plays back with its results', () => {
    const dirs = {desktop: tempDir(), node: tempDir()};
    const recording = path.join(tempDir(), 'autoplay.replay');
    const recorded = run('desktop', ['--headless', '--autoplay', '--levels', '4', '--seed', '31', '--record', recording,
                                     '--data-dir', tempDir(), '--network', 'off']);
    if (recorded.code !== 0) throw new Error('recording: ' + recorded.err.trim());
    const lines = step(dirs, ['--headless', '--autoplay', '--levels', '4', '--replay', recording]);
    const levels = l => l.filter(x => /^level /.test(x)).map(x => x.replace(/ real=.*/, ''));
    same('the replayed levels', levels(gameLines(recorded.out)), levels(lines));
    return `${levels(lines).length} levels, ${sameStores(dirs)} stored values`;
  }],
];

// The node build's own store file (prefs.json): what it does with one it did not write, and
// what a kill in the middle of play leaves.
function nodeStore(dir) {
  const r = run('node', ['--dump-store', '--data-dir', dir]);
  if (r.code !== 0) throw new Error(`--dump-store: exit ${r.code}: ${r.err.trim()}`);
  const values = {};
  for (const line of r.out.split('\n').filter(l => l)) {
    const m = /^("(?:[^"\\]|\\.)*") (int|text) (.*)$/.exec(line);
    if (!m) throw new Error('a dumped row that is not key, type, value: ' + line);
    values[JSON.parse(m[1])] = m[2] === 'int' ? Number(m[3]) : JSON.parse(m[3]);
  }
  return values;
}

const notStores = [
  ['half a file', '[["Level",3],["sco'],
  ['an empty file', ''],
  ['an object, not a list', '{"Level": 3}'],
  ['a fraction for an integer', '[["Level",2.5]]'],
  ['a key that is not a string', '[[7,"x"]]'],
  ['a number past the int limit', '[["score",2147483648]]'],
];

cases.push(...notStores.map(([what, text]) => [`a store file holding ${what} is set aside, not overwritten`, () => {
  const dir = tempDir();
  const file = path.join(dir, 'prefs.json');
  fs.writeFileSync(file, text, 'latin1');
  const r = run('node', ['--headless', '--level', '0', '--frames', '30', '--data-dir', dir, '--network', 'off']);
  if (r.code !== 0) throw new Error(`exit ${r.code}: ${r.err.trim()}`);
  const aside = fs.readdirSync(dir).filter(n => n.startsWith('prefs.json.corrupt-'));
  if (aside.length !== 1) throw new Error(`set aside: ${JSON.stringify(aside)}`);
  if (fs.readFileSync(path.join(dir, aside[0]), 'latin1') !== text) throw new Error('the set-aside file was changed');
  if (!/was not a valid store .*moved it to /.test(r.err)) throw new Error('no log line: ' + r.err.trim());
  const values = nodeStore(dir);
  if (!('Level' in values)) throw new Error('no fresh store: ' + JSON.stringify(values));
  return `${aside[0]}; fresh store of ${Object.keys(values).length} values`;
}]));

cases.push(['a store that cannot be read stops the game and is left as it is', () => {
  const dir = tempDir();
  fs.mkdirSync(path.join(dir, 'prefs.json'));  // a folder where the file goes: EISDIR
  const r = run('node', ['--headless', '--frames', '10', '--data-dir', dir, '--network', 'off']);
  if (r.code === 0) throw new Error('the game ran on a store it could not read');
  if (!fs.statSync(path.join(dir, 'prefs.json')).isDirectory() || fs.readdirSync(dir).length !== 1) {
    throw new Error('the data directory was changed: ' + fs.readdirSync(dir).join(', '));
  }
  return r.err.trim().split('\n').pop();
}]);

// What may stand where the store file goes: each is refused in one line, by the game and by
// --dump-store, at once (a FIFO would block open() for ever, /dev/zero would read without end),
// and left as it is.
const notFiles = [
  ['a FIFO', dir => spawnSync('mkfifo', [path.join(dir, 'prefs.json')]), 'a FIFO'],
  ['a link to /dev/zero', dir => fs.symlinkSync('/dev/zero', path.join(dir, 'prefs.json')), 'a character device'],
];
cases.push(...notFiles.map(([what, make, named]) => [`a store file that is ${what} is refused in one line`, () => {
  const dir = tempDir();
  make(dir);
  const said = [];
  for (const args of [['--headless', '--frames', '10', '--network', 'off'], ['--dump-store']]) {
    const r = run('node', [...args, '--data-dir', dir], {killAfter: 30000});
    if (r.signal) throw new Error(`${args[0]}: still running after 30 s`);
    const lines = r.err.trim().split('\n');
    if (r.code !== 1 || lines.length !== 1 || !lines[0].includes(named)) {
      throw new Error(`${args[0]}: exit ${r.code}: ${r.err.trim()}`);
    }
    said.push(lines[0]);
  }
  if (fs.readdirSync(dir).length !== 1) throw new Error('the data directory was changed: ' + fs.readdirSync(dir).join(', '));
  return said[1];
}]));

cases.push(['--dump-store on a data folder that is a file says so in one line', () => {
  const file = path.join(tempDir(), 'data');
  fs.writeFileSync(file, 'x');
  const r = run('node', ['--dump-store', '--data-dir', file]);
  if (r.code !== 1 || !/is a regular file, not a folder/.test(r.err) || r.err.trim().split('\n').length !== 1) {
    throw new Error(`exit ${r.code}: ${r.err.trim()}`);
  }
  return r.err.trim();
}]);

// A store file that is a link (kept on another disk, in a synced folder) stays a link: the
// writes replace the file it links to.
cases.push(['a store file that is a link stays a link through the writes', () => {
  const elsewhere = tempDir();
  const dir = tempDir();
  const first = run('node', ['--headless', '--frames', '2', '--data-dir', elsewhere, '--network', 'off']);
  if (first.code !== 0) throw new Error(`exit ${first.code}: ${first.err.trim()}`);
  fs.symlinkSync(path.join(elsewhere, 'prefs.json'), path.join(dir, 'prefs.json'));
  const r = run('node', ['--headless', '--autoplay', '--levels', '1', '--seed', '4', '--data-dir', dir, '--network', 'off']);
  if (r.code !== 0) throw new Error(`exit ${r.code}: ${r.err.trim()}`);
  if (!fs.lstatSync(path.join(dir, 'prefs.json')).isSymbolicLink()) throw new Error('the link was replaced by a file');
  if (!fs.lstatSync(path.join(elsewhere, 'prefs.json')).isFile()) throw new Error('the linked file is gone');
  const values = nodeStore(elsewhere);
  if (values.Level !== 1) throw new Error('the linked file lacks the credit: ' + JSON.stringify(values));
  return `level ${values.Level}, score ${values.score}, through the link`;
}]);

// Autoplays killed (SIGKILL) at moments that fall in and between store writes, each going on
// from the progress the last one left: each time the file left is a whole store, and the
// count of levels played it holds never goes back.
cases.push(['autoplays killed at any moment leave a whole store whose progress never goes back', () => {
  const dir = tempDir();
  let level = 0;
  const seen = [];
  for (const ms of [300, 600, 900, 1200]) {
    const r = run('node', ['--headless', '--autoplay', '--levels', '40', '--seed', String(ms), '--data-dir', dir,
                           '--network', 'off'], {killAfter: ms});
    // Ended by itself inside the delay: the autoplayer giving up on a drawn obstacle set is a
    // limit of the planner, not of the store (the desktop's kill test takes it the same way);
    // the store is still checked. Anything else is a failure.
    const gaveUp = r.code === 1 && /quorbel: level \d+: /.test(r.err);
    if (r.signal !== 'SIGKILL' && !gaveUp) throw new Error(`the autoplay ended before ${ms} ms: exit ${r.code}`);
    const values = nodeStore(dir);
    const now = values.LevelIncrement || 0;
    if (now < level) throw new Error(`${level} levels played went back to ${now} after a kill at ${ms} ms`);
    level = now;
    seen.push(now);
  }
  if (seen[seen.length - 1] === 0) throw new Error('no level was credited before the kills');
  return `levels played after each kill: ${seen.join(', ')}`;
}]);

let failed = 0;
for (const [name, play] of cases) {
  const started = Date.now();
  try {
    const detail = play();
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s): ${detail}`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
console.log(`node: ${cases.length - failed} passed, ${failed} failed; shatter bursts at most ` +
            `${piecesApart.toFixed(4)} apart, at most ${piecesParted} piece(s) parted in one`);
process.exit(failed);
