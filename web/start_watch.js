// The page's own word when it cannot start. It runs inline in the page, by
// its hash in the page's policy, because quorin.js cannot say that it never
// ran: a host that answers 404 for it or sends it as text/plain leaves the
// browser nothing else to run. quorin.js hands over what it finds wrong
// itself (the model, WebAssembly) as a 'quorin-cannot-start' event, so
// that every such message is shown, and worded, here. Until the window takes
// input its controls are drawn disabled under a wait cursor (quorin.css); a
// failed start keeps them disabled and drops the wait cursor.
// Lines up to here are left out of the page.
(function () {
    var root = document.documentElement;
    function show(what) {
        if (root.dataset.failed) return;
        root.dataset.failed = 'true';
        function open() {
            var dialog = /** @type {HTMLDialogElement} */ (document.getElementById('ErrorReport'));
            var ok = /** @type {HTMLButtonElement} */ (dialog.querySelector('.ok'));
            var close = /** @type {HTMLButtonElement} */ (dialog.querySelector('.close-button'));
            document.getElementById('ClientArea').removeAttribute('aria-busy');
            document.getElementById('ErrorReportText').textContent =
                'Quorin cannot start: ' + what + ' Reload the page to try again.';
            ok.onclick = close.onclick = function () { dialog.close(); };
            dialog.showModal();
            ok.focus();
        }
        if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', open);
        else open();
    }
    document.addEventListener('quorin-cannot-start', function (event) {
        show(/** @type {CustomEvent<string>} */ (event).detail);
    });
    // A script that fails to load fires 'error' at its element, which does
    // not bubble: caught on the way down. Its status and type are asked of
    // the host again, as the browser's refusal says neither.
    addEventListener('error', function (event) {
        var script = event.target;
        if (!(script instanceof HTMLScriptElement) || script.id !== 'PageScript') return;
        var file = script.src.split('/').pop();
        fetch(script.src).then(function (response) {
            var status = (response.status + ' ' + response.statusText).trim();
            show(!response.ok ? file + ' did not arrive: the host answered ' + status + '.'
                : 'the browser refused to run ' + file + ': the host sent it as ' +
                  (response.headers.get('Content-Type') || 'a file of no type') + ' (' + status +
                  '), not as JavaScript.');
        }, function () {
            show(file + ' could not be fetched: the connection failed.');
        });
    }, true);
})();
