#pragma once

#include <QStringList>
#include <QWidget>

// Stands in for the pop-up menu form: records the menus it was asked to show.
class PopupMenuStandIn : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void ShowPopup(const QString &menuName) { shown << menuName; }
    QStringList shown;
};
