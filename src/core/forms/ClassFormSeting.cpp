/*
 * Keeps one recorded form layout and opens the two pop-up tools for a calling form. Init stores
 * the form's size and its controls' geometries and font sizes, and FormResize writes them back by
 * position in the child list; both share the single record, so FormResize must get the form last
 * given to Init. SetCalculator and SetMonthView note the caller in the run-time state and then
 * block in a modal dialog. SetFormDetails fills the account explorer from the main window's
 * panels.
 */
#include "core/forms/ClassFormSeting.h"

#include "core/forms/Calculator.h"
#include "core/forms/MonthView.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QScreen>

namespace tarvik::core::forms {

namespace {
constexpr int TwipsPerPixel = 15;

// The vertical twips come first, while QPoint takes x first: fromTwips(3000, 1500) gives x 100, y
// 200. Integer division drops a part pixel.
QPoint fromTwips(qint64 top, qint64 left) {
    return {int(left / TwipsPerPixel), int(top / TwipsPerPixel)};
}

// The form's controls in a fixed order (the recorder's control indexes).
QList<QWidget *> controlsOf(QWidget *form) {
    // findChildren walks nested controls too, so a child added or removed between Init and
    // FormResize can shift the indexes after it.
    return form->findChildren<QWidget *>();
}
} // namespace

ClassFormSeting &ClassFormSeting::shared() {
    static ClassFormSeting instance;
    return instance;
}

void ClassFormSeting::Init(QWidget *mForm, std::optional<int> nWindState) {
    recordedSize_ = mForm->size();
    layout_.clear();
    // A font set in pixels has a point size of -1; it is stored as 0, and FormResize then leaves
    // that font alone.
    for (QWidget *w : controlsOf(mForm))
        layout_.push_back({w->geometry(), w->font().pointSize() > 0 ? w->font().pointSize() : 0});
    // The optional is tested for presence, so a passed 0 also takes the whole screen. The size was
    // recorded above, before this change.
    if (nWindState || mForm->isMaximized()) {
        if (QScreen *screen = mForm->screen())
            mForm->resize(screen->size());
    }
    skipMark_ = true;
}

void ClassFormSeting::FormResize(QWidget *mForm) {
    const QVariant former = mForm->property("AutoRedraw");
    mForm->setProperty("AutoRedraw", true);
    if (skipMark_) {
        skipMark_ = false;
        return;
    }
    // The form may shrink to half its recorded size: recorded at 800 by 600 and dragged to 350 by
    // 500, it becomes 400 by 500.
    const int minHeight = recordedSize_.height() / 2;
    const int minWidth = recordedSize_.width() / 2;
    if (mForm->height() < minHeight || mForm->width() < minWidth)
        mForm->resize(qMax(mForm->width(), minWidth), qMax(mForm->height(), minHeight));
    const auto controls = controlsOf(mForm);
    for (int i = 0; i < controls.size() && i < int(layout_.size()); ++i) {
        QWidget *w = controls[i];
        w->setGeometry(layout_[size_t(i)].geometry);
        if (const int size = layout_[size_t(i)].fontSize; size > 0) {
            QFont f = w->font();
            // Odd sizes go up to the next even one, 9 to 10, while 8 stays 8. The recorded size is
            // the base, so repeated calls do not grow the font.
            f.setPointSize(size % 2 ? size + 1 : size);
            w->setFont(f);
        }
    }
    mForm->setProperty("AutoRedraw", former.isValid() ? former : QVariant(false));
}

void ClassFormSeting::SetFormDetails(QWidget *mForm, int mStBarPannel) {
    // The form's image list, when it offers one: dynamic property "ImageList2" (1-based images).
    const QVariantList images = mForm->property("ImageList2").toList();
    auto image = [&images](int i) {
        return i >= 1 && i <= images.size() ? images.at(i - 1).value<QIcon>() : QIcon();
    };
    auto *combo = mForm->findChild<QComboBox *>(QStringLiteral("lblHead"));
    const QStringList kinds{QStringLiteral("Customer"), QStringLiteral("Supplier"),
                            QStringLiteral("Nominal"), QStringLiteral("Bank")};
    const int kindImages[4] = {3, 4, 5, 9};
    if (combo)
        for (int i = 0; i < kinds.size(); ++i)
            combo->addItem(image(kindImages[i]), kinds[i]);
    sendKeys(QStringLiteral("{HOME}+{END}"), mForm);
    MainWindowPort *main = rt().mainWindow;
    const QString kind = main ? main->panelText(4) : QString();
    mForm->setWindowTitle(QStringLiteral("Exploring - ") + kind + QStringLiteral(" . . ."));
    if (main && main->widget())
        mForm->setWindowIcon(main->widget()->windowIcon());
    const QString panel = main ? main->panelText(mStBarPannel) : QString();
    if (combo) {
        const int item = kinds.indexOf(panel);
        // The four kinds are the last entries of the combo, whatever it held before: with 2
        // earlier entries and Nominal on the panel, 6 - 4 + 2 selects index 4.
        if (item >= 0)
            combo->setCurrentIndex(combo->count() - int(kinds.size()) + item);
        else
            combo->setCurrentIndex(-1);
    }
    if (auto *pct1 = mForm->findChild<QLabel *>(QStringLiteral("pct1"))) {
        const QIcon icon = image(9);
        if (!icon.isNull())
            pct1->setPixmap(icon.pixmap(pct1->size()));
        pct1->setAutoFillBackground(true);
        pct1->setPalette(mForm->palette());
    }
}

void registerPopupForms() {
    FormRegistry::instance().registerForm(QStringLiteral("MonthView"),
                                          [] { return new forms::MonthView; });
    FormRegistry::instance().registerForm(QStringLiteral("Calculator"),
                                          [] { return new forms::Calculator; });
}

void ClassFormSeting::SetCalculator(qint64 mCalcTop, qint64 mCalcLeft, QWidget *mForm,
                                    const QString &) {
    rt().vsPopupForm = mForm ? mForm->objectName() : QString();
    forms::Calculator calculator(mForm ? mForm->window() : nullptr);
    calculator.MyOwnPosition(mCalcTop, mCalcLeft);
    calculator.exec();
}

void ClassFormSeting::SetMonthView(qint64 mMonthVTop, qint64 mMonthVLeft, QWidget *mForm,
                                   const QString &mTxt) {
    rt().vsPopupForm = mForm ? mForm->objectName() : QString();
    rt().vsPopupControl = mTxt;
    forms::MonthView calendar(mForm ? mForm->window() : nullptr);
    calendar.move(fromTwips(mMonthVTop, mMonthVLeft));
    calendar.exec();
}

} // namespace tarvik::core::forms
