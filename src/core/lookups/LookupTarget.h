#pragma once

#include <QString>
#include <functional>

namespace tarvik::core::inline lookups {

// Where a lookup by code writes what it found: a label's caption, a text box's text, one cell
// of a grid, or nowhere. Empty targets ignore writes.
class LookupTarget {
public:
    LookupTarget() = default;
    // What to do with the text and with the tag; a grid cell takes its tag as its text.
    // The targets on controls and grid cells are made in core/ui (ControlTargets.h).
    static LookupTarget custom(std::function<void(const QString &)> setText,
                               std::function<void(const QString &)> setTag = {},
                               bool gridCell = false);

    bool isEmpty() const { return !setText_; }
    void setText(const QString &text) const;
    // The control's "Tag" property; a grid cell takes it as its text.
    void setTag(const QString &tag) const;

private:
    std::function<void(const QString &)> setText_;
    std::function<void(const QString &)> setTag_;
    bool gridCell_ = false;
};

} // namespace tarvik::core::lookups
