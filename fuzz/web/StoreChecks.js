// What the browser build's store fuzz runs share: the store's own checks
// (src/platform/store/web/preferences-check.js, loaded as the game loads it), fast-check from
// the build's node modules, the seed corpus and its mutations, and the run itself.
'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');

const root = path.resolve(__dirname, '../..');
const fc = require(path.join(root, 'build/web/node/node_modules/fast-check'));

const context = {Uint8Array, Map, JSON, Number, String, Array, Error};
vm.createContext(context);
vm.runInContext(fs.readFileSync(path.join(root, 'src/platform/store/web/preferences-check.js'), 'latin1') +
                '\nthis.preferencesCheck = preferencesCheck;', context);
const check = context.preferencesCheck;

/// The texts of fuzz/corpus/<name>/, as latin-1 strings (one char per byte).
function corpus(name) {
  const dir = path.join(root, 'fuzz/corpus', name);
  return fs.readdirSync(dir).sort().map(f => fs.readFileSync(path.join(dir, f), 'latin1'));
}

/// A seed text with a few bytes cut, replaced or put in, or one drawn from scratch.
function mutated(seeds) {
  const edit = fc.tuple(fc.nat(), fc.nat({max: 8}), fc.oneof(fc.string({unit: 'binary', maxLength: 8}),
                                                           fc.constantFrom('"', ',', '[', ']', '1e400', '-0', 'null',
                                                                           '2147483648', '\\u0000', '\\ud800', '{}')));
  const edited = fc.tuple(fc.constantFrom(...seeds), fc.array(edit, {maxLength: 4})).map(([seed, edits]) => {
    let text = seed;
    for (const [at, cut, put] of edits) {
      const i = text.length ? at % (text.length + 1) : 0;
      text = text.slice(0, i) + put + text.slice(i + cut);
    }
    return text;
  });
  return fc.oneof(edited, fc.string({unit: 'binary', maxLength: 200}), fc.json());
}

/// Whether `v` is a value the game may read: an int, or bytes within the cap.
function readable(v) {
  return (Number.isInteger(v) && v >= -2147483648 && v <= 2147483647) ||
         (v instanceof context.Uint8Array && v.length <= check.maxTextBytes);
}

const byteString = fc.string({unit: fc.integer({min: 0, max: 255}).map(c => String.fromCharCode(c)), maxLength: 40});
const storedValue = fc.oneof(fc.integer({min: -2147483648, max: 2147483647}),
                             fc.uint8Array({maxLength: 64}).map(a => new context.Uint8Array(a)));

/// Runs each [name, property] for QUORBEL_FUZZ_RUNS inputs (default `runs`); prints one line
/// each and exits with the number that failed (fast-check names the failing input and its seed).
function run(title, properties, runs) {
  const numRuns = Number(process.env.QUORBEL_FUZZ_RUNS) || runs;
  let failed = 0;
  for (const [name, property] of properties) {
    const started = Date.now();
    try {
      fc.assert(property, {numRuns});
      console.log(`ok   ${title}: ${name} (${numRuns} inputs, ${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL ${title}: ${name}: ${e.message}`);
    }
  }
  process.exit(failed);
}

module.exports = {fc, check, corpus, mutated, readable, byteString, storedValue, run, context};
