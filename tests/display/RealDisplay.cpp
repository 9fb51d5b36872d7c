/*
 * Builds a throwaway desktop in a temporary folder, runs the program on it and drives it with real
 * input. The constructor starts Xvfb, then openbox, then the set-up companion; startProgram()
 * comes after that, connects the probe socket and logs in. From then on questions go to the
 * program as JSON lines over the socket, while clicks and keys go through xdotool, using the
 * window id and coordinates the answers carry. The stages share env_, where earlier ones leave
 * variables that later child processes need, so their order matters. The first failure stays in
 * fault_.
 */
#include "display/RealDisplay.h"

#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QThread>

namespace tarvik::test::display {

namespace {

// install() hands this pair to the set-up companion and startProgram() types the same pair into
// the login window, so both read it from here.
const QString kAdmin = QStringLiteral("Chief");
const QString kPassword = QStringLiteral("display 1");

// Bounded waits for a process or a window to come up on a loaded machine; never a limit on how
// fast the program answers a step.
constexpr int kStartMs = 60000;
constexpr int kPollMs = 50;

// Blocks the thread for the whole sleep and lets Qt handle its pending events only afterwards, so
// long pauses delay this process's own sockets and child process notices.
void pause(int ms) {
    QThread::msleep(ms);
    QCoreApplication::processEvents();
}

// Asks the process to end and kills it only if it is still there after 5 seconds. A null pointer
// is fine: a stage that was never reached leaves its process unset.
void stop(std::unique_ptr<QProcess> &p) {
    if (!p || p->state() == QProcess::NotRunning)
        return;
    p->terminate();
    if (!p->waitForFinished(5000)) {
        p->kill();
        p->waitForFinished(5000);
    }
}

// Takes both streams because the xprop calls do not merge them; for merged processes the error
// part is simply empty. Reading drains the buffers, so a second call gives only what came since.
QString output(QProcess &p) {
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace

RealDisplay::RealDisplay() {
    if (!dir_.isValid()) {
        fail(QStringLiteral("no temporary folder"));
        return;
    }
    // Checked before anything starts, so a missing tool is named at once instead of showing up as
    // a start that timed out.
    for (const char *program : {"Xvfb", "openbox", "xdotool", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            fail(QStringLiteral("%1 is not installed (scripts/test installs it)")
                     .arg(QString::fromLatin1(program)));
            return;
        }
    // Starts from the caller's environment and drops what would tie the program to the caller's
    // own desktop session, theme or scaling, since those change sizes and places of controls.
    env_ = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
          "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"})
        env_.remove(QString::fromLatin1(name));
    // Only the fonts the scripts install: the program draws as it does on every machine.
    const QString fonts = dir_.filePath(QStringLiteral("fonts.conf"));
    QFile conf(fonts);
    if (!conf.open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("the fonts' configuration cannot be written"));
        return;
    }
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                              "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                              "  <match><edit name=\"family\" mode=\"prepend\" "
                              "binding=\"strong\"><string>DejaVu Sans</string></edit></match>\n"
                              "  <cachedir>%1</cachedir>\n</fontconfig>\n")
                   .arg(dir_.filePath(QStringLiteral("fontcache")))
                   .toUtf8());
    // Closing writes the buffered text out, so the file is complete before a child process reads
    // it through FONTCONFIG_FILE.
    conf.close();
    env_.insert(QStringLiteral("FONTCONFIG_FILE"), fonts);
    // Home, configuration and runtime folders all lie in the temporary folder, so settings of the
    // account running the tests do not reach the program and nothing it saves there outlasts the
    // run.
    env_.insert(QStringLiteral("HOME"), dir_.path());
    env_.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    env_.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env_.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env_.insert(QStringLiteral("QT_STYLE_OVERRIDE"), QStringLiteral("Fusion"));
    env_.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("0"));
    env_.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
    // Each stage runs only if the one before succeeded, and a failing stage has already recorded
    // its reason through fail().
    if (startServer() && startWindowManager())
        install();
}

// Ends the processes in the reverse of their start, so the program and the window manager do not
// lose the X server while they still run. dir_ is the first member declared and thus destroyed
// last, after the processes that use its files.
RealDisplay::~RealDisplay() {
    probe_.abort();
    stop(program_);
    stop(windowManager_);
    stop(server_);
}

// Keeps only the first fault, since later ones are usually its consequences. Callers write "return
// fail(...), false": the comma runs fail(), drops its text and returns false.
QString RealDisplay::fail(const QString &what) {
    if (fault_.isEmpty())
        fault_ = what;
    return fault_;
}

// Tests the condition before the deadline, so it is called at least once, even with a timeout of
// 0. A call already running is not cut short, so a slow condition can make the wait longer than
// timeoutMs.
bool RealDisplay::waitUntil(const std::function<bool()> &done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        pause(kPollMs);
    }
    return true;
}

bool RealDisplay::settled(const std::function<QJsonObject()> &answer) {
    QJsonObject last;
    int same = 0;
    return waitUntil([&] {
        const QJsonObject now = answer();
        // A window busy with a load or a save takes no clicks.
        const bool ready = now.value(QStringLiteral("found")).toBool() &&
                           now.value(QStringLiteral("enabled")).toBool(true);
        // Counts repeats, not answers: four equal ready answers in a row give 0, 1, 2, 3 and end
        // the wait. One that differs or is not ready sets the count back to 0. An answer without
        // "enabled" counts as enabled.
        same = now == last && ready ? same + 1 : 0;
        last = now;
        if (same < 3)
            pause(100);
        return same >= 3;
    });
}

bool RealDisplay::startServer() {
    // The server picks a free display number itself and tells it on descriptor 3, so that
    // parallel runs never share one.
    const QString numberFile = dir_.filePath(QStringLiteral("display"));
    server_ = std::make_unique<QProcess>();
    server_->setProcessEnvironment(env_);
    server_->setProcessChannelMode(QProcess::MergedChannels);
    // The shell is there only to open descriptor 3 on the file. The argument after the script
    // becomes $0, so the path needs no quoting inside it, and exec puts Xvfb in the shell's place,
    // so stop() signals the server itself.
    server_->start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 "
                                   "-nolisten tcp -noreset 3>\"$0\""),
                    numberFile});
    QString number;
    const bool up = waitUntil(
        [&] {
            QFile f(numberFile);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray line = f.readAll();
                // Accepts the number only with its line end: a read that catches "1" of "12\n" is
                // passed over and the next poll reads the file again.
                if (line.endsWith('\n'))
                    number = QString::fromLatin1(line.trimmed());
            }
            // A server that has died also ends the wait, which saves the full minute; the empty
            // number then tells failure from success below.
            return !number.isEmpty() || server_->state() == QProcess::NotRunning;
        },
        kStartMs);
    if (!up || number.isEmpty())
        return fail(QStringLiteral("Xvfb did not start: %1").arg(output(*server_))), false;
    display_ = QLatin1Char(':') + number;
    // Must be set before the window manager, xprop, xdotool and the program start, as each is
    // given env_ as it stands at that moment. A number of 12 becomes ":12".
    env_.insert(QStringLiteral("DISPLAY"), display_);
    return true;
}

bool RealDisplay::startWindowManager() {
    windowManager_ = std::make_unique<QProcess>();
    windowManager_->setProcessEnvironment(env_);
    windowManager_->setProcessChannelMode(QProcess::MergedChannels);
    windowManager_->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // The manager is up when it has marked the root window as managed.
    const bool up = waitUntil(
        [&] {
            if (windowManager_->state() == QProcess::NotRunning)
                return true;
            QProcess xprop;
            xprop.setProcessEnvironment(env_);
            xprop.start(QStringLiteral("xprop"),
                        {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            xprop.waitForFinished(5000);
            return output(xprop).contains(QStringLiteral("window id"));
        },
        kStartMs);
    // The wait also ends with true when openbox has exited, so its state is looked at again here.
    if (!up || windowManager_->state() == QProcess::NotRunning)
        return fail(QStringLiteral("openbox did not start: %1").arg(output(*windowManager_))),
               false;
    return true;
}

bool RealDisplay::install() {
    const QString home = dir_.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    QProcess wizard;
    // A copy, so that the offscreen platform and the administrator's variables reach the companion
    // only; the program started later must draw on the X server and be logged into by typing.
    QProcessEnvironment env = env_;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MORVANE_HOME"), home);
    env.insert(QStringLiteral("TARVIK_ADMIN_USER"), kAdmin);
    env.insert(QStringLiteral("TARVIK_ADMIN_PASSWORD"), kPassword);
    env.insert(QStringLiteral("TARVIK_BACKEND"), QStringLiteral("sqlite"));
    wizard.setProcessEnvironment(env);
    wizard.setProcessChannelMode(QProcess::MergedChannels);
    wizard.start(test::buildPath(QStringLiteral(QELSERVER_PATH)), {QStringLiteral("Wizard")});
    if (!wizard.waitForFinished(120000) || wizard.exitCode() != 0)
        return fail(QStringLiteral("the set-up companion failed: %1").arg(output(wizard))), false;
    // The demo company's file, in the one company folder the companion made.
    for (const QFileInfo &folder : QDir(home).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString file = QDir(folder.filePath()).filePath(QStringLiteral("Accounts.db"));
        if (QFile::exists(file))
            companyDatabase_ = file;
    }
    // The delivered templates, where the program looks for them (as scripts/run puts them).
    const QDir reports(test::sourcePath(QStringLiteral("Reports/SQL")));
    const QString target = QDir(home).filePath(QStringLiteral("Reports/SQL"));
    QDir().mkpath(target);
    // QFile::copy does not overwrite, so a template already in the target folder stays as it is.
    for (const QString &f : reports.entryList(QDir::Files))
        QFile::copy(reports.filePath(f), QDir(target).filePath(f));
    env_.insert(QStringLiteral("MORVANE_HOME"), home);
    return true;
}

// Tries again until the program listens on its socket. An exit of the program ends the wait with
// true as well, so the socket's state, not the wait's result, decides at the end.
bool RealDisplay::connectProbe() {
    const QString socket = env_.value(QStringLiteral("TARVIK_SCREEN_PROBE"));
    const bool connected = waitUntil(
        [&] {
            if (program_->state() == QProcess::NotRunning)
                return true;
            probe_.connectToServer(socket);
            if (probe_.waitForConnected(1000))
                return true;
            // Returns the socket to the unconnected state, which the next connectToServer() needs.
            probe_.abort();
            return false;
        },
        kStartMs);
    if (!connected || probe_.state() != QLocalSocket::ConnectedState)
        return fail(QStringLiteral("the program did not come up: %1").arg(output(*program_))),
               false;
    return true;
}

bool RealDisplay::startProgram() {
    if (!fault_.isEmpty())
        return false;
    // Put into env_ before the process takes its copy; connectProbe() reads the same entry, so
    // both ends use one path.
    env_.insert(QStringLiteral("TARVIK_SCREEN_PROBE"), dir_.filePath(QStringLiteral("probe")));
    program_ = std::make_unique<QProcess>();
    program_->setProcessEnvironment(env_);
    program_->setProcessChannelMode(QProcess::MergedChannels);
    program_->start(test::buildPath(QStringLiteral(TARVIK_PATH)), {});
    if (!connectProbe())
        return false;
    // The login window, answered as a person answers it.
    const QJsonObject user = shown(QStringLiteral("txtusername"));
    if (!user.value(QStringLiteral("found")).toBool())
        return fail(QStringLiteral("no login window: %1")
                        .arg(QString::fromUtf8(QJsonDocument(state()).toJson()))),
               false;
    click(user);
    type(kAdmin);
    // The result is not tested here: if the box never shows, the answer has no window id and
    // pointAt() records the fault.
    click(shown(QStringLiteral("txtPass")));
    type(kPassword);
    key(QStringLiteral("Return"));
    // The first start shows the easy menu; a full menu shows the main window.
    if (!waitUntil(
            [&] {
                return widget(QStringLiteral("FToolbar")).value(QStringLiteral("found")).toBool() ||
                       widget(QStringLiteral("FMain")).value(QStringLiteral("found")).toBool();
            },
            kStartMs))
        return fail(QStringLiteral("the main window did not come up: %1")
                        .arg(QString::fromUtf8(QJsonDocument(state()).toJson()))),
               false;
    return true;
}

// Sends one line and waits for one line back. Compact JSON holds no raw line breaks, so the added
// one marks the end of the request. An empty object means no connection or no answer in time;
// callers see it as not "found".
QJsonObject RealDisplay::ask(const QJsonObject &request) {
    if (probe_.state() != QLocalSocket::ConnectedState)
        return {};
    probe_.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    probe_.flush();
    QDeadlineTimer deadline(kStartMs);
    while (!probe_.canReadLine()) {
        // A second without data is not a failure: the loop goes on until the deadline passes or
        // the connection is lost. Data that holds only part of a line also sends it round again.
        if (deadline.hasExpired() || !probe_.waitForReadyRead(1000)) {
            if (deadline.hasExpired() || probe_.state() != QLocalSocket::ConnectedState)
                return {};
        }
    }
    return QJsonDocument::fromJson(probe_.readLine()).object();
}

QJsonObject RealDisplay::widget(const QString &name, const QString &in, int caret) {
    QJsonObject request{{QStringLiteral("ask"), QStringLiteral("widget")},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("in"), in}};
    // 0 is a real place, before the first character, so only a negative caret leaves the key out.
    if (caret >= 0)
        request[QStringLiteral("caret")] = caret;
    return ask(request);
}

QJsonObject RealDisplay::cell(const QString &grid, int row, int col, int caret) {
    QJsonObject request{{QStringLiteral("ask"), QStringLiteral("cell")},
                        {QStringLiteral("grid"), grid},
                        {QStringLiteral("row"), row},
                        {QStringLiteral("col"), col}};
    if (caret >= 0)
        request[QStringLiteral("caret")] = caret;
    return ask(request);
}

QJsonObject RealDisplay::state() {
    return ask({{QStringLiteral("ask"), QStringLiteral("state")}});
}

// Gives the last answer even when the wait ran out, so the caller must look at "found" or pass the
// answer to a click, which records a fault if it has no window id.
QJsonObject RealDisplay::shown(const QString &name, const QString &in, int caret) {
    QJsonObject answer;
    waitUntil([&] {
        answer = widget(name, in, caret);
        return answer.value(QStringLiteral("found")).toBool();
    });
    return answer;
}

QJsonObject RealDisplay::shownMember(const QString &name, int index) {
    QJsonObject answer;
    waitUntil([&] {
        answer = ask({{QStringLiteral("ask"), QStringLiteral("widget")},
                      {QStringLiteral("name"), name},
                      {QStringLiteral("index"), index}});
        return answer.value(QStringLiteral("found")).toBool();
    });
    return answer;
}

QJsonObject RealDisplay::shownAction(const QString &name) {
    QJsonObject answer;
    waitUntil([&] {
        answer = ask(
            {{QStringLiteral("ask"), QStringLiteral("action")}, {QStringLiteral("name"), name}});
        return answer.value(QStringLiteral("found")).toBool();
    });
    return answer;
}

// Waits like the shown...() methods although its name does not say so, because a page's tabs may
// appear only after the click before.
QJsonObject RealDisplay::tab(const QString &tabs, const QString &text) {
    QJsonObject answer;
    waitUntil([&] {
        answer = ask({{QStringLiteral("ask"), QStringLiteral("tab")},
                      {QStringLiteral("name"), tabs},
                      {QStringLiteral("text"), text}});
        return answer.value(QStringLiteral("found")).toBool();
    });
    return answer;
}

// Takes the first window whose class is exactly QMessageBox. A box with an empty text cannot be
// told from no box.
QString RealDisplay::messageBoxText() {
    for (const QJsonValue &w : state().value(QStringLiteral("windows")).toArray())
        if (w.toObject().value(QStringLiteral("class")).toString() == QLatin1String("QMessageBox"))
            return w.toObject().value(QStringLiteral("text")).toString();
    return {};
}

// Returns the last value rather than a yes or no, so that a test comparing it with the expected
// text prints what was really there.
QString RealDisplay::eventually(const std::function<QString()> &value, const QString &expected,
                                int timeoutMs) {
    QString last;
    waitUntil(
        [&] {
            last = value();
            return last == expected;
        },
        timeoutMs);
    return last;
}

// For x 100, w 50, y 20, h 21 and fraction 0.1 the point is (105, 30). A small fraction reaches
// the left end of a control, as the walks use to hit a tick box rather than its caption.
RealDisplay::Spot RealDisplay::at(const QJsonObject &answer, double fraction) {
    const int x = answer.value(QStringLiteral("x")).toInt();
    const int w = answer.value(QStringLiteral("w")).toInt();
    return {answer.value(QStringLiteral("wid")).toString(),
            {x + int(w * fraction), answer.value(QStringLiteral("y")).toInt() +
                                        answer.value(QStringLiteral("h")).toInt() / 2}};
}

// Only for an answer asked with a caret of 0 or more: without one the coordinates are absent and
// read as 0, which is the window's corner and raises no fault.
RealDisplay::Spot RealDisplay::caretPoint(const QJsonObject &answer) {
    return {answer.value(QStringLiteral("wid")).toString(),
            {answer.value(QStringLiteral("caretX")).toInt(),
             answer.value(QStringLiteral("caretY")).toInt()}};
}

// Waits for the tool to end, so steps reach the X server in the order they are called. A failure
// goes to fault_ and is not returned; a walk goes on and its TearDown() reports it.
void RealDisplay::xdotool(const QStringList &arguments) {
    QProcess p;
    p.setProcessEnvironment(env_);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xdotool"), arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        fail(QStringLiteral("xdotool %1: %2").arg(arguments.join(' '), output(p)));
}

// Move and press go in one xdotool run, and --sync holds the press back until the pointer has
// moved, so it lands on the new place.
void RealDisplay::pointAt(const Spot &spot, const QStringList &then) {
    if (spot.window.isEmpty()) {
        fail(QStringLiteral("a click on a control the program did not show"));
        return;
    }
    // xdotool turns the place inside the window into one on the screen through the X server.
    xdotool(QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync"),
                        QStringLiteral("--window"), spot.window, QString::number(spot.at.x()),
                        QString::number(spot.at.y())} +
            then);
}

void RealDisplay::click(const Spot &spot) {
    pointAt(spot, {QStringLiteral("click"), QStringLiteral("1")});
}

void RealDisplay::doubleClick(const Spot &spot) {
    // Two presses well inside the double-click interval, as a person's quick double-click.
    pointAt(spot, {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                   QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
}

// Names no window: the keys go to whatever has the keyboard focus, so the right control must be
// clicked or focused first. The "--" ends the options, so a text such as "-5" is typed and not
// read as one.
void RealDisplay::type(const QString &text) {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
             QStringLiteral("--"), text});
}

// Goes to the focused window like type(), but takes key names: "Return" here presses one key,
// while type() would write the six letters.
void RealDisplay::key(const QString &keys) {
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"), keys});
}

} // namespace tarvik::test::display
