/*
 * Checks which sound file the splash hands to the player when it is shown. Each case builds a
 * temporary home folder, points MORVANE_HOME at it and compares the recorded file with the
 * expected one; a missing folder or wave must pass without a message. The player and the variable
 * belong to the whole process, so both are put back at the end.
 */
#include "core/forms/FSplash.h"
#include "core/session/RunTimeState.h"
#include "platform/Messages.h"
#include "platform/Sound.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvik;

namespace {

// The "Animation" folder beside the program, as each case lays it out, and what the splash
// hands to the player when it is shown.
TEST(SplashSound, TheFirstWaveOfTheAnimationFolderByNameIsHandedToThePlayer) {
    // The first case creates b.wav before a.wav, so picking by creation order would fail. "Z.WAV"
    // shows that the extension counts in any letter case.
    const struct {
        const char *name;
        bool folder;
        QStringList files;
        const char *played; // "" for nothing
    } cases[] = {
        {"two waves", true, {"b.wav", "a.wav"}, "a.wav"},
        {"letter case", true, {"notes.txt", "Z.WAV", "sound.mp3"}, "Z.WAV"},
        {"no wave", true, {"notes.txt"}, ""},
        {"empty folder", true, {}, ""},
        {"no folder", false, {}, ""},
    };
    const QByteArray previousHome = qgetenv("MORVANE_HOME");
    QStringList played;
    const platform::SoundPlayer previous =
        platform::installSoundPlayer([&](const QString &file) { played << file; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        core::resetRunTimeState();
        QTemporaryDir home;
        qputenv("MORVANE_HOME", home.path().toUtf8());
        const QString animation = home.filePath(QStringLiteral("Animation"));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(animation));
        }
        for (const QString &file : c.files) {
            QFile f(QDir(animation).filePath(file));
            // Opening for writing creates an empty file, which is enough because the recording
            // player only notes the path.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        played.clear();
        platform::ScriptedResponder responder;
        {
            core::forms::FSplash splash;
            splash.show();
        }
        const QString expected = QString::fromLatin1(c.played);
        EXPECT_EQ(played, expected.isEmpty() ? QStringList()
                                             : QStringList{QDir(animation).filePath(expected)});
        EXPECT_TRUE(responder.texts().isEmpty());
    }
    platform::installSoundPlayer(previous);
    qputenv("MORVANE_HOME", previousHome);
}

} // namespace
