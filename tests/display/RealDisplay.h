#pragma once

// The program as a person meets it: a fresh installation made by the set-up companion, the real
// `tarvik` started on it under an X server of its own (Xvfb, its own display number) with a
// window manager (openbox) and only the fonts the scripts install, and driven by real mouse and
// keys sent through the X server (xdotool). Where a control or a cell lies is asked of the
// program itself (its screen probe, TARVIK_SCREEN_PROBE), never taken from one machine's pixels.
//
//     RealDisplay d;                         // X server, window manager, installation
//     d.startProgram();                      // logged in, the main window up
//     d.click(d.cell("GrdPass", 1, 1));      // a real click through the X server
//     d.type("John");
//     EXPECT_EQ(d.eventually([&] { return d.cellText("GrdPass", 1, 1); }, "John"), "John");
//
// Waits are bounded (a window may take a while to come up on a loaded machine); nothing in a
// walk depends on how long a step takes.
#include <QJsonObject>
#include <QLocalSocket>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace tarvik::test::display {

class RealDisplay {
public:
    RealDisplay();
    ~RealDisplay();
    RealDisplay(const RealDisplay &) = delete;
    RealDisplay &operator=(const RealDisplay &) = delete;

    // Empty when the display, the window manager and the installation are up; else what failed.
    QString fault() const { return fault_; }
    // The company database of the installation (SQLite), for a walk that needs a row the demo
    // lacks, written before the program starts.
    QString companyDatabase() const { return companyDatabase_; }

    // Starts the program, logs in through its login window as a person does, and waits for the
    // main window. False (with fault()) when it does not come up.
    bool startProgram();

    // ---- Asking the program ----
    QJsonObject ask(const QJsonObject &request);
    // `caret` >= 0 adds where the shown text has its boundary before that character.
    QJsonObject widget(const QString &name, const QString &in = {}, int caret = -1);
    QJsonObject cell(const QString &grid, int row, int col, int caret = -1);
    QJsonObject state();
    QString cellText(const QString &grid, int row, int col) {
        return cell(grid, row, col).value(QStringLiteral("text")).toString();
    }
    QString activeWindow() { return state().value(QStringLiteral("activeWindow")).toString(); }
    QString focusName() {
        return state()
            .value(QStringLiteral("focus"))
            .toObject()
            .value(QStringLiteral("name"))
            .toString();
    }
    // The shown widget of that name, waiting for it to show (bounded).
    QJsonObject shown(const QString &name, const QString &in = {}, int caret = -1);
    // The shown member `index` of a control array (its "Index"), waiting for it (bounded).
    QJsonObject shownMember(const QString &name, int index);
    // The shown button of a tool bar's command, waiting for it to show (bounded).
    QJsonObject shownAction(const QString &name);
    QJsonObject tab(const QString &tabs, const QString &text);
    // The text of the shown message box, empty when none.
    QString messageBoxText();

    // Calls `value` until it gives `expected` or the bounded wait ends; gives the last value.
    QString eventually(const std::function<QString()> &value, const QString &expected,
                       int timeoutMs = 8000);
    bool waitUntil(const std::function<bool()> &done, int timeoutMs = 20000);
    // Waits (bounded) until the answer is found, enabled and the same a few times running: a
    // window the window manager still sizes or moves, or one busy loading, has come to rest.
    bool settled(const std::function<QJsonObject()> &answer);

    // ---- A person's hands, through the X server ----
    // A place inside a top window, as the probe gives it.
    struct Spot {
        QString window; // the X window
        QPoint at;      // inside it
    };
    // The point `fraction` of the way across a rectangle of an answer (0.5: its middle), at its
    // vertical middle; the boundary point of an answer asked with a caret.
    static Spot at(const QJsonObject &answer, double fraction = 0.5);
    static Spot caretPoint(const QJsonObject &answer);
    void click(const QJsonObject &answer, double fraction = 0.5) { click(at(answer, fraction)); }
    void click(const Spot &spot);
    void doubleClick(const Spot &spot);
    void type(const QString &text);
    // X key names: "Tab", "Return", "Escape".
    void key(const QString &keys);

private:
    bool startServer();
    bool startWindowManager();
    bool install();
    bool connectProbe();
    void xdotool(const QStringList &arguments);
    void pointAt(const Spot &spot, const QStringList &then);
    QString fail(const QString &what);

    QTemporaryDir dir_;
    QString fault_;
    QString display_;
    QString companyDatabase_;
    QProcessEnvironment env_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> windowManager_;
    std::unique_ptr<QProcess> program_;
    QLocalSocket probe_;
};

} // namespace tarvik::test::display
