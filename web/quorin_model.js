// The page's wrapper of the plain model (core/ and filters/ compiled to
// WebAssembly, web/bindings.cpp): browser events described as the model reads
// them, and the model's answers as plain values. The page decides nothing
// about numbers or keys itself.
import { StartFailure } from './start_failure.js';
import {
    CalculationKind, ClipboardCommand, ListAct, ListKey, NamedKey, readCalculationAnswer,
    readEditAnswer, readListAnswer, readTextAnswer,
} from './model_interface.js';

// The keys the model's key mapping names (NamedKey), by the browser's key or
// code; any other key is NamedKey.Other.
const namedKeys = {
    Tab: NamedKey.Tab, Backspace: NamedKey.Backspace, Enter: NamedKey.Enter, Escape: NamedKey.Escape,
};
const namedCodes = {
    BracketLeft: NamedKey.BracketLeft, Backslash: NamedKey.Backslash, BracketRight: NamedKey.BracketRight,
};
// The material list's keys (ListKey) by the browser's key.
const listKeys = {
    ArrowUp: ListKey.Up, ArrowDown: ListKey.Down, PageUp: ListKey.PageUp, PageDown: ListKey.PageDown,
    Home: ListKey.Home, End: ListKey.End, F4: ListKey.F4, Enter: ListKey.Enter, Escape: ListKey.Escape,
    Tab: ListKey.Tab,
};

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

const utf8 = new TextEncoder();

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
        // At once, in the task that has the module: an asynchronous
        // instantiation of this small module would wait a turn behind the
        // page's first frame, and the window's first key with it.
        const instance = new WebAssembly.Instance(module, imports);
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
        // The model's input area as last asked for: its address, and the
        // bytes it holds at least (none asked for yet).
        this.inputAt = 0;
        this.inputBytes = -1;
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
        if (failure !== 0) throw new ModelFailure(readTextAnswer(this.wasm.memory.buffer, failure).text);
        return result;
    }

    // A call's texts put into the model's input area, each as the two
    // arguments that name it, its address and its length in its own units: a
    // string as UTF-16 units (a box's or a key's text), a Uint8Array as UTF-8
    // bytes (utf8.encode). The area grows when the texts need more room;
    // memory may grow on any call, so the view is taken afresh.
    /**
     * @param {...(string | Uint8Array)} texts
     * @returns {number[]}
     */
    texts(...texts) {
        if (this.stopped) throw this.stopped;
        // Every text starts at an even address, where UTF-16 units may lie.
        const sizes = texts.map((text) => (typeof text === 'string' ? 2 * text.length
            : text.length + (text.length & 1)));
        const bytes = sizes.reduce((sum, size) => sum + size, 0);
        if (bytes > this.inputBytes) {
            const asked = Math.max(bytes, 2 * this.inputBytes);
            this.inputAt = this.call('quorin_input_area', asked) >>> 0;
            this.inputBytes = asked;
        }
        const memory = this.wasm.memory.buffer;
        const args = [];
        let at = this.inputAt;
        texts.forEach((text, i) => {
            if (typeof text === 'string') {
                const units = new Uint16Array(memory, at, text.length);
                for (let unit = 0; unit < text.length; ++unit) units[unit] = text.charCodeAt(unit);
            } else {
                new Uint8Array(memory, at, text.length).set(text);
            }
            args.push(at, text.length);
            at += sizes[i];
        });
        return args;
    }

    // An edit answer as the boxes apply it: {hasText, text, selectedEntry,
    // numericMode}, text being {start, end, replacement, anchor, caret}.
    answer(at) {
        const edit = readEditAnswer(this.wasm.memory.buffer, at);
        return {
            hasText: edit.hasText !== 0,
            text: {
                start: edit.start, end: edit.end, replacement: edit.replacement, anchor: edit.anchor,
                caret: edit.caret,
            },
            selectedEntry: edit.selectedEntry,
            numericMode: edit.numericMode,
        };
    }

    entryCount() {
        return this.call('quorin_entry_count');
    }

    entries() {
        const list = [];
        for (let i = 0, count = this.entryCount(); i < count; ++i)
            list.push(readTextAnswer(this.wasm.memory.buffer, this.call('quorin_entry', i)).text);
        return list;
    }

    // setting: the separator as the browser's locale writes it, or null when
    // the page could not read one, which means ','.
    setThousandsSeparator(setting) {
        const has = typeof setting === 'string';
        this.call('quorin_set_thousands_separator', ...this.texts(utf8.encode(has ? setting : '')),
            has ? 1 : 0);
    }

    // The character a key stroke types, as the boxes' key rules see it: a
    // byte code, or NO_CHARACTER for keys that type nothing.
    //   Ctrl+C -> 3   Backspace -> 8   '5' -> 53   Left, Delete, Tab, Alt+H -> none
    typedCharacter(event) {
        const altGraph = event.getModifierState && event.getModifierState('AltGraph');
        const named = namedKeys[event.key] ?? namedCodes[event.code] ?? NamedKey.Other;
        const letter = /^[a-z]$/i.test(event.key) ? event.key.toUpperCase()
            : /^Key[A-Z]$/.test(event.code) ? event.code[3] : '\0';
        return this.call('quorin_typed_character', ...this.texts(keyText(event.key)),
            named, letter.charCodeAt(0),
            event.ctrlKey && !altGraph ? 1 : 0,
            (event.altKey || event.metaKey) && !altGraph ? 1 : 0);
    }

    // One character of text that arrived without a key of its own.
    typedText(character) {
        return this.call('quorin_typed_text', ...this.texts(character));
    }

    // For a stroke that types nothing by the rules (typedCharacter gave
    // NO_CHARACTER): whether the browser would insert its text all the same
    // (Option+e on a Mac), which the boxes drop.
    carriesUntypedText(event) {
        return this.typedText(keyText(event.key)) !== NO_CHARACTER;
    }

    // VolFactor and Width: the edit of an accepted key, null for a rejected one.
    numericKey(box, code) {
        const edit = this.answer(this.call('quorin_numeric_key',
            ...this.texts(box.text), box.anchor, box.caret, code));
        return edit.hasText ? edit.text : null;
    }

    // The material box: {hasText, text, selectedEntry, numericMode}; hasText
    // false leaves text and selection exactly.
    materialKey(view, code) {
        return this.answer(this.call('quorin_material_key', ...this.texts(view.box.text),
            view.box.anchor, view.box.caret, view.selectedEntry, view.numericMode, code));
    }

    materialUserEdit(edited) {
        return this.answer(this.call('quorin_material_user_edit', ...this.texts(edited.box.text),
            edited.box.anchor, edited.box.caret, edited.selectedEntry, edited.numericMode));
    }

    materialChoice(view, index) {
        return this.answer(this.call('quorin_material_choice', ...this.texts(view.box.text),
            view.box.anchor, view.box.caret, view.selectedEntry, view.numericMode, index));
    }

    // Clear Form: the box's start text with no entry selected.
    materialClearForm(view, startText) {
        return this.answer(this.call('quorin_material_clear_form',
            ...this.texts(view.box.text, startText),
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
        return readListAnswer(this.wasm.memory.buffer, at);
    }

    materialKeyDown(virtualKey, ctrl) {
        return this.call('quorin_material_key_down', virtualKey, ctrl ? 1 : 0);
    }

    // {kind, text}: the result, the invalid-gravity message or the error report.
    calculate(volFactor, width, selectedEntry, material) {
        const at = this.call('quorin_calculate',
            ...this.texts(utf8.encode(volFactor), utf8.encode(width), utf8.encode(material)),
            selectedEntry);
        return readCalculationAnswer(this.wasm.memory.buffer, at);
    }
}
