// What makes the page a phone app: the manifest's icons, and a service worker that moves to a new build
// when one is served.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { SITE, siteAndBrowser, startSite, openGame, firstFrame } from './support.mjs';

const shared = siteAndBrowser();

test('every icon of the manifest is in the build, a PNG of the size it is listed with', () => {
  const manifest = JSON.parse(readFileSync(join(SITE, 'manifest.webmanifest'), 'utf8'));
  const { files } = JSON.parse(readFileSync(join(SITE, 'build.json'), 'utf8'));
  const pngs = manifest.icons.filter((icon) => icon.type === 'image/png');
  assert.deepEqual(pngs.map((icon) => icon.sizes).sort(), ['192x192', '512x512']);
  for (const icon of manifest.icons) {
    assert.ok(files.includes(icon.src), `${icon.src} is cached for offline play`);
    const bytes = readFileSync(join(SITE, icon.src));
    if (icon.type !== 'image/png') continue;
    assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', icon.src);
    // the first chunk, IHDR, holds the width and height
    assert.equal(`${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`, icon.sizes, icon.src);
  }
});

// The build's name in the served worker, and the caches the page's origin holds.
const builds = (page) => page.evaluate(async () => ({
  caches: (await caches.keys()).filter((k) => k.startsWith('dicesiege-')),
  marker: document.querySelector('meta[name="test-build"]')?.content ?? null,
}));

test('a new build served replaces the old one and its cache', async () => {
  await shared.ready;
  const root = mkdtempSync(join(tmpdir(), 'dicesiege-site-'));
  const site = await startSite(root);
  try {
    cpSync(SITE, root, { recursive: true });
    const old = JSON.parse(readFileSync(join(SITE, 'build.json'), 'utf8')).build;
    const context = await shared.browser.newContext();
    const { page, problems } = await openGame(context, site.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    assert.deepEqual(await builds(page), { caches: [`dicesiege-${old}`], marker: null });

    // the next build: another page and another name in the worker
    const next = 'f'.repeat(16);
    const index = readFileSync(join(root, 'index.html'), 'utf8');
    writeFileSync(join(root, 'index.html'), index.replace('<head>', '<head>\n<meta name="test-build" content="next">'));
    writeFileSync(join(root, 'sw.js'), readFileSync(join(root, 'sw.js'), 'utf8').replaceAll(old, next));

    // the reload finds the new worker; once it has taken over, the old cache is gone
    await page.reload();
    await page.evaluate(async (name) => {
      for (let i = 0; i < 200; i++) {
        if ((await caches.keys()).filter((k) => k.startsWith('dicesiege-')).join() === name) return;
        await new Promise((wait) => setTimeout(wait, 100));
      }
      throw new Error(`the new build did not take over: ${await caches.keys()}`);
    }, `dicesiege-${next}`);
    await page.reload();
    await firstFrame(page);
    assert.deepEqual(await builds(page), { caches: [`dicesiege-${next}`], marker: 'next' });
    // and it plays from the new cache with no network
    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    assert.deepEqual(await builds(page), { caches: [`dicesiege-${next}`], marker: 'next' });
    assert.deepEqual(problems.filter((p) => !/net::ERR_INTERNET_DISCONNECTED/.test(p)), []);
    await context.close();
  } finally {
    await site.close();
    rmSync(root, { recursive: true, force: true });
  }
});
