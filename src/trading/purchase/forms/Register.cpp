#include "trading/purchase/forms/Register.h"

namespace tarvik::trading::purchase::forms {

void registerAll() {
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::trading::purchase::forms
