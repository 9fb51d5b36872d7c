#include "lookup/Register.h"

#include "lookup/LookupForms.h"

namespace tarvik::lookup {

void registerAll() {
    registerLookupForms();
}

} // namespace tarvik::lookup
