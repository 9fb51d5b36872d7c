/*
 * Edits four lists of document paths for one folder number, one plain text box per list, and opens
 * a path selected in them. SelectDetails loads the lists for the number in txtFolderNo, and
 * cmdSave_Click stores them under the number there at that moment, so that box has to be filled
 * before either runs. Line breaks are converted both ways between box and store.
 */
#include "travel/folder/forms/FDocuments.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "platform/Messages.h"
#include "travel/folder/FolderDocuments.h"
#include "travel/reference/PassengerProfiles.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

namespace tarvik::travel::folder::forms {

// The tests run left to right: the opener is not called for a path that isOpenableDocument turns
// down, and an empty opener is caught before the call, which would throw. Each of these cases, and
// an opener that answers false, ends in the same message.
void openFolderDocument(const QString &path, const std::function<bool(const QUrl &)> &opener,
                        QWidget *parent) {
    // Only a document is opened: a program or script is never started from a folder.
    if (!reference::isOpenableDocument(path) || !opener || !opener(QUrl::fromLocalFile(path)))
        platform::Messages::inform(QStringLiteral("Not associated with any application"),
                                   core::programTitle(), parent);
}

FDocuments::FDocuments(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FDocuments"));
    setWindowTitle(QStringLiteral("Document Details"));
    if (core::rt().mainWindow && core::rt().mainWindow->widget())
        setWindowIcon(core::rt().mainWindow->widget()->windowIcon());
    txtFolderNo = core::namedChild<QLineEdit>(this, QStringLiteral("txtFolderNo"));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Folder No"), this), 0, 0);
    grid->addWidget(txtFolderNo, 0, 1);
    // Each entry holds the addresses of two members, so the loop below both creates the widgets
    // and stores them in the fields the other methods use.
    const struct {
        const char *box, *button, *caption;
        QPlainTextEdit **target;
        QPushButton **browse;
    } lists[] = {
        {"txtTicket", "cmdTicket", " Ticket Details", &txtTicket, &cmdTicket},
        {"txtCar", "cmdCar", " Car Details", &txtCar, &cmdCar},
        {"txtHotel", "cmdHotel", " Hotel Details", &txtHotel, &cmdHotel},
        {"txtInsurance", "cmdInsurance", "  Insurance Details", &txtInsurance, &cmdInsurance}};
    // Row 0 holds the folder number, the lists take rows 1 to 4, and line ends at 5, where the
    // buttons go.
    int line = 1;
    for (const auto &l : lists) {
        *l.target = core::namedChild<QPlainTextEdit>(this, QString::fromLatin1(l.box));
        *l.browse = core::namedChild<QPushButton>(this, QString::fromLatin1(l.button),
                                                  QStringLiteral("..."));
        (*l.browse)->setAutoDefault(false);
        grid->addWidget(new QLabel(QString::fromLatin1(l.caption), this), line, 0);
        grid->addWidget(*l.target, line, 1);
        grid->addWidget(*l.browse, line, 2);
        // The lambda copies the box pointer, since lists is a local that is gone by the time the
        // button is clicked.
        QPlainTextEdit *box = *l.target;
        connect(*l.browse, &QPushButton::clicked, this, [this, box] { browse(box); });
        ++line;
    }
    Command1 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("Open"));
    cmdSave =
        core::namedChild<QPushButton>(this, QStringLiteral("cmdSave"), QStringLiteral("Save"));
    cmdCancel =
        core::namedChild<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Command1, cmdSave, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, line, 0, 1, 3);
    setLayout(grid);

    chooseFile = [this] { return QFileDialog::getOpenFileName(this); };
    openDocument = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    connect(Command1, &QPushButton::clicked, this, &FDocuments::Command1_Click);
    connect(cmdSave, &QPushButton::clicked, this, &FDocuments::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

void FDocuments::SelectDetails() {
    // No result leaves the boxes as they are, not emptied.
    const auto paths = documentDetails(core::rt().voConData, txtFolderNo->text());
    if (!paths)
        return;
    // The lists keep CR LF between paths; the boxes show one path a line.
    const auto lines = [](QString text) {
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    txtTicket->setPlainText(lines(paths->ticket));
    txtCar->setPlainText(lines(paths->car));
    txtHotel->setPlainText(lines(paths->hotel));
    txtInsurance->setPlainText(lines(paths->insurance));
}

void FDocuments::browse(QPlainTextEdit *box) {
    const QString path = chooseFile ? chooseFile() : QString();
    // A cancelled dialog adds nothing.
    if (path.isEmpty())
        return;
    // The trailing line break lets the next pick start on a line of its own. setPlainText also
    // clears the selection that Command1_Click reads.
    box->setPlainText(box->toPlainText() + path + QLatin1Char('\n'));
}

void FDocuments::Command1_Click() {
    for (QPlainTextEdit *box : {txtTicket, txtCar, txtHotel, txtInsurance}) {
        // selectedText marks line breaks with U+2029, which trimmed strips at the ends, so a
        // selection that takes in the break after one path still gives that path. The first box
        // with a non-blank selection wins, in the order ticket, car, hotel, insurance.
        const QString selected = box->textCursor().selectedText().trimmed();
        if (selected.isEmpty())
            continue;
        openFolderDocument(selected, openDocument, this);
        return;
    }
}

void FDocuments::cmdSave_Click() {
    const auto text = [](const QPlainTextEdit *box) {
        // The box shows lines; the list keeps each path followed by CR LF.
        return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    };
    // The values are positional, so their order has to match the fields of DocumentPaths.
    const DocumentPaths paths{text(txtTicket), text(txtCar), text(txtHotel), text(txtInsurance)};
    try {
        // Both a false answer and a UserError return before close(), so the typed lists stay on
        // screen for another try.
        if (!saveDocumentDetails(core::rt().voConData, txtFolderNo->text(), paths)) {
            platform::Messages::inform(QStringLiteral("Invalid Documents"), core::programTitle(),
                                       this);
            return;
        }
    } catch (const platform::UserError &e) {
        platform::Messages::show(QStringLiteral("The documents were not saved.\n\n") + e.message(),
                                 core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Exclamation, this);
        return;
    }
    close();
}

// Escape leaves without saving, as Cancel does.
void FDocuments::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarvik::travel::folder::forms
