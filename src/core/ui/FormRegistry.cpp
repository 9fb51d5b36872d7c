/*
 * Maps form names to factories and keeps at most one shared instance for each entry, built the
 * first time it is asked for. Lookups ignore case and search the registered entries, so a factory
 * has to be registered before its form can be had. Extra instances are handed out without being
 * remembered; unloading forgets the shared one, and the next request builds it afresh. Lookup
 * through byName() first passes a fixed list of known names, and FSubList also goes through a
 * reference held in the run-time state.
 */
#include "core/ui/FormRegistry.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormContracts.h"

namespace tarvik::core::inline ui {

// Being in this list says only that the name is accepted, in the spelling given here; a form still
// needs a registered factory before it can be built. A name registered but not listed is reachable
// through form(), not through byName().
const QStringList &FormRegistry::knownFormNames() {
    static const QStringList names{QStringLiteral("Calculator"),
                                   QStringLiteral("FAccGroup"),
                                   QStringLiteral("FAccList"),
                                   AdminExplorerFormName,
                                   QStringLiteral("FAgedBalance"),
                                   QStringLiteral("FAgeIng"),
                                   QStringLiteral("FAirways"),
                                   QStringLiteral("FAllocation"),
                                   QStringLiteral("FArea"),
                                   QStringLiteral("FAtol"),
                                   QStringLiteral("FBalanceSheet"),
                                   QStringLiteral("FBankReconcile"),
                                   QStringLiteral("FBatchMaster"),
                                   QStringLiteral("FBrand"),
                                   QStringLiteral("FBSPReconcile"),
                                   QStringLiteral("FCard"),
                                   QStringLiteral("FCashBook"),
                                   QStringLiteral("FCashSummary"),
                                   QStringLiteral("FCheckList"),
                                   QStringLiteral("FChemical"),
                                   QStringLiteral("FChequePayinslip"),
                                   QStringLiteral("FCity"),
                                   QStringLiteral("FClearDatabase"),
                                   QStringLiteral("FCompany"),
                                   QStringLiteral("FCompPreference"),
                                   QStringLiteral("FCreditCard"),
                                   QStringLiteral("FCreditRecon"),
                                   QStringLiteral("fCtrlAcc"),
                                   QStringLiteral("FCurrency"),
                                   QStringLiteral("FCustCard"),
                                   QStringLiteral("FDate"),
                                   QStringLiteral("FDayBook"),
                                   QStringLiteral("FDocuments"),
                                   QStringLiteral("FEntryTrialBalance"),
                                   QStringLiteral("FExplorer"),
                                   QStringLiteral("FFinalAcc"),
                                   QStringLiteral("FFolder"),
                                   QStringLiteral("FFormula"),
                                   QStringLiteral("FInsurance"),
                                   QStringLiteral("FInventoryRpt"),
                                   QStringLiteral("FInvList"),
                                   QStringLiteral("FInvoice"),
                                   QStringLiteral("FInvoiceList"),
                                   QStringLiteral("FInvOthers"),
                                   QStringLiteral("FInvPackage"),
                                   QStringLiteral("FInvRecord"),
                                   QStringLiteral("FInvStateMent"),
                                   QStringLiteral("FInvSubList"),
                                   QStringLiteral("FInvTravel"),
                                   QStringLiteral("FInvTravelRPt"),
                                   QStringLiteral("FInvWizard"),
                                   QStringLiteral("FItemList"),
                                   QStringLiteral("FList"),
                                   QStringLiteral("FMain"),
                                   QStringLiteral("FMDetails"),
                                   QStringLiteral("FMemberDetails"),
                                   QStringLiteral("FModules"),
                                   QStringLiteral("FMonthLyRpt"),
                                   QStringLiteral("FMultiPurch"),
                                   QStringLiteral("FMultMaster"),
                                   QStringLiteral("FMWizard"),
                                   QStringLiteral("FNetVat"),
                                   QStringLiteral("FNomRecord"),
                                   QStringLiteral("FPackage"),
                                   QStringLiteral("FPayTerms"),
                                   QStringLiteral("FPettyCash"),
                                   QStringLiteral("FPettycashsetup"),
                                   QStringLiteral("FPrdGroup"),
                                   QStringLiteral("FProfitLoss"),
                                   QStringLiteral("FPurch"),
                                   QStringLiteral("FPurch2"),
                                   QStringLiteral("FRange"),
                                   QStringLiteral("FRecord"),
                                   QStringLiteral("FRecPay"),
                                   QStringLiteral("FRepresentative"),
                                   QStringLiteral("FRetrieve"),
                                   QStringLiteral("frmDbPath"),
                                   QStringLiteral("frmLogin"),
                                   QStringLiteral("frmSubMenu"),
                                   QStringLiteral("frmUser"),
                                   QStringLiteral("FRoles"),
                                   QStringLiteral("FRptCataGory"),
                                   QStringLiteral("FRptLedger"),
                                   QStringLiteral("FRptRepresent"),
                                   QStringLiteral("FRptStock"),
                                   QStringLiteral("FSabreUpload"),
                                   QStringLiteral("FSales"),
                                   QStringLiteral("FSales2"),
                                   QStringLiteral("FSchedule"),
                                   QStringLiteral("FScheduleRegister"),
                                   QStringLiteral("FSearch"),
                                   QStringLiteral("FService"),
                                   QStringLiteral("FSetAlert"),
                                   QStringLiteral("FSplash"),
                                   QStringLiteral("FStatists"),
                                   QStringLiteral("FStockTransfer"),
                                   QStringLiteral("FSubLedger"),
                                   QStringLiteral("FSubList"),
                                   QStringLiteral("FTaxCodes"),
                                   QStringLiteral("FToolsM"),
                                   QStringLiteral("FTran"),
                                   QStringLiteral("FTravelSearch"),
                                   QStringLiteral("FTrialBalance"),
                                   QStringLiteral("FUpload"),
                                   QStringLiteral("FUsers"),
                                   QStringLiteral("FVat"),
                                   QStringLiteral("FWriteOff"),
                                   QStringLiteral("FYearChange"),
                                   QStringLiteral("FYearEnd"),
                                   QStringLiteral("MonthView")};
    return names;
}

// Gives the list's own spelling for a name in any case: "ffolder" comes back as "FFolder". An
// empty or unlisted name gives an empty string, which byName() takes as unknown.
QString FormRegistry::knownFormName(const QString &name) {
    if (name.isEmpty())
        return {};
    for (const QString &known : knownFormNames())
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return known;
    return {};
}

// Built on the first call, so code that registers a form during static initialisation finds a
// finished registry whatever the order of the source files.
FormRegistry &FormRegistry::instance() {
    static FormRegistry registry;
    return registry;
}

// The pointer leads into entries_, and null means no such entry. Ignoring case here keeps
// "FFOLDER" and "FFolder" from becoming two entries with two shared instances.
const FormRegistry::Entry *FormRegistry::find(const QString &name) const {
    if (name.isEmpty())
        return nullptr;
    for (const Entry &e : entries_)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

FormRegistry::Entry *FormRegistry::find(const QString &name) {
    return const_cast<Entry *>(std::as_const(*this).find(name));
}

void FormRegistry::registerForm(const QString &name, Factory factory) {
    // A second registration swaps the factory only. A shared instance already built stays in use
    // until it is unloaded, while the next extra instance comes from the new factory at once.
    if (Entry *e = find(name)) {
        e->factory = std::move(factory);
        return;
    }
    entries_.push_back({name, std::move(factory), {}});
}

bool FormRegistry::isRegistered(const QString &name) const {
    return find(name) != nullptr;
}

QWidget *FormRegistry::form(const QString &name, bool newInstance) {
    Entry *e = find(name);
    if (!e)
        return nullptr;
    // An extra instance is not stored, so neither loadedForm() nor the unload calls can reach it,
    // and its lifetime is the caller's matter.
    if (newInstance)
        return e->factory();
    // The factory runs only while there is no shared instance; should it give null, the next call
    // tries again.
    if (!e->defaultInstance)
        e->defaultInstance = e->factory();
    return e->defaultInstance;
}

QWidget *FormRegistry::formForShowing(const QString &name) {
    if (QWidget *loaded = loadedForm(name)) {
        // Only a window that was already loaded is built again; a new one takes the request in its
        // constructor, so form() below is enough. A form without the interface comes back as it
        // stands.
        if (auto *built = qobject_cast<RequestBuiltWindow *>(loaded))
            built->buildFromRequest();
        return loaded;
    }
    return form(name);
}

QWidget *FormRegistry::loadedForm(const QString &name) const {
    const Entry *e = find(name);
    return e ? e->defaultInstance.data() : nullptr;
}

void FormRegistry::unloadForm(const QString &name) {
    // Fetched first because unloadFormLater() clears the stored pointer. The form is gone when
    // this returns, so a handler of the form itself has to use unloadFormLater() instead; with
    // nothing loaded the delete acts on null and does nothing.
    QWidget *w = loadedForm(name);
    unloadFormLater(name);
    // Deleted now: its pending deletion goes with it.
    delete w;
}

void FormRegistry::unloadFormLater(const QString &name) {
    Entry *e = find(name);
    if (!e || !e->defaultInstance)
        return;
    QWidget *w = e->defaultInstance;
    // Forgotten before it is closed: code run by the close event already sees the form as not
    // loaded, and a nested unload of the same name returns at the check above instead of closing
    // it twice.
    e->defaultInstance = nullptr;
    // The answer of close() is not used, so a form that refuses to close is still deleted.
    w->close();
    // Deletion waits for the event loop, which lets a form unload itself from one of its own
    // slots.
    w->deleteLater();
}

QWidget *FormRegistry::byName(const QString &name, bool newInstance) {
    const QString known = knownFormName(name);
    if (known.isEmpty())
        return nullptr;
    // Compared with the listed spelling, so any case of the name gets here. The instance in
    // voSubList goes before the registry's; form() is asked only while that is empty, and a
    // request for a new instance bypasses it.
    if (!newInstance && known == QLatin1String("FSubList")) {
        if (!rt().voSubList)
            rt().voSubList = form(known);
        return rt().voSubList;
    }
    return form(known, newInstance);
}

// Names come in order of registration and in the spelling first registered, since registering
// again under another case keeps the entry's name.
QStringList FormRegistry::registeredNames() const {
    QStringList out;
    for (const Entry &e : entries_)
        out << e.name;
    return out;
}

} // namespace tarvik::core::inline ui
