#include "reports/trading/forms/Register.h"

namespace tarvik::reports::trading::forms {

void registerCommands() {}

} // namespace tarvik::reports::trading::forms
