// The page's wrapper of the plain model (core/ and filters/ compiled to
// WebAssembly, web/bindings.cpp): browser events described as the model reads
// them, and the model's answers as plain values. The page decides nothing
// about numbers or keys itself.
import { StartFailure } from './start_failure.js';

// The model's numbers for its enumerations; web/bindings.cpp holds them to
// the C++ ones.
//
// The keys the model's key mapping names (NamedKey), by the browser's key or
// code; any other key is 0.
const namedKeys = { Tab: 1, Backspace: 2, Enter: 3, Escape: 4 };
const namedCodes = { BracketLeft: 5, Backslash: 6, BracketRight: 7 };
// The material list's keys (ListKey) by the browser's key, and what the
// list does with one (ListAct).
const listKeys = {
    ArrowUp: 1, ArrowDown: 2, PageUp: 3, PageDown: 4, Home: 5, End: 6, F4: 7, Enter: 8, Escape: 9,
    Tab: 10,
};
const ListAct = Object.freeze({
    NotTheLists: 0, Choose: 1, Open: 2, Highlight: 3, Close: 4, CloseChoosing: 5, CloseAndGoOn: 6,
});
const ClipboardCommand = Object.freeze({ None: 0, Copy: 1, Paste: 2, Cut: 3 });
const CalculationKind =
    Object.freeze({ NothingToDo: 0, InvalidGravity: 1, ResultText: 2, Error: 3 });

// A key's text: one character, or '' for a named key ("ArrowLeft").
const keyText = (key) => ([...key].length === 1 ? key : '');

export const NO_CHARACTER = -1;
export const BACKSPACE = 8;

// A call the model refused (an argument out of range, an error inside it):
// the message is its error report. The model goes on taking calls.
export class ModelFailure extends Error {}

// The model trapped or let an exception out, so its memory can no longer be
// trusted: this call and every later one fail with this, and only a reload
// brings the model back. Worded as the page's word when it cannot start.
export class ModelStopped extends Error {
    constructor(cause) {
        super(`Quorin cannot go on: its model failed (${cause}). Reload the page to try again.`);
    }
}

// UTF-16 units as a string, unpaired surrogates kept (a decoder would replace
// them), in pieces small enough to pass as arguments.
function unitsText(units) {
    let text = '';
    for (let at = 0; at < units.length; at += 8192)
        text += String.fromCharCode(...units.subarray(at, at + 8192));
    return text;
}

const utf8 = new TextEncoder();
const fromUtf8 = new TextDecoder();

// What the model asks of the page: C's exit(), which it never calls (were it
// to, the call fails like any other error), and a note that its memory grew,
// which needs nothing here as every view of the memory is taken afresh.
const imports = {
    wasi_snapshot_preview1: {
        proc_exit: (code) => { throw new Error(`The model stopped (${code})`); },
    },
    env: { emscripten_notify_memory_growth: () => {} },
};

/**
 * The module's exports: its memory, and bindings.cpp's C functions, which
 * take and give numbers.
 * @typedef {{memory: WebAssembly.Memory} & Record<string, (...args: number[]) => number>} ModelExports
 */

// Compiled while it downloads where the host says what it is; from the whole
// file where a plain host calls it something else. A file that cannot be
// had or compiled is a StartFailure that names it and the host's answer.
// The page's inline model_start.js has usually begun the download and the
// compilation already; this takes them over.
/** @returns {Promise<ModelExports>} */
async function instantiate(url) {
    const file = url.pathname.split('/').pop();
    /** @type {{response: Promise<Response>, compiled: Promise<WebAssembly.Module | null>} | undefined} */
    const begun = /** @type {any} */ (window).quorinModelStart;
    const response = await (begun?.response ?? fetch(url, { credentials: 'same-origin' })).catch(() => {
        throw new StartFailure(`${file} could not be fetched: the connection failed.`);
    });
    const status = `${response.status} ${response.statusText}`.trim();
    if (!response.ok) throw new StartFailure(`${file} did not arrive: the host answered ${status}.`);
    const type = (response.headers.get('Content-Type') ?? '').split(';')[0].trim().toLowerCase();
    try {
        const module = type === 'application/wasm'
            ? (await begun?.compiled) ?? await WebAssembly.compileStreaming(response)
            : await WebAssembly.compile(await response.arrayBuffer());
        const instance = await WebAssembly.instantiate(module, imports);
        return /** @type {ModelExports} */ (instance.exports);
    } catch (error) {
        // A body cut off mid-way fails as a TypeError, bytes that are no
        // whole module as a CompileError (Firefox: an InternalError for some
        // cut-short modules).
        console.warn(`${file}: ${error}`);
        throw new StartFailure(`${file} arrived (${status}) but is not a WebAssembly module that this `
                               + 'browser can compile: it may have been cut short, or the host sent another file.');
    }
}

export class Model {
    static async load() {
        const wasm = await instantiate(new URL('model.wasm', import.meta.url));
        wasm._initialize();
        return new Model(wasm);
    }

    // Creating the model is the window's creation step that concerns numbers.
    // wasm: the instance's exports.
    constructor(wasm) {
        this.wasm = wasm;
        /** @type {ModelStopped | null} */
        this.stopped = null;
        this.call('quorin_create');
        this.Clipboard = ClipboardCommand;
        this.ListAct = ListAct;
        this.Calculation = CalculationKind;
    }

    // Every call into the module goes through here: a refusal is thrown as a
    // ModelFailure, and a trap (a RuntimeError, or anything else thrown out
    // of the module) stops the model for good, before its broken memory is
    // read or called again.
    /** @returns {number} */
    call(name, ...args) {
        if (this.stopped) throw this.stopped;
        let result;
        let failure;
        try {
            result = this.wasm[name](...args);
            failure = this.wasm.quorin_failure();
        } catch (error) {
            this.stopped = new ModelStopped(error);
            throw this.stopped;
        }
        if (failure !== 0) throw new ModelFailure(this.answerBytes(failure).text);
        return result;
    }

    // The model's buffers: a box's text as UTF-16 units, the calculation's
    // texts as UTF-8 bytes in slots 0 to 2. Memory may grow on any call, so
    // every view is taken afresh from its current buffer.
    putBoxText(text) {
        const at = this.call('quorin_box_text', text.length);
        const units = new Uint16Array(this.wasm.memory.buffer, at, text.length);
        for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
    }

    putBytes(slot, text) {
        const bytes = utf8.encode(text);
        const at = this.call('quorin_bytes', slot, bytes.length);
        new Uint8Array(this.wasm.memory.buffer).set(bytes, at);
    }

    // An answer's words (bindings.cpp's Answer) as a plain edit.
    answer(at) {
        const words = new Int32Array(this.wasm.memory.buffer, at, 11);
        const edit = {
            hasText: words[0] !== 0,
            text: {
                start: words[1], end: words[2], replacement: '', anchor: words[3], caret: words[4],
            },
            selectedEntry: words[5],
            numericMode: words[6],
            changeFires: words[7] !== 0,
        };
        if (edit.hasText)
            edit.text.replacement =
                unitsText(new Uint16Array(this.wasm.memory.buffer, words[9], words[10]));
        return edit;
    }

    // An answer whose text is UTF-8 (a calculation's, a list entry's) as
    // {kind, text}.
    answerBytes(at) {
        const words = new Int32Array(this.wasm.memory.buffer, at, 11);
        const text = fromUtf8.decode(new Uint8Array(this.wasm.memory.buffer, words[9], words[10]));
        return { kind: words[8], text };
    }

    entryCount() {
        return this.call('quorin_entry_count');
    }

    entries() {
        const list = [];
        for (let i = 0, count = this.call('quorin_entry_count'); i < count; ++i)
            list.push(this.answerBytes(this.call('quorin_entry', i)).text);
        return list;
    }

    // setting: the separator as the browser's locale writes it, or null when
    // the page could not read one, which means ','.
    setThousandsSeparator(setting) {
        const has = typeof setting === 'string';
        if (has) this.putBytes(0, setting);
        this.call('quorin_set_thousands_separator', has ? 1 : 0);
    }

    // The character a key stroke types, as the boxes' key rules see it: a
    // byte code, or NO_CHARACTER for keys that type nothing.
    //   Ctrl+C -> 3   Backspace -> 8   '5' -> 53   Left, Delete, Tab, Alt+H -> none
    typedCharacter(event) {
        const altGraph = event.getModifierState && event.getModifierState('AltGraph');
        const named = namedKeys[event.key] ?? namedCodes[event.code] ?? 0;
        const letter = /^[a-z]$/i.test(event.key) ? event.key.toUpperCase()
            : /^Key[A-Z]$/.test(event.code) ? event.code[3] : '\0';
        this.putBoxText(keyText(event.key));
        return this.call('quorin_typed_character',
            named, letter.charCodeAt(0),
            event.ctrlKey && !altGraph ? 1 : 0,
            (event.altKey || event.metaKey) && !altGraph ? 1 : 0);
    }

    // One character of text that arrived without a key of its own.
    typedText(character) {
        this.putBoxText(character);
        return this.call('quorin_typed_text');
    }

    // For a stroke that types nothing by the rules (typedCharacter gave
    // NO_CHARACTER): whether the browser would insert its text all the same
    // (Option+e on a Mac), which the boxes drop.
    carriesUntypedText(event) {
        return this.typedText(keyText(event.key)) !== NO_CHARACTER;
    }

    // VolFactor and Width: the edit of an accepted key, null for a rejected one.
    numericKey(box, code) {
        this.putBoxText(box.text);
        const edit = this.answer(this.call('quorin_numeric_key', box.anchor, box.caret, code));
        return edit.hasText ? edit.text : null;
    }

    // The material box: {hasText, text, selectedEntry, numericMode,
    // changeFires}; hasText false leaves text and selection exactly.
    materialKey(view, code) {
        this.putBoxText(view.box.text);
        return this.answer(this.call('quorin_material_key',
            view.box.anchor, view.box.caret, view.selectedEntry, view.numericMode, code));
    }

    materialUserEdit(edited) {
        this.putBoxText(edited.box.text);
        return this.answer(this.call('quorin_material_user_edit',
            edited.box.anchor, edited.box.caret, edited.selectedEntry, edited.numericMode));
    }

    materialChoice(view, index) {
        this.putBoxText(view.box.text);
        return this.answer(this.call('quorin_material_choice',
            view.box.anchor, view.box.caret, view.selectedEntry, view.numericMode, index));
    }

    // Clear Form: the box's start text with no entry selected.
    materialClearForm(view, startText) {
        this.putBoxText(view.box.text);
        this.putBytes(0, startText);
        return this.answer(this.call('quorin_material_clear_form',
            view.box.anchor, view.box.caret, view.selectedEntry, view.numericMode));
    }

    // What the material list does with a key: {act, row}, act one of
    // ListAct; list is {open, selectedEntry, highlighted, count, pageRows}.
    listKey(list, event) {
        const key = listKeys[event.key];
        if (key === undefined) return { act: ListAct.NotTheLists, row: -1 };
        const at = this.call('quorin_list_key',
            list.open ? 1 : 0, list.selectedEntry, list.highlighted, list.count, list.pageRows, key,
            event.altKey ? 1 : 0, event.ctrlKey || event.metaKey ? 1 : 0);
        const words = new Int32Array(this.wasm.memory.buffer, at, 11);
        return { act: words[8], row: words[5] };
    }

    materialKeyDown(virtualKey, ctrl) {
        return this.call('quorin_material_key_down', virtualKey, ctrl ? 1 : 0);
    }

    // {kind, text}: the result, the invalid-gravity message or the error report.
    calculate(volFactor, width, selectedEntry, material) {
        this.putBytes(0, volFactor);
        this.putBytes(1, width);
        this.putBytes(2, material);
        return this.answerBytes(this.call('quorin_calculate', selectedEntry));
    }
}
