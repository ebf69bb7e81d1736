// The browser's preferred languages for numbers.
//
// Intl's default locale is not the same thing in every engine: Chromium
// and WebKit take the page's preferred languages, Firefox its own user
// interface language. The page asks for the first of navigator.languages by
// name, so that every engine groups thousands as the user's preferences say.
import { whenIdle } from './when_idle.js';

// The thousands separator of the first preferred language, by the desktop's
// rule: one character is the separator, none is none, more than one is ','
// (the model's business); null where no language can be read.
export function thousandsSeparator(languages = navigator.languages) {
    const preferred = languages?.[0] ?? navigator.language;
    for (const locale of [preferred, undefined]) {
        try {
            const parts = new Intl.NumberFormat(locale, { useGrouping: true }).formatToParts(1234567.5);
            return parts.filter((part) => part.type === 'group').map((part) => part.value)[0] ?? '';
        } catch {
            // A name Intl does not take (WebKitGTK under the C locale says
            // "C"): the engine's own default is the best there is.
        }
    }
    return null;
}

// Calls `use(separator)` before the first calculation and again after the
// browser's languages change. The page's first Intl number format loads the
// engine's locale data (about 30 ms in Chromium) and only Calculate needs the
// separator, so it is read in idle time once the user has begun, or when the
// returned function is called, whichever comes first.
export function followThousandsSeparator(use) {
    let current = false;
    const readIfStale = () => {
        if (current) return;
        current = true;
        use(thousandsSeparator());
    };
    whenIdle(readIfStale);
    window.addEventListener('languagechange', () => {
        current = false;
        whenIdle(readIfStale);
    });
    return readIfStale;
}
