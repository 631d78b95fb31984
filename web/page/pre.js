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

// One copy at a time; a save made while one runs is copied by a second one right after.
// Module.fdSavesCopied counts the copies done (the page's tests wait on it).
Module['fdSavesCopied'] = 0;
(function () {
  var running = false;
  var again = false;
  Module['fdSyncSaves'] = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('fightdeck: cannot keep the saves in the browser: ' + err);
      if (again) {
        again = false;
        Module['fdSyncSaves']();
        return;
      }
      if (!err) Module['fdSavesCopied']++;
    });
  };
})();
