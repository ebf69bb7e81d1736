// Errors stop at the handler that raised them.
//
// Qt cannot carry an exception through its event dispatch, so every handler
// connected to a signal or called from an event filter is entered through
// this guard: an error that escapes the handler is shown with ReportError
// and the event loop goes on with the next event.
//
//   connect(Calculate, &QPushButton::clicked, this, Guarded([this] { CalculateClick(Calculate);
//   }));
#pragma once

#include <exception>
#include <utility>

#include "messages.h"

// Runs handler(); returns false when it failed and the failure was reported.
template <class Handler>
bool RunGuarded(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception& error) {
        ReportError(error);
        return false;
    }
}

// The handler wrapped for a connection.
template <class Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)] { RunGuarded(handler); };
}
