#include "reports/engine/TextRuns.h"
#include "PdfStreams.h"
#include "reports/engine/LayoutEngine.h"
#include "reports/engine/ReportRenderer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace tarvik::reports::engine;
using tarvik::test::pdfStreams;

namespace {

struct TextCase {
    const char *name;
    QString text;
    int flags;
    FontSpec font;
    QRectF box; // pixels at 600 dots to the inch
};

// In the templates' family: what another family draws, and how much the cache saves with it,
// is the machine's.
FontSpec font(double size, bool bold = false, bool italic = false, bool underline = false) {
    FontSpec f;
    f.family = reportFontFamily();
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

// A page's text as a PDF shows it: each glyph with its font, its place (the sum of the moves of
// its text object) and the matrices it is drawn through.
struct ShownGlyph {
    QByteArray font;
    QByteArray glyph;
    double x;
    double y;
    QByteArray matrices;
};

std::vector<ShownGlyph> glyphsShown(const QByteArray &content) {
    std::vector<ShownGlyph> shown;
    QByteArrayList operands;
    QByteArrayList matrices;
    std::vector<QByteArrayList> saved;
    QByteArray font;
    double x = 0;
    double y = 0;
    for (const QByteArray &token : content.simplified().split(' ')) {
        if (token.isEmpty() || QByteArray("0123456789-./<[]").contains(token.front())) {
            operands.push_back(token);
            continue;
        }
        if (token == "BT") {
            x = y = 0;
        } else if (token == "Tf") {
            font = operands.join(' ');
        } else if (token == "Tm") {
            font += " Tm " + operands.join(' ');
            x = y = 0;
        } else if (token == "Td" && operands.size() == 2) {
            x += operands[0].toDouble();
            y += operands[1].toDouble();
        } else if (token == "Tj" && operands.size() == 1) {
            shown.push_back({font, operands[0], x, y, matrices.join(';')});
        } else if (token == "cm") {
            matrices.push_back(operands.join(' '));
        } else if (token == "q") {
            saved.push_back(matrices);
        } else if (token == "Q" && !saved.empty()) {
            matrices = saved.back();
            saved.pop_back();
        }
        operands.clear();
    }
    return shown;
}

// Expects a content to show the glyphs another shows, each in its font and place (to the nine
// digits a PDF writes a move with); gives how many it shows.
size_t expectSameGlyphs(const QByteArray &content, const QByteArray &expected) {
    const std::vector<ShownGlyph> want = glyphsShown(expected);
    const std::vector<ShownGlyph> got = glyphsShown(content);
    EXPECT_EQ(got.size(), want.size());
    for (size_t g = 0; g < std::min(got.size(), want.size()); ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(got[g].font, want[g].font);
        EXPECT_EQ(got[g].glyph, want[g].glyph);
        EXPECT_NEAR(got[g].x, want[g].x, 1e-3);
        EXPECT_NEAR(got[g].y, want[g].y, 1e-3);
        EXPECT_EQ(got[g].matrices, want[g].matrices);
    }
    return want.size();
}

QByteArray pdfOf(const std::function<void(QPainter &, int row)> &drawRow, int rows,
                 const std::function<void(QPainter &)> &endPage = {}) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&out);
        writer.setResolution(600);
        QPainter painter(&writer);
        painter.setPen(Qt::black);
        for (int row = 0; row < rows; ++row) {
            if (row > 0 && row % 40 == 0) {
                if (endPage)
                    endPage(painter);
                writer.newPage();
            }
            drawRow(painter, row);
        }
        if (endPage)
            endPage(painter);
    }
    return out.data();
}

// A print through the cache writes the PDF that drawText writes, glyph for glyph and place for
// place: texts that kern (with pairs learnt from one text and met again in others), that may
// join, texts of digits alone and of digits among letters, accents, other scripts, fonts,
// alignments and boxes at fractions of a pixel, each text twice. Most texts the second time, and
// texts made only of pairs seen before, are drawn from the glyphs without shaping. Drawn one by
// one the PDF is the same to the byte; held and drawn together, each glyph keeps its font and
// its place (to the nine digits the PDF writes a move with).
TEST(TextRunsTest, WritesThePdfDrawTextWrites) {
    const QStringList texts = {
        QStringLiteral("Ticket 1234 London - Paris"),
        QStringLiteral("Tolkien Travel, AVA WAVE"),
        QStringLiteral("Yours faithfully."),
        QStringLiteral("1,234,567.89"),
        QStringLiteral("-0.50"),
        QStringLiteral("05/Apr/2006"),
        QStringLiteral("Paris 07/Feb/2007"),
        QStringLiteral("office fluffy affine"),
        QStringLiteral("LTA. Vary, Yoke; \"quoted\""),
        QStringLiteral("Zürich – Café Ågård £ 12.50 €"),
        QStringLiteral("Ωmega Τravel 12"),
        QStringLiteral("Müller\u00a0&\u00a0Co."),
        QStringLiteral("(1) [2] {3} 4% #5 @6 *7"),
        QStringLiteral("Total"),
        QStringLiteral("T"),
        QStringLiteral("ToPa"),
        QStringLiteral("Tickets London - Paris"),
        QStringLiteral("4321"),
        QStringLiteral("A supplier name far longer than its column"),
    };
    const FontSpec fonts[] = {font(9), font(12, true), font(8, false, true), font(10)};
    const int aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    const int rows = int(texts.size()) * 2;
    const auto box = [](int row) {
        // A column 1300 pixels wide: the longest texts overflow it and are clipped.
        return QRectF(200.37 + (row % 7) * 0.113, 150.9 + (row % 40) * 160.29, 1300, 120);
    };
    const auto flagsOf = [&](int row) {
        return aligns[row % 3] | Qt::AlignTop | Qt::TextSingleLine;
    };
    const auto fontOf = [&](int row) { return fonts[(row / 2) % 4]; };
    const auto textOf = [&](int row) { return texts[(row / 2) % texts.size()]; };
    const QByteArray drawn = pdfOf(
        [&](QPainter &painter, int row) {
            painter.setFont(toQFont(fontOf(row)));
            painter.drawText(box(row), flagsOf(row), textOf(row));
        },
        rows);
    const std::vector<QByteArray> expected = pdfStreams(drawn);
    ASSERT_FALSE(expected.empty());
    for (const bool holding : {false, true}) {
        SCOPED_TRACE(holding ? "held" : "one by one");
        TextRuns runs;
        runs.setHolding(holding);
        size_t shapedFirstTime = 0;
        size_t shapedSecondTime = 0;
        const QByteArray fromRuns = pdfOf(
            [&](QPainter &painter, int row) {
                const size_t before = runs.linesShaped();
                runs.draw(painter, fontOf(row), box(row), flagsOf(row), textOf(row));
                (row % 2 == 0 ? shapedFirstTime : shapedSecondTime) += runs.linesShaped() - before;
            },
            rows, [&](QPainter &painter) { runs.flush(painter); });
        const std::vector<QByteArray> written = pdfStreams(fromRuns);
        ASSERT_EQ(written.size(), expected.size());
        size_t glyphs = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            if (!holding || !expected[i].contains(" Tj")) {
                EXPECT_EQ(written[i], expected[i]);
                continue;
            }
            glyphs += expectSameGlyphs(written[i], expected[i]);
        }
        EXPECT_TRUE(!holding || glyphs > 500);
        EXPECT_LT(shapedSecondTime, shapedFirstTime / 2);
    }
}

// The strokes a page's content draws: each segment's moves and lines, with the width of the
// pen it is stroked with.
QByteArrayList strokesShown(const QByteArray &content) {
    QByteArrayList strokes;
    QByteArrayList operands;
    QByteArrayList path;
    QByteArray width;
    for (const QByteArray &token : content.simplified().split(' ')) {
        if (token.isEmpty() || QByteArray("0123456789-./<[]").contains(token.front())) {
            operands.push_back(token);
            continue;
        }
        if (token == "w")
            width = operands.join(' ');
        else if (token == "m" || token == "l" || token == "re")
            path.push_back(token + ' ' + operands.join(' '));
        else if (token == "S")
            for (const QByteArray &segment : path)
                strokes.push_back(width + ' ' + segment);
        if (token == "S" || token == "n" || token == "f")
            path.clear();
        operands.clear();
    }
    return strokes;
}

// A printed page draws what the page drawn one item at a time draws: its texts glyph for glyph
// in their places, and its lines (of two widths, between texts, a box, and last on the page)
// and box stroke for stroke, though a print holds a font's texts and a width's lines to draw
// them together.
TEST(TextRunsTest, APrintedPageDrawsWhatItsItemsDrawOneByOne) {
    ReportPage page;
    const auto text = [&](double x, double y, const QString &t, Align align = Align::Left) {
        Primitive p;
        p.rect = QRectF(x, y, 40, 5);
        p.text = t;
        p.align = align;
        page.items.push_back(p);
    };
    const auto line = [&](double x, double y, double x2, double width) {
        Primitive p;
        p.kind = Primitive::Kind::Line;
        p.rect = QRectF(QPointF(x, y), QPointF(x2, y));
        p.lineWidth = width;
        page.items.push_back(p);
    };
    for (int row = 0; row < 12; ++row) {
        const double y = 20 + row * 6.3;
        text(10, y, QStringLiteral("Ticket %1 London - Paris").arg(row));
        text(60, y, QStringLiteral("%1/Apr/2006").arg(row + 1, 2, 10, QLatin1Char('0')));
        text(150, y, QStringLiteral("%1.50").arg(row * 1234), Align::Right);
        line(10, y + 5.5, 190, row % 4 == 3 ? 0.5 : 0.2);
        line(10, y + 5.8, 190, row % 4 == 3 ? 0.5 : 0.2);
    }
    Primitive box;
    box.kind = Primitive::Kind::Box;
    box.rect = QRectF(8, 18, 184, 80);
    page.items.push_back(box);
    text(10, 100, QStringLiteral("Total"));
    line(10, 106, 190, 0.5);

    QBuffer printed;
    printed.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&printed);
        writer.setResolution(600);
        PagePainter painter(writer, 210, 297);
        painter.paint(page);
        painter.finish();
    }
    QBuffer oneByOne;
    oneByOne.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&oneByOne);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(
            QPageSize(QSizeF(210, 297), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter painter(&writer);
        ReportRenderer::paintPage(painter, page, writer.logicalDpiX() / 25.4);
    }
    const auto content = [](const QByteArray &pdf) {
        for (const QByteArray &stream : pdfStreams(pdf))
            if (stream.contains(" Tj"))
                return stream;
        return QByteArray();
    };
    const QByteArray want = content(oneByOne.data());
    const QByteArray got = content(printed.data());
    ASSERT_FALSE(want.isEmpty());
    EXPECT_LT(got.count(" S\n") + got.count("\nS\n"), want.count(" S\n") + want.count("\nS\n"));
    EXPECT_EQ(strokesShown(got), strokesShown(want));
    EXPECT_EQ(strokesShown(want).size(), 12 * 2 * 2 + 1 + 2);
    expectSameGlyphs(got, want);
}

} // namespace
