// The page's side of the game's start (linked in before the game's own code): the player's
// saves live in the browser's IndexedDB, mirrored as the folder /saves. They are read in
// before main runs, and copied back out each time the game finishes a durable save
// (Module.fdSyncSaves, called by the game).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('fightdeck-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('fightdeck: cannot read the saves from the browser: ' + err);
    removeRunDependency('fightdeck-saves');
  });
});

// Sound starts with the first touch. Browsers let an audio context run only after an event
// that counts as the player's own activation: the end of a touch, a pointer or key press, not
// the start of a touch. At the first such event the page makes the audio context that SDL
// then uses (made there, it runs at once, on every browser) and sets Module.fdActivated, on
// which the game opens its sound device (app/frontend/web/BrowserWindow.cpp): making the
// context and the game's clips is the largest part of a start, and nothing could be heard
// before anyway. Later such events resume the context if the browser has suspended it (a
// phone may, on a call or when the page is hidden).
(function () {
  function activated() {
    Module['fdActivated'] = true;
    var sdl = Module['SDL2'] = Module['SDL2'] || {};
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!sdl.audioContext && Context) {
      try {
        sdl.audioContext = new Context();
      } catch (e) {
        console.warn('fightdeck: no sound: ' + e);
      }
    }
    var audio = sdl.audioContext;
    if (audio && audio.state !== 'running' && audio.state !== 'closed') {
      audio.resume().catch(function () { /* not yet allowed: the next touch tries again */ });
    }
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, activated, true);
  });
})();

// A save may change several files at once (a journal written, the files replaced, the journal
// removed), all within one frame of the game: the copy starts once the frame's code has run.
// One copy runs at a time; a change made while one runs is copied by another right after, and
// a copy that met a file changing under it is tried again. Module.fdSavesCopied counts the
// copies done (the page's tests wait on it).
Module['fdSavesCopied'] = 0;
(function () {
  var scheduled = false;
  var running = false;
  var again = false;
  var retried = false;
  function copy() {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (again || (err && !retried)) {
        again = false;
        retried = !!err;
        copy();
        return;
      }
      retried = false;
      if (err) {
        console.error('fightdeck: cannot keep the saves in the browser: ' + err);
      } else {
        Module['fdSavesCopied']++;
        // Imported saves are in: the game starts again on them.
        if (Module['fdReloadAfterCopy']) location.reload();
      }
      var after = Module['fdAfterCopy'];
      Module['fdAfterCopy'] = null;
      if (after) after();
    });
  }
  Module['fdSyncSaves'] = function () {
    if (scheduled) return;
    scheduled = true;
    Promise.resolve().then(function () {
      scheduled = false;
      copy();
    });
  };
})();

// The game has quit (its Exit button). Once the saves are copied out the page asks the
// browser to close it, which a browser allows an installed app's window and a tab that holds
// only the game; where it refuses, the game starts again at its opening rather than leave a
// picture that no longer answers.
Module['fdQuit'] = function () {
  Module['fdAfterCopy'] = function () {
    window.close();
    setTimeout(function () { location.reload(); }, 300);
  };
  Module['fdSyncSaves']();
};

// The save files' export and import (the options screen's buttons; see BrowserSaveTransfer.h).
Module['fdDownload'] = function (name, pointer, length) {
  var blob = new Blob([HEAPU8.slice(pointer, pointer + length)], { type: 'application/octet-stream' });
  var link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
};

Module['fdPickSaves'] = function () {
  var input = document.createElement('input');
  input.type = 'file';
  input.multiple = true;
  input.accept = '.dat';
  input.style.display = 'none';
  document.body.appendChild(input);
  input.addEventListener('change', function () {
    var files = Array.prototype.slice.call(input.files);
    input.remove();
    Promise.all(files.map(function (f) { return f.arrayBuffer(); })).then(function (contents) {
      var folder = '/picked';
      try { FS.mkdir(folder); } catch (e) { /* there already */ }
      FS.readdir(folder).forEach(function (n) { if (n !== '.' && n !== '..') FS.unlink(folder + '/' + n); });
      contents.forEach(function (bytes, i) { FS.writeFile(folder + '/' + i, new Uint8Array(bytes)); });
      var names = files.map(function (f) { return f.name.replace(/[\r\n]/g, ' '); }).join('\n');
      Module.ccall('fd_saves_picked', null, ['string', 'string'], [folder, names]);
    });
  });
  input.click();
};

// The game's frames onto the canvas (app/frontend/web/BrowserWindow.cpp calls it with the
// frame's pixels and the ranges of rows [top, bottom) that changed since the frame put last,
// as int pairs). The rows are put straight from the game's memory through an image over it:
// nothing is copied on the way, and rows that did not change are not put. The whole frame goes
// when the canvas may have lost its picture: at the first frame, and after the page was
// resized (setting a canvas's size clears it, and SDL sets it at every resize). Module.fdPut
// counts the frames and rows put (the page's tests read it); Module.fdPut.image is the frame.
Module['fdPut'] = { frames: 0, rows: 0, image: null };
(function () {
  var context = null;
  var whole = true;
  ['resize', 'orientationchange', 'fullscreenchange'].forEach(function (type) {
    window.addEventListener(type, function () { whole = true; });
  });
  Module['fdPresent'] = function (pixels, width, height, pitch, ranges, count) {
    var canvas = Module['canvas'];
    var put = Module['fdPut'];
    if (canvas.width !== width || canvas.height !== height) {
      whole = true;  // the window follows the canvas's new size on a later frame
      return;
    }
    context = context || canvas.getContext('2d');
    if (!context) return;
    var image = put.image;
    // The game's memory may have grown (a new buffer) or the frame moved.
    if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== pixels ||
        image.width * 4 !== pitch || image.height !== height) {
      image = put.image = new ImageData(
        new Uint8ClampedArray(HEAPU8.buffer, pixels, pitch * height), pitch / 4, height);
    }
    if (whole) {
      context.putImageData(image, 0, 0, 0, 0, width, height);
      put.rows += height;
      whole = false;
    } else {
      for (var i = 0; i < count; i++) {
        var top = HEAP32[(ranges >> 2) + 2 * i];
        var bottom = HEAP32[(ranges >> 2) + 2 * i + 1];
        context.putImageData(image, 0, 0, 0, top, width, bottom - top);
        put.rows += bottom - top;
      }
    }
    put.frames++;
  };
})();
