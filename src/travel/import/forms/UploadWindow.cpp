/*
 * Runs the window that stages reservation files from a directory. The constructor builds the
 * controls, fills them from the settings and lists the files; after that the boxes, not the
 * settings, supply the directories. A run over the directory or over one file asks the subclass
 * for a reader, passes it with the folders to uploadFolder or uploadFile and shows the report's
 * messages. The buttons are disabled during a run, and a UserError is kept in the report as its
 * refusal instead of leaving the click handler.
 */
#include "travel/import/forms/UploadWindow.h"

#include "core/lookups/CodeLookups.h"
#include "core/posting/NumberSeries.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace tarvik::travel::import::forms {

using core::rt;
using platform::Messages;

namespace {

template <typename W> W *namedControl(const char *name, W *widget) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

UploadWindow::UploadWindow(const Kind &kind, QWidget *parent) : QDialog(parent), kind_(kind) {
    setObjectName(kind.formName);
    setWindowTitle(kind.caption);
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    txtDirName = namedControl("txtDirName", new QLineEdit);
    txtRelLocation = namedControl("txtRelLocation", new QLineEdit);
    File1 = namedControl("File1", new QListWidget);
    txtFileName = namedControl("txtFileName", new QLineEdit);
    Pgr = namedControl("Pgr", new QProgressBar);
    Pgr->setRange(0, 100);
    Pgr->setValue(0);
    chkInclude = new QCheckBox(QStringLiteral("Include"));
    chkInclude->setObjectName(kind.checkBoxName);
    cmdDirUpload = namedControl("cmdDirUpload", new QPushButton(QStringLiteral("DirUpload")));
    cmdLoad = namedControl("cmdLoad", new QPushButton(QStringLiteral("Upload")));
    cmdDelete = namedControl("cmdDelete", new QPushButton(QStringLiteral("Files Delete")));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral(" Dir. Location")), 0, 0);
    grid->addWidget(txtDirName, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral(" Rel. Location")), 1, 0);
    grid->addWidget(txtRelLocation, 1, 1, 1, 3);
    grid->addWidget(File1, 2, 0, 1, 4);
    grid->addWidget(txtFileName, 3, 0, 1, 4);
    grid->addWidget(Pgr, 4, 0, 1, 4);
    grid->addWidget(chkInclude, 5, 0);
    grid->addWidget(cmdDirUpload, 5, 1);
    grid->addWidget(cmdLoad, 5, 2);
    grid->addWidget(cmdDelete, 5, 3);

    connect(cmdDirUpload, &QPushButton::clicked, this, &UploadWindow::cmdDirUpload_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &UploadWindow::cmdLoad_Click);
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    // The settings come first because refreshList lists whatever directory txtDirName holds.
    loadSettings();
    refreshList();
}

UploadWindow::~UploadWindow() = default;

UploadNumbers UploadWindow::companyUploadNumbers() {
    // Neither function captures anything: connection and year are looked up at each call, so the
    // numbers follow the company open at that time. The first draws one number at once, the second
    // returns statements for count numbers.
    return {[] {
                return core::drawNumber(rt().voConData, core::YearContext::fromRunTime(),
                                        QStringLiteral("UPLOADNO"));
            },
            [](int count) {
                return core::numbersDrawnWithStatements(rt().voConData,
                                                        core::YearContext::fromRunTime(),
                                                        QStringLiteral("UPLOADNO"), count);
            }};
}

void UploadWindow::loadSettings() {
    // A failure here leaves the window as far as it was filled; it opens all the same.
    try {
        const platform::Db &db = rt().voConData;
        txtDirName->setText(core::GetFileSetting(db, kind_.uploadSetting));
        txtRelLocation->setText(core::GetFileSetting(db, kind_.archiveSetting));
        // Any nonzero number ticks the box. It is read last, so a failure at either directory
        // leaves it unticked.
        chkInclude->setChecked(platform::toInteger(core::GetFileSetting(db, kind_.statusSetting)) !=
                               0);
    } catch (const platform::UserError &e) {
        platform::logIgnored(logImport(), QStringLiteral("Reading the upload settings"),
                             e.message());
    }
}

QStringList UploadWindow::refreshList() {
    const QStringList paths = listBookingFiles(txtDirName->text(), fileKind());
    File1->clear();
    for (const QString &path : paths) {
        // A file still being written, or cut short, is listed with why it will not be read.
        QString reason;
        QFile file(path);
        // The check reads the whole file. Without a check, or when the file cannot be opened, the
        // reason stays empty and the plain name is listed; the path is returned in either case.
        if (kind_.incompleteReason && file.open(QIODevice::ReadOnly))
            reason = kind_.incompleteReason(file.readAll());
        const QString name = QFileInfo(path).fileName();
        // Both values go into one arg call, so a %2 inside a file name is not taken for a
        // placeholder.
        File1->addItem(reason.isEmpty() ? name
                                        : QStringLiteral("%1 - incomplete: %2").arg(name, reason));
    }
    return paths;
}

UploadFolders UploadWindow::folders() const {
    return {txtDirName->text(), txtRelLocation->text()};
}

void UploadWindow::setButtonsEnabled(bool enabled) {
    for (QPushButton *button : {cmdDirUpload, cmdLoad, cmdDelete})
        button->setEnabled(enabled);
}

void UploadWindow::showMessages(const UploadReport &report) {
    for (const QString &message : report.messages())
        Messages::show(message, core::programTitle(), platform::Buttons::Ok,
                       platform::Icon::Critical, this);
}

QStringList UploadWindow::listedFilesOrNotFound() {
    const QStringList paths = refreshList();
    // An empty directory box counts as nothing found, whatever the listing returned.
    if (!txtDirName->text().isEmpty() && !paths.isEmpty())
        return paths;
    Messages::inform(fileKind() + QStringLiteral(" Files Not Found"), core::programTitle(), this);
    return {};
}

void UploadWindow::cmdDirUpload_Click() {
    // The list is only tested here; uploadFolder gets the directories, not these paths.
    if (listedFilesOrNotFound().isEmpty())
        return;
    UploadReport report;
    // The progress callback lets events through, and an enabled button could start a second run
    // inside this one.
    setButtonsEnabled(false);
    Pgr->setValue(5);
    // Events handled during the run can destroy the window. The pointer then turns null, and both
    // the callback and the code after the run stop before touching a member.
    QPointer<UploadWindow> self(this);
    try {
        const std::unique_ptr<BookingReader> reader = makeReader();
        report = uploadFolder(*reader, folders(), [this, self](const FileReport &file, int, int) {
            if (!self)
                return;
            txtFileName->setText(file.path);
            // From 5 the bar climbs by 10 a file: the ninth brings it to 95, where it waits until
            // the end of the run sets 100.
            if (Pgr->value() < 90)
                Pgr->setValue(Pgr->value() + 10);
            QApplication::processEvents();
        });
    } catch (const platform::UserError &e) {
        // The assignment did not happen, so report.files is still empty and the handler returns
        // below with the window open.
        report.refusal = e.message();
    }
    if (!self)
        return;
    setButtonsEnabled(true);
    showMessages(report);
    if (report.files.empty())
        return; // refused before any file: the window stays to set it right
    // What the run did, after the faults of the files it could not stage.
    QStringList refused;
    for (const QString &path : report.notStaged())
        refused << QFileInfo(path).fileName();
    // With five MIR files, two of them refused, this reads "3 of 5 MIR files staged. Not staged,
    // left in the upload directory: A.MIR, B.MIR."
    Messages::inform(QStringLiteral("%1 of %2 %3 files staged.")
                             .arg(report.filesRead())
                             .arg(report.files.size())
                             .arg(fileKind()) +
                         (refused.isEmpty()
                              ? QString()
                              : QStringLiteral(" Not staged, left in the upload directory: %1.")
                                    .arg(refused.join(QStringLiteral(", ")))),
                     core::programTitle(), this);
    Pgr->setValue(100);
    refreshList();
    hide();
}

void UploadWindow::cmdLoad_Click() {
    // The box holds what was typed or the last path a directory run put there. Afterwards only
    // messages are shown; the list is not read again and the window stays open.
    const QString path = txtFileName->text();
    if (path.isEmpty())
        return;
    setButtonsEnabled(false);
    UploadReport report;
    try {
        const std::unique_ptr<BookingReader> reader = makeReader();
        report = uploadFile(*reader, folders(), path);
    } catch (const platform::UserError &e) {
        report.refusal = e.message();
    }
    setButtonsEnabled(true);
    showMessages(report);
}

void UploadWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        // Esc unloads the window: shown again it is loaded afresh.
        hide();
        // Deletion waits for the event loop, so this handler still returns into a live object.
        deleteLater();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvik::travel::import::forms
