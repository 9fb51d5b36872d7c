#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QTableWidget;

namespace tarvik::accounts::masters::forms {

// "List of Accounts": every nominal account under its group with its balance, built once when
// the window opens (GroupedAccounts.h); a double-click or Enter on an account opens it in
// FNomRecord.
class FAccList : public QWidget {
    Q_OBJECT
public:
    explicit FAccList(QWidget *parent = nullptr);

    void FillAccountList();
    // Opens the account of a grid row; group and empty rows do nothing.
    void openRow(int row);

    QTableWidget *GridTrial = nullptr;
    QLabel *lblRptMainHead = nullptr;
    QFrame *shp = nullptr;
    QLabel *Image1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tarvik::accounts::masters::forms
