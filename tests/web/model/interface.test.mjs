// The page's model (build/web/model.wasm) called as the page calls it, but
// with the arguments a mistaken caller would give: every export must refuse
// them with an error report (quorin_failure) instead of trapping or reading
// past a buffer, and the very next good call must still work.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.env.QUORIN_PAGE_DIR ?? path.resolve(here, '../../../build/web');

async function loadModel() {
    const imports = {
        wasi_snapshot_preview1: { proc_exit: (code) => { throw new Error(`proc_exit(${code})`); } },
        env: { emscripten_notify_memory_growth: () => {} },
    };
    const { instance } = await WebAssembly.instantiate(fs.readFileSync(path.join(pageDir, 'model.wasm')), imports);
    const wasm = instance.exports;
    wasm._initialize();
    wasm.quorin_create();
    const words = (at) => new Int32Array(wasm.memory.buffer, at, 11);
    return {
        wasm,
        putBox(text) {
            const at = wasm.quorin_box_text(text.length);
            const units = new Uint16Array(wasm.memory.buffer, at, text.length);
            for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
        },
        putBytes(slot, text) {
            const bytes = new TextEncoder().encode(text);
            new Uint8Array(wasm.memory.buffer).set(bytes, wasm.quorin_bytes(slot, bytes.length));
        },
        // The last call's report, or null when it succeeded.
        failure() {
            const at = wasm.quorin_failure();
            if (at === 0) return null;
            const w = words(at);
            return new TextDecoder().decode(new Uint8Array(wasm.memory.buffer, w[9], w[10]));
        },
        edit(at) {
            const w = words(at);
            return {
                hasText: w[0], start: w[1], end: w[2], anchor: w[3], caret: w[4], selectedEntry: w[5],
                replacement: String.fromCharCode(...new Uint16Array(wasm.memory.buffer, w[9], w[10])),
            };
        },
    };
}

const Q = 'q'.charCodeAt(0);
const FIVE = '5'.charCodeAt(0);
const BACKSPACE = 8;

// name, the call (after whatever buffer it fills), what its report names
const misuses = [
    ['entry past the list',            (m) => m.wasm.quorin_entry(203),                             /entry 203, outside 0 to 202\.$/],
    ['entry before the list',          (m) => m.wasm.quorin_entry(-1),                              /entry -1, outside 0 to 202\.$/],
    ['byte slot past the three',       (m) => m.wasm.quorin_bytes(3, 1),                            /byte slot 3, outside 0 to 2\./],
    ['byte slot before the three',     (m) => m.wasm.quorin_bytes(-1, 1),                           /byte slot -1/],
    ['negative byte length',           (m) => m.wasm.quorin_bytes(0, -5),                           /a length of -5/],
    ['negative box text length',       (m) => m.wasm.quorin_box_text(-1),                           /a length of -1/],
    ['anchor past the box text',       (m) => { m.putBox('12'); return m.wasm.quorin_numeric_key(3, 0, FIVE); },        /anchor 3, outside 0 to 2\./],
    ['caret past the box text',        (m) => { m.putBox('12'); return m.wasm.quorin_numeric_key(0, 3, FIVE); },        /caret 3, outside 0 to 2\./],
    ['negative caret',                 (m) => { m.putBox('ab'); return m.wasm.quorin_material_key(0, -1, -1, 0, Q); },  /caret -1/],
    ['Backspace with the caret beyond the text', (m) => { m.putBox('ab'); return m.wasm.quorin_material_key(5, 5, -1, 0, BACKSPACE); }, /anchor 5/],
    ['a call without its box text',    (m) => { m.putBox('ab'); m.wasm.quorin_numeric_key(0, 0, FIVE); return m.wasm.quorin_numeric_key(2, 2, FIVE); }, /anchor 2, outside 0 to 0\./],
    ['character code beyond a byte',   (m) => { m.putBox(''); return m.wasm.quorin_numeric_key(0, 0, 0x135); },        /character code 309/],
    ['selected entry past the list',   (m) => { m.putBox('x'); return m.wasm.quorin_material_user_edit(0, 1, 203, 0); }, /selected entry 203, outside -1 to 202\./],
    ['NumericMode neither 0 nor 1',    (m) => { m.putBox('3'); return m.wasm.quorin_material_key(1, 1, -1, 2, FIVE); }, /NumericMode 2/],
    ['list choice past the list',      (m) => { m.putBox(''); return m.wasm.quorin_material_choice(0, 0, -1, 0, 203); }, /entry 203/],
    ['Clear Form with the caret beyond the text', (m) => { m.putBox('q'); m.putBytes(0, 'Material'); return m.wasm.quorin_material_clear_form(0, 9, -1, 0); }, /caret 9/],
    ['named key past the table',       (m) => { m.putBox(''); return m.wasm.quorin_typed_character(8, 0, 0, 0); },      /named key 8, outside 0 to 7\./],
    ['letter other than A to Z',       (m) => { m.putBox('a'); return m.wasm.quorin_typed_character(0, 'a'.charCodeAt(0), 1, 0); }, /letter 97, outside 65 to 90\./],
    ['Ctrl flag neither 0 nor 1',      (m) => { m.putBox('a'); return m.wasm.quorin_typed_character(0, 65, 2, 0); },    /Ctrl flag of 2/],
    ['list key past the table',        (m) => m.wasm.quorin_list_key(0, -1, -1, 203, 8, 11, 0, 0),   /list key 11, outside 0 to 10\./],
    ['highlighted row past the list',  (m) => m.wasm.quorin_list_key(1, -1, 203, 203, 8, 2, 0, 0),   /highlighted row 203/],
    ['negative row count',             (m) => m.wasm.quorin_list_key(0, -1, -1, -1, 8, 2, 0, 0),    /a length of -1/],
    ['a page of no rows',              (m) => m.wasm.quorin_list_key(1, -1, 5, 203, 0, 3, 0, 0),     /a page of 0/],
    ['thousands setting flag',         (m) => m.wasm.quorin_set_thousands_separator(2),             /a setting flag of 2/],
    ['Ctrl flag of a clipboard key',   (m) => m.wasm.quorin_material_key_down(67, -1),               /Ctrl flag of -1/],
    ['a box text no string can hold', (m) => m.wasm.quorin_box_text(0x7fffffff),                    /./],
];

// The worked example's first key, on the box's start text wholly selected.
function completesQuartz(model) {
    model.putBox('Material');
    const at = model.wasm.quorin_material_key(0, 8, -1, 0, Q);
    assert.equal(model.failure(), null, 'the good call succeeds');
    assert.deepEqual(model.edit(at), {
        hasText: 1, start: 0, end: 8, anchor: 1, caret: 11, selectedEntry: 142, replacement: 'quartz 2.66',
    });
}

test('every misuse of the interface is refused with a report, and the next good call works', async (t) => {
    const model = await loadModel();
    for (const [name, call, named] of misuses) {
        await t.test(name, () => {
            const answered = call(model);
            // A refused call answers nothing the page could read as a result.
            assert.ok(answered === undefined || answered === 0 || answered === -1, `${name}: answered ${answered}`);
            const report = model.failure();
            assert.match(report ?? '(none)', named);
            completesQuartz(model);
        });
    }
});

test('good calls report no failure, also right after a refused one', async () => {
    const model = await loadModel();
    model.wasm.quorin_entry(500);
    assert.notEqual(model.failure(), null);
    assert.equal(model.wasm.quorin_entry_count(), 203);
    assert.equal(model.failure(), null, 'the count cleared the last failure');
    // The edges of each range are good arguments: the last entry, a caret at
    // the end of the text, the last list key, the third byte slot.
    model.wasm.quorin_entry(202);
    assert.equal(model.failure(), null);
    model.putBox('12');
    const at = model.wasm.quorin_numeric_key(2, 2, FIVE);
    assert.equal(model.failure(), null);
    assert.equal(model.edit(at).replacement, '5');
    model.wasm.quorin_list_key(1, 202, 202, 203, 8, 10, 0, 0);
    assert.equal(model.failure(), null);
    model.putBytes(2, 'quartz');
    assert.equal(model.failure(), null);
    // A calculation's own error is an answer, as before, not a failure.
    model.putBytes(0, '1e308');
    model.putBytes(1, '2');
    const calculated = new Int32Array(model.wasm.memory.buffer, model.wasm.quorin_calculate(142), 11);
    assert.equal(model.failure(), null);
    assert.equal(calculated[8], 3, 'kind Error');
});
