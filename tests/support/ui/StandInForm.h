#pragma once

#include <QLabel>
#include <QWidget>

namespace tarvik::test {

// A form of a later subsystem, standing in for it in the main window's tests: a heading label
// and a counter of the members the main window calls.
class StandInForm : public QWidget {
    Q_OBJECT
public:
    explicit StandInForm(const QString &name);
    Q_INVOKABLE void ShowListView() { ++listed; }
    Q_INVOKABLE void ShowListView(int sortIndex) {
        ++listed;
        lastSortIndex = sortIndex;
    }
    QLabel *lblHead = nullptr;
    int listed = 0;
    int lastSortIndex = 0;
};

} // namespace tarvik::test
