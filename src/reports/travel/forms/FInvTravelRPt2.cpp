#include "reports/travel/forms/FInvTravelRPt2.h"

#include "core/forms/ClassFormSeting.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "reports/travel/AgentCommissionReports.h"
#include "reports/travel/CommissionReports.h"
#include "reports/travel/FolderReport.h"
#include "reports/travel/HotelReports.h"
#include "reports/travel/TicketRegisterReports.h"
#include "reports/travel/forms/TravelPanelControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace tarvik::reports::travel::forms {

using core::rt;
using platform::dates::toDisplay;

namespace {

constexpr int PanelWidth = 7600;

// A row of a panel: caption, From box and To box, each with its pick or date button.
struct RowBoxes {
    QLineEdit *from = nullptr, *to = nullptr;
    QPushButton *fromButton = nullptr, *toButton = nullptr;
};

enum class Button { None, Pick, Date };

RowBoxes row(QWidget *panel, int r, const char *label, const char *from, const char *fromButton,
             const char *to, const char *toButton, Button kind) {
    caption(panel, (QByteArray("lbl") + from).constData(), label, r);
    RowBoxes b;
    b.from = box(panel, from, FromLeft, r);
    const auto button = [&](const char *name, QLineEdit *beside) -> QPushButton * {
        if (!name)
            return nullptr;
        return kind == Button::Date ? dateButton(panel, name, beside)
                                    : pickButton(panel, name, beside);
    };
    b.fromButton = button(fromButton, b.from);
    if (to) {
        b.to = box(panel, to, ToLeft, r);
        b.toButton = button(toButton, b.to);
    }
    return b;
}

QFrame *reportPanel(QWidget *window, const char *name, const char *title, int rows) {
    QFrame *f = core::panelFrame(window, name, PanelWidth, rowTop(rows) + 900);
    f->move(0, 0);
    f->hide();
    heading(f, (QByteArray("lbl") + name).constData(), title);
    return f;
}

void okCancel(QFrame *f, int rows, const char *ok, const char *cancel, QPushButton *&okButtonOut,
              QPushButton *&cancelButtonOut) {
    okButtonOut = okButton(f, ok, 5200, rowTop(rows) + 200);
    cancelButtonOut = cancelButton(f, cancel, 6400, rowTop(rows) + 200);
}

const QString Me = QStringLiteral("FInvTravelRPt2");

} // namespace

FInvTravelRPt2::FInvTravelRPt2(QWidget *parent) : QWidget(parent, Qt::Tool) {
    setObjectName(Me);
    setWindowTitle(QStringLiteral("Travel Report"));
    buildFolderPanel();
    buildCommissionPanel();
    buildHotelPanels();
    buildAgentPanels();
    buildTicketPanels();
    setDefaults();
    connectButtons();
    connectPicks();
    connectCalendars();
    watchEnter();
    resize(px(PanelWidth), px(4600));
}

QList<QFrame *> FInvTravelRPt2::panels() const {
    return {frFolder, FrPOP, FrHGL, FrHBR, FrHInvSt, FrAgentPC, FrAgentSC, FrATR, FrASwT, FrTOPCS};
}

// ---- Panels ----

void FInvTravelRPt2::buildFolderPanel() {
    QFrame *f = frFolder = core::panelFrame(this, "frFolder", PanelWidth, 4400);
    f->hide();
    heading(f, "Label3", "Folder Query");
    SSTab1 = core::namedAt<QTabWidget>(f, "SSTab1", 100, 450, 7400, 3300);
    auto *general = core::namedChild<QWidget>(SSTab1, QStringLiteral("SSTab1General"));
    auto *optional = core::namedChild<QWidget>(SSTab1, QStringLiteral("SSTab1Optional"));
    SSTab1->addTab(general, QStringLiteral("General"));
    SSTab1->addTab(optional, QStringLiteral("Optional"));
    RowBoxes r = row(general, -1, "Folder Date", "txtDateFrom", "BtnHDatefrom", "txtdateto",
                     "BtnHDateto", Button::Date);
    txtDateFrom = r.from, txtdateto = r.to, BtnHDatefrom = r.fromButton, BtnHDateto = r.toButton;
    r = row(general, 0, "Folder No", "TXTFOLDERNOFROM", "BtnH2FNo1", "TXTFOLDERNOTO", "BtnH2FNo2",
            Button::Pick);
    TXTFOLDERNOFROM = r.from, TXTFOLDERNOTO = r.to, BtnH2FNo1 = r.fromButton,
    BtnH2FNo2 = r.toButton;
    r = row(general, 1, "Product", "txtFProFrom", "BtnH2Prod1", "txtFproTo", "BtnH2Prod2",
            Button::Pick);
    txtFProFrom = r.from, txtFproTo = r.to, BtnH2Prod1 = r.fromButton, BtnH2Prod2 = r.toButton;
    r = row(general, 2, "Customer", "txtFcustFrom", "BtnH2Cust1", "txtFCustTo", "BtnH2Cust2",
            Button::Pick);
    txtFcustFrom = r.from, txtFCustTo = r.to, BtnH2Cust1 = r.fromButton, BtnH2Cust2 = r.toButton;
    r = row(general, 3, "Supplier", "txtFsuppFrom", "BtnH2Supp1", "txtFSuppTo", "BtnH2Supp2",
            Button::Pick);
    txtFsuppFrom = r.from, txtFSuppTo = r.to, BtnH2Supp1 = r.fromButton, BtnH2Supp2 = r.toButton;
    txtFProCodeFrom = codeBox(general, "txtFProCodeFrom");
    txtFproCodeTo = codeBox(general, "txtFproCodeTo");
    txtFcustCodeFrom = codeBox(general, "txtFcustCodeFrom");
    txtFCustCodeTo = codeBox(general, "txtFCustCodeTo");
    txtFsuppCodeFrom = codeBox(general, "txtFsuppCodeFrom");
    txtFSuppCodeTo = codeBox(general, "txtFSuppCodeTo");
    caption(general, "lblFBranch", "Branch", 4);
    txtFBRIDFrom = box(general, "txtFBRIDFrom", FromLeft, 4, 1200);
    cmdFBRIDFrom = pickButton(general, "cmdFBRIDFrom", txtFBRIDFrom);
    chkFCanclled = core::namedAt<QCheckBox>(general, "chkFCanclled", ToLeft, rowTop(4), 2500, 300,
                                            QStringLiteral("Include Cancelled"));
    caption(optional, "lblFStatus", "Status", -1);
    cmbStatus =
        core::namedAt<QComboBox>(optional, "cmbStatus", FromLeft, rowTop(-1), BoxWidth, 300);
    cmbStatus->addItems({QStringLiteral("All"), QStringLiteral("Saved"), QStringLiteral("Invoiced"),
                         QStringLiteral("Refund"), QStringLiteral("Cancelled"),
                         QStringLiteral("Partial Refund")});
    caption(optional, "lblFUser", "User", 0);
    for (int i = 0; i < 2; ++i)
        txtFilter[i] = element(box(optional, "txtFilter", i == 0 ? FromLeft : ToLeft, 0), i);
    BtnUser = pickButton(optional, "BtnUser", txtFilter[0]);
    BtnUser1 = pickButton(optional, "BtnUser1", txtFilter[1]);
    cmdFOk = okButton(f, "cmdFOk", 5200, 3850);
    cmdFCancel = cancelButton(f, "cmdFCancel", 6400, 3850);
}

void FInvTravelRPt2::buildCommissionPanel() {
    QFrame *f = FrPOP = reportPanel(this, "FrPOP", "", 6);
    Label8 = heading(f, "Label8");
    RowBoxes r =
        row(f, 0, "Date", "txtPOPDFrom", "cmdPOPDFrom", "txtPOPDTo", "cmdPOPDTo", Button::Date);
    txtPOPDFrom = r.from, txtPOPDTo = r.to, cmdPOPDFrom = r.fromButton, cmdPOPDTo = r.toButton;
    r = row(f, 1, "Invoice NO", "txtPOPInvoice", "cmdPOPInvoice", nullptr, nullptr, Button::Pick);
    txtPOPInvoice = r.from, cmdPOPInvoice = r.fromButton;
    Label12_57 = caption(f, "Label12_57", "Document NO", 2);
    txtPOPDocNo = box(f, "txtPOPDocNo", FromLeft, 2);
    cmdPOPDocNo = pickButton(f, "cmdPOPDocNo", txtPOPDocNo);
    r = row(f, 3, "Product", "txtPOPPFrom", "cmdPOPPFrom", "txtPOPPTo", "cmdPOPPTo", Button::Pick);
    txtPOPPFrom = r.from, txtPOPPTo = r.to, cmdPOPPFrom = r.fromButton, cmdPOPPTo = r.toButton;
    caption(f, "lblPOPStatus", "Status", 4);
    cmbPOPStatus = core::namedAt<QComboBox>(f, "cmbPOPStatus", FromLeft, rowTop(4), BoxWidth, 300);
    cmbPOPStatus->addItems({QStringLiteral("All"), QStringLiteral("Reconciled"),
                            QStringLiteral("Holded"), QStringLiteral("Not Reconciled")});
    Label12_55 = caption(f, "Label12_55", "Supplier", 5);
    txtSupplier = box(f, "txtSupplier", FromLeft, 5);
    cmdSupp = pickButton(f, "cmdSupp", txtSupplier);
    for (QWidget *w : std::initializer_list<QWidget *>{Label12_55, txtSupplier, cmdSupp})
        w->hide();
    okCancel(f, 6, "cmdPOPOK", "cmdPOPCancel", cmdPOPOK, cmdPOPCancel);
}

void FInvTravelRPt2::buildHotelPanels() {
    QFrame *f = FrHGL = reportPanel(this, "FrHGL", "Hotel Guest List", 5);
    RowBoxes r =
        row(f, 0, "Hotel", "txtHGLHFrom", "cmdHGLHFrom", "txtHGLHTo", "cmdHGLHTo", Button::Pick);
    txtHGLHFrom = r.from, txtHGLHTo = r.to, cmdHGLHFrom = r.fromButton, cmdHGLHTo = r.toButton;
    r = row(f, 1, "Project", "txtHGLPFrom", "cmdHGLPFrom", "txtHGLPTo", "cmdHGLPTo", Button::Pick);
    txtHGLPFrom = r.from, txtHGLPTo = r.to, cmdHGLPFrom = r.fromButton, cmdHGLPTo = r.toButton;
    r = row(f, 2, "Invoice Date", "txtHGLIDFrom", "cmdHGLIDFrom", "txtHGLIDTo", "cmdHGLIDTo",
            Button::Date);
    txtHGLIDFrom = r.from, txtHGLIDTo = r.to, cmdHGLIDFrom = r.fromButton, cmdHGLIDTo = r.toButton;
    r = row(f, 3, "In/Out Date", "txtHGLIODFrom", "cmdHGLIODFrom", "txtHGLIODTo", "cmdHGLIODTo",
            Button::Date);
    txtHGLIODFrom = r.from, txtHGLIODTo = r.to, cmdHGLIODFrom = r.fromButton,
    cmdHGLIODTo = r.toButton;
    caption(f, "lblHGLType", "Type", 4);
    ComHGLType = core::namedAt<QComboBox>(f, "ComHGLType", FromLeft, rowTop(4), 3500, 300);
    ComHGLType->addItems({QStringLiteral("Guest List"),
                          QStringLiteral("Guest List with Sales Price"),
                          QStringLiteral("Guest List with Purchase Price"),
                          QStringLiteral("Guest List with Commission Details")});
    okCancel(f, 5, "cmdHGLOK", "cmdHGLCancel", cmdHGLOK, cmdHGLCancel);

    f = FrHBR = reportPanel(this, "FrHBR", "Hotel Booking Report", 7);
    r = row(f, 0, "Date", "txtHBRDFrom", "cmdHBRDFrom", "txtHBRDTo", "cmdHBRDTo", Button::Date);
    txtHBRDFrom = r.from, txtHBRDTo = r.to, cmdHBRDFrom = r.fromButton, cmdHBRDTo = r.toButton;
    const std::pair<QLineEdit **, QPushButton **> singles[] = {
        {&txtHBRHFrom, &cmdHBRHFrom},
        {&txtHBRPFrom, &cmdHBRPFrom},
        {&txtHBRPass, &cmdHBRPass},
        {&txtHBRCFrom, &cmdHBRCFrom},
        {&txtHBRRoomTyFrom, &cmdHBRRoomTyFrom},
        {&txtHBRFFrom, &cmdHBRFFrom}};
    const char *names[][3] = {{"Hotel", "txtHBRHFrom", "cmdHBRHFrom"},
                              {"Project", "txtHBRPFrom", "cmdHBRPFrom"},
                              {"Passenger", "txtHBRPass", "cmdHBRPass"},
                              {"Customer", "txtHBRCFrom", "cmdHBRCFrom"},
                              {"Room Type", "txtHBRRoomTyFrom", "cmdHBRRoomTyFrom"},
                              {"Folder", "txtHBRFFrom", "cmdHBRFFrom"}};
    for (int i = 0; i < 6; ++i) {
        r = row(f, i + 1, names[i][0], names[i][1], names[i][2], nullptr, nullptr, Button::Pick);
        *singles[i].first = r.from;
        *singles[i].second = r.fromButton;
    }
    okCancel(f, 7, "cmdHBROK", "cmdHBRCancel", cmdHBROK, cmdHBRCancel);

    f = FrHInvSt = reportPanel(this, "FrHInvSt", "Hotel Inventory Status", 3);
    r = row(f, 0, "Date", "txtHInvStDFrom", "cmdHInvStDFrom", "txtHInvStDTo", "cmdHInvStDTo",
            Button::Date);
    txtHInvStDFrom = r.from, txtHInvStDTo = r.to, cmdHInvStDFrom = r.fromButton,
    cmdHInvStDTo = r.toButton;
    r = row(f, 1, "Hotel", "txtHInvStHFrom", "cmdHInvStHFrom", nullptr, nullptr, Button::Pick);
    txtHInvStHFrom = r.from, cmdHInvStHFrom = r.fromButton;
    r = row(f, 2, "Project", "txtHInvStPFrom", "cmdHInvStPFrom", nullptr, nullptr, Button::Pick);
    txtHInvStPFrom = r.from, cmdHInvStPFrom = r.fromButton;
    okCancel(f, 3, "cmdHInvStOK", "cmdHInvStCancel", cmdHInvStOK, cmdHInvStCancel);
}

void FInvTravelRPt2::buildAgentPanels() {
    QFrame *f = FrAgentPC = reportPanel(this, "FrAgentPC", "Agent Product Commission Report", 6);
    RowBoxes r =
        row(f, 0, "Date", "txtAPCRDFrom", "cmdAPCRDFrom", "txtAPCRDTo", "cmdAPCRDTo", Button::Date);
    txtAPCRDFrom = r.from, txtAPCRDTo = r.to, cmdAPCRDFrom = r.fromButton, cmdAPCRDTo = r.toButton;
    r = row(f, 1, "Folder No", "txtAPCRFFrom", "cmdAPCRFFrom", "txtAPCRFTo", "cmdAPCRFTo",
            Button::Pick);
    txtAPCRFFrom = r.from, txtAPCRFTo = r.to, cmdAPCRFFrom = r.fromButton, cmdAPCRFTo = r.toButton;
    r = row(f, 2, "Product", "txtAPCRPFrom", "cmdAPCRPFrom", "txtAPCRPTo", "cmdAPCRPTo",
            Button::Pick);
    txtAPCRPFrom = r.from, txtAPCRPTo = r.to, cmdAPCRPFrom = r.fromButton, cmdAPCRPTo = r.toButton;
    r = row(f, 3, "Customer", "txtAPCRCFrom", "cmdAPCRCFrom", "txtAPCRCTo", "cmdAPCRCTo",
            Button::Pick);
    txtAPCRCFrom = r.from, txtAPCRCTo = r.to, cmdAPCRCFrom = r.fromButton, cmdAPCRCTo = r.toButton;
    r = row(f, 4, "Agent", "txtAPCRAFrom", "cmdAPCRAFrom", nullptr, nullptr, Button::Pick);
    txtAPCRAFrom = r.from, cmdAPCRAFrom = r.fromButton;
    chkAPCRCC = core::namedAt<QCheckBox>(f, "chkAPCRCC", 150, rowTop(5), 2500, 300,
                                         QStringLiteral("Include CC charges"));
    okCancel(f, 6, "cmdAPCROK", "cmdAPCRCancel", cmdAPCROK, cmdAPCRCancel);

    f = FrAgentSC = reportPanel(this, "FrAgentSC", "Agent Sales Commission Report", 5);
    r = row(f, 0, "Date", "txtASCRDFrom", "cmdASCRDFrom", "txtASCRDTo", "cmdASCRDTo", Button::Date);
    txtASCRDFrom = r.from, txtASCRDTo = r.to, cmdASCRDFrom = r.fromButton, cmdASCRDTo = r.toButton;
    r = row(f, 1, "Folder No", "txtASCRFFrom", "cmdASCRFFrom", "txtASCRFTo", "cmdASCRFTo",
            Button::Pick);
    txtASCRFFrom = r.from, txtASCRFTo = r.to, cmdASCRFFrom = r.fromButton, cmdASCRFTo = r.toButton;
    r = row(f, 2, "Customer", "txtASCRCFrom", "cmdASCRCFrom", "txtASCRCTo", "cmdASCRCTo",
            Button::Pick);
    txtASCRCFrom = r.from, txtASCRCTo = r.to, cmdASCRCFrom = r.fromButton, cmdASCRCTo = r.toButton;
    r = row(f, 3, "Agent", "txtASCRAFrom", "cmdASCRAFrom", nullptr, nullptr, Button::Pick);
    txtASCRAFrom = r.from, cmdASCRAFrom = r.fromButton;
    chkASCRCC = core::namedAt<QCheckBox>(f, "chkASCRCC", 150, rowTop(4), 2500, 300,
                                         QStringLiteral("Include CC charges"));
    chkASCRSummary = core::namedAt<QCheckBox>(f, "chkASCRSummary", 2800, rowTop(4), 1500, 300,
                                              QStringLiteral("Summary"));
    okCancel(f, 5, "cmdASCROK", "cmdASCRCancel", cmdASCROK, cmdASCRCancel);
}

void FInvTravelRPt2::buildTicketPanels() {
    QFrame *f = FrATR = reportPanel(this, "FrATR", "Air Ticket Register", 3);
    RowBoxes r =
        row(f, 0, "Date", "txtATRDFrom", "cmdATRDFrom", "txtATRDTo", "cmdATRDTo", Button::Date);
    txtATRDFrom = r.from, txtATRDTo = r.to, cmdATRDFrom = r.fromButton, cmdATRDTo = r.toButton;
    r = row(f, 1, "Folder No", "txtATRFFrom", "cmdATRFFrom", "txtATRFTo", "cmdATRFTo",
            Button::Pick);
    txtATRFFrom = r.from, txtATRFTo = r.to, cmdATRFFrom = r.fromButton, cmdATRFTo = r.toButton;
    r = row(f, 2, "Supplier", "txtATRSFrom", "cmdATRSFrom", "txtATRSTo", "cmdATRSTo", Button::Pick);
    txtATRSFrom = r.from, txtATRSTo = r.to, cmdATRSFrom = r.fromButton, cmdATRSTo = r.toButton;
    okCancel(f, 3, "cmdATROK", "cmdATRCancel", cmdATROK, cmdATRCancel);

    f = FrASwT = reportPanel(this, "FrASwT", "Airline Sales with Tax", 4);
    r = row(f, 0, "Date", "txtASwTDFrom", "cmdASwTDFrom", "txtASwTDTo", "cmdASwTDTo", Button::Date);
    txtASwTDFrom = r.from, txtASwTDTo = r.to, cmdASwTDFrom = r.fromButton, cmdASwTDTo = r.toButton;
    r = row(f, 1, "Folder No", "txtASwTFFrom", "cmdASwTFFrom", "txtASwTFTo", "cmdASwTFTo",
            Button::Pick);
    txtASwTFFrom = r.from, txtASwTFTo = r.to, cmdASwTFFrom = r.fromButton, cmdASwTFTo = r.toButton;
    r = row(f, 2, "Airline", "txtASwTSFrom", "cmdASwTSFrom", "txtASwTSTo", "cmdASwTSTo",
            Button::Pick);
    txtASwTSFrom = r.from, txtASwTSTo = r.to, cmdASwTSFrom = r.fromButton, cmdASwTSTo = r.toButton;
    r = row(f, 3, "Customer", "txtASwTCFrom", "cmdASwTCFrom", "txtASwTCTo", "cmdASwTCTo",
            Button::Pick);
    txtASwTCFrom = r.from, txtASwTCTo = r.to, cmdASwTCFrom = r.fromButton, cmdASwTCTo = r.toButton;
    okCancel(f, 4, "cmdASwTOK", "cmdASwTCancel", cmdASwTOK, cmdASwTCancel);

    f = FrTOPCS = reportPanel(this, "FrTOPCS", "TOP Customer/Supplier", 3);
    r = row(f, 0, "Date", "txtTOPCSDFrom", "cmdTOPCSDFrom", "txtTOPCSDTo", "cmdTOPCSDTo",
            Button::Date);
    txtTOPCSDFrom = r.from, txtTOPCSDTo = r.to, cmdTOPCSDFrom = r.fromButton,
    cmdTOPCSDTo = r.toButton;
    caption(f, "lblTOPCSNoR", "No.of records", 1);
    txtTOPCSNoR = box(f, "txtTOPCSNoR", FromLeft, 1, 1000);
    caption(f, "lblTOPCSType", "Type", 2);
    ComTOPCSType = core::namedAt<QComboBox>(f, "ComTOPCSType", FromLeft, rowTop(2), BoxWidth, 300);
    ComTOPCSType->addItems({QStringLiteral("Customer"), QStringLiteral("Supplier")});
    okCancel(f, 3, "cmdTOPCSOK", "cmdTOPCSCancel", cmdTOPCSOK, cmdTOPCSCancel);
}

void FInvTravelRPt2::setDefaults() {
    const auto &s = rt();
    const QString today = toDisplay(s.vdProgramDate);
    for (QLineEdit *b : {txtASCRDFrom, txtASCRDTo, txtAPCRDFrom, txtAPCRDTo, txtPOPDFrom, txtPOPDTo,
                         txtDateFrom, txtdateto})
        b->setText(today);
    txtTOPCSDFrom->setText(toDisplay(s.vdSDATE));
    txtTOPCSDTo->setText(toDisplay(s.vdEDATE));
    ComTOPCSType->setCurrentIndex(1);
    ComTOPCSType_Click();
    ComHGLType->setCurrentIndex(0);
    cmbPOPStatus->setCurrentIndex(0);
    cmbStatus->setCurrentIndex(0);
    txtTOPCSNoR->setText(QStringLiteral("1"));
    for (QCheckBox *c : {chkAPCRCC, chkASCRCC, chkASCRSummary})
        c->setChecked(true);
}

void FInvTravelRPt2::ComTOPCSType_Click() {
    ComTOPCSType->setProperty("Tag", topPartiesView(ComTOPCSType->currentText()));
}

// ---- Window ----

void FInvTravelRPt2::resizeEvent(QResizeEvent *event) {
    for (QFrame *f : panels())
        f->move(0, 0);
    QWidget::resizeEvent(event);
}

void FInvTravelRPt2::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        CloseFrames();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FInvTravelRPt2::CloseFrames() {
    hide();
    if (auto *main = dynamic_cast<QWidget *>(rt().mainWindow))
        main->setFocus();
    // Unloaded once the key or focus event that asked for it has been delivered.
    // A node clicked in between shows it again and keeps it.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            core::FormRegistry::instance().unloadForm(Me);
    });
}

void FInvTravelRPt2::changeEvent(QEvent *event) {
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        // Decided once the activation has settled: a pick list or calendar opened from here
        // becomes the active window and must not take this window away under itself.
        QTimer::singleShot(0, this, [this] { unloadIfLeft(); });
    QWidget::changeEvent(event);
}

void FInvTravelRPt2::unloadIfLeft() {
    if (!isVisible() || isActiveWindow())
        return;
    QWidget *active = QApplication::activeWindow();
    if (!active)
        return;
    if (qobject_cast<QDialog *>(active) || QApplication::activeModalWidget())
        return; // one of its pop-ups, or a message it showed
    CloseFrames();
}

// ---- Buttons ----

void FInvTravelRPt2::connectButtons() {
    const auto click = [this](QPushButton *b, auto fn) {
        connect(b, &QPushButton::clicked, this, fn);
    };
    click(cmdFOk, [this] { cmdFOk_Click(); });
    click(cmdPOPOK, [this] { cmdPOPOK_Click(); });
    click(cmdHGLOK, [this] { cmdHGLOK_Click(); });
    click(cmdHBROK, [this] { cmdHBROK_Click(); });
    click(cmdHInvStOK, [this] { cmdHInvStOK_Click(); });
    click(cmdAPCROK, [this] { cmdAPCROK_Click(); });
    click(cmdASCROK, [this] { cmdASCROK_Click(); });
    click(cmdATROK, [this] { cmdATROK_Click(); });
    click(cmdASwTOK, [this] { cmdASwTOK_Click(); });
    click(cmdTOPCSOK, [this] { cmdTOPCSOK_Click(); });
    for (QPushButton *cancel :
         {cmdFCancel, cmdPOPCancel, cmdHGLCancel, cmdHBRCancel, cmdHInvStCancel, cmdAPCRCancel,
          cmdASCRCancel, cmdATRCancel, cmdASwTCancel, cmdTOPCSCancel})
        connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(ComTOPCSType, &QComboBox::activated, this, [this] { ComTOPCSType_Click(); });
}

// ---- Enter ----

void FInvTravelRPt2::watchEnter() {
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QCheckBox *>(w))
            w->installEventFilter(this);
}

bool FInvTravelRPt2::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            CloseFrames();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && enterMoves(watched))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool FInvTravelRPt2::enterMoves(QObject *watched) {
    const auto visibleOr = [](QWidget *w, QWidget *otherwise) {
        return w->isHidden() ? otherwise : w;
    };
    const auto enabledOr = [](QWidget *w, QWidget *otherwise) {
        return w->isEnabled() ? w : otherwise;
    };
    const std::vector<std::pair<QWidget *, QWidget *>> moves = {
        {txtPOPDFrom, txtPOPDTo},
        {txtPOPDTo, txtPOPInvoice},
        {txtPOPInvoice, visibleOr(txtPOPDocNo, txtPOPPFrom)},
        {txtPOPDocNo, txtPOPPFrom},
        {txtPOPPFrom, txtPOPPTo},
        {txtPOPPTo, enabledOr(cmbPOPStatus, cmdPOPOK)},
        {cmbPOPStatus, cmdPOPOK},
        {txtHGLHFrom, txtHGLHTo},
        {txtHGLHTo, txtHGLPFrom},
        {txtHGLPFrom, txtHGLPTo},
        {txtHGLPTo, txtHGLIDFrom},
        {txtHGLIDFrom, txtHGLIDTo},
        {txtHGLIDTo, txtHGLIODFrom},
        {txtHGLIODFrom, txtHGLIODTo},
        {txtHGLIODTo, ComHGLType},
        {ComHGLType, cmdHGLOK},
        {txtHBRDFrom, txtHBRHFrom},
        {txtHBRDTo, txtHBRHFrom},
        {txtHBRHFrom, txtHBRPFrom},
        {txtHBRPFrom, txtHBRPass},
        {txtHBRPass, txtHBRCFrom},
        {txtHBRCFrom, txtHBRRoomTyFrom},
        {txtHBRRoomTyFrom, txtHBRFFrom},
        {txtHBRFFrom, cmdHBROK},
        {txtHInvStDFrom, txtHInvStDTo},
        {txtHInvStDTo, txtHInvStHFrom},
        {txtHInvStHFrom, txtHInvStPFrom},
        {txtHInvStPFrom, cmdHInvStOK},
        {txtTOPCSDFrom, txtTOPCSDTo},
        {txtTOPCSDTo, txtTOPCSNoR},
        {txtTOPCSNoR, ComTOPCSType},
        {ComTOPCSType, cmdTOPCSOK},
        {txtASwTDFrom, txtASwTDTo},
        {txtASwTDTo, txtASwTFFrom},
        {txtASwTFFrom, txtASwTFTo},
        {txtASwTFTo, txtASwTSFrom},
        {txtASwTSFrom, txtASwTSTo},
        {txtASwTSTo, txtASwTCFrom},
        {txtASwTCFrom, txtASwTCTo},
        {txtASwTCTo, cmdASwTOK},
        {txtATRDFrom, txtATRDTo},
        {txtATRDTo, txtATRFFrom},
        {txtATRFFrom, txtATRFTo},
        {txtATRFTo, txtATRSFrom},
        {txtATRSFrom, txtATRSTo},
        {txtATRSTo, cmdATROK},
        {txtAPCRDFrom, txtAPCRDTo},
        {txtAPCRDTo, txtAPCRFFrom},
        {txtAPCRFFrom, txtAPCRFTo},
        {txtAPCRFTo, txtAPCRPFrom},
        {txtAPCRPFrom, txtAPCRPTo},
        {txtAPCRPTo, txtAPCRCFrom},
        {txtAPCRCFrom, txtAPCRCTo},
        {txtAPCRCTo, txtAPCRAFrom},
        {txtAPCRAFrom, cmdAPCROK},
        {chkAPCRCC, cmdAPCROK},
        {txtASCRDFrom, txtASCRDTo},
        {txtASCRDTo, txtASCRFFrom},
        {txtASCRFFrom, txtASCRFTo},
        {txtASCRFTo, txtASCRCFrom},
        {txtASCRCFrom, txtASCRCTo},
        {txtASCRCTo, txtASCRAFrom},
        {txtASCRAFrom, visibleOr(chkASCRCC, cmdASCROK)},
        {chkASCRCC, cmdASCROK},
    };
    for (const auto &[from, to] : moves)
        if (from == watched) {
            to->setFocus();
            return true;
        }
    return false;
}

// ---- Gathering ----

bool FInvTravelRPt2::datesOf(std::initializer_list<QLineEdit *> boxes) {
    return filledBoxesHoldDates(this, boxes);
}

DatePair FInvTravelRPt2::datePair(QLineEdit *from, QLineEdit *to) const {
    return {from->text(), to->text(), platform::dates::parseDisplay(from->text()),
            platform::dates::parseDisplay(to->text())};
}

TaggedBox FInvTravelRPt2::tagged(QLineEdit *box) const {
    return {box->text(), tagOf(box)};
}

void FInvTravelRPt2::run(const engine::TemplatePrint &p) {
    hide();
    if (auto *main = dynamic_cast<QWidget *>(rt().mainWindow))
        main->setFocus();
    QApplication::processEvents();
    engine::printTemplate(p);
    QApplication::restoreOverrideCursor();
}

void FInvTravelRPt2::refuse() {
    QApplication::restoreOverrideCursor();
    platform::Messages::show(EnterCriteria, TravelReportTitle, platform::Buttons::Ok,
                             platform::Icon::Information, this);
}

// ---- OK ----

void FInvTravelRPt2::cmdFOk_Click() {
    if (!datesOf({txtDateFrom, txtdateto}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FolderChoice c;
    c.kind = FolderReportKind::Query;
    const DatePair d = datePair(txtDateFrom, txtdateto);
    c.dates = {d.fromText, d.toText, d.from, d.to};
    if (!c.dates.both())
        c.dates.from = c.dates.to = QDate();
    c.folderFrom = TXTFOLDERNOFROM->text();
    c.folderTo = TXTFOLDERNOTO->text();
    c.productFrom = {txtFProFrom->text(), codeOf(txtFProCodeFrom)};
    c.productTo = {txtFproTo->text(), codeOf(txtFproCodeTo)};
    c.customerFrom = {txtFcustFrom->text(), codeOf(txtFcustCodeFrom)};
    c.customerTo = {txtFCustTo->text(), codeOf(txtFCustCodeTo)};
    c.supplierFrom = {txtFsuppFrom->text(), codeOf(txtFsuppCodeFrom)};
    c.supplierTo = {txtFSuppTo->text(), codeOf(txtFSuppCodeTo)};
    c.userFrom = txtFilter[0]->text();
    c.userTo = txtFilter[1]->text();
    c.branch = txtFBRIDFrom->text();
    c.status = cmbStatus->currentIndex();
    c.statusText = cmbStatus->currentText();
    c.includeCancelled = chkFCanclled->isChecked();
    if (const auto p = folderReportPrint(c))
        run(*p);
    else
        refuse();
}

void FInvTravelRPt2::cmdPOPOK_Click() {
    if (!datesOf({txtPOPDFrom, txtPOPDTo}))
        return;
    CommissionChoice c;
    c.heading = Label8->text();
    c.dates = datePair(txtPOPDFrom, txtPOPDTo);
    c.invoiceNo = txtPOPInvoice->text();
    c.documentNo = txtPOPDocNo->text();
    c.productFrom = tagged(txtPOPPFrom);
    c.productTo = tagged(txtPOPPTo);
    c.statusText = cmbPOPStatus->currentText();
    c.supplier = tagged(txtSupplier);
    const auto p = commissionPrint(c);
    if (!p)
        return refuse();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    run(*p);
}

void FInvTravelRPt2::cmdHGLOK_Click() {
    if (!datesOf({txtHGLIDFrom, txtHGLIDTo, txtHGLIODFrom, txtHGLIODTo}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    GuestListChoice c;
    c.hotelFrom = tagged(txtHGLHFrom);
    c.hotelTo = tagged(txtHGLHTo);
    c.projectFrom = tagged(txtHGLPFrom);
    c.projectTo = tagged(txtHGLPTo);
    c.invoiceDates = datePair(txtHGLIDFrom, txtHGLIDTo);
    c.stayDates = datePair(txtHGLIODFrom, txtHGLIODTo);
    c.layout = std::max(0, ComHGLType->currentIndex());
    c.layoutText = ComHGLType->currentText();
    run(guestListPrint(c));
}

void FInvTravelRPt2::cmdHBROK_Click() {
    if (!datesOf({txtHBRDFrom, txtHBRDTo}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BookingChoice c;
    c.dates = datePair(txtHBRDFrom, txtHBRDTo);
    c.hotel = tagged(txtHBRHFrom);
    c.project = tagged(txtHBRPFrom);
    c.customer = tagged(txtHBRCFrom);
    c.passenger = txtHBRPass->text();
    c.roomType = txtHBRRoomTyFrom->text();
    c.folder = txtHBRFFrom->text();
    FolderMoney money;
    try {
        money = folderMoney(rt().voConData, c.folder);
    } catch (const platform::UserError &e) {
        QApplication::restoreOverrideCursor();
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
        return;
    }
    run(bookingReportPrint(c, money));
}

void FInvTravelRPt2::cmdHInvStOK_Click() {
    if (!datesOf({txtHInvStDFrom, txtHInvStDTo}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    InventoryStatusChoice c;
    c.dates = datePair(txtHInvStDFrom, txtHInvStDTo);
    c.hotel = tagged(txtHInvStHFrom);
    c.project = tagged(txtHInvStPFrom);
    run(inventoryStatusPrint(c));
}

void FInvTravelRPt2::cmdAPCROK_Click() {
    if (!datesOf({txtAPCRDFrom, txtAPCRDTo}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AgentChoice c;
    c.product = true;
    c.nodeTag = FrAgentPC->property("Tag").toString();
    c.ccShown = !chkAPCRCC->isHidden();
    c.ccTicked = chkAPCRCC->isChecked();
    c.dates = datePair(txtAPCRDFrom, txtAPCRDTo);
    c.folderFrom = txtAPCRFFrom->text();
    c.folderTo = txtAPCRFTo->text();
    c.productFrom = tagged(txtAPCRPFrom);
    c.productTo = tagged(txtAPCRPTo);
    c.customerFrom = tagged(txtAPCRCFrom);
    c.customerTo = tagged(txtAPCRCTo);
    c.agent = txtAPCRAFrom->text();
    if (const auto p = agentCommissionPrint(c))
        run(*p);
    else
        refuse();
}

void FInvTravelRPt2::cmdASCROK_Click() {
    if (!datesOf({txtASCRDFrom, txtASCRDTo}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AgentChoice c;
    c.nodeTag = FrAgentSC->property("Tag").toString();
    c.ccShown = !chkASCRCC->isHidden();
    c.ccTicked = chkASCRCC->isChecked();
    c.summaryShown = !chkASCRSummary->isHidden();
    c.summaryTicked = chkASCRSummary->isChecked();
    c.dates = datePair(txtASCRDFrom, txtASCRDTo);
    c.folderFrom = txtASCRFFrom->text();
    c.folderTo = txtASCRFTo->text();
    c.customerFrom = tagged(txtASCRCFrom);
    c.customerTo = tagged(txtASCRCTo);
    c.agent = txtASCRAFrom->text();
    if (const auto p = agentCommissionPrint(c))
        run(*p);
    else
        refuse();
}

void FInvTravelRPt2::cmdATROK_Click() {
    if (!datesOf({txtATRDFrom, txtATRDTo}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TicketRegisterChoice c;
    c.dates = datePair(txtATRDFrom, txtATRDTo);
    c.folderFrom = txtATRFFrom->text();
    c.folderTo = txtATRFTo->text();
    c.supplierFrom = tagged(txtATRSFrom);
    c.supplierTo = tagged(txtATRSTo);
    run(ticketRegisterPrint(c));
}

void FInvTravelRPt2::cmdASwTOK_Click() {
    if (!datesOf({txtASwTDFrom, txtASwTDTo}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AirlineSalesChoice c;
    c.dates = datePair(txtASwTDFrom, txtASwTDTo);
    c.folderFrom = txtASwTFFrom->text();
    c.folderTo = txtASwTFTo->text();
    c.airlineFrom = tagged(txtASwTSFrom);
    c.airlineTo = tagged(txtASwTSTo);
    c.customerFrom = tagged(txtASwTCFrom);
    c.customerTo = tagged(txtASwTCTo);
    run(airlineSalesPrint(c));
}

void FInvTravelRPt2::cmdTOPCSOK_Click() {
    if (!datesOf({txtTOPCSDFrom, txtTOPCSDTo}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TopPartiesChoice c;
    c.dates = datePair(txtTOPCSDFrom, txtTOPCSDTo);
    c.records = txtTOPCSNoR->text();
    c.typeText = ComTOPCSType->currentText();
    run(topPartiesPrint(c));
}

// ---- Picks and calendars ----

void FInvTravelRPt2::connectPicks() {
    const QString customerSql = QStringLiteral(
        "SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE PRTYCUSTORSUPP=0 ORDER "
        "BY PRTYCODE");
    const QString customerByNameSql = QStringLiteral(
        "SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE PRTYCUSTORSUPP=0 ORDER "
        "BY PRTYNAME");
    const QString supplierSql = QStringLiteral(
        "SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE PRTYCUSTORSUPP=1 ORDER "
        "BY PRTYCODE");
    const QString productSql =
        QStringLiteral("SELECT PMNAME,PMCODE,PMCODE,PMCODE FROM QEL0004 ORDER BY PMCODE");
    const QString folderSql = QStringLiteral(
        "SELECT FOLDERNO,CUSTOMERNAME,FOLDERNO,FOLDERNO FROM FOLDERMASTER ORDER BY FOLDERNO");
    const QString airlineSql =
        QStringLiteral("SELECT AIRNAME,AIRID,AIRWAYSCODE,AIRID FROM AIRWAYSMASTER ORDER BY AIRID");
    const QString hotelSql =
        QStringLiteral("SELECT HName,HID,HID,HID FROM HOTE101 ORDER BY HName;");
    const QString projectSql =
        QStringLiteral("SELECT PName,PID,PID,PID FROM PROJ100 ORDER BY PName;");
    // The passenger's name is built with the portable concatenation.
    const QString passengerSql = QStringLiteral(
        "SELECT LastName || ' ' || FirstName,PPID,PPID,PPID FROM QTP100 ORDER BY LastName || ' ' "
        "|| FirstName;");
    const QString roomSql = QStringLiteral(
        "SELECT ROOMTYPE,ROOMTYPE,ROOMTYPE,ROOMTYPE,ROOMTYPE FROM HOTE100 ORDER BY ROOMTYPE");
    const QString agentSql = QStringLiteral("SELECT UNAME,UID,UID,UID FROM USERS ORDER BY UNAME");
    const QString userSql = QStringLiteral("SELECT UNAME,UID FROM USERS");
    const QString branchSql =
        QStringLiteral("SELECT BRNAME,BRID,BRID,BRID FROM BRANCH ORDER BY BRID;");
    const QString customerHeading = listHeading({{"Customer Name", 71}, {"Code", 36}});
    const QString supplierHeading = listHeading({{"Supplier Name", 71}, {"Code", 36}});
    const QString productHeading = listHeading({{"Product Name", 70}, {"Code", 36}});
    const QString folderHeading = listHeading({{"Folder No", 67}, {"Customer Name", 45}});
    const QString airlineHeading = listHeading({{"Airline Name", 70}, {"Code", 36}});
    const QString hotelHeading = listHeading({{"Hotel Name", 71}, {"ID", 34}});
    const QString projectHeading = listHeading({{"Project Descrption", 70}, {"ID", 34}});
    const QString passengerHeading = listHeading({{"Name", 81}, {"ID", 27}});
    const QString roomHeading = listHeading({{"Room Type", 109}});
    QString agentHeading = listHeading({{"User Name", 70}, {"ID", 35}});
    agentHeading.chop(1);
    const QString userHeading = listHeading({{"User Name", 67}, {"Id", 34}});
    const QString branchHeading = listHeading({{"Branch Name", 79}, {"ID", 23}});

    // Where the list opens: beside the box (dx from the box's left), or fixed.
    enum class Place { Panel, FolderQuery, Fixed, Claim };
    struct Pick {
        QPushButton *button;
        QString sql, heading, key;
        QLineEdit *box;
        int dx;
        Place place;
        bool modal = false;
        bool tabAfter = false; // a modal list whose button sends the Tab itself
    };
    const auto own = [](QLineEdit *b) { return b->objectName(); };
    const std::vector<Pick> picks = {
        {cmdPOPPFrom, productSql, productHeading, own(txtPOPPFrom), txtPOPPFrom, 1000,
         Place::Panel},
        {cmdPOPPTo, productSql, productHeading, own(txtPOPPTo), txtPOPPTo, 1000, Place::Panel},
        {cmdSupp, supplierSql, supplierHeading, own(txtSupplier), txtSupplier, 60,
         Place::FolderQuery},
        {cmdHGLHFrom, hotelSql, hotelHeading, own(txtHGLHFrom), txtHGLHFrom, -1000, Place::Panel},
        {cmdHGLHTo, hotelSql, hotelHeading, own(txtHGLHTo), txtHGLHTo, -1000, Place::Panel},
        {cmdHGLPFrom, projectSql, projectHeading, own(txtHGLPFrom), txtHGLPFrom, -1000,
         Place::Panel},
        {cmdHGLPTo, projectSql, projectHeading, own(txtHGLPTo), txtHGLPTo, -1000, Place::Panel},
        {cmdHBRHFrom, hotelSql, hotelHeading, own(txtHBRHFrom), txtHBRHFrom, -1000, Place::Panel},
        {cmdHBRPFrom, projectSql, projectHeading, own(txtHBRPFrom), txtHBRPFrom, -1000,
         Place::Panel},
        {cmdHBRPass, passengerSql, passengerHeading, own(txtHBRPass), txtHBRPass, -1000,
         Place::Panel},
        {cmdHBRCFrom, customerByNameSql, customerHeading, own(txtHBRCFrom), txtHBRCFrom, 1000,
         Place::Panel},
        {cmdHBRRoomTyFrom, roomSql, roomHeading, own(txtHBRRoomTyFrom), txtHBRRoomTyFrom, 1000,
         Place::Panel},
        {cmdHBRFFrom, folderSql, folderHeading, own(txtHBRFFrom), txtHBRFFrom, -1000, Place::Panel},
        {cmdHInvStHFrom, hotelSql, hotelHeading, own(txtHInvStHFrom), txtHInvStHFrom, -1000,
         Place::Panel},
        {cmdHInvStPFrom, projectSql, projectHeading, own(txtHInvStPFrom), txtHInvStPFrom, -1000,
         Place::Panel},
        {cmdASwTFFrom, folderSql, folderHeading, own(txtASwTFFrom), txtASwTFFrom, -1000,
         Place::Panel},
        {cmdASwTFTo, folderSql, folderHeading, own(txtASwTFTo), txtASwTFTo, -1000, Place::Panel},
        {cmdASwTSFrom, airlineSql, airlineHeading, own(txtASwTSFrom), txtASwTSFrom, 1000,
         Place::Panel},
        {cmdASwTSTo, airlineSql, airlineHeading, own(txtASwTSTo), txtASwTSTo, 1000, Place::Panel},
        {cmdASwTCFrom, customerSql, customerHeading, own(txtASwTCFrom), txtASwTCFrom, 1000,
         Place::Panel},
        {cmdASwTCTo, customerSql, customerHeading, own(txtASwTCTo), txtASwTCTo, 1000, Place::Panel},
        {cmdATRFFrom, folderSql, folderHeading, own(txtATRFFrom), txtATRFFrom, -1000, Place::Panel},
        {cmdATRFTo, folderSql, folderHeading, own(txtATRFTo), txtATRFTo, -1000, Place::Panel},
        {cmdATRSFrom, supplierSql, supplierHeading, own(txtATRSFrom), txtATRSFrom, 1000,
         Place::Panel, true, true},
        {cmdATRSTo, supplierSql, supplierHeading, own(txtATRSTo), txtATRSTo, 1000, Place::Panel},
        {cmdAPCRFFrom, folderSql, folderHeading, own(txtAPCRFFrom), txtAPCRFFrom, -1000,
         Place::Panel},
        {cmdAPCRFTo, folderSql, folderHeading, own(txtAPCRFTo), txtAPCRFTo, -1000, Place::Panel},
        {cmdAPCRPFrom, productSql, productHeading, own(txtAPCRPFrom), txtAPCRPFrom, 1000,
         Place::Panel},
        {cmdAPCRPTo, productSql, productHeading, own(txtAPCRPTo), txtAPCRPTo, 1000, Place::Panel},
        {cmdAPCRCFrom, customerSql, customerHeading, own(txtAPCRCFrom), txtAPCRCFrom, 1000,
         Place::Panel, true, true},
        {cmdAPCRCTo, customerSql, customerHeading, own(txtAPCRCTo), txtAPCRCTo, 1000, Place::Panel},
        {cmdAPCRAFrom, agentSql, agentHeading, QStringLiteral("SelectUsers1"), txtAPCRCTo, 1000,
         Place::Panel},
        {cmdASCRFFrom, folderSql, folderHeading, own(txtASCRFFrom), txtASCRFFrom, -1000,
         Place::Panel},
        {cmdASCRFTo, folderSql, folderHeading, own(txtASCRFTo), txtASCRFTo, -1000, Place::Panel},
        {cmdASCRCFrom, customerSql, customerHeading, own(txtASCRCFrom), txtASCRCFrom, 1000,
         Place::Panel, true, true},
        {cmdASCRCTo, customerSql, customerHeading, own(txtASCRCTo), txtASCRCTo, 1000, Place::Panel},
        {cmdASCRAFrom, agentSql, agentHeading, QStringLiteral("SelectUsers"), txtASCRCTo, 1000,
         Place::Panel},
        {BtnH2FNo1, folderSql, folderHeading, QStringLiteral("SelectFolderno1"), TXTFOLDERNOFROM,
         -1000, Place::FolderQuery},
        {BtnH2FNo2, folderSql + u' ', folderHeading, QStringLiteral("SelectFolderno2"),
         TXTFOLDERNOTO, 60, Place::FolderQuery},
        {BtnH2Prod1, productSql, productHeading, QStringLiteral("Product1"), txtFProFrom, 500,
         Place::FolderQuery},
        {BtnH2Prod2, productSql, productHeading, QStringLiteral("Product2"), txtFproTo, 500,
         Place::FolderQuery},
        {BtnH2Cust1, customerSql, customerHeading, QStringLiteral("SelectCust1"), txtFcustFrom, 60,
         Place::FolderQuery},
        {BtnH2Cust2, customerSql, customerHeading, QStringLiteral("SelectCust2"), txtFCustTo, 60,
         Place::FolderQuery},
        {BtnH2Supp1, supplierSql, supplierHeading, QStringLiteral("SelectSupp1"), txtFsuppFrom, 60,
         Place::FolderQuery},
        {BtnH2Supp2, supplierSql, supplierHeading, QStringLiteral("SelectSupp2"), txtFSuppTo, 60,
         Place::FolderQuery},
        {cmdFBRIDFrom, branchSql, branchHeading, QStringLiteral("SelectBranch"), txtFBRIDFrom, 60,
         Place::FolderQuery},
        // Keys no other box of the window uses, read on the system connection.
        {BtnUser, userSql, userHeading, QStringLiteral("SelectUsers2"), txtFilter[0], 0,
         Place::Fixed, true},
        {BtnUser1, userSql, userHeading, QStringLiteral("SelectUsers3"), txtFilter[1], 0,
         Place::Fixed, true},
    };
    for (const Pick &p : picks)
        connect(p.button, &QPushButton::clicked, this, [this, p] {
            const QPoint box = p.box->mapTo(this, QPoint());
            const QPoint button = p.button->mapTo(this, QPoint());
            qint64 left = qint64(x() + box.x()) * 15 + p.dx;
            qint64 top = qint64(button.y() + p.button->height()) * 15 +
                         (p.place == Place::FolderQuery ? qint64(y()) * 15 + 500 : 3500);
            if (p.place == Place::Fixed) {
                left = 3350;
                top = 4500;
            }
            openPickList(this, p.sql, p.heading, p.key, top, left, p.modal);
            if (p.tabAfter)
                core::sendKeys(QStringLiteral("{TAB}"), this);
        });

    // The commission lists: every claim under "Travel Commission Report", else the reconciled.
    for (auto [button, target, column] : {std::tuple{cmdPOPInvoice, txtPOPInvoice, "INVNO"},
                                          std::tuple{cmdPOPDocNo, txtPOPDocNo, "DOCNO"}})
        connect(button, &QPushButton::clicked, this, [this, target = target, column = column] {
            const QString c = QString::fromLatin1(column);
            QString sql = QStringLiteral("SELECT QTRCOM100.%1,case QTRCOM100.SELC when 'R' then "
                                         "'Reconciled' else 'Holded' end as Status,QTRCOM100.%1,"
                                         "QTRCOM100.%1 From QTRCOM100")
                              .arg(c);
            if (Label8->text() != QLatin1String("Travel Commission Report"))
                sql += QStringLiteral(" where QTRCOM100.SELC='R'");
            sql += QStringLiteral(" ORDER BY QTRCOM100.") + c;
            const bool invoice = c == QLatin1String("INVNO");
            const QString heading =
                (u'<' + QString::fromLatin1(invoice ? "Invice No" : "Document No"))
                    .leftJustified(invoice ? 69 : 71, u' ') +
                u'|' + QStringLiteral("Status").leftJustified(34, u' ') + u'|';
            const QPoint box = target->mapTo(this, QPoint());
            openPickList(this, sql, heading, target->objectName(), qint64(box.y()) * 15 + 4500,
                         qint64(box.x()) * 15 + 3350, true);
        });
}

void FInvTravelRPt2::connectCalendars() {
    const std::pair<QPushButton *, QLineEdit *> calendars[] = {
        {cmdPOPDFrom, txtPOPDFrom},       {cmdPOPDTo, txtPOPDTo},
        {cmdHGLIDFrom, txtHGLIDFrom},     {cmdHGLIDTo, txtHGLIDTo},
        {cmdHGLIODFrom, txtHGLIODFrom},   {cmdHGLIODTo, txtHGLIODTo},
        {cmdHBRDFrom, txtHBRDFrom},       {cmdHBRDTo, txtHBRDTo},
        {cmdHInvStDFrom, txtHInvStDFrom}, {cmdHInvStDTo, txtHInvStDTo},
        {cmdTOPCSDFrom, txtTOPCSDFrom},   {cmdTOPCSDTo, txtTOPCSDTo},
        {cmdASwTDFrom, txtASwTDFrom},     {cmdASwTDTo, txtASwTDTo},
        {cmdATRDFrom, txtATRDFrom},       {cmdATRDTo, txtATRDTo},
        {cmdAPCRDFrom, txtAPCRDFrom},     {cmdAPCRDTo, txtAPCRDTo},
        {cmdASCRDFrom, txtASCRDFrom},     {cmdASCRDTo, txtASCRDTo},
        {BtnHDatefrom, txtDateFrom},      {BtnHDateto, txtdateto},
    };
    for (const auto &[button, target] : calendars)
        connect(button, &QPushButton::clicked, this, [this, button = button, target = target] {
            const QPoint box = target->mapTo(this, QPoint());
            const QPoint at = button->mapTo(this, QPoint());
            const QString key = target == txtDateFrom ? QStringLiteral("FolderDateFrom")
                                : target == txtdateto ? QStringLiteral("FolderDateTo")
                                                      : target->objectName();
            core::forms::ClassFormSeting::shared().SetMonthView(
                qint64(y() + at.y()) * 15 + 2100, qint64(x() + box.x()) * 15 + 150, this, key);
        });
}

} // namespace tarvik::reports::travel::forms
