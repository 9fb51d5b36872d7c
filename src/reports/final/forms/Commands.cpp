#include "reports/final/forms/Register.h"

namespace tarvik::reports::final::forms {

void registerCommands() {}

} // namespace tarvik::reports::final::forms
