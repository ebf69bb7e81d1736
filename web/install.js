// Makes the page an installable app that works without a network: the
// service worker (sw.js) keeps a copy of the whole folder. The page calls
// this once the window takes input, and the worker is registered when the
// page has loaded, so that its downloads never hold up the first key.
export function keepOfflineCopy() {
    if (!('serviceWorker' in navigator)) return;
    const register = () => navigator.serviceWorker.register('sw.js').catch((error) => {
        // Without the worker the page still works, only not offline.
        console.warn(`No offline copy: ${error.message}`);
    });
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register, { once: true });
}
