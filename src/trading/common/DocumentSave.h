#pragma once

#include "core/session/ProgramTitle.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <QString>

namespace tarvik::trading::common {

// What the sales and purchase windows do alike around a save.

// The document date's two checks: both run and each shows its own message; true when both pass.
bool documentDateAccepted(const QString &text);

// Runs a save: a refusal it throws (Refused, carrying refusal()) goes to `refuse`, any other
// error is shown; true when saved.
template <typename Refused, typename Write, typename Refuse>
bool runDocumentSave(Write &&write, Refuse &&refuse) {
    try {
        write();
        return true;
    } catch (const Refused &refused) {
        refuse(refused.refusal());
    } catch (const platform::DbError &error) {
        platform::Messages::show(QStringLiteral("Nothing was written: ") + error.message(),
                                 core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical);
    } catch (const platform::UserError &error) {
        platform::Messages::show(error.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical);
    }
    return false;
}

} // namespace tarvik::trading::common
