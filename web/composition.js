// Text from an input method or a dead key, judged as typed text.
//
// While an input method composes, the browser edits the box itself: it
// replaces the selection with what is being composed, or (WebKit) deletes
// the selection outright, and may commit the text with no compositionstart
// at all (keydown 229, deleteCompositionText, insertFromComposition,
// compositionend). None of that has passed the key rules. So the box is
// remembered as it stood at the first sign of a composition, put back when
// the composition ends, and the committed characters then go through the
// rules one by one, as typed characters do.

const compositionInputs = new Set([
    'insertCompositionText', 'deleteCompositionText', 'insertFromComposition', 'deleteByComposition',
]);

// An edit the browser makes for an input method: not the user's own edit.
export function isCompositionInput(inputType) {
    return compositionInputs.has(inputType);
}

// A key the input method takes: WebKit and Chromium report it as 229.
function isProcessKey(event) {
    return event.keyCode === 229 || event.key === 'Process';
}

// `typeText(text)` takes the committed text through the box's rules.
export function judgeComposedText(box, typeText) {
    let before = null;
    // A key the input method took may still end in plain text (a phone's
    // keyboard): the box is only put back once a composition has begun.
    let composing = false;
    const remember = () => {
        if (before) return;
        before = { text: box.value, start: box.selectionStart, end: box.selectionEnd,
                   direction: box.selectionDirection };
    };
    const forget = () => {
        before = null;
        composing = false;
    };
    // Capturing: the box's own key and input handlers see the event later.
    box.addEventListener('keydown', (event) => {
        if (isProcessKey(event)) remember();
    }, true);
    box.addEventListener('keyup', () => {
        if (!composing) forget();
    }, true);
    box.addEventListener('compositionstart', () => {
        remember();
        composing = true;
    }, true);
    box.addEventListener('beforeinput', (event) => {
        if (!isCompositionInput(event.inputType)) {
            if (!composing) forget();
            return;
        }
        remember();
        composing = true;
        // The committed text comes through compositionend; where the browser
        // lets it, it does not insert it itself first.
        if (event.inputType !== 'insertCompositionText') event.preventDefault();
    }, true);
    box.addEventListener('compositionend', (event) => {
        if (before) {
            box.value = before.text;
            box.setSelectionRange(before.start, before.end, before.direction);
        }
        forget();
        typeText(event.data ?? '');
    });
    // A composition cut short without compositionend (the box lost the
    // focus) leaves the box as it was.
    box.addEventListener('blur', () => {
        if (composing && before) box.value = before.text;
        forget();
    });
}
