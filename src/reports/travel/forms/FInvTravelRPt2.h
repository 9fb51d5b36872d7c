#pragma once

#include "reports/engine/TemplatePrint.h"
#include "reports/travel/SecondWindowChoice.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvik::reports::travel::forms {

// The second travel report window: ten report panels that the travel report centre places and
// shows one at a time (the others stay behind). OK prints the panel's report and hides the window,
// Cancel only hides it; Esc, CloseFrames and losing the focus unload it, so the next show starts
// from the defaults. It does not unload while a pick list or calendar it opened is showing.
class FInvTravelRPt2 : public QWidget {
    Q_OBJECT
public:
    explicit FInvTravelRPt2(QWidget *parent = nullptr);

    // Unloads the window and gives the focus to the main window.
    Q_INVOKABLE void CloseFrames();

    void cmdFOk_Click();
    void cmdPOPOK_Click();
    void cmdHGLOK_Click();
    void cmdHBROK_Click();
    void cmdHInvStOK_Click();
    void cmdAPCROK_Click();
    void cmdASCROK_Click();
    void cmdATROK_Click();
    void cmdASwTOK_Click();
    void cmdTOPCSOK_Click();
    void ComTOPCSType_Click();

    // The ten panels, in the order the centre knows them.
    QList<QFrame *> panels() const;

    QFrame *frFolder = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QLineEdit *txtDateFrom = nullptr, *txtdateto = nullptr;
    QPushButton *BtnHDatefrom = nullptr, *BtnHDateto = nullptr;
    QLineEdit *TXTFOLDERNOFROM = nullptr, *TXTFOLDERNOTO = nullptr;
    QPushButton *BtnH2FNo1 = nullptr, *BtnH2FNo2 = nullptr;
    QLineEdit *txtFProFrom = nullptr, *txtFproTo = nullptr;
    QLineEdit *txtFProCodeFrom = nullptr, *txtFproCodeTo = nullptr;
    QPushButton *BtnH2Prod1 = nullptr, *BtnH2Prod2 = nullptr;
    QLineEdit *txtFcustFrom = nullptr, *txtFCustTo = nullptr;
    QLineEdit *txtFcustCodeFrom = nullptr, *txtFCustCodeTo = nullptr;
    QPushButton *BtnH2Cust1 = nullptr, *BtnH2Cust2 = nullptr;
    QLineEdit *txtFsuppFrom = nullptr, *txtFSuppTo = nullptr;
    QLineEdit *txtFsuppCodeFrom = nullptr, *txtFSuppCodeTo = nullptr;
    QPushButton *BtnH2Supp1 = nullptr, *BtnH2Supp2 = nullptr;
    QLineEdit *txtFBRIDFrom = nullptr;
    QPushButton *cmdFBRIDFrom = nullptr;
    QCheckBox *chkFCanclled = nullptr;
    QLineEdit *txtFilter[2] = {};
    QPushButton *BtnUser = nullptr, *BtnUser1 = nullptr;
    QComboBox *cmbStatus = nullptr;
    QPushButton *cmdFOk = nullptr, *cmdFCancel = nullptr;

    QFrame *FrPOP = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *txtPOPDFrom = nullptr, *txtPOPDTo = nullptr;
    QPushButton *cmdPOPDFrom = nullptr, *cmdPOPDTo = nullptr;
    QLineEdit *txtPOPInvoice = nullptr;
    QPushButton *cmdPOPInvoice = nullptr;
    QLabel *Label12_57 = nullptr; // the "Document NO" row's caption
    QLineEdit *txtPOPDocNo = nullptr;
    QPushButton *cmdPOPDocNo = nullptr;
    QLineEdit *txtPOPPFrom = nullptr, *txtPOPPTo = nullptr;
    QPushButton *cmdPOPPFrom = nullptr, *cmdPOPPTo = nullptr;
    QComboBox *cmbPOPStatus = nullptr;
    QLabel *Label12_55 = nullptr; // the "Supplier" row's caption
    QLineEdit *txtSupplier = nullptr;
    QPushButton *cmdSupp = nullptr;
    QPushButton *cmdPOPOK = nullptr, *cmdPOPCancel = nullptr;

    QFrame *FrHGL = nullptr;
    QLineEdit *txtHGLHFrom = nullptr, *txtHGLHTo = nullptr;
    QPushButton *cmdHGLHFrom = nullptr, *cmdHGLHTo = nullptr;
    QLineEdit *txtHGLPFrom = nullptr, *txtHGLPTo = nullptr;
    QPushButton *cmdHGLPFrom = nullptr, *cmdHGLPTo = nullptr;
    QLineEdit *txtHGLIDFrom = nullptr, *txtHGLIDTo = nullptr;
    QPushButton *cmdHGLIDFrom = nullptr, *cmdHGLIDTo = nullptr;
    QLineEdit *txtHGLIODFrom = nullptr, *txtHGLIODTo = nullptr;
    QPushButton *cmdHGLIODFrom = nullptr, *cmdHGLIODTo = nullptr;
    QComboBox *ComHGLType = nullptr;
    QPushButton *cmdHGLOK = nullptr, *cmdHGLCancel = nullptr;

    QFrame *FrHBR = nullptr;
    QLineEdit *txtHBRDFrom = nullptr, *txtHBRDTo = nullptr;
    QPushButton *cmdHBRDFrom = nullptr, *cmdHBRDTo = nullptr;
    QLineEdit *txtHBRHFrom = nullptr, *txtHBRPFrom = nullptr, *txtHBRPass = nullptr,
              *txtHBRCFrom = nullptr, *txtHBRRoomTyFrom = nullptr, *txtHBRFFrom = nullptr;
    QPushButton *cmdHBRHFrom = nullptr, *cmdHBRPFrom = nullptr, *cmdHBRPass = nullptr,
                *cmdHBRCFrom = nullptr, *cmdHBRRoomTyFrom = nullptr, *cmdHBRFFrom = nullptr;
    QPushButton *cmdHBROK = nullptr, *cmdHBRCancel = nullptr;

    QFrame *FrHInvSt = nullptr;
    QLineEdit *txtHInvStDFrom = nullptr, *txtHInvStDTo = nullptr;
    QPushButton *cmdHInvStDFrom = nullptr, *cmdHInvStDTo = nullptr;
    QLineEdit *txtHInvStHFrom = nullptr, *txtHInvStPFrom = nullptr;
    QPushButton *cmdHInvStHFrom = nullptr, *cmdHInvStPFrom = nullptr;
    QPushButton *cmdHInvStOK = nullptr, *cmdHInvStCancel = nullptr;

    QFrame *FrAgentPC = nullptr;
    QLineEdit *txtAPCRDFrom = nullptr, *txtAPCRDTo = nullptr;
    QPushButton *cmdAPCRDFrom = nullptr, *cmdAPCRDTo = nullptr;
    QLineEdit *txtAPCRFFrom = nullptr, *txtAPCRFTo = nullptr;
    QPushButton *cmdAPCRFFrom = nullptr, *cmdAPCRFTo = nullptr;
    QLineEdit *txtAPCRPFrom = nullptr, *txtAPCRPTo = nullptr;
    QPushButton *cmdAPCRPFrom = nullptr, *cmdAPCRPTo = nullptr;
    QLineEdit *txtAPCRCFrom = nullptr, *txtAPCRCTo = nullptr;
    QPushButton *cmdAPCRCFrom = nullptr, *cmdAPCRCTo = nullptr;
    QLineEdit *txtAPCRAFrom = nullptr;
    QPushButton *cmdAPCRAFrom = nullptr;
    QCheckBox *chkAPCRCC = nullptr;
    QPushButton *cmdAPCROK = nullptr, *cmdAPCRCancel = nullptr;

    QFrame *FrAgentSC = nullptr;
    QLineEdit *txtASCRDFrom = nullptr, *txtASCRDTo = nullptr;
    QPushButton *cmdASCRDFrom = nullptr, *cmdASCRDTo = nullptr;
    QLineEdit *txtASCRFFrom = nullptr, *txtASCRFTo = nullptr;
    QPushButton *cmdASCRFFrom = nullptr, *cmdASCRFTo = nullptr;
    QLineEdit *txtASCRCFrom = nullptr, *txtASCRCTo = nullptr;
    QPushButton *cmdASCRCFrom = nullptr, *cmdASCRCTo = nullptr;
    QLineEdit *txtASCRAFrom = nullptr;
    QPushButton *cmdASCRAFrom = nullptr;
    QCheckBox *chkASCRCC = nullptr, *chkASCRSummary = nullptr;
    QPushButton *cmdASCROK = nullptr, *cmdASCRCancel = nullptr;

    QFrame *FrATR = nullptr;
    QLineEdit *txtATRDFrom = nullptr, *txtATRDTo = nullptr;
    QPushButton *cmdATRDFrom = nullptr, *cmdATRDTo = nullptr;
    QLineEdit *txtATRFFrom = nullptr, *txtATRFTo = nullptr;
    QPushButton *cmdATRFFrom = nullptr, *cmdATRFTo = nullptr;
    QLineEdit *txtATRSFrom = nullptr, *txtATRSTo = nullptr;
    QPushButton *cmdATRSFrom = nullptr, *cmdATRSTo = nullptr;
    QPushButton *cmdATROK = nullptr, *cmdATRCancel = nullptr;

    QFrame *FrASwT = nullptr;
    QLineEdit *txtASwTDFrom = nullptr, *txtASwTDTo = nullptr;
    QPushButton *cmdASwTDFrom = nullptr, *cmdASwTDTo = nullptr;
    QLineEdit *txtASwTFFrom = nullptr, *txtASwTFTo = nullptr;
    QPushButton *cmdASwTFFrom = nullptr, *cmdASwTFTo = nullptr;
    QLineEdit *txtASwTSFrom = nullptr, *txtASwTSTo = nullptr;
    QPushButton *cmdASwTSFrom = nullptr, *cmdASwTSTo = nullptr;
    QLineEdit *txtASwTCFrom = nullptr, *txtASwTCTo = nullptr;
    QPushButton *cmdASwTCFrom = nullptr, *cmdASwTCTo = nullptr;
    QPushButton *cmdASwTOK = nullptr, *cmdASwTCancel = nullptr;

    QFrame *FrTOPCS = nullptr;
    QLineEdit *txtTOPCSDFrom = nullptr, *txtTOPCSDTo = nullptr;
    QPushButton *cmdTOPCSDFrom = nullptr, *cmdTOPCSDTo = nullptr;
    QLineEdit *txtTOPCSNoR = nullptr;
    QComboBox *ComTOPCSType = nullptr;
    QPushButton *cmdTOPCSOK = nullptr, *cmdTOPCSCancel = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildFolderPanel();
    void buildCommissionPanel();
    void buildHotelPanels();
    void buildAgentPanels();
    void buildTicketPanels();
    void setDefaults();
    void connectButtons();
    void connectPicks();
    void connectCalendars();
    void watchEnter();
    // Enter in a box of a panel: the focus moves on; true when handled.
    bool enterMoves(QObject *watched);
    // False (after "Invalid Date") when a filled box does not hold a date.
    bool datesOf(std::initializer_list<QLineEdit *> boxes);
    DatePair datePair(QLineEdit *from, QLineEdit *to) const;
    TaggedBox tagged(QLineEdit *box) const;
    // The run: this window hidden, the main window focused, then the report.
    void run(const engine::TemplatePrint &p);
    void refuse();
    // Unloads on losing the focus unless one of its own pop-ups has it.
    void unloadIfLeft();
};

} // namespace tarvik::reports::travel::forms
