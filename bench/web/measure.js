#!/usr/bin/env node
// The browser build's figures, from the site in build/web/site and a real headless Chromium
// drawing WebGL in software (SwiftShader):
//   node bench/web/measure.js DESKTOP_QUORBEL
// - download: every file of the site gzipped (-9), each and in all
// - first frame: ms from the page's start to the game's first drawn frame, median of 5 loads
// - level frames: mean and p99 ms of the game's frame work (the animation frame's callback)
//   over 5 s of level 1 with the pointer held
// - autoplay: 12 levels headless in the page, and in the node build of the same code
//   (build/web/game/src/app/quorbel-node.js), against DESKTOP_QUORBEL --headless --autoplay
//   --levels 12, one after the other in this run, each on a fresh store
'use strict';

const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {root, serve, profile, launch, open, sleep} = require('../../tests/web/browser');

const desktop = process.argv[2];
const site = path.join(root, 'build/web/site');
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

async function levelFrames(server) {
  const browser = await launch(profile());
  const page = await open(browser, server.url + '?level=1');
  await page.evaluate(() => {
    window.frameWork = [];
    let begun = 0;
    Module.preMainLoop = () => { begun = performance.now(); };
    Module.postMainLoop = () => { frameWork.push(performance.now() - begun); };
  });
  const box = await (await page.$('#canvas')).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height * 0.6);
  await page.mouse.down();
  await sleep(5000);
  await page.mouse.up();
  const work = await page.evaluate('frameWork');
  await browser.close();
  const mean = work.reduce((a, b) => a + b, 0) / work.length;
  const p99 = work.slice().sort((a, b) => a - b)[Math.floor(work.length * 0.99)];
  console.log(`level frames: ${mean.toFixed(2)} ms mean, ${p99.toFixed(2)} ms p99 over ${work.length} frames ` +
              `(${(work.length / 5).toFixed(0)} per second)`);
}

async function browserAutoplay(server) {
  const browser = await launch(profile());
  const page = await open(browser, server.url + '?autoplay=12');
  const seconds = await page.evaluate('(page.ended - page.mainStarted) / 1000');
  const lines = await page.evaluate('page.lines.join("\\n")');
  await browser.close();
  return [seconds, lines];
}

// The whole process's time, start-up included, as a player's shell would see it.
function timedAutoplay(program, args) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'quorbel-bench-'));
  const t0 = process.hrtime.bigint();
  const out = execFileSync(program, [...args, '--headless', '--autoplay', '--levels', '12', '--data-dir', data,
                                     '--network', 'off'], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
  return [Number(process.hrtime.bigint() - t0) / 1e9, out];
}
const desktopAutoplay = () => timedAutoplay(desktop, []);
const nodeGame = path.join(root, 'build/web/game/src/app/quorbel-node.js');
const nodeAutoplay = () => timedAutoplay(process.execPath, [nodeGame, '--assets', path.join(root, 'assets')]);

// Turn about, three times each, so both see the same load on a shared machine.
async function autoplay(server) {
  const finished = text => (text.match(/result=finished/g) || []).length;
  const web = [];
  const native = [];
  const underNode = [];
  for (let i = 0; i < 3; ++i) {
    const [w, lines] = await browserAutoplay(server);
    const [n, out] = desktopAutoplay();
    const [u, nodeOut] = nodeAutoplay();
    if (finished(lines) !== 12 || finished(out) !== 12 || finished(nodeOut) !== 12) {
      throw new Error('an autoplay did not finish its 12 levels');
    }
    web.push(w);
    native.push(n);
    underNode.push(u);
  }
  const times = xs => `${(median(xs) / median(native)).toFixed(2)} times the desktop's time`;
  console.log(`autoplay 12 levels (medians of 3): desktop ${median(native).toFixed(2)} s; ` +
              `browser ${median(web).toFixed(2)} s, ${times(web)}; node ${median(underNode).toFixed(2)} s, ${times(underNode)}`);
}

(async () => {
  sizes();
  const server = await serve(site);
  try {
    await firstFrames(server);
    await levelFrames(server);
    if (desktop) await autoplay(server);
  } finally {
    await server.close();
  }
})();
