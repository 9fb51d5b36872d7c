#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QAbstractItemView;
class QWidget;

namespace tarvik::core {

// Where a lookup by code writes what it found: a label's caption, a text box's text, one cell
// of a grid, or nowhere. Empty targets ignore writes.
class LookupTarget {
public:
    LookupTarget() = default;
    // A label, text box, editable combo box or button: its text.
    static LookupTarget of(QWidget *control);
    // One cell of a grid (row and column of its model).
    static LookupTarget cell(QAbstractItemView *grid, int row, int column);
    // Any other place: what to do with the text and with the tag.
    static LookupTarget custom(std::function<void(const QString &)> setText,
                               std::function<void(const QString &)> setTag = {});

    bool isEmpty() const { return !setText_; }
    bool isGridCell() const { return gridCell_; }
    void setText(const QString &text) const;
    // The control's "Tag" property; a grid cell takes it as its text.
    void setTag(const QString &tag) const;

private:
    std::function<void(const QString &)> setText_;
    std::function<void(const QString &)> setTag_;
    bool gridCell_ = false;
};

} // namespace tarvik::core
