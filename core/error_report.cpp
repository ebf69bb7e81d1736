/*
 * Picks the message by the error's dynamic type, has ErrorReportText punctuate it, then makes NUL
 * bytes visible.
 */
#include "error_report.h"

#include <string_view>

#include "number_text.h"

namespace quorin {

std::string ErrorReport(const std::exception& error) {
    const auto* conversion = dynamic_cast<const ConversionError*>(&error);
    const std::string_view message = conversion ? conversion->message() : error.what();
    // Must precede the NUL replacement: a final NUL gets no full stop, but the symbol's last byte,
    // 0x80, is above '.' and would.
    const std::string text = ErrorReportText(message);
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (c == '\0')
            shown += "\u2400";
        else
            shown += c;
    }
    return shown;
}

}  // namespace quorin
