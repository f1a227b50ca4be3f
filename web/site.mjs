// Finishes the site at build time. `precache DIR`: names the build by the content of the page's files and
// lists them in DIR/sw.js, each with its SHA-256. `downloads DIR`: fills the page's download section with the packages beside it,
// then names the build again.
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';

// The files offered for download, beside the page and never precached: what a player takes from `make dist`
// (the Debian packages, the Windows installer and zip, the source tarball) and SHA256SUMS over them.
export const is_package = (name) => /\.(deb|zip|msi|tar\.(gz|xz))$/.test(name) || name === 'SHA256SUMS';
// The Debian build's records and debug symbols, which no player needs: never on the site.
const is_record = (name) => /\.(changes|buildinfo|build|dsc|log)$|-dbgsym_/.test(name);
// The version, stated once in the source tree's VERSION; every package offered is of it.
const version = () => readFileSync(new URL('../VERSION', import.meta.url), 'utf8').trim();

function page_files(dir, under = dir) {
  const found = [];
  for (const name of readdirSync(under).sort()) {
    const path = join(under, name);
    if (is_record(name)) throw new Error(`${path}: a build's record, which has no place on the site`);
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

// The machines each Debian architecture is for, as a player knows them.
const machines = {
  amd64: '보통 PC(amd64: 64비트 인텔·AMD)',
  arm64: 'ARM 64비트 컴퓨터(arm64: 64비트 라즈베리 파이 OS 등)',
  armhf: 'ARM 32비트 컴퓨터(armhf: 32비트 라즈베리 파이 OS 등)',
};

// What each package is for, in Korean, in one line; a file it cannot tell is refused.
function describe(name) {
  const deb = name.match(/^numeriad_[^_]+_([a-z0-9]+)\.deb$/);
  if (deb) {
    const machine = machines[deb[1]] ?? `${deb[1]} 컴퓨터`;
    return `리눅스(Debian, Ubuntu)의 ${machine}용 설치 패키지입니다. 내려받은 폴더에서 <code>sudo apt install ./${name}</code>로 설치하고 터미널에서 <code>numeriad</code>로 시작합니다.`;
  }
  if (/-windows\.msi$/.test(name)) {
    return 'Windows(64비트)용 설치 프로그램입니다. 두 번 클릭해 설치하면 시작 메뉴의 "누메리아드 Numeriad"로 시작하고, 설정의 앱 목록에서 지울 수 있습니다.';
  }
  if (/-windows\.zip$/.test(name)) {
    return 'Windows(64비트)용 게임을 설치 없이 쓰는 압축 파일입니다. 압축을 풀고 <code>numeriad.exe</code>를 두 번 클릭하면 시작합니다.';
  }
  if (/^numeriad-[^/]+\.tar\.(gz|xz)$/.test(name)) {
    return '게임의 소스 코드입니다. 압축을 푼 폴더에서 <code>./play.sh</code>로 빌드해 시작하고 <code>./test.sh</code>로 모든 테스트를 돌립니다.';
  }
  if (name === 'SHA256SUMS') {
    return '내려받은 파일이 온전한지 확인하는 SHA-256 체크섬입니다. 같은 폴더에서 <code>sha256sum -c --ignore-missing SHA256SUMS</code>로 확인합니다.';
  }
  throw new Error(`site.mjs: ${name} is offered for download, but nothing says what it is`);
}

function downloads(dir) {
  for (const name of readdirSync(dir)) {
    if (is_record(name)) throw new Error(`${dir}/${name}: a build's record, which has no place on the site`);
  }
  const packages = readdirSync(dir).filter(is_package).sort();
  const kinds = ['.msi', '.zip', '_amd64.deb', '_arm64.deb', '_armhf.deb', '.deb', '.tar.'];
  const order = (name) => {
    const kind = kinds.findIndex((k) => name.includes(k));
    return kind < 0 ? kinds.length : kind;
  };
  packages.sort((a, b) => order(a) - order(b) || a.localeCompare(b));
  // SHA256SUMS covers every file offered, and every file offered is of this version.
  const release = version();
  const files = packages.filter((name) => name !== 'SHA256SUMS');
  if (!packages.includes('SHA256SUMS')) throw new Error(`${dir}: the packages come without SHA256SUMS`);
  const summed = readFileSync(join(dir, 'SHA256SUMS'), 'utf8').trim().split('\n').map((line) => line.replace(/^[0-9a-f]{64} [ *]/, ''));
  if (summed.slice().sort().join(' ') !== files.slice().sort().join(' ')) {
    throw new Error(`${dir}: SHA256SUMS lists ${summed.join(', ')}, the site offers ${files.join(', ')}`);
  }
  for (const name of files) {
    if (!name.includes(`${release}`)) throw new Error(`${dir}/${name} is not of version ${release}`);
  }
  const kib = (name) => Math.max(1, Math.round(statSync(join(dir, name)).size / 1024)).toLocaleString('ko-KR');
  const items = packages
    .map((name) => `    <li><a href="${encodeURI(name)}" download>${name}</a> (${kib(name)} KB): ${describe(name)}</li>`)
    .join('\n');
  const section = [
    '<details id="downloads">',
    `  <summary>내려받기: 리눅스와 Windows에서 하기 (버전 ${release})</summary>`,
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
