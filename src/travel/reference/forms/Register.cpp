#include "travel/reference/forms/Register.h"

#include "travel/reference/forms/FAirClass.h"
#include "travel/reference/forms/FAirways.h"
#include "travel/reference/forms/FCity.h"
#include "travel/reference/forms/FInsurance.h"
#include "travel/reference/forms/FProject.h"
#include "travel/reference/forms/FRoomTypemaster.h"

namespace tarvik::travel::reference::forms {

void registerForms() {
    registerAirClassForm();
    // Airlines, city codes, insurance products, room types, projects.
    registerAirwaysForm();
    registerCityForm();
    registerInsuranceForm();
    registerRoomTypeForm();
    registerProjectForm();
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::travel::reference::forms
