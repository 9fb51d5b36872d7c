#include "travel/invoicing/forms/Register.h"

namespace tarvik::travel::invoicing::forms {

void registerAll() {
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::travel::invoicing::forms
