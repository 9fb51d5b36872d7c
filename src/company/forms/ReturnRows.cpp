#include "company/forms/Register.h"

namespace tarvik::company::forms {

// The subsystem's forms write their picks themselves; they add no rows yet.
void registerReturnRows() {}

} // namespace tarvik::company::forms
