#include "trading/stock/forms/Register.h"

namespace tarvik::trading::stock::forms {

void registerReturnRows() {}

} // namespace tarvik::trading::stock::forms
