// Work that the first key does not need waits until the page is idle.
// WebKit has no requestIdleCallback; a task of its own is the next best.
export const whenIdle = window.requestIdleCallback
    ? (then) => window.requestIdleCallback(then)
    : (then) => setTimeout(then, 0);
