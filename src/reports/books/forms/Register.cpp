/*
 * Makes the book windows known to the form registry by name, so that callers can open them without
 * including their headers. registerAll is the single entry point and has to run before a window is
 * asked for by name.
 */
#include "reports/books/forms/Register.h"

#include "core/ui/FormRegistry.h"
#include "reports/books/forms/FCashBook.h"
#include "reports/books/forms/FCashSummary.h"
#include "reports/books/forms/FCheckList.h"
#include "reports/books/forms/FDayBook.h"
#include "reports/books/forms/FRecPay.h"
#include "reports/books/forms/FRptLedger.h"
#include "reports/books/forms/FSchedule.h"
#include "reports/books/forms/FScheduleRegister.h"
#include "reports/books/forms/FStatists.h"
#include "reports/books/forms/FSubLedger.h"
#include "reports/books/forms/FAgedBalance.h"

namespace tarvik::reports::books::forms {

void registerForms() {
    auto &forms = core::FormRegistry::instance();
    // Each entry stores a factory, and the window is constructed when that factory is called. The
    // string must match the one callers use: FSchedule, for instance, unloads and reopens
    // "FSubLedger" on F10, and a double-click in the schedule register asks for "FSchedule".
    forms.registerForm(QStringLiteral("FSubLedger"), [] { return new FSubLedger; });
    forms.registerForm(QStringLiteral("FRptLedger"), [] { return new FRptLedger; });
    forms.registerForm(QStringLiteral("FScheduleRegister"), [] { return new FScheduleRegister; });
    forms.registerForm(QStringLiteral("FSchedule"), [] { return new FSchedule; });
    forms.registerForm(QStringLiteral("FCashSummary"), [] { return new FCashSummary; });
    forms.registerForm(QStringLiteral("FCashBook"), [] { return new FCashBook; });
    forms.registerForm(QStringLiteral("FCheckList"), [] { return new FCheckList; });
    forms.registerForm(QStringLiteral("FDayBook"), [] { return new FDayBook; });
    forms.registerForm(QStringLiteral("FRecPay"), [] { return new FRecPay; });
    forms.registerForm(QStringLiteral("FStatists"), [] { return new FStatists; });
    // Aged balance.
    forms.registerForm(QStringLiteral("FAgedBalance"), [] { return new FAgedBalance; });
}

void registerAll() {
    registerForms();
    registerCommands();
    // Fills the tables through which pick lists and calendars write their result back into
    // FSubLedger.
    registerReturnRows();
}

} // namespace tarvik::reports::books::forms
