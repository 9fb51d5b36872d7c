#include "trading/stock/forms/Register.h"

namespace tarvik::trading::stock::forms {

void registerAll() {
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::trading::stock::forms
