#include "travel/import/forms/Register.h"

namespace tarvik::travel::import::forms {

void registerCommands() {}

} // namespace tarvik::travel::import::forms
