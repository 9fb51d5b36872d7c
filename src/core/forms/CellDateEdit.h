#pragma once

#include <QDateEdit>
#include <QString>
#include <functional>

namespace tarvik::core::forms {

// A date box over a grid cell that also takes a date typed whole, as the typed date cells do:
// the first printable key starts a typed text in place of the box's sections ("20/12/2026",
// "20", "12/Jun/2026"), Backspace takes back its last character, and each change goes to the
// owner (`onTyped`), which reads it as the cell's date when the cell is left
// (platform::dates::parseTyped). The arrows and the calendar still step and pick the date, and
// drop a typed text.
//
//     auto *dtp = new CellDateEdit(grid->viewport());
//     dtp->onTyped = [&items](const QString &text) { items.setDtpHotel(text); };
//     dtp->cellEntered(); // placed over a newly entered cell: no typed text yet
class CellDateEdit : public QDateEdit {
public:
    explicit CellDateEdit(QWidget *parent = nullptr);

    std::function<void(const QString &)> onTyped;
    void cellEntered();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showTyped();

    QString typed_;
};

} // namespace tarvik::core::forms
