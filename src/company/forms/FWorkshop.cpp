/*
 * Offers one-off data tools on the open company: workbook imports, a summary reset, a copy to the
 * companion program, hotel line numbering and a listing of backup tables. Four of them go through
 * runTool(), which locks the button and restores its caption, so the caption can serve as a
 * progress display. The workbook tools get their rows from readSheet1(), which reads the chosen
 * file over the shared Excel connection and closes it before company data is touched. Progress
 * callbacks write to the captions and the grid and let the window repaint.
 */
#include "company/forms/FWorkshop.h"

#include "company/CompanyBackup.h"
#include "company/Workshop.h"
#include "core/session/CompanionPrograms.h"
#include "core/session/CompanyContext.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/YearContext.h"
#include "core/ui/Guarded.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace tarvik::company::forms {

using core::rt;
using platform::Messages;

namespace {

// The size the grid starts with and returns to before a preview or a backup listing; gridCell()
// adds rows beyond it.
constexpr int kGridRows = 20;

// The tools run on the window's own thread, so nothing would repaint until they end. User input
// stays excluded so that no other button can be clicked in the middle of a tool.
void letWindowPaint() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// The file box and the grid are created without a parent and come to belong to the dialog when
// they are added to its layout.
FWorkshop::FWorkshop(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FWorkshop"));
    setWindowTitle(QStringLiteral("Workshop"));
    setModal(true);
    txtUpload = new QLineEdit;
    txtUpload->setObjectName(QStringLiteral("txtUpload"));
    cdgDoc = new QFileDialog(this, QString(), QString(),
                             QStringLiteral("Microsoft Excel Files(*.xls) (*.xls)"));
    cdgDoc->setObjectName(QStringLiteral("cdgDoc"));
    cdgDoc->setFileMode(QFileDialog::ExistingFile);
    GrdExcel = new QTableWidget(kGridRows, 3);
    GrdExcel->setObjectName(QStringLiteral("GrdExcel"));
    // Takes the member pointer by reference so that the new button ends up in it. Auto-default is
    // switched off because Enter in the file box would otherwise press one of the buttons.
    auto button = [this](QPushButton *&member, const char *name, const char *caption) {
        member = new QPushButton(QString::fromLatin1(caption), this);
        member->setObjectName(QString::fromLatin1(name));
        member->setAutoDefault(false);
    };
    button(cmdUpload, "cmdUpload", "...");
    button(cmdPreview, "cmdPreview", "Preview");
    button(Command6, "Command6", "ReCreate Summary tables");
    button(Command9, "Command9", "Update Scut 100,101 from QEL0002");
    button(Command4, "Command4", "Set URL to Citycodes");
    button(Command3, "Command3", "Set SLNO for Hoteldetails");
    button(Command7, "Command7", "Restore");
    button(Command1, "Command1", "Command1");
    button(Command8, "Command8", "Command8");
    button(Command2, "Command2", "Set All Folder Receipt Status");
    button(Command5, "Command5", "Close");
    Command7->setToolTip(QStringLiteral("Lists the tables of the backup named by BackupFile in "
                                        "the [Workshop] section of Morvane.ini."));
    Command2->setEnabled(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(txtUpload, 0, 0, 1, 2);
    grid->addWidget(cmdUpload, 0, 2);
    grid->addWidget(GrdExcel, 1, 0, 1, 3);
    // The buttons run left to right in three columns from row 2 on, so the ten of them fill rows 2
    // to 4 and leave Close alone in row 5.
    int row = 2, column = 0;
    for (QPushButton *b : {cmdPreview, Command6, Command9, Command4, Command3, Command7, Command1,
                           Command8, Command2, Command5}) {
        grid->addWidget(b, row, column);
        if (++column == 3) {
            column = 0;
            ++row;
        }
    }

    connect(cmdUpload, &QPushButton::clicked, this, &FWorkshop::cmdUpload_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &FWorkshop::cmdPreview_Click);
    connect(Command6, &QPushButton::clicked, this, &FWorkshop::Command6_Click);
    connect(Command9, &QPushButton::clicked, this, &FWorkshop::Command9_Click);
    connect(Command4, &QPushButton::clicked, this, &FWorkshop::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &FWorkshop::Command3_Click);
    connect(Command7, &QPushButton::clicked, this, &FWorkshop::Command7_Click);
    connect(Command1, &QPushButton::clicked, this, &FWorkshop::Command1_Click);
    connect(Command8, &QPushButton::clicked, this, &FWorkshop::Command8_Click);
    connect(Command5, &QPushButton::clicked, this, &QDialog::reject);
}

// The caption is saved before the tool starts, because tools overwrite it with a running number or
// a folder name. It is put back even if the tool returned early, for instance because no sheet
// could be read.
void FWorkshop::runTool(QPushButton *button, const std::function<void()> &tool) {
    const QString caption = button->text();
    button->setEnabled(false);
    core::runGuarded(this, tool);
    button->setText(caption);
    button->setEnabled(true);
}

// Writing to row 20 of a 20-row grid first makes it 21 rows long. The table owns its items, and
// setting a cell again deletes the item that was there.
void FWorkshop::gridCell(int row, int column, const QString &text) {
    if (row >= GrdExcel->rowCount())
        GrdExcel->setRowCount(row + 1);
    GrdExcel->setItem(row, column, new QTableWidgetItem(text));
}

// The result is empty both when the workbook does not open and when reading Sheet1 fails, so
// callers need only one test. The connection is shared through rt(), so the sheet is copied into a
// local value before the connection is closed.
std::optional<platform::Sheet> FWorkshop::readSheet1() {
    if (!core::OpenExcelConnection(txtUpload->text()))
        return std::nullopt;
    std::optional<platform::Sheet> sheet;
    core::runGuarded(this, [&] { sheet = rt().voConExcel.sheet(QStringLiteral("Sheet1")); });
    // The sheet is read whole: the workbook need not stay open while the tool writes.
    rt().voConExcel.close();
    return sheet;
}

// Cancelling the file dialog leaves the path already in the box unchanged.
void FWorkshop::cmdUpload_Click() {
    if (cdgDoc->exec() == QDialog::Accepted && !cdgDoc->selectedFiles().isEmpty())
        txtUpload->setText(cdgDoc->selectedFiles().constFirst());
}

// More than a look at the sheet: its rows go to importParties() together with the company's data
// connection and the current year. The callback shows the row number on the button and the name in
// the same row of the grid.
void FWorkshop::cmdPreview_Click() {
    runTool(cmdPreview, [this] {
        const auto sheet = readSheet1();
        if (!sheet)
            return;
        // The grid is emptied only once the sheet has been read, so a failed read leaves the
        // earlier listing in place.
        GrdExcel->clearContents();
        GrdExcel->setRowCount(kGridRows);
        importParties(rt().voConData, core::YearContext::fromRunTime(), *sheet,
                      [this](int r, const QString &name) {
                          cmdPreview->setText(QString::number(r));
                          gridCell(r, 0, name);
                          letWindowPaint();
                      });
    });
}

void FWorkshop::Command6_Click() {
    runTool(Command6, [this] {
        const qint64 codes = resetSummaryRows(rt().voConData, core::YearContext::fromRunTime());
        Command6->setText(QString::number(codes));
        // Paints the count before the message box opens; it stays on the button until the message
        // is closed and runTool() restores the caption.
        letWindowPaint();
        Messages::inform(QStringLiteral("Completed"), core::programTitle(), this);
    });
}

// Works without runTool(), so the button keeps its state and caption. It asks first, since
// customers are copied out to other tables, and a UserError is shown with a closing line of its
// own and skips the success message.
void FWorkshop::Command9_Click() {
    const QString title = core::programTitle();
    if (!Messages::yes(QStringLiteral("Update SCUT100,SCUT101,SCUT102...?"), title, this,
                       platform::Icon::Information))
        return;
    try {
        copyCustomersToCompanion(rt().voConData);
    } catch (const platform::UserError &e) {
        Messages::show(e.message() + QStringLiteral("\nCan't Update ........ Error...!"), title,
                       platform::Buttons::Ok, platform::Icon::Critical, this);
        return;
    }
    Messages::inform(QStringLiteral("Tables Updated Successfully....!"), title, this);
}

// The callback copies the cells of each reported row into the same row of the grid and shows the
// row number on the button.
void FWorkshop::Command4_Click() {
    runTool(Command4, [this] {
        const auto sheet = readSheet1();
        if (!sheet)
            return;
        setCityUrls(rt().voConData, *sheet, [this](int r, const QVariantList &cells) {
            Command4->setText(QString::number(r));
            for (int c = 0; c < cells.size(); ++c)
                gridCell(r, c, cells[c].toString());
            letWindowPaint();
        });
    });
}

// Needs no workbook; the button shows the folder passed to the callback while the numbering goes
// on.
void FWorkshop::Command3_Click() {
    runTool(Command3, [this] {
        numberHotelLines(rt().voConData, [this](const QString &folder) {
            Command3->setText(folder);
            letWindowPaint();
        });
        Messages::inform(QStringLiteral("Completed"), core::programTitle(), this);
    });
}

// Does not use runTool(), because the button is meant to end with the number of tables on it and
// not with its old caption.
void FWorkshop::Command7_Click() {
    // The summary reset stays off until the window is opened again.
    Command6->setEnabled(false);
    Command7->setEnabled(false);
    GrdExcel->clearContents();
    GrdExcel->setRowCount(kGridRows);
    core::runGuarded(this, [this] {
        const QStringList tables = listBackupTables(rt().voConData.backend(), backupFileSetting());
        int r = 0;
        for (const QString &table : tables) {
            // The row number is raised before it is used, so row 0 stays empty and the first table
            // goes into row 1. With 25 tables the grid grows to 26 rows and the caption ends at
            // 25.
            gridCell(++r, 0, table);
            Command7->setText(QString::number(r));
        }
        // Repeated after the loop so that a backup without tables shows 0.
        Command7->setText(QString::number(r));
    });
    Command7->setEnabled(true);
}

void FWorkshop::Command1_Click() {
    core::OpenExcelConnection(platform::programFile(QStringLiteral("DEMODATA.xls")));
}

void FWorkshop::Command8_Click() {
    core::LaunchCannedMessageApp();
}

} // namespace tarvik::company::forms
