#!/usr/bin/env node
// Fuzz run of the browser store's loading: what preferences.pre.js takes from the journal in
// localStorage (texts anyone on the origin may have written) and from IndexedDB (values of
// any kind the structured clone holds). Seeds: fuzz/corpus/web_journal/.
//   node fuzz/web/browser_store.js      (QUORBEL_FUZZ_RUNS=N for a longer run)
'use strict';

const {fc, check, corpus, mutated, readable, byteString, storedValue, run, context} = require('./StoreChecks');

// The key of a record as the store writes it, or anything at all.
const anyKey = fc.oneof(fc.tuple(fc.string(), byteString), fc.anything(), fc.tuple(fc.anything(), fc.anything()));

// Values a profile can hold: anything fast-check makes, typed arrays, numbers at the edges.
const anyValue = fc.oneof(fc.anything({withTypedArray: true, withMap: true, withSet: true, withDate: true}),
                          fc.double(), fc.constantFrom(2 ** 31, -(2 ** 31) - 1, 1.5, NaN, Infinity, -0, null),
                          storedValue, fc.uint8Array().map(a => new context.Uint8Array(a)));

run('browser store', [
  ['a journal entry is one write the game can read, or refused with a reason', fc.property(mutated(corpus('web_journal')), text => {
    const found = check.journalEntry(text);
    if (Boolean(found.write) === Boolean(found.problem)) return false;
    if (found.problem) return typeof found.problem === 'string' && found.problem.length > 0;
    const [dir, key, value] = found.write;
    return typeof dir === 'string' && check.keyProblem([dir, key]) === '' && readable(value);
  })],
  ['an entry the store journals reads back as the write it was', fc.property(fc.string(), byteString, storedValue, (dir, key, value) => {
    const text = JSON.stringify([dir, key, typeof value === 'number' ? 'i' : 't',
                                 typeof value === 'number' ? value : check.byteString(value)]);
    const found = check.journalEntry(text);
    if (!found.write || found.write[0] !== dir || found.write[1] !== key) return false;
    const back = found.write[2];
    return typeof value === 'number' ? back === value : check.byteString(back) === check.byteString(value);
  })],
  ['a stored value is taken exactly when the game can read it', fc.property(anyValue, value => {
    const problem = check.valueProblem(value);
    return typeof problem === 'string' && (problem === '') === readable(value);
  })],
  ['a record key is taken only as [folder, byte-string key]', fc.property(anyKey, key => {
    const problem = check.keyProblem(key);
    const good = Array.isArray(key) && key.length === 2 && typeof key[0] === 'string' && typeof key[1] === 'string' &&
                 !/[^\x00-\xff]/.test(key[1]);
    return typeof problem === 'string' && (problem === '') === good;
  })],
  ['a key in a log line is one line of printable text', fc.property(fc.string({unit: 'binary'}), text => {
    const shown = check.printable(text);
    return !/[^\x20-\x7e]/.test(shown) && shown.length <= 200 * 6 + 3;
  })],
], 20000);
