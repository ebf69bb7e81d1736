// What the page's text boxes share: their text and selection as the model
// reads them, applying the model's edits, and typed text that arrives without
// a key of its own.
import { isCompositionInput, judgeComposedText } from './composition.js';
import { guarded } from './guard.js';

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
// Backspace. An input method's text is judged when it commits
// (composition.js).
export function takeTypedText(box, model, stroke, backspace, { takesDrops = false } = {}) {
    const typeEach = (text) => {
        for (const character of text ?? '') {
            const code = model.typedText(character);
            if (code >= 0) stroke(code);
        }
    };
    judgeComposedText(box, guarded(typeEach));
    box.addEventListener('beforeinput', guarded((event) => {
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
            // cut (unfiltered, by the rules), Delete.
            case 'insertFromPaste':
            case 'deleteByCut':
            case 'deleteContentForward':
            case 'deleteWordForward':
                break;
            case 'insertFromDrop':
                if (!takesDrops) event.preventDefault();
                break;
            default:
                // Undo, line breaks, word deletion: nothing a key rule
                // judged. An input method's edits are judged when it commits.
                if (!isCompositionInput(event.inputType)) event.preventDefault();
                break;
        }
    }));
}
