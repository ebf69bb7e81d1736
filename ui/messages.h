// How Quorin tells the user something: the plain message and the error report.
//
//   ShowPlainMessage("Please enter valid specific gravity value!")
//       -> a small dialog captioned "Quorin", no icon, the text as given, one "OK"
//   ReportError(ConversionError("12a"))
//       -> the stop-sign message box: '12a' is not a valid floating point value.
//
// Both are modal to the whole application and return once the user has
// closed them.
#pragma once

#include <QString>
#include <exception>

// The text is shown unchanged, wrapped to at most half the screen's width,
// above one centred "OK" that is both the default (Enter) and the cancel
// (Esc) button. The dialog is centred on the screen.
void ShowPlainMessage(const QString& text);

// The report of an error that escaped an event handler: the application's
// title as caption, the critical icon, one OK as plain as the plain message's,
// and the error's whole message with a full stop added when it ends in a
// character above '.'. A NUL byte in it shows as the symbol U+2400.
void ReportError(const std::exception& error);

// The calculation's answer to a typed gravity that is not a number or range.
void ShowInvalidGravity();
