#include "accounts/cashbank/forms/Register.h"

namespace tarvik::accounts::cashbank::forms {

void registerReturnRows() {}

} // namespace tarvik::accounts::cashbank::forms
