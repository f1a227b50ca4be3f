// What a screen reader gets from the page, and how it looks for players who ask for less motion, forced
// colours or plain contrast: the story log after a long run of dots and an answer, the figures by name, the
// accessibility tree, axe-core at a pause and at a question, the cursor, the contrast of every control,
// and the quiet state cue outside the terminal's text.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { game_pages, look, native } from './harness.mjs';
import { routes } from './player.mjs';
import { play_until, to_ask } from './page.mjs';
import { figures } from '../figures.js';

const axe_path = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const phone = { viewport: { width: 390, height: 844 }, touch: true };

// The figures as the game's catalogue holds them: name of the array -> its lines.
function catalogue() {
  const source = readFileSync(fileURLToPath(new URL('../../console/figures.cpp', import.meta.url)), 'utf8');
  const found = new Map();
  for (const [, name, body] of source.matchAll(/string_view (\w+)_lines\[\] = \{([^}]*)\};/g)) {
    found.set(name, [...body.matchAll(/"((?:[^"\\]|\\.)*)"/g)].map(([, text]) => text.replace(/\\n$/, '')));
  }
  return found;
}

async function run_axe(page) {
  await page.addScriptTag({ path: axe_path });
  const { violations } = await page.evaluate(() => axe.run(document));
  return violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

// Contrast of two CSS colours (rgb or rgba over the page's background), as WCAG reckons it.
function contrast_in_page(page) {
  return page.evaluate(() => {
    const rgb = (text) => text.match(/[\d.]+/g).map(Number);
    const page_rgb = rgb(getComputedStyle(document.body).backgroundColor);
    const over = (c) => (c.length === 4 ? c.slice(0, 3).map((v, i) => v * c[3] + page_rgb[i] * (1 - c[3])) : c);
    const luminance = (c) => {
      const [r, g, b] = over(c).map((v) => {
        v /= 255;
        return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const ratio = (a, b) => {
      const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
      return (x + 0.05) / (y + 0.05);
    };
    return [...document.querySelectorAll('button')]
      .filter((b) => b.getClientRects().length > 0)
      .map((b) => {
        const style = getComputedStyle(b);
        const background = rgb(style.backgroundColor);
        return {
          name: b.getAttribute('aria-label') ?? b.textContent,
          text: ratio(rgb(style.color), background),
          edge: Math.max(ratio(rgb(style.borderTopColor), page_rgb), ratio(background, page_rgb)),
        };
      });
  });
}

describe('the page for screen readers, motion and colour', () => {
  const open_page = game_pages();

  it('names every figure of the game’s catalogue, and turns each into one entry of the story', async () => {
    const cpp = catalogue();
    assert.equal(cpp.size, figures.length);
    const ours = figures.map(([, lines]) => JSON.stringify(lines)).sort();
    assert.deepEqual([...cpp.values()].map((lines) => JSON.stringify(lines)).sort(), ours);
    const page = await open_page();
    const entries = await page.evaluate(async () => {
      const { story_reader } = await import('./reader.js');
      const { figures } = await import('./figures.js');
      const log = document.createElement('div');
      const reader = story_reader(log);
      for (const [, lines] of figures) reader.output(['before', ...lines, 'after'].join('\n') + '\n');
      reader.wait('pause');
      return [...log.children].map((e) => e.textContent);
    });
    const expected = figures.flatMap(([name]) => ['before', `그림: ${name}`, 'after']);
    assert.deepEqual(entries, [...expected, '멈춤']);
    await page.context().close();
  });

  it('tells the story after a long run of dots and answers: one entry for the run, figures by name, questions and answers', async () => {
    const page = await open_page();
    const given = await play_until(page, routes.mercy, '무언가 기운이 심상치 않다.');
    const { transcript } = await look(page);
    assert.equal(transcript, native(given).slice(0, transcript.length));
    const dots = transcript.match(/(?:\.\.\.\n)+무언가 기운이/)[0].split('\n').length - 1;
    assert.ok(dots >= 10, `${dots} lines of dots`);
    const story = await page.locator('#story > *').allTextContents();
    const run = story.findLastIndex((entry) => entry.startsWith('...'));
    assert.equal(story[run], `... (${dots}줄 반복)`);
    assert.equal(story[run + 1], '무언가 기운이 심상치 않다.');
    assert.ok(story.includes('그림: 스타핸드'), 'the last fight’s figure by its name');
    const digits = story.filter((entry) => /@|00/.test(entry) && !/^(질문|답): /.test(entry));
    assert.deepEqual(digits, [], 'no figure read as digits');
    const questions = story.filter((entry) => entry.startsWith('질문: '));
    assert.ok(questions.some((q) => /^질문: \d+ \+ \d+ = (\?!)+$/.test(q)), JSON.stringify(questions));
    const ask = story.findLastIndex((entry) => entry === '질문: 자비...1 처형...0');
    assert.equal(story[ask + 1], '답: 1', 'the answer entered, read back');
    assert.ok(story.includes('멈춤'));
    assert.ok(!story.some((entry) => entry.startsWith('k')), 'no echo of a pause key');
    assert.equal(await page.getAttribute('#story', 'role'), 'log');
    await page.context().close();
  });

  for (const [name, options] of [['a desktop', {}], ['a phone', phone]]) {
    it(`shows ${name}’s accessibility tree and passes axe-core at a pause and at a question`, async () => {
      const page = await open_page(options);
      const tree = await page.locator('body').ariaSnapshot();
      assert.match(tree, /textbox "게임 입력"/);
      assert.doesNotMatch(tree, /Terminal input/);
      assert.match(tree, /log "이야기"/);
      assert.deepEqual(await run_axe(page), [], 'at a pause');
      if (options.touch) assert.match(tree, /button "다음 ▶"(?! \[disabled\])/);
      await to_ask(page);
      const at_ask = await page.locator('body').ariaSnapshot();
      assert.match(at_ask, /질문: 예\.\.\.1 아니요\.\.\.0/);
      if (options.touch) assert.match(at_ask, /button "다음 ▶" \[disabled\]/);
      // The terminal's drawn rows are no second copy of the story.
      assert.equal(at_ask.split('PLEASE PRESS ENTER KEY....').length - 1, 1);
      assert.deepEqual(await run_axe(page), [], 'at a question');
      await page.context().close();
    });
  }

  it('shows a quiet cue of what the game waits for, outside the terminal and never in the transcript', async () => {
    const page = await open_page();
    assert.equal(await page.textContent('#cue'), '▶ 아무 키나 누르세요');
    assert.equal(await page.locator('.xterm #cue').count(), 0);
    await to_ask(page);
    assert.equal(await page.textContent('#cue'), '? 답을 입력하고 Enter');
    assert.equal((await look(page)).transcript + '\n', native('\n'.repeat(15)));
    await page.context().close();
  });

  it('stops the cursor blinking when less motion is asked for, and keeps it visible in forced colours', async () => {
    const blink = (page) => page.locator('.xterm-cursor-blink, .xterm-cursor-blink-on').count();
    const page = await open_page();
    assert.ok((await blink(page)) > 0, 'it blinks by default');
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await page.waitForFunction(() => !document.querySelector('.xterm-cursor-blink, .xterm-cursor-blink-on'));
    await page.context().close();

    const forced = await open_page();
    await forced.emulateMedia({ forcedColors: 'active' });
    const colours = await forced.evaluate(() => ({
      cursor: getComputedStyle(document.querySelector('.xterm-cursor')).backgroundColor,
      screen: getComputedStyle(document.querySelector('.xterm-viewport')).backgroundColor,
      page: getComputedStyle(document.body).backgroundColor,
    }));
    assert.notEqual(colours.cursor, colours.screen, JSON.stringify(colours));
    assert.notEqual(colours.cursor, colours.page, JSON.stringify(colours));
    await forced.context().close();
  });

  it('gives every control an edge of at least 3:1 and text of at least 4.5:1, enabled or not', async () => {
    const page = await open_page(phone);
    const seen = [...(await contrast_in_page(page))];
    await to_ask(page);
    seen.push(...(await contrast_in_page(page)));
    for (const control of seen) {
      assert.ok(control.text >= 4.5, `text of ${control.name}: ${control.text.toFixed(2)}`);
      assert.ok(control.edge >= 3, `edge of ${control.name}: ${control.edge.toFixed(2)}`);
    }
    assert.ok(seen.some((c) => c.name.startsWith('다음')));
    await page.context().close();
  });
});
