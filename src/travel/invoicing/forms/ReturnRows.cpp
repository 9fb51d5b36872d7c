#include "travel/invoicing/forms/Register.h"

namespace tarvik::travel::invoicing::forms {

void registerReturnRows() {}

} // namespace tarvik::travel::invoicing::forms
