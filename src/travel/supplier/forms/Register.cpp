/*
 * Puts the supplier forms into the shared form registry by name, and in registerAll adds the
 * commands and the pick-list return rows as well.
 */
#include "travel/supplier/forms/Register.h"

#include "core/ui/FormRegistry.h"
#include "travel/supplier/forms/FBSPReconcile.h"
#include "travel/supplier/forms/FCreditRecon.h"
#include "travel/supplier/forms/FPurchFolder.h"
#include "travel/supplier/forms/FrmVoid.h"
#include "travel/supplier/forms/FTravelCommission.h"

namespace tarvik::travel::supplier::forms {

void registerForms() {
    // The registry keeps a factory and no window, so a form is built when the factory runs.
    core::FormRegistry::instance().registerForm(QStringLiteral("FPurchFolder"),
                                                [] { return new FPurchFolder(); });
    registerBspReconcileForm();
    registerTicketDetailsFrames();
    registerTravelCommissionForm();
    registerCreditReconForm();
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::travel::supplier::forms
