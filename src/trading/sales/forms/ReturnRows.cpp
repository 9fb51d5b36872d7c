#include "trading/sales/forms/Register.h"

namespace tarvik::trading::sales::forms {

void registerReturnRows() {}

} // namespace tarvik::trading::sales::forms
