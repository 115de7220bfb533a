// Stage 2 played by real touches on phone-sized touch screens: start screen, map, stage 2, a win, the
// results, the map with the stars. Each screen is compared with the desktop's picture of the same screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  ROOT, SET_UP, TURNS, siteAndBrowser, openGame, tapObject, waitForScene, comparePictures, playTurns,
} from './support.mjs';

const SCREENS = ['start', 'map', 'stage', 'results', 'map-stars'];
// The share of pixels that may differ by more than the anti-aliasing allowance.
const MAX_DIFFERENT = 0.03;
// each screen is taken once its animations have come to rest
const SETTLE_MS = 2500;
const SETTLE = `wait ${SETTLE_MS / 1000}`;

const DESKTOP_SCRIPT = () => {
  const lines = [SET_UP, 'scene "Start Screen"', SETTLE, 'screenshot start.png', 'press "Start Button"',
    SETTLE, 'screenshot map.png', 'press "Level 2"', 'press "Start Button"', SETTLE, 'screenshot stage.png'];
  for (const turn of TURNS) {
    for (const what of turn) lines.push(`press ${what.startsWith('die') || what.startsWith('land') ? what : `"${what}"`}`);
    lines.push(turn.length === 1 ? 'frames 1' : 'wait 0.1');
  }
  lines.push('wait 4.5', 'screenshot results.png', 'press "Result Map Button"', SETTLE, 'screenshot map-stars.png');
  return lines.join('\n') + '\n';
};

// The desktop's pictures of the screens at width × height.
function desktopPictures(width, height) {
  const binary = join(ROOT, 'build', 'dicesiege');
  if (!existsSync(binary)) execFileSync(join(ROOT, 'scripts', 'build.sh'), ['--target', 'dicesiege'], { stdio: 'inherit' });
  const dir = mkdtempSync(join(tmpdir(), 'dicesiege-desktop-'));
  try {
    const script = join(dir, 'play.script');
    writeFileSync(script, DESKTOP_SCRIPT());
    execFileSync(binary, ['--headless', '--script', script, '--data-dir', join(dir, 'data'), '--seed', '3',
      '--window', `${width}x${height}`], {
      cwd: dir,
      stdio: ['ignore', 'ignore', 'pipe'],
      env: {
        ...process.env, DICESIEGE_ASSETS: join(ROOT, 'assets'),
        SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy', SDL_RENDER_DRIVER: 'software',
      },
    });
    return Object.fromEntries(SCREENS.map((s) => [s, readFileSync(join(dir, `${s}.png`))]));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const shared = siteAndBrowser();

for (const [width, height] of [[896, 414], [1170, 540]]) {
  test(`stage 2 by touch at ${width}x${height}@2`, async (t) => {
    const desktop = desktopPictures(width * 2, height * 2);
    const context = await shared.browser.newContext({
      viewport: { width, height }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
    });
    const { page, problems } = await openGame(context, shared.site.url + '?seed=3');
    const setUp = await page.evaluate((s) => window.dicesiege.runScript(s), SET_UP);
    assert.equal(setUp.status, 0, setUp.output + setUp.errors);
    const shots = {};
    const shoot = async (name) => {
      await page.waitForTimeout(SETTLE_MS);
      shots[name] = await page.screenshot();
    };

    await waitForScene(page, 'Start Screen');
    await shoot('start');
    await tapObject(page, 'Start Button');
    await waitForScene(page, 'Map System');
    await shoot('map');
    await tapObject(page, 'Level 2');
    await page.waitForTimeout(300);
    await tapObject(page, 'Start Button');
    await waitForScene(page, 'Level');
    await shoot('stage');
    await playTurns(page);
    await page.waitForTimeout(4500);
    shots.results = await page.screenshot();
    await tapObject(page, 'Result Map Button');
    await waitForScene(page, 'Map System');
    await shoot('map-stars');
    assert.deepEqual(problems, []);

    if (process.env.WEB_SHOTS_DIR) {
      // kept for a look: the browser's and the desktop's picture of each screen
      for (const name of SCREENS) {
        writeFileSync(join(process.env.WEB_SHOTS_DIR, `${width}-${name}-web.png`), shots[name]);
        writeFileSync(join(process.env.WEB_SHOTS_DIR, `${width}-${name}-desktop.png`), desktop[name]);
      }
    }
    for (const name of SCREENS) {
      const share = await comparePictures(page, shots[name], desktop[name]);
      t.diagnostic(`${name}: ${(share * 100).toFixed(2)}% of the pixels differ from the desktop's`);
      assert.ok(share <= MAX_DIFFERENT, `${name}: ${(share * 100).toFixed(2)}% differ`);
    }
    // the win was saved with its stars, and the map reads them back
    const check = await page.evaluate(() => window.dicesiege.runScript(`expect pref "LevelStar 2" == 3
scene "Map System"
expect "Level 2" sprite == mapFlagCleared3
expect "Level 2/Stars/Star 3" sprite == mapClearStar
`));
    assert.equal(check.failed, 0, check.output);
    assert.equal(check.status, 0, check.output + check.errors);
    await context.close();
  });
}
