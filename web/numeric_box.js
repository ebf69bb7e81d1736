// VolFactor and Width: each typed character goes to the model's key rule, and
// the box applies the edit the model decides (none for a refused key, which
// leaves text and selection as they were).
import { BACKSPACE, NO_CHARACTER } from './quorin_model.js';
import { guarded } from './guard.js';
import { applyEdit, boxText, takeTypedText } from './text_box.js';

export class NumericBox {
    constructor(box, model) {
        this.box = box;
        this.model = model;
        box.addEventListener('keydown', guarded((event) => {
            if (event.isComposing) return;
            const typed = model.typedCharacter(event);
            if (typed === NO_CHARACTER) {
                if (model.carriesUntypedText(event)) event.preventDefault();
                return;  // caret keys, Delete, Tab: the box's own editing
            }
            event.preventDefault();
            this.keyPress(typed);
        }));
        takeTypedText(box, model, (code) => this.keyPress(code), BACKSPACE);
        // Text dropped in by the mouse has no key rule to pass.
        box.addEventListener('drop', (event) => event.preventDefault());
    }

    // VolFactorKeyPress and WidthKeyPress, then what the box does with an
    // accepted character.
    keyPress(code) {
        const edit = this.model.numericKey(boxText(this.box), code);
        if (edit) applyEdit(this.box, edit);
    }
}
