#include "reports/travel/forms/Register.h"

namespace tarvik::reports::travel::forms {

void registerAll() {
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::reports::travel::forms
