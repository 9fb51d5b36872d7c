#include "trading/common/ExtraAccountRows.h"

#include "trading/common/DocumentMoney.h"

namespace tarvik::trading::common {

using platform::Money;

namespace {

qint64 accountCode(const QString &text) {
    return cellNumber(text).units() / 10000;
}

} // namespace

void putExtraRow(core::GridCells &extras, int &nextRow, const QStringList &values) {
    if (values.isEmpty() || accountCode(values.first()) == 0)
        return;
    bool replaced = false;
    for (int r = 1; r < extras.Rows(); ++r)
        if (extras.text(r, 0) == values.first()) {
            for (int c = 0; c < values.size(); ++c)
                extras.setText(r, c, values.at(c));
            replaced = true;
        }
    if (replaced)
        return;
    if (nextRow >= extras.Rows())
        extras.appendRow();
    for (int c = 0; c < values.size(); ++c)
        extras.setText(nextRow, c, values.at(c));
    ++nextRow;
}

bool removeExtraRow(core::GridCells &accounts, core::GridCells &extras, int accountRow,
                    int &nextRow) {
    const QString code = accounts.text(accountRow, 0);
    for (int r = 1; r < extras.Rows(); ++r) {
        if (extras.text(r, 0) != code)
            continue;
        accounts.removeRowAt(accountRow);
        accounts.appendRow();
        extras.removeRowAt(r);
        extras.appendRow();
        --nextRow;
        return true;
    }
    return false;
}

std::vector<AccountLine> extraLines(const core::GridCells &extras) {
    std::vector<AccountLine> lines;
    for (int r = 1; r < extras.Rows(); ++r) {
        const qint64 code = accountCode(extras.text(r, 0));
        if (code == 0)
            continue;
        const auto side = [&](int c) -> std::optional<Money> {
            const QString t = extras.text(r, c).trimmed();
            return t.isEmpty() ? std::nullopt : std::optional<Money>(cellNumber(t));
        };
        lines.push_back({code, extras.text(r, 1), extras.text(r, 2), side(3), side(4)});
    }
    return lines;
}

} // namespace tarvik::trading::common
