#include "accounts/masters/forms/Register.h"

namespace tarvik::accounts::masters::forms {

void registerAll() {
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::accounts::masters::forms
