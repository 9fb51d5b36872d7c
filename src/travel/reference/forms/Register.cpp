#include "travel/reference/forms/Register.h"

#include "travel/reference/forms/FAgentCommission.h"
#include "travel/reference/forms/FAirClass.h"
#include "travel/reference/forms/FAirways.h"
#include "travel/reference/forms/FCity.h"
#include "travel/reference/forms/FInsurance.h"
#include "travel/reference/forms/FPassenger.h"
#include "travel/reference/forms/FProject.h"
#include "travel/reference/forms/FRoomTypemaster.h"
#include "travel/reference/forms/FTicketMaster.h"
#include "travel/reference/forms/FTrParameter.h"

namespace tarvik::travel::reference::forms {

void registerForms() {
    registerAirClassForm();
    // Airlines, city codes, insurance products, room types, projects.
    registerAirwaysForm();
    registerCityForm();
    registerInsuranceForm();
    registerRoomTypeForm();
    registerProjectForm();
    // The air ticket register and passenger profiles.
    registerTicketMasterForm();
    registerPassengerForm();
    // Travel parameters with their directory picker, and staff commission schemes.
    registerTravelParameterForms();
    registerAgentCommissionForm();
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::travel::reference::forms
