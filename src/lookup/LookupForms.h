#pragma once

namespace tarvik::lookup {

class FInvSubList;
class FSubList;

// Registers the lookup dialogs (FInvSubList, FSubList) with the form registry.
void registerLookupForms();

// The shared dialogs: the registry's FInvSubList, and the two shared small lists kept in the
// run-time state as voSubList and voSubListAux (created on first use).
FInvSubList &sharedInvSubList();
FSubList &voSubList();
FSubList &voSubListAux();

} // namespace tarvik::lookup
