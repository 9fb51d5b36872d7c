#include "reports/travel/forms/Register.h"

namespace tarvik::reports::travel::forms {

void registerReturnRows() {}

} // namespace tarvik::reports::travel::forms
