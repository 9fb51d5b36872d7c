/*
 * Runs one of two long company jobs, a file rebuild or a stock update, when a mode code is written
 * into a hidden text box. The change signal starts the job at once, on the same thread, and the
 * job reports back through count(), which raises a number label and adds a bar to the main
 * window's status panel. When the job is over the panel is emptied and the unloading of the form
 * is queued for the event loop.
 */
#include "company/forms/FToolsM.h"

#include "company/RebuildTools.h"
#include "core/session/RunTimeState.h"
#include "core/session/YearContext.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace tarvik::company::forms {

using core::rt;

namespace {

constexpr int kToolsPanel = 2;

void setPanel(const QString &text) {
    if (rt().mainWindow)
        rt().mainWindow->setPanelText(kToolsPanel, text);
}

} // namespace

FToolsM::FToolsM(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FToolsM"));
    txtType = new QLineEdit(this);
    txtType->setObjectName(QStringLiteral("txtType"));
    txtType->hide();
    cm = new QComboBox(this);
    cm->setObjectName(QStringLiteral("cm"));
    cm->hide();
    lblCount = new QLabel(QStringLiteral("0"), this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    FrameTimer = new QFrame(this);
    FrameTimer->setObjectName(QStringLiteral("FrameTimer"));
    FrameTimer->hide();
    auto *frame = new QVBoxLayout(FrameTimer);
    lblProgress = new QLabel(FrameTimer);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress1 = new QLabel(QStringLiteral("Please Wait..."), FrameTimer);
    lblProgress1->setObjectName(QStringLiteral("lblProgress1"));
    imgTime = new QLabel(FrameTimer);
    imgTime->setObjectName(QStringLiteral("imgTime"));
    for (QLabel *l : {lblProgress, lblProgress1, imgTime})
        frame->addWidget(l);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblCount);
    layout->addWidget(FrameTimer);
    connect(txtType, &QLineEdit::textChanged, this, &FToolsM::txtType_Change);
}

// The label itself holds the counter: its text is read as a number, raised by one and written
// back, so txtType_Change() has to put it at 0 before a job starts.
void FToolsM::count() {
    lblCount->setText(QString::number(lblCount->text().toLongLong() + 1));
    // The panel's own text is read back and lengthened, so three calls after a cleared panel leave
    // "|||".
    if (rt().mainWindow)
        setPanel(rt().mainWindow->panelText(kToolsPanel) + QLatin1Char('|'));
    // Lets the bars paint while the job keeps the thread busy. User input is held back so that no
    // click or key acts in the middle of the job.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Runs on each change of the text, so a partial code such as "R" must fall through without effect.
// The comparison is case-sensitive.
void FToolsM::txtType_Change() {
    const QString type = txtType->text();
    if (type != QLatin1String("RW") && type != QLatin1String("RS"))
        return;
    setPanel(QString());
    lblCount->setText(QStringLiteral("0"));
    const core::YearContext year = core::YearContext::fromRunTime();
    core::runGuarded(rt().mainWindow ? rt().mainWindow->widget() : nullptr, [&] {
        if (type == QLatin1String("RW"))
            rebuildFiles(core::RightHolder::fromRunTime(), rt().voConData, year, rt().vbExtCustomer,
                         [this] { count(); });
        else
            updateStock(core::RightHolder::fromRunTime(), rt().voConData, year,
                        [this] { count(); });
    });
    setPanel(QString());
    // The form goes once the signal that ran the work has returned.
    QPointer<QWidget> self = this;
    // The application is the context object, so the call still runs if the form is destroyed
    // first; self is then null. The registry comparison keeps a newer form of the same name from
    // being unloaded instead.
    QMetaObject::invokeMethod(
        qApp,
        [self] {
            auto &registry = core::FormRegistry::instance();
            if (self && registry.loadedForm(QStringLiteral("FToolsM")) == self)
                registry.unloadForm(QStringLiteral("FToolsM"));
        },
        Qt::QueuedConnection);
}

} // namespace tarvik::company::forms
