// Quorin's main window, its About window and its messages in the browser.
//
// The page decides nothing about numbers or keys itself: every typed
// character, every edit of the material box and Calculate go to the plain
// model (core/ and filters/ compiled to WebAssembly), and the page applies
// what the model decided, the way the desktop window adapts Qt's events to
// the same functions.
import { openMailLinksBeside } from './about_links.js';
import { MessageWindow } from './dialogs.js';
import { keepOfflineCopy } from './install.js';
import { MainWindow } from './main_window.js';
import { keepWindowAcrossHistory } from './page_lifecycle.js';
import { reportErrorsWith } from './guard.js';
import { Model, ModelFailure, ModelStopped } from './quorin_model.js';
import { fitPage } from './scale.js';
import { cannotStart, StartFailure } from './start_failure.js';

// The main window and its messages, with every escaped error shown in the
// error report from now on.
function openWindow(model) {
    const plainMessage = new MessageWindow(document.getElementById('PlainMessage'));
    const errorReport = new MessageWindow(document.getElementById('ErrorReport'));
    const main = new MainWindow(model, {
        showPlainMessage: (text) => plainMessage.showText(text),
        reportError: (text) => errorReport.showText(text),
    });
    let stopped = false;
    reportErrorsWith((escaped) => {
        if (escaped instanceof ModelStopped) {
            // Said once: the window takes no input after it.
            if (stopped) return;
            stopped = true;
            main.disable();
        } else if (!(escaped instanceof ModelFailure)) {
            // A fault of the page's own scripts: the report tells the user,
            // the console the developer.
            console.error(escaped);
        }
        errorReport.showText(escaped instanceof Error ? escaped.message : String(escaped));
    });
    return main;
}

// The page loads this script asynchronously, and its inline model_start.js
// has begun to fetch and compile the model before the style sheets and this
// script arrive: the window takes input as soon as both the model and its
// controls are there. Until then the controls are drawn disabled under a wait cursor; a
// start that fails says so in the window and leaves them so.
async function start() {
    if (typeof WebAssembly !== 'object') {
        cannotStart('this browser does not run WebAssembly, which Quorin needs '
                    + '(it may be turned off in the browser\'s settings).');
        return;
    }
    /** @type {Promise<{model?: Model, error?: any}>} */
    const loading = Model.load().then((model) => ({ model }), (error) => ({ error }));
    if (document.readyState === 'loading')
        await new Promise((resolve) => document.addEventListener('DOMContentLoaded', resolve, { once: true }));
    fitPage();
    window.addEventListener('resize', fitPage);
    const { model, error } = await loading;
    if (error) {
        cannotStart(error instanceof StartFailure ? error.message : `its script failed (${error}).`);
        return;
    }
    let main;
    try {
        main = openWindow(model);
    } catch (fault) {
        // A fault of the page's own scripts before the window could take
        // input: a start that failed, said as any other, and the console
        // has the developer's account.
        console.error(fault);
        cannotStart(`its script failed (${fault}).`);
        return;
    }
    keepWindowAcrossHistory(main);
    openMailLinksBeside(document.getElementById('AboutBox'));
    keepOfflineCopy();
}

start();
