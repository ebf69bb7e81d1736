// The web page's way into Quorin's plain model, typed with embind and
// compiled with the very core/ and filters/ that the desktop runs.
//
// The boxes' texts cross as JS strings (std::u16string), so every position
// the model reads or returns is a position of the page's own text boxes, and
// characters beyond ASCII pass untouched. The calculation's texts cross as
// std::string, a NUL among them like any other character:
//   const model = new Module.Model();
//   model.materialKey({box: {text: '', anchor: 0, caret: 0}, selectedEntry: -1,
//                      numericMode: 0}, 'q'.charCodeAt(0))
//     -> {effect: Completed, hasText: true, text: {start: 0, end: 0,
//         replacement: 'quartz 2.66', anchor: 1, caret: 11}, selectedEntry: 162, ...}
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <optional>
#include <string>

#include "error_report.h"
#include "material_edit.h"
#include "material_table.h"
#include "number_text.h"
#include "numeric_key.h"
#include "typed_key.h"
#include "weight_calculation.h"

namespace {

using emscripten::val;

// An edit as JS reads it: hasText false is "no edit", the text and the
// selection stay exactly.
struct PageEdit {
    bool hasText = false;
    quorin::TextEdit text;
    int selectedEntry = -1;
    int numericMode = 0;
    bool changeFires = false;
    quorin::KeyEffect effect = quorin::KeyEffect::Rejected;
};

PageEdit ForPage(const quorin::MaterialEdit& edit, quorin::KeyEffect effect) {
    return {edit.text.has_value(), edit.text.value_or(quorin::TextEdit{}),
            edit.selectedEntry,    edit.numericMode,
            edit.changeFires,      effect};
}

enum class CalculationKind { NothingToDo, InvalidGravity, ResultText, Error };

struct Calculation {
    CalculationKind kind = CalculationKind::NothingToDo;
    std::string text;  // the result, the message or the error report
};

// A typed character as JS reads it: its code, or -1 for none.
int CharacterCode(std::optional<char> typed) {
    return typed ? static_cast<unsigned char>(*typed) : -1;
}

// The main window's model. Creating it is the window's creation step that
// concerns numbers: '.' is the decimal separator from then on.
class Model {
public:
    Model() { quorin::SetDecimalSeparator('.'); }

    // The regional thousands separator as the browser's locale writes it;
    // null when the page could not read one, which means ','.
    void setThousandsSeparator(val regionalSetting) {
        quorin::SetThousandsSeparator(regionalSetting.isString() ? regionalSetting.as<std::string>()
                                                                 : std::string(","));
    }

    val entries() const {
        val list = val::array();
        for (const std::string& entry : quorin::MaterialEntries()) list.call<void>("push", entry);
        return list;
    }

    int typedCharacter(const quorin::PressedKey& pressed) const {
        return CharacterCode(quorin::TypedCharacter(pressed));
    }
    int typedText(const std::u16string& character) const {
        return CharacterCode(quorin::TypedCharacter(std::u16string_view(character)));
    }

    // VolFactor and Width: an edit for an accepted key, none for a rejected one.
    PageEdit numericKey(const quorin::BoxText& box, int key) const {
        const auto edit = quorin::NumericKeyEdit(box, static_cast<char>(key));
        PageEdit page;
        page.hasText = edit.has_value();
        if (edit) page.text = *edit;
        return page;
    }

    PageEdit materialKey(const quorin::MaterialView& view, int key) const {
        const quorin::MaterialKeyEdit decided =
            quorin::DecideMaterialKey(view, quorin::MaterialEntries(), static_cast<char>(key));
        return ForPage(decided.edit, decided.effect);
    }
    PageEdit materialUserEdit(const quorin::MaterialView& edited) const {
        return ForPage(quorin::DecideMaterialUserEdit(edited), quorin::KeyEffect::Rejected);
    }
    PageEdit materialChoice(const quorin::MaterialView& view, int index) const {
        return ForPage(quorin::DecideMaterialChoice(view, quorin::MaterialEntries(), index),
                       quorin::KeyEffect::Rejected);
    }

    quorin::ClipboardCommand materialKeyDown(int virtualKey, bool ctrlHeld) const {
        return quorin::MaterialKeyDown(virtualKey, ctrlHeld);
    }

    Calculation calculate(const std::string& volFactor, const std::string& width, int selectedEntry,
                          const std::string& materialText) const {
        using Kind = quorin::CalculationOutcome::Kind;
        try {
            // Entry i of the list stands for line i of the material table.
            const bool hasEntry =
                selectedEntry >= 0 && selectedEntry < static_cast<int>(quorin::MaterialCount);
            const std::string material =
                hasEntry
                    ? std::string(quorin::MaterialTable()[static_cast<std::size_t>(selectedEntry)])
                    : materialText;
            const quorin::CalculationOutcome outcome =
                quorin::CalculateResult(volFactor, width, {hasEntry, material});
            switch (outcome.kind) {
                case Kind::NothingToDo:
                    return {CalculationKind::NothingToDo, {}};
                case Kind::InvalidGravity:
                    return {CalculationKind::InvalidGravity,
                            std::string(quorin::InvalidGravityMessage)};
                case Kind::ResultText:
                    return {CalculationKind::ResultText, outcome.text};
            }
        } catch (const std::exception& error) {
            return {CalculationKind::Error, quorin::ErrorReport(error)};
        }
        return {};
    }
};

}  // namespace

EMSCRIPTEN_BINDINGS(quorin) {
    using namespace emscripten;

    enum_<quorin::NamedKey>("NamedKey")
        .value("Other", quorin::NamedKey::Other)
        .value("Tab", quorin::NamedKey::Tab)
        .value("Backspace", quorin::NamedKey::Backspace)
        .value("Enter", quorin::NamedKey::Enter)
        .value("Escape", quorin::NamedKey::Escape)
        .value("BracketLeft", quorin::NamedKey::BracketLeft)
        .value("Backslash", quorin::NamedKey::Backslash)
        .value("BracketRight", quorin::NamedKey::BracketRight);
    enum_<quorin::KeyEffect>("KeyEffect")
        .value("Rejected", quorin::KeyEffect::Rejected)
        .value("Completed", quorin::KeyEffect::Completed)
        .value("Inserted", quorin::KeyEffect::Inserted)
        .value("Backspaced", quorin::KeyEffect::Backspaced);
    enum_<quorin::ClipboardCommand>("ClipboardCommand")
        .value("None", quorin::ClipboardCommand::None)
        .value("Copy", quorin::ClipboardCommand::Copy)
        .value("Paste", quorin::ClipboardCommand::Paste)
        .value("Cut", quorin::ClipboardCommand::Cut);
    enum_<CalculationKind>("CalculationKind")
        .value("NothingToDo", CalculationKind::NothingToDo)
        .value("InvalidGravity", CalculationKind::InvalidGravity)
        .value("ResultText", CalculationKind::ResultText)
        .value("Error", CalculationKind::Error);

    value_object<quorin::PressedKey>("PressedKey")
        .field("key", &quorin::PressedKey::key)
        .field("letter", &quorin::PressedKey::letter)
        .field("text", &quorin::PressedKey::text)
        .field("ctrl", &quorin::PressedKey::ctrl)
        .field("alt", &quorin::PressedKey::alt);
    value_object<quorin::BoxText>("BoxText")
        .field("text", &quorin::BoxText::text)
        .field("anchor", &quorin::BoxText::anchor)
        .field("caret", &quorin::BoxText::caret);
    value_object<quorin::TextEdit>("TextEdit")
        .field("start", &quorin::TextEdit::start)
        .field("end", &quorin::TextEdit::end)
        .field("replacement", &quorin::TextEdit::replacement)
        .field("anchor", &quorin::TextEdit::anchor)
        .field("caret", &quorin::TextEdit::caret);
    value_object<quorin::MaterialView>("MaterialView")
        .field("box", &quorin::MaterialView::box)
        .field("selectedEntry", &quorin::MaterialView::selectedEntry)
        .field("numericMode", &quorin::MaterialView::numericMode);
    value_object<PageEdit>("Edit")
        .field("hasText", &PageEdit::hasText)
        .field("text", &PageEdit::text)
        .field("selectedEntry", &PageEdit::selectedEntry)
        .field("numericMode", &PageEdit::numericMode)
        .field("changeFires", &PageEdit::changeFires)
        .field("effect", &PageEdit::effect);
    value_object<Calculation>("Calculation")
        .field("kind", &Calculation::kind)
        .field("text", &Calculation::text);

    class_<Model>("Model")
        .constructor<>()
        .function("setThousandsSeparator", &Model::setThousandsSeparator)
        .function("entries", &Model::entries)
        .function("typedCharacter", &Model::typedCharacter)
        .function("typedText", &Model::typedText)
        .function("numericKey", &Model::numericKey)
        .function("materialKey", &Model::materialKey)
        .function("materialUserEdit", &Model::materialUserEdit)
        .function("materialChoice", &Model::materialChoice)
        .function("materialKeyDown", &Model::materialKeyDown)
        .function("calculate", &Model::calculate);
}
