#include "reports/final/forms/Register.h"

namespace tarvik::reports::final::forms {

void registerReturnRows() {}

} // namespace tarvik::reports::final::forms
