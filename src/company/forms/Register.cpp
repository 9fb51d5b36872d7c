/*
 * Runs the registration functions in one fixed sequence, so a single call makes the forms, return
 * rows and commands available.
 */
#include "company/forms/Register.h"

#include "company/forms/AdminForms.h"
#include "company/forms/CompanyForms.h"
#include "company/forms/MaintenanceForms.h"
#include "company/forms/frmUser.h"

namespace tarvik::company::forms {

void registerAll() {
    registerCompanyForms();
    registerUserForms();
    registerAdminForms();
    registerMaintenanceForms();
    registerReturnRows();
    registerCommands();
}

} // namespace tarvik::company::forms
