#pragma once

#include "core/browser/BrowserView.h"

#include <QPointer>

class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace tarvik::core::browser {

// The web engine's view for FExplorer. Pages run their scripts, but only http and https pages
// are loaded, no page reaches a local file, and downloads and new windows are refused. Nothing
// is kept on disk: the profile lives as long as the view.
class WebEngineView : public BrowserView {
    Q_OBJECT
public:
    explicit WebEngineView(QObject *parent = nullptr);
    ~WebEngineView() override;

    QWidget *widget() override;
    void load(const QUrl &url) override;
    void back() override;
    void forward() override;
    void stop() override;
    void reload() override;

private:
    QWebEngineProfile *profile_;
    QPointer<QWebEnginePage> page_;
    QPointer<QWebEngineView> view_;
};

} // namespace tarvik::core::browser
