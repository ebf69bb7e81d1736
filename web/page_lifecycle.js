// The window's boxes across the browser's back-forward cache.
//
// A page that comes back from the cache keeps its script state: the
// selected entry, NumericMode, the key rules' view of every box. WebKit
// empties a box that takes no autocompletion when it restores such a page
// (in a task of its own, after pageshow), so the boxes would no longer say
// what the window's state says (an empty Width: Calculate does nothing and
// the old result stays). The boxes are written back as they stood when the
// page was left, at pageshow and once more after the browser's own tasks.

// `boxes`: the text boxes whose texts belong to the window's state.
export function keepBoxesAcrossHistory(boxes) {
    let left = null;
    window.addEventListener('pagehide', (event) => {
        if (!event.persisted) return;
        left = boxes.map((box) => ({
            box, text: box.value, start: box.selectionStart, end: box.selectionEnd,
            direction: box.selectionDirection, focused: box === document.activeElement,
        }));
    });
    window.addEventListener('pageshow', (event) => {
        if (!event.persisted || !left) return;
        const kept = left;
        left = null;
        const writeBack = () => {
            for (const { box, text, start, end, direction, focused } of kept) {
                if (box.value === text) continue;
                box.value = text;
                if (focused) box.setSelectionRange(start, end, direction);
            }
        };
        writeBack();
        setTimeout(writeBack, 0);
    });
}
