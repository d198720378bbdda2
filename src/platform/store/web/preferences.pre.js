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
    notes: [],           // lines for the game's log: values set aside while loading
    pending: 0,          // transactions handed to the browser and not yet complete
    waiting: [],         // callbacks for when they are (whenWritten)
  };
  var check = preferencesCheck;
  Module.preferences = prefs;

  prefs.table = function (directory) {
    var t = prefs.values.get(directory);
    if (!t) { t = new Map(); prefs.values.set(directory, t); }
    return t;
  };
  // Everything was loaded before main(): opening a directory has nothing left to do but say
  // what loading set aside (once). The database is shown row by row by the browser's
  // developer tools, not dumped.
  prefs.open = function () { return takeNotes(); };
  function takeNotes() {
    var said = prefs.notes.length ? 'log:' + prefs.notes.join('\n') : '';
    prefs.notes = [];
    return said;
  }

  // Calls `done` once every write handed to the browser so far is committed (at once when
  // none is pending): what the page shows as printed is then stored, as on the desktop,
  // where a printed total is in the file.
  prefs.whenWritten = function (done) {
    if (prefs.pending === 0 && !current) return done();
    prefs.waiting.push(done);
  };
  function begun(tx) {
    ++prefs.pending;
    var ended = function () {
      if (--prefs.pending > 0 || current) return;
      var waiting = prefs.waiting;
      prefs.waiting = [];
      waiting.forEach(function (done) { done(); });
    };
    tx.addEventListener('complete', ended);
    tx.addEventListener('abort', ended);
  }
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
      begun(tx);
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
    begun(tx);
    // Still within the frame's task, before the browser commits it.
    queueMicrotask(function () { current = null; });
    return tx;
  }

  var journalPrefix = 'preferences-journal:';
  var journalCount = 0;

  // Names sort in write order, across starts too.
  function journal(directory, key, value) {
    var name = journalPrefix + String(Date.now()).padStart(15, '0') + ':' + String(journalCount++).padStart(9, '0');
    var text = typeof value === 'number' ? value : check.byteString(value);
    try {
      localStorage.setItem(name, JSON.stringify([directory, key, typeof value === 'number' ? 'i' : 't', text]));
      return name;
    } catch (e) {
      return null;  // no localStorage (or full): the transaction alone carries the write
    }
  }

  // An entry that is not one this store wrote (not JSON, the wrong shape, a number the game's
  // int can't hold) is moved to this prefix, kept for whoever wants to look at it, and said.
  var asidePrefix = 'preferences-journal-set-aside:';

  function setJournalEntryAside(name, text, problem) {
    var aside = asidePrefix + name.slice(journalPrefix.length);
    try {
      localStorage.setItem(aside, text);
      localStorage.removeItem(name);
      prefs.notes.push('the browser\'s storage held a journal entry ' + check.printable(name) + ' the game did not write (' +
                       problem + '); kept it as ' + check.printable(aside) + ' and left it out');
    } catch (e) {
      prefs.notes.push('the browser\'s storage held a journal entry ' + check.printable(name) + ' the game did not write (' +
                       problem + '); left it out, where it is');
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
    var replayed = [];
    var writes = [];
    names.forEach(function (name) {
      var text = localStorage.getItem(name);
      var found = text === null ? {problem: 'gone'} : check.journalEntry(text);
      if (found.write) {
        replayed.push(name);
        writes.push(found.write);
      } else if (text !== null) {
        setJournalEntryAside(name, text, found.problem);
      }
    });
    if (!writes.length) return Promise.resolve();
    return new Promise(function (resolve, reject) {
      var tx = db.transaction('values', 'readwrite', {durability: 'relaxed'});
      var store = tx.objectStore('values');
      writes.forEach(function (w) {
        store.put(w[2], [w[0], w[1]]);
        prefs.table(w[0]).set(w[1], w[2]);
      });
      tx.oncomplete = function () {
        replayed.forEach(function (name) { localStorage.removeItem(name); });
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

  // A value the store did not write (a null, an object, a number outside the game's int, a
  // text past the cap, a key of another shape) is moved under this folder name with the time,
  // never overwritten by the game's next write and never read by it, and said once.
  var asideFolder = 'set-aside:';

  // Loads every value the game may read; resolves with the records to set aside.
  function loadAll(db) {
    return new Promise(function (resolve, reject) {
      var tx = db.transaction('values', 'readonly');
      var request = tx.objectStore('values').openCursor();
      var strange = [];
      request.onsuccess = function () {
        var cursor = request.result;
        if (!cursor) return resolve(strange);
        var key = cursor.key;
        if (Array.isArray(key) && typeof key[0] === 'string' && key[0].indexOf(asideFolder) === 0) return cursor.continue();
        var problem = check.keyProblem(key) || check.valueProblem(cursor.value);
        if (problem) strange.push({key: key, value: cursor.value, problem: problem});
        else prefs.table(key[0]).set(key[1], cursor.value);
        cursor.continue();
      };
      request.onerror = function () { reject(request.error); };
    });
  }

  function keyText(key) {
    try {
      return Array.isArray(key) && key.length === 2 && typeof key[1] === 'string' ? key[1] : JSON.stringify(key);
    } catch (e) {
      return String(key);
    }
  }

  // Moves each strange record under the set-aside folder, in one transaction.
  function setAside(db, strange) {
    if (!strange.length) return Promise.resolve();
    var folder = asideFolder + new Date().toISOString();
    return new Promise(function (resolve, reject) {
      var tx = db.transaction('values', 'readwrite', {durability: 'relaxed'});
      var store = tx.objectStore('values');
      strange.forEach(function (r, i) {
        store.put(r.value, [folder, String(i) + ':' + keyText(r.key)]);
        store.delete(r.key);
      });
      tx.oncomplete = function () {
        strange.forEach(function (r) {
          prefs.notes.push('the browser\'s storage held a value ' + check.printable(keyText(r.key)) +
                           ' the game did not write (' + r.problem + '); kept it under ' + check.printable(folder) +
                           ' and started that value afresh');
        });
        resolve();
      };
      // Left where it is, unread: the game starts all the same, and says so.
      tx.onabort = tx.onerror = function (event) {
        if (event) event.preventDefault();
        strange.forEach(function (r) {
          prefs.notes.push('the browser\'s storage held a value ' + check.printable(keyText(r.key)) +
                           ' the game did not write (' + r.problem + '); could not set it aside (' +
                           String(tx.error && tx.error.message || tx.error) + '), so it is left out');
        });
        resolve();
      };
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
      return loadAll(db).then(function (strange) { return setAside(db, strange); })
                        .then(function () { return replayJournal(db); });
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
// a store this game wrote is moved aside, never overwritten. Only a regular file is read, and
// within a cap: a folder, a device or a FIFO in its place is refused in one line and left
// alone. A prefs.json that is a link stays one. One game process per directory is the
// caller's business here: node has no file locks.
function nodeFiles(prefs) {
  var fs = require('fs');
  var path = require('path');
  var check = preferencesCheck;
  var fileName = 'prefs.json';
  // The file holds what the game stores: a few texts and numbers. Past this it is not the
  // game's, and is refused rather than read into memory.
  var maxFileBytes = 2 * check.maxTextBytes + (1 << 20);
  prefs.lockHeld = true;
  var fileOf = function (directory) { return path.join(directory, fileName); };
  var why = function (e) { return String(e && e.message || e); };

  function kindOf(stat) {
    if (stat.isFile()) return 'a regular file';
    if (stat.isDirectory()) return 'a folder';
    if (stat.isCharacterDevice()) return 'a character device';
    if (stat.isBlockDevice()) return 'a block device';
    if (stat.isFIFO()) return 'a FIFO';
    if (stat.isSocket()) return 'a socket';
    return 'a file of an unknown kind';
  }

  // The text of a regular file, read within the cap: {text} or {tooLarge}. Opened without
  // blocking (a FIFO would wait in open() for a writer for ever) and judged on what was
  // opened, so a link to a device is refused, not read without end. Throws with the reason.
  function readRegular(file) {
    var fd = fs.openSync(file, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK | fs.constants.O_NOCTTY);
    try {
      var stat = fs.fstatSync(fd);
      if (!stat.isFile()) throw new Error(file + ' is ' + kindOf(stat) + ', not the game\'s store');
      if (stat.size > maxFileBytes) return {tooLarge: true};
      var chunks = [];
      var total = 0;
      var chunk = Buffer.alloc(65536);
      for (;;) {
        var n = fs.readSync(fd, chunk, 0, chunk.length, null);
        if (n === 0) break;
        total += n;
        if (total > maxFileBytes) return {tooLarge: true};
        chunks.push(Buffer.from(chunk.subarray(0, n)));
      }
      return {text: Buffer.concat(chunks).toString('latin1')};
    } finally {
      fs.closeSync(fd);
    }
  }

  // {table}, {none} when nothing was stored yet, {corrupt: reason}; throws when unreadable
  // or not a regular file (a folder, a device or a FIFO is never moved aside: it is not a
  // store gone wrong but something else in its place).
  function read(directory) {
    var found;
    try {
      found = readRegular(fileOf(directory));
    } catch (e) {
      if (e.code === 'ENOENT') return {none: true};
      throw e;
    }
    if (found.tooLarge) return {corrupt: 'larger than ' + maxFileBytes + ' bytes'};
    try {
      return {table: check.parseFile(found.text)};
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

  // The file a write replaces: prefs.json itself, or the file it links to. A player's link
  // (the store kept on another disk, in a synced folder) stays a link, as it does for the
  // desktop's SQLite file: the new file is made beside its target and renamed over that.
  function fileTarget(directory) {
    var file = fileOf(directory);
    var link;
    try {
      link = fs.readlinkSync(file);
    } catch (e) {
      return file;  // no file yet, or not a link
    }
    try {
      return fs.realpathSync(file);
    } catch (e) {
      return path.resolve(directory, link);  // a dangling link: the store is made where it names
    }
  }

  // Loads `directory`'s values for a store opening it: '' or 'log:<line>' when it may be
  // used (the line to log), 'error:<reason>' when not.
  prefs.open = function (directory) {
    var logged = '';
    try {
      fs.mkdirSync(directory, {recursive: true});
      // A killed game's unfinished new file: the old file is still the store.
      var target = fileTarget(directory);
      var home = path.dirname(target);
      fs.readdirSync(home).forEach(function (name) {
        if (name.indexOf(path.basename(target) + '.new-') === 0) fs.unlinkSync(path.join(home, name));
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
      var stat = fs.statSync(directory, {throwIfNoEntry: false});
      if (stat && !stat.isDirectory()) return {error: directory + ' is ' + kindOf(stat) + ', not a folder of the game\'s data'};
      var found = read(directory);
      if (found.none) return found;
      if (found.corrupt) return {error: fileOf(directory) + ': not a Quorbel store (' + found.corrupt + ')'};
      return {rows: found.table};
    } catch (e) {
      return {error: e.code ? fileOf(directory) + ': ' + why(e) : why(e)};
    }
  };

  function save(directory, t) {
    var file = fileTarget(directory);
    var temporary = file + '.new-' + process.pid;
    try {
      var fd = fs.openSync(temporary, 'w');
      try {
        fs.writeSync(fd, check.serialiseFile(t), null, 'latin1');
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
  // Every write is on the disk when put returns.
  prefs.whenWritten = function (done) { done(); };

  // The environment is the process's, so QUORBEL_* and HOME reach getenv() as on the desktop.
  Object.keys(process.env).forEach(function (name) { ENV[name] = process.env[name]; });
}
