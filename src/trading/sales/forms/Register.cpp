#include "trading/sales/forms/Register.h"

namespace tarvik::trading::sales::forms {

void registerAll() {
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::trading::sales::forms
