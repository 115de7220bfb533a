// What the browser tests share: the built site served on 127.0.0.1, and Debian's Chromium driven
// headless by playwright-core.
import { before, after } from 'node:test';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';
import { serve } from '../tools/serve.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const SITE = process.env.WEB_SITE_DIR || join(ROOT, 'build-web', 'site');
export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

// The site on a free port; close() stops it.
export async function startSite(root = SITE) {
  const server = await serve(root, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, close: () => new Promise((done) => server.close(done)) };
}

// For a test file: the site and the browser, started before its tests and stopped after them.
// (a file's own before hook may start before this one has ended: it awaits shared.ready)
export function siteAndBrowser() {
  const shared = {};
  let started;
  shared.ready = new Promise((resolve) => { started = resolve; });
  before(async () => {
    shared.site = await startSite();
    shared.browser = await launch();
    started();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.site?.close();
  });
  return shared;
}

export async function launch() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    // as root the sandbox cannot start
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
}

// Opens the game and waits for its first frame.
export async function openGame(context, url) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  await page.goto(url);
  await firstFrame(page, 30000);
  return { page, problems };
}

export async function firstFrame(page, timeout = 20000) {
  await page.waitForFunction(() => window.dicesiege && window.dicesiege.firstFrameMs !== null, null, { timeout });
}

export async function waitForScene(page, name, timeout = 15000) {
  await page.waitForFunction((n) => window.dicesiege.scene() === n, name, { timeout });
}

// Touches the middle of the object a script would name so, with a real touch on the screen.
export async function tapObject(page, name) {
  const at = await page.evaluate((n) => {
    const r = window.dicesiege.rectOf(n);
    if (!r) return null;
    const canvas = document.getElementById('stage');
    const box = canvas.getBoundingClientRect();
    const css = box.width / canvas.width;
    return { x: box.left + (r.x + r.w / 2) * css, y: box.top + (r.y + r.h / 2) * css };
  }, name);
  if (!at) throw new Error(`nothing named ${name} on the screen`);
  await page.touchscreen.tap(at.x, at.y);
}

// The share of pixels of two PNG pictures of one size that differ by more than an anti-aliasing allowance
// in any channel; 1 when their sizes differ.
export const ALLOWANCE = 48;
export async function comparePictures(page, a, b) {
  return page.evaluate(async ([one, two, allowance]) => {
    const load = async (base64) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.naturalWidth;
      c.height = image.naturalHeight;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const [p, q] = [await load(one), await load(two)];
    if (p.width !== q.width || p.height !== q.height) return 1;
    let different = 0;
    for (let i = 0; i < p.data.length; i += 4) {
      const d = Math.max(Math.abs(p.data[i] - q.data[i]), Math.abs(p.data[i + 1] - q.data[i + 1]),
        Math.abs(p.data[i + 2] - q.data[i + 2]));
      if (d > allowance) different++;
    }
    return different / (p.width * p.height);
  }, [a.toString('base64'), b.toString('base64'), ALLOWANCE]);
}

// The progress the stage needs, as the desktop script sets it too.
export const SET_UP = `pref set "Level 1" 1
pref set "LevelStar 1" 3
save set backgroundIndexByLevel2 0
pref set currentLevelNumber 2
`;
// The stage's guide closed, then every land taken by a perfect hit, planned for seed 3
// (tests/e2e/stage2_three_stars.script).
export const TURNS = [
  ['Guide Close Button'], ['die 3', 'land 1 1'], ['die 1', 'die 6', 'land 2 1'], ['die 1', 'die 2', 'die 5', 'land 3 1'],
  ['die 1', 'die 3', 'die 4', 'land 4 1'], ['die 1', 'land 1 2'], ['Money Area'], ['die 2', 'die 5', 'land 4 2'],
  ['die 1', 'die 3', 'die 4', 'land 4 3'], ['Money Area'], ['die 1', 'die 2', 'land 4 4'],
];
// Plays the turns by touch, up to the win; polling: how often, in ms, to look for it.
export async function playTurns(page, polling = 100) {
  for (const turn of TURNS) {
    for (const what of turn) {
      await tapObject(page, what);
      await page.waitForTimeout(50);
    }
    await page.waitForTimeout(150);
  }
  await page.waitForFunction(() => window.dicesiege.rectOf('Win Label') !== null, null, { polling, timeout: 10000 });
}

// From a fresh start of the page (seed 3) to stage 2 on the screen, by touch.
export async function enterStage2(page) {
  await waitForScene(page, 'Start Screen');
  await tapObject(page, 'Start Button');
  await waitForScene(page, 'Map System');
  await page.waitForTimeout(300);
  await tapObject(page, 'Level 2');
  await page.waitForTimeout(300);
  await tapObject(page, 'Start Button');
  await waitForScene(page, 'Level');
}
