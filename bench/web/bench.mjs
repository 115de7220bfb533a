// The browser build's speed and size in headless Chromium (scripts/web.sh bench): the first frame after
// a navigation with a cold and a warm cache, a stage frame's main-thread time, the download sizes and the
// page's memory on an 8 x 8 stage. Prints each figure beside its target; exits 1 when one is missed.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { SITE, startSite, launch, openGame, tapObject } from '../../web/test/support.mjs';

const STAGE_8X8 = 10;
const FRAMES = 600;
const RUNS = 5;
const KB = 1024;
const MB = 1024 * 1024;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const files = (dir) => readdirSync(dir).flatMap((name) => {
  const path = join(dir, name);
  return statSync(path).isDirectory() ? files(path) : [path];
});

const results = [];
function report(name, value, unit, target) {
  const ok = value <= target;
  results.push(ok);
  console.log(`${name.padEnd(44)} ${value.toFixed(unit === 'ms' ? 1 : 0).padStart(9)} ${unit.padEnd(3)} (target <= ${target} ${unit}) ${ok ? 'ok' : 'MISSED'}`);
}

// sizes: what the first visit downloads is every file of the site (the service worker caches them all)
const wasm = readFileSync(join(SITE, 'game.wasm'));
report('game.wasm', wasm.length / KB, 'KB', 1536);
report('game.wasm gzipped', gzipSync(wasm, { level: 9 }).length / KB, 'KB', 600);
let visit = 0;
for (const file of files(SITE)) visit += gzipSync(readFileSync(file), { level: 9 }).length;
report(`first visit, gzipped (${files(SITE).length} files)`, visit / KB, 'KB', 2560);

const site = await startSite();
const browser = await launch();
try {
  // cold: a new profile each time, nothing cached
  const cold = [];
  for (let i = 0; i < RUNS; i++) {
    const context = await browser.newContext();
    const { page } = await openGame(context, site.url);
    cold.push(await page.evaluate(() => window.dicesiege.firstFrameMs));
    await context.close();
  }
  report('first frame, cold cache (median)', median(cold), 'ms', 1500);

  // warm: the service worker and its cache from an earlier visit
  const context = await browser.newContext({ viewport: { width: 896, height: 414 }, deviceScaleFactor: 2 });
  let { page } = await openGame(context, site.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(1000);
  const warm = [];
  for (let i = 0; i < RUNS; i++) {
    await page.reload();
    await page.waitForFunction(() => window.dicesiege && window.dicesiege.firstFrameMs !== null);
    warm.push(await page.evaluate(() => window.dicesiege.firstFrameMs));
  }
  report('first frame, warm cache (median)', median(warm), 'ms', 400);

  // a stage of 8 x 8, its dice picked and put back while its animations play
  await page.evaluate((n) => window.dicesiege.runScript(`pref set currentLevelNumber ${n}\n`), STAGE_8X8);
  ({ page } = await openGame(context, site.url + '?scene=Level&seed=1'));
  await page.waitForTimeout(2000);
  if ((await page.evaluate(() => window.dicesiege.scene())) !== 'Level') throw new Error('the stage did not open');
  if (await page.evaluate(() => window.dicesiege.rectOf('New Land Close Button') !== null)) {
    await tapObject(page, 'New Land Close Button');
  }
  await page.evaluate(() => { window.dicesiege.frameTimes.length = 0; });
  let die = 0;
  while ((await page.evaluate(() => window.dicesiege.frameTimes.length)) < FRAMES) {
    await tapObject(page, `die ${(die++ % 6) + 1}`).catch(() => {});
    await page.waitForTimeout(150);
  }
  const times = await page.evaluate((n) => window.dicesiege.frameTimes.slice(0, n), FRAMES);
  report(`stage frame, main thread (median of ${FRAMES})`, median(times), 'ms', 4);

  const cdp = await context.newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  const heap = await cdp.send('Runtime.getHeapUsage');
  const wasmMemory = await page.evaluate(() => window.dicesiege.memoryBytes());
  report('memory on an 8 x 8 stage (JS heap + wasm)', (heap.usedSize + wasmMemory) / MB, 'MB', 64);
  console.log(`  (JS heap ${(heap.usedSize / MB).toFixed(1)} MB, wasm memory ${(wasmMemory / MB).toFixed(1)} MB)`);
  await context.close();
} finally {
  await browser.close();
  await site.close();
}
console.log(`bench: ${results.filter(Boolean).length} passed, ${results.filter((r) => !r).length} failed`);
process.exit(results.every(Boolean) ? 0 : 1);
