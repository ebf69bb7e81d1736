// The web page's way into Quorin's plain model: a C interface over plain
// values, compiled with the very core/ and filters/ that the desktop runs.
//
// Texts cross as NUL-terminated UTF-8. The boxes' texts arrive one byte per
// character (the page sends '?' for anything beyond ASCII, as the desktop's
// SingleByteText does), so the positions the model returns are the page's
// positions too.
//
// The material box is handed over whole for each operation and read back
// afterwards:
//   quorin_material_load("", 0, 0, -1, 0); quorin_material_type('q');
//   quorin_material_text() -> "quartz 2.66", with "uartz 2.66" selected
// A returned const char* stays valid until the next call of the same kind.
#include <emscripten/emscripten.h>

#include <exception>
#include <string>

#include "material_entry.h"
#include "material_table.h"
#include "number_text.h"
#include "numeric_key.h"
#include "weight_calculation.h"

namespace {

quorin::MaterialBoxState gBox;
bool gChangeFired = false;
std::string gCalculationText;

std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
}

}  // namespace

extern "C" {

// The main window's creation step that concerns numbers: '.' is the decimal
// separator from here to the end of the run.
EMSCRIPTEN_KEEPALIVE void quorin_form_create() {
    quorin::SetDecimalSeparator('.');
}

// The regional thousands separator as the browser's locale writes it; null
// when the page could not read one, which means ','.
EMSCRIPTEN_KEEPALIVE void quorin_set_thousands_separator(const char* regionalSetting) {
    quorin::SetThousandsSeparator(regionalSetting ? regionalSetting : ",");
}

EMSCRIPTEN_KEEPALIVE int quorin_entry_count() {
    return static_cast<int>(quorin::MaterialEntries().size());
}

EMSCRIPTEN_KEEPALIVE const char* quorin_entry(int index) {
    const auto& entries = quorin::MaterialEntries();
    if (index < 0 || index >= static_cast<int>(entries.size())) return "";
    return entries[static_cast<std::size_t>(index)].c_str();
}

// VolFactor and Width: the typed character when accepted, 0 when rejected.
EMSCRIPTEN_KEEPALIVE int quorin_numeric_key_press(const char* text, int selStart, int selLength,
                                                  int key) {
    return static_cast<unsigned char>(
        quorin::NumericKeyPress(Text(text), selStart, selLength, static_cast<char>(key)));
}

// The material box as it stands before a key stroke or a change.
EMSCRIPTEN_KEEPALIVE void quorin_material_load(const char* text, int selStart, int selLength,
                                               int selectedEntry, int numericMode) {
    gBox.text = Text(text);
    const int size = static_cast<int>(gBox.text.size());
    gBox.selStart = selStart < 0 ? 0 : selStart > size ? size : selStart;
    gBox.selLength = selLength < 0 ? 0 : selLength > size - gBox.selStart ? size - gBox.selStart
                                                                          : selLength;
    gBox.selectedEntry = selectedEntry;
    gBox.numericMode = numericMode;
    gChangeFired = false;
}

// One typed character through the whole order of the key rules; returns the
// KeyEffect (0 rejected, 1 completed, 2 inserted, 3 backspaced).
EMSCRIPTEN_KEEPALIVE int quorin_material_type(int key) {
    const quorin::KeyStroke stroke =
        quorin::TypeMaterialKey(gBox, quorin::MaterialEntries(), static_cast<char>(key));
    gChangeFired = stroke.changeFired;
    return static_cast<int>(stroke.effect);
}

// The key going down: 0 nothing, 1 copy, 2 paste, 3 cut.
EMSCRIPTEN_KEEPALIVE int quorin_material_key_down(int virtualKey, int ctrlHeld) {
    return static_cast<int>(quorin::MaterialKeyDown(virtualKey, ctrlHeld != 0));
}

// The change handler, for a change that the page's own text box made: a
// paste, a cut, Delete, an entry chosen from the list.
EMSCRIPTEN_KEEPALIVE void quorin_material_change() {
    quorin::MaterialChange(gBox);
    gChangeFired = true;
}

// The box after the last operation.
EMSCRIPTEN_KEEPALIVE const char* quorin_material_text() {
    return gBox.text.c_str();
}
EMSCRIPTEN_KEEPALIVE int quorin_material_sel_start() {
    return gBox.selStart;
}
EMSCRIPTEN_KEEPALIVE int quorin_material_sel_length() {
    return gBox.selLength;
}
EMSCRIPTEN_KEEPALIVE int quorin_material_selected_entry() {
    return gBox.selectedEntry;
}
EMSCRIPTEN_KEEPALIVE int quorin_material_numeric_mode() {
    return gBox.numericMode;
}
// True when MaterialChange ran in the last operation.
EMSCRIPTEN_KEEPALIVE int quorin_material_change_fired() {
    return gChangeFired;
}

// Calculate: 0 nothing to do, 1 invalid gravity, 2 a result text, 3 an error
// that escaped, whose report text quorin_calculation_text() gives (with the
// full stop of the error report).
EMSCRIPTEN_KEEPALIVE int quorin_calculate(const char* volFactor, const char* width,
                                          int selectedEntry, const char* materialText) {
    using Kind = quorin::CalculationOutcome::Kind;
    gCalculationText.clear();
    try {
        // Entry i of the list stands for line i of the material table.
        const bool hasEntry =
            selectedEntry >= 0 && selectedEntry < static_cast<int>(quorin::MaterialCount);
        const std::string material =
            hasEntry ? std::string(quorin::MaterialTable()[static_cast<std::size_t>(selectedEntry)])
                     : Text(materialText);
        const quorin::CalculationOutcome outcome =
            quorin::CalculateResult(Text(volFactor), Text(width), {hasEntry, material});
        switch (outcome.kind) {
            case Kind::NothingToDo:
                return 0;
            case Kind::InvalidGravity:
                gCalculationText = quorin::InvalidGravityMessage;
                return 1;
            case Kind::ResultText:
                gCalculationText = outcome.text;
                return 2;
        }
    } catch (const std::exception& error) {
        gCalculationText = quorin::ErrorReportText(error.what());
    }
    return 3;
}

EMSCRIPTEN_KEEPALIVE const char* quorin_calculation_text() {
    return gCalculationText.c_str();
}

}  // extern "C"
