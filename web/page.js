// The page around the game: loading and failure messages, the canvas's events, audio started by
// the first touch, visibility as going to the background and back.
(function () {
  var message = document.getElementById('jarbloom-message');
  var notice = document.getElementById('jarbloom-notice');
  var canvas = document.getElementById('canvas');
  var say = function (text) { message.textContent = text; message.hidden = !text; };
  var started = false;

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onLoadFailed: function (why) { say('游戏无法加载: ' + why); },
    onGameFailed: function (code) { say('游戏无法启动 (' + code + ')'); },
    onSaveInUse: function () { say('游戏已在另一个标签页中打开。请关闭此标签页。'); },
    onStorageProblem: function (kind) {
      notice.textContent = kind === 'full' ? '存储空间已满: 进度将不会被保存' : '无法使用存储: 进度将不会被保存';
      notice.hidden = false;
      setTimeout(function () { notice.hidden = true; }, 8000);
    },
    onGameStarted: function () {
      started = true;
      say('');
      window.jarbloomStarted = performance.now();
    },
  };

  // A test may pass the content's address (a copy served elsewhere).
  var params = new URLSearchParams(location.search);
  if (params.get('content')) Module.jbContentUrl = params.get('content');
  // For tests: ?clock=S&seed=N pin the wall clock and the random numbers as the headless runner's
  // --clock and --seed do, and ?stepped leaves every frame to the test (Module._jb_web_step), so
  // one script plays the same in the page and natively.
  Module.arguments = [];
  ['clock', 'seed'].forEach(function (name) {
    if (params.has(name)) Module.arguments.push('--' + name, params.get(name));
  });
  Module.jbStepped = params.has('stepped');
  // ?inspect: the save is loaded from the browser's storage but the game is not started, so a
  // test sees the save exactly as the last visit left it.
  if (params.has('inspect')) {
    Module.noInitialRun = true;
    Module.onRuntimeInitialized = function () { say(''); window.jarbloomInspect = true; };
  }

  // Browsers let sound start only from a touch or a key.
  var resumeAudio = function () {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  };
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, {capture: true, passive: true});
  });

  var visibility = function (hidden) {
    if (started && Module._jb_web_visibility) Module._jb_web_visibility(hidden ? 1 : 0);
  };
  document.addEventListener('visibilitychange', function () { visibility(document.hidden); });
  // Closing the tab or leaving the page is going to the background.
  window.addEventListener('pagehide', function () { visibility(true); });
  window.addEventListener('pageshow', function (e) { if (e.persisted) visibility(false); });

  // The page is the game: no browser gestures on it (scrolling, double-tap zoom, the context menu).
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  if ('serviceWorker' in navigator && location.protocol !== 'file:' && !params.has('no-offline')) {
    navigator.serviceWorker.register('service-worker.js').catch(function () {});
  }
  say('加载中…');
})();
