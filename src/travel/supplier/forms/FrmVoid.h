#pragma once

#include <QFrame>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tarvik::travel::supplier::forms {

// "VOID": the void frame of the folder's details dialog. Void records a voided ticket
// (TicketVoid) by the status of the folder typed; Delete takes a void line back out. The folder
// window is loaded again where the void changed its tickets.
class FrmVoid : public QFrame {
    Q_OBJECT
public:
    explicit FrmVoid(QWidget *parent = nullptr);

    QLineEdit *txtFolder, *txtTickNo, *txtTickNoNew, *txtPass;
    QDateEdit *dtpTickdate;
    QPushButton *cmdVoidVoid, *cmdVoidDelete, *cmdVoidCancel;

    void cmdVoidVoid_Click();
    void cmdVoidDelete_Click();
    void cmdVoidCancel_Click();
};

// Registers the memo and void frames with the folder's details dialog.
void registerTicketDetailsFrames();

} // namespace tarvik::travel::supplier::forms
