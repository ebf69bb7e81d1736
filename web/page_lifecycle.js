// The window as the user left it, when Back or Forward brings the page back.
//
// From the back-forward cache the page keeps its script state: the selected
// entry, NumericMode, the key rules' view of every box. WebKit empties a box
// that takes no autocompletion when it restores such a page (in a task of
// its own, after pageshow), so the boxes would no longer say what the
// window's state says (an empty Width: Calculate does nothing and the old
// result stays). The window is put back as it was left at pageshow and again
// after the browser's own tasks, until the user begins.
//
// Without that cache (Firefox for a page sent with no-store, Chromium when
// it cannot keep a page), Back loads the page afresh. The window's state is
// kept for it in the tab's session storage, under the history entry's own
// key, whenever the page is hidden, and put back when a load is a Back or
// Forward to that entry. A reload or a new visit starts as the window starts.

const storagePrefix = 'quorin-window:';

// The current history entry's key, or null before it has one: the entry's
// first load gives it, and the browser keeps it with the entry across loads
// of it.
function keptEntryKey() {
    const kept = history.state?.quorinEntry;
    return typeof kept === 'string' ? kept : null;
}

function giveEntryKey() {
    const key = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
    history.replaceState({ ...(history.state ?? {}), quorinEntry: key }, '');
    return key;
}

function cameBackOrForward() {
    const navigation = /** @type {PerformanceNavigationTiming | undefined} */ (
        performance.getEntriesByType?.('navigation')[0]);
    return navigation ? navigation.type === 'back_forward'
        : performance.navigation?.type === 2;
}

// Session storage may be off or full: the window then simply starts afresh.
function store(key, state) {
    try {
        sessionStorage.setItem(key, JSON.stringify(state));
    } catch {
        try { sessionStorage.removeItem(key); } catch { /* no storage at all */ }
    }
}

function stored(key) {
    try {
        return JSON.parse(sessionStorage.getItem(key));
    } catch {
        return null;
    }
}

// Calls `then` after a task, and after the next frame, unless the user has
// begun by then (a key, a pointer, an edit): WebKit's task that empties the
// boxes is not ordered with timers, and under load it has come after one.
function againUntilBegun(then) {
    const begun = new AbortController();
    for (const type of ['keydown', 'pointerdown', 'input'])
        window.addEventListener(type, () => begun.abort(), { capture: true, signal: begun.signal });
    const again = () => {
        if (!begun.signal.aborted) then();
    };
    setTimeout(again, 0);
    requestAnimationFrame(() => setTimeout(() => {
        again();
        begun.abort();
    }, 0));
}

// `main`: the main window, with state() and restore(state).
export function keepWindowAcrossHistory(main) {
    let key = keptEntryKey();
    // An entry without a key is on its first load, with nothing to put back.
    // Giving it its key (replaceState takes the browser some milliseconds)
    // waits for a task of its own, so that the window takes input sooner.
    if (key === null) setTimeout(() => { key ??= giveEntryKey(); }, 0);
    else if (cameBackOrForward()) main.restore(stored(storagePrefix + key));

    let left = null;
    const leave = () => {
        left = main.state();
        key ??= giveEntryKey();
        store(storagePrefix + key, left);
    };
    window.addEventListener('pagehide', leave);
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') leave();
    });
    window.addEventListener('pageshow', (event) => {
        if (!event.persisted || !left) return;
        const kept = left;
        main.restore(kept);
        againUntilBegun(() => main.restore(kept));
    });
}
