#include "trading/stock/forms/Register.h"

namespace tarvik::trading::stock::forms {

void registerCommands() {}

} // namespace tarvik::trading::stock::forms
