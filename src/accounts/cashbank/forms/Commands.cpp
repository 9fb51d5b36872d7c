#include "accounts/cashbank/forms/Register.h"

namespace tarvik::accounts::cashbank::forms {

void registerCommands() {}

} // namespace tarvik::accounts::cashbank::forms
