/*
 * Passes web addresses to the desktop's browser and keeps a back-and-forward history of them. The
 * address box and the Home and Search buttons go through navigate(), which records the address;
 * Back, Forward and Refresh call open() without recording, since they only move within history_ or
 * stay in place. position_ is the index of the current address, -1 while there is none. The text
 * area shows the outcome of the last attempt, not the page itself.
 */
#include "core/forms/FExplorer.h"

#include "core/session/RunTimeState.h"
#include "core/ui/WindowUtilities.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvik::core::forms {

FExplorer::FExplorer(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FExplorer"));
    setWindowTitle(QStringLiteral("Exploring......."));
    if (rt().mainWindow)
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto *bars = new QVBoxLayout(Picture1);
    bars->setContentsMargins(0, 0, 0, 0);
    Toolbar1 = new QToolBar(Picture1);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    struct Button {
        const char *caption;
        QStyle::StandardPixmap icon;
    };
    static const Button buttons[] = {
        {"Back", QStyle::SP_ArrowBack},   {"Forward", QStyle::SP_ArrowForward},
        {"Stop", QStyle::SP_BrowserStop}, {"Refresh", QStyle::SP_BrowserReload},
        {"Home", QStyle::SP_DirHomeIcon}, {"Search", QStyle::SP_FileDialogContentsView}};
    // Indexes start at 1 and follow the order of the table, so the table and the switch in
    // Toolbar1_ButtonClick() have to change together.
    int index = 0;
    for (const Button &b : buttons) {
        const int i = ++index;
        QAction *a =
            Toolbar1->addAction(style()->standardIcon(b.icon), QString::fromLatin1(b.caption));
        a->setObjectName(QStringLiteral("Toolbar1Button%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i); });
    }
    bars->addWidget(Toolbar1);
    Toolbar2 = new QToolBar(Picture1);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->addWidget(new QLabel(QStringLiteral("Address "), Toolbar2));
    cmbItem = new QComboBox(Toolbar2);
    cmbItem->setObjectName(QStringLiteral("cmbItem"));
    cmbItem->setEditable(true);
    // The combo box must not add typed text by itself; open() adds an address only once it has
    // been opened, and only if it is not listed yet.
    cmbItem->setInsertPolicy(QComboBox::NoInsert);
    cmbItem->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Toolbar2->addWidget(cmbItem);
    bars->addWidget(Toolbar2);
    layout->addWidget(Picture1);
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setOpenLinks(false);
    layout->addWidget(WebBrowser1, 1);
    connect(cmbItem->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { navigate(cmbItem->currentText()); });
    resize(800, 560);
}

void FExplorer::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A show event comes each time the window is shown again; the flag keeps the home page to the
    // first one.
    if (!loaded_) {
        loaded_ = true;
        navigate(QString::fromLatin1(HomePage));
    }
}

bool FExplorer::open(const QString &address, bool record) {
    const QString full = AddWebScheme(address.trimmed());
    // On failure the method returns before touching the history or the address list, so a mistyped
    // address leaves no trace there.
    if (!OpenUrl(full)) {
        WebBrowser1->setPlainText(QStringLiteral("This address cannot be opened: ") + address);
        return false;
    }
    if (record) {
        // A new address cuts off the forward part. With A, B, C and position_ 1 (B), going to D
        // removes C, giving A, B, D and position_ 2. In an empty history nothing is removed, as 0
        // is not above -1 + 1.
        while (history_.size() > position_ + 1)
            history_.removeLast();
        history_ << full;
        position_ = int(history_.size()) - 1;
    }
    WebBrowser1->setPlainText(QStringLiteral("Opened in your web browser: ") + full);
    cmbItem->setCurrentText(full);
    if (cmbItem->findText(full) < 0)
        cmbItem->addItem(full);
    return true;
}

bool FExplorer::navigate(const QString &address) {
    return open(address, true);
}

void FExplorer::Toolbar1_ButtonClick(int index) {
    switch (index) {
    case 1:
        // At position 0 or in an empty history there is nothing before, and the button does
        // nothing.
        if (position_ > 0)
            open(history_[--position_], false);
        break;
    case 2:
        // The last entry has no successor: with three addresses, position 2 gives 3 < 3, which is
        // false.
        if (position_ + 1 < history_.size())
            open(history_[++position_], false);
        break;
    case 3:
        break; // the desktop's browser loads the page; nothing to stop here
    case 4:
        // Before the first successful address position_ is -1 and must not be used as an index.
        if (position_ >= 0)
            open(history_[position_], false);
        break;
    case 5:
        navigate(QString::fromLatin1(HomePage));
        break;
    case 6:
        navigate(QString::fromLatin1(SearchPage));
        break;
    default:
        break;
    }
}

} // namespace tarvik::core::forms
