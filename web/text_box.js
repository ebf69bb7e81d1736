// What the page's text boxes share: their text and selection as the model
// reads them, applying the model's edits, and typed text that arrives without
// a key of its own.

// The text and the selection with its direction: the caret is the user's end
// of the selection.
export function boxText(box) {
    const start = box.selectionStart ?? box.value.length;
    const end = box.selectionEnd ?? start;
    const backward = box.selectionDirection === 'backward';
    return { text: box.value, anchor: backward ? end : start, caret: backward ? start : end };
}

// [start, end) becomes the replacement, then the selection anchor..caret.
export function applyEdit(box, edit) {
    box.setRangeText(edit.replacement, edit.start, edit.end);
    const backward = edit.anchor > edit.caret;
    box.setSelectionRange(Math.min(edit.anchor, edit.caret), Math.max(edit.anchor, edit.caret),
                          backward ? 'backward' : 'forward');
}

// Text that arrives without a key of its own (a phone's keyboard, an input
// method's committed text) is typed text too: each character goes through
// the box's key rules as a stroke of its own, and a backward deletion is
// Backspace. What an input method shows while it composes is taken back when
// it commits.
export function takeTypedText(box, model, stroke, backspace, { takesDrops = false } = {}) {
    const typeEach = (text) => {
        for (const character of text ?? '') {
            const code = model.typedText(character);
            if (code >= 0) stroke(code);
        }
    };
    let beforeComposing = null;
    box.addEventListener('beforeinput', (event) => {
        switch (event.inputType) {
            case 'insertText':
                event.preventDefault();
                typeEach(event.data);
                break;
            case 'deleteContentBackward':
                event.preventDefault();
                stroke(backspace);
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
                // Undo, line breaks, word deletion: nothing a key rule judged.
                event.preventDefault();
                break;
        }
    });
    box.addEventListener('compositionstart', () => {
        beforeComposing = boxText(box);
    });
    box.addEventListener('compositionend', (event) => {
        if (beforeComposing) {
            box.value = beforeComposing.text;
            applyEdit(box, { start: 0, end: 0, replacement: '', anchor: beforeComposing.anchor,
                             caret: beforeComposing.caret });
            beforeComposing = null;
        }
        typeEach(event.data);
    });
}
