#include "trading/purchase/forms/Register.h"

namespace tarvik::trading::purchase::forms {

void registerReturnRows() {}

} // namespace tarvik::trading::purchase::forms
