// After one visit the game plays offline: the service worker has cached every file of the build. The
// device-clock check asks the page's own server, never the cache.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { SITE, siteAndBrowser, openGame, firstFrame } from './support.mjs';

const shared = siteAndBrowser();

test('a reload with no network still plays', async () => {
  const { files } = JSON.parse(readFileSync(join(SITE, 'build.json'), 'utf8'));
  const context = await shared.browser.newContext();
  const { page, problems } = await openGame(context, shared.site.url);
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith('dicesiege-')));
    return (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1) || './');
  });
  assert.deepEqual(cached.sort(), [...files].sort());

  await context.setOffline(true);
  await page.reload();
  await firstFrame(page);
  const result = await page.evaluate(() => window.dicesiege.runScript(
    'scene "Start Screen"\nexpect "Start Button" active == true\nnet off\nscene "Map System"\nexpect scene == "Map System"\n',
    { fresh: true }));
  assert.equal(result.failed, 0, result.output);
  assert.equal(result.status, 0, result.output + result.errors);
  // the pictures and sounds came from the cache too
  assert.deepEqual(problems.filter((p) => !/net::ERR_INTERNET_DISCONNECTED/.test(p)), []);
  await context.close();
});

test("the device clock is checked against the page's server, and untrusted without one", async () => {
  const context = await shared.browser.newContext();
  const { page } = await openGame(context, shared.site.url);
  assert.equal(await page.evaluate(() => window.dicesiege.checkClock()), true);
  await context.setOffline(true);
  assert.equal(await page.evaluate(() => window.dicesiege.checkClock()), false);
  await context.close();
});
