#pragma once

#include "accounts/masters/PartyStore.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/Guarded.h"
#include "core/ui/MonthlyChartView.h"
#include "platform/Money.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <functional>
#include <initializer_list>

namespace tarvik::accounts::masters::forms {

// The one-line boxes and captions of the record forms, placed in twips at the forms' height.
inline QLineEdit *textBoxAt(QWidget *parent, const char *name, qint64 left, qint64 top,
                            qint64 width, const QString &tip = {}) {
    auto *b =
        core::namedChildAt<QLineEdit>(parent, QString::fromLatin1(name), left, top, width, 285);
    b->setToolTip(tip);
    return b;
}

inline QLabel *captionAt(QWidget *parent, const char *name, qint64 left, qint64 top, qint64 width,
                         const QString &text) {
    return core::namedChildAt<QLabel>(parent, QString::fromLatin1(name), left, top, width, 285,
                                      text);
}

// An opening-amount box holding an amount above 0 (which locks the other box).
inline bool above0(const QString &text) {
    bool ok = false;
    const platform::Money m = platform::Money::parse(text, &ok);
    return ok && m > platform::Money();
}

// The one box of the phones (codes B, H, M, P) or mails (B, P, O) the letter `kind` names (any
// case) shows with its caption on `caption`, and the focus unless `focus` is off; the others hide.
// The boxes lie on one place: until one is chosen the last made would take what is typed.
struct LetteredBox {
    QLineEdit *box;
    const char *code;
    const char *caption;
};
inline void showLetteredBox(const QString &kind, std::initializer_list<LetteredBox> boxes,
                            QLabel *caption, bool focus = true) {
    const QString k = kind.toUpper();
    for (const LetteredBox &b : boxes)
        b.box->hide();
    for (const LetteredBox &b : boxes)
        if (k == QLatin1String(b.code)) {
            b.box->show();
            if (focus)
                b.box->setFocus();
            caption->setText(QString::fromLatin1(b.caption));
        }
}
inline void showPhoneBox(const QString &kind, const std::array<QLineEdit *, 4> &boxes,
                         QLabel *caption, bool focus = true) {
    showLetteredBox(kind,
                    {{boxes[0], "B", "B.Ph."},
                     {boxes[1], "H", "H.Ph."},
                     {boxes[2], "M", "M.Ph."},
                     {boxes[3], "P", "P.Ph."}},
                    caption, focus);
}
inline void showMailBox(const QString &kind, const std::array<QLineEdit *, 3> &boxes,
                        QLabel *caption, bool focus = true) {
    showLetteredBox(
        kind, {{boxes[0], "B", "B.Email"}, {boxes[1], "P", "P.Email"}, {boxes[2], "O", "O.Email"}},
        caption, focus);
}

// The business address boxes show for "B", the postal ones for "P".
inline void showAddressBoxes(const QString &kind, std::initializer_list<QWidget *> business,
                             std::initializer_list<QWidget *> postal) {
    for (QWidget *w : business)
        w->setVisible(kind == QLatin1String("B"));
    for (QWidget *w : postal)
        w->setVisible(kind == QLatin1String("P"));
}

// The fixed account group of a party kind in its code and name boxes (both empty without one).
inline void showPartyGroup(QWidget *form, PartyKind kind, QLineEdit *code, QLineEdit *name) {
    code->clear();
    name->clear();
    core::runGuarded(
        form,
        [&] {
            if (const auto g = core::rt().voConData.row(
                    QStringLiteral("SELECT ACGRPCODE, ACGRPNAME FROM QEL0010 WHERE ACGRPCODE = ?"),
                    {partyGroup(kind)})) {
                code->setText(QString::number(g->integer(QStringLiteral("ACGRPCODE"))));
                name->setText(g->text(QStringLiteral("ACGRPNAME")));
            }
        },
        {}, platform::Icon::Critical);
}

// The Graph tab of an account's record form: the monthly chart over its legend.
inline QWidget *monthlyChartTab(core::MonthlyChartView *&chart) {
    auto *graph = new QWidget;
    auto *graphLayout = new QVBoxLayout(graph);
    chart = new core::MonthlyChartView(graph);
    graphLayout->addWidget(chart, 1);
    auto *legend = new QHBoxLayout;
    for (const auto &[colour, text] :
         {std::pair{core::MonthlyChartView::currentColour(), "Current Year"},
          std::pair{core::MonthlyChartView::previousColour(), "Previous year"}}) {
        auto *swatch = new QLabel(graph);
        swatch->setFixedSize(14, 14);
        swatch->setStyleSheet(QStringLiteral("background: %1;").arg(colour.name()));
        legend->addWidget(swatch);
        legend->addWidget(new QLabel(QString::fromLatin1(text), graph));
    }
    legend->addStretch();
    graphLayout->addLayout(legend);
    return graph;
}

// The record forms' window keys: Esc and Alt+C cancel, Alt+N and Alt+B the next and previous
// tab, Alt+F finish. True when the key was one of them and has been handled.
struct RecordKeys {
    std::function<void()> cancel, next, back, finish;
};
inline bool handleRecordKey(const QKeyEvent *k, const RecordKeys &keys) {
    const bool alt = k->modifiers() & Qt::AltModifier;
    const std::function<void()> *action = nullptr;
    if (k->key() == Qt::Key_Escape || (alt && k->key() == Qt::Key_C))
        action = &keys.cancel;
    else if (alt && k->key() == Qt::Key_N)
        action = &keys.next;
    else if (alt && k->key() == Qt::Key_B)
        action = &keys.back;
    else if (alt && k->key() == Qt::Key_F)
        action = &keys.finish;
    if (!action)
        return false;
    (*action)();
    return true;
}

} // namespace tarvik::accounts::masters::forms
