#include "core/ui/UserRights.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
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
    for (const auto &e : decision.enableAgain)
        if (QWidget *form = GetFormByName(e.form))
            SetControlsEnabled(form, true, e.control);
    return true;
}

} // namespace tarvik::core::inline ui
