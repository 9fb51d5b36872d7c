/*
 * Defines the module's command registration, which registers nothing.
 */
#include "travel/invoicing/forms/Register.h"

namespace tarvik::travel::invoicing::forms {

void registerCommands() {}

} // namespace tarvik::travel::invoicing::forms
