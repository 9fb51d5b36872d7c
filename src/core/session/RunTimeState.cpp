#include "core/session/RunTimeState.h"

namespace tarvik::core::inline session {

namespace {
RunTimeState *&statePointer() {
    static RunTimeState *state = new RunTimeState();
    return state;
}
} // namespace

RunTimeState &rt() {
    return *statePointer();
}

void resetRunTimeState() {
    delete statePointer();
    statePointer() = new RunTimeState();
}

} // namespace tarvik::core::inline session
