// The page's model (build/web/model.wasm) called as the page calls it, with
// model_interface.js, the page's side of the interface that the build writes
// from web/model_interface.h:
//   - the written numbers and readers are the model's: every enumerator
//     reaches the model as the enumerator it names, and every answer reads
//     back the words the model wrote;
//   - a call reads the texts its arguments name, and nothing left over;
//   - a mistaken caller's arguments are refused with an error report
//     (quorin_failure) instead of trapping or reading past a text, and the
//     very next good call still works.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.env.QUORIN_PAGE_DIR ?? path.resolve(here, '../../../build/web');
const moduleDir = process.env.QUORIN_MODULE_DIR ?? path.resolve(here, '../../../build/web-build/page-modules');
const {
    CalculationKind, ClipboardCommand, ListAct, ListKey, NamedKey, readCalculationAnswer, readEditAnswer,
    readListAnswer, readTextAnswer,
} = await import(pathToFileURL(path.join(moduleDir, 'model_interface.js')).href);

async function instantiateModel() {
    const imports = {
        wasi_snapshot_preview1: { proc_exit: (code) => { throw new Error(`proc_exit(${code})`); } },
        env: { emscripten_notify_memory_growth: () => {} },
    };
    const { instance } = await WebAssembly.instantiate(fs.readFileSync(path.join(pageDir, 'model.wasm')), imports);
    instance.exports._initialize();
    return instance.exports;
}

async function loadModel() {
    const wasm = await instantiateModel();
    wasm.quorin_create();
    const memory = () => wasm.memory.buffer;
    return {
        wasm,
        // Texts into the input area, one after the other: a string as UTF-16
        // units, a Uint8Array as bytes. Gives each text's (address, length).
        put(...texts) {
            const bytes = texts.reduce((sum, t) => sum + (typeof t === 'string' ? 2 * t.length : t.length + 1), 0);
            let at = wasm.quorin_input_area(bytes);
            const args = [];
            for (const text of texts) {
                if (typeof text === 'string') {
                    const units = new Uint16Array(memory(), at, text.length);
                    for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
                    args.push(at, text.length);
                    at += 2 * text.length;
                } else {
                    new Uint8Array(memory(), at, text.length).set(text);
                    args.push(at, text.length);
                    at += text.length + (text.length & 1);
                }
            }
            return args;
        },
        area: () => wasm.quorin_input_area(0),
        // The last call's report, or null when it succeeded.
        failure() {
            const at = wasm.quorin_failure();
            return at === 0 ? null : readTextAnswer(memory(), at).text;
        },
        edit: (at) => readEditAnswer(memory(), at),
        entry: (i) => readTextAnswer(memory(), wasm.quorin_entry(i)).text,
        listKey: (...args) => readListAnswer(memory(), wasm.quorin_list_key(...args)),
        calculate(volFactor, width, selectedEntry, material) {
            const bytes = (text) => new TextEncoder().encode(text);
            const texts = this.put(bytes(volFactor), bytes(width), bytes(material));
            return readCalculationAnswer(memory(), wasm.quorin_calculate(...texts, selectedEntry));
        },
    };
}

const code = (character) => character.charCodeAt(0);
const Q = code('q');
const FIVE = code('5');
const BACKSPACE = 8;
const NONE = -1;
const lastOf = (enumeration) => Object.keys(enumeration).length - 1;

// Each row names enumerators by the written table and expects what the
// model's own enumerator does, so a number that means another enumerator in
// the model fails its row. Together the rows name every enumerator.
//
// name, key text, NamedKey, letter, ctrl, the character typed
const namedKeyRows = [
    ['a plain key types its text',     'x', 'Other',        0,        0, code('x')],
    ['Tab types nothing, text or not', 'x', 'Tab',          0,        0, NONE],
    ['Backspace',                      '',  'Backspace',    0,        0, 8],
    ['Ctrl+Backspace',                 '',  'Backspace',    0,        1, 127],
    ['Enter',                          '',  'Enter',        0,        0, 13],
    ['Ctrl+Enter',                     '',  'Enter',        0,        1, 10],
    ['Escape',                         '',  'Escape',       0,        0, 27],
    ['Ctrl+[',                         '[', 'BracketLeft',  0,        1, 27],
    ['Ctrl+\\',                        '\\', 'Backslash',   0,        1, 28],
    ['Ctrl+]',                         ']', 'BracketRight', 0,        1, 29],
    ['[ without Ctrl types its text',  '[', 'BracketLeft',  0,        0, code('[')],
    ['Ctrl+C by its letter',           'c', 'Other',        code('C'), 1, 3],
];

// virtual key, Ctrl held, ClipboardCommand
const clipboardRows = [
    [67, 1, 'Copy'],
    [86, 1, 'Paste'],
    [88, 1, 'Cut'],
    [67, 0, 'None'],
];

// name, open, selected entry, highlighted row, ListKey, alt, ListAct, row
const listRows = [
    ['closed: Up chooses the entry before',   0, 142, -1,  'Up',       0, 'Choose',        141],
    ['closed: PageUp chooses it too',         0, 142, -1,  'PageUp',   0, 'Choose',        141],
    ['closed: Down chooses the entry after',  0, 142, -1,  'Down',     0, 'Choose',        143],
    ['closed: PageDown chooses it too',       0, 142, -1,  'PageDown', 0, 'Choose',        143],
    ['closed: F4 drops the list down',        0, 142, -1,  'F4',       0, 'Open',          -1],
    ['closed: Home is the box\'s',            0, 142, -1,  'Home',     0, 'NotTheLists',   -1],
    ['closed: any other key is the box\'s',   0, 142, -1,  'Other',    0, 'NotTheLists',   -1],
    ['open: Up highlights the row before',    1, 142, 100, 'Up',       0, 'Highlight',     99],
    ['open: Down highlights the row after',   1, 142, 100, 'Down',     0, 'Highlight',     101],
    ['open: PageUp a page less one back',     1, 142, 100, 'PageUp',   0, 'Highlight',     93],
    ['open: PageDown a page less one on',     1, 142, 100, 'PageDown', 0, 'Highlight',     107],
    ['open: Home the first row',              1, 142, 100, 'Home',     0, 'Highlight',     0],
    ['open: End the last row',                1, 142, 100, 'End',      0, 'Highlight',     202],
    ['open: Enter chooses the highlighted',   1, 142, 100, 'Enter',    0, 'CloseChoosing', 100],
    ['open: Escape closes',                   1, 142, 100, 'Escape',   0, 'Close',         -1],
    ['open: Tab closes and goes on',          1, 142, 100, 'Tab',      0, 'CloseAndGoOn',  -1],
];

// VolFactor, Width, selected entry, material text, CalculationKind, text
const calculationRows = [
    ['.300', '8', 142, 'quartz 2.66', 'ResultText',     '2.04'],
    ['',     '8', 142, 'quartz 2.66', 'NothingToDo',    ''],
    ['.300', '8', -1,  'glass',       'InvalidGravity', 'Please enter valid specific gravity value!'],
    ['1e308', '2', 142, 'quartz 2.66', 'Error',         null],
];

test('the written enumerations are the model\'s', async (t) => {
    const model = await loadModel();
    await t.test('NamedKey', () => {
        for (const [name, text, key, letter, ctrl, typed] of namedKeyRows) {
            const got = model.wasm.quorin_typed_character(...model.put(text), NamedKey[key], letter, ctrl, 0);
            assert.equal(model.failure(), null, name);
            assert.equal(got, typed, name);
        }
    });
    await t.test('ClipboardCommand', () => {
        for (const [virtualKey, ctrl, command] of clipboardRows)
            assert.equal(model.wasm.quorin_material_key_down(virtualKey, ctrl), ClipboardCommand[command],
                         `${virtualKey}, Ctrl ${ctrl}`);
    });
    await t.test('ListKey and ListAct', () => {
        for (const [name, open, selected, highlighted, key, alt, act, row] of listRows) {
            const answer = model.listKey(open, selected, highlighted, 203, 8, ListKey[key], alt, 0);
            assert.equal(model.failure(), null, name);
            assert.deepEqual(answer, { act: ListAct[act], row }, name);
        }
    });
    await t.test('CalculationKind', () => {
        for (const [volFactor, width, entry, material, kind, text] of calculationRows) {
            const answer = model.calculate(volFactor, width, entry, material);
            assert.equal(model.failure(), null, kind);
            assert.equal(answer.kind, CalculationKind[kind], kind);
            if (text !== null) assert.equal(answer.text, text, kind);
            else assert.match(answer.text, /./, `${kind} has a report`);
        }
    });
    await t.test('the rows name every enumerator', () => {
        const named = (rows, ...columns) => new Set(rows.flatMap((row) => columns.map((c) => row[c])));
        const cases = [
            [NamedKey, named(namedKeyRows, 2)],
            [ClipboardCommand, named(clipboardRows, 2)],
            [ListKey, named(listRows, 4)],
            [ListAct, named(listRows, 6)],
            [CalculationKind, named(calculationRows, 4)],
        ];
        for (const [enumeration, rows] of cases)
            assert.deepEqual([...rows].sort(), Object.keys(enumeration).sort());
    });
});

test('the written readers read the words the model wrote', async () => {
    const model = await loadModel();
    // Between them these edits tell every two words of an edit apart.
    const cases = [
        ['the worked example\'s first key completes quartz',
         () => model.wasm.quorin_material_key(...model.put('Material'), 0, 8, -1, 0, Q),
         { hasText: 1, start: 0, end: 8, anchor: 1, caret: 11, selectedEntry: 142, numericMode: 0,
           replacement: 'quartz 2.66' }],
        ['Clear Form on a chosen entry, NumericMode kept',
         () => model.wasm.quorin_material_clear_form(...model.put('quartz 2.66', 'Material'), 11, 1, 142, 1),
         { hasText: 1, start: 0, end: 11, anchor: 8, caret: 8, selectedEntry: -1, numericMode: 1,
           replacement: 'Material' }],
        ['a refused key is no edit',
         () => model.wasm.quorin_numeric_key(...model.put('12'), 2, 1, code('x')),
         { hasText: 0, start: 0, end: 0, anchor: 0, caret: 0, selectedEntry: -1, numericMode: 0,
           replacement: '' }],
        ['a start text beyond ASCII, an unpaired surrogate in it, comes back unit for unit',
         () => model.wasm.quorin_material_clear_form(...model.put('q', 'Matériau 💎\ud800'), 1, 1, -1, 0),
         { hasText: 1, start: 0, end: 1, anchor: 12, caret: 12, selectedEntry: -1, numericMode: 0,
           replacement: 'Matériau 💎\ud800' }],
    ];
    for (const [name, call, expected] of cases) {
        const at = call();
        assert.equal(model.failure(), null, name);
        assert.deepEqual(model.edit(at), expected, name);
    }
    assert.equal(model.entry(142), 'quartz 2.66');
    assert.deepEqual(model.listKey(1, -1, 142, 203, 8, ListKey.PageDown, 0, 0), { act: ListAct.Highlight, row: 149 });
});

test('a call reads the texts its arguments name, and nothing left over', async () => {
    const model = await loadModel();
    const [material, materialLength, digits] = model.put('Material', '1234');
    // The same arguments twice: the first call took nothing away from the second.
    for (const attempt of ['first', 'second']) {
        const at = model.wasm.quorin_material_key(material, materialLength, 0, 8, -1, 0, Q);
        assert.equal(model.failure(), null, attempt);
        assert.equal(model.edit(at).replacement, 'quartz 2.66', attempt);
    }
    // The length bounds the text: two of the four digits, whatever follows.
    const at = model.wasm.quorin_numeric_key(digits, 2, 2, 2, FIVE);
    assert.equal(model.failure(), null);
    assert.deepEqual(model.edit(at), { hasText: 1, start: 2, end: 2, anchor: 3, caret: 3, selectedEntry: -1,
                                       numericMode: 0, replacement: '5' });
    model.wasm.quorin_numeric_key(digits, 2, 2, 3, FIVE);
    assert.match(model.failure(), /caret 3, outside 0 to 2\.$/);
    // An empty text is a text of its own, not the one before it.
    model.wasm.quorin_numeric_key(digits, 0, 2, 2, FIVE);
    assert.match(model.failure(), /anchor 2, outside 0 to 0\.$/);
    // A calculation's texts may hold a NUL, which ends none of them.
    assert.equal(model.calculate('.3\u00000', '8', 142, 'x').kind, CalculationKind.Error);
    assert.equal(model.calculate('.300', '8', 142, 'x').text, '2.04');
});

test('the page\'s wrapper puts each call\'s texts, and asks for more room only when they need it', async () => {
    const { Model } = await import(pathToFileURL(path.join(moduleDir, 'quorin_model.js')).href);
    const wasm = await instantiateModel();
    let asked = 0;
    const model = new Model({ ...wasm, quorin_input_area: (bytes) => { ++asked; return wasm.quorin_input_area(bytes); } });
    const long = 'x'.repeat(5000);
    // name, box text, Clear Form's start text, times the area is asked for
    const calls = [
        ['the first texts',               'quartz 2.66', 'Material',   1],
        ['shorter ones fit',              'ab',          'Material',   0],
        ['a long box text',               long,          'Material',   1],
        ['a long start text beside it',   long,          `${long}yz`,  1],
        ['short ones fit again',          'q',           'Material',   0],
    ];
    for (const [name, box, start, asks] of calls) {
        const before = asked;
        const edit = model.materialClearForm({ box: { text: box, anchor: 0, caret: 0 }, selectedEntry: -1, numericMode: 0 },
                                             start);
        assert.deepEqual(edit.text, { start: 0, end: box.length, replacement: start, anchor: start.length, caret: start.length },
                         name);
        assert.equal(asked - before, asks, name);
    }
    // UTF-8 texts of odd lengths side by side.
    assert.deepEqual(model.calculate('.300', '8', 142, 'quartz 2.66'), { kind: CalculationKind.ResultText, text: '2.04' });
});

// name, the call, what its report names
const misuses = [
    ['entry past the list',            (m) => m.wasm.quorin_entry(203),                             /entry 203, outside 0 to 202\.$/],
    ['entry before the list',          (m) => m.wasm.quorin_entry(-1),                              /entry -1, outside 0 to 202\.$/],
    ['negative input area',            (m) => m.wasm.quorin_input_area(-5),                         /a length of -5/],
    ['an input area no memory can hold', (m) => m.wasm.quorin_input_area(0x7fffffff),               /./],
    ['box text before the input area', (m) => m.wasm.quorin_numeric_key(m.area() - 2, 1, 0, 0, FIVE), /box text at \d+ of length 1, outside its input area, \d+ to \d+\.$/],
    ['box text at no address',         (m) => m.wasm.quorin_numeric_key(0, 0, 0, 0, FIVE),          /box text at 0 of length 0, outside its input area/],
    ['box text beyond the input area', (m) => m.wasm.quorin_numeric_key(m.area(), 0x3fffffff, 0, 0, FIVE), /box text at \d+ of length 1073741823, outside/],
    ['box text at an odd address',     (m) => m.wasm.quorin_material_key(m.area() + 1, 1, 0, 0, -1, 0, Q), /box text at \d+ of length 1, outside/],
    ['negative box text length',       (m) => m.wasm.quorin_numeric_key(m.area(), -1, 0, 0, FIVE), /a length of -1/],
    ['key text outside the area',      (m) => m.wasm.quorin_typed_character(8, 1, 0, 0, 0, 0),     /key text at 8/],
    ['typed text outside the area',    (m) => m.wasm.quorin_typed_text(8, 1),                       /typed text at 8/],
    ['start text outside the area',    (m) => m.wasm.quorin_material_clear_form(...m.put('q'), 8, 8, 0, 0, -1, 0), /start text at 8/],
    ['separator outside the area',     (m) => m.wasm.quorin_set_thousands_separator(8, 1, 1),       /separator at 8/],
    ['calculation text outside the area', (m) => m.wasm.quorin_calculate(...m.put(new Uint8Array(1), new Uint8Array(1)), 8, 1, 142), /material text at 8/],
    ['anchor past the box text',       (m) => m.wasm.quorin_numeric_key(...m.put('12'), 3, 0, FIVE), /anchor 3, outside 0 to 2\./],
    ['caret past the box text',        (m) => m.wasm.quorin_numeric_key(...m.put('12'), 0, 3, FIVE), /caret 3, outside 0 to 2\./],
    ['negative caret',                 (m) => m.wasm.quorin_material_key(...m.put('ab'), 0, -1, -1, 0, Q), /caret -1/],
    ['Backspace with the caret beyond the text', (m) => m.wasm.quorin_material_key(...m.put('ab'), 5, 5, -1, 0, BACKSPACE), /anchor 5/],
    ['character code beyond a byte',   (m) => m.wasm.quorin_numeric_key(...m.put(''), 0, 0, 0x135), /character code 309/],
    ['selected entry past the list',   (m) => m.wasm.quorin_material_user_edit(...m.put('x'), 0, 1, 203, 0), /selected entry 203, outside -1 to 202\./],
    ['NumericMode neither 0 nor 1',    (m) => m.wasm.quorin_material_key(...m.put('3'), 1, 1, -1, 2, FIVE), /NumericMode 2/],
    ['list choice past the list',      (m) => m.wasm.quorin_material_choice(...m.put(''), 0, 0, -1, 0, 203), /entry 203/],
    ['Clear Form with the caret beyond the text', (m) => m.wasm.quorin_material_clear_form(...m.put('q', 'Material'), 0, 9, -1, 0), /caret 9/],
    ['named key past the table',       (m) => m.wasm.quorin_typed_character(...m.put(''), lastOf(NamedKey) + 1, 0, 0, 0), new RegExp(`named key ${lastOf(NamedKey) + 1}, outside 0 to ${lastOf(NamedKey)}\\.$`)],
    ['letter other than A to Z',       (m) => m.wasm.quorin_typed_character(...m.put('a'), 0, code('a'), 1, 0), /letter 97, outside 65 to 90\./],
    ['Ctrl flag neither 0 nor 1',      (m) => m.wasm.quorin_typed_character(...m.put('a'), 0, 65, 2, 0), /Ctrl flag of 2/],
    ['list key past the table',        (m) => m.wasm.quorin_list_key(0, -1, -1, 203, 8, lastOf(ListKey) + 1, 0, 0), new RegExp(`list key ${lastOf(ListKey) + 1}, outside 0 to ${lastOf(ListKey)}\\.$`)],
    ['highlighted row past the list',  (m) => m.wasm.quorin_list_key(1, -1, 203, 203, 8, 2, 0, 0),   /highlighted row 203/],
    ['negative row count',             (m) => m.wasm.quorin_list_key(0, -1, -1, -1, 8, 2, 0, 0),    /a length of -1/],
    ['a page of no rows',              (m) => m.wasm.quorin_list_key(1, -1, 5, 203, 0, 3, 0, 0),     /a page of 0/],
    ['thousands setting flag',         (m) => m.wasm.quorin_set_thousands_separator(...m.put(new Uint8Array(0)), 2), /a setting flag of 2/],
    ['Ctrl flag of a clipboard key',   (m) => m.wasm.quorin_material_key_down(67, -1),               /Ctrl flag of -1/],
];

// The worked example's first key, on the box's start text wholly selected.
function completesQuartz(model) {
    const at = model.wasm.quorin_material_key(...model.put('Material'), 0, 8, -1, 0, Q);
    assert.equal(model.failure(), null, 'the good call succeeds');
    assert.equal(model.edit(at).replacement, 'quartz 2.66');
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
    // the end of the text, the last list key, a text that ends where the
    // area the page asked for ends, an empty text at the area's end.
    model.wasm.quorin_entry(202);
    assert.equal(model.failure(), null);
    const at = model.wasm.quorin_numeric_key(...model.put('12'), 2, 2, FIVE);
    assert.equal(model.failure(), null);
    assert.equal(model.edit(at).replacement, '5');
    model.wasm.quorin_list_key(1, 202, 202, 203, 8, lastOf(ListKey), 0, 0);
    assert.equal(model.failure(), null);
    const area = model.wasm.quorin_input_area(4096);
    new Uint16Array(model.wasm.memory.buffer, area + 4094, 1)[0] = code('7');
    assert.equal(model.wasm.quorin_typed_text(area + 4094, 1), code('7'));
    assert.equal(model.failure(), null);
    assert.equal(model.wasm.quorin_typed_text(area + 4096, 0), NONE);
    assert.equal(model.failure(), null);
    // A calculation's own error is an answer, as before, not a failure.
    assert.equal(model.calculate('1e308', '2', 142, 'quartz 2.66').kind, CalculationKind.Error);
    assert.equal(model.failure(), null);
});
