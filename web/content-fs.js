// The content pack under /content, streamed: every file of the manifest exists (with its size)
// before the game starts, and its bytes are fetched the first time the game opens it. The first
// frame waits only for the files it reads, not for the whole pack.
Module['jbContentBytes'] = 0;
Module['jbContentFiles'] = 0;

function jbFetchNow(node) {
  if (node.contents) return;
  // The game reads files synchronously; a page's main thread may still fetch that way as text.
  var xhr = new XMLHttpRequest();
  xhr.open('GET', node.jbUrl, false);
  xhr.overrideMimeType('text/plain; charset=x-user-defined');
  try {
    xhr.send(null);
  } catch (e) {
    throw new FS.ErrnoError(29 /* EIO */);
  }
  if (xhr.status !== 200 && xhr.status !== 0) throw new FS.ErrnoError(44 /* ENOENT */);
  var text = xhr.responseText;
  var bytes = new Uint8Array(text.length);
  for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
  jbFill(node, bytes);
}

function jbFill(node, bytes) {
  node.contents = bytes;
  node.usedBytes = bytes.length;
  Module['jbContentBytes'] += bytes.length;
  Module['jbContentFiles'] += 1;
}

// The tables, texts and fonts: every launch reads them all before its first frame. They are
// fetched together while the program compiles, not one by one (each a round trip that holds the
// page) when the game opens them; one that does not come is read at its opening as any other.
var JB_READ_AT_LAUNCH = /^\/content\/(CSV|strings|fonts)\//;
function jbFetchEarly(made) {
  return Promise.all(made.filter(function (file) { return JB_READ_AT_LAUNCH.test(file.path); }).map(function (file) {
    return fetch(file.url).then(function (response) {
      if (!response.ok) return;
      return response.arrayBuffer().then(function (buffer) {
        var node = FS.lookupPath(file.path).node;
        if (!node.contents) jbFill(node, new Uint8Array(buffer));
      });
    }).catch(function () {});
  }));
}

function jbMakeContentFile(path, url, size) {
  var slash = path.lastIndexOf('/');
  var dir = path.substring(0, slash);
  FS.mkdirTree(dir);
  var node = FS.createFile(dir, path.substring(slash + 1), {}, true, false);
  node.contents = null;
  node.usedBytes = size;
  node.jbUrl = url;
  var ops = Object.assign({}, node.stream_ops);
  ops.open = function (stream) { jbFetchNow(stream.node); };
  node.stream_ops = ops;
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  addRunDependency('jb-content');
  var base = Module['jbContentUrl'] || 'content/';
  var offline = false;
  fetch(base + 'manifest.json', {cache: 'no-cache'}).then(function (response) {
    if (!response.ok) throw new Error('manifest.json: HTTP ' + response.status);
    offline = response.headers.get('X-Jarbloom-Offline') === '1';
    return response.json();
  }).then(function (manifest) {
    var files = manifest.files;
    var made = Object.keys(files).map(function (rel) {
      var url = base + rel.split('/').map(encodeURIComponent).join('/');
      jbMakeContentFile('/content/' + rel, url, files[rel]);
      return {path: '/content/' + rel, url: url};
    });
    if (!offline || typeof caches === 'undefined') return jbFetchEarly(made);
    // Without the network the files come from the offline copy (web/service-worker.js), read
    // before the start: the game's reads cannot wait.
    return Promise.all(made.map(function (file) {
      return caches.match(file.url).then(function (hit) {
        if (!hit) return;
        return hit.arrayBuffer().then(function (buffer) {
          var node = FS.lookupPath(file.path).node;
          node.contents = new Uint8Array(buffer);
          node.usedBytes = buffer.byteLength;
        });
      });
    }));
  }).then(function () {
    removeRunDependency('jb-content');
  }).catch(function (error) {
    if (Module['onLoadFailed']) Module['onLoadFailed']('the game\'s files could not be loaded (' + error.message + ')');
  });
});
