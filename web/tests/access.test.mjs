// What a screen reader gets from the page, and how it looks for players who ask for less motion, forced
// colours or plain contrast: the story log after a long run of dots and answers, the figures by name, each
// answer read back as the game took it, the accessibility tree, axe-core's WCAG 2.2 AA rules on every
// device with the help shown and folded, the downloads open and at a question, the cursor, the contrast of
// every control and of every text and link of the downloads, and the quiet state cue outside the terminal's
// text.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { game_pages, last_line, look, native, native_wait, next_wait } from './harness.mjs';
import { answer_for, routes } from './player.mjs';
import { devices, play_until, run_axe, site_with_downloads, to_ask } from './page.mjs';
import { spoken } from '../reader.js';

const phone = { viewport: { width: 390, height: 844 }, touch: true };
const prologue = '\n'.repeat(15); // Enter at every pause before the start prompt
const start_prompt = last_line(native_wait(prologue));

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
  const open_page = game_pages(site_with_downloads());

  // How the story's typography is read: problems as words, runs of signs and dots once, lines of dots or
  // dashes by name; any other line as it is.
  const readings = [
    ['56 + 71 = ?!?!', '56 더하기 71은?'],
    ['66 * 4 = ?!?!?!?!', '66 곱하기 4는?'],
    ['385 + 723 + 415 =?!?!?!?!?!', '385 더하기 723 더하기 415는?'],
    ['8 * 8 * 7 * 6=?!?!?!?!?!', '8 곱하기 8 곱하기 7 곱하기 6은?'],
    ['12 - -3 = ?!', '12 빼기 마이너스 3은?'],
    ['-5 * 10 = ?!', '마이너스 5 곱하기 10은?'],
    ['예...1 아니요...0', '예…1 아니요…0'],
    ['계속하시겠습니까..?!', '계속하시겠습니까…?!'],
    ['이 공격은 어떨까?!?!', '이 공격은 어떨까?!'],
    ['..........', '말줄임표'],
    ['------------------------------', '구분선'],
    ['12 = ?!', '12 = ?!'],
    ['A - B = ?!', 'A - B = ?!'],
  ];
  it('reads a problem as words and typography as what it means', () => {
    for (const [line, read] of readings) assert.equal(spoken(line), read, line);
  });

  it('tells the story after a long run of dots and answers: one entry for the run, figures by name, questions as words and answers', async () => {
    const page = await open_page();
    // Up to the first run of ten or more same lines that another line has ended; its first line may begin
    // with the echo of the k that answered the pause before it.
    const long_run = /(?:^|\n)k?([^\n]+)\n((?:\1\n){9,})(?!\1\n)([^\n]+)\n/;
    const given = await play_until(page, routes.mercy, ({ transcript }) => long_run.test(transcript));
    const { transcript } = await look(page);
    assert.equal(transcript + '\n', native(given));
    const [, repeated, more, after] = transcript.match(long_run);
    const count = 1 + more.split('\n').length - 1;
    const story = await page.locator('#story > *').allTextContents();
    // The run is one entry of its reading (lines read alike before it, across pauses, join it).
    const run = story.findLastIndex((entry) => entry.startsWith(`${spoken(repeated)} (`));
    const [, counted] = story[run].match(/ \((\d+)줄 반복\)$/);
    assert.ok(Number(counted) >= count, story[run]);
    assert.equal(story[run + 1], spoken(after));
    const figures = story.filter((entry) => entry.startsWith('그림: '));
    assert.ok(figures.length >= 3 && figures.every((entry) => /^그림: [^\d@]+$/.test(entry)), JSON.stringify(figures));
    const digits = story.filter((entry) => /@|00/.test(entry) && !/^(질문|답): /.test(entry));
    assert.deepEqual(digits, [], 'no figure read as digits');
    // Every question as words, and after it the answer the game took: the one typed for its line.
    const asked = transcript
      .split('\n')
      .flatMap((line) => [line, line.slice(1)]) // a question's line may begin with the echo of a pause's k
      .filter((line) => line !== '' && story.includes(`질문: ${spoken(line)}`));
    const questions = story.flatMap((entry, at) => (entry.startsWith('질문: ') ? [at] : []));
    assert.ok(questions.some((at) => /^질문: \d+ 더하기 \d+[은는]\?$/.test(story[at])), JSON.stringify(questions));
    assert.ok(!story.some((entry) => /\?!\?!|\.\.|[+*=]/.test(entry)), 'no typography read out');
    for (const at of questions) {
      const line = asked.find((line) => `질문: ${spoken(line)}` === story[at]);
      assert.equal(story[at + 1], `답: ${answer_for(line, routes.mercy)}`, story[at]);
    }
    // One 멈춤, where the game waits now.
    assert.deepEqual(story.filter((entry) => entry === '멈춤'), ['멈춤']);
    assert.equal(story.at(-1), '멈춤');
    assert.ok(!story.some((entry) => entry.startsWith('k')), 'no echo of a pause key');
    assert.equal(await page.getAttribute('#story', 'role'), 'log');
    await page.context().close();
  });

  // The keys typed at the start prompt, and the line the game takes from them: its line editor's Backspace,
  // Ctrl-U and Ctrl-W, and the ASCII it reads full-width digits and minus signs as.
  const typed_answers = [
    [['1', '2', 'Backspace', 'Backspace', '7', 'Control+U', { text: '１' }], '1'],
    [[{ text: '12 34' }, 'Control+W', 'Backspace'], '12'],
    [[{ text: '－１' }], '-1'],
    [[{ text: '\u2212１' }], '-1'],
    [[{ text: '０' }], '0'],
  ];
  for (const [keys, taken] of typed_answers) {
    it(`reads back ${JSON.stringify(taken)} for ${keys.map((key) => key.text ?? key).join(' ')}, as the game took it`, async () => {
      const page = await open_page();
      await to_ask(page);
      const { waits } = await look(page);
      for (const key of keys) {
        if (key.text) await page.keyboard.insertText(key.text);
        else await page.keyboard.press(key);
      }
      await page.keyboard.press('Enter');
      await next_wait(page, waits);
      const story = await page.locator('#story > *').allTextContents();
      const asked = story.lastIndexOf(`질문: ${spoken(start_prompt)}`);
      assert.equal(story[asked + 1], `답: ${taken.replace(/^-/, '마이너스 ')}`);
      // The game went on as it does for that line.
      const { state, transcript } = await look(page);
      assert.equal(state === 'ended' ? transcript : transcript + '\n', native(prologue + taken + '\n'));
      await page.context().close();
    });
  }

  for (const [name, options] of devices) {
    it(`${name}: shows its accessibility tree, and axe-core finds nothing and leaves nothing to review in any state`, async () => {
      const page = await open_page(options);
      const tree = await page.locator('body').ariaSnapshot();
      assert.match(tree, /textbox "게임 입력"/);
      assert.doesNotMatch(tree, /Terminal input/);
      assert.match(tree, /log "이야기"/);
      assert.match(tree, /group "게임 화면"/, 'the terminal is named on an element with a role');
      assert.match(tree, /button "도움말" \[expanded\]/);
      if (options.touch) assert.match(tree, /button "다음 ▶"(?! \[disabled\])/);
      if (options.touch) assert.match(tree, /button "지우기"/);
      const clean = { violations: [], review: [] };
      assert.deepEqual(await run_axe(page), clean, 'at a pause, the help shown');
      await page.click('#downloads-open');
      assert.match(await page.locator('body').ariaSnapshot(), /dialog "내려받기: 리눅스와 Windows에서 하기 \(버전 [0-9.]+\)"/);
      assert.deepEqual(await run_axe(page), clean, 'the downloads open');
      await page.click('#downloads-close');
      const { waits } = await look(page);
      if (options.touch) {
        await page.tap('#pad-next');
        // The focus went back to 내려받기; the keys this test types next come from no control.
        await page.evaluate(() => document.activeElement.blur());
      } else {
        await page.keyboard.press('Enter');
      }
      await next_wait(page, waits);
      assert.equal(await page.getAttribute('#help-toggle', 'aria-expanded'), 'false');
      assert.deepEqual(await run_axe(page), clean, 'at a pause, the help folded');
      await to_ask(page);
      const at_ask = await page.locator('body').ariaSnapshot();
      assert.ok(at_ask.includes(`질문: ${spoken(start_prompt)}`), at_ask);
      if (options.touch) assert.match(at_ask, /button "다음 ▶" \[disabled\]/);
      // The terminal's drawn rows are no second copy of the story.
      const first_line = native_wait('').split('\n')[0];
      assert.equal(at_ask.split(spoken(first_line)).length - 1, 1);
      assert.deepEqual(await run_axe(page), clean, 'at a question');
      await page.context().close();
    });
  }

  it('shows a quiet cue of what the game waits for, outside the terminal and never in the transcript', async () => {
    const page = await open_page();
    assert.equal(await page.textContent('#cue'), '▶ 아무 키나 누르세요');
    assert.equal(await page.locator('.xterm #cue').count(), 0);
    await to_ask(page);
    assert.equal(await page.textContent('#cue'), '? 답을 입력하고 Enter');
    assert.equal((await look(page)).transcript + '\n', native(prologue));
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

  it('shows every text and link of the downloads at 4.5:1 or more', async () => {
    const page = await open_page(phone);
    await page.tap('#downloads-open');
    const texts = await page.evaluate(() => {
      const rgb = (text) => text.match(/[\d.]+/g).map(Number);
      const luminance = (c) => {
        const [r, g, b] = c.slice(0, 3).map((v) => {
          v /= 255;
          return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      const ratio = (a, b) => {
        const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
        return (x + 0.05) / (y + 0.05);
      };
      // The colour behind an element: the first opaque background it or its ancestors have.
      const behind = (element) => {
        for (let at = element; at; at = at.parentElement) {
          const c = rgb(getComputedStyle(at).backgroundColor);
          if (c.length === 3 || c[3] === 1) return c;
        }
        return [255, 255, 255];
      };
      const dialog = document.getElementById('downloads-dialog');
      return [...dialog.querySelectorAll('*')]
        .filter((e) => e.getClientRects().length > 0 && [...e.childNodes].some((n) => n.nodeType === 3 && n.data.trim() !== ''))
        .map((e) => ({ tag: e.tagName.toLowerCase(), text: e.textContent.trim().slice(0, 30), ratio: ratio(rgb(getComputedStyle(e).color), behind(e)) }));
    });
    assert.equal(texts.filter((t) => t.tag === 'a').length, 5, JSON.stringify(texts));
    for (const text of texts) assert.ok(text.ratio >= 4.5, `${text.tag} "${text.text}": ${text.ratio.toFixed(2)}:1`);
    await page.context().close();
  });
});

