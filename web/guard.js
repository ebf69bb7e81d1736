// Errors stop at the handler that raised them, as on the desktop: every
// handler of the page that calls the model is entered through guarded(), and
// an error that escapes it is shown in the error report while the page goes
// on with the next event. The event's own action (a key's character, the
// browser's default for it) is dropped with it, so a key the model could not
// judge leaves the box as it was.
//
//   box.addEventListener('keydown', guarded((event) => this.keyStroke(event)));

/** @type {(error: unknown) => void} */
let report = (error) => {
    throw error;
};

// Where escaped errors go from now on; until then they go on as uncaught.
/** @param {(error: unknown) => void} reportError */
export function reportErrorsWith(reportError) {
    report = reportError;
}

/**
 * The handler wrapped for addEventListener, a timer or a callback.
 * @template {(...args: any[]) => void} Handler
 * @param {Handler} handler
 * @returns {Handler}
 */
export function guarded(handler) {
    return /** @type {Handler} */ ((...args) => {
        try {
            handler(...args);
        } catch (error) {
            if (args[0] instanceof Event) args[0].preventDefault();
            report(error);
        }
    });
}
