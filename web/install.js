// Makes the page an installable app that works without a network: the
// service worker (sw.js) keeps a copy of the whole folder. It is registered
// only once the window takes input (the page marks 'quorin-ready') and the
// page has loaded, so that its downloads never hold up the first key.
function register() {
    navigator.serviceWorker.register('sw.js').catch((error) => {
        // Without the worker the page still works, only not offline.
        console.warn(`No offline copy: ${error.message}`);
    });
}

function whenLoaded(then) {
    if (document.readyState === 'complete') then();
    else window.addEventListener('load', then, { once: true });
}

if ('serviceWorker' in navigator) {
    const observer = new PerformanceObserver((list, self) => {
        if (!list.getEntriesByName('quorin-ready').length) return;
        self.disconnect();
        whenLoaded(register);
    });
    observer.observe({ type: 'mark', buffered: true });
}
