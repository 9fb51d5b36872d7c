#include "reports/trading/forms/Register.h"

namespace tarvik::reports::trading::forms {

void registerAll() {
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::reports::trading::forms
