#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvik::core::forms {

// The criteria dialog of the explorers: one condition (field, "Like" or "Is Equal To", value)
// for the list named by vsSearchKind, kept in its Criteria row through SearchCriteria. Apply
// stores it, closes, switches the explorer's filter (mFlag) off and presses its refresh button,
// which switches the filter on again and lists with the new condition.
class FSearch : public QDialog {
    Q_OBJECT
public:
    explicit FSearch(QWidget *parent = nullptr);

    // What the dialog does when it comes up: the list's two fields and its stored row.
    void activated();
    void cmdApply_Click();

    QTableWidget *grdSearch = nullptr;
    QComboBox *cmbItem = nullptr;
    QComboBox *cmbField = nullptr;
    QComboBox *cmbCondition = nullptr;
    QLineEdit *txtValue = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdClose = nullptr;

    // The explorer form that lists `list` ("Customer" ... "CityCodes").
    static QString explorerOf(const QString &list);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void writeCell(int column, const QString &text);
};

} // namespace tarvik::core::forms
