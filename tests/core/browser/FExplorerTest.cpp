/*
 * Tests the browser window at two levels. With StandInView the window's requests are recorded as
 * strings and the test emits the page's signals itself; with the real web engine, pages come from
 * a small HTTP server inside the test process. The fixture points MORVANE_HOME at a temporary
 * folder, so tests that need browser settings write them there before opening the window. Messages
 * to the user are collected by the responder, which tests clear between steps.
 */
#include "core/browser/FExplorer.h"
#include "core/browser/BrowserView.h"
#include "core/browser/WebEngineView.h"
#include "core/session/RunTimeState.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWebEngineView>
#include <functional>
#include <gtest/gtest.h>

using namespace tarvik;
using core::browser::BrowserView;
using core::browser::FExplorer;

namespace {

// Records what the window asks of its view; the test plays the pages' side.
class StandInView : public BrowserView {
public:
    QWidget *widget() override { return page_; }
    void load(const QUrl &url) override { calls << QStringLiteral("load ") + url.toString(); }
    void back() override { calls << QStringLiteral("back"); }
    void forward() override { calls << QStringLiteral("forward"); }
    void stop() override { calls << QStringLiteral("stop"); }
    void reload() override { calls << QStringLiteral("reload"); }

    // Requests in the order they arrived, so comparing the whole list also catches an extra or
    // repeated call.
    QStringList calls;

private:
    QWidget *page_ = new QWidget; // the window takes it into its layout
};

// A program folder of its own, with the browser's settings in Morvane.ini.
class ExplorerTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetRunTimeState();
        // The environment belongs to the whole test process, so the old value is kept and put back
        // in TearDown.
        previousHome_ = qgetenv("MORVANE_HOME");
        qputenv("MORVANE_HOME", folder_.path().toUtf8());
    }
    void TearDown() override {
        // The window goes while its settings folder is still the current one. If it has already
        // been destroyed, the QPointer is null and the delete does nothing.
        delete form_;
        qputenv("MORVANE_HOME", previousHome_);
    }
    void setting(const char *key, const QString &value) {
        platform::WriteIni(platform::settingsFile(), QStringLiteral("Browser"),
                           QString::fromLatin1(key), value);
    }
    FExplorer *open(BrowserView *view) {
        // Tests keep their own pointer to the view, to read its calls or emit its signals while
        // the window uses it.
        form_ = new FExplorer(view);
        return form_;
    }

    QTemporaryDir folder_;
    QByteArray previousHome_;
    QPointer<FExplorer> form_;
    platform::ScriptedResponder responder;
};

TEST_F(ExplorerTest, OpensAtTheHomePageOfTheSettingsAndTheButtonsDriveTheView) {
    // Nothing has been written to the settings yet, so the built-in page is returned; the next
    // line overrides it.
    EXPECT_EQ(FExplorer::homePage(), FExplorer::DefaultHomePage);
    setting("HomePage", QStringLiteral("http://intranet.example/start"));
    setting("SearchPage", QStringLiteral("intranet.example/find"));
    auto *view = new StandInView;
    FExplorer *form = open(view);
    EXPECT_EQ(form->windowTitle(), "Exploring.......");
    form->show();
    EXPECT_EQ(view->calls, QStringList{"load http://intranet.example/start"});
    form->hide();
    form->show(); // the first page is loaded once
    EXPECT_EQ(view->calls.size(), 1);

    const struct {
        int button;
        const char *call;
    } cases[] = {{1, "back"},
                 {2, "forward"},
                 {3, "stop"},
                 {4, "reload"},
                 {5, "load http://intranet.example/start"},
                 {6, "load http://intranet.example/find"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        view->calls.clear();
        // The action is found by an object name made from the number, such as Toolbar1Button5 for
        // the home page.
        form->Toolbar1->findChild<QAction *>(QStringLiteral("Toolbar1Button%1").arg(c.button))
            ->trigger();
        EXPECT_EQ(view->calls, QStringList{QString::fromLatin1(c.call)});
    }
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(ExplorerTest, EnterInTheAddressBoxLoadsWebAddressesAndRefusesEverythingElse) {
    auto *view = new StandInView;
    FExplorer *form = open(view);
    // Keys go to the box, which hands them to its line edit, as when the user types.
    QComboBox *box = form->cmbItem;
    QTest::keyClicks(box, "www.example.com/a?b=1");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(view->calls, QStringList{"load http://www.example.com/a?b=1"});

    // These are addresses with a scheme other than http or https, plus a bare path, which must not
    // be completed into a web address the way a host name is.
    for (const char *address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.example/f",
                                "about:blank", "data:text/html,<b>x</b>", "/etc/passwd"}) {
        SCOPED_TRACE(address);
        view->calls.clear();
        responder.clear();
        box->setEditText(QString::fromLatin1(address));
        QTest::keyClick(box, Qt::Key_Return);
        // The window itself refuses, before the view hears of the address.
        EXPECT_TRUE(view->calls.isEmpty());
        ASSERT_EQ(responder.texts().size(), 1);
        // The message opens with the reason and ends with the address as it was entered.
        EXPECT_TRUE(responder.lastText().startsWith("Only web pages (http or https)"));
        EXPECT_TRUE(responder.lastText().endsWith(QString::fromLatin1(address)));
    }

    // A page's own refusals (a download, a local file) reach the user the same way.
    responder.clear();
    emit view->refused(QStringLiteral("This window does not download files:\nhttp://x/f.zip"));
    EXPECT_EQ(responder.texts(),
              QStringList{"This window does not download files:\nhttp://x/f.zip"});
}

TEST_F(ExplorerTest, ACompletedPageShowsItsTitleAndListsItsAddressOnce) {
    auto *view = new StandInView;
    FExplorer *form = open(view);
    // The box shows the page's title, while the entry added to its list is the address.
    emit view->loadFinished(true, QUrl("http://a.example/"), QStringLiteral("Page A"));
    EXPECT_EQ(form->cmbItem->currentText(), "Page A");
    // A page without a title is shown by its address instead.
    emit view->loadFinished(true, QUrl("http://b.example/"), QString());
    EXPECT_EQ(form->cmbItem->currentText(), "http://b.example/");
    // Page A is already listed, so a second visit adds no entry but makes its title current again.
    // The failed load after it changes neither the list nor the shown text.
    emit view->loadFinished(true, QUrl("http://a.example/"), QStringLiteral("Page A"));
    emit view->loadFinished(false, QUrl("http://down.example/"), QString());
    QStringList listed;
    for (int i = 0; i < form->cmbItem->count(); ++i)
        listed << form->cmbItem->itemText(i);
    EXPECT_EQ(listed, (QStringList{"http://a.example/", "http://b.example/"}));
    EXPECT_EQ(form->cmbItem->currentText(), "Page A");
}

// Serves a few pages on 127.0.0.1, one request per connection.
class PageServer : public QTcpServer {
public:
    PageServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so they are taken until none
            // is left.
            while (QTcpSocket *socket = nextPendingConnection()) {
                // The socket is the context of both connections, so they end with it. It is
                // released through deleteLater because it is still emitting its own signal at that
                // moment.
                connect(socket, &QTcpSocket::readyRead, socket, [socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString address(const char *path) const {
        // The port is known only once the server listens, so call this after listen().
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path));
    }

private:
    static QByteArray page(const char *title, const char *body) {
        return QByteArray("<html><head><title>") + title + "</title></head><body>" + body +
               "</body></html>";
    }
    static void answer(QTcpSocket *socket) {
        const QByteArray request = socket->readAll();
        // The path is the second word of the request line: "GET /a.html HTTP/1.1" gives "/a.html".
        // A request without one gives an empty path and ends as a 404.
        const QByteArray path = request.split(' ').value(1);
        QByteArray type = "text/html", extra, body;
        if (path == "/a.html")
            body = page("Page A", "<a href=\"/b.html\">B</a>");
        else if (path == "/b.html")
            body = page("Page B", "<p>second page</p>");
        else if (path == "/local.html")
            body = page("Local", "<iframe src=\"file:///etc/passwd\"></iframe>");
        else if (path == "/report.bin") {
            type = "application/octet-stream";
            // The attachment header makes the engine treat the reply as a download rather than a
            // page to show.
            extra = "Content-Disposition: attachment; filename=report.bin\r\n";
            body = "0123456789";
        }
        // An unknown path leaves the body empty, and that is what selects the 404.
        const QByteArray status = body.isEmpty() ? "404 Not Found" : "200 OK";
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                      "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extra +
                      "Connection: close\r\n\r\n" + body);
        // The socket closes only after the bytes still waiting have been written, so the reply is
        // not cut short.
        socket->disconnectFromHost();
    }
};

// Polls the condition every 20 ms while events keep running, which the page loads need in order to
// progress. The condition is tested once more at the end, so a result that arrives during the last
// wait still counts.
bool waitFor(const std::function<bool()> &done, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(20);
    return done();
}

TEST_F(ExplorerTest, TheWebEngineLoadsLocalPagesGoesBackAndForwardAndRefusesLocalFiles) {
    PageServer server;
    // Port 0 lets the system choose a free port, so parallel runs do not collide.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    setting("HomePage", server.address("/a.html"));
    auto *view = new core::browser::WebEngineView;
    FExplorer *form = open(view);
    auto *engine = qobject_cast<QWebEngineView *>(form->WebBrowser1);
    ASSERT_NE(engine, nullptr);
    // The title reaches the box when a load completes, so waiting for it also waits for the page.
    const auto shows = [&](const char *title) {
        return waitFor([&] { return form->cmbItem->currentText() == QLatin1String(title); });
    };
    form->show();
    ASSERT_TRUE(shows("Page A")) << form->cmbItem->currentText().toStdString();
    ASSERT_TRUE(form->navigate(server.address("/b.html")));
    ASSERT_TRUE(shows("Page B"));
    form->Toolbar1_ButtonClick(1);
    ASSERT_TRUE(shows("Page A"));
    EXPECT_EQ(engine->url().toString(), server.address("/a.html"));
    form->Toolbar1_ButtonClick(2);
    ASSERT_TRUE(shows("Page B"));
    // Going back and forward revisits listed pages, so the two addresses are still the only
    // entries.
    EXPECT_EQ(form->cmbItem->count(), 2);
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('\n').toStdString();

    EXPECT_FALSE(form->navigate(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(responder.texts().size(), 1);
    // There is no event to wait for when nothing should happen. The pause gives a load started by
    // mistake time to change the address.
    QTest::qWait(300);
    EXPECT_EQ(engine->url().toString(), server.address("/b.html"));

    // A download is refused with a message and the page stays.
    responder.clear();
    // The address is an ordinary web address, so navigate accepts it. The refusal comes later,
    // once the reply turns out to be a download.
    ASSERT_TRUE(form->navigate(server.address("/report.bin")));
    ASSERT_TRUE(waitFor([&] { return !responder.texts().isEmpty(); }));
    EXPECT_TRUE(responder.lastText().startsWith("This window does not download files"));
    EXPECT_EQ(engine->url().toString(), server.address("/b.html"));

    // A page's frame that points at a local file shows nothing of it.
    responder.clear();
    ASSERT_TRUE(form->navigate(server.address("/local.html")));
    ASSERT_TRUE(shows("Local"));
    // The script's result arrives through a callback, so this marker tells "not answered yet" from
    // any answer the script can give.
    QString frameText = QStringLiteral("unread");
    engine->page()->runJavaScript(
        QStringLiteral("(function(){try{return document.querySelector('iframe')"
                       ".contentDocument.body.innerText;}catch(e){return 'blocked';}})()"),
        [&](const QVariant &v) { frameText = v.toString(); });
    ASSERT_TRUE(waitFor([&] { return frameText != QLatin1String("unread"); }));
    // The script returns the frame's text, or "blocked" when reading it throws, as it does when
    // the frame's document is out of reach. "root:" is how the password file on Unix systems
    // usually begins, so its absence shows that no content came through.
    EXPECT_FALSE(frameText.contains(QLatin1String("root:")));
}

} // namespace
