// The page's wrapper of the plain model (core/ and filters/ compiled to
// WebAssembly, web/bindings.cpp): browser events described as the model reads
// them, and the model's answers as plain values. The page decides nothing
// about numbers or keys itself.
import QuorinModel from './model.js';

// The keys the model's key mapping names, by the browser's key or code.
const namedKeys = { Tab: 'Tab', Backspace: 'Backspace', Enter: 'Enter', Escape: 'Escape' };
const namedCodes = { BracketLeft: 'BracketLeft', Backslash: 'Backslash', BracketRight: 'BracketRight' };

// A key's text: one character, or '' for a named key ("ArrowLeft").
const keyText = (key) => ([...key].length === 1 ? key : '');

export const NO_CHARACTER = -1;
export const BACKSPACE = 8;

export class Model {
    static async load() {
        return new Model(await QuorinModel());
    }

    // Creating the model is the window's creation step that concerns numbers.
    constructor(module) {
        this.module = module;
        this.model = new module.Model();
        this.Effect = module.KeyEffect;
        this.Clipboard = module.ClipboardCommand;
        this.Calculation = module.CalculationKind;
    }

    entries() {
        return this.model.entries();
    }

    setThousandsSeparator(setting) {
        this.model.setThousandsSeparator(setting);
    }

    // The character a key stroke types, as the boxes' key rules see it: a
    // byte code, or NO_CHARACTER for keys that type nothing.
    //   Ctrl+C -> 3   Backspace -> 8   '5' -> 53   Left, Delete, Tab, Alt+H -> none
    typedCharacter(event) {
        const altGraph = event.getModifierState && event.getModifierState('AltGraph');
        const named = namedKeys[event.key] ?? namedCodes[event.code] ?? 'Other';
        const letter = /^[a-z]$/i.test(event.key) ? event.key.toUpperCase()
            : /^Key[A-Z]$/.test(event.code) ? event.code[3] : '\0';
        return this.model.typedCharacter({
            key: this.module.NamedKey[named],
            letter: letter.charCodeAt(0),
            text: keyText(event.key),
            ctrl: event.ctrlKey && !altGraph,
            alt: (event.altKey || event.metaKey) && !altGraph,
        });
    }

    // One character of text that arrived without a key of its own.
    typedText(character) {
        return this.model.typedText(character);
    }

    // A stroke that types nothing by the rules but whose text the browser
    // would insert all the same (Option+e on a Mac): the boxes drop it.
    carriesUntypedText(event) {
        return this.typedCharacter(event) === NO_CHARACTER &&
            this.typedText(keyText(event.key)) !== NO_CHARACTER;
    }

    // VolFactor and Width: the edit of an accepted key, null for a rejected one.
    numericKey(box, code) {
        const edit = this.model.numericKey(box, code);
        return edit.hasText ? edit.text : null;
    }

    // The material box: {effect, hasText, text, selectedEntry, numericMode,
    // changeFires}; hasText false leaves text and selection exactly.
    materialKey(view, code) {
        return this.model.materialKey(view, code);
    }

    materialUserEdit(edited) {
        return this.model.materialUserEdit(edited);
    }

    materialChoice(view, index) {
        return this.model.materialChoice(view, index);
    }

    materialKeyDown(virtualKey, ctrl) {
        return this.model.materialKeyDown(virtualKey, ctrl);
    }

    // {kind, text}: the result, the invalid-gravity message or the error report.
    calculate(volFactor, width, selectedEntry, material) {
        return this.model.calculate(volFactor, width, selectedEntry, material);
    }
}
