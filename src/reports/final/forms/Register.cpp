#include "reports/final/forms/Register.h"

namespace tarvik::reports::final::forms {

void registerAll() {
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::reports::final::forms
