/*
 * Defines registerCommands with an empty body, so calling it registers nothing.
 */
#include "trading/sales/forms/Register.h"

namespace tarvik::trading::sales::forms {

void registerCommands() {}

} // namespace tarvik::trading::sales::forms
