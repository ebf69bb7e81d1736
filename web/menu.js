// The main menu: Help with its one item About. Alt+H opens it and F10 goes to
// the menu bar from anywhere in the window; the focus goes back where it was.
import { AccessKeys } from './window_facts.js';

// A key that is the letter, in either case.
function isAccessKey(event, letter) {
    return event.key === letter || event.key === letter.toLowerCase();
}

export class MainMenu {
    // beforeOpen() runs as the menu opens (the material list closes);
    // about(returnTo) shows the About window.
    constructor(menuBar, beforeOpen, about) {
        this.menuBar = menuBar;
        this.Help1 = menuBar.querySelector('#Help1');
        this.Help1Menu = menuBar.querySelector('#Help1Menu');
        this.About1 = menuBar.querySelector('#About1');
        this.beforeOpen = beforeOpen;
        this.about = about;
        /** @type {HTMLElement | null} */
        this.returnFocus = null;

        this.Help1.addEventListener('mousedown', (event) => {
            event.preventDefault();
            if (this.isOpen()) this.close(true);
            else this.open(false);
        });
        this.Help1.addEventListener('keydown', (event) => {
            if (['Enter', ' ', 'ArrowDown'].includes(event.key)) {
                event.preventDefault();
                this.open(true);
            } else if (event.key === 'Escape' || event.key === 'F10') {
                event.preventDefault();
                this.close(true);
            }
        });
        this.About1.addEventListener('click', () => this.About1Click());
        this.About1.addEventListener('mousedown', (event) => event.preventDefault());
        this.Help1Menu.addEventListener('keydown', (event) => {
            if (event.key === 'Escape') {
                event.preventDefault();
                this.close(true);
            } else if (isAccessKey(event, AccessKeys.About1)) {
                event.preventDefault();
                this.About1Click();
            } else if (['ArrowDown', 'ArrowUp', 'Home', 'End'].includes(event.key)) {
                event.preventDefault();
                this.About1.focus();
            } else if (event.key === 'Tab') {
                event.preventDefault();
                this.close(true);
            }
        });
        document.addEventListener('mousedown', (event) => {
            if (this.isOpen() && !menuBar.contains(event.target)) this.close(false);
        });
        document.addEventListener('keydown', (event) => {
            if (document.querySelector('dialog[open]')) return;
            const altHelp = event.altKey && !event.ctrlKey && !event.metaKey &&
                (event.code === `Key${AccessKeys.Help1}` || isAccessKey(event, AccessKeys.Help1));
            if (altHelp) {
                event.preventDefault();
                this.open(true);
            } else if (event.key === 'F10' && !event.altKey && !event.ctrlKey &&
                       !this.Help1.contains(document.activeElement)) {
                event.preventDefault();
                this.returnFocus = /** @type {HTMLElement | null} */ (document.activeElement);
                this.Help1.tabIndex = 0;
                this.Help1.focus();
            }
        });
        this.Help1.addEventListener('blur', () => { this.Help1.tabIndex = -1; });
    }

    isOpen() {
        return !this.Help1Menu.hidden;
    }

    open(withKeyboard) {
        if (!this.isOpen()) {
            if (!this.menuBar.contains(document.activeElement))
                this.returnFocus = /** @type {HTMLElement | null} */ (document.activeElement);
            this.beforeOpen();
            this.Help1Menu.hidden = false;
            this.Help1.setAttribute('aria-expanded', 'true');
        }
        if (withKeyboard) this.About1.focus();
    }

    close(returnFocus) {
        this.Help1Menu.hidden = true;
        this.Help1.setAttribute('aria-expanded', 'false');
        if (returnFocus && this.returnFocus) this.returnFocus.focus();
        if (returnFocus) this.returnFocus = null;
    }

    About1Click() {
        const returnTo = this.returnFocus ?? document.activeElement;
        this.returnFocus = null;
        this.close(false);
        this.about(returnTo);
    }
}
