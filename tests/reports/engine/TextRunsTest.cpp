#include "reports/engine/TextRuns.h"
#include "reports/engine/LayoutEngine.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tarvik::reports::engine;

namespace {

struct TextCase {
    const char *name;
    QString text;
    int flags;
    FontSpec font;
    QRectF box; // pixels at 600 dots to the inch
};

FontSpec font(double size, bool bold = false, bool italic = false, bool underline = false) {
    FontSpec f;
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    return f;
}

constexpr int Top = Qt::AlignTop | Qt::TextSingleLine;

QImage blankPage() {
    QImage image(1400, 260, QImage::Format_RGB32);
    image.setDotsPerMeterX(23622); // 600 dots to the inch, as a PDF is written
    image.setDotsPerMeterY(23622);
    image.fill(Qt::white);
    return image;
}

// The same text drawn by QPainter::drawText and through the cache, first when it is shaped and
// again from the cache, lands on the same pixels: alignments, fonts, a text wider than its box
// (clipped to it) and the texts the cache hands back to drawText.
TEST(TextRunsTest, DrawsWhatDrawTextDraws) {
    const QRectF box(20, 20, 600, 120);
    const TextCase cases[] = {
        {"left", QStringLiteral("Ticket 1234 London - Paris"), Top | Qt::AlignLeft, font(9), box},
        {"right", QStringLiteral("1,234,567.89"), Top | Qt::AlignRight, font(9), box},
        {"centre", QStringLiteral("Page 3 of 28"), Top | Qt::AlignHCenter, font(12, true), box},
        {"italic", QStringLiteral("12/Apr/2026"), Top | Qt::AlignLeft, font(8, false, true), box},
        {"accents", QStringLiteral("Zürich – Café Ågård"), Top | Qt::AlignRight, font(10), box},
        {"wider than its box, left", QStringLiteral("A supplier name far longer than its column"),
         Top | Qt::AlignLeft, font(10), QRectF(20, 20, 300, 120)},
        {"wider than its box, right", QStringLiteral("A supplier name far longer than its column"),
         Top | Qt::AlignRight, font(10), QRectF(20, 20, 300, 120)},
        {"taller than its box", QStringLiteral("Total"), Top | Qt::AlignLeft, font(14),
         QRectF(20, 20, 600, 40)},
        {"trailing spaces", QStringLiteral("Closing   "), Top | Qt::AlignRight, font(9), box},
        {"leading spaces", QStringLiteral("   indented"), Top | Qt::AlignLeft, font(9), box},
        {"line break on one line", QStringLiteral("two\nlines"), Top | Qt::AlignLeft, font(9), box},
        {"underlined", QStringLiteral("Heading"), Top | Qt::AlignLeft, font(9, false, false, true),
         box},
        {"wrapped", QStringLiteral("A remark long enough to wrap onto a second line of its box"),
         Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, font(9), QRectF(20, 20, 400, 200)},
    };
    TextRuns texts;
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        QImage expected = blankPage();
        {
            QPainter painter(&expected);
            painter.setFont(toQFont(c.font));
            painter.setPen(Qt::black);
            painter.drawText(c.box, c.flags, c.text);
        }
        ASSERT_FALSE(expected == blankPage());
        for (const char *pass : {"shaped", "from the cache"}) {
            SCOPED_TRACE(pass);
            QImage drawn = blankPage();
            {
                QPainter painter(&drawn);
                painter.setPen(Qt::black);
                texts.forgetFont();
                texts.draw(painter, c.font, c.box, c.flags, c.text);
            }
            EXPECT_TRUE(drawn == expected);
        }
    }
}

} // namespace
