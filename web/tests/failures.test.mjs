// The page when it cannot play, told in Korean and never in a developer's words: opened as a file, the
// wasm or a module missing (with a retry), scripts off; and its small parts: the icon, the description,
// the site's weight.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { describe, it } from 'node:test';
import { next_wait, served_browser, site } from './harness.mjs';
import { is_package } from '../site.mjs';

const developer_words = /RuntimeError|Aborted|TypeError|wasm|fetch|undefined/;

describe('the page when it cannot play', () => {
  const suite = served_browser();

  const shown = (page) => page.evaluate(() => document.body.innerText);

  it('says in Korean that a page opened as a file must be served, with the command', async () => {
    const page = await suite.browser.newPage();
    await page.goto(pathToFileURL(join(site, 'index.html')).href);
    await page.waitForSelector('#notice:not([hidden])');
    const text = await shown(page);
    assert.match(text, /파일로 열면 게임을 불러올 수 없습니다/);
    assert.match(text, /python3 -m http\.server -d build-web\/site 8000/);
    const readme = readFileSync(fileURLToPath(new URL('../../README.md', import.meta.url)), 'utf8');
    assert.ok(readme.includes('`python3 -m http.server -d build-web/site 8000`'), 'the README gives the same command');
    assert.equal(await page.isVisible('#retry'), false);
    await page.close();
  });

  for (const missing of ['numeriad.wasm', 'xterm.mjs', 'numeriad.js']) {
    it(`says in Korean that the game did not load when ${missing} is missing, and its retry plays once it is back`, async () => {
      const context = await suite.browser.newContext();
      const page = await context.newPage();
      await context.route(`**/${missing}`, (route) => route.fulfill({ status: 404, body: '' }));
      await page.goto(suite.server.url);
      await page.waitForSelector('#notice:not([hidden])');
      const text = await shown(page);
      assert.match(text, /게임을 불러오지 못했습니다/);
      assert.doesNotMatch(text, developer_words);
      assert.equal(await page.isVisible('#new-game'), false, 'no offer of a game that cannot start');
      assert.equal(await page.textContent('#cue'), '', 'no word of a game that ended');
      assert.equal(await page.isVisible('#terminal'), false);
      await context.unroute(`**/${missing}`);
      await page.click('#retry');
      await next_wait(page, 0);
      assert.equal(await page.isVisible('#notice'), false);
      await context.close();
    });
  }

  it('tells a browser without scripts in Korean', async () => {
    const context = await suite.browser.newContext({ javaScriptEnabled: false });
    const page = await context.newPage();
    await page.goto(suite.server.url);
    assert.match(await shown(page), /이 게임은 자바스크립트로 움직입니다/);
    await context.close();
  });

  it('has the project’s icon, a description, and a site under 600 KB gzipped, its downloads aside', async () => {
    const page = await suite.browser.newPage();
    await page.goto(suite.server.url);
    const href = await page.evaluate(() => document.querySelector('link[rel="icon"]').href);
    const icon = await page.request.get(href);
    assert.equal(icon.headers()['content-type'], 'image/svg+xml');
    const svg = readFileSync(fileURLToPath(new URL('../../packaging/numeriad.svg', import.meta.url)), 'utf8');
    assert.equal(await icon.text(), svg);
    assert.match(await page.getAttribute('meta[name="description"]', 'content'), /누메리아드/);
    await page.close();

    // The page's own files: the packages `make site` puts beside it are downloaded only when asked for.
    const files = (dir) =>
      readdirSync(dir).flatMap((f) => (statSync(join(dir, f)).isDirectory() ? files(join(dir, f)) : is_package(f) ? [] : [join(dir, f)]));
    const gzipped = files(site).reduce((sum, f) => sum + gzipSync(readFileSync(f), { level: 9 }).length, 0);
    assert.ok(gzipped < 600 * 1024, `${Math.round(gzipped / 1024)} KB gzipped`);
  });
});
