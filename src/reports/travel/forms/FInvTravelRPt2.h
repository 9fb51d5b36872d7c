/*
 * Declares the window that gathers the criteria of ten travel reports, one panel for each. Most
 * widgets are reached through Control members that pair this window with a widget name; the build
 * methods create widgets under those names in the constructor, so the strings here and the names
 * there must agree. The OK handlers read the members into a choice and pass it to run(), while the
 * event overrides deal with Enter, Escape and loss of focus. The folder panel's shared widgets
 * come from FolderPanelControls, and only its supplier boxes are declared here.
 */
#pragma once

#include "reports/travel/SecondWindowChoice.h"
#include "reports/travel/forms/FolderPanelControls.h"

#include <QWidget>

class QLabel;

namespace tarvik::reports::travel::forms {

// The second travel report window: ten report panels that the travel report centre places and
// shows one at a time (the others stay behind). OK prints the panel's report and hides the window,
// Cancel only hides it; Esc, CloseFrames and losing the focus unload it, so the next show starts
// from the defaults. It does not unload while a pick list or calendar it opened is showing.
class FInvTravelRPt2 : public QWidget, public FolderPanelControls {
    Q_OBJECT
public:
    // Creates all ten panels at once, so any of them can be filled or read from outside before it
    // is first shown.
    explicit FInvTravelRPt2(QWidget *parent = nullptr);

    // Unloads the window and gives the focus to the main window.
    Q_INVOKABLE void CloseFrames();

    // The OK handlers are public, so a report can also be started by calling one directly. Each
    // returns without printing when a date box it checks is wrong.
    void cmdFOk_Click();
    void cmdPOPOK_Click();
    void cmdHGLOK_Click();
    void cmdHBROK_Click();
    void cmdHInvStOK_Click();
    // This and cmdASCROK_Click both go through agentOk, so a change there affects both agent
    // reports.
    void cmdAPCROK_Click();
    void cmdASCROK_Click();
    void cmdATROK_Click();
    void cmdASwTOK_Click();
    void cmdTOPCSOK_Click();
    // Must be called after the combo is changed from code, since only a user's choice triggers it.
    void ComTOPCSType_Click();

    // The ten panels, in the order the centre knows them.
    QList<QFrame *> panels() const;

    // The names differ in their capitals, txtFsuppFrom but txtFSuppTo. Object names are
    // case-sensitive, so the strings have to be kept exactly as the folder panel builder spells
    // them.
    Control<QLineEdit> txtFsuppFrom{this, "txtFsuppFrom"};
    Control<QLineEdit> txtFSuppTo{this, "txtFSuppTo"};
    // These two hold the codes of the picked suppliers; the report takes its codes from here, not
    // from a tag on the boxes above.
    Control<QLineEdit> txtFsuppCodeFrom{this, "txtFsuppCodeFrom"};
    Control<QLineEdit> txtFSuppCodeTo{this, "txtFSuppCodeTo"};
    Control<QPushButton> BtnH2Supp1{this, "BtnH2Supp1"};
    Control<QPushButton> BtnH2Supp2{this, "BtnH2Supp2"};

    // Shared by the commission reports, whose heading decides what the pick lists offer.
    Control<QFrame> FrPOP{this, "FrPOP"};
    // Its text is data as well as a caption: "Travel Commission Report" makes the invoice and
    // document lists show all claims, and any other text only the reconciled ones.
    Control<QLabel> Label8{this, "Label8"};
    // Built from the stem "txtPOPD", which also yields cmdPOPDFrom and cmdPOPDTo for the buttons.
    // Renaming a member's string alone would separate it from its widget.
    Control<QLineEdit> txtPOPDFrom{this, "txtPOPDFrom"};
    Control<QLineEdit> txtPOPDTo{this, "txtPOPDTo"};
    Control<QPushButton> cmdPOPDFrom{this, "cmdPOPDFrom"};
    Control<QPushButton> cmdPOPDTo{this, "cmdPOPDTo"};
    // Its button's list is put together at each click, as is the document number's, because the
    // query depends on the heading.
    Control<QLineEdit> txtPOPInvoice{this, "txtPOPInvoice"};
    Control<QPushButton> cmdPOPInvoice{this, "cmdPOPInvoice"};
    Control<QLabel> Label12_57{this, "Label12_57"}; // the "Document NO" row's caption
    // May be hidden from outside; Enter in the invoice box then skips it. Its text is still passed
    // to the report.
    Control<QLineEdit> txtPOPDocNo{this, "txtPOPDocNo"};
    Control<QPushButton> cmdPOPDocNo{this, "cmdPOPDocNo"};
    Control<QLineEdit> txtPOPPFrom{this, "txtPOPPFrom"};
    Control<QLineEdit> txtPOPPTo{this, "txtPOPPTo"};
    Control<QPushButton> cmdPOPPFrom{this, "cmdPOPPFrom"};
    Control<QPushButton> cmdPOPPTo{this, "cmdPOPPTo"};
    // May be disabled from outside, in which case Enter in the last product box goes to the OK
    // button.
    Control<QComboBox> cmbPOPStatus{this, "cmbPOPStatus"};
    Control<QLabel> Label12_55{this, "Label12_55"}; // the "Supplier" row's caption
    // Hidden together with its caption and button once the panel is built, yet its content is
    // still part of the commission choice.
    Control<QLineEdit> txtSupplier{this, "txtSupplier"};
    Control<QPushButton> cmdSupp{this, "cmdSupp"};
    Control<QPushButton> cmdPOPOK{this, "cmdPOPOK"};
    Control<QPushButton> cmdPOPCancel{this, "cmdPOPCancel"};

    Control<QFrame> FrHGL{this, "FrHGL"};
    Control<QLineEdit> txtHGLHFrom{this, "txtHGLHFrom"};
    Control<QLineEdit> txtHGLHTo{this, "txtHGLHTo"};
    Control<QPushButton> cmdHGLHFrom{this, "cmdHGLHFrom"};
    Control<QPushButton> cmdHGLHTo{this, "cmdHGLHTo"};
    Control<QLineEdit> txtHGLPFrom{this, "txtHGLPFrom"};
    Control<QLineEdit> txtHGLPTo{this, "txtHGLPTo"};
    Control<QPushButton> cmdHGLPFrom{this, "cmdHGLPFrom"};
    Control<QPushButton> cmdHGLPTo{this, "cmdHGLPTo"};
    // The invoice dates; the txtHGLIOD pair below holds the in and out dates, and the report
    // receives the two ranges separately.
    Control<QLineEdit> txtHGLIDFrom{this, "txtHGLIDFrom"};
    Control<QLineEdit> txtHGLIDTo{this, "txtHGLIDTo"};
    Control<QPushButton> cmdHGLIDFrom{this, "cmdHGLIDFrom"};
    Control<QPushButton> cmdHGLIDTo{this, "cmdHGLIDTo"};
    Control<QLineEdit> txtHGLIODFrom{this, "txtHGLIODFrom"};
    Control<QLineEdit> txtHGLIODTo{this, "txtHGLIODTo"};
    Control<QPushButton> cmdHGLIODFrom{this, "cmdHGLIODFrom"};
    Control<QPushButton> cmdHGLIODTo{this, "cmdHGLIODTo"};
    // The selected position, not just the text, is passed on as the layout, so the order of its
    // entries counts.
    Control<QComboBox> ComHGLType{this, "ComHGLType"};
    Control<QPushButton> cmdHGLOK{this, "cmdHGLOK"};
    Control<QPushButton> cmdHGLCancel{this, "cmdHGLCancel"};

    Control<QFrame> FrHBR{this, "FrHBR"};
    Control<QLineEdit> txtHBRDFrom{this, "txtHBRDFrom"};
    Control<QLineEdit> txtHBRDTo{this, "txtHBRDTo"};
    Control<QPushButton> cmdHBRDFrom{this, "cmdHBRDFrom"};
    Control<QPushButton> cmdHBRDTo{this, "cmdHBRDTo"};
    QLineEdit *txtHBRHFrom = nullptr, *txtHBRPFrom = nullptr, *txtHBRPass = nullptr,
              *txtHBRCFrom = nullptr, *txtHBRRoomTyFrom = nullptr, *txtHBRFFrom = nullptr;
    QPushButton *cmdHBRHFrom = nullptr, *cmdHBRPFrom = nullptr, *cmdHBRPass = nullptr,
                *cmdHBRCFrom = nullptr, *cmdHBRRoomTyFrom = nullptr, *cmdHBRFFrom = nullptr;
    Control<QPushButton> cmdHBROK{this, "cmdHBROK"};
    Control<QPushButton> cmdHBRCancel{this, "cmdHBRCancel"};

    Control<QFrame> FrHInvSt{this, "FrHInvSt"};
    Control<QLineEdit> txtHInvStDFrom{this, "txtHInvStDFrom"};
    Control<QLineEdit> txtHInvStDTo{this, "txtHInvStDTo"};
    Control<QPushButton> cmdHInvStDFrom{this, "cmdHInvStDFrom"};
    Control<QPushButton> cmdHInvStDTo{this, "cmdHInvStDTo"};
    // Hotel and project are single boxes here, not ranges, although their names end in From.
    Control<QLineEdit> txtHInvStHFrom{this, "txtHInvStHFrom"};
    Control<QLineEdit> txtHInvStPFrom{this, "txtHInvStPFrom"};
    Control<QPushButton> cmdHInvStHFrom{this, "cmdHInvStHFrom"};
    Control<QPushButton> cmdHInvStPFrom{this, "cmdHInvStPFrom"};
    Control<QPushButton> cmdHInvStOK{this, "cmdHInvStOK"};
    Control<QPushButton> cmdHInvStCancel{this, "cmdHInvStCancel"};

    // Its Tag property is passed to the report as the node tag, so whoever shows this panel has to
    // set the Tag before OK is pressed.
    Control<QFrame> FrAgentPC{this, "FrAgentPC"};
    Control<QLineEdit> txtAPCRDFrom{this, "txtAPCRDFrom"};
    Control<QLineEdit> txtAPCRDTo{this, "txtAPCRDTo"};
    Control<QPushButton> cmdAPCRDFrom{this, "cmdAPCRDFrom"};
    Control<QPushButton> cmdAPCRDTo{this, "cmdAPCRDTo"};
    Control<QLineEdit> txtAPCRFFrom{this, "txtAPCRFFrom"};
    Control<QLineEdit> txtAPCRFTo{this, "txtAPCRFTo"};
    Control<QPushButton> cmdAPCRFFrom{this, "cmdAPCRFFrom"};
    Control<QPushButton> cmdAPCRFTo{this, "cmdAPCRFTo"};
    Control<QLineEdit> txtAPCRPFrom{this, "txtAPCRPFrom"};
    Control<QLineEdit> txtAPCRPTo{this, "txtAPCRPTo"};
    Control<QPushButton> cmdAPCRPFrom{this, "cmdAPCRPFrom"};
    Control<QPushButton> cmdAPCRPTo{this, "cmdAPCRPTo"};
    Control<QLineEdit> txtAPCRCFrom{this, "txtAPCRCFrom"};
    Control<QLineEdit> txtAPCRCTo{this, "txtAPCRCTo"};
    Control<QPushButton> cmdAPCRCFrom{this, "cmdAPCRCFrom"};
    Control<QPushButton> cmdAPCRCTo{this, "cmdAPCRCTo"};
    // A single box without a To partner; the report gets its text only.
    Control<QLineEdit> txtAPCRAFrom{this, "txtAPCRAFrom"};
    Control<QPushButton> cmdAPCRAFrom{this, "cmdAPCRAFrom"};
    // Hiding it is meaningful: the report is told whether it is shown as well as whether it is
    // ticked.
    Control<QCheckBox> chkAPCRCC{this, "chkAPCRCC"};
    Control<QPushButton> cmdAPCROK{this, "cmdAPCROK"};
    Control<QPushButton> cmdAPCRCancel{this, "cmdAPCRCancel"};

    // Mirrors the product panel with names in txtASCR, but has no product range and adds the
    // summary box.
    Control<QFrame> FrAgentSC{this, "FrAgentSC"};
    Control<QLineEdit> txtASCRDFrom{this, "txtASCRDFrom"};
    Control<QLineEdit> txtASCRDTo{this, "txtASCRDTo"};
    Control<QPushButton> cmdASCRDFrom{this, "cmdASCRDFrom"};
    Control<QPushButton> cmdASCRDTo{this, "cmdASCRDTo"};
    Control<QLineEdit> txtASCRFFrom{this, "txtASCRFFrom"};
    Control<QLineEdit> txtASCRFTo{this, "txtASCRFTo"};
    Control<QPushButton> cmdASCRFFrom{this, "cmdASCRFFrom"};
    Control<QPushButton> cmdASCRFTo{this, "cmdASCRFTo"};
    Control<QLineEdit> txtASCRCFrom{this, "txtASCRCFrom"};
    Control<QLineEdit> txtASCRCTo{this, "txtASCRCTo"};
    Control<QPushButton> cmdASCRCFrom{this, "cmdASCRCFrom"};
    Control<QPushButton> cmdASCRCTo{this, "cmdASCRCTo"};
    Control<QLineEdit> txtASCRAFrom{this, "txtASCRAFrom"};
    Control<QPushButton> cmdASCRAFrom{this, "cmdASCRAFrom"};
    // When hidden, Enter in the agent box goes straight to OK instead of stopping here.
    Control<QCheckBox> chkASCRCC{this, "chkASCRCC"};
    // Read for this panel only; for the product report the summary fields keep their defaults.
    Control<QCheckBox> chkASCRSummary{this, "chkASCRSummary"};
    Control<QPushButton> cmdASCROK{this, "cmdASCROK"};
    Control<QPushButton> cmdASCRCancel{this, "cmdASCRCancel"};

    Control<QFrame> FrATR{this, "FrATR"};
    Control<QLineEdit> txtATRDFrom{this, "txtATRDFrom"};
    Control<QLineEdit> txtATRDTo{this, "txtATRDTo"};
    Control<QPushButton> cmdATRDFrom{this, "cmdATRDFrom"};
    Control<QPushButton> cmdATRDTo{this, "cmdATRDTo"};
    Control<QLineEdit> txtATRFFrom{this, "txtATRFFrom"};
    Control<QLineEdit> txtATRFTo{this, "txtATRFTo"};
    Control<QPushButton> cmdATRFFrom{this, "cmdATRFFrom"};
    Control<QPushButton> cmdATRFTo{this, "cmdATRFTo"};
    // Picking from the From list moves the focus on by itself; the To list leaves it to the user.
    Control<QLineEdit> txtATRSFrom{this, "txtATRSFrom"};
    Control<QLineEdit> txtATRSTo{this, "txtATRSTo"};
    Control<QPushButton> cmdATRSFrom{this, "cmdATRSFrom"};
    Control<QPushButton> cmdATRSTo{this, "cmdATRSTo"};
    Control<QPushButton> cmdATROK{this, "cmdATROK"};
    Control<QPushButton> cmdATRCancel{this, "cmdATRCancel"};

    Control<QFrame> FrASwT{this, "FrASwT"};
    Control<QLineEdit> txtASwTDFrom{this, "txtASwTDFrom"};
    Control<QLineEdit> txtASwTDTo{this, "txtASwTDTo"};
    Control<QPushButton> cmdASwTDFrom{this, "cmdASwTDFrom"};
    Control<QPushButton> cmdASwTDTo{this, "cmdASwTDTo"};
    Control<QLineEdit> txtASwTFFrom{this, "txtASwTFFrom"};
    Control<QLineEdit> txtASwTFTo{this, "txtASwTFTo"};
    Control<QPushButton> cmdASwTFFrom{this, "cmdASwTFFrom"};
    Control<QPushButton> cmdASwTFTo{this, "cmdASwTFTo"};
    // Holds the airline range despite the S in its name, which elsewhere stands on the supplier
    // boxes.
    Control<QLineEdit> txtASwTSFrom{this, "txtASwTSFrom"};
    Control<QLineEdit> txtASwTSTo{this, "txtASwTSTo"};
    Control<QPushButton> cmdASwTSFrom{this, "cmdASwTSFrom"};
    Control<QPushButton> cmdASwTSTo{this, "cmdASwTSTo"};
    Control<QLineEdit> txtASwTCFrom{this, "txtASwTCFrom"};
    Control<QLineEdit> txtASwTCTo{this, "txtASwTCTo"};
    Control<QPushButton> cmdASwTCFrom{this, "cmdASwTCFrom"};
    Control<QPushButton> cmdASwTCTo{this, "cmdASwTCTo"};
    Control<QPushButton> cmdASwTOK{this, "cmdASwTOK"};
    Control<QPushButton> cmdASwTCancel{this, "cmdASwTCancel"};

    Control<QFrame> FrTOPCS{this, "FrTOPCS"};
    // Filled with the start and end of the year by default, unlike the ticket panels' dates, which
    // have no default.
    Control<QLineEdit> txtTOPCSDFrom{this, "txtTOPCSDFrom"};
    Control<QLineEdit> txtTOPCSDTo{this, "txtTOPCSDTo"};
    Control<QPushButton> cmdTOPCSDFrom{this, "cmdTOPCSDFrom"};
    Control<QPushButton> cmdTOPCSDTo{this, "cmdTOPCSDTo"};
    // Starts as "1" and is handed to the report as text, without a numeric check in this class.
    Control<QLineEdit> txtTOPCSNoR{this, "txtTOPCSNoR"};
    // Its Tag property holds the view for the chosen type, renewed by ComTOPCSType_Click.
    Control<QComboBox> ComTOPCSType{this, "ComTOPCSType"};
    Control<QPushButton> cmdTOPCSOK{this, "cmdTOPCSOK"};
    Control<QPushButton> cmdTOPCSCancel{this, "cmdTOPCSCancel"};

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Looks only for lost activation and leaves the decision to unloadIfLeft, a turn of the event
    // loop later.
    void changeEvent(QEvent *event) override;
    // Sees keys only for the widgets watchEnter registered, ahead of those widgets' own handling.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The build methods run once, from the constructor. Calling one again would create a second
    // set of widgets under the same names and leave it unclear which one a Control finds.
    void buildFolderPanel();
    void buildCommissionPanel();
    void buildHotelPanels();
    void buildAgentPanels();
    void buildTicketPanels();
    void connectButtons();
    // Relies on the commission panel being built already, because it takes the plain pointers of
    // its buttons and boxes.
    void connectCommissionPicks();
    void watchEnter();
    // Enter in a box of a panel: the focus moves on; true when handled.
    bool enterMoves(QObject *watched);
    // False (after "Invalid Date") when a filled box does not hold a date.
    bool datesOf(std::initializer_list<QLineEdit *> boxes);
    // True reads the product panel, false the sales panel.
    void agentOk(bool product);
    // Expects the boxes to have passed datesOf, since it reports no error itself.
    DatePair datePair(QLineEdit *from, QLineEdit *to) const;
    TaggedBox tagged(QLineEdit *box) const;
    // The run: this window hidden, the main window focused, then the report; a refusal says
    // EnterCriteria.
    void run(const std::function<common::forms::ReportRun()> &build);
    // Unloads on losing the focus unless one of its own pop-ups has it.
    void unloadIfLeft();
};

} // namespace tarvik::reports::travel::forms
