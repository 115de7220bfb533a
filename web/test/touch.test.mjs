// A finger on a phone-sized touch screen drags the stage map, and the map coasts on after the finger lifts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteAndBrowser, openGame, waitForScene, tapObject } from './support.mjs';

const shared = siteAndBrowser();

// Forty-five stages cleared: the map opens on the newest page with older pages to its left to drag in.
const CLEARED = Array.from({ length: 45 }, (_, i) => `pref set "Level ${i + 1}" 1\npref set "LevelStar ${i + 1}" 2\n`).join('');

// Where the flag of stage 46 is, in CSS pixels.
const flagX = (page) => page.evaluate(() => {
  const r = window.dicesiege.rectOf('Level 46');
  const canvas = document.getElementById('stage');
  return r && canvas.getBoundingClientRect().left + (r.x + r.w / 2) * (canvas.getBoundingClientRect().width / canvas.width);
});

test('a touch drag moves the map, which coasts on after the finger lifts', async (t) => {
  const context = await shared.browser.newContext({
    viewport: { width: 896, height: 414 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const { page, problems } = await openGame(context, shared.site.url + '?seed=3');
  const setUp = await page.evaluate((s) => window.dicesiege.runScript(s), CLEARED);
  assert.equal(setUp.status, 0, setUp.output + setUp.errors);
  await waitForScene(page, 'Start Screen');
  await tapObject(page, 'Start Button');
  await waitForScene(page, 'Map System');
  await page.waitForTimeout(300);
  const before = await flagX(page);
  assert.ok(before !== null, 'the flag of stage 46 is on the screen');

  // a quick flick to the right, move by move as a finger sends them
  const touch = await context.newCDPSession(page);
  const send = (type, x) => touch.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y: 207 }] });
  const start = 300;
  await send('touchStart', start);
  for (let step = 1; step <= 10; step++) {
    await page.waitForTimeout(16);
    await send('touchMove', start + step * 25);
  }
  await send('touchEnd');
  const lifted = await flagX(page);
  await page.waitForTimeout(600);
  const coasted = await flagX(page);
  t.diagnostic(`flag of stage 46 at ${before}, ${lifted} at the lift, ${coasted} after coasting (CSS px)`);

  assert.ok(Math.abs(lifted - before - 250) < 25, `the map followed the finger's 250 px: ${before} -> ${lifted}`);
  assert.ok(coasted - lifted > 5, `the map coasted on after the lift: ${lifted} -> ${coasted}`);
  assert.equal(await page.evaluate(() => window.dicesiege.scene()), 'Map System');
  assert.deepEqual(problems, []);
  await context.close();
});
