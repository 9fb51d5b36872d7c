#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QFrame;
class QTextBrowser;
class QToolBar;

namespace tarvik::core::forms {

// "Exploring.......": an address box with navigation buttons. Pages open in the desktop's own
// browser (http and https only); the window keeps the addresses visited.
class FExplorer : public QWidget {
    Q_OBJECT
public:
    explicit FExplorer(QWidget *parent = nullptr);

    // Goes to an address; false when it is not a web address the desktop would open.
    bool navigate(const QString &address);
    // Toolbar buttons by index: 1 back, 2 forward, 3 stop, 4 refresh, 5 home, 6 search.
    void Toolbar1_ButtonClick(int index);

    static constexpr const char *HomePage = "https://www.tarvik.travel/";
    static constexpr const char *SearchPage = "https://www.tarvik.travel/search";

    QToolBar *Toolbar1 = nullptr;
    QToolBar *Toolbar2 = nullptr;
    QComboBox *cmbItem = nullptr;
    QFrame *Picture1 = nullptr;
    QTextBrowser *WebBrowser1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool open(const QString &address, bool record);
    QStringList history_;
    int position_ = -1;
    bool loaded_ = false;
};

} // namespace tarvik::core::forms
