// The material box's drop-down list: its entries, the highlighted one, and
// the keys it takes while it is open. Choosing an entry is the box's.
import { whenIdle } from './when_idle.js';
import { VisibleEntries } from './window_facts.js';

export const NO_ENTRY = -1;

export class MaterialList {
    // entries() gives the list's texts; choose(index) is called for an entry
    // chosen with the mouse or Enter.
    constructor(list, box, dropButton, entries, choose) {
        this.list = list;
        this.box = box;
        this.dropButton = dropButton;
        this.highlighted = NO_ENTRY;
        this.entries = entries;
        this.builtOptions = null;
        whenIdle(() => this.options);

        list.addEventListener('mousedown', (event) => event.preventDefault());
        list.addEventListener('mousemove', (event) => {
            const option = event.target.closest('[role="option"]');
            if (option) this.highlight(this.options.indexOf(option), false);
        });
        list.addEventListener('click', (event) => {
            const option = event.target.closest('[role="option"]');
            if (!option) return;
            choose(this.options.indexOf(option));
            this.close();
        });
        this.choose = choose;
    }

    // The rows are made in idle time once the user has begun, or when they
    // are first needed, whichever comes first: two hundred list items take
    // several milliseconds that the first key would otherwise wait for.
    get options() {
        if (!this.builtOptions) {
            const fragment = document.createDocumentFragment();
            this.entries().forEach((entry, index) => {
                const option = document.createElement('li');
                option.id = `MaterialEntry${index}`;
                option.setAttribute('role', 'option');
                option.setAttribute('aria-selected', 'false');
                option.textContent = entry;
                fragment.append(option);
            });
            this.list.append(fragment);
            this.builtOptions = [...this.list.children];
        }
        return this.builtOptions;
    }

    get count() {
        return this.options.length;
    }

    markSelected(before, after) {
        this.options[before]?.setAttribute('aria-selected', 'false');
        this.options[after]?.setAttribute('aria-selected', 'true');
        if (this.isOpen()) this.highlight(after, true);
    }

    isOpen() {
        return !this.list.hidden;
    }

    open(selectedEntry) {
        if (this.isOpen()) return;
        this.list.hidden = false;
        this.box.setAttribute('aria-expanded', 'true');
        this.dropButton.setAttribute('aria-expanded', 'true');
        this.highlight(selectedEntry === NO_ENTRY ? 0 : selectedEntry, true);
    }

    close() {
        if (!this.isOpen()) return;
        this.list.hidden = true;
        this.box.setAttribute('aria-expanded', 'false');
        this.dropButton.setAttribute('aria-expanded', 'false');
        this.box.removeAttribute('aria-activedescendant');
        this.options[this.highlighted]?.classList.remove('highlighted');
        this.highlighted = NO_ENTRY;
    }

    highlight(index, scroll) {
        if (index < 0 || index >= this.options.length) return;
        this.options[this.highlighted]?.classList.remove('highlighted');
        this.highlighted = index;
        const option = this.options[index];
        option.classList.add('highlighted');
        this.box.setAttribute('aria-activedescendant', option.id);
        if (scroll) option.scrollIntoView({ block: 'nearest' });
    }

    // Keys of the dropped-down list; true when the list took the key.
    key(event) {
        const last = this.options.length - 1;
        const moves = {
            ArrowDown: this.highlighted + 1, ArrowUp: this.highlighted - 1,
            PageDown: this.highlighted + VisibleEntries - 1,
            PageUp: this.highlighted - VisibleEntries + 1,
        };
        if (event.key in moves && !event.ctrlKey && !event.metaKey) {
            if (event.altKey) {
                this.close();
            } else {
                this.highlight(Math.min(last, Math.max(0, moves[event.key])), true);
            }
            return true;
        }
        if (event.key === 'Enter' || (event.key === 'F4' && !event.altKey)) {
            if (event.key === 'Enter' && this.highlighted !== NO_ENTRY) this.choose(this.highlighted);
            this.close();
            return true;
        }
        if (event.key === 'Escape') {
            this.close();
            return true;
        }
        if (event.key === 'Tab') this.close();
        return false;
    }
}
