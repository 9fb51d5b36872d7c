#pragma once

#include <QString>
#include <QtGlobal>
#include <exception>

namespace tarvik::reports::engine {

// How far a long report or print has come, told by the code that does the work and answered by
// whoever shows it. Widget-free: a window hands in a dialog adaptor, a test its own counter.
//
//     ReportProgressDialog progress(window);          // or any ReportProgress
//     for (...) {
//         ++rows;
//         checkProgress(&progress, ProgressUnit::Rows, rows); // throws ReportCancelled
//     }
//
// It is told often (every row, every page), so an answer must be cheap; a total of 0 means not
// known yet. Returning false asks the work to stop: it then throws ReportCancelled, undoes what
// it left half done (a file being written is removed) and the run ends without a message.
enum class ProgressUnit { Rows, Pages };

class ReportProgress {
public:
    virtual ~ReportProgress() = default;
    // True to go on, false once the user asked to stop.
    virtual bool advance(ProgressUnit unit, qint64 done, qint64 total) = 0;

    bool rowsRead(qint64 done, qint64 total = 0) {
        return advance(ProgressUnit::Rows, done, total);
    }
};

// Thrown by the work when its progress said stop; not a fault, so nothing is shown for it.
class ReportCancelled : public std::exception {
public:
    const char *what() const noexcept override { return "The report was cancelled."; }
};

// Tells `progress` (none: nothing to tell) and throws ReportCancelled when it says stop.
inline void checkProgress(ReportProgress *progress, ProgressUnit unit, qint64 done,
                          qint64 total = 0) {
    if (progress && !progress->advance(unit, done, total))
        throw ReportCancelled();
}

// The words a shown progress uses: "Reading rows: 1,200" or "Writing page 12 of 340".
QString progressText(ProgressUnit unit, qint64 done, qint64 total);

} // namespace tarvik::reports::engine
