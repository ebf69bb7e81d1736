// A screen narrower than the window gets the phone layout (phone.css); a
// dialog taller than the window is scaled down on its own.

export function currentZoom(element) {
    let zoom = 1;
    for (let node = element; node; node = node.parentElement)
        zoom *= Number(node.style.zoom || 1);
    return zoom;
}

export function fitPage() {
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
