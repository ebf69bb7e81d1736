// Quorin's main window in the browser: its boxes, buttons and menu, the tab
// order, Calculate and Clear Form, as ui/Unit1 builds the desktop's.
import { AboutBox } from './dialogs.js';
import { MaterialBox } from './material_box.js';
import { MainMenu } from './menu.js';
import { NumericBox } from './numeric_box.js';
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
        this.Calculate.addEventListener('click', () => this.CalculateClick());
        this.ClearForm.addEventListener('click', () => this.ClearFormClick());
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

    enable() {
        /** @type {NodeListOf<HTMLInputElement | HTMLButtonElement>} */
        const disabled = document.querySelectorAll('#ClientArea [disabled], #Material [disabled]');
        for (const control of disabled) control.disabled = false;
        // The first control in tab order, entered as by the keyboard: its
        // whole text selected, so that typing replaces it.
        this.VolFactor.focus();
        this.VolFactor.select();
        document.documentElement.dataset.ready = 'true';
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
        // calculation. NumericMode stays as it was.
        this.Material.showText(StartTexts.Material);
    }

    // The thousands separator is the group separator of the browser's first
    // preferred language, read again whenever the browser's languages change.
    createRegionalSettings() {
        this.readThousandsSeparator =
            followThousandsSeparator((setting) => this.model.setThousandsSeparator(setting));
    }
}
