// The unit tests that need no thread, socket or desktop front-end, built with em++ and run under Node.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT } from './support.mjs';

const UNITS = process.env.WEB_UNIT_TESTS || join(ROOT, 'build-web', 'cmake', 'unit_tests.js');

test('unit tests under Node', { skip: existsSync(UNITS) ? false : `not built: ${UNITS}` }, (t) => {
  // Node's own fetch cannot read the program's .wasm from a file path
  const run = spawnSync(process.execPath, ['--no-experimental-fetch', UNITS], { encoding: 'utf8', timeout: 240000 });
  const summary = run.stdout.split('\n').filter((line) => /^\[(==========|  PASSED  |  FAILED  )\]/.test(line));
  for (const line of summary) t.diagnostic(line);
  assert.equal(run.status, 0, run.stdout.slice(-4000) + run.stderr.slice(-2000));
});
