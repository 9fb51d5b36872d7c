#include "travel/reference/forms/Register.h"

#include "travel/reference/forms/FAirClass.h"

namespace tarvik::travel::reference::forms {

void registerForms() {
    registerAirClassForm();
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::travel::reference::forms
