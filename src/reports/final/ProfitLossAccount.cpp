/*
 * Builds the trading and profit and loss account into a grid and a totals strip, keeps its net
 * result in table P_L and turns the filled grid into print rows. sectionLines reads one section
 * and ProfitLossBuilder::section writes it, type 3 on the left and the rest on the right, adding
 * the figures to drTot or crTot. BuildProfitLoss runs this pair twice: the trading difference is
 * carried into the totals before the second section, and the difference after that section is the
 * net result. The END marker it leaves in the grid is where profitLossPrintRows stops.
 */
#include "reports/final/ProfitLossAccount.h"

#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "reports/final/StatementLines.h"

#include <algorithm>

namespace tarvik::reports::final {

using platform::Money;

namespace {

// One section's lines: a group (condensed) or an account (detailed) with its two sums.
std::vector<StatementLine> sectionLines(const platform::Db &db, const ProfitLossRequest &req,
                                        bool trading) {
    // readStatementLines groups on exactly these keys, so a key added here can split a line and a
    // key left out merges rows into one.
    const StatementSource &src = req.source;
    QStringList keys{QStringLiteral("ACGRPNAME"), QStringLiteral("ACGRPUSRCODE"),
                     QStringLiteral("TYPEOFGRP")};
    // With the internal code among the keys, trading groups that share name, user code and type
    // stay separate lines; in a condensed profit and loss section they merge.
    if (trading)
        keys << QStringLiteral("ACGRPCODE");
    keys << QStringLiteral("GROSSPRFTYN");
    if (!req.condensed) {
        if (!trading)
            keys << QStringLiteral("PRTYCODE") << QStringLiteral("NACCUSRCODE");
        keys << QStringLiteral("NANAME");
        // Grouping on the code keeps accounts of the same name apart and fills accountCode, which
        // section() writes into the code columns. Without this key accountCode stays 0.
        if (req.switches.hiddenCodes)
            keys << QStringLiteral("NACCODE");
    }
    return readStatementLines(
        db, src, keys, true,
        QStringLiteral("%1 IN (3, 4) AND %2 = %3")
            .arg(src.column(QStringLiteral("TYPEOFGRP")), src.column(QStringLiteral("GROSSPRFTYN")))
            .arg(trading ? 1 : 0));
}

class ProfitLossBuilder {
public:
    ProfitLossBuilder(const ProfitLossRequest &req, engine::ReportGrid &grid)
        : w_(grid), req_(req) {}

    // Writes the section's lines from `start` on both sides; the trading section's left
    // amounts carry one trailing blank, every other line amount two.
    void section(const std::vector<StatementLine> &lines, int start, bool trading) {
        // Both sides restart at the same row and then advance on their own, so after the call
        // left_ and right_ hold each side's next free row.
        left_ = right_ = start;
        for (const StatementLine &line : lines) {
            if (req_.progress)
                req_.progress();
            // A missing amount is not a zero: a line with a NULL sum is kept and shows its name
            // alone. Only a detailed line with two real zeros is dropped, and only while zeroLines
            // is off; condensed groups stay.
            const bool both0 =
                !line.debit || !line.credit ? false : line.debit->isZero() && line.credit->isZero();
            if (!req_.condensed && both0 && !req_.switches.zeroLines)
                continue;
            const bool left = line.groupType == 3;
            int &row = left ? left_ : right_;
            const int nameCol = left ? 0 : 3;
            w_.text(row, nameCol, particulars(line));
            if (!req_.condensed && req_.switches.hiddenCodes)
                w_.text(row, left ? LeftCodeColumn : RightCodeColumn,
                        QString::number(line.accountCode));
            if (line.debit && line.credit)
                amount(row, left, *line.debit, *line.credit, trading && left ? 1 : 2);
            ++row;
        }
    }

    // These are public because BuildProfitLoss puts the balancing lines on these rows, moves the
    // rows on past the net line and replaces the totals between the two sections.
    int left_ = 0;
    int right_ = 0;
    Money drTot;
    Money crTot;
    StatementWriter w_;

private:
    QString particulars(const StatementLine &line) const {
        if (req_.condensed)
            return QStringLiteral("  ") + line.groupName;
        if (req_.switches.nameThenBlanks)
            return line.accountName + QStringLiteral("  ");
        return QStringLiteral("  ") + line.accountName;
    }

    // The normal side's figure: the sum of both, or (detailed, or the switch) the side's own.
    Money ownSide(const Money &own, const Money &other) const {
        // With a source that negates the opposite column the sum is a net figure: debit 500 and
        // credit -20 give 480 on the left. Where the side's own column is used instead, a zero
        // there falls back to the other one, so debit 0 and credit -50 show -50.
        if (!req_.condensed || req_.switches.normalSideAmount)
            return own.isZero() ? other : own;
        return own + other;
    }

    void amount(int row, bool left, const Money &dr, const Money &cr, int blanks) {
        const Money &own = left ? dr : cr;
        const Money &other = left ? cr : dr;
        Money &total = left ? drTot : crTot;
        const int col = left ? 1 : 4;
        // Equal amounts, two zeros included, write no figure and leave the total alone, though
        // section() still uses up the row for the name.
        if (own > other) {
            // The rounded figure is also the one added, so the total agrees with the column as
            // displayed.
            const Money shown = ownSide(own, other).rounded(2);
            w_.text(row, col, amountText(shown, blanks));
            total += shown;
        } else if (own < other) {
            // The opposite side outweighs here: on the left, debit 0 and credit 50 print as (-)
            // 50.00 and take 50 off the debit total.
            w_.text(row, col, QStringLiteral("(-) ") + amountText(other, blanks));
            total -= other.rounded(2);
        }
    }

    // Held by reference, so the request must outlive the builder.
    const ProfitLossRequest &req_;
};

std::optional<QString> periodCaption(const platform::Db &db, const ProfitLossRequest &req) {
    // A source without rows gives no caption in either form, although the period form shows only
    // the request's own dates.
    const std::optional<QDate> first = firstBalanceDate(db, req.source);
    if (!first)
        return std::nullopt;
    if (req.switches.asOnCaption)
        return QStringLiteral("As On ") + platform::dates::toDisplay(*first);
    return QStringLiteral("For the period ") + platform::dates::toDisplay(req.from) +
           QStringLiteral(" to ") + platform::dates::toDisplay(req.to);
}

bool hasPurchaseOrSalesGroup(const platform::Db &db, const StatementSource &src) {
    // Counts rows, not amounts: a matching group whose balances are zero still makes the trading
    // section count as present.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + src.table() +
                        src.where(QStringLiteral("%1 IN (10, 13) AND %2 IN (3, 4) AND %3 = 1")
                                      .arg(src.column(QStringLiteral("ACGRPCODE")),
                                           src.column(QStringLiteral("TYPEOFGRP")),
                                           src.column(QStringLiteral("GROSSPRFTYN"))));
    return platform::toInteger(db.scalar(sql, src.values())) > 0;
}

} // namespace

ProfitLossOutcome BuildProfitLoss(const platform::Db &db, const ProfitLossRequest &req,
                                  engine::ReportGrid &grid, engine::ReportGrid &totals) {
    if (grid.cols() < StatementColumns)
        grid.setCols(StatementColumns);
    grid.clear();
    grid.styleHeadingRow();
    totals.clear();
    totals.setRowBack(0, 0, totals.cols() - 1, engine::colour::White);
    ProfitLossOutcome out;
    out.caption = periodCaption(db, req);

    ProfitLossBuilder b(req, grid);
    StatementWriter &w = b.w_;
    // Section headings; without a purchase or sales group two rules close the empty trading
    // section and its lines start on the double rule.
    const bool found = hasPurchaseOrSalesGroup(db, req.source);
    const bool emphasised = req.condensed || found;
    w.text(1, 0, QStringLiteral("  Purchase Accounts"), emphasised);
    w.text(1, 3, QStringLiteral("  Sales Accounts"), emphasised);
    grid.setItalic(1, 0, emphasised);
    grid.setItalic(1, 3, emphasised);
    const int ruleLength = req.condensed ? 52 : 58;
    const QString rule(ruleLength, QLatin1Char('-'));
    const QString doubleRule(ruleLength, QLatin1Char('='));
    int start = 2;
    if (!found) {
        const QString shortRule(50, QLatin1Char('-')), shortDouble(50, QLatin1Char('='));
        for (int col : {1, 4}) {
            w.text(3, col, shortRule);
            w.text(4, col, shortDouble);
        }
        start = 4;
    }

    b.section(sectionLines(db, req, true), start, true);

    // Gross result, carried down into the profit and loss section.
    bool labelled = false;
    // Runs again for the net result, so the later profit and loss figure replaces the trading one
    // in both labels.
    const auto label = [&](const Money &m) {
        out.debitLabel = out.creditLabel = amountText(m, 0);
        labelled = true;
    };
    // Both sides get the same figure, since the balancing line lifts the smaller side to the
    // larger. `t` is the first row free on both sides, so the block stays below the balancing line
    // even when that line sits on row t itself.
    const auto totalsBlock = [&](int t, const Money &m) {
        for (int col : {1, 4}) {
            w.text(t + 1, col, rule);
            w.text(t + 2, col, amountText(m, 1), true);
            w.text(t + 3, col, doubleRule);
        }
    };
    // Say debit 800 ends on row 4 and credit 1000 on row 6, so left_ is 5 and right_ and t are 7.
    // Gross Profit c/f 200 goes on row 5 at the left, the rules and the total 1000 on rows 8 to
    // 10, Gross Profit b/d on row 11 at the right, and the next section starts on row 12.
    if (b.drTot != b.crTot) {
        const bool loss = b.drTot > b.crTot;
        const Money gross = (loss ? b.drTot - b.crTot : b.crTot - b.drTot).rounded(2);
        const Money side = loss ? b.drTot : b.crTot;
        const int t = std::max(b.left_, b.right_);
        if (loss) {
            w.red(b.right_, 3, QStringLiteral("  Gross Loss c/o"));
            w.text(b.right_, 4, amountText(gross, 2));
        } else {
            w.red(b.left_, 0, QStringLiteral("  Gross Profit c/f"));
            w.text(b.left_, 1, amountText(gross, 1));
        }
        label(side);
        totalsBlock(t, side);
        w.red(t + 4, loss ? 0 : 3,
              loss ? QStringLiteral("  Gross Loss b/f") : QStringLiteral("  Gross Profit b/d"));
        w.text(t + 4, loss ? 1 : 4, amountText(gross, 2));
        // The second section opens with the gross result alone on its side. The trading sums have
        // to go, or they would swell the totals and labels of the profit and loss section.
        b.drTot = loss ? gross : Money();
        b.crTot = loss ? Money() : gross;
        start = t + 5;
    } else {
        // Below the further side, so no profit and loss line lands on a trading line.
        start = std::max(b.left_, b.right_) + 1;
    }

    b.section(sectionLines(db, req, false), start, false);

    // Net result.
    if (b.drTot > b.crTot) {
        const Money net = (b.drTot - b.crTot).rounded(2);
        w.red(b.right_, 3, QStringLiteral("  Net Loss "));
        w.text(b.right_, 4, amountText(net, 1), true);
        // Steps past the net line so that endRow takes it in.
        ++b.right_;
        label(b.drTot);
        out.result = NetResult{false, net, req.from, req.to};
    } else if (b.crTot > b.drTot) {
        // Going on from a gross profit of 200, expenses of 50 leave debit 50 and credit 200: the
        // net profit is 150 on the left and the labels show 200.
        const Money net = (b.crTot - b.drTot).rounded(2);
        w.red(b.left_, 0, QStringLiteral("  Net Profit "));
        w.text(b.left_, 1, amountText(net, 1), true);
        ++b.left_;
        label(b.crTot);
        out.result = NetResult{true, net, req.from, req.to};
    } else if (labelled) {
        // The sides meet: the labels show the account's common total, not the trading one.
        label(b.drTot);
    }
    // The last row either side used, so the print keeps every line.
    out.endRow = std::max(std::max(b.left_, b.right_) - 1, 1);
    // With no line at all the first section starts at row 4 and the second at row 5, so the marker
    // lands on row 4, the double rule, and the print still shows both rules.
    w.text(out.endRow, EndMarkerColumn, QStringLiteral("END"));

    // The net line is in neither total, so the larger side is the figure both sides reach once
    // that line is counted.
    out.total = std::max(b.drTot, b.crTot);
    const QString caption = core::CenterText(QStringLiteral("Total -----> "), 50);
    for (int col : {0, 3})
        totals.setText(0, col, caption);
    for (int col : {1, 4})
        totals.setText(0, col, amountText(out.total, 2));
    grid.setText(0, 0, QStringLiteral("Particulars"));
    grid.setText(0, 1, QStringLiteral("Debit"));
    grid.setText(0, 3, QStringLiteral("Particulars"));
    grid.setText(0, 4, QStringLiteral("Credit"));
    return out;
}

void WriteStoredResult(const platform::Db &db, const QVariant &session,
                       const std::optional<NetResult> &result) {
    platform::Transaction tx(db);
    // The delete runs even without a result, so ReadStoredResult cannot return an earlier build's
    // figure for an account that now balances.
    db.exec(QStringLiteral("DELETE FROM P_L WHERE SESSIONID = ?"), {session});
    if (result)
        db.exec(QStringLiteral("INSERT INTO P_L (PROFITLOSS, amt, PERIODFROM, PERIODTO, "
                               "SESSIONID) VALUES (?, ?, ?, ?, ?)"),
                {result->profit ? 1 : 0, result->amount.toVariant(),
                 platform::dates::toVariant(result->from), platform::dates::toVariant(result->to),
                 session});
    tx.commit();
}

std::optional<NetResult> ReadStoredResult(const platform::Db &db, const QVariant &session) {
    const auto row = db.row(QStringLiteral("SELECT PROFITLOSS, amt, PERIODFROM, PERIODTO FROM P_L "
                                           "WHERE SESSIONID = ?"),
                            {session});
    if (!row)
        return std::nullopt;
    // The direction lies in this flag alone, as the amount is stored positive; a value other than
    // 1 reads as a loss.
    return NetResult{platform::toInteger(row->at(0)) == 1, Money::fromVariant(row->at(1)),
                     platform::dates::fromVariant(row->at(2)),
                     platform::dates::fromVariant(row->at(3))};
}

std::vector<QVariantList> profitLossPrintRows(const engine::ReportGrid &grid,
                                              const QString &debitLabel, const QString &creditLabel,
                                              const ProfitLossPrintHead &head) {
    std::vector<QVariantList> rows;
    const QString title = QStringLiteral("Trading, Profit & Loss A/c");
    const QString dateLine = QStringLiteral(" As On ") + platform::dates::toDisplay(head.reportTo);
    // Row 0 holds the headings. The marked row is added before the marker is checked, so it is
    // printed too.
    for (int r = 1; r < grid.rows(); ++r) {
        rows.push_back({grid.text(r, 0).trimmed(), grid.text(r, 1).trimmed(),
                        grid.text(r, 3).trimmed(), grid.text(r, 4).trimmed(), head.companyName,
                        head.street, title, dateLine});
        if (grid.text(r, EndMarkerColumn) == QLatin1String("END"))
            break;
    }
    const QVariant none;
    // The three fields that ProfitLossPrintSelection tests, FIELD1, FIELD2 and FIELD7, are left
    // null in these rows.
    for (int i = 0; i < 3; ++i)
        rows.push_back({none, none, none, none, head.companyName, head.street, none, none});
    const QString rule(50, QLatin1Char('-'));
    // FIELD2 alone carries this row through the print's selection, so the rule must stay in the
    // second place.
    rows.push_back({none, rule, none, rule, none, none, none, none});
    const QString total = core::RightAlignText(QStringLiteral("Total..."), 50);
    rows.push_back({total, debitLabel, total, creditLabel, none, none, none, none});
    const QString doubleRule(50, QLatin1Char('='));
    rows.push_back({none, doubleRule, none, doubleRule, none, none, none, none});
    return rows;
}

} // namespace tarvik::reports::final
