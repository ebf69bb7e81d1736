// Quorin's main window, its About window and its messages in the browser.
//
// The page decides nothing about numbers or keys itself: every typed
// character, every clipboard command and Calculate go to the plain model
// (core/ and filters/ compiled to WebAssembly, web/bindings.cpp), and the page
// writes back what the model decided, the way the desktop window adapts Qt's
// events to the same functions.
import QuorinModel from './model.js';

const BACKSPACE = 8;
const NO_ENTRY = -1;
// ClipboardCommand of filters/material_entry.h.
const Clipboard = { None: 0, Copy: 1, Paste: 2, Cut: 3 };
// The outcome of quorin_calculate.
const Outcome = { NothingToDo: 0, InvalidGravity: 1, ResultText: 2, Error: 3 };

const $ = (id) => document.getElementById(id);

// ---- The model -----------------------------------------------------------------

function bindModel(m) {
    // C strings live for one call: allocated, filled with UTF-8, freed.
    function withCString(text, use) {
        if (text === null) return use(0);
        const size = m.lengthBytesUTF8(text) + 1;
        const pointer = m._malloc(size);
        try {
            m.stringToUTF8(text, pointer, size);
            return use(pointer);
        } finally {
            m._free(pointer);
        }
    }
    const withCStrings = (texts, use) =>
        texts.length === 0 ? use() : withCString(texts[0], (first) =>
            withCStrings(texts.slice(1), (...rest) => use(first, ...rest)));
    const text = (pointer) => m.UTF8ToString(pointer);

    return {
        formCreate: () => m._quorin_form_create(),
        setThousandsSeparator: (setting) =>
            withCString(setting, (p) => m._quorin_set_thousands_separator(p)),
        entries() {
            const list = [];
            for (let i = 0, n = m._quorin_entry_count(); i < n; ++i) list.push(text(m._quorin_entry(i)));
            return list;
        },
        numericKeyPress: (boxText, selStart, selLength, key) =>
            withCString(boxText, (p) => m._quorin_numeric_key_press(p, selStart, selLength, key)),
        materialLoad: (state) => withCString(state.text, (p) =>
            m._quorin_material_load(p, state.selStart, state.selLength, state.selectedEntry,
                                    state.numericMode)),
        materialType: (key) => m._quorin_material_type(key),
        materialKeyDown: (virtualKey, ctrl) => m._quorin_material_key_down(virtualKey, ctrl ? 1 : 0),
        materialChange: () => m._quorin_material_change(),
        materialState: () => ({
            text: text(m._quorin_material_text()),
            selStart: m._quorin_material_sel_start(),
            selLength: m._quorin_material_sel_length(),
            selectedEntry: m._quorin_material_selected_entry(),
            numericMode: m._quorin_material_numeric_mode(),
            changeFired: m._quorin_material_change_fired() !== 0,
        }),
        // A NUL would end the C string early and leave a shorter text to be
        // read; as the symbol the reports draw for it, the whole text is read
        // and reported, as on the desktop.
        calculate: (volFactor, width, selectedEntry, material) =>
            withCStrings([volFactor, width, material].map(visibleNul), (v, w, t) => ({
                kind: m._quorin_calculate(v, w, selectedEntry, t),
                text: text(m._quorin_calculation_text()),
            })),
    };
}

function visibleNul(text) {
    return text.replace(/\0/g, '\u2400');
}

// ---- Key strokes -------------------------------------------------------------

// The character a key stroke types, as the boxes' key rules see it: a byte
// code, or null for keys that type nothing. The same mapping as the
// desktop's TypedCharacter:
//   Ctrl+C -> 3   Ctrl+V -> 22   Backspace -> 8   Enter -> 13   Esc -> 27
//   '5' -> 53     Shift+A -> 65  Left, Delete, Tab, Alt+H -> null   'é' -> '?'
function typedCharacter(event) {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    const ctrl = event.ctrlKey && !altGraph;
    const alt = (event.altKey || event.metaKey) && !altGraph;
    // Alt with a letter is a menu's access key, not typing.
    if (alt && !ctrl) return null;
    switch (event.key) {
        case 'Tab': return null;
        case 'Backspace': return ctrl ? 127 : BACKSPACE;
        case 'Enter': return ctrl ? 10 : 13;
        case 'Escape': return 27;
        default: break;
    }
    if (ctrl) {
        const letter = /^[a-z]$/i.test(event.key) ? event.key.toUpperCase()
            : /^Key[A-Z]$/.test(event.code) ? event.code[3] : null;
        if (letter) return letter.charCodeAt(0) - 64;
        return { BracketLeft: 27, Backslash: 28, BracketRight: 29 }[event.code] ?? null;
    }
    return characterCode(event.key);
}

// A key's text as a typed byte: null for none or a control character.
function characterCode(key) {
    if ([...key].length !== 1) return null;
    const c = key.codePointAt(0);
    if (c < 0x20 || c === 0x7f) return null;
    // The boxes hold single-byte text; beyond ASCII a character can match no
    // rule, so it goes in as one that every rule rejects.
    return c > 0x7e ? 0x3f : c;
}

// A stroke that types nothing by the rules but whose text the browser would
// insert all the same (Option+e on a Mac): the boxes drop it.
function carriesUntypedText(event) {
    return typedCharacter(event) === null && characterCode(event.key) !== null;
}

// A box's text as the model reads it: one byte per character, position for
// position, '?' for anything beyond ASCII and for NUL, which would end the C
// string the model is handed.
function singleByteText(text) {
    return text.replace(/[^\x01-\x7f]/g, '?');
}

// The model saw '?' for characters beyond ASCII. Where it kept the text
// around an edit of [start, end) unchanged, those characters come back.
function restoreText(before, after, start, end) {
    const middle = after.length - start - (before.length - end);
    if (middle < 0) return after;
    const restored = before.slice(0, start) + after.slice(start, start + middle) + before.slice(end);
    return singleByteText(restored) === after ? restored : after;
}

function selectionOf(box) {
    const start = box.selectionStart ?? box.value.length;
    const end = box.selectionEnd ?? start;
    return { start, length: end - start };
}

// ---- The window ----------------------------------------------------------------

class MainWindow {
    constructor(model) {
        this.model = model;
        this.VolFactor = $('VolFactor');
        this.Width = $('Width');
        this.Material = $('MaterialEdit');
        this.MaterialList = $('MaterialList');
        this.MaterialDrop = document.querySelector('#Material .drop-button');
        this.Calculate = $('Calculate');
        this.ClearForm = $('ClearForm');
        this.Result = $('Result');
        this.Help1 = $('Help1');
        this.Help1Menu = $('Help1Menu');
        this.About1 = $('About1');
        this.aboutBox = new AboutBox();
        // The material box's own state besides its text: the selected entry
        // and NumericMode, kept with the box as the desktop keeps them.
        this.selectedEntry = NO_ENTRY;
        this.numericMode = 0;
        this.highlighted = NO_ENTRY;
        this.pendingClipboardKey = null;

        this.FormCreate();
        this.createNumericBoxes();
        this.createMaterialBox();
        this.createButtons();
        this.createMenu();
        this.createRegionalSettings();
        this.createTabOrder();
        this.enable();
    }

    FormCreate() {
        this.model.formCreate();
        const fragment = document.createDocumentFragment();
        this.model.entries().forEach((entry, index) => {
            const option = document.createElement('li');
            option.id = `MaterialEntry${index}`;
            option.setAttribute('role', 'option');
            option.setAttribute('aria-selected', 'false');
            option.textContent = entry;
            fragment.append(option);
        });
        this.MaterialList.append(fragment);
        this.options = [...this.MaterialList.children];
    }

    // Tab goes round the six controls, from Result back to VolFactor, as in
    // a desktop window; the page has nothing else to visit.
    createTabOrder() {
        const first = this.VolFactor;
        const last = this.Result;
        const enter = (control) => {
            control.focus();
            if (control.select) control.select();
        };
        last.addEventListener('keydown', (event) => {
            if (event.key === 'Tab' && !event.shiftKey && !event.altKey && !event.ctrlKey) {
                event.preventDefault();
                enter(first);
            }
        });
        first.addEventListener('keydown', (event) => {
            if (event.key === 'Tab' && event.shiftKey && !event.altKey && !event.ctrlKey) {
                event.preventDefault();
                enter(last);
            }
        });
    }

    enable() {
        for (const control of document.querySelectorAll('#ClientArea [disabled], #Material [disabled]'))
            control.disabled = false;
        // The first control in tab order, entered as by the keyboard: its
        // whole text selected, so that typing replaces it.
        this.VolFactor.focus();
        this.VolFactor.select();
        document.documentElement.dataset.ready = 'true';
        performance.mark('quorin-ready');
    }

    // ---- VolFactor and Width --------------------------------------------------

    createNumericBoxes() {
        for (const box of [this.VolFactor, this.Width]) {
            box.addEventListener('keydown', (event) => {
                if (event.isComposing) return;
                const typed = typedCharacter(event);
                if (typed === null) {
                    if (carriesUntypedText(event)) event.preventDefault();
                    return;  // caret keys, Delete, Tab: the box's own editing
                }
                event.preventDefault();
                this.numericStroke(box, typed);
            });
            this.takeTypedText(box, (code) => this.numericStroke(box, code));
            // Text dropped in by the mouse has no key rule to pass.
            box.addEventListener('drop', (event) => event.preventDefault());
        }
    }

    // VolFactorKeyPress and WidthKeyPress, then what the box does with an
    // accepted character.
    numericStroke(box, code) {
        const { start, length } = selectionOf(box);
        const key = this.model.numericKeyPress(singleByteText(box.value), start, length, code);
        if (key === 0) return;
        if (key === BACKSPACE) {
            if (length > 0) box.setRangeText('', start, start + length, 'end');
            else if (start > 0) box.setRangeText('', start - 1, start, 'end');
            return;
        }
        box.setRangeText(String.fromCharCode(key), start, start + length, 'end');
    }

    // Text that arrives without a key of its own (a phone's keyboard, an input
    // method's committed text) is typed text too: each character goes through
    // the box's key rules as a stroke of its own. What an input method shows
    // while it composes is taken back when it commits.
    takeTypedText(box, stroke, { takesDrops = false } = {}) {
        let beforeComposing = null;
        box.addEventListener('beforeinput', (event) => {
            switch (event.inputType) {
                case 'insertText':
                    event.preventDefault();
                    for (const character of event.data ?? '') {
                        const code = characterCode(character);
                        if (code !== null) stroke(code);
                    }
                    break;
                case 'deleteContentBackward':
                    event.preventDefault();
                    stroke(BACKSPACE);
                    break;
                // The box's own edits, as a desktop line edit has them: paste and
                // cut (unfiltered, by the rules), Delete; and what an input
                // method shows while it composes, taken back when it commits.
                case 'insertFromPaste':
                case 'deleteByCut':
                case 'deleteContentForward':
                case 'deleteWordForward':
                case 'insertCompositionText':
                    break;
                case 'insertFromDrop':
                    if (!takesDrops) event.preventDefault();
                    break;
                default:
                    // Undo, drops, line breaks, word deletion: nothing a key rule judged.
                    event.preventDefault();
                    break;
            }
        });
        box.addEventListener('compositionstart', () => {
            beforeComposing = { text: box.value, ...selectionOf(box) };
        });
        box.addEventListener('compositionend', (event) => {
            if (beforeComposing) {
                box.value = beforeComposing.text;
                box.setSelectionRange(beforeComposing.start,
                                      beforeComposing.start + beforeComposing.length);
                beforeComposing = null;
            }
            for (const character of event.data ?? '') {
                const code = characterCode(character);
                if (code !== null) stroke(code);
            }
        });
    }

    // ---- Material ----------------------------------------------------------------

    createMaterialBox() {
        const box = this.Material;
        box.addEventListener('keydown', (event) => this.MaterialKeyStroke(event));
        // A drop lands as a paste does: unjudged, and the change handler runs.
        this.takeTypedText(box, (code) => this.materialType(code), { takesDrops: true });
        box.addEventListener('input', (event) => {
            if (event.inputType === 'insertCompositionText') return;
            this.textEditedByUser();
            this.finishClipboardKey();
        });
        box.addEventListener('blur', () => this.closeList());

        this.MaterialDrop.addEventListener('mousedown', (event) => {
            event.preventDefault();  // the box keeps the focus
            box.focus();
            if (this.listOpen()) this.closeList();
            else this.openList();
        });
        this.MaterialList.addEventListener('mousedown', (event) => event.preventDefault());
        this.MaterialList.addEventListener('mousemove', (event) => {
            const option = event.target.closest('[role="option"]');
            if (option) this.highlight(this.options.indexOf(option), false);
        });
        this.MaterialList.addEventListener('click', (event) => {
            const option = event.target.closest('[role="option"]');
            if (!option) return;
            this.chooseEntry(this.options.indexOf(option));
            this.closeList();
        });
    }

    // The material box's state as the model reads it.
    materialState() {
        const { start, length } = selectionOf(this.Material);
        return {
            text: singleByteText(this.Material.value),
            selStart: start,
            selLength: length,
            selectedEntry: this.selectedEntry,
            numericMode: this.numericMode,
        };
    }

    // One operation of the model on the material box, handed the box as it
    // stands; `edit` is the part of the old text that the operation may
    // replace, for keeping characters beyond ASCII.
    materialOperation(operate, edit = null) {
        const before = this.Material.value;
        this.model.materialLoad(this.materialState());
        const result = operate();
        const after = this.model.materialState();
        this.writeMaterialBox(before, after, edit);
        return result;
    }

    // Writes back what the model decided: the text, the selection, the
    // selected entry and NumericMode; and tells whoever listens that the
    // change handler ran.
    writeMaterialBox(before, after, edit) {
        const box = this.Material;
        const text = after.text === singleByteText(before) ? before
            : edit ? restoreText(before, after.text, edit.start, edit.end) : after.text;
        if (box.value !== text) box.value = text;
        box.setSelectionRange(after.selStart, after.selStart + after.selLength, 'forward');
        if (after.selectedEntry !== this.selectedEntry) {
            this.options[this.selectedEntry]?.setAttribute('aria-selected', 'false');
            this.options[after.selectedEntry]?.setAttribute('aria-selected', 'true');
            this.selectedEntry = after.selectedEntry;
            if (this.listOpen()) this.highlight(this.selectedEntry, true);
        }
        this.numericMode = after.numericMode;
        box.dataset.numericMode = String(after.numericMode);
        if (after.changeFired) box.dispatchEvent(new CustomEvent('materialchange'));
    }

    // One typed character: MaterialKeyPress, completion or insertion or
    // backspace, and MaterialChange, all in the model's TypeMaterialKey.
    materialType(code) {
        const { start, length } = selectionOf(this.Material);
        const removed = length > 0 ? { start, end: start + length }
            : { start: Math.max(0, start - 1), end: start };
        return this.materialOperation(() => this.model.materialType(code),
                                      code === BACKSPACE ? removed : { start, end: start + length });
    }

    MaterialKeyStroke(event) {
        if (event.isComposing) return;
        const plain = !event.altKey && !event.ctrlKey && !event.metaKey;
        if (this.listOpen() && this.listKey(event)) {
            event.preventDefault();
            return;
        }
        if ((event.altKey && (event.key === 'ArrowDown' || event.key === 'ArrowUp')) ||
            (plain && event.key === 'F4')) {
            event.preventDefault();
            this.openList();
            return;
        }
        if (plain && (event.key === 'ArrowDown' || event.key === 'ArrowUp')) {
            // Up and Down on the closed box choose the next or previous entry.
            event.preventDefault();
            const next = event.key === 'ArrowDown' ? this.selectedEntry + 1
                : this.selectedEntry === NO_ENTRY ? NO_ENTRY : this.selectedEntry - 1;
            if (next >= 0 && next < this.options.length) this.chooseEntry(next);
            return;
        }

        // MaterialKeyDown: Ctrl+C, Ctrl+V and Ctrl+X are carried out by the
        // browser's own clipboard commands (the page cannot read the clipboard
        // itself); the control character they type then follows them into
        // the key rules.
        const command = this.model.materialKeyDown(event.keyCode, event.ctrlKey);
        const typed = typedCharacter(event);
        if (command !== Clipboard.None) {
            this.pendingClipboardKey = typed;
            // A paste or cut that changes the text is followed by an input
            // event, which takes the character on; where nothing changed (a
            // copy, an empty paste) it goes through the rules here.
            setTimeout(() => this.finishClipboardKey(), 0);
            return;
        }
        if (typed === null) {
            if (carriesUntypedText(event)) event.preventDefault();
            return;
        }
        event.preventDefault();
        this.materialType(typed);
    }

    // The box's own edits (paste, cut, Delete) are changes by the user: no
    // entry stays selected, and the change handler runs.
    textEditedByUser() {
        this.options[this.selectedEntry]?.setAttribute('aria-selected', 'false');
        this.selectedEntry = NO_ENTRY;
        this.materialOperation(() => this.model.materialChange());
    }

    finishClipboardKey() {
        if (this.pendingClipboardKey === null) return;
        const typed = this.pendingClipboardKey;
        this.pendingClipboardKey = null;
        this.materialType(typed);
    }

    // An entry chosen from the list becomes the selected entry and the text,
    // wholly selected, and the change handler runs; NumericMode stays.
    chooseEntry(index) {
        const box = this.Material;
        box.value = this.options[index].textContent;
        box.focus();
        box.setSelectionRange(0, box.value.length);
        this.options[this.selectedEntry]?.setAttribute('aria-selected', 'false');
        this.options[index].setAttribute('aria-selected', 'true');
        this.selectedEntry = index;
        this.materialOperation(() => this.model.materialChange());
    }

    // ---- The drop-down list --------------------------------------------------------

    listOpen() {
        return !this.MaterialList.hidden;
    }

    openList() {
        if (this.listOpen()) return;
        this.MaterialList.hidden = false;
        this.Material.setAttribute('aria-expanded', 'true');
        this.MaterialDrop.setAttribute('aria-expanded', 'true');
        this.highlight(this.selectedEntry === NO_ENTRY ? 0 : this.selectedEntry, true);
    }

    closeList() {
        if (!this.listOpen()) return;
        this.MaterialList.hidden = true;
        this.Material.setAttribute('aria-expanded', 'false');
        this.MaterialDrop.setAttribute('aria-expanded', 'false');
        this.Material.removeAttribute('aria-activedescendant');
        this.options[this.highlighted]?.classList.remove('highlighted');
        this.highlighted = NO_ENTRY;
    }

    highlight(index, scroll) {
        if (index < 0 || index >= this.options.length) return;
        this.options[this.highlighted]?.classList.remove('highlighted');
        this.highlighted = index;
        const option = this.options[index];
        option.classList.add('highlighted');
        this.Material.setAttribute('aria-activedescendant', option.id);
        if (scroll) option.scrollIntoView({ block: 'nearest' });
    }

    // Keys of the dropped-down list; true when the list took the key.
    listKey(event) {
        const visible = 8;
        const last = this.options.length - 1;
        const moves = {
            ArrowDown: this.highlighted + 1, ArrowUp: this.highlighted - 1,
            PageDown: this.highlighted + visible - 1, PageUp: this.highlighted - visible + 1,
        };
        if (event.key in moves && !event.ctrlKey && !event.metaKey) {
            if (event.altKey) {
                this.closeList();
            } else {
                this.highlight(Math.min(last, Math.max(0, moves[event.key])), true);
            }
            return true;
        }
        if (event.key === 'Enter' || (event.key === 'F4' && !event.altKey)) {
            if (event.key === 'Enter' && this.highlighted !== NO_ENTRY) this.chooseEntry(this.highlighted);
            this.closeList();
            return true;
        }
        if (event.key === 'Escape') {
            this.closeList();
            return true;
        }
        if (event.key === 'Tab') this.closeList();
        return false;
    }

    // ---- Calculate, Clear Form -------------------------------------------------------

    createButtons() {
        this.Calculate.addEventListener('click', () => this.CalculateClick());
        this.ClearForm.addEventListener('click', () => this.ClearFormClick());
    }

    CalculateClick() {
        const outcome = this.model.calculate(this.VolFactor.value, this.Width.value,
                                             this.selectedEntry, this.Material.value);
        switch (outcome.kind) {
            case Outcome.InvalidGravity:
                showPlainMessage(outcome.text);
                break;
            case Outcome.ResultText:
                this.Result.value = outcome.text;
                break;
            case Outcome.Error:
                reportError(outcome.text);
                break;
            default:
                break;
        }
    }

    ClearFormClick() {
        this.VolFactor.value = '.000';
        this.Width.value = '';
        this.Result.value = 'Result';
        // The box shows no entry now, so none stays selected for the next
        // calculation. NumericMode stays as it was.
        this.options[this.selectedEntry]?.setAttribute('aria-selected', 'false');
        this.selectedEntry = NO_ENTRY;
        this.Material.value = 'Material';
    }

    // ---- Help, About ---------------------------------------------------------------------

    createMenu() {
        this.menuReturnFocus = null;
        this.Help1.addEventListener('mousedown', (event) => {
            event.preventDefault();
            if (this.menuOpen()) this.closeMenu(true);
            else this.openMenu(false);
        });
        this.Help1.addEventListener('keydown', (event) => {
            if (['Enter', ' ', 'ArrowDown'].includes(event.key)) {
                event.preventDefault();
                this.openMenu(true);
            } else if (event.key === 'Escape' || event.key === 'F10') {
                event.preventDefault();
                this.closeMenu(true);
            }
        });
        this.About1.addEventListener('click', () => this.About1Click());
        this.About1.addEventListener('mousedown', (event) => event.preventDefault());
        this.Help1Menu.addEventListener('keydown', (event) => {
            if (event.key === 'Escape') {
                event.preventDefault();
                this.closeMenu(true);
            } else if (event.key === 'a' || event.key === 'A') {
                event.preventDefault();
                this.About1Click();
            } else if (['ArrowDown', 'ArrowUp', 'Home', 'End'].includes(event.key)) {
                event.preventDefault();
                this.About1.focus();
            } else if (event.key === 'Tab') {
                event.preventDefault();
                this.closeMenu(true);
            }
        });
        document.addEventListener('mousedown', (event) => {
            if (this.menuOpen() && !$('MainMenu1').contains(event.target)) this.closeMenu(false);
        });
        // Alt+H opens the menu, F10 goes to the menu bar, from anywhere in the window.
        document.addEventListener('keydown', (event) => {
            if (document.querySelector('dialog[open]')) return;
            const altH = event.altKey && !event.ctrlKey && !event.metaKey &&
                (event.code === 'KeyH' || event.key === 'h' || event.key === 'H');
            if (altH) {
                event.preventDefault();
                this.openMenu(true);
            } else if (event.key === 'F10' && !event.altKey && !event.ctrlKey &&
                       !this.Help1.contains(document.activeElement)) {
                event.preventDefault();
                this.menuReturnFocus = document.activeElement;
                this.Help1.tabIndex = 0;
                this.Help1.focus();
            }
        });
        this.Help1.addEventListener('blur', () => { this.Help1.tabIndex = -1; });
    }

    menuOpen() {
        return !this.Help1Menu.hidden;
    }

    openMenu(withKeyboard) {
        if (!this.menuOpen()) {
            if (!$('MainMenu1').contains(document.activeElement))
                this.menuReturnFocus = document.activeElement;
            this.closeList();
            this.Help1Menu.hidden = false;
            this.Help1.setAttribute('aria-expanded', 'true');
        }
        if (withKeyboard) this.About1.focus();
    }

    closeMenu(returnFocus) {
        this.Help1Menu.hidden = true;
        this.Help1.setAttribute('aria-expanded', 'false');
        if (returnFocus && this.menuReturnFocus) this.menuReturnFocus.focus();
        if (returnFocus) this.menuReturnFocus = null;
    }

    About1Click() {
        const returnTo = this.menuReturnFocus ?? document.activeElement;
        this.menuReturnFocus = null;
        this.closeMenu(false);
        this.aboutBox.show(returnTo);
    }

    // ---- Regional settings ---------------------------------------------------------------

    // The thousands separator is the browser locale's group separator, by the
    // desktop's rule (one character: it; none: none; more: ','), read again
    // whenever the browser's languages change.
    createRegionalSettings() {
        const read = () => {
            let setting = null;
            try {
                const parts = new Intl.NumberFormat(undefined, { useGrouping: true })
                    .formatToParts(1234567.5);
                setting = parts.filter((part) => part.type === 'group')
                    .map((part) => part.value)[0] ?? '';
            } catch {
                setting = null;
            }
            this.model.setThousandsSeparator(setting);
        };
        read();
        window.addEventListener('languagechange', read);
    }
}

// ---- Dialog windows ------------------------------------------------------------------

// A modal window with a caption that can be dragged by it; the focus goes
// back where it was when the window closes.
class DialogWindow {
    constructor(dialog) {
        this.dialog = dialog;
        this.returnFocus = null;
        dialog.querySelector('.close-button').addEventListener('click', () => this.close());
        dialog.addEventListener('close', () => {
            const target = this.returnFocus;
            this.returnFocus = null;
            if (target && target.isConnected) target.focus();
        });
        this.makeDraggable(dialog.querySelector('.caption'));
    }

    show(returnFocus = document.activeElement) {
        this.returnFocus = returnFocus;
        this.dialog.showModal();
        fitToViewport(this.dialog);
    }

    close() {
        this.dialog.close();
    }

    makeDraggable(caption) {
        caption.addEventListener('pointerdown', (event) => {
            if (event.button !== 0 || event.target.closest('button')) return;
            const zoom = currentZoom(this.dialog);
            const box = this.dialog.getBoundingClientRect();
            const grab = { x: event.clientX, y: event.clientY, left: box.left / zoom, top: box.top / zoom };
            caption.setPointerCapture(event.pointerId);
            const move = (moved) => {
                this.dialog.classList.add('placed');
                this.dialog.style.left = `${grab.left + (moved.clientX - grab.x) / zoom}px`;
                this.dialog.style.top = `${grab.top + (moved.clientY - grab.y) / zoom}px`;
            };
            const stop = () => {
                caption.removeEventListener('pointermove', move);
                caption.removeEventListener('pointerup', stop);
                caption.removeEventListener('pointercancel', stop);
            };
            caption.addEventListener('pointermove', move);
            caption.addEventListener('pointerup', stop);
            caption.addEventListener('pointercancel', stop);
        });
    }
}

// The About window: built once with the page, shown modally as often as
// asked; whatever the user types into its help text stays.
class AboutBox extends DialogWindow {
    constructor() {
        super($('AboutBox'));
        this.OKButton = $('OKButton');
        this.OKButton.addEventListener('click', () => this.close());
        this.dialog.addEventListener('keydown', (event) => {
            // No cancel button: Escape closes nothing.
            if (event.key === 'Escape') event.preventDefault();
        });
    }

    show(returnFocus) {
        super.show(returnFocus);
        this.OKButton.focus();
    }
}

// ShowPlainMessage and ReportError: one OK button, both the default button
// (Enter) and the cancel button (Escape).
class MessageWindow extends DialogWindow {
    constructor(dialog) {
        super(dialog);
        this.text = dialog.querySelector('.message-text');
        this.ok = dialog.querySelector('.ok');
        this.ok.addEventListener('click', () => this.close());
    }

    showText(text) {
        this.text.textContent = text;
        this.dialog.classList.remove('placed');
        this.dialog.style.left = '';
        this.dialog.style.top = '';
        this.show();
        this.ok.focus();
    }
}

let plainMessage = null;
let errorReport = null;
const showPlainMessage = (text) => plainMessage.showText(text);
const reportError = (text) => errorReport.showText(text);

// ---- Scale -------------------------------------------------------------------------------

// A screen narrower than the window gets the phone layout (phone.css); a
// dialog taller than the window is scaled down on its own.
function currentZoom(element) {
    let zoom = 1;
    for (let node = element; node; node = node.parentElement)
        zoom *= Number(node.style.zoom || 1);
    return zoom;
}

function fitPage() {
    const open = document.querySelector('dialog[open]');
    if (open) fitToViewport(open);
}

function fitToViewport(dialog) {
    dialog.style.zoom = '';
    const pageZoom = currentZoom(document.documentElement);
    const height = dialog.offsetHeight * pageZoom;
    const width = dialog.offsetWidth * pageZoom;
    const zoom = Math.min(1, (window.innerHeight - 8) / height, (window.innerWidth - 8) / width);
    if (zoom < 1) dialog.style.zoom = String(zoom);
}

// ---- Start -------------------------------------------------------------------------------

// The page loads this script asynchronously: the model is fetched and
// compiled while the rest of the HTML is parsed and the style sheets load,
// and the window takes input as soon as both the model and its controls are
// there.
async function start() {
    const loading = QuorinModel();
    if (document.readyState === 'loading')
        await new Promise((resolve) => document.addEventListener('DOMContentLoaded', resolve, { once: true }));
    fitPage();
    window.addEventListener('resize', fitPage);
    const model = bindModel(await loading);
    plainMessage = new MessageWindow($('PlainMessage'));
    errorReport = new MessageWindow($('ErrorReport'));
    new MainWindow(model);
}

start();
