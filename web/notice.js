// What the page tells the player, in Korean, when it cannot play: opened as a file, or the game failed to
// load. A classic script, so that it runs even where the page's modules cannot (a file:// page).
(function () {
  'use strict';
  var messages = {
    file: '이 페이지는 파일로 열면 게임을 불러올 수 없습니다. 웹 서버로 열어야 합니다. 게임 폴더에서 아래 명령을 ' +
      '실행한 뒤 브라우저에서 http://localhost:8000/ 을 여세요.',
    load: '게임을 불러오지 못했습니다. 연결을 확인한 뒤 다시 시도하세요.',
  };
  var command = 'python3 -m http.server -d build-web/site 8000';
  var shown = null;

  function show(kind) {
    if (shown) return;
    shown = kind;
    var at = function () {
      document.body.classList.add('failed');
      document.getElementById('notice-text').textContent = messages[kind];
      var code = document.getElementById('notice-command');
      code.hidden = kind !== 'file';
      code.firstElementChild.textContent = command;
      var retry = document.getElementById('retry');
      retry.hidden = kind !== 'load';
      retry.onclick = function () {
        location.reload();
      };
      document.getElementById('notice').hidden = false;
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', at);
    else at();
  }

  window.numeriad_fail = show;
  if (location.protocol === 'file:') show('file');
  // The page's modules never ran: one of them did not load.
  window.addEventListener('load', function () {
    if (!window.numeriad_page) show('load');
  });
})();
