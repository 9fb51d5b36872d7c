/*
 * Keeps one process-wide pointer to the installed pick list, which it does not own, and forwards
 * requests to it, answering false while it is null.
 */
#include "core/ui/PickListPort.h"

namespace tarvik::core::inline ui {

namespace {
PickListPort *&installedPickList() {
    static PickListPort *port = nullptr;
    return port;
}
} // namespace

void installPickList(PickListPort *port) {
    installedPickList() = port;
}

bool pickFromList(const PickListRequest &request) {
    PickListPort *port = installedPickList();
    return port && port->pickFromList(request);
}

} // namespace tarvik::core::ui
