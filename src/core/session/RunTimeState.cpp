/*
 * Owns the process's single run-time state, created on first use and replaced by
 * resetRunTimeState, after which references obtained earlier from rt() are no longer valid.
 */
#include "core/session/RunTimeState.h"

#include <QRandomGenerator>

namespace tarvik::core::inline session {

namespace {
RunTimeState *&statePointer() {
    static RunTimeState *state = new RunTimeState();
    return state;
}
} // namespace

qint64 newReportSession() {
    qint64 n = 0;
    // The shift clears the top bit, so the number fits a positive qint64; a zero is drawn again.
    while (n <= 0)
        n = qint64(QRandomGenerator::system()->generate64() >> 1);
    return n;
}

RunTimeState &rt() {
    return *statePointer();
}

void resetRunTimeState() {
    delete statePointer();
    statePointer() = new RunTimeState();
}

} // namespace tarvik::core::inline session
