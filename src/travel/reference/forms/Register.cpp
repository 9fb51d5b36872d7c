#include "travel/reference/forms/Register.h"

#include "travel/reference/forms/FAirClass.h"
#include "travel/reference/forms/FPassenger.h"
#include "travel/reference/forms/FTicketMaster.h"

namespace tarvik::travel::reference::forms {

void registerForms() {
    registerAirClassForm();
    registerTicketMasterForm();
    registerPassengerForm();
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::travel::reference::forms
