// The model's download and compilation, begun by a script inline in the
// page, ahead of the style sheets and of quorin.js. Compiling the model takes
// the browser tens of milliseconds, which then pass while the rest of the
// page arrives rather than after quorin.js has. quorin_model.js takes over
// what this began, judges the host's answer and says what failed; this
// script reports nothing, and where it could not run (a browser without
// WebAssembly, a policy that refused it) quorin_model.js fetches the model
// itself.
// Lines up to here are left out of the page.
(function () {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.compileStreaming !== 'function') return;
    var response = fetch('model.wasm', { credentials: 'same-origin' });
    // Only a model sent as one is compiled here: any other answer is left
    // unread, for quorin_model.js to read and name.
    var compiled = response.then(function (answer) {
        var type = (answer.headers.get('Content-Type') || '').split(';')[0].trim().toLowerCase();
        return answer.ok && type === 'application/wasm' ? WebAssembly.compileStreaming(answer) : null;
    });
    // Handled here so that the browser does not call a failure unhandled
    // before quorin.js arrives to ask for it; the promises still reject for
    // quorin_model.js.
    response.catch(function () {});
    compiled.catch(function () {});
    /** @type {any} */ (window).quorinModelStart = { response: response, compiled: compiled };
})();
