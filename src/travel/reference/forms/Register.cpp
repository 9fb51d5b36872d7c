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
// Hotels, rate contracts and the hotel booking view.
#include "travel/reference/forms/FHMaster.h"
#include "travel/reference/forms/FHotelBView.h"
#include "travel/reference/forms/FHotelmaster.h"
#include "travel/reference/forms/FRoomRates.h"
#include "travel/reference/forms/FTrParameter.h"
#include "travel/reference/forms/FInvOthers.h"
#include "travel/reference/forms/FInvTravel.h"
#include "travel/reference/forms/FTravelSearch.h"
#include "core/ui/FormNames.h"
#include "core/ui/FormRegistry.h"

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
    // Hotels, rate contracts and the hotel booking view.
    registerHotelForm();
    registerHotelRateMasterForm();
    registerRoomRatesForm();
    registerHotelBookingViewForm();
    // Travel parameters with their directory picker, and staff commission schemes.
    registerTravelParameterForms();
    registerAgentCommissionForm();
    // The travel and products explorers and the folder search.
    auto &forms = core::FormRegistry::instance();
    forms.registerForm(core::formNames::TravelExplorer, [] { return new FInvTravel(); });
    forms.registerForm(QStringLiteral("FInvOthers"), [] { return new FInvOthers(); });
    forms.registerForm(core::formNames::TravelSearch, [] { return new FTravelSearch(); });
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::travel::reference::forms
