#include "travel/supplier/forms/Register.h"

namespace tarvik::travel::supplier::forms {

void registerReturnRows() {}

} // namespace tarvik::travel::supplier::forms
