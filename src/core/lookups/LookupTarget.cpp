/*
 * Holds up to two callbacks and forwards text and tag writes to them, so a lookup can deliver its
 * result without knowing what receives it.
 */
#include "core/lookups/LookupTarget.h"

namespace tarvik::core::inline lookups {

LookupTarget LookupTarget::custom(std::function<void(const QString &)> setText,
                                  std::function<void(const QString &)> setTag, bool gridCell) {
    LookupTarget t;
    t.setText_ = std::move(setText);
    t.setTag_ = std::move(setTag);
    t.gridCell_ = gridCell;
    return t;
}

void LookupTarget::setText(const QString &text) const {
    // Calling an empty std::function throws, hence the test.
    if (setText_)
        setText_(text);
}

void LookupTarget::setTag(const QString &tag) const {
    if (setTag_)
        setTag_(tag);
}

} // namespace tarvik::core::inline lookups
