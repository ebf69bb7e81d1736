// A window narrower than the desktop's client area (a phone) shows the whole
// window scaled down rather than reflowed; a dialog taller than the window
// is scaled down on its own as well.
const windowWidth = 401;

export function currentZoom(element) {
    let zoom = 1;
    for (let node = element; node; node = node.parentElement)
        zoom *= Number(node.style.zoom || 1);
    return zoom;
}

export function fitPage() {
    // The width the browser lays the page out in; on a phone innerWidth grows
    // with content wider than the screen, the root element's width does not.
    const root = document.documentElement;
    root.style.zoom = '';
    const zoom = Math.min(1, root.clientWidth / windowWidth);
    root.style.zoom = zoom === 1 ? '' : String(zoom);
    const open = document.querySelector('dialog[open]');
    if (open) fitToViewport(open);
}

export function fitToViewport(dialog) {
    dialog.style.zoom = '';
    const pageZoom = currentZoom(document.documentElement);
    const height = dialog.offsetHeight * pageZoom;
    const width = dialog.offsetWidth * pageZoom;
    const zoom = Math.min(1, (window.innerHeight - 8) / height, (window.innerWidth - 8) / width);
    if (zoom < 1) dialog.style.zoom = String(zoom);
}
