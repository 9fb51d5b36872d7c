/*
 * Defines registerCommands with an empty body, so calling it registers nothing.
 */
#include "trading/purchase/forms/Register.h"

namespace tarvik::trading::purchase::forms {

void registerCommands() {}

} // namespace tarvik::trading::purchase::forms
