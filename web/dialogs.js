// The page's dialog windows: the About window and the two message windows
// (ShowPlainMessage and ReportError), each a modal window with a caption that
// can be dragged by it; the focus goes back where it was when one closes.
import { currentZoom, fitToViewport } from './scale.js';

class DialogWindow {
    constructor(dialog) {
        this.dialog = dialog;
        /** @type {HTMLElement | null} */
        this.returnFocus = null;
        dialog.querySelector('.close-button').addEventListener('click', () => this.close());
        dialog.addEventListener('close', () => {
            const target = this.returnFocus;
            this.returnFocus = null;
            if (target && target.isConnected) target.focus();
        });
        this.makeDraggable(dialog.querySelector('.caption'));
    }

    show(returnFocus = /** @type {HTMLElement | null} */ (document.activeElement)) {
        this.returnFocus = returnFocus;
        this.dialog.showModal();
        fitToViewport(this.dialog);
    }

    close() {
        this.dialog.close();
    }

    makeDraggable(caption) {
        caption.addEventListener('pointerdown', (event) => {
            if (event.button !== 0 || event.target.closest('button')) return;
            const zoom = currentZoom(this.dialog);
            const box = this.dialog.getBoundingClientRect();
            const grab = { x: event.clientX, y: event.clientY, left: box.left / zoom, top: box.top / zoom };
            caption.setPointerCapture(event.pointerId);
            const move = (moved) => {
                this.dialog.classList.add('placed');
                this.dialog.style.left = `${grab.left + (moved.clientX - grab.x) / zoom}px`;
                this.dialog.style.top = `${grab.top + (moved.clientY - grab.y) / zoom}px`;
            };
            const stop = () => {
                caption.removeEventListener('pointermove', move);
                caption.removeEventListener('pointerup', stop);
                caption.removeEventListener('pointercancel', stop);
            };
            caption.addEventListener('pointermove', move);
            caption.addEventListener('pointerup', stop);
            caption.addEventListener('pointercancel', stop);
        });
    }
}

// The About window: built once with the page, shown modally as often as
// asked; whatever the user types into its help text stays.
export class AboutBox extends DialogWindow {
    constructor(dialog) {
        super(dialog);
        this.OKButton = dialog.querySelector('#OKButton');
        this.OKButton.addEventListener('click', () => this.close());
        this.dialog.addEventListener('keydown', (event) => {
            // No cancel button: Escape closes nothing.
            if (event.key === 'Escape') event.preventDefault();
        });
    }

    show(returnFocus) {
        super.show(returnFocus);
        this.OKButton.focus();
    }
}

// One OK button, both the default button (Enter) and the cancel button
// (Escape).
export class MessageWindow extends DialogWindow {
    constructor(dialog) {
        super(dialog);
        this.text = dialog.querySelector('.message-text');
        this.ok = dialog.querySelector('.ok');
        this.ok.addEventListener('click', () => this.close());
    }

    showText(text) {
        this.text.textContent = text;
        this.dialog.classList.remove('placed');
        this.dialog.style.left = '';
        this.dialog.style.top = '';
        this.show();
        this.ok.focus();
    }
}
