/*
 * Defines the logging categories that the header declares, each silent below warning level until a
 * rule enables more, and the helper that logs passed-over errors as warnings.
 */
#include "platform/Log.h"

namespace tarvik::platform {

TARVIK_LOG_CATEGORY(logPlatform, "tarvik.platform")
TARVIK_LOG_CATEGORY(logSession, "tarvik.session")
TARVIK_LOG_CATEGORY(logPosting, "tarvik.posting")
TARVIK_LOG_CATEGORY(logLookups, "tarvik.lookups")
TARVIK_LOG_CATEGORY(logUi, "tarvik.ui")
TARVIK_LOG_CATEGORY(logForms, "tarvik.forms")

void logIgnored(const QLoggingCategory &category, const QString &doing, const QString &error) {
    qCWarning(category).noquote() << doing << "failed and was passed over:" << error;
}

} // namespace tarvik::platform
