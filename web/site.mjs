// Finishes the site at build time. `precache DIR`: names the build by the content of the page's files and
// lists them in DIR/sw.js, each with its SHA-256. `downloads DIR`: fills the page's download section with the packages beside it,
// then names the build again.
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';

// The packages offered for download: not part of the page, not precached.
export const is_package = (name) => /\.(deb|zip|dsc|changes|buildinfo|tar\.[a-z0-9]+)$/.test(name) || name === 'SHA256SUMS';

function page_files(dir, under = dir) {
  const found = [];
  for (const name of readdirSync(under).sort()) {
    const path = join(under, name);
    if (statSync(path).isDirectory()) found.push(...page_files(dir, path));
    else if (!is_package(name) && name !== 'sw.js') found.push(relative(dir, path).split('\\').join('/'));
  }
  return found;
}

// The file's subresource integrity: the service worker takes a copy only when it is this one.
const integrity = (path) => `sha256-${createHash('sha256').update(readFileSync(path)).digest('base64')}`;

function precache(dir) {
  const files = page_files(dir);
  const hash = createHash('sha256');
  for (const file of files) hash.update(file).update('\0').update(readFileSync(join(dir, file))).update('\0');
  const worker = join(dir, 'sw.js');
  const source = readFileSync(worker, 'utf8');
  hash.update(source);
  const build = hash.digest('hex').slice(0, 16);
  const filled = source
    .replace(/^const build = .*;$/m, `const build = '${build}';`)
    .replace(/^const files = .*;$/m, `const files = ${JSON.stringify(files.map((file) => [file, integrity(join(dir, file))]))};`);
  writeFileSync(worker, filled);
  console.log(`site ${dir}: build ${build}, ${files.length} files precached`);
}

// What each package is for, in Korean; the size in the page's own words.
function describe(name) {
  if (name.endsWith('.deb')) {
    return `리눅스(Debian, Ubuntu)용 설치 패키지입니다. 내려받은 폴더에서 <code>sudo apt install ./${name}</code>로 설치하고 터미널에서 <code>numeriad</code>로 시작합니다.`;
  }
  if (name.endsWith('.zip')) {
    return 'Windows용 게임입니다. 압축을 풀고 <code>numeriad.exe</code>를 두 번 클릭하면 시작합니다.';
  }
  if (name === 'SHA256SUMS') {
    return '내려받은 파일이 온전한지 확인하는 SHA-256 체크섬입니다. 같은 폴더에서 <code>sha256sum -c --ignore-missing SHA256SUMS</code>로 확인합니다.';
  }
  if (/\.(dsc|tar\.[a-z0-9]+)$/.test(name)) return 'Debian 소스 패키지의 파일입니다. 직접 빌드하려는 분을 위한 것입니다.';
  return 'Debian 패키지를 만들 때 남는 기록입니다. 게임을 하는 데에는 필요 없습니다.';
}

function downloads(dir) {
  const packages = readdirSync(dir).filter(is_package).sort();
  const order = (name) => (name.endsWith('.zip') ? 0 : name.endsWith('.deb') ? 1 : name === 'SHA256SUMS' ? 2 : 3);
  packages.sort((a, b) => order(a) - order(b) || a.localeCompare(b));
  const kib = (name) => Math.max(1, Math.round(statSync(join(dir, name)).size / 1024)).toLocaleString('ko-KR');
  const items = packages
    .map((name) => `    <li><a href="${encodeURI(name)}" download>${name}</a> (${kib(name)} KB): ${describe(name)}</li>`)
    .join('\n');
  const section = [
    '<details id="downloads">',
    '  <summary>내려받기: 리눅스와 Windows에서 하기</summary>',
    '  <ul>',
    items,
    '  </ul>',
    '</details>',
  ].join('\n');
  const page = join(dir, 'index.html');
  const html = readFileSync(page, 'utf8');
  const marker = /<!-- downloads -->[\s\S]*?<!-- \/downloads -->/;
  if (!marker.test(html)) throw new Error(`${page} has no <!-- downloads --> section`);
  writeFileSync(page, html.replace(marker, `<!-- downloads -->\n${section}\n<!-- /downloads -->`));
  console.log(`site ${dir}: ${packages.length} files to download: ${packages.join(', ')}`);
  precache(dir);
}

const [command, dir] = process.argv.slice(2);
if (command === 'precache') precache(dir);
else if (command === 'downloads') downloads(dir);
else if (command) throw new Error(`site.mjs: no command ${command}`);
