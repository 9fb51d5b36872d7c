#include "travel/reference/forms/Register.h"

namespace tarvik::travel::reference::forms {

void registerReturnRows() {}

} // namespace tarvik::travel::reference::forms
