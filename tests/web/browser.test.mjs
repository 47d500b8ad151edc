// The web build in a real browser: Debian's headless Chromium driven by playwright-core against a
// server of our own on 127.0.0.1. Nothing may reach the network: Chromium's own background
// traffic is switched off and every request the page makes must go to our server.
//
// Environment (tests/web/run sets it): GP_WEB_DIR (the built page), GP_WEB_NODE_MODULES,
// GP_DESKTOP (the desktop gridiron, for the reference picture), GP_CRGTOOL, GP_CHROMIUM (optional;
// else chromium on PATH).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(path.join(process.env.GP_WEB_NODE_MODULES, 'x.js'));
const { chromium } = require('playwright-core');

const webDir = process.env.GP_WEB_DIR;
const kSize = { width: 540, height: 960 };
const kSeed = 7;
// A hold of 34 frames at the kicker sends the first ball of seed 7 through the goal (30 to 39 do).
const kHoldFrames = 34;
const kPress = { x: 270, y: 480 };

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};
let server;
let base;
let browser;
let expectedPng;  // the desktop build's picture of the same frame
const collected = [];  // bodies the page posted to /collect
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'gridiron-web-test-'));

function findChromium() {
  if (process.env.GP_CHROMIUM) return process.env.GP_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('chromium not found on PATH (set GP_CHROMIUM)');
}

before(async () => {
  server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (url.pathname === '/collect' && req.method === 'POST') {
      let body = '';
      req.on('data', (chunk) => (body += chunk));
      req.on('end', () => {
        collected.push({ type: req.headers['content-type'], body });
        res.writeHead(204).end();
      });
      return;
    }
    const file = url.pathname === '/expected.png' ? expectedPng : path.join(webDir, path.normalize(url.pathname));
    if (!file || !file.startsWith(url.pathname === '/expected.png' ? tmp : webDir) || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${server.address().port}`;
  const root = process.getuid?.() === 0;
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // Chromium will not start as root with its sandbox; a user keeps it.
    chromiumSandbox: !root,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

// A fresh browser profile (empty IndexedDB) with the page open at ?query, collecting what went wrong.
async function openGame(query, { pointerAt, ...options } = {}) {
  const context = await browser.newContext({ viewport: kSize, deviceScaleFactor: 1, ...options });
  // The software-drawn headless browser runs the game at a fraction of 60 frames a second.
  context.setDefaultTimeout(120000);
  const page = await context.newPage();
  const problems = [];
  const console = [];
  page.on('console', (m) => {
    console.push(m.text());
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  page.on('request', (r) => {
    if (new URL(r.url()).origin !== base) problems.push(`request off this machine's server: ${r.url()}`);
  });
  if (pointerAt) await page.mouse.move(pointerAt.x, pointerAt.y);
  await page.goto(`${base}/gridiron.html?${query}`);
  return { context, page, problems, console };
}

const frames = (page) => page.evaluate(() => (window.Module && Module.calledRun ? Module._gp_web_frames() : 0));
const waitFrames = (page, n) =>
  page.waitForFunction((n) => window.Module && Module.calledRun && Module._gp_web_frames() >= n, n, { timeout: 120000 });
const savesWritten = (page) => page.evaluate(() => Module.savesWritten);

// A save file as IndexedDB holds it (what the next visit loads), or null.
async function savedFile(page, name) {
  const bytes = await page.evaluate((name) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/saves');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/saves/' + name);
      get.onsuccess = () => resolve(get.result && get.result.contents ? Array.from(get.result.contents) : null);
      get.onerror = () => reject(get.error);
    };
  }), name);
  return bytes && Buffer.from(bytes);
}

// The save's JSON, deciphered by crgtool as a player's save would be.
function decipher(bytes, store) {
  const file = path.join(tmp, `save-${store}.crg`);
  fs.writeFileSync(file, bytes);
  return JSON.parse(execFileSync(process.env.GP_CRGTOOL, ['decrypt', '--store', store, file], { encoding: 'utf8' }));
}

// Presses at the kicker for kHoldFrames of the game's frames with the given input, then lets the
// ball fly and land.
async function kick(page, press, release) {
  await waitFrames(page, 90);
  const written = await savesWritten(page);
  const start = await frames(page);
  await press();
  await waitFrames(page, start + kHoldFrames);
  await release();
  await waitFrames(page, start + kHoldFrames + 150);
  await page.waitForFunction((n) => Module.savesWritten > n, written);
}

test('a mouse press kicks a goal, the coin is saved to IndexedDB and is still there after a reload', async () => {
  // The pointer rests on the kicker from before the page loads and presses without moving.
  const { context, page, problems, console } = await openGame(`seed=${kSeed}`, { pointerAt: kPress });
  try {
    await kick(page, () => page.mouse.down(), () => page.mouse.up());
    assert.equal(decipher(await savedFile(page, 'gridiron_playbook_store1.crg'), 'game').coins, 1);
    assert.equal(decipher(await savedFile(page, 'kv_bucket.crg'), 'kv').score_bonus_best, 1);
    // Sound starts with the first click, as browsers require.
    assert.equal(await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state), 'running');

    console.length = 0;
    await page.reload();
    await waitFrames(page, 30);
    // The game found last visit's save before it started: it opened it, it did not make a new one.
    const store = 'gridiron_playbook_store1.crg';
    assert.ok(console.includes(`VRK JSON :: Parse successful for file ${store}. File opened in read write mode.`), console.join('\n'));
    assert.ok(!console.includes(`VRK JSON :: Parse failed for file ${store}.`), console.join('\n'));
    assert.equal(decipher(await savedFile(page, store), 'game').coins, 1);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('a finger held on a touch screen kicks a goal', async () => {
  const { context, page, problems } = await openGame(`seed=${kSeed}`, { hasTouch: true });
  try {
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await kick(page, () => touch('touchStart', [kPress]), () => touch('touchEnd', []));
    assert.equal(decipher(await savedFile(page, 'gridiron_playbook_store1.crg'), 'game').coins, 1);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('the page draws the frame the desktop build draws', async () => {
  const kFrames = 90;
  const data = path.join(tmp, 'desktop-data');
  expectedPng = path.join(tmp, 'desktop.png');
  execFileSync(process.env.GP_DESKTOP, ['--headless', '--seed', String(kSeed), '--size', `${kSize.width}x${kSize.height}`,
    '--frames', String(kFrames), '--screenshot', expectedPng, '--data-dir', data], { stdio: 'ignore' });
  const { context, page, problems } = await openGame(`seed=${kSeed}&frames=${kFrames}`);
  try {
    await page.waitForFunction(() => window.Module && Module.calledRun && Module._gp_web_over(), null, { timeout: 120000 });
    const shot = await page.locator('#canvas').screenshot();
    if (process.env.GP_WEB_SHOT) fs.writeFileSync(process.env.GP_WEB_SHOT, shot);
    // Both pictures decoded by the browser and compared pixel by pixel in the page.
    const diff = await page.evaluate(async ({ shot, w, h }) => {
      const load = (src) => new Promise((resolve, reject) => {
        const img = new Image();
        img.onload = () => resolve(img);
        img.onerror = reject;
        img.src = src;
      });
      const pixels = (img) => {
        const c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, w, h).data;
      };
      const a = pixels(await load('data:image/png;base64,' + shot));
      const b = pixels(await load('/expected.png'));
      // Per pixel, and per block of kBlock x kBlock pixels averaged: edges drawn a pixel apart or
      // filtered differently average out in a block, a thing drawn elsewhere or not at all does not.
      const kBlock = 10;
      let sum = 0;
      const blocks = new Float64Array(Math.ceil(w / kBlock) * Math.ceil(h / kBlock) * 3);
      const across = Math.ceil(w / kBlock);
      for (let y = 0; y < h; y++) {
        for (let x = 0; x < w; x++) {
          const i = (y * w + x) * 4;
          const block = (Math.floor(y / kBlock) * across + Math.floor(x / kBlock)) * 3;
          for (let k = 0; k < 3; k++) {
            sum += Math.abs(a[i + k] - b[i + k]);
            blocks[block + k] += (a[i + k] - b[i + k]) / (kBlock * kBlock);
          }
        }
      }
      let worstBlock = 0;
      for (const v of blocks) worstBlock = Math.max(worstBlock, Math.abs(v));
      return { mean: sum / (w * h * 3), worstBlock };
    }, { shot: shot.toString('base64'), w: kSize.width, h: kSize.height });
    // The browser filters scaled pictures smoothly where SDL's software renderer takes the nearest
    // pixel: that stays below a mean of 4 and a block of 30; the frame of another seed, or 60 frames
    // earlier, differs by 130 or more in some block.
    assert.ok(diff.mean < 4 && diff.worstBlock < 64, JSON.stringify(diff));
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('with ?analytics=URL the page posts its analytics events there through the browser', async () => {
  const { context, page, problems } = await openGame(`seed=${kSeed}&analytics=${encodeURIComponent(`${base}/collect`)}`);
  try {
    await waitFrames(page, 30);
    const deadline = Date.now() + 60000;
    while (!collected.some((c) => c.body.includes('"START_GAME"')) && Date.now() < deadline) await page.waitForTimeout(100);
    const start = collected.find((c) => c.body.includes('"START_GAME"'));
    assert.ok(start, JSON.stringify(collected));
    assert.equal(start.type, 'application/json');
    assert.equal(JSON.parse(start.body).action, 'START');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('the main mode and the shop start on the page as on the desktop', async () => {
  for (const start of ['main', 'main-play', 'shop']) {
    const { context, page, problems, console } = await openGame(`start=${start}&seed=1&frames=120`);
    try {
      await page.waitForFunction(() => window.Module && Module.calledRun && Module._gp_web_over(), null, { timeout: 120000 });
      const shot = await page.locator('#canvas').screenshot();
      // A drawn screen, not a blank canvas: many distinct colours on a coarse grid of the picture.
      const colours = await page.evaluate(async (shot) => {
        const img = new Image();
        await new Promise((resolve, reject) => { img.onload = resolve; img.onerror = reject; img.src = 'data:image/png;base64,' + shot; });
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        const seen = new Set();
        for (let j = 0; j < 16; j++) {
          for (let i = 0; i < 16; i++) {
            const p = g.getImageData(Math.floor((2 * i + 1) * img.width / 32), Math.floor((2 * j + 1) * img.height / 32), 1, 1).data;
            seen.add(`${p[0]},${p[1]},${p[2]}`);
          }
        }
        return seen.size;
      }, shot.toString('base64'));
      assert.ok(colours > 20, `${start}: ${colours} colours`);
      assert.deepEqual(problems, [], start);
      assert.ok(!console.some((line) => line.includes('bad value')), start);
    } finally {
      await context.close();
    }
  }
});
