// The page as an app: installable, played offline after one visit (at a sub-path), resumed after a reload
// to the same screen and transcript, a damaged journal replaced by a new game with a note, a new build's
// cache in place of the old one, one fetch of the module for many games, and the site's weight.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { gzipSync } from 'node:zlib';
import { after, describe, it } from 'node:test';
import { chromium } from 'playwright-core';
import { chromium_path, launch, look, native, native_wait, next_wait, open_game, second, serve, served_browser, site } from './harness.mjs';
import { spoken } from '../reader.js';
import { answer_for } from './player.mjs';
import { is_package } from '../site.mjs';

const opening = native_wait(''); // the game's first screen
const journal_key = (path) => `numeriad:journal:${path}`;

// Presses a key at each of n pauses; what a pipe is given for them.
async function pauses(page, n, key = 'Enter') {
  for (let i = 0; i < n; ++i) {
    const { state, waits } = await look(page);
    assert.equal(state, 'pause');
    await page.keyboard.press(key);
    await next_wait(page, waits);
  }
  return (key === 'Enter' ? '\n' : key).repeat(n);
}

async function line(page, text) {
  const { state, waits } = await look(page);
  assert.equal(state, 'ask');
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
  await next_wait(page, waits);
  return text + '\n';
}

// The terminal's rows as drawn, and where its cursor is, once what was written is on the screen.
const screen = (page) =>
  page.evaluate(async () => {
    for (let i = 0; i < 3; ++i) await new Promise((done) => setTimeout(() => requestAnimationFrame(done)));
    const rows = [...document.querySelectorAll('.xterm-rows > div')];
    return {
      rows: rows.map((r) => r.textContent.trimEnd()),
      cursor: rows.findIndex((r) => r.querySelector('.xterm-cursor')),
    };
  });

// Reloads the page and waits until its game stands at a wait again (the journaled one, or a new one).
async function reload(page) {
  await page.reload();
  await next_wait(page, 0);
}

// What a reload must give back: the wait, the screen, the transcript, to the byte.
async function snapshot(page) {
  return { ...(await look(page)), screen: await screen(page) };
}

const last_line = (text) => text.replace(/\n+$/, '').split('\n').pop();

describe('the page as an app', () => {
  const suite = served_browser(site, { prefix: '/games/numeriad/' });
  const open_page = (options) => open_game(suite.browser, suite.server.url, options);
  const worker_ready = (page) => page.evaluate(() => navigator.serviceWorker.ready.then(() => Boolean(navigator.serviceWorker.controller) || new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', () => done(true), { once: true }))));

  it('can be installed: Chromium finds nothing missing, and the manifest names its icons', async () => {
    const profile = mkdtempSync(join(tmpdir(), 'numeriad-profile-'));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: chromium_path(),
      headless: true,
      args: ['--disable-dev-shm-usage'],
    });
    try {
      const page = context.pages()[0] ?? (await context.newPage());
      await page.goto(suite.server.url);
      await next_wait(page, 0);
      await worker_ready(page);
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const parsed = JSON.parse((await cdp.send('Page.getAppManifest')).data);
      assert.equal(parsed.short_name, '누메리아드');
      assert.equal(parsed.display, 'standalone');
      assert.equal(parsed.start_url, './');
      for (const icon of parsed.icons) {
        const png = await (await page.request.get(new URL(icon.src, suite.server.url).href)).body();
        assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
      }
      assert.ok(parsed.icons.some((icon) => icon.purpose === 'maskable'));
    } finally {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });

  it('fetches each file once on a first visit: the service worker keeps the copies the page loaded', async () => {
    const server = await serve(site, { prefix: '/games/numeriad/' });
    try {
      const page = await open_game(suite.browser, server.url);
      await worker_ready(page);
      const precached = JSON.parse(readFileSync(join(site, 'sw.js'), 'utf8').match(/^const files = (.*);$/m)[1]);
      const cached = await page.evaluate(async () => (await caches.open((await caches.keys())[0])).keys().then((keys) => keys.length));
      assert.equal(cached, precached.length);
      const twice = [...server.requests].filter(([, n]) => n !== 1);
      assert.deepEqual(twice, [], 'fetched more than once');
      const paths = [...server.requests.keys()];
      assert.equal(paths.length, precached.length + 1, paths.join(' ')); // and sw.js
      await page.context().close();
    } finally {
      await server.stop();
    }
  });

  it('after one visit at a sub-path, a reload with no network plays the game', async () => {
    const offline = await serve(site, { prefix: '/games/numeriad/' });
    const page = await open_game(suite.browser, offline.url);
    await worker_ready(page);
    await offline.stop();
    await page.context().setOffline(true);
    await reload(page);
    let given = await pauses(page, 15, 'k');
    given += await line(page, '0');
    const { state, transcript } = await look(page);
    assert.equal(state, 'ended');
    assert.equal(transcript, native(given));
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it('resumes after a reload at a pause and at a half-typed answer, byte for byte', async () => {
    const page = await open_page();
    let given = await pauses(page, 5, 'x');
    let before = await snapshot(page);
    await reload(page);
    assert.deepEqual(await snapshot(page), before);
    assert.match(await page.textContent('#app-status'), /이어 합니다/);
    // The story for screen readers is there again, up to the pause the game stands at.
    const story = () => page.locator('#story > *').allTextContents();
    assert.equal((await story()).at(-1), '멈춤');
    assert.ok((await story()).length > 1);

    given += await pauses(page, 10);
    given += await line(page, '1');
    while ((await look(page)).state === 'pause') given += await pauses(page, 1);
    const question = last_line((await look(page)).transcript);
    await page.keyboard.type('12');
    before = await snapshot(page);
    assert.match(before.screen.rows[before.screen.cursor], /12$/);
    await reload(page);
    assert.deepEqual(await snapshot(page), before);
    assert.equal((await story()).at(-1), `질문: ${spoken(question)}`);

    // The answer goes on from what was typed before the reload.
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    given += await line(page, answer_for(question, { start: '1', spare: '1', temple: '1' }));
    while ((await look(page)).state === 'pause') given += await pauses(page, 1);
    // Over a pipe the input ends there, which the game meets with one line break.
    assert.equal((await look(page)).transcript + '\n', native(given));
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it('keeps the journal bounded over restarts, and resumes after one to the same screen', async () => {
    const page = await open_page();
    const sizes = [];
    let given = '';
    for (let game = 0; game < 4; ++game) {
      given += await pauses(page, 15);
      given += await line(page, '1');
      while ((await look(page)).state === 'pause') given += await pauses(page, 1);
      given += await line(page, '-1'); // a wrong sum: the game starts over
      while (!(await look(page)).transcript.endsWith(opening)) given += await pauses(page, 1);
      sizes.push(await page.evaluate((key) => localStorage.getItem(key).length, journal_key('/games/numeriad/')));
    }
    assert.equal(new Set(sizes).size, 1, `the journal's size after each restart: ${sizes}`);
    given += await pauses(page, 3, 'q');
    const before = await snapshot(page);
    const whole = native(given).slice(0, -1); // but the line break at the end of a pipe's input
    assert.equal(before.transcript, whole);
    await reload(page);
    const after = await snapshot(page);
    // The transcript goes back to the last start of the script; the screen and the wait are the same.
    assert.deepEqual(after, { ...before, transcript: whole.slice(whole.lastIndexOf(opening)) });
    await page.context().close();
  });

  for (const [damage, change] of [
    ['a record that is not JSON', () => '{"version":1,"reads":'],
    ['a record that replays elsewhere', (text) => text.replace(/"hash":\d+/, '"hash":7')],
    ['a record with a changed key', (text) => text.replace('"x"', '"7"')],
    ['a record written by another version of the page', (text) => text.replace('"version":1,', '"version":2,')],
  ]) {
    it(`drops ${damage} with a note and starts a new game`, async () => {
      const page = await open_page();
      await pauses(page, 4, 'x');
      const key = journal_key('/games/numeriad/');
      const text = await page.evaluate((key) => localStorage.getItem(key), key);
      const changed = change(text);
      assert.notEqual(changed, text);
      await page.evaluate(([key, changed]) => localStorage.setItem(key, changed), [key, changed]);
      await reload(page);
      assert.deepEqual(await look(page), { state: 'pause', waits: 1, transcript: opening });
      const note = '저장된 게임을 이어 할 수 없어 새 게임을 시작합니다.';
      assert.equal(await page.textContent('#app-status'), note);
      assert.equal((await screen(page)).rows[0], `[${note}]`);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }

  it('starts over with the 새 게임 control, and a new game is not resumed', async () => {
    const page = await open_page();
    await pauses(page, 6, 'x');
    await page.click('#restart');
    await next_wait(page, 0);
    assert.deepEqual(await look(page), { state: 'pause', waits: 1, transcript: opening });
    await reload(page);
    assert.deepEqual(await look(page), { state: 'pause', waits: 1, transcript: opening });
    await page.context().close();
  });

  it('plays one game across two tabs: the second offers to take it over, and the first stops and can take it back', async () => {
    const first = await open_page();
    const context = first.context();
    let given = await pauses(first, 3, 'a');
    const journal = () => first.evaluate((key) => localStorage.getItem(key), journal_key('/games/numeriad/'));
    // A second tab of the site plays nothing of its own: it says where the game is.
    const second = await context.newPage();
    await second.goto(suite.server.url);
    await second.waitForSelector('#elsewhere:not([hidden])');
    assert.match(await second.textContent('#elsewhere'), /다른 탭이나 창에서 열려/);
    assert.equal(await second.isVisible('main'), false);
    const second_errors = [];
    second.on('pageerror', (error) => second_errors.push(error));
    await second.keyboard.press('Enter'); // a key there reaches no game
    given += await pauses(first, 1, 'b'); // the first plays on
    const kept = await journal();

    // Taken over: the second goes on from the first's last wait, the first stops and says so.
    await second.click('#take-over');
    await next_wait(second, 0);
    assert.equal((await look(second)).transcript, native_wait(given));
    await first.waitForSelector('#elsewhere:not([hidden])');
    assert.match(await first.textContent('#elsewhere'), /여기서는 멈췄습니다/);
    assert.equal(await journal(), kept);
    await first.keyboard.press('x'); // no key of the stopped tab reaches its game, or any journal
    await first.waitForTimeout(200);
    assert.equal(await journal(), kept);
    given += await pauses(second, 2, 'c');
    const seconds = await journal();
    assert.notEqual(seconds, kept);
    await reload(second); // a reload stays with its own game
    assert.equal((await look(second)).transcript, native_wait(given));

    // The first takes it back where the second left it.
    await first.click('#take-over');
    await first.waitForFunction((text) => numeriad.transcript() === text && numeriad.state() === 'pause', native_wait(given));
    assert.equal(await journal(), seconds);
    await second.waitForSelector('#elsewhere:not([hidden])');
    given += await pauses(first, 1, 'd');
    assert.equal((await look(first)).transcript, native_wait(given));
    assert.deepEqual(first.errors, []);
    assert.deepEqual(second_errors, []);
    await context.close();
  });

  it('fetches and compiles the module once for three games in a page', async () => {
    const page = await suite.browser.newPage();
    const fetched = [];
    page.on('request', (request) => {
      if (request.url().endsWith('.wasm')) fetched.push(request.url());
    });
    await page.clock.setFixedTime(new Date(second));
    await page.goto(suite.server.url);
    for (let game = 0; game < 3; ++game) {
      await next_wait(page, 0);
      await pauses(page, 15);
      await line(page, '0');
      assert.equal((await look(page)).state, 'ended');
      await page.waitForSelector('#new-game:not([aria-disabled])'); // the offer takes a fresh Enter after a moment
      await page.keyboard.press('Enter');
    }
    assert.equal(fetched.length, 1);
    await page.close();
  });
});

describe('a new build of the site', () => {
  const copy = mkdtempSync(join(tmpdir(), 'numeriad-site-'));
  after(() => rmSync(copy, { recursive: true, force: true }));

  it('replaces the old cache, and the page after the next load is the new one', async () => {
    cpSync(site, copy, { recursive: true });
    const server = await serve(copy);
    const browser = await launch();
    try {
      const page = await open_game(browser, server.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const caches_now = () => page.evaluate(() => caches.keys());
      // Waits until the page's origin has exactly one cache, other than `old`; its name.
      const one_cache = async (old) => {
        for (let tries = 0; tries < 150; ++tries) {
          const names = await caches_now();
          if (names.length === 1 && names[0] !== old) return names[0];
          await page.waitForTimeout(100);
        }
        throw new Error(`the caches stayed ${await caches_now()}`);
      };
      const old_cache = await one_cache(null);

      // A new build: another page, and sw.js names the build anew.
      const page_file = join(copy, 'index.html');
      writeFileSync(page_file, readFileSync(page_file, 'utf8').replace('</body>', '<!-- the new build -->\n</body>'));
      const worker = join(copy, 'sw.js');
      writeFileSync(worker, readFileSync(worker, 'utf8').replace(/^const build = .*$/m, "const build = 'unbuilt';"));
      execFileSync('node', [new URL('../site.mjs', import.meta.url).pathname, 'precache', copy]);

      await reload(page); // the new worker is found, fills its cache, takes over and drops the old one
      const new_cache = await one_cache(old_cache);
      const build = readFileSync(worker, 'utf8').match(/^const build = '(\w+)'/m)[1];
      assert.ok(new_cache.endsWith(`:${build}`), `${new_cache} for the build ${build}`);
      server.dir = '/nonexistent'; // nothing more from the network
      await page.context().setOffline(true);
      await reload(page);
      assert.match(await page.content(), /the new build/);
      assert.equal((await look(page)).transcript, opening);
    } finally {
      await browser.close();
      await server.stop();
    }
  });
});

describe('the site', () => {
  it('weighs under 600 KB gzipped, its icons and fonts included, the packages to download aside', () => {
    const files = [];
    const walk = (dir) => {
      for (const name of readdirSync(dir)) {
        const path = join(dir, name);
        if (statSync(path).isDirectory()) walk(path);
        else if (!is_package(name)) files.push(path);
      }
    };
    walk(site);
    const gzipped = files.reduce((n, file) => n + gzipSync(readFileSync(file), { level: 9 }).length, 0);
    assert.ok(files.some((file) => file.endsWith('.png')));
    assert.ok(gzipped < 600 * 1000, `${gzipped} bytes gzipped`);
  });

  it('serves the licences of what it carries from others, each linked from the page of the licences', () => {
    // The page links the page of the licences, which links each notice.
    assert.ok(readFileSync(join(site, 'index.html'), 'utf8').includes('href="licenses.html"'));
    const page = readFileSync(join(site, 'licenses.html'), 'utf8');
    const notices = [
      ['assets/licenses/xterm.txt', /^@xterm\/xterm\n\nCopyright \(c\) [\s\S]*The xterm\.js authors[\s\S]*\n@xterm\/addon-fit\n\nCopyright[\s\S]*Permission is hereby granted/],
      ['assets/OFL.txt', /NanumGothicCoding[\s\S]*SIL OPEN FONT LICENSE\s+Version 1\.1/],
      ['assets/licenses/Unicode.txt', /Unicode\s+Character Database 15\.0\.0[\s\S]*UNICODE, INC\. LICENSE AGREEMENT/],
    ];
    for (const [file, text] of notices) {
      assert.ok(page.includes(`href="${file}"`), `the page links ${file}`);
      assert.match(readFileSync(join(site, file), 'utf8'), text);
    }
  });

  it('offers what a player takes, each said in a line, and refuses the records of the Debian build', () => {
    const copy = mkdtempSync(join(tmpdir(), 'numeriad-downloads-'));
    try {
      cpSync(site, copy, { recursive: true });
      const release = readFileSync(new URL('../../VERSION', import.meta.url), 'utf8').trim();
      const offered = [
        `numeriad-${release}-windows.msi`,
        `numeriad-${release}-windows.zip`,
        `numeriad_${release}_amd64.deb`,
        `numeriad_${release}_arm64.deb`,
        `numeriad_${release}_armhf.deb`,
        `numeriad-${release}.tar.gz`,
      ];
      const sums = (names) => names.map((name) => `${'0'.repeat(64)}  ${name}\n`).join('');
      const finish = () => execFileSync('node', [new URL('../site.mjs', import.meta.url).pathname, 'downloads', copy], { stdio: 'pipe' });
      for (const name of offered) writeFileSync(join(copy, name), name);
      writeFileSync(join(copy, 'SHA256SUMS'), sums(offered));
      finish();
      const section = readFileSync(join(copy, 'index.html'), 'utf8').match(/<details id="downloads">[\s\S]*?<\/details>/)[0];
      assert.ok(section.includes(`(버전 ${release})`));
      const items = [...section.matchAll(/<li><a href="([^"]+)" download>[^<]+<\/a> \(\d+ KB\): (.+)<\/li>/g)];
      assert.deepEqual(items.map((item) => item[1]), [...offered, 'SHA256SUMS']);
      const said = [
        /Windows.*설치 프로그램.*시작 메뉴/,
        /Windows.*설치 없이.*numeriad\.exe/,
        /보통 PC\(amd64.*sudo apt install \.\/numeriad_.*_amd64\.deb/,
        /ARM 64비트.*arm64.*라즈베리 파이.*_arm64\.deb/,
        /ARM 32비트.*armhf.*라즈베리 파이.*_armhf\.deb/,
        /소스 코드.*\.\/play\.sh.*\.\/test\.sh/,
        /sha256sum -c/,
      ];
      said.forEach((line, at) => assert.match(items[at][2], line));
      const precached = readFileSync(join(copy, 'sw.js'), 'utf8').match(/^const files = (.*);$/m)[1];
      for (const name of [...offered, 'SHA256SUMS']) assert.ok(!precached.includes(name), `${name} is precached`);

      // A record of the Debian build, the debug symbols, a file the sums miss, a file of another version: refused.
      const record = /a build's record/;
      const refused = [
        [`numeriad_${release}_amd64.buildinfo`, offered, record],
        [`numeriad_${release}_amd64.changes`, offered, record],
        [`numeriad_${release}_amd64.build`, offered, record],
        [`numeriad-dbgsym_${release}_amd64.deb`, [...offered, `numeriad-dbgsym_${release}_amd64.deb`], record],
        [`numeriad_${release}_i386.deb`, offered, /SHA256SUMS lists/],
        ['numeriad-0.9.0-windows.zip', [...offered, 'numeriad-0.9.0-windows.zip'], /is not of version/],
        ['numeriad-notes.zip', [...offered, 'numeriad-notes.zip'], /is not of version|nothing says what it is/],
      ];
      for (const [name, summed, why] of refused) {
        writeFileSync(join(copy, name), name);
        writeFileSync(join(copy, 'SHA256SUMS'), sums(summed));
        assert.throws(finish, (error) => why.test(String(error.stderr)), `${name} is let onto the site`);
        rmSync(join(copy, name));
      }
    } finally {
      rmSync(copy, { recursive: true, force: true });
    }
  });
});
