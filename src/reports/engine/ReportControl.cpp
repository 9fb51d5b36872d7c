/*
 * Gathers a report's settings and runs it to a preview window, a printer or a PDF file. The
 * setters only store values; nothing is read until setAction(1) calls run(), which copies the
 * input, builds a ReportStream and hands it to the chosen destination. Settings stay after a run,
 * and reportControl() gives every caller the same object, so values set for one report still apply
 * to the next unless reset() comes between. Faults raised while the report is made end in a
 * message box and a false result.
 */
#include "reports/engine/ReportControl.h"

#include "core/session/RunTimeState.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportProgressDialog.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/ReportRunner.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <optional>

namespace tarvik::reports::engine {

using platform::Messages;

// Out of line: the pointer's cast needs the whole preview class.
ReportPreview *ReportControl::lastPreview() const {
    return preview_.data();
}

// The last preview is not forgotten here, so lastPreview() can still give a window opened before
// the reset. With the parent cleared, run() falls back to the main window as owner.
void ReportControl::reset() {
    input_ = ReportInput();
    fileName_.clear();
    templateFolder_.clear();
    printFileName_.clear();
    windowTitle_.clear();
    dataSource_.clear();
    destination_ = Destination::Window;
    windowState_ = 0;
    switches_ = {};
    parent_ = nullptr;
}

void ReportControl::setParameterField(int index, const QString &text) {
    input_.parameterFields[index] = text;
}

void ReportControl::setSelectionFormula(const QString &formula) {
    input_.selectionFormula = formula;
}

void ReportControl::setSqlQuery(const ReportStatement &statement) {
    input_.sqlQuery = statement;
}

// A value wrapped in matching single or double quotes is taken as a string literal: 'O''Brien'
// loses its outer quotes, then the doubled one is halved, giving O'Brien. Names are trimmed and
// lowercased, so "Title" and " title " set the same formula and the later call wins.
void ReportControl::setFormula(const QString &name, const QString &value) {
    QString v = value.trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('\'') || v.front() == QLatin1Char('"')) &&
        v.back() == v.front()) {
        const QChar quote = v.front();
        v = v.mid(1, v.size() - 2);
        v.replace(QString(2, quote), QString(quote));
    } else {
        // Without quotes the text goes in as given, with the spaces around it that the trimmed
        // copy had lost.
        v = value;
    }
    input_.formulas[name.trimmed().toLower()] = v;
}

// The index is ignored, since the name stands in the text. Only the first '=' splits, so
// Title='A=B' sets Title to A=B. Text with no '=' or nothing before it is dropped silently.
void ReportControl::setFormulas(int, const QString &text) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return;
    setFormula(text.left(eq), text.mid(eq + 1));
}

void ReportControl::setReportFileName(const QString &fileName, const QString &templateFolder) {
    fileName_ = fileName;
    templateFolder_ = templateFolder;
}

void ReportControl::setDestination(Destination destination) {
    destination_ = destination;
}
void ReportControl::setPrintFileName(const QString &path) {
    printFileName_ = path;
}
void ReportControl::setWindowTitle(const QString &title) {
    windowTitle_ = title;
}
void ReportControl::setWindowState(int state) {
    windowState_ = state;
}
void ReportControl::setWindowParent(QWidget *parent) {
    parent_ = parent;
}
void ReportControl::setSession(const QVariant &session) {
    input_.session = session;
}

void ReportControl::setDisplaySwitch(int index, bool on) {
    if (index >= 0 && index < int(switches_.size()))
        switches_[size_t(index)] = on;
}

// Clearing first means a string without a DSN part leaves the source empty. The key matches in any
// case, and of several DSN parts the last one counts.
void ReportControl::setConnect(const QString &connect) {
    dataSource_.clear();
    for (const QString &part : connect.split(QLatin1Char(';'))) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq > 0 &&
            part.left(eq).trimmed().compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0)
            dataSource_ = part.mid(eq + 1).trimmed();
    }
}

// Only action 1 runs the report; any other number does nothing and gives false.
bool ReportControl::setAction(int action) {
    if (action != 1)
        return false;
    return run();
}

bool ReportControl::run() {
    QWidget *owner = parent_                 ? parent_.data()
                     : core::rt().mainWindow ? core::rt().mainWindow->widget()
                                             : nullptr;
    QString fault;
    try {
        if (fileName_.trimmed().isEmpty())
            throw platform::UserError(QStringLiteral("No report file name was given."));
        // The year goes into a copy, read afresh at each run, so the stored input stays as the
        // setters left it.
        ReportInput input = input_;
        input.yearId = core::rt().vsYEARID;
        // False under a plain QCoreApplication, where no window or dialog can be made; writing a
        // PDF still works there.
        const bool widgets = qobject_cast<QApplication *>(QCoreApplication::instance());
        // Said after the run, so that a fault of the report itself is told first.
        const auto needWidgets = [&] {
            if (!widgets)
                throw platform::UserError(
                    QStringLiteral("The report cannot be shown or printed "
                                   "here; it can only be written to a file."));
        };
        // A run past a second shows how far it has come, with a Cancel that ends it quietly.
        std::optional<ReportProgressDialog> shown;
        if (widgets)
            shown.emplace(owner, ProgramTitle);
        ReportProgress *progress = shown ? &*shown : nullptr;
        const QString folder = ReportRunner::reportsFolder(templateFolder_);
        // Reports are laid out a page at a time, never held whole: the preview lays out the
        // pages it shows, printed and written reports hand each page on as it is made.
        ReportStream stream(core::rt().voConData, folder, fileName_, input);
        if (!windowTitle_.isEmpty())
            stream.setTitle(windowTitle_);
        if (destination_ == Destination::Window) {
            auto pages = std::make_unique<PreviewPages>(std::move(stream));
            // Asking for page 0 also lays out the 32 pages after it, so up to 33 are made before
            // the preview opens. A fault in the report surfaces here, ahead of needWidgets().
            pages->layOutTo(0, progress);
            needWidgets();
            // The progress dialog must be gone before showPreview() notes the active window, or
            // the dialog could be taken for the opener. `progress` points into it and must not be
            // used from here on.
            shown.reset();
            showPreview(std::move(pages));
            return true;
        }
        if (destination_ == Destination::Printer) {
            if (!widgets)
                stream.countPages();
            needWidgets();
            return ReportRenderer::printWithDialog(stream, owner, progress);
        }
        if (printFileName_.trimmed().isEmpty())
            throw platform::UserError(QStringLiteral("No file was named for the report."));
        ReportRenderer::writePdf(stream, printFileName_, progress);
        return true;
    } catch (const ReportCancelled &) {
        return false;
    } catch (const platform::UserError &e) {
        fault = e.message();
    } catch (const std::exception &e) {
        fault =
            QStringLiteral("The report could not be produced: %1").arg(QString::fromUtf8(e.what()));
    } catch (...) {
        fault = QStringLiteral("The report could not be produced.");
    }
    // By now the try block has been left and the progress dialog destroyed with it, so the message
    // does not compete with it. A cancelled run returned earlier and shows nothing.
    Messages::show(fault, ProgramTitle, platform::Buttons::Ok, platform::Icon::Critical, owner);
    return false;
}

void ReportControl::showPreview(std::unique_ptr<PreviewPages> pages) {
    QWidget *owner = parent_                 ? parent_.data()
                     : core::rt().mainWindow ? core::rt().mainWindow->widget()
                                             : nullptr;
    // The owner may be the MDI area itself or a window containing one; with neither, the preview
    // opens as a window of its own.
    QMdiArea *area = qobject_cast<QMdiArea *>(owner);
    if (!area && owner)
        area = owner->findChild<QMdiArea *>();
    const QString title = pages->title();
    auto *preview = new ReportPreview(std::move(pages), switches_);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview_ = preview;
    QWidget *window = preview;
    // Closed, the preview gives the keyboard back to the window that asked for it: a window of
    // its own (an invoice window beside the main window) or a window of the main window's area,
    // not the next one in the area's order.
    const QPointer<QWidget> openerWindow = QApplication::activeWindow();
    const QPointer<QMdiSubWindow> openerSub = area ? area->activeSubWindow() : nullptr;
    // True when the report was asked for from a top-level window other than the one holding the
    // area, or when there is no area at all.
    const bool ownWindow = openerWindow && (!area || openerWindow != area->window());
    if (area) {
        QMdiSubWindow *sub = area->addSubWindow(preview);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Inside an area the title and the window state must go to the subwindow frame, not to the
        // preview within it.
        window = sub;
    }
    // Tied to qApp because the preview is already being destroyed when this runs. The windows are
    // held as QPointers, since any of them may have closed before the preview does.
    QObject::connect(preview, &QObject::destroyed, qApp, [area = QPointer(area), openerWindow,
                                                          openerSub, ownWindow] {
        if (area && openerSub && !ownWindow)
            area->setActiveSubWindow(openerSub);
        if (ownWindow && openerWindow && openerWindow->isVisible()) {
            // After the area has handed its focus on, or it takes the window's place again.
            QTimer::singleShot(0, openerWindow.data(), [openerWindow] {
                if (!openerWindow)
                    return;
                openerWindow->raise();
                openerWindow->activateWindow();
            });
        }
    });
    window->setWindowTitle(title);
    // 2 opens maximized, 1 minimized, and any other value normally.
    if (windowState_ == 2)
        window->showMaximized();
    else if (windowState_ == 1)
        window->showMinimized();
    else
        window->show();
}

ReportControl &reportControl() {
    static ReportControl control;
    return control;
}

} // namespace tarvik::reports::engine
