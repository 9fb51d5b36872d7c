#include "travel/supplier/forms/Register.h"

namespace tarvik::travel::supplier::forms {

void registerAll() {
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::travel::supplier::forms
