#!/usr/bin/env node
// The browser build's figures, from the site in build/web/site and a real headless Chromium
// drawing WebGL in software (SwiftShader):
//   node bench/web/measure.js DESKTOP_QUORBEL
// - download: every file of the site gzipped (-9), each and in all
// - first frame: ms from the page's start to the game's first drawn frame, median of 5 loads
// - level frames: mean and p99 ms of the game's frame work (the animation frame's callback)
//   over 5 s of level 1 with the pointer held, and of the time from one frame to the next
//   (which holds the software GPU's drawing too); in a 540x960 tab, and in a phone's
//   390x844 viewport at three device pixels a CSS pixel (a 1170x2532 picture)
// - autoplay: 12 levels headless in the page, and in the node build of the same code
//   (build/web/game/src/app/quorbel-node.js), against DESKTOP_QUORBEL --headless --autoplay
//   --levels 12, one after the other in this run, each on a fresh store and the same seed, so
//   all three play the very same runs (a seed of its own each would give each other levels to
//   plan)
'use strict';

const {spawn} = require('child_process');
const readline = require('readline');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {root, serve, profile, launch, open, sleep} = require('../../tests/web/browser');

const desktop = process.argv[2];
const site = path.join(root, 'build/web/site');
const seed = '7';
const median = xs => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function sizes() {
  let total = 0;
  const rows = [];
  const walk = dir => fs.readdirSync(dir, {withFileTypes: true}).forEach(e => {
    const file = path.join(dir, e.name);
    if (e.isDirectory()) return walk(file);
    const gz = zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
    total += gz;
    rows.push([path.relative(site, file), gz]);
  });
  walk(site);
  rows.sort((a, b) => b[1] - a[1]);
  rows.slice(0, 4).forEach(([name, gz]) => console.log(`  ${name}: ${(gz / 1024).toFixed(0)} KiB gzipped`));
  console.log(`download: ${(total / 1024 / 1024).toFixed(2)} MiB gzipped in all (${rows.length} files)`);
}

async function firstFrames(server) {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const browser = await launch(profile());
    const page = await open(browser, server.url);
    times.push(await page.evaluate('page.firstFrame'));
    await browser.close();
  }
  console.log(`first frame: ${median(times).toFixed(0)} ms median (${times.map(t => t.toFixed(0)).join(', ')})`);
}

async function levelFrames(server, viewport) {
  const browser = await launch(profile());
  // A phone's viewport is set before the page loads: a page turned into a phone's reloads.
  const page = await open(browser, server.url + '?level=1', null, viewport);
  await page.evaluate(() => {
    window.frameWork = [];
    window.frameGaps = [];
    let begun = 0;
    let last = 0;
    Module.preMainLoop = () => {
      begun = performance.now();
      if (last > 0) frameGaps.push(begun - last);
      last = begun;
    };
    Module.postMainLoop = () => { frameWork.push(performance.now() - begun); };
  });
  const box = await (await page.$('#canvas')).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height * 0.6);
  await page.mouse.down();
  await sleep(5000);
  await page.mouse.up();
  const work = await page.evaluate('frameWork');
  const gaps = await page.evaluate('frameGaps');
  const picture = await page.evaluate(() => [canvas.width, canvas.height]);
  await browser.close();
  const mean = xs => xs.reduce((a, b) => a + b, 0) / xs.length;
  const p99 = xs => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length * 0.99)];
  const size = viewport ? `${viewport.width}x${viewport.height} x${viewport.deviceScaleFactor}` : '540x960';
  console.log(`level frames, ${size} (picture ${picture[0]}x${picture[1]}): work ${mean(work).toFixed(2)} ms mean, ` +
              `${p99(work).toFixed(2)} ms p99 over ${work.length} frames (${(work.length / 5).toFixed(0)} per second); ` +
              `frame to frame ${mean(gaps).toFixed(2)} ms mean, ${p99(gaps).toFixed(2)} ms p99`);
}

// Each run's time, with its split: the first level (start-up included), then the other 11,
// from the times its level lines came (a browser compiles and warms its code up in the first).
const split = (total, levelEnds) => ({total, first: levelEnds[0], rest: levelEnds[levelEnds.length - 1] - levelEnds[0]});
const levelLine = / result=/;

async function browserAutoplay(server) {
  const browser = await launch(profile());
  const page = await open(browser, server.url + `?autoplay=12&seed=${seed}`);
  const [started, ended, lines, times] =
      await page.evaluate('[page.mainStarted, page.ended, page.lines, page.lineTimes]');
  await browser.close();
  const ends = times.filter((t, i) => levelLine.test(lines[i])).map(t => (t - started) / 1000);
  return [split((ended - started) / 1000, ends), lines.join('\n')];
}

// The whole process's time, start-up included, as a player's shell would see it.
function timedAutoplay(program, args) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'quorbel-bench-'));
  const t0 = process.hrtime.bigint();
  const seconds = () => Number(process.hrtime.bigint() - t0) / 1e9;
  const child = spawn(program, [...args, '--headless', '--autoplay', '--levels', '12', '--seed', seed,
                                '--data-dir', data, '--network', 'off'], {stdio: ['ignore', 'pipe', 'ignore']});
  const ends = [];
  let out = '';
  readline.createInterface({input: child.stdout}).on('line', line => {
    if (levelLine.test(line)) ends.push(seconds());
    out += line + '\n';
  });
  return new Promise((resolve, reject) => child.on('close', code => {
    if (code !== 0) return reject(new Error(`${program} ended with ${code}`));
    resolve([split(seconds(), ends), out]);
  }));
}
const desktopAutoplay = () => timedAutoplay(desktop, []);
const nodeGame = path.join(root, 'build/web/game/src/app/quorbel-node.js');
const nodeAutoplay = () => timedAutoplay(process.execPath, [nodeGame, '--assets', path.join(root, 'assets')]);

// Turn about, three times each, so both see the same load on a shared machine.
async function autoplay(server) {
  // The level lines but their memory figure, which each runtime counts its own way.
  const results = text => text.split('\n').filter(l => / result=/.test(l)).map(l => l.replace(/ rss=\S+/, '')).join('\n');
  const finished = text => (text.match(/result=finished/g) || []).length;
  const web = [];
  const native = [];
  const underNode = [];
  for (let i = 0; i < 3; ++i) {
    const [w, lines] = await browserAutoplay(server);
    const [n, out] = await desktopAutoplay();
    const [u, nodeOut] = await nodeAutoplay();
    if (finished(lines) !== 12 || finished(out) !== 12 || finished(nodeOut) !== 12) {
      throw new Error('an autoplay did not finish its 12 levels');
    }
    if (results(lines) !== results(out) || results(nodeOut) !== results(out)) {
      throw new Error('the three autoplays did not play the same runs:\n' + [out, lines, nodeOut].map(results).join('\n--\n'));
    }
    web.push(w);
    native.push(n);
    underNode.push(u);
  }
  const part = (runs, key) => median(runs.map(r => r[key]));
  const row = (name, runs) => {
    const ratio = key => (part(runs, key) / part(native, key)).toFixed(2);
    return `  ${name}: ${part(runs, 'total').toFixed(3)} s` +
           (runs === native ? '' : `, ${ratio('total')} times the desktop's time`) +
           `; first level ${(part(runs, 'first') * 1000).toFixed(0)} ms` + (runs === native ? '' : ` (${ratio('first')}x)`) +
           `, levels 2-12 ${(part(runs, 'rest') * 1000).toFixed(0)} ms` + (runs === native ? '' : ` (${ratio('rest')}x)`);
  };
  console.log('autoplay 12 levels, medians of 3 (first level: start-up included):');
  console.log(row('desktop', native));
  console.log(row('browser', web));
  console.log(row('node', underNode));
}

(async () => {
  sizes();
  const server = await serve(site);
  try {
    await firstFrames(server);
    await levelFrames(server);
    await levelFrames(server, {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    if (desktop) await autoplay(server);
  } finally {
    await server.close();
  }
})();
