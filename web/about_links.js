// The About window's e-mail link.
//
// A mailto: link followed in the page's own tab replaces the page wherever
// no mail program takes the address (WebKitGTK shows "The URL can't be
// shown") and the typed values are gone. Opened beside the page, as the
// website link is, it leaves the window as it was in every engine; the
// Content-Security-Policy needs nothing for it, as it would for a frame.
export function openMailLinksBeside(root) {
    for (const link of root.querySelectorAll('a[href^="mailto:"]')) {
        link.target = '_blank';
        link.rel = 'noopener noreferrer';
    }
}
