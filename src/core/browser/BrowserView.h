#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QWidget;

namespace tarvik::core::browser {

// The page view that FExplorer drives: the web engine's in the program, a stand-in in tests.
// It keeps its own back and forward history; going back or forward with nowhere to go does
// nothing.
class BrowserView : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The widget that shows the pages.
    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;

signals:
    // A page finished loading (ok false when it could not be loaded), with its address and title.
    void loadFinished(bool ok, const QUrl &url, const QString &title);
    // The page asked for something the window refuses, said as the user is told it.
    void refused(const QString &message);
};

} // namespace tarvik::core::browser
