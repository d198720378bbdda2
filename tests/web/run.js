#!/usr/bin/env node
// The game in a real headless Chromium, served from build/web/site on 127.0.0.1:
//   node tests/web/run.js DESKTOP_HOME.png [OUT_DIR [DESKTOP_ICON.png]]
// DESKTOP_HOME.png is the desktop build's home screen at 540x960 (quorbel --screenshot); the
// browser's screenshots go to OUT_DIR (default build/web/screens); DESKTOP_ICON.png is the
// desktop's 512 px icon (cmake/Icon.cmake), which the page's must be. One line per case; the
// exit status is the number of failed cases.
'use strict';

const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');
const os = require('os');
const {root, serve, profile, launch, open, store, sleep} = require('./browser');

const desktopHome = process.argv[2];
const outDir = path.resolve(process.argv[3] || path.join(root, 'build/web/screens'));
const desktopIcon = process.argv[4];
const siteDir = path.join(root, 'build/web/site');
fs.mkdirSync(outDir, {recursive: true});

function check(condition, what) {
  if (!condition) throw new Error(what);
}

// Gives the page `testPixels(png, x, y, w, h)`: the RGBA pixels of a region of a PNG
// (data URL), decoded by the browser itself.
function installPixels(page) {
  return page.evaluate(() => {
    window.testPixels = async (src, x, y, w, h) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const g = new OffscreenCanvas(img.width, img.height).getContext('2d');
      g.drawImage(img, 0, 0);
      return {w: w || img.width, h: h || img.height, data: g.getImageData(x, y, w || img.width, h || img.height).data};
    };
  });
}

// Share of pixels whose largest channel difference is over 48 of 255, compared in the page.
async function differingShare(page, pngA, pngB) {
  const load = file => 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
  await installPixels(page);
  return page.evaluate(async (a, b) => {
    const [x, y] = [await testPixels(a, 0, 0), await testPixels(b, 0, 0)];
    if (x.w !== y.w || x.h !== y.h) return 1;
    let off = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      const d = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]),
                         Math.abs(x.data[i + 2] - y.data[i + 2]));
      if (d > 48) ++off;
    }
    return off / (x.w * x.h);
  }, load(pngA), load(pngB));
}

async function canvasShot(page, name) {
  const file = path.join(outDir, name);
  await (await page.$('#canvas')).screenshot({path: file});
  return file;
}

// True when the level's continue panel shows: its "No thanks" button is a white pill whose
// band above the text (x 195-345, y 618-623 of the 540x960 picture) is wider than anything
// white in a run.
async function continuePanelShown(page) {
  const shot = await (await page.$('#canvas')).screenshot({encoding: 'base64'});
  await installPixels(page);
  return page.evaluate(async src => {
    const row = (await testPixels(src, 195, 618, 150, 6)).data;
    for (let i = 0; i < row.length; i += 4) if (Math.min(row[i], row[i + 1], row[i + 2]) < 235) return false;
    return true;
  }, 'data:image/png;base64,' + shot);
}

// Holds the pointer (mouse button or finger) from the level's start until the run ends:
// the continue panel of a hit or the finished level's credit.
async function holdUntilResult(site, press, release) {
  const browser = await launch(profile());
  try {
    const page = await open(browser, site.url + '?level=1');
    const before = await store(page);
    const box = await (await page.$('#canvas')).boundingBox();
    check(!await continuePanelShown(page), 'the continue panel shows before the run');
    await press(page, box.x + box.width / 2, box.y + box.height * 0.6);
    let result = '';
    for (let i = 0; i < 300 && !result; ++i) {
      await sleep(100);
      if (await continuePanelShown(page)) result = 'hit, continue panel';
      else if ((await store(page)).score !== before.score) result = 'finished, credited';
    }
    await release(page, box.x + box.width / 2, box.y + box.height * 0.6);
    check(result, 'the level reached no result in 30 s of holding');
    return `${result}; ${path.basename(await canvasShot(page, 'level.png'))}`;
  } finally {
    await browser.close();
  }
}

// Before the page's scripts run: every block the page's Web Audio output renders is measured
// as it leaves the page's handler (window.testAudio: blocks rendered, loudest sample).
function listenToAudio(page) {
  return page.evaluateOnNewDocument(() => {
    window.testAudio = {blocks: 0, peak: 0};
    const make = AudioContext.prototype.createScriptProcessor;
    AudioContext.prototype.createScriptProcessor = function (...args) {
      const node = make.apply(this, args);
      let handler = null;
      Object.defineProperty(node, 'onaudioprocess', {get: () => handler, set: h => { handler = h; }});
      node.addEventListener('audioprocess', e => {
        if (!handler) return;
        handler(e);
        ++testAudio.blocks;
        for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c) {
          for (const x of e.outputBuffer.getChannelData(c)) testAudio.peak = Math.max(testAudio.peak, Math.abs(x));
        }
      });
      return node;
    };
  });
}

// Before the page's scripts run: the game's WebGL draw calls are counted, and the count when
// the page takes its first-frame time is kept (window.drawsAtFirstFrame).
function countDrawsAtFirstFrame(page) {
  return page.evaluateOnNewDocument(() => {
    let draws = 0;
    for (const name of ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced']) {
      const draw = WebGL2RenderingContext.prototype[name];
      WebGL2RenderingContext.prototype[name] = function (...args) { ++draws; return draw.apply(this, args); };
    }
    // page.js's `var page = {...}` assigns through this setter.
    let real;
    Object.defineProperty(window, 'page', {configurable: true, get: () => real, set: value => {
      real = value;
      let time = value.firstFrame;
      Object.defineProperty(value, 'firstFrame', {get: () => time, set: t => {
        time = t;
        if (window.drawsAtFirstFrame === undefined) window.drawsAtFirstFrame = draws;
      }});
    }});
  });
}

// Opens `query` with the pointer held on the level for 1 s; resolves with what the page's
// audio output rendered then, and in 0.7 s of the page hidden after it.
async function soundOfLevel(site, query) {
  const browser = await launch(profile());
  try {
    const page = await browser.newPage();
    await listenToAudio(page);
    await page.setViewport({width: 540, height: 960});
    await page.goto(site.url + query, {waitUntil: 'load'});
    await page.waitForFunction('page.firstFrame > 0 || page.exitCode !== null', {timeout: 60000, polling: 20});
    const box = await (await page.$('#canvas')).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height * 0.6);
    await page.mouse.down();  // a page may only start sound from a gesture
    await sleep(1000);
    await page.mouse.up();
    const heard = await page.evaluate('({...testAudio, context: !!(Module.SDL2 && Module.SDL2.audioContext)})');
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await sleep(300);  // a block already asked for may still come
    const hiddenFrom = await page.evaluate('testAudio.blocks');
    await sleep(700);
    heard.blocksHidden = await page.evaluate('testAudio.blocks') - hiddenFrom;
    return heard;
  } finally {
    await browser.close();
  }
}

// Plays level 1 to its credit (the autoplayer, headless in the page) on `dir`; resolves once
// the page has printed the credited total.
async function creditLevel(browser, site) {
  const page = await open(browser, site.url + '?autoplay=1');
  const total = page.evaluate('page.lines.join("\\n")');
  check(/level 1 .*total=90/.test(await total), 'the autoplayer did not credit level 1: ' + await total);
  return page;
}

// A friend's challenge on Level0 as the game writes it (version 1, the body's length, varints,
// the level file's CRC-32, the CRC of it all, URL-safe Base64): a run of no steps.
function crc32(bytes) {
  let crc = 0xffffffff;
  for (const b of bytes) {
    crc ^= b;
    for (let k = 0; k < 8; ++k) crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
  }
  return (crc ^ 0xffffffff) >>> 0;
}
function word(n) { return [n & 0xff, (n >>> 8) & 0xff, (n >>> 16) & 0xff, n >>> 24]; }
function challengeCode() {
  const level = fs.readFileSync(path.join(root, 'assets/levels/Level0.json'));
  const body = [0, 1, 0, 0, ...word(crc32(level)), 0, 0, 0, 0, 0];
  const bytes = [1, body.length, ...body];
  return Buffer.from([...bytes, ...word(crc32(bytes))]).toString('base64url');
}

// Before the page's scripts run: `extra` is added to the game's command line, as the page's
// own parameters are (the page itself takes only those a player may give).
function withArguments(extra) {
  return page => page.evaluateOnNewDocument(args => {
    let real;
    Object.defineProperty(window, 'Module', {configurable: true, get: () => real, set: value => {
      if (value && Array.isArray(value.arguments) && !value.testArguments) {
        value.arguments = value.arguments.concat(args);
        value.testArguments = true;
      }
      real = value;
    }});
  }, extra);
}

// The game's --trace lines (written to the page's standard output: one printed line a frame),
// once `frames` frames of the page's loop have run.
async function tracedRun(browser, url, args, frames) {
  const page = await open(browser, url, withArguments([...args, '--frames', String(frames), '--trace', '/dev/stdout']));
  await page.waitForFunction('page.exitCode !== null', {timeout: 120000, polling: 100});
  await sleep(100);  // the last lines go out after their writes are stored
  const lines = await page.evaluate('page.lines.filter(l => l.startsWith("{"))');
  await page.close();
  return lines;
}

// The node build's traces of the same runs, headless, one after the other on one store: the
// browser build's game code off the page.
function nodeTraces(runs) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorbel-node-'));
  try {
    const game = path.join(root, 'build/web/game/src/app/quorbel-node.js');
    return runs.map(args => {
      execFileSync(process.execPath, [game, '--assets', path.join(root, 'assets'), '--headless', ...args, '--data-dir', dir,
                                      '--network', 'off', '--trace', path.join(dir, 'trace.jsonl')], {stdio: 'ignore'});
      return fs.readFileSync(path.join(dir, 'trace.jsonl'), 'latin1').split('\n').filter(l => l);
    });
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// Counts the page's animation-frame requests in window.animationFrames.
function countAnimationFrames(page) {
  return page.evaluateOnNewDocument(() => {
    window.animationFrames = 0;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = callback => { ++window.animationFrames; return request(callback); };
  });
}

// What the page's cover says, once the page has settled on it.
async function coverText(page) {
  await sleep(500);
  const shown = await page.evaluate('!document.getElementById("cover").classList.contains("hidden")');
  return shown ? await page.evaluate('document.getElementById("message").textContent') : '';
}

// A message a player can act on: no graphics library's name, and something to do.
function checkPlayersWords(text, what) {
  check(text.includes(what), `the cover says "${text}"`);
  check(!/\b(E?GL|GLES|WebGL|context|exit code)\b/.test(text), `the cover speaks of the machinery: "${text}"`);
  check(/browser/.test(text) && /(Open|Turn|update)/.test(text), `the cover says nothing to do: "${text}"`);
}

// A second build of the site in a folder of its own, as a deploy would put it: the page's
// script, the game's script and its WebAssembly each carry the mark `build` (the last in a
// custom section, which leaves the code as it was), and the worker lists the new files.
function secondBuild(build) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorbel-site-'));
  fs.cpSync(siteDir, dir, {recursive: true});
  fs.appendFileSync(path.join(dir, 'page.js'), `\nwindow.testSiteBuild = '${build}';\n`);
  fs.appendFileSync(path.join(dir, 'quorbel.js'), `\n;window.testGameBuild = '${build}';\n`);
  const name = Buffer.from('quorbel-build');
  const body = Buffer.concat([Buffer.from([name.length]), name, Buffer.from(build)]);
  fs.appendFileSync(path.join(dir, 'quorbel.wasm'), Buffer.concat([Buffer.from([0, body.length]), body]));
  fs.copyFileSync(path.join(root, 'web/sw.js'), path.join(dir, 'sw.js'));
  execFileSync('python3', [path.join(root, 'web/tools/stamp_worker.py'), dir]);
  return dir;
}

// Before the page's scripts run: the mark of the WebAssembly the page really instantiates is
// kept (window.testWasmBuild, '' for the unmarked build).
function watchWasm(page) {
  return page.evaluateOnNewDocument(() => {
    const mark = module => {
      const sections = WebAssembly.Module.customSections(module, 'quorbel-build');
      window.testWasmBuild = sections.length ? new TextDecoder().decode(sections[0]) : '';
    };
    for (const name of ['instantiate', 'instantiateStreaming']) {
      const real = WebAssembly[name];
      WebAssembly[name] = function (...args) {
        return real.apply(this, args).then(result => { if (result.module) mark(result.module); return result; });
      };
    }
  });
}

// The site's build in `page`, once its game runs: each of its three parts' marks.
async function buildOf(page) {
  for (let i = 0; i < 600; ++i) {
    try {
      const seen = await page.evaluate('page.firstFrame > 0 && window.testWasmBuild !== undefined && ' +
                                       '[window.testSiteBuild || "", window.testGameBuild || "", window.testWasmBuild].join("/")');
      if (seen) return seen;
    } catch (e) {
      // The page is being reloaded.
    }
    await sleep(100);
  }
  throw new Error('the game did not start');
}

const cases = [
  ['an idle home screen asks for few animation frames and answers a tap at once', async site => {
    const browser = await launch(profile());
    try {
      const page = await open(browser, site.url, countAnimationFrames);
      check(page !== null && await page.evaluate('page.exitCode') === null, 'the game did not start');
      await sleep(2000);  // past the opening fade and the first lively second
      const before = await page.evaluate('window.animationFrames');
      await sleep(2000);
      const idle = await page.evaluate('window.animationFrames') - before;
      // Only the turning model moves: at most 12 frames a second, not the display's 60.
      check(idle <= 30, `${idle} animation frames in 2 s of an idle home screen`);
      // A tap wakes the loop at once: the next frames come at the display's rate.
      const box = await (await page.$('#canvas')).boundingBox();
      await page.mouse.click(box.x + box.width / 2, box.y + box.height * 0.3);
      const tapped = await page.evaluate('window.animationFrames');
      await sleep(500);
      const lively = await page.evaluate('window.animationFrames') - tapped;
      check(lively >= 15, `${lively} animation frames in the 0.5 s after a tap`);
      return `${idle} frames in 2 s idle, ${lively} in 0.5 s after a tap`;
    } finally {
      await browser.close();
    }
  }],
  ['home screen matches the desktop', async site => {
    const browser = await launch(profile());
    try {
      const page = await open(browser, site.url, countDrawsAtFirstFrame);
      check(page !== null && await page.evaluate('page.exitCode') === null, 'the game did not start');
      const draws = await page.evaluate('window.drawsAtFirstFrame');
      check(draws > 0, `the first frame was timed before the game drew it (${draws} draws)`);
      await sleep(1000);  // about the desktop screenshot's 60 frames
      const shot = await canvasShot(page, 'home.png');
      const share = await differingShare(page, shot, desktopHome);
      check(share < 0.03, `${(share * 100).toFixed(1)}% of the pixels differ from the desktop's`);
      const first = await page.evaluate('page.firstFrame');
      return `${(share * 100).toFixed(2)}% differ, first frame after ${first.toFixed(0)} ms`;
    } finally {
      await browser.close();
    }
  }],
  ['a landscape tab is the game across its width, the world drawn out to its sides', async site => {
    const browser = await launch(profile());
    try {
      const page = await open(browser, site.url + '?level=1', null, {width: 960, height: 540});
      await sleep(1000);
      const box = await (await page.$('#canvas')).boundingBox();
      check(box.width >= 959 && box.height >= 539, `the canvas is ${box.width}x${box.height} in a 960x540 tab`);
      const shot = 'data:image/png;base64,' + await page.screenshot({encoding: 'base64'});
      await installPixels(page);
      // Near both sides, half-way down: the game's picture, not the page's colour (#1b1f3a).
      const sides = await page.evaluate(src => Promise.all([20, 940].map(async x => Array.from((await testPixels(src, x, 270, 1, 1)).data))), shot);
      for (const side of sides) {
        const off = Math.max(Math.abs(side[0] - 0x1b), Math.abs(side[1] - 0x1f), Math.abs(side[2] - 0x3a));
        check(off > 24, `a side of the tab shows the page's colour (${side.slice(0, 3)}), not the game`);
      }
      fs.writeFileSync(path.join(outDir, 'landscape.png'), Buffer.from(shot.split(',')[1], 'base64'));
      return 'landscape.png';
    } finally {
      await browser.close();
    }
  }],
  ['shop screen', async site => {
    const browser = await launch(profile());
    try {
      const page = await open(browser, site.url);
      await sleep(500);
      // The SKINS button: first of the bottom row (see the home screenshot).
      const box = await (await page.$('#canvas')).boundingBox();
      await page.mouse.click(box.x + box.width * 70 / 540, box.y + box.height * 780 / 960);
      await sleep(1500);
      return path.basename(await canvasShot(page, 'shop.png'));
    } finally {
      await browser.close();
    }
  }],
  ['a level played with the mouse held reaches its result', site =>
    holdUntilResult(site, (p, x, y) => p.mouse.move(x, y).then(() => p.mouse.down()), p => p.mouse.up())],
  ['a level played with a finger held reaches its result', site =>
    holdUntilResult(site, (p, x, y) => p.touchscreen.touchStart(x, y), p => p.touchscreen.touchEnd())],
  ['a level sounds, stops while the page is hidden, and ?mute=1 silences it', async site => {
    const sound = await soundOfLevel(site, '?level=1');
    check(sound.context && sound.blocks > 0, `no sound was rendered: ${JSON.stringify(sound)}`);
    check(sound.peak > 0.01, `the sound rendered was silence: peak ${sound.peak}`);
    check(sound.blocksHidden === 0, `${sound.blocksHidden} blocks rendered while the page was hidden`);
    const muted = await soundOfLevel(site, '?level=1&mute=1');
    check(!muted.context && muted.blocks === 0, `muted, the page still made sound: ${JSON.stringify(muted)}`);
    return `${sound.blocks} blocks, peak ${sound.peak.toFixed(2)}; hidden and muted: none`;
  }],
  ['an autoplay in the page prints its lines, its memory and its console a batch at a time', async site => {
    const browser = await launch(profile());
    try {
      const messages = [];
      const listen = async page => page.on('console', m => messages.push(m.text()));
      const page = await open(browser, site.url + '?autoplay=2&seed=3', listen);
      await page.waitForFunction('page.exitCode !== null', {timeout: 60000});
      await sleep(100);  // the last batch goes out after the task that printed it
      const lines = await page.evaluate('page.lines');
      const printed = messages.join('\n').split('\n');
      for (const want of [/^info: seed: 3$/, /^level 1 .*result=finished/, /^level 2 .*result=finished/, /^autoplay: 2 levels/]) {
        check(printed.some(l => want.test(l)), `the console lacks ${want}: ${messages.length} messages`);
      }
      // One console call a line would cost the run a tenth of a millisecond or more each.
      check(messages.length <= 4 && printed.length >= 10, `${printed.length} lines took ${messages.length} console calls`);
      // The page's memory is the WebAssembly heap (64 MiB to start), not nothing.
      const figures = lines.join('\n').match(/rss[= ][0-9.]+MiB/g) || [];
      check(figures.length === 3 && figures.every(f => parseFloat(f.slice(4)) >= 64), 'memory: ' + figures.join(', '));
      return `${printed.length} lines in ${messages.length} console calls; ${figures.join(', ')}`;
    } finally {
      await browser.close();
    }
  }],
  ['progress survives a reload and closing the browser', async site => {
    const dir = profile();
    let browser = await launch(dir);
    try {
      const page = await creditLevel(browser, site);
      await page.goto(site.url, {waitUntil: 'load'});  // the same page, without ?autoplay
      await page.waitForFunction('page.firstFrame > 0', {timeout: 60000});
      let values = await store(page);
      check(values.score === 90 && values.Level === 1, 'after a reload: ' + JSON.stringify(values));
      await browser.close();
      browser = await launch(dir);
      values = await store(await open(browser, site.url));
      check(values.score === 90 && values.Level === 1, 'after closing: ' + JSON.stringify(values));
      return 'score 90, level 1';
    } finally {
      await browser.close();
    }
  }],
  // A printed total is stored: the kill comes as soon as the page shows the credit's line.
  ...[0, 100].map(ms => [`progress survives a SIGKILL of the browser ${ms} ms after a credit is printed`, async site => {
    const dir = profile();
    let browser = await launch(dir);
    await creditLevel(browser, site);
    if (ms) await sleep(ms);
    browser.process().kill('SIGKILL');
    await sleep(500);
    browser = await launch(dir);
    try {
      const values = await store(await open(browser, site.url));
      check(values.score === 90 && values.Level === 1, 'after the kill: ' + JSON.stringify(values));
      return 'score 90, level 1';
    } finally {
      await browser.close();
    }
  }]),
  ['strange values in the browser\'s storage are set aside with a line each, the rest kept', async site => {
    const browser = await launch(profile());
    try {
      const page = await open(browser, site.url);
      // Planted from a page whose game stopped at once (a level past the last), so no game
      // writes over them before the next start reads them.
      await page.goto(site.url + '?level=999999', {waitUntil: 'load'});
      await page.waitForFunction('page.exitCode !== null', {timeout: 60000, polling: 20});
      // What an extension, a developer tool or another page of the origin might leave.
      await page.evaluate(() => new Promise((resolve, reject) => {
        const request = indexedDB.open('preferences', 1);
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const db = request.result;
          const tx = db.transaction('values', 'readwrite');
          const values = tx.objectStore('values');
          const folder = values.getAllKeys();
          folder.onsuccess = () => {
            const dir = folder.result[0][0];
            values.put(null, [dir, 'colors']);
            values.put({length: 1e9}, [dir, 'appConfig']);
            values.put(2 ** 31, [dir, 'score']);
            values.put(1.5, [dir, 'LevelIncrement']);
            values.put(7, [dir, 'Level']);
            values.put(1, 'not a pair');
          };
          tx.oncomplete = () => {
            db.close();
            localStorage.setItem('preferences-journal:000000000000001:000000001', '{not json');
            localStorage.setItem('preferences-journal:000000000000001:000000002', '["a","b"]');
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }));
      const said = [];
      page.on('console', m => said.push(...m.text().split('\n')));
      await page.goto(site.url, {waitUntil: 'load'});
      await page.waitForFunction('page.firstFrame > 0 || page.exitCode !== null', {timeout: 60000, polling: 20});
      check(await page.evaluate('page.exitCode') === null, 'the game did not start: ' + await page.evaluate('page.lastError'));
      const setAside = said.filter(l => /the game did not write/.test(l));
      check(setAside.length === 7, `${setAside.length} lines for 7 strange values:\n${said.join('\n')}`);
      const values = await store(page);
      check(values.Level === 7, 'the good value was not kept: ' + JSON.stringify(values.Level));
      check(values.score !== 2 ** 31 && Number.isInteger(values.score), 'score: ' + values.score);
      const kept = await page.evaluate(() => new Promise(resolve => {
        const request = indexedDB.open('preferences', 1);
        request.onsuccess = () => {
          const all = request.result.transaction('values').objectStore('values').getAll(IDBKeyRange.lowerBound(['set-aside:'], false));
          all.onsuccess = () => resolve({
            idb: all.result.length,
            journal: Object.keys(localStorage).filter(k => k.startsWith('preferences-journal-set-aside:')).length,
          });
        };
      }));
      check(kept.idb === 5 && kept.journal === 2, 'kept aside: ' + JSON.stringify(kept));
      const first = await page.evaluate('page.firstFrame');
      return `${setAside.length} lines; ${kept.idb} values and ${kept.journal} journal entries kept aside; ` +
             `first frame after ${first.toFixed(0)} ms`;
    } finally {
      await browser.close();
    }
  }],
  ['a level past the last file is refused naming the range', async site => {
    const count = fs.readdirSync(path.join(root, 'assets/levels')).filter(n => /^Level\d+\.json$/.test(n)).length;
    const browser = await launch(profile());
    try {
      const page = await open(browser, site.url + `?level=${count}`);
      check(await page.evaluate('page.exitCode') === 64, 'exit ' + await page.evaluate('page.exitCode'));
      const message = await page.evaluate('document.getElementById("message").textContent');
      check(message.includes(`0 to ${count - 1}`), 'message: ' + message);
      return message;
    } finally {
      await browser.close();
    }
  }],
  ['a second tab is refused with one clear message', async site => {
    const browser = await launch(profile());
    try {
      await open(browser, site.url);
      const second = await open(browser, site.url);
      check(await second.evaluate('page.exitCode') === 2, 'the second tab was not refused');
      const message = await second.evaluate('document.getElementById("message").textContent');
      check(/already open in another tab/.test(message), 'message: ' + message);
      return message;
    } finally {
      await browser.close();
    }
  }],
  ['a theme list over the size cap is not taken, one under it is', async () => {
    const themes = name => `[{"name": "${name}", "background": "#102030", "obstacle": "#405060", "player": "#708090", ` +
                           `"playertrails": "#A0B0C0", "raodcolor": "#D0E0F0", "textcolor": "#FFFFFF"}]`;
    const padded = themes('Huge').replace(']', ' '.repeat(1 << 20) + ']');  // valid JSON, over 1 MiB
    const results = [];
    for (const [body, taken] of [[themes('Small'), true], [padded, false]]) {
      const site = await serve(path.join(root, 'build/web/site'), {'/remote/colors.json': body});
      const browser = await launch(profile());
      try {
        const page = await open(browser, site.url);
        for (let i = 0; i < 100 && !site.sent['/remote/colors.json']; ++i) await sleep(100);
        await sleep(500);  // the page has had the whole answer for a while: it has judged it
        const colors = (await store(page)).colors || '';
        check(colors.includes(taken ? 'Small' : 'Huge') === taken,
              `${body.length} bytes served, stored: ${colors.slice(0, 60)}`);
        results.push(`${body.length} bytes ${taken ? 'stored' : 'refused'}`);
      } finally {
        await browser.close();
        await site.close();
      }
    }
    return results.join(', ');
  }],
  ['a challenge link opens its level in the page, and a cut one is one notice', async site => {
    const browser = await launch(profile());
    try {
      const said = [];
      const listen = async page => page.on('console', m => said.push(m.text()));
      const first = await open(browser, site.url + '#c=' + challengeCode(), listen);
      await sleep(1500);
      check(said.join('\n').includes('info: challenge: level 1'), 'not opened: ' + said.join(' | ').slice(-300));
      await first.close();  // one tab at a time plays
      said.length = 0;
      const cut = await open(browser, site.url + '#c=' + challengeCode().slice(0, 9), listen);
      await sleep(1500);
      check(said.join('\n').includes('challenge refused: This challenge link is cut short'),
            'not refused: ' + said.join(' | ').slice(-300));
      check(await cut.evaluate('page.exitCode') === null, 'a bad link stopped the game');
      return 'opened; cut one refused on the home screen';
    } finally {
      await browser.close();
    }
  }],
  ['a ghost runs the stored best again in the page, to the frame, as the other builds run it', async site => {
    const browser = await launch(profile());
    try {
      // Scripted holds play the fixed frames a headless run plays: both runs finish the first
      // level, the second pressing 5 frames sooner, so its ghost (the first, stored in the
      // page's store with the result) and its body part at once.
      const level = ['--level', '0', '--seed', '4'];
      const runs = ['30:300,330:900,960:2000', '25:300,330:900,960:2000'].map(h => [...level, '--hold-frames', h]);
      const traced = [];
      for (const run of runs) traced.push(await tracedRun(browser, site.url, run, 800));
      const [first, second] = traced.map(lines => lines.map(l => JSON.parse(l)));
      check(first.some(r => r.state === 'finished'), 'the first run did not finish');
      const at = new Map(first.map(r => [r.frame, r.distance]));
      let compared = 0;
      let apart = 0;
      for (const r of second) {
        if (r.state !== 'running' || !at.has(r.frame)) continue;
        check(r.ghost === at.get(r.frame), `frame ${r.frame}: the ghost is at ${r.ghost}, the stored run was at ${at.get(r.frame)}`);
        apart = Math.max(apart, Math.abs(r.distance - r.ghost));
        ++compared;
      }
      check(compared >= 600, `only ${compared} frames had a ghost to compare`);
      check(apart > 0, 'the two runs never parted: the ghost was not tested');
      // The page's frames are the node build's, line for line, ghost and all (and the node
      // build's are the desktop's: tests/web/node.js).
      const node = nodeTraces(runs);
      for (const [i, page] of traced.entries()) {
        const d = page.findIndex((l, j) => l !== node[i][j]);
        check(d < 0, `run ${i + 1}, line ${d + 1}:\n    page: ${page[d]}\n    node: ${node[i][d]}`);
      }
      return `${compared} frames the ghost where the stored run was (up to ${apart.toFixed(2)} from the body); ` +
             `${first.length} frames as the node build's`;
    } finally {
      await browser.close();
    }
  }],
  ['a challenge shared from the page links to the address it was served from', async site => {
    const browser = await launch(profile());
    try {
      // The page's share sheet: what the game hands it is kept.
      const keepShared = page => page.evaluateOnNewDocument(() => {
        window.testShared = [];
        Object.defineProperty(navigator, 'share', {value: data => { testShared.push(data.text); return Promise.resolve(); }});
      });
      // Opened with a query, which a shared link must leave behind.
      const page = await open(browser, site.url + '?seed=4#c=' + challengeCode(), keepShared);
      await page.waitForFunction('page.scene === "Level0"', {timeout: 20000, polling: 50});
      const box = await (await page.$('#canvas')).boundingBox();
      const at = (x, y) => [box.x + box.width * x / 540, box.y + box.height * y / 960];
      await page.mouse.move(...at(270, 600));
      await page.mouse.down();
      // Held to the end: the race's result, then its CHALLENGE A FRIEND (the menu's second
      // button, 80 px under the middle of the 540x960 page) and the share panel's Copy.
      let shared = [];
      for (let i = 0; i < 400 && !shared.length; ++i) {
        await sleep(100);
        if (i === 180) await page.mouse.up();
        if (i >= 180 && i % 10 === 0) {
          await page.mouse.click(...at(270, 560));
          await sleep(300);
          await page.mouse.click(...at(160, 626));  // the share panel's Copy: the page's share sheet
        }
        shared = await page.evaluate('testShared');
      }
      await canvasShot(page, 'challenge-result.png');
      check(shared.length === 1, 'nothing was shared from the result');
      const link = (shared[0].match(/\S+#c=\S+/) || [''])[0];
      check(link.startsWith(site.url + '#c='), `the link is not the page's own: ${shared[0]}`);
      await page.close();
      const said = [];
      const opened = await open(browser, link, p => p.on('console', m => said.push(m.text())));
      await sleep(1500);
      check(said.join('\n').includes('info: challenge: level 1'), 'the shared link did not open: ' + said.join(' | ').slice(-300));
      await opened.close();
      return `shared ${link.slice(0, site.url.length + 12)}…, which opens its challenge`;
    } finally {
      await browser.close();
    }
  }],
  ['without WebAssembly, or without WebGL 2, the cover says so in a player\'s words', async site => {
    const said = [];
    // As a browser whose WebAssembly is switched off (a locked-down or policy-managed one).
    const noWasm = page => page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    let browser = await launch(profile());
    try {
      const text = await coverText(await open(browser, site.url, noWasm));
      checkPlayersWords(text, 'WebAssembly');
      said.push(text.slice(0, 40) + '…');
    } finally {
      await browser.close();
    }
    browser = await launch(profile());
    try {
      const noWebGl2 = page => page.evaluateOnNewDocument(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
        };
      });
      const text = await coverText(await open(browser, site.url, noWebGl2));
      checkPlayersWords(text, '3D');
      said.push(text.slice(0, 40) + '…');
    } finally {
      await browser.close();
    }
    return said.join(' / ');
  }],
  ['the back button is the back key in the game and leaves the page from the home screen', async site => {
    const browser = await launch(profile());
    try {
      const page = await browser.newPage();
      await page.setViewport({width: 540, height: 960});
      await page.goto('about:blank');
      await page.goto(site.url, {waitUntil: 'load'});
      await page.waitForFunction('page.scene === "LauncherScene"', {timeout: 60000, polling: 20});
      const box = await (await page.$('#canvas')).boundingBox();
      await page.mouse.click(box.x + box.width * 70 / 540, box.y + box.height * 780 / 960);  // SKINS
      await page.waitForFunction('page.scene === "PlayerSkinScene"', {timeout: 10000, polling: 20});
      await page.goBack();
      await page.waitForFunction('page.scene === "LauncherScene"', {timeout: 10000, polling: 20});
      check(page.url().startsWith(site.url), 'back in the shop left the page: ' + page.url());
      const entries = await page.evaluate('history.length');
      await page.goBack();
      check(page.url() === 'about:blank', 'back on the home screen stayed on ' + page.url());
      return `shop, back: home; back: left the page (${entries} history entries)`;
    } finally {
      await browser.close();
    }
  }],
  ['the page asks to keep its storage', async site => {
    const browser = await launch(profile());
    try {
      const count = page => page.evaluateOnNewDocument(() => {
        window.testPersistAsked = 0;
        const real = navigator.storage.persist.bind(navigator.storage);
        navigator.storage.persist = () => { ++window.testPersistAsked; return real(); };
      });
      const page = await open(browser, site.url, count);
      await sleep(200);
      const kept = await page.evaluate('navigator.storage.persisted()');
      const asked = await page.evaluate('window.testPersistAsked');
      check(kept || asked > 0, 'the page never asked to keep its storage');
      return kept ? 'storage kept' : `asked ${asked} time(s), the browser said no`;
    } finally {
      await browser.close();
    }
  }],
  ['the manifest gives an id, screenshots and the desktop\'s icon, any and maskable', async site => {
    const browser = await launch(profile());
    try {
      const page = await open(browser, site.url);
      const found = await page.evaluate(async () => {
        const manifest = await (await fetch('manifest.webmanifest')).json();
        const size = async src => {
          const img = new Image();
          img.src = src;
          await img.decode();
          return `${img.naturalWidth}x${img.naturalHeight}`;
        };
        const icons = [];
        for (const icon of manifest.icons) icons.push({purpose: icon.purpose, sizes: icon.sizes, real: await size(icon.src)});
        const shots = [];
        for (const shot of manifest.screenshots || []) shots.push({sizes: shot.sizes, real: await size(shot.src)});
        const touch = document.querySelector('link[rel="apple-touch-icon"]');
        return {id: manifest.id, icons, shots, touch: touch ? await size(touch.href) : ''};
      });
      check(typeof found.id === 'string' && found.id.length > 0, 'no id');
      check(found.shots.length >= 1 && found.shots.every(s => s.sizes === s.real), 'screenshots: ' + JSON.stringify(found.shots));
      check(found.icons.every(i => i.sizes === i.real), 'icons: ' + JSON.stringify(found.icons));
      for (const purpose of ['any', 'maskable']) {
        check(found.icons.some(i => i.purpose === purpose && i.sizes === '512x512'), `no 512 px ${purpose} icon`);
      }
      check(!found.icons.some(i => /\s/.test(i.purpose)), 'an icon is both any and maskable');
      check(found.touch === '180x180', 'apple-touch-icon: ' + found.touch);
      // One drawing: the page's icon is the desktop's, rendered from the same SVG.
      const share = await differingShare(page, path.join(siteDir, 'icon-512.png'), desktopIcon);
      check(share < 0.005, `${(share * 100).toFixed(1)}% of the icon differs from the desktop's`);
      return `id ${found.id}, ${found.shots.length} screenshots, icons ${found.icons.map(i => i.purpose).join('/')}, ` +
             `${(share * 100).toFixed(2)}% off the desktop's icon`;
    } finally {
      await browser.close();
    }
  }],
  ['a returning visitor gets a new build whole, never half of one, told in a level', async site => {
    const dir = profile();
    const mixed = secondBuild('B');
    const second = secondBuild('B');
    // Half-way through a deploy: the new page and game script beside the old WebAssembly.
    fs.copyFileSync(path.join(siteDir, 'quorbel.wasm'), path.join(mixed, 'quorbel.wasm'));
    const browser = await launch(dir);
    try {
      const page = await browser.newPage();
      await watchWasm(page);
      await page.setViewport({width: 540, height: 960});
      await page.goto(site.url, {waitUntil: 'load'});
      await page.waitForFunction('navigator.serviceWorker.controller !== null', {timeout: 30000}).catch(() => page.reload());
      await page.waitForFunction('navigator.serviceWorker.controller !== null', {timeout: 30000});
      check(await buildOf(page) === '//', 'the first visit did not run the first build');
      // In a level, the site is redeployed half-way: nothing of it may be taken.
      await page.goto(site.url + '?level=1', {waitUntil: 'load'});
      check(await buildOf(page) === '//', 'a reload in the level mixed in the new files');
      site.serveFrom(mixed);
      const failed = await page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        const result = await r.update().then(() => 'refused', e => 'refused: ' + e.message);
        while (r.installing) await new Promise(done => setTimeout(done, 100));  // its install ran to its end
        return r.waiting ? 'installed' : result;
      });
      await sleep(200);
      const offered = await page.evaluate('page.updateReady');
      check(!offered, 'a half-deployed build was offered: ' + failed);
      // The deploy completes: the new build installs and the player in the level is told.
      site.serveFrom(second);
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then(r => r.update()));
      await page.waitForFunction('page.updateReady', {timeout: 60000, polling: 100});
      const notice = await page.evaluate('getComputedStyle(document.getElementById("update")).display !== "none" && ' +
                                         'document.getElementById("update").textContent');
      check(/A new version is ready/.test(notice || ''), 'the player was not told: ' + notice);
      await page.screenshot({path: path.join(outDir, 'update-notice.png')});
      check(await buildOf(page) === '//', 'the level switched builds under the player');
      // The next home screen takes it: the page comes back as the new build, all of it.
      await page.goto(site.url, {waitUntil: 'load'});
      let seen = '';
      for (let i = 0; i < 100 && seen !== 'B/B/B'; ++i) {
        seen = await buildOf(page);
        if (seen !== 'B/B/B') await sleep(200);
      }
      check(seen === 'B/B/B', 'after the home screen the page runs ' + seen);
      const caches = await page.evaluate('caches.keys()');
      check(caches.length === 1, 'caches left: ' + caches.join(', '));
      return `half a deploy ${failed.replace(/\(.*$/, '').trim()}; the whole one offered in the level, run whole from home`;
    } finally {
      await browser.close();
      fs.rmSync(mixed, {recursive: true, force: true});
      fs.rmSync(second, {recursive: true, force: true});
    }
  }],
  ['a game pad works the menus: A on the home screen chooses PLAY', async site => {
    const browser = await launch(profile());
    try {
      // Headless Chromium has no pad: the page gets one whose buttons the test presses.
      const page = await open(browser, site.url, p => p.evaluateOnNewDocument(() => {
        window.testPad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
                          buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
        Object.defineProperty(navigator, 'getGamepads', {value: () => [window.testPad]});
      }));
      const press = async button => {
        await page.evaluate(b => { testPad.buttons[b].pressed = true; }, button);
        await sleep(200);
        await page.evaluate(b => { testPad.buttons[b].pressed = false; }, button);
        await sleep(200);
      };
      const inLevel = () => page.evaluate('String(page.scene).startsWith("Level")');
      await sleep(500);
      check(!await inLevel(), 'a level opened before the pad was pressed');
      await press(13);  // the D-pad: the focus shows on PLAY, nothing is chosen
      check(!await inLevel(), 'the D-pad chose something');
      await press(0);
      for (let i = 0; i < 50 && !await inLevel(); ++i) await sleep(100);
      check(await inLevel(), 'A on the home screen did not start the level');
      return 'D-pad focused, A chose PLAY';
    } finally {
      await browser.close();
    }
  }],
  ['the game plays offline after the first visit', async site => {
    const browser = await launch(profile());
    try {
      const page = await open(browser, site.url);
      await page.waitForFunction('navigator.serviceWorker.controller !== null', {timeout: 30000}).catch(() => page.reload());
      await page.waitForFunction('navigator.serviceWorker.controller !== null', {timeout: 30000});
      await page.setOfflineMode(true);
      await site.close();  // nothing left to answer on the network
      await page.reload({waitUntil: 'load'});
      await page.waitForFunction('page.firstFrame > 0 || page.exitCode !== null', {timeout: 60000});
      check(await page.evaluate('page.exitCode') === null, 'offline, the game did not start');
      return 'first frame offline';
    } finally {
      await browser.close();
    }
  }],
];

// QUORBEL_WEB_CASES=REGEX runs only the cases whose names match (while working on one).
const chosen = cases.filter(([name]) => !process.env.QUORBEL_WEB_CASES || new RegExp(process.env.QUORBEL_WEB_CASES).test(name));

(async () => {
  let failed = 0;
  for (const [name, run] of chosen) {
    const site = await serve(siteDir);
    const started = Date.now();
    try {
      const detail = await run(site);
      console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s): ${detail}`);
    } catch (e) {
      ++failed;
      console.log(`FAIL ${name}: ${e.message}`);
    } finally {
      await site.close().catch(() => {});
    }
  }
  console.log(`web: ${chosen.length - failed} of ${chosen.length} passed; screenshots in ${outDir}`);
  process.exit(failed);
})();
