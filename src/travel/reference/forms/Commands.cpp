#include "travel/reference/forms/Register.h"

namespace tarvik::travel::reference::forms {

void registerCommands() {}

} // namespace tarvik::travel::reference::forms
