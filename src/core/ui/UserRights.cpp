/*
 * Applies a user's rights to the forms: a module check can refuse outright or leave a form partly
 * disabled, while a record check maps the kind of record to a right and asks for that.
 */
#include "core/ui/UserRights.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormRegistry.h"
#include "platform/Messages.h"

#include <QWidget>

namespace tarvik::core::inline ui {

bool CheckUserRights(const QString &moduleId, int /*flag*/) {
    const RightsDecision decision = evaluateUserRights(rt().voConSystem, rt().viUID, moduleId);
    if (!decision.allowed) {
        platform::Messages::show(QStringLiteral("Permission Denied!"), programTitle(),
                                 platform::Buttons::Ok, platform::Icon::Critical);
        return false;
    }
    if (!decision.noEdit)
        return true;
    // The caller shows the default instance, so that is the one switched here.
    if (QWidget *form = GetFormByName(decision.noEditForm))
        SetControlsEnabled(form, false, QString());
    // Must follow the switch-off above, or these controls would end up disabled again. Each entry
    // names its own form, and one whose form isn't found is skipped.
    for (const auto &e : decision.enableAgain)
        if (QWidget *form = GetFormByName(e.form))
            SetControlsEnabled(form, true, e.control);
    return true;
}

QString recordRight(const QString &kind) {
    if (kind == QLatin1String("Customer"))
        return QStringLiteral("02.02");
    if (kind == QLatin1String("Supplier"))
        return QStringLiteral("03.02");
    if (kind == QLatin1String("Nominal"))
        return QStringLiteral("04.02");
    if (kind == QLatin1String("Bank"))
        return QStringLiteral("05.02");
    return {};
}

// A kind that recordRight doesn't list, matched with case, yields an empty right and opens without
// asking; "Bank" asks for 05.02.
bool mayOpenRecord(const QString &kind) {
    const QString right = recordRight(kind);
    return right.isEmpty() || commandAllowed(right);
}

} // namespace tarvik::core::inline ui
