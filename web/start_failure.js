// What keeps the page from starting, said in the window: the page's inline
// start watch (start_watch.js) shows it in the error report, worded as
// "Quorin cannot start: <what> Reload the page to try again."

// A failure whose message says, for the user, which file failed and how.
export class StartFailure extends Error {}

// what: one sentence, the file and what the host or the browser did with it.
export function cannotStart(what) {
    document.dispatchEvent(new CustomEvent('quorin-cannot-start', { detail: what }));
}
