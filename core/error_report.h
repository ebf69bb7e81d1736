// The text of the report of an error that escaped an event handler, in UTF-8:
// the error's whole message with the full stop of ErrorReportText. A
// conversion error quotes the text that failed, NUL bytes included, where
// what() would end at the first of them; a NUL shows as the symbol U+2400.
//
//   ConversionError("12a")           -> "'12a' is not a valid floating point value."
//   ConversionError(std::string("1\0", 2)) -> "'1␀' is not a valid floating point value."
//   FloatOverflowError()             -> "Floating point overflow."
#pragma once

#include <exception>
#include <string>

namespace quorin {

std::string ErrorReport(const std::exception& error);

}  // namespace quorin
