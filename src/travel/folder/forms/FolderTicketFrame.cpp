// The ticket frame FrmTicketDetails, shown over the ticket grid: its date boxes take the
// calendar's pick by the keys "TicketDate1" to "TicketDate3".
#include "travel/folder/forms/FFolder.h"

#include "core/forms/ClassFormSeting.h"
#include "core/ui/FormBuilder.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik::travel::folder::forms {

namespace {

struct TicketDate {
    const char *button, *box, *caption, *key;
    qint64 top, left; // twips
};

const TicketDate kTicketDates[] = {
    {"cmdTickDate", "txtTickdate", "Ticket Date", "TicketDate3", 2700, 8000},
    {"cmdBDate", "txtBDate", "Before Date", "TicketDate1", 4000, 7500},
    {"cmdADate", "txtADate", "After Date", "TicketDate2", 4300, 7500},
};

} // namespace

QWidget *FFolder::buildTicketFrame() {
    auto *frame = core::namedChild<QFrame>(this, QStringLiteral("FrmTicketDetails"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    frame->hide();
    auto *grid = new QGridLayout(frame);
    int row = 0;
    for (const TicketDate &d : kTicketDates) {
        auto *box = core::namedChild<QLineEdit>(frame, QString::fromLatin1(d.box));
        auto *button = core::namedChild<QPushButton>(frame, QString::fromLatin1(d.button),
                                                     QStringLiteral("..."));
        button->setAutoDefault(false);
        grid->addWidget(new QLabel(QString::fromLatin1(d.caption), frame), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(button, row++, 2);
        connect(button, &QPushButton::clicked, this, [this, d] {
            core::forms::ClassFormSeting::shared().SetMonthView(d.top, d.left, this,
                                                                QString::fromLatin1(d.key));
        });
    }
    return frame;
}

} // namespace tarvik::travel::folder::forms
