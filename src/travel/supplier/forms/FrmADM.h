#pragma once

#include <QFrame>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tarvik::core::inline ui {
class FolderTicketHost;
}

namespace tarvik::travel::supplier::forms {

// "ADM/ACM Details": the memo frame of the folder's details dialog. The folder fills the boxes
// and shows it; Save writes the memo into the folder's current ticket line and rewrites the
// folder's memos (AgencyMemos), Delete takes the current memo out of the books and the grid.
// The folder is the registry's "FFolder", reached through FolderTicketHost.
class FrmADM : public QFrame {
    Q_OBJECT
public:
    explicit FrmADM(QWidget *parent = nullptr);

    QLineEdit *txtAFolder, *txtADocno;
    QComboBox *CmbAType, *cmbAMode;
    QDateEdit *DtpAIDate;
    QLineEdit *txtAFare, *txtATax, *txtACoRate, *txtACoAmt, *txtAPayable, *txtARemarks;
    QPushButton *CmdASave, *CmdADelete, *CmdACancel;

    void CmdASave_Click();
    void CmdADelete_Click();
    void CmdACancel_Click();
    // Payable = fare + tax - commission; a new rate first sets the commission from the fare.
    void recomputePayable();
    void txtACoRate_Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The folder window the memo and void frames work on; nullptr when none is open.
core::FolderTicketHost *openFolderHost();
// Closes the details dialog that holds the frame (or hides the frame standing alone).
void closeDetailsFrame(QWidget *frame);

} // namespace tarvik::travel::supplier::forms
