// Every game script of tests/e2e plays in the browser through dicesiege.runScript, on a throwaway data
// folder, as it does headless on the desktop. A script that needs the desktop says so on its first line
// ("# desktop only: why") and is skipped with that reason.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT, siteAndBrowser, openGame } from './support.mjs';

const SCRIPTS = join(ROOT, 'tests', 'e2e');
const DESKTOP_ONLY = /^#\s*desktop only:\s*(.*)$/i;

const shared = siteAndBrowser();
let game;
before(async () => {
  await shared.ready;
  game = await openGame(await shared.browser.newContext(), shared.site.url);
});

for (const name of readdirSync(SCRIPTS).filter((f) => f.endsWith('.script')).sort()) {
  const text = readFileSync(join(SCRIPTS, name), 'utf8');
  const marker = DESKTOP_ONLY.exec(text.split('\n')[0]);
  const seed = Number((/^#\s*seed:\s*(\d+)/m.exec(text) || [0, 0])[1]);
  test(name, { skip: marker ? `desktop only: ${marker[1]}` : false }, async () => {
    const result = await game.page.evaluate(([t, s]) => window.dicesiege.runScript(t, { seed: s, fresh: true }),
      [text, seed]);
    assert.equal(result.status, 0, `${name} ended with status ${result.status}:\n${result.output}\n${result.errors}`);
    assert.equal(result.failed, 0, result.output);
    assert.ok(result.passed > 0, `no check ran:\n${result.output}`);
    assert.deepEqual(game.problems, []);
  });
}
