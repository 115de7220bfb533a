// The saves live in the browser's storage: a win is kept when the page is closed straight after it, and
// over a reload; a throwaway script run leaves them alone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { SET_UP, siteAndBrowser, openGame, enterStage2, playTurns } from './support.mjs';

const READ_BACK = `expect pref "Level 2" == 1
expect pref "LevelStar 2" == 3
expect pref "Level 1" == 1
`;

const shared = siteAndBrowser();

const run = (page, text, options) => page.evaluate(([t, o]) => window.dicesiege.runScript(t, o), [text, options]);

test('a win survives closing the page right after it, and a reload', async () => {
  const context = await shared.browser.newContext({ viewport: { width: 896, height: 414 }, hasTouch: true });
  let { page } = await openGame(context, shared.site.url + '?seed=3');
  assert.equal((await run(page, SET_UP)).status, 0);
  await enterStage2(page);
  await page.waitForTimeout(1500);
  // the stage is saved as cleared, with its stars, as the castle falls; the page goes the moment the win
  // shows, its copy to the browser's storage just begun
  await playTurns(page, 10);
  await page.close();

  ({ page } = await openGame(context, shared.site.url));
  let result = await run(page, READ_BACK);
  assert.equal(result.failed, 0, result.output);
  await page.reload();
  await page.waitForFunction(() => window.dicesiege && window.dicesiege.firstFrameMs !== null);
  result = await run(page, READ_BACK);
  assert.equal(result.failed, 0, result.output);
  assert.equal(result.status, 0, result.output + result.errors);
  await context.close();
});

test('a fresh script run leaves the saves as they were', async () => {
  const context = await shared.browser.newContext();
  const { page } = await openGame(context, shared.site.url);
  assert.equal((await run(page, 'pref set currentLevelNumber 4\nsave set diamond 77\n')).status, 0);
  const fresh = await run(page, 'expect pref currentLevelNumber == missing\npref set currentLevelNumber 9\n',
    { fresh: true });
  assert.equal(fresh.failed, 0, fresh.output);
  await page.reload();
  await page.waitForFunction(() => window.dicesiege && window.dicesiege.firstFrameMs !== null);
  const kept = await run(page, 'expect pref currentLevelNumber == 4\nexpect save diamond == 77\n');
  assert.equal(kept.failed, 0, kept.output);
  assert.equal(kept.status, 0, kept.output + kept.errors);
  await context.close();
});
