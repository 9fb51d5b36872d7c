#pragma once

#include "travel/folder/HotelItems.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace tarvik::travel::folder::forms {

// The hotel reservation dialog (caption "ss"): the thin view of HotelReservation over one row of
// the folder's hotel grid. Its boxes keep their given names and Tags, so the pick lists' returns
// find them; Esc closes it unsaved.
class FHotelCRS : public QDialog {
    Q_OBJECT
public:
    FHotelCRS(FolderWindow &folder, QWidget *parent = nullptr);

    HotelReservation &state() { return state_; }
    // The fields from the hotel row (txtCRow), locked as the folder's status says.
    void fillFromRow(int row, bool fromDoubleClick);
    Q_INVOKABLE void SetCommOnFromSupplier(qint64 vllSUPPCODE);
    Q_INVOKABLE void PositionMe();
    Q_INVOKABLE void cmdSave_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void openLookup(const QString &button);

    FolderWindow &folder_;
    HotelReservation state_;
    QHash<QString, QWidget *> inputs_;
    QLineEdit *txtCRow = nullptr;
    int pushing_ = 0;
};

} // namespace tarvik::travel::folder::forms
