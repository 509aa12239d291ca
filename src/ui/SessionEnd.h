#pragma once

// The program's answer when the session manager asks whether the session may
// end (QGuiApplication::commitDataRequest with its QSessionManager).

#include <functional>

namespace rezepta {

// Asks the session manager first whether the program may interact with the
// user. Only then does `exitCheck` run (the exit dialog and the save
// question): confirmed, the interaction is released; refused, the end of the
// session is cancelled. Without leave to interact nothing is shown and
// nothing is refused, as the session manager expects of a program that did
// not ask its user; `keepUnsaved` then runs, so that unsaved records outlast
// the session (the recovery copy). `Session` offers allowsInteraction(),
// release() and cancel() as QSessionManager does.
template <typename Session>
void answerSessionEnd(Session& session, const std::function<bool()>& exitCheck,
                      const std::function<void()>& keepUnsaved) {
    if (!session.allowsInteraction()) {
        keepUnsaved();
        return;
    }
    if (exitCheck()) {
        session.release();
    } else {
        session.cancel();
    }
}

}  // namespace rezepta
