import { serve, launch, open_game, look, next_wait } from './harness.mjs';
const s = await serve(); const b = await launch();
const p = await open_game(b, s.url);
await p.keyboard.press('k'); await next_wait(p, 1);
await p.waitForTimeout(300);
console.log(await p.evaluate(() => [...document.querySelectorAll('[aria-live], [role]')].map(e => e.className + ' ' + e.getAttribute('role') + ' live=' + e.getAttribute('aria-live') + ' ' + JSON.stringify(e.textContent.slice(0, 120)))));
console.log(await p.evaluate(() => document.querySelector('.xterm').innerHTML.slice(0, 1500)));
await b.close(); await s.close();
