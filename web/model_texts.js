// Texts in the model's memory, read as the answers' fields declare them
// (model_interface.js calls these): UTF-16 units for a box's text, UTF-8
// bytes for every other text.

const fromUtf8 = new TextDecoder();

// UTF-16 units as a string, unpaired surrogates kept (a decoder would replace
// them), in pieces small enough to pass as arguments.
/**
 * @param {ArrayBuffer} memory
 * @param {number} at
 * @param {number} length in units
 */
export function utf16Text(memory, at, length) {
    const units = new Uint16Array(memory, at, length);
    let text = '';
    for (let from = 0; from < units.length; from += 8192)
        text += String.fromCharCode(...units.subarray(from, from + 8192));
    return text;
}

/**
 * @param {ArrayBuffer} memory
 * @param {number} at
 * @param {number} length in bytes
 */
export function utf8Text(memory, at, length) {
    return fromUtf8.decode(new Uint8Array(memory, at, length));
}
