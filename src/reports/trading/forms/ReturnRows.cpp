#include "reports/trading/forms/Register.h"

namespace tarvik::reports::trading::forms {

void registerReturnRows() {}

} // namespace tarvik::reports::trading::forms
