#include "accounts/cashbank/forms/Register.h"

namespace tarvik::accounts::cashbank::forms {

void registerAll() {
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::accounts::cashbank::forms
