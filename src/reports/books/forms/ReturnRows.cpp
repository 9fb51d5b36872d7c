#include "reports/books/forms/Register.h"

namespace tarvik::reports::books::forms {

void registerReturnRows() {}

} // namespace tarvik::reports::books::forms
