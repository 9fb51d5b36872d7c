#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QToolBar;

namespace tarvik::core::browser {

class BrowserView;

// "Exploring.......": a small web browser window with an address box and six navigation
// buttons. Only http and https addresses are loaded; anything else is refused with a message.
class FExplorer : public QWidget {
    Q_OBJECT
public:
    // Takes the view over: it is shown as WebBrowser1.
    explicit FExplorer(BrowserView *view, QWidget *parent = nullptr);

    // Loads an address typed or chosen; false (the user told) when it is not a web address.
    bool navigate(const QString &address);
    // Toolbar buttons by index: 1 back, 2 forward, 3 stop, 4 refresh, 5 home, 6 search.
    void Toolbar1_ButtonClick(int index);

    // Morvane.ini [Browser] HomePage and SearchPage, with these defaults.
    static QString homePage();
    static QString searchPage();
    static constexpr const char *DefaultHomePage = "https://www.tarvik.travel/";
    static constexpr const char *DefaultSearchPage = "https://www.tarvik.travel/search";

    QToolBar *Toolbar1 = nullptr;
    QToolBar *Toolbar2 = nullptr;
    QComboBox *cmbItem = nullptr;
    QFrame *Picture1 = nullptr;
    QWidget *WebBrowser1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void pageLoaded(bool ok, const QUrl &url, const QString &title);
    void refuse(const QString &message);

    BrowserView *view_;
    bool loaded_ = false;
};

} // namespace tarvik::core::browser
