#pragma once

#include <QString>

namespace tarvik::core::inline session {

// The stop signal another program gives by dropping "EndSQL.txt" beside the program: the
// program answers with "ENDGDS.TXT" and ends, unless it was started with the command line "Start".
class StopFileWatch {
public:
    static constexpr const char *StopFile = "EndSQL.txt";
    static constexpr const char *AnswerFile = "ENDGDS.TXT";
    // How often the main window looks, in milliseconds.
    static constexpr int IntervalMs = 1000;

    // True when the stop file lies in the folder (its name compared without case) and the whole
    // command line is not "Start" in any letter case.
    static bool stopRequested(const QString &folder, const QString &commandLine);
    // Creates the (empty) answer file; false when it cannot be created.
    static bool writeAnswer(const QString &folder);
};

} // namespace tarvik::core::inline session
