#pragma once

#include "core/ui/FormContracts.h"

#include <QLabel>
#include <QWidget>

namespace tarvik::test {

// A form of a later subsystem, standing in for it in the main window's tests: a heading label
// and a counter of the members the main window calls. It offers the explorer contract.
class StandInForm : public QWidget, public core::ListExplorer {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::ListExplorer)
public:
    explicit StandInForm(const QString &name);
    QString heading() const override { return lblHead->text(); }
    void setHeading(const QString &heading) override { lblHead->setText(heading); }
    Q_INVOKABLE void ShowListView() { ++listed; }
    Q_INVOKABLE void ShowListView(int sortIndex) override {
        ++listed;
        lastSortIndex = sortIndex;
    }
    QLabel *lblHead = nullptr;
    int listed = 0;
    int lastSortIndex = 0;
};

} // namespace tarvik::test
