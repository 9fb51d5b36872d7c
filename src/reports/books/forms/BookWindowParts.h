#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QWidget;

namespace tarvik::reports::engine {
class PagedReportModel;
}

namespace tarvik::reports::books::forms {

// The parts the book windows start with, made one way.

// The window's given name and caption, and the main window's icon when there is one.
void nameWindow(QWidget *window, const QString &name, const QString &caption);
// The frame shape drawn round the window's contents, named `shp`.
QFrame *frameShape(QWidget *window);
// A heading label: bold, four points above the window's font.
QLabel *headingLabel(QWidget *window, const QString &name, const QString &text = {});
// A paged model for the window's grid: a block that cannot be read while scrolling is said once
// over the window, and the grid keeps what it read.
engine::PagedReportModel *pagedModel(QWidget *window);
// The texts of every row of a paged book from the first, read again with progress over `window`
// (a print reads the whole result); none when the clerk cancelled.
std::optional<std::vector<QStringList>> allRowTexts(QWidget *window,
                                                    const engine::PagedReportModel &model);

} // namespace tarvik::reports::books::forms
