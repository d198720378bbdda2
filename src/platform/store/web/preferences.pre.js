// The browser side of the preferences store, run before main(): opens the IndexedDB database,
// takes the origin's Web Lock (one running game per browser profile: a second tab finds it
// taken) and loads every stored value into memory, so reads stay synchronous as on the
// desktop. Writes go through Module.preferences.put, one IndexedDB transaction each.
//
// Records are keyed [directory, key]; keys and texts are bytes, kept as latin-1 strings
// (one char per byte, so the byte order sorts them) and Uint8Arrays.
//
// A transaction can only commit once the game's frame has returned to the browser, and a page
// that goes away (reload, close, navigation) aborts the ones still open. So every write is
// also journalled in localStorage, synchronously, until its transaction completes; the next
// start writes what the journal still holds. localStorage alone is not enough either: a
// killed browser loses its last seconds of it, which by then IndexedDB has committed.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var prefs = {
    db: null,
    values: new Map(),   // directory -> Map(key -> number | Uint8Array)
    lockHeld: false,
    opened: new Set(),   // directories a store in this page has open
    failedWrite: null,   // {directory, key, value} the browser refused after put() returned
    fault: 0,            // test seam: 1 full, 2 read-only
    unavailable: '',     // why there is no database at all
  };
  Module.preferences = prefs;

  prefs.table = function (directory) {
    var t = prefs.values.get(directory);
    if (!t) { t = new Map(); prefs.values.set(directory, t); }
    return t;
  };
  // Everything was loaded before main(): opening a directory has nothing left to do. The
  // database is shown row by row by the browser's developer tools, not dumped.
  prefs.open = function () { return ''; };
  prefs.peek = function () { return {error: "the browser's store is shown by the browser's developer tools"}; };

  // The writes of one frame go into one transaction, which the browser commits as soon as the
  // frame returns to it. Relaxed durability is the desktop store's rule: committed to the
  // operating system, so a killed browser keeps it; only a power cut may lose the last ones.
  // A refusal known at once returns its reason; one the browser reports later is kept and
  // written again with the next write.
  prefs.put = function (directory, key, value) {
    if (prefs.fault === 1) return 'the disk is full';
    if (prefs.fault === 2) return 'the store is read-only';
    if (!prefs.db) return prefs.unavailable || 'no database';
    var entry = journal(directory, key, value);
    try {
      var tx = frameTransaction();
      if (prefs.failedWrite) tx.objectStore('values').put(prefs.failedWrite[2], [prefs.failedWrite[0], prefs.failedWrite[1]]);
      tx.objectStore('values').put(value, [directory, key]);
      if (entry) tx.journal.push(entry);
      tx.last = [directory, key, value];
    } catch (e) {
      if (entry) localStorage.removeItem(entry);
      return String(e && e.message || e);
    }
    prefs.failedWrite = null;
    prefs.table(directory).set(key, value);
    return '';
  };

  // Several writes that stand or fall together: their own transaction, aborted when any put
  // is refused, so the database holds all of them or none. writes: [[directory, key, value]].
  prefs.putAll = function (writes) {
    if (prefs.fault === 1) return 'the disk is full';
    if (prefs.fault === 2) return 'the store is read-only';
    if (!prefs.db) return prefs.unavailable || 'no database';
    var entries = writes.map(function (w) { return journal(w[0], w[1], w[2]); });
    var forget = function () { entries.forEach(function (e) { if (e) localStorage.removeItem(e); }); };
    var tx;
    try {
      tx = prefs.db.transaction('values', 'readwrite', {durability: 'relaxed'});
      writes.forEach(function (w) { tx.objectStore('values').put(w[2], [w[0], w[1]]); });
    } catch (e) {
      if (tx) try { tx.abort(); } catch (ignored) {}
      forget();
      return String(e && e.message || e);
    }
    tx.oncomplete = forget;
    writes.forEach(function (w) { prefs.table(w[0]).set(w[1], w[2]); });
    return '';
  };

  // The transaction of the running frame, made by its first write.
  var current = null;
  function frameTransaction() {
    if (current) return current;
    var tx = prefs.db.transaction('values', 'readwrite', {durability: 'relaxed'});
    tx.journal = [];
    tx.oncomplete = function () { tx.journal.forEach(function (name) { localStorage.removeItem(name); }); };
    tx.onabort = tx.onerror = function (event) {
      if (event) event.preventDefault();
      prefs.failedWrite = tx.last;
    };
    current = tx;
    // Still within the frame's task, before the browser commits it.
    queueMicrotask(function () { current = null; });
    return tx;
  }

  var journalPrefix = 'preferences-journal:';
  var journalCount = 0;

  // Names sort in write order, across starts too.
  function journal(directory, key, value) {
    var name = journalPrefix + String(Date.now()).padStart(15, '0') + ':' + String(journalCount++).padStart(9, '0');
    var text = typeof value === 'number' ? value : String.fromCharCode.apply(null, value);
    try {
      localStorage.setItem(name, JSON.stringify([directory, key, typeof value === 'number' ? 'i' : 't', text]));
      return name;
    } catch (e) {
      return null;  // no localStorage (or full): the transaction alone carries the write
    }
  }

  // Writes a previous page left in the journal, oldest first, over what IndexedDB holds.
  function replayJournal(db) {
    var names = [];
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var name = localStorage.key(i);
        if (name.indexOf(journalPrefix) === 0) names.push(name);
      }
    } catch (e) {
      return Promise.resolve();
    }
    if (!names.length) return Promise.resolve();
    names.sort();
    return new Promise(function (resolve, reject) {
      var tx = db.transaction('values', 'readwrite', {durability: 'relaxed'});
      var store = tx.objectStore('values');
      names.forEach(function (name) {
        var w = JSON.parse(localStorage.getItem(name));
        var value = w[2] === 'i' ? w[3] : Uint8Array.from(w[3], function (c) { return c.charCodeAt(0); });
        store.put(value, [w[0], w[1]]);
        prefs.table(w[0]).set(w[1], value);
      });
      tx.oncomplete = function () {
        names.forEach(function (name) { localStorage.removeItem(name); });
        resolve();
      };
      tx.onabort = tx.onerror = function () { reject(tx.error); };
    });
  }

  function openDatabase() {
    return new Promise(function (resolve, reject) {
      var request = indexedDB.open('preferences', 1);
      request.onupgradeneeded = function () { request.result.createObjectStore('values'); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
      request.onblocked = function () { reject(new Error('the database is blocked by another page')); };
    });
  }

  function loadAll(db) {
    return new Promise(function (resolve, reject) {
      var tx = db.transaction('values', 'readonly');
      var request = tx.objectStore('values').openCursor();
      request.onsuccess = function () {
        var cursor = request.result;
        if (!cursor) return resolve();
        prefs.table(cursor.key[0]).set(cursor.key[1], cursor.value);
        cursor.continue();
      };
      request.onerror = function () { reject(request.error); };
    });
  }

  // Resolves with whether this page holds the lock; the lock is kept until the page goes.
  function takeLock() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise(function (resolve) {
      navigator.locks.request('preferences', {ifAvailable: true}, function (lock) {
        resolve(lock !== null);
        return lock ? new Promise(function () {}) : undefined;
      });
    });
  }

  if (ENVIRONMENT_IS_NODE) return nodeFiles(prefs);
  addRunDependency('preferences');
  takeLock().then(function (held) {
    prefs.lockHeld = held;
    // A second tab doesn't touch the database at all: it is refused as soon as it opens.
    if (!held) return;
    return openDatabase().then(function (db) {
      prefs.db = db;
      return loadAll(db).then(function () { return replayJournal(db); });
    });
  }).catch(function (e) {
    prefs.unavailable = String(e && e.message || e);
  }).then(function () {
    removeRunDependency('preferences');
  });
});


// Under node (the headless game built for tests and tools, on the real file system) there is
// no IndexedDB: a directory's values live in its prefs.json, read when a store opens it and
// written whole after every change: to a new file, flushed to the disk, then renamed over the
// old one, so a killed process or a power cut leaves the old values or the new ones, never a
// torn file. A write the file system refuses leaves the values in memory as they were, as a
// refused SQLite transaction does, and reaches the preferences' retry path. A file that is not
// a store this game wrote is moved aside, never overwritten. One game process per directory is
// the caller's business here: node has no file locks.
function nodeFiles(prefs) {
  var fs = require('fs');
  var path = require('path');
  var fileName = 'prefs.json';
  prefs.lockHeld = true;
  var fileOf = function (directory) { return path.join(directory, fileName); };
  var why = function (e) { return String(e && e.message || e); };

  // The file lists [key, value] pairs: a number is an integer, a string a text's bytes, one
  // char per byte. Non-ASCII bytes are written as \u00XX escapes, so the file is plain ASCII.
  function parse(text) {
    var pairs = JSON.parse(text);
    if (!Array.isArray(pairs)) throw new Error('not a list of values');
    var t = new Map();
    pairs.forEach(function (pair, i) {
      var bad = function (what) { throw new Error('value ' + (i + 1) + ' ' + what); };
      if (!Array.isArray(pair) || pair.length !== 2) bad('is not a [key, value] pair');
      var key = pair[0];
      var value = pair[1];
      if (typeof key !== 'string' || /[^\x00-\xff]/.test(key)) bad('has no byte-string key');
      if (typeof value === 'number') {
        if (value !== (value | 0)) bad('is a number outside int');
        t.set(key, value);
      } else if (typeof value === 'string' && !/[^\x00-\xff]/.test(value)) {
        t.set(key, Uint8Array.from(value, function (c) { return c.charCodeAt(0); }));
      } else {
        bad('is neither an integer nor a byte string');
      }
    });
    return t;
  }

  function serialise(t) {
    var pairs = [];
    t.forEach(function (value, key) {
      pairs.push([key, typeof value === 'number' ? value : String.fromCharCode.apply(null, value)]);
    });
    return JSON.stringify(pairs).replace(/[\u0080-\u00ff]/g, function (c) {
      return '\\u00' + c.charCodeAt(0).toString(16);
    }) + '\n';
  }

  // {table}, {none} when nothing was stored yet, {corrupt: reason}; throws when unreadable.
  function read(directory) {
    var text;
    try {
      text = fs.readFileSync(fileOf(directory), 'latin1');
    } catch (e) {
      if (e.code === 'ENOENT') return {none: true};
      throw e;
    }
    try {
      return {table: parse(text)};
    } catch (e) {
      return {corrupt: why(e)};
    }
  }

  // prefs.json.corrupt-<UTC time>[-n], a name nothing has yet: the link fails on one that exists.
  function moveAside(file, reason) {
    var stamp = new Date().toISOString().replace(/[-:]|\.\d+/g, '');
    for (var n = 1; ; ++n) {
      var target = file + '.corrupt-' + stamp + (n > 1 ? '-' + n : '');
      try {
        fs.linkSync(file, target);
      } catch (e) {
        if (e.code === 'EEXIST' && n < 10000) continue;
        throw new Error('could not move the invalid store ' + file + ' (' + reason + ') aside: ' + why(e));
      }
      fs.unlinkSync(file);
      return 'the game\'s data file ' + file + ' was not a valid store (' + reason + '); moved it to ' + target +
             ' and started a fresh store';
    }
  }

  // Loads `directory`'s values for a store opening it: '' or 'log:<line>' when it may be
  // used (the line to log), 'error:<reason>' when not.
  prefs.open = function (directory) {
    var logged = '';
    try {
      fs.mkdirSync(directory, {recursive: true});
      // A killed game's unfinished new file: the old file is still the store.
      fs.readdirSync(directory).forEach(function (name) {
        if (name.indexOf(fileName + '.new-') === 0) fs.unlinkSync(path.join(directory, name));
      });
      var found = read(directory);
      if (found.corrupt) {
        logged = 'log:' + moveAside(fileOf(directory), found.corrupt);
        found = {none: true};
      }
      prefs.values.set(directory, found.table || new Map());
    } catch (e) {
      return 'error:could not use the game\'s data in ' + directory + ': ' + why(e);
    }
    return logged;
  };

  // The stored rows as they are on disk, touching nothing: {rows}, {none}, or {error}.
  prefs.peek = function (directory) {
    try {
      var found = read(directory);
      if (found.none) return found;
      if (found.corrupt) return {error: fileOf(directory) + ': not a Quorbel store (' + found.corrupt + ')'};
      return {rows: found.table};
    } catch (e) {
      return {error: fileOf(directory) + ': ' + why(e)};
    }
  };

  function save(directory, t) {
    var file = fileOf(directory);
    var temporary = file + '.new-' + process.pid;
    try {
      var fd = fs.openSync(temporary, 'w');
      try {
        fs.writeSync(fd, serialise(t), null, 'latin1');
        fs.fsyncSync(fd);
      } finally {
        fs.closeSync(fd);
      }
      fs.renameSync(temporary, file);
    } catch (e) {
      try { fs.unlinkSync(temporary); } catch (ignored) {}
      throw e;
    }
  }

  prefs.putAll = function (writes) {
    if (prefs.fault === 1) return 'the disk is full';
    if (prefs.fault === 2) return 'the store is read-only';
    var changed = new Map();
    writes.forEach(function (w) {
      if (!changed.has(w[0])) changed.set(w[0], new Map(prefs.table(w[0])));
      changed.get(w[0]).set(w[1], w[2]);
    });
    try {
      changed.forEach(function (t, directory) { save(directory, t); });
    } catch (e) {
      return why(e);
    }
    changed.forEach(function (t, directory) { prefs.values.set(directory, t); });
    return '';
  };
  prefs.put = function (directory, key, value) { return prefs.putAll([[directory, key, value]]); };

  // The environment is the process's, so QUORBEL_* and HOME reach getenv() as on the desktop.
  Object.keys(process.env).forEach(function (name) { ENV[name] = process.env[name]; });
}
