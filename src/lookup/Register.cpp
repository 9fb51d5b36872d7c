/*
 * Registers the lookup dialogs and then their own return rows.
 */
#include "lookup/Register.h"

#include "lookup/LookupForms.h"
#include "lookup/LookupReturns.h"

namespace tarvik::lookup {

void registerAll() {
    registerLookupForms();
    registerReturnRows();
}

} // namespace tarvik::lookup
