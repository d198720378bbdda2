// What the preferences store accepts from what the browser or the disk hands it: a value in
// IndexedDB, an entry of the localStorage journal, a node build's prefs.json. Anything of the
// browser's profile may have been changed by an extension, a developer tool or another page
// of the origin, so each value is checked before the game reads it: an integer the game's int
// holds, or a byte string within the size cap. Plain functions of their input, shared by
// preferences.pre.js and the store's fuzz run (fuzz/web/store.js).
var preferencesCheck = (function () {
  'use strict';
  // A text the game stores is a theme list or a config at most (the remote reads cap those
  // at 1 MiB); a value far past that is not the game's, and reading it would stall the start.
  var maxTextBytes = 16 << 20;
  var intMin = -2147483648;
  var intMax = 2147483647;

  function isByteString(s) { return typeof s === 'string' && !/[^\x00-\xff]/.test(s); }

  function isInt(v) { return typeof v === 'number' && Number.isInteger(v) && v >= intMin && v <= intMax; }

  // A few words on a value that is not one the game writes, for the line that sets it aside.
  function describe(v) {
    if (v === null) return 'null';
    if (typeof v === 'number') return 'the number ' + String(v) + ', not an integer the game holds';
    if (v instanceof Uint8Array) return 'a text of ' + v.length + ' bytes, over the ' + maxTextBytes + ' the game reads';
    if (typeof v === 'string') return 'a string, not bytes';
    return 'a value of type ' + (Array.isArray(v) ? 'array' : typeof v);
  }

  // '' when `v` is a value the game writes, else what it is instead.
  function valueProblem(v) {
    if (isInt(v)) return '';
    if (v instanceof Uint8Array && v.length <= maxTextBytes) return '';
    return describe(v);
  }

  // '' when `key` is a record key the store writes: [directory, key], the key bytes.
  function keyProblem(key) {
    if (!Array.isArray(key) || key.length !== 2) return 'its key is not a [folder, key] pair';
    if (typeof key[0] !== 'string') return 'its folder is not a string';
    if (!isByteString(key[1])) return 'its key is not a byte string';
    return '';
  }

  // A key or a name for a log line: printable ASCII as is, anything else as \xNN or \uNNNN,
  // cut at 200 characters, so a line stays one line.
  function printable(text) {
    var s = String(text);
    var out = '';
    for (var i = 0; i < s.length && i < 200; ++i) {
      var c = s.charCodeAt(i);
      if (c >= 0x20 && c < 0x7f && c !== 0x5c) out += s[i];
      else if (c < 0x100) out += '\\x' + c.toString(16).padStart(2, '0');
      else out += '\\u' + c.toString(16).padStart(4, '0');
    }
    return s.length > 200 ? out + '...' : out;
  }

  // A Uint8Array's bytes as a string, one char per byte: in slices, since an argument list
  // as long as a theme list would overflow the stack.
  function byteString(bytes) {
    var out = '';
    for (var i = 0; i < bytes.length; i += 8192) out += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return out;
  }

  function bytesOf(text) { return Uint8Array.from(text, function (c) { return c.charCodeAt(0); }); }

  // A journal entry's text: {write: [directory, key, value]} or {problem}.
  // An entry is JSON [directory, key, 'i', integer] or [directory, key, 't', byte string].
  function journalEntry(text) {
    var w;
    try {
      w = JSON.parse(text);
    } catch (e) {
      return {problem: 'not JSON'};
    }
    if (!Array.isArray(w) || w.length !== 4) return {problem: 'not a [folder, key, kind, value] entry'};
    var problem = keyProblem([w[0], w[1]]);
    if (problem) return {problem: problem};
    if (w[2] === 'i' && isInt(w[3])) return {write: [w[0], w[1], w[3]]};
    if (w[2] === 't' && isByteString(w[3]) && w[3].length <= maxTextBytes) return {write: [w[0], w[1], bytesOf(w[3])]};
    if (w[2] === 'i') return {problem: 'its value is ' + describe(w[3])};
    if (w[2] === 't' && isByteString(w[3])) return {problem: 'its text is over the ' + maxTextBytes + ' bytes the game reads'};
    if (w[2] === 't') return {problem: 'its text is not a byte string'};
    return {problem: 'its kind is not one the game writes'};
  }

  // A prefs.json's text: a Map(key -> number | Uint8Array); throws an Error saying what is
  // wrong. The file lists [key, value] pairs: a number is an integer, a string a text's
  // bytes, one char per byte.
  function parseFile(text) {
    var pairs = JSON.parse(text);
    if (!Array.isArray(pairs)) throw new Error('not a list of values');
    var t = new Map();
    pairs.forEach(function (pair, i) {
      var bad = function (what) { throw new Error('value ' + (i + 1) + ' ' + what); };
      if (!Array.isArray(pair) || pair.length !== 2) bad('is not a [key, value] pair');
      var key = pair[0];
      var value = pair[1];
      if (!isByteString(key)) bad('has no byte-string key');
      if (typeof value === 'number') {
        if (!isInt(value)) bad('is a number outside int');
        t.set(key, value);
      } else if (isByteString(value) && value.length <= maxTextBytes) {
        t.set(key, bytesOf(value));
      } else {
        bad('is neither an integer nor a byte string');
      }
    });
    return t;
  }

  // The text parseFile reads back: non-ASCII bytes as \u00XX escapes, so the file is ASCII.
  function serialiseFile(t) {
    var pairs = [];
    t.forEach(function (value, key) {
      pairs.push([key, typeof value === 'number' ? value : byteString(value)]);
    });
    return JSON.stringify(pairs).replace(/[\u0080-\u00ff]/g, function (c) {
      return '\\u00' + c.charCodeAt(0).toString(16);
    }) + '\n';
  }

  return {maxTextBytes: maxTextBytes, valueProblem: valueProblem, keyProblem: keyProblem, journalEntry: journalEntry,
          parseFile: parseFile, serialiseFile: serialiseFile, printable: printable, byteString: byteString};
})();
