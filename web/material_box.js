// The material box: an editable combo box that keeps the selected entry and
// NumericMode with it and applies what the model decides for a typed
// character, an edit the box made itself (paste, cut, Delete, a drop) and a
// choice from the list. A refused key is no edit: the text and the selection
// stay exactly, direction included.
import { BACKSPACE, NO_CHARACTER } from './quorin_model.js';
import { MaterialList, NO_ENTRY } from './material_list.js';
import { isCompositionInput } from './composition.js';
import { VisibleEntries } from './window_facts.js';
import { applyEdit, boxText, takeTypedText } from './text_box.js';
import { guarded } from './guard.js';

export class MaterialBox {
    constructor(box, list, dropButton, model) {
        this.box = box;
        this.model = model;
        this.selectedEntry = NO_ENTRY;
        this.numericMode = 0;
        this.pendingClipboardKey = null;
        this.entryCount = model.entryCount();
        this.list = new MaterialList(list, box, dropButton, () => model.entries(),
                                     guarded((index) => this.chooseEntry(index)));

        box.addEventListener('keydown', guarded((event) => this.keyStroke(event)));
        // A drop lands as a paste does: unjudged, and the change handler runs.
        takeTypedText(box, model, (code) => this.typeKey(code), BACKSPACE, { takesDrops: true });
        box.addEventListener('input', guarded((event) => {
            if (isCompositionInput(event.inputType)) return;
            this.apply(model.materialUserEdit(this.view()));
            this.finishClipboardKey();
        }));
        box.addEventListener('blur', () => this.list.close());
        dropButton.addEventListener('mousedown', guarded((event) => {
            event.preventDefault();  // the box keeps the focus
            box.focus();
            if (this.list.isOpen()) this.list.close();
            else this.list.open(this.selectedEntry);
        }));
    }

    // The box as the model reads it.
    view() {
        return { box: boxText(this.box), selectedEntry: this.selectedEntry, numericMode: this.numericMode };
    }

    // Applies the model's decision: the text edit if there is one, the
    // selected entry and NumericMode. Whatever the change handler does, the
    // model has done with them.
    apply(decided) {
        if (decided.hasText) applyEdit(this.box, decided.text);
        if (decided.selectedEntry !== this.selectedEntry) {
            this.list.markSelected(this.selectedEntry, decided.selectedEntry);
            this.selectedEntry = decided.selectedEntry;
        } else if (this.list.isOpen()) {
            // A key typed while the list is down: it shows the selected
            // entry again, or no row.
            this.list.follow(this.selectedEntry);
        }
        this.numericMode = decided.numericMode;
    }

    // One typed character: MaterialKeyPress, completion or insertion or
    // backspace, and MaterialChange, all decided by the model.
    typeKey(code) {
        this.apply(this.model.materialKey(this.view(), code));
    }

    // An entry chosen from the list becomes the selected entry and the text,
    // wholly selected, and the change handler runs; NumericMode stays.
    chooseEntry(index) {
        this.box.focus();
        this.apply(this.model.materialChoice(this.view(), index));
    }

    // Clear Form: the start text shown with no entry selected; NumericMode
    // stays.
    clearForm(startText) {
        this.apply(this.model.materialClearForm(this.view(), startText));
    }

    // The entry and NumericMode as they stood when the window was left.
    restoreChoice(selectedEntry, numericMode) {
        this.apply({ hasText: false, selectedEntry, numericMode });
    }

    finishClipboardKey() {
        if (this.pendingClipboardKey === null) return;
        const typed = this.pendingClipboardKey;
        this.pendingClipboardKey = null;
        if (typed !== NO_CHARACTER) this.typeKey(typed);
    }

    // The list's keys, as the model's table has them, whatever the browser
    // would do with them; true when the list took the key.
    listKey(event) {
        const { act, row } = this.model.listKey({
            open: this.list.isOpen(), selectedEntry: this.selectedEntry,
            highlighted: this.list.highlighted, count: this.entryCount, pageRows: VisibleEntries,
        }, event);
        const Act = this.model.ListAct;
        switch (act) {
            case Act.Choose:
                if (row !== NO_ENTRY) this.chooseEntry(row);
                return true;
            case Act.Open:
                this.list.open(this.selectedEntry);
                return true;
            case Act.Highlight:
                this.list.highlight(row, true);
                return true;
            case Act.Close:
                this.list.close();
                return true;
            case Act.CloseChoosing:
                this.list.close();
                if (row !== NO_ENTRY) this.chooseEntry(row);
                return true;
            case Act.CloseAndGoOn:
                this.list.close();
                return false;
            default:
                return false;
        }
    }

    keyStroke(event) {
        if (event.isComposing) return;
        if (this.listKey(event)) {
            event.preventDefault();
            return;
        }

        // MaterialKeyDown: Ctrl+C, Ctrl+V and Ctrl+X are carried out by the
        // browser's own clipboard commands (the page cannot read the clipboard
        // itself); the control character they type then follows them into
        // the key rules.
        const command = this.model.materialKeyDown(event.keyCode, event.ctrlKey);
        const typed = this.model.typedCharacter(event);
        if (command !== this.model.Clipboard.None) {
            this.pendingClipboardKey = typed;
            // A paste or cut that changes the text is followed by an input
            // event, which takes the character on; where nothing changed (a
            // copy, an empty paste) it goes through the rules here.
            setTimeout(guarded(() => this.finishClipboardKey()), 0);
            return;
        }
        if (typed === NO_CHARACTER) {
            if (this.model.carriesUntypedText(event)) event.preventDefault();
            return;
        }
        event.preventDefault();
        this.typeKey(typed);
    }
}
