// What the browser tests share: the site served on 127.0.0.1, a real headless Chromium on its
// own profile that can reach nothing but 127.0.0.1, and reads of the game's IndexedDB store.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(root, 'build/web/node/node_modules/puppeteer-core'));

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
               '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream'};

/// Serves `dir` on 127.0.0.1 (any free port); resolves with {url, close(), serveFrom(dir)}.
/// Files go out as a static host sends them, to be kept a year (GitHub Pages keeps them ten
/// minutes; nginx's `expires max` ten years): a visitor's browser takes them from its own
/// cache after the first visit. serveFrom() deploys another site in the same place.
/// `answers` maps a path ("/remote/colors.json") to a body served in place of the file;
/// `sent` counts the answers to each of those paths that have gone out whole.
function serve(dir, answers = {}) {
  const sent = {};
  let root = dir;
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name in answers) {
      res.writeHead(200, {'Content-Type': 'application/json', 'Cache-Control': 'no-cache'});
      res.on('finish', () => { sent[name] = (sent[name] || 0) + 1; });
      return res.end(answers[name]);
    }
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'public, max-age=31536000'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => {
    const sockets = new Set();
    server.on('connection', s => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
    resolve({url: `http://127.0.0.1:${server.address().port}/`, sent, serveFrom: next => { root = next; },
             close: () => new Promise(done => { sockets.forEach(s => s.destroy()); server.close(done); })});
  }));
}

/// A fresh profile directory; the same one may be handed to launch() again.
function profile() { return fs.mkdtempSync(path.join(os.tmpdir(), 'quorbel-web-')); }

/// Chromium on `userDataDir`, drawing WebGL in software (SwiftShader), with `extraArgs` on its
/// command line. Every host name but 127.0.0.1 resolves to nothing, so any request leaving
/// this machine fails.
function launch(userDataDir, extraArgs = []) {
  return puppeteer.launch({
    executablePath: process.env.QUORBEL_CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    userDataDir,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
           '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--window-size=540,960', ...extraArgs],
  });
}

/// Opens `url` in a new 540x960 tab (or one of `viewport`) and waits for the game's first
/// frame or its end.
async function open(browser, url, beforeScripts = null, viewport = null) {
  const page = await browser.newPage();
  if (beforeScripts) await beforeScripts(page);
  await page.setViewport(viewport || {width: 540, height: 960});
  page.on('pageerror', e => console.log(`  page error: ${e.message}`));
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction('page.firstFrame > 0 || page.exitCode !== null', {timeout: 60000, polling: 20});
  return page;
}

/// Every value of the game's IndexedDB store, read from the database (not the game's memory).
function store(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('preferences', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('values');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const out = {};
      const cursor = request.result.transaction('values').objectStore('values').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { request.result.close(); return resolve(out); }
        // The game's values only: not what its store set aside (set-aside:<time>), nor any key
        // of another shape a test planted.
        const ours = Array.isArray(c.key) && typeof c.key[0] === 'string' && !c.key[0].startsWith('set-aside:');
        if (ours) out[c.key[1]] = typeof c.value === 'number' ? c.value : new TextDecoder('latin1').decode(c.value);
        c.continue();
      };
    };
  }));
}

const sleep = ms => new Promise(r => setTimeout(r, ms));

module.exports = {root, serve, profile, launch, open, store, sleep};
