// Runtime functions SDL2's browser backend calls from its inline JavaScript: emscripten adds them
// for its own SDL port only, so the page asks for them through this library.
mergeInto(LibraryManager.library, {
  jb_web_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  jb_web_runtime: function () {},
});
