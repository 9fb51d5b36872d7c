#include "travel/reference/forms/Register.h"

namespace tarvik::travel::reference::forms {

void registerAll() {
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::travel::reference::forms
