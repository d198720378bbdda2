#!/usr/bin/env node
// Fuzz run of the node build's store file (prefs.json): any text is a table of values the
// game can read or an error saying why not, and every table the store writes reads back as
// it was. Seeds: fuzz/corpus/web_prefs_json/.
//   node fuzz/web/node_store.js      (QUORBEL_FUZZ_RUNS=N for a longer run)
'use strict';

const {fc, check, corpus, mutated, readable, byteString, storedValue, run, context} = require('./StoreChecks');

function sameTables(a, b) {
  if (a.size !== b.size) return false;
  for (const [key, value] of a) {
    if (!b.has(key)) return false;
    const other = b.get(key);
    if (typeof value === 'number' ? other !== value : check.byteString(value) !== check.byteString(other)) return false;
  }
  return true;
}

run('node store', [
  ['a file is a table the game can read, or an error', fc.property(mutated(corpus('web_prefs_json')), text => {
    let table;
    try {
      table = check.parseFile(text);
    } catch (e) {
      return e instanceof context.Error && typeof e.message === 'string' && e.message.length > 0;
    }
    for (const [key, value] of table) {
      if (check.keyProblem(['', key]) !== '' || !readable(value)) return false;
    }
    // What is read is written back the same, as plain ASCII.
    const written = check.serialiseFile(table);
    return !/[^\x00-\x7f]/.test(written) && sameTables(check.parseFile(written), table);
  })],
  ['every table the store writes reads back as it was', fc.property(
      fc.array(fc.tuple(byteString, storedValue), {maxLength: 20}), pairs => {
    const table = new context.Map(pairs);
    const written = check.serialiseFile(table);
    return !/[^\x00-\x7f]/.test(written) && sameTables(check.parseFile(written), table);
  })],
], 20000);
