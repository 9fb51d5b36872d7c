#include "reports/travel/forms/Register.h"

namespace tarvik::reports::travel::forms {

void registerCommands() {}

} // namespace tarvik::reports::travel::forms
