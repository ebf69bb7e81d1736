// The material box's drop-down list: its entries and the highlighted one.
// Its keys and choosing an entry are the box's.
import { guarded } from './guard.js';
import { whenIdle } from './when_idle.js';

export const NO_ENTRY = -1;

export class MaterialList {
    // entries() gives the list's texts; choose(index) is called for an entry
    // chosen with the mouse or Enter.
    constructor(list, box, dropButton, entries, choose) {
        this.list = list;
        this.box = box;
        this.dropButton = dropButton;
        this.highlighted = NO_ENTRY;
        this.scrollTop = 0;  // where the list stood when it closed
        this.entries = entries;
        this.builtOptions = null;
        whenIdle(guarded(() => this.options));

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

    markSelected(before, after) {
        this.options[before]?.setAttribute('aria-selected', 'false');
        this.options[after]?.setAttribute('aria-selected', 'true');
        if (this.isOpen()) this.follow(after);
    }

    isOpen() {
        return !this.list.hidden;
    }

    // The list drops down showing the selected entry, highlighted; with none
    // it stands where the user left it, no row highlighted.
    open(selectedEntry) {
        if (this.isOpen()) return;
        this.list.hidden = false;
        this.box.setAttribute('aria-expanded', 'true');
        this.dropButton.setAttribute('aria-expanded', 'true');
        this.list.scrollTop = this.scrollTop;
        this.follow(selectedEntry);
    }

    close() {
        if (!this.isOpen()) return;
        this.scrollTop = this.list.scrollTop;
        this.list.hidden = true;
        this.box.setAttribute('aria-expanded', 'false');
        this.dropButton.setAttribute('aria-expanded', 'false');
        this.clearHighlight();
    }

    // While the user types, the list highlights the selected entry, or no row.
    follow(selectedEntry) {
        if (selectedEntry === NO_ENTRY) this.clearHighlight();
        else this.highlight(selectedEntry, true);
    }

    clearHighlight() {
        this.options[this.highlighted]?.classList.remove('highlighted');
        this.highlighted = NO_ENTRY;
        this.box.removeAttribute('aria-activedescendant');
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
}
