// Writes model_interface.js, the page's side of model_interface.h: its
// enumerations as frozen objects of the model's numbers, and for every
// answer a typedef and a reader that takes its words from the model's memory
// at the offsets the compiler gave them, texts decoded by their own kind.
// Built with the model's compiler and run under node by the build:
//
//   write_model_interface page-modules/model_interface.js
//     -> export const NamedKey = Object.freeze({ Other: 0, Tab: 1, ... });
//        export function readEditAnswer(memory, at) { ... }
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>

#include "model_interface.h"

namespace {

using quorin::model::Answer;
using quorin::model::Enumeration;
using quorin::model::Field;
using quorin::model::FieldKind;

template <class Enum>
void WriteEnumeration(std::ostream& out) {
    using Listed = Enumeration<Enum>;
    out << "\nexport const " << Listed::name << " = Object.freeze({\n";
    for (const auto& enumerator : Listed::enumerators)
        out << "    " << enumerator.name << ": " << static_cast<int>(enumerator.value) << ",\n";
    out << "});\n";
}

// A text's field stands for itself and the length after it.
template <class Type>
void WriteAnswer(std::ostream& out) {
    using Listed = Answer<Type>;
    const auto& fields = Listed::fields;

    out << "\n/**\n * @typedef {object} " << Listed::name << "\n";
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const bool text = fields[i].kind != FieldKind::Number;
        out << " * @property {" << (text ? "string" : "number") << "} " << fields[i].name << "\n";
        if (text) ++i;
    }
    out << " */\n\n/**\n * The model's " << Listed::name << " at `at` in its memory.\n"
        << " * @param {ArrayBuffer} memory\n * @param {number} at\n * @returns {" << Listed::name
        << "}\n */\nexport function read" << Listed::name << "(memory, at) {\n"
        << "    const words = new DataView(memory, at, " << sizeof(Type) << ");\n    return {\n";
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const Field& field = fields[i];
        out << "        " << field.name << ": ";
        if (field.kind == FieldKind::Number) {
            out << "words.getInt32(" << field.offset << ", true),\n";
            continue;
        }
        const Field& length = fields[++i];
        out << (field.kind == FieldKind::Utf8Text ? "utf8Text" : "utf16Text")
            << "(memory, words.getUint32(" << field.offset << ", true), words.getInt32("
            << length.offset << ", true)),\n";
    }
    out << "    };\n}\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_model_interface OUTPUT.js\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "// Written by the build (web/write_model_interface.cpp) from\n"
           "// web/model_interface.h with the model's own numbers and offsets; change\n"
           "// the header, not this file.\n"
           "import { utf16Text, utf8Text } from './model_texts.js';\n";
#define QUORIN_WRITE_ENUMERATION(jsName, Enum, ENUMERATORS) WriteEnumeration<Enum>(out);
    QUORIN_MODEL_ENUMERATIONS(QUORIN_WRITE_ENUMERATION)
#undef QUORIN_WRITE_ENUMERATION
#define QUORIN_WRITE_ANSWER(Answered, FIELDS) WriteAnswer<quorin::model::Answered>(out);
    QUORIN_MODEL_ANSWERS(QUORIN_WRITE_ANSWER)
#undef QUORIN_WRITE_ANSWER
    out.close();
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
