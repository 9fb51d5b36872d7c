/*
 * Makes the lookup dialogs reachable by name through the form registry and hands the core a port
 * to the big pick list. The accessors register the forms themselves when the registry does not
 * know them yet, so no caller has to do it first. The small lists are then kept in run-time slots,
 * while the big one is asked of the registry on each call.
 */
#include "lookup/LookupForms.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListPort.h"
#include "lookup/FInvSubList.h"
#include "lookup/FSubList.h"

namespace tarvik::lookup {

namespace {
// The core's forms reach the big pick list through this port.
class InvSubListPort : public core::PickListPort {
public:
    bool pickFromList(const core::PickListRequest &r) override {
        FInvSubList &list = sharedInvSubList();
        list.Fill_InvList(LookupQuery(r.sql, r.values), r.heading, r.height, r.width, r.top, r.left,
                          r.callerForm, r.returnKey);
        // The rows can be counted only once the list is filled; with one or none the dialog stays
        // closed and the caller gets false. True means the list was shown, not that a row was
        // picked, as the result of exec() is dropped.
        if (list.gridRows() <= 1)
            return false;
        list.exec();
        return true;
    }
};
} // namespace

void registerLookupForms() {
    auto &registry = core::FormRegistry::instance();
    registry.registerForm(QStringLiteral("FInvSubList"), [] { return new FInvSubList; });
    registry.registerForm(QStringLiteral("FSubList"), [] { return new FSubList; });
    // Static because the core is given its address, which must outlive this call.
    static InvSubListPort port;
    core::installPickList(&port);
}

FInvSubList &sharedInvSubList() {
    if (!core::FormRegistry::instance().isRegistered(QStringLiteral("FInvSubList")))
        registerLookupForms();
    return *static_cast<FInvSubList *>(
        core::FormRegistry::instance().form(QStringLiteral("FInvSubList")));
}

namespace {
// The slot keeps the shared dialog; one created here is the registry's default (voSubList) or a
// second instance of its own (voSubListAux).
FSubList &shared(QWidget *&slot, bool newInstance) {
    // The cast gives null for an empty slot and for a widget of another type, so either leads to a
    // new list that replaces the slot's content.
    if (auto *existing = qobject_cast<FSubList *>(slot))
        return *existing;
    if (!core::FormRegistry::instance().isRegistered(QStringLiteral("FSubList")))
        registerLookupForms();
    auto *list = qobject_cast<FSubList *>(
        core::FormRegistry::instance().form(QStringLiteral("FSubList"), newInstance));
    slot = list;
    return *list;
}
} // namespace

FSubList &voSubList() {
    return shared(core::rt().voSubList, false);
}

FSubList &voSubListAux() {
    return shared(core::rt().voSubListAux, true);
}

} // namespace tarvik::lookup
