/*
 * Supplies a registerCommands that does nothing, so calling it registers no commands.
 */
#include "travel/supplier/forms/Register.h"

namespace tarvik::travel::supplier::forms {

void registerCommands() {}

} // namespace tarvik::travel::supplier::forms
