// The save under /save, kept in the browser's IndexedDB. One tab at a time holds it (a Web Lock
// held for the page's life); every commit of the save is copied to IndexedDB, and the game takes
// no input while a copy is under way, so an input that depends on a commit finds it stored.
Module['jbSaving'] = false;
Module['jbSavePersistent'] = false;

var jbSaveAgain = false;
function jbSyncSave() {
  if (!Module['jbSavePersistent']) return;
  if (Module['jbSaving']) { jbSaveAgain = true; return; }
  Module['jbSaving'] = true;
  FS.syncfs(false, function (error) {
    Module['jbSaving'] = false;
    if (error) {
      Module['jbSavePersistent'] = false;
      if (Module['onStorageProblem']) Module['onStorageProblem']('full');
      return;
    }
    Module['jbSaveCount'] = (Module['jbSaveCount'] || 0) + 1;
    if (jbSaveAgain) { jbSaveAgain = false; jbSyncSave(); }
  });
}
Module['saveCommitted'] = jbSyncSave;

function jbHoldSaveLock() {
  if (!navigator.locks) return Promise.resolve(true);
  return new Promise(function (resolve) {
    navigator.locks.request('jarbloom-save', {ifAvailable: true}, function (lock) {
      if (!lock) { resolve(false); return undefined; }
      resolve(true);
      return new Promise(function () {});  // held until the page goes away
    }).catch(function () { resolve(true); });
  });
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  addRunDependency('jb-save');
  jbHoldSaveLock().then(function (held) {
    if (!held) {
      // Another tab plays on this save: this one never starts.
      if (Module['onSaveInUse']) Module['onSaveInUse']();
      return;
    }
    var unavailable = function () {
      if (Module['onStorageProblem']) Module['onStorageProblem']('unavailable');
      removeRunDependency('jb-save');
    };
    if (typeof indexedDB === 'undefined') { unavailable(); return; }
    try {
      FS.mount(IDBFS, {}, '/save');
    } catch (e) { unavailable(); return; }
    FS.syncfs(true, function (error) {
      if (error) {
        // A private window or storage switched off: the game plays on in memory.
        try { FS.unmount('/save'); } catch (e) {}
        unavailable();
        return;
      }
      Module['jbSavePersistent'] = true;
      removeRunDependency('jb-save');
    });
  });
});

// The save's files as they are now in the page (base64 by name): the browser test reads the
// store with SQLite after the page stored it, and after a reload, a kill or a second visit.
Module['jbSaveFiles'] = function () {
  var out = {};
  FS.readdir('/save').forEach(function (name) {
    var path = '/save/' + name;
    if (!FS.isFile(FS.stat(path).mode)) return;
    var bytes = FS.readFile(path);
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    out[name] = btoa(text);
  });
  return out;
};

// Replaces the save with the given files (base64 by name) and stores them; for a page opened with
// ?inspect only, where no game holds the save: measurements start from a prepared save this way.
Module['jbPutSaveFiles'] = function (files) {
  return new Promise(function (resolve, reject) {
    if (!Module['noInitialRun']) { reject(new Error('only with ?inspect')); return; }
    FS.readdir('/save').forEach(function (name) {
      if (name !== '.' && name !== '..' && FS.isFile(FS.stat('/save/' + name).mode)) FS.unlink('/save/' + name);
    });
    Object.keys(files).forEach(function (name) {
      var text = atob(files[name]);
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      FS.writeFile('/save/' + name, bytes);
    });
    FS.syncfs(false, function (error) { if (error) reject(error); else resolve(true); });
  });
};

// A post's photo offered to the player: shared through the Web Share API where the browser can
// share files, else saved as a download. Module.jbPosts keeps what was offered (the browser test
// reads it).
Module['jbPosts'] = [];
Module['jbOfferPost'] = function (path, text) {
  var bytes;
  try { bytes = FS.readFile(path); } catch (e) { bytes = new Uint8Array(0); }
  var name = path.substring(path.lastIndexOf('/') + 1) || 'jarbloom.jpg';
  var type = /\.png$/i.test(name) ? 'image/png' : 'image/jpeg';
  var file = typeof File !== 'undefined' ? new File([bytes], name, {type: type}) : null;
  var record = {name: name, bytes: bytes.length, head: Array.from(bytes.subarray(0, 3)), text: text, via: ''};
  Module['jbPosts'].push(record);
  if (file && bytes.length && navigator.canShare && navigator.canShare({files: [file]})) {
    record.via = 'share';
    navigator.share({files: [file], text: text}).catch(function () {});
    return;
  }
  if (!bytes.length) return;
  record.via = 'download';
  var url = URL.createObjectURL(new Blob([bytes], {type: type}));
  var link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
};
