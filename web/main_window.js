// Quorin's main window in the browser: its boxes, buttons and menu, the tab
// order, Calculate and Clear Form, as ui/Unit1 builds the desktop's.
import { AboutBox } from './dialogs.js';
import { MaterialBox } from './material_box.js';
import { NO_ENTRY } from './material_list.js';
import { MainMenu } from './menu.js';
import { NumericBox } from './numeric_box.js';
import { guarded } from './guard.js';
import { followThousandsSeparator } from './page_languages.js';
import { StartTexts } from './window_facts.js';

const $ = (id) => document.getElementById(id);

export class MainWindow {
    // messages: {showPlainMessage(text), reportError(text)}.
    constructor(model, messages) {
        this.model = model;
        this.messages = messages;
        this.VolFactor = /** @type {HTMLInputElement} */ ($('VolFactor'));
        this.Width = /** @type {HTMLInputElement} */ ($('Width'));
        this.Calculate = /** @type {HTMLButtonElement} */ ($('Calculate'));
        this.ClearForm = /** @type {HTMLButtonElement} */ ($('ClearForm'));
        this.Result = /** @type {HTMLInputElement} */ ($('Result'));
        this.aboutBox = new AboutBox($('AboutBox'));

        this.numericBoxes = [new NumericBox(this.VolFactor, model), new NumericBox(this.Width, model)];
        this.Material = new MaterialBox($('MaterialEdit'), $('MaterialList'),
                                        document.querySelector('#Material .drop-button'), model);
        this.Calculate.addEventListener('click', guarded(() => this.CalculateClick()));
        this.ClearForm.addEventListener('click', guarded(() => this.ClearFormClick()));
        this.menu = new MainMenu($('MainMenu1'), () => this.Material.list.close(),
                                 (returnTo) => this.aboutBox.show(returnTo));
        this.createRegionalSettings();
        this.createTabOrder();
        this.enable();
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

    // The page starts with every control disabled, drawn so under a wait
    // cursor, so that nothing typed or clicked before the model is there
    // goes unnoticed.
    enable() {
        /** @type {NodeListOf<HTMLInputElement | HTMLButtonElement>} */
        const disabled = document.querySelectorAll('#Quorin [disabled]');
        this.inputControls = [...disabled];
        for (const control of disabled) control.disabled = false;
        $('ClientArea').removeAttribute('aria-busy');
        // The first control in tab order, entered as by the keyboard: its
        // whole text selected, so that typing replaces it.
        this.VolFactor.focus();
        this.VolFactor.select();
        document.documentElement.dataset.ready = 'true';
    }

    // A window whose model has stopped takes no more input, drawn disabled as
    // after a failed start: no key that the rules cannot judge reaches a box,
    // and with no box to refuse them the browser's own keys (F5, to reload)
    // work. Every box keeps its text.
    disable() {
        this.Material.list.close();
        for (const control of this.inputControls) control.disabled = true;
    }

    // The window as the user left it: every box's text and selection with
    // its direction, the control with the focus, the material box's selected
    // entry and NumericMode, and whether the About window is open. Plain
    // values, for session storage.
    state() {
        // With About open, the window's own focus is where About hands it
        // back when it closes.
        const about = this.aboutBox.dialog.open;
        const focused = this.controls().indexOf(about ? this.aboutBox.returnFocus : document.activeElement);
        return {
            boxes: this.boxes().map((box) => ({
                text: box.value, start: box.selectionStart, end: box.selectionEnd,
                direction: box.selectionDirection,
            })),
            focused: focused < 0 ? null : focused,
            selectedEntry: this.Material.selectedEntry,
            numericMode: this.Material.numericMode,
            about,
        };
    }

    // Puts back a state() of this window; false, with nothing changed, for
    // one that does not fit it (a stored state from another build).
    restore(state) {
        const boxes = this.boxes();
        const fits = state && Array.isArray(state.boxes) && state.boxes.length === boxes.length
            && state.boxes.every((kept) => typeof kept?.text === 'string'
                                 && Number.isInteger(kept.start) && Number.isInteger(kept.end)
                                 && kept.start >= 0 && kept.start <= kept.end && kept.end <= kept.text.length)
            && (state.focused === null || this.controls()[state.focused] !== undefined)
            && Number.isInteger(state.selectedEntry) && state.selectedEntry >= NO_ENTRY
            && state.selectedEntry < this.Material.entryCount && [0, 1].includes(state.numericMode)
            && [undefined, false, true].includes(state.about);
        if (!fits) return false;
        boxes.forEach((box, i) => {
            const { text, start, end, direction } = state.boxes[i];
            if (box.value !== text) box.value = text;
            box.setSelectionRange(start, end, direction === 'backward' ? 'backward' : 'forward');
        });
        this.Material.restoreChoice(state.selectedEntry, state.numericMode);
        const focused = this.controls()[state.focused];
        // An About window still open (a page from the back-forward cache)
        // keeps its own focus.
        if (this.aboutBox.dialog.open) return true;
        if (focused && focused !== document.activeElement) {
            focused.focus();
            // Focus may select a box's whole text where the engine does so.
            const box = boxes.indexOf(focused);
            if (box >= 0) {
                const { start, end, direction } = state.boxes[box];
                focused.setSelectionRange(start, end, direction === 'backward' ? 'backward' : 'forward');
            }
        } else if (!focused) {
            /** @type {HTMLElement | null} */ (document.activeElement)?.blur();
        }
        if (state.about) this.aboutBox.show(focused ?? null);
        return true;
    }

    // The boxes whose texts are the window's state, and the controls in tab
    // order.
    boxes() {
        return [this.VolFactor, this.Width, this.Material.box, this.Result];
    }

    controls() {
        return [this.VolFactor, this.Width, this.Material.box, this.Calculate, this.ClearForm, this.Result];
    }

    CalculateClick() {
        this.readThousandsSeparator();
        const outcome = this.model.calculate(this.VolFactor.value, this.Width.value,
                                             this.Material.selectedEntry, this.Material.box.value);
        const Kind = this.model.Calculation;
        switch (outcome.kind) {
            case Kind.InvalidGravity:
                this.messages.showPlainMessage(outcome.text);
                break;
            case Kind.ResultText:
                this.Result.value = outcome.text;
                break;
            case Kind.Error:
                this.messages.reportError(outcome.text);
                break;
            default:
                break;
        }
    }

    ClearFormClick() {
        this.VolFactor.value = StartTexts.VolFactor;
        this.Width.value = StartTexts.Width;
        this.Result.value = StartTexts.Result;
        // The box shows no entry now, so none stays selected for the next
        // calculation.
        this.Material.clearForm(StartTexts.Material);
    }

    // The thousands separator is the group separator of the browser's first
    // preferred language, read again whenever the browser's languages change.
    createRegionalSettings() {
        this.readThousandsSeparator =
            followThousandsSeparator(guarded((setting) => this.model.setThousandsSeparator(setting)));
    }
}
