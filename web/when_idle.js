// Work that the first key does not need (the list's rows, the locale data
// for the thousands separator) waits until the user has begun, with a key or
// a pointer, and the page is then idle. Done in the idle time right after
// the window takes input, a task of tens of milliseconds would hold up a key
// pressed at that moment. WebKit has no requestIdleCallback; a task of its
// own is the next best.
const idle = window.requestIdleCallback
    ? (then) => window.requestIdleCallback(then)
    : (then) => setTimeout(then, 0);

let waiting = [];
const begin = () => {
    for (const type of ['keydown', 'pointerdown']) window.removeEventListener(type, begin, true);
    const ready = waiting;
    waiting = null;
    for (const then of ready) idle(then);
};
for (const type of ['keydown', 'pointerdown']) window.addEventListener(type, begin, true);

export function whenIdle(then) {
    if (waiting) waiting.push(then);
    else idle(then);
}
