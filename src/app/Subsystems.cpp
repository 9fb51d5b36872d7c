#include "app/Subsystems.h"

#include "accounts/cashbank/forms/Register.h"
#include "accounts/masters/forms/Register.h"
#include "company/forms/Register.h"
#include "core/forms/Register.h"
#include "lookup/Register.h"
#include "reports/books/forms/Register.h"
#include "reports/final/forms/Register.h"
#include "reports/trading/forms/Register.h"
#include "reports/travel/forms/Register.h"
#include "trading/purchase/forms/Register.h"
#include "trading/sales/forms/Register.h"
#include "trading/stock/forms/Register.h"
#include "travel/folder/forms/Register.h"
#include "travel/import/forms/Register.h"
#include "travel/invoicing/forms/Register.h"
#include "travel/reference/forms/Register.h"
#include "travel/supplier/forms/Register.h"

namespace tarvik::app {

void registerSubsystems() {
    core::forms::registerAll();
    lookup::registerAll();
    company::forms::registerAll();
    accounts::masters::forms::registerAll();
    accounts::cashbank::forms::registerAll();
    travel::reference::forms::registerAll();
    travel::folder::forms::registerAll();
    travel::import::forms::registerAll();
    travel::invoicing::forms::registerAll();
    travel::supplier::forms::registerAll();
    trading::stock::forms::registerAll();
    trading::sales::forms::registerAll();
    trading::purchase::forms::registerAll();
    reports::books::forms::registerAll();
    reports::final::forms::registerAll();
    reports::trading::forms::registerAll();
    reports::travel::forms::registerAll();
}

} // namespace tarvik::app
