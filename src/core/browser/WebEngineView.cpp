/*
 * Wraps a Qt WebEngine view, page and profile as the BrowserView that FExplorer drives. Commands
 * go straight to the Qt view, and its load result comes back as loadFinished with the address and
 * title. Two filters limit what pages load: WebOnlyPage decides on navigations by scheme, and
 * LocalContentBlocker looks at the single requests. Refused main-page navigations and downloads
 * are told by the refused signal, while refused frames and new windows are only logged.
 */
#include "core/browser/WebEngineView.h"

#include "platform/Log.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <unistd.h>

namespace tarvik::core::browser {

namespace {

bool isWebScheme(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Requests for local content (files, the program's resources) never leave the engine, whatever
// a page asks for.
class LocalContentBlocker : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    // This also sees requests for a page's parts, such as images and scripts, which
    // acceptNavigationRequest is not asked about. Only the two local schemes are stopped here;
    // others pass on.
    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        const QString scheme = info.requestUrl().scheme().toLower();
        if (scheme == QLatin1String("file") || scheme == QLatin1String("qrc"))
            info.block(true);
    }
};

// A page that goes only to web addresses and opens no other window.
class WebOnlyPage : public QWebEnginePage {
public:
    WebOnlyPage(QWebEngineProfile *profile, WebEngineView *owner)
        : QWebEnginePage(profile, owner), owner_(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override {
        if (isWebScheme(url))
            return true;
        if (isMainFrame)
            emit owner_->refused(QStringLiteral("Only web pages (http or https) can be opened "
                                                "here:\n") +
                                 url.toString());
        else
            platform::logIgnored(platform::logForms(), QStringLiteral("loading a frame"),
                                 QStringLiteral("not a web address: ") + url.toString());
        return false;
    }
    QWebEnginePage *createWindow(WebWindowType) override {
        platform::logIgnored(platform::logForms(), QStringLiteral("opening a page's window"),
                             QStringLiteral("the browser window opens no other windows"));
        // A null page tells the engine that no window is made.
        return nullptr;
    }

private:
    // Also the page's parent, so it outlives the page.
    WebEngineView *owner_;
};

// Chromium cannot sandbox a process run by root and refuses to start there unless told so.
void allowRootWithoutSandbox() {
    // A value already set is left as it is.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace

WebEngineView::WebEngineView(QObject *parent) : BrowserView(parent) {
    // Must come before the profile is made, because the engine reads the variable when it starts.
    allowRootWithoutSandbox();
    profile_ = new QWebEngineProfile(this); // off the record: nothing written to disk
    profile_->setUrlRequestInterceptor(new LocalContentBlocker(profile_));
    connect(profile_, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest *download) {
                // Cancelled before the signal, since a receiver may hold up this call with a
                // message box.
                download->cancel();
                emit refused(QStringLiteral("This window does not download files:\n") +
                             download->url().toString());
            });
    // Made without a parent. A window that lays it out becomes its parent and may delete it first;
    // view_ is a QPointer, so it then turns null and the destructor deletes nothing twice.
    view_ = new QWebEngineView;
    page_ = new WebOnlyPage(profile_, this);
    QWebEngineSettings *settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    view_->setPage(page_);
    connect(view_, &QWebEngineView::loadFinished, this,
            [this](bool ok) { emit loadFinished(ok, view_->url(), view_->title()); });
}

WebEngineView::~WebEngineView() {
    // The view shows the page and the page needs its profile: they go in that order.
    delete view_;
    // The profile is a child made before the page, so leaving both to QObject would delete the
    // profile first.
    delete page_;
}

QWidget *WebEngineView::widget() {
    return view_;
}

void WebEngineView::load(const QUrl &url) {
    view_->load(url);
}

void WebEngineView::back() {
    view_->back();
}

void WebEngineView::forward() {
    view_->forward();
}

void WebEngineView::stop() {
    view_->stop();
}

void WebEngineView::reload() {
    view_->reload();
}

} // namespace tarvik::core::browser
