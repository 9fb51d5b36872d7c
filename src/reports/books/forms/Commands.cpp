#include "reports/books/forms/Register.h"

namespace tarvik::reports::books::forms {

void registerCommands() {}

} // namespace tarvik::reports::books::forms
