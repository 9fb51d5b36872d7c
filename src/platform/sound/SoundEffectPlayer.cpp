/*
 * Hands the sound hook a callback that plays a local file through one shared QSoundEffect, or logs
 * the skipped sound when there is no default output.
 */
#include "platform/sound/SoundEffectPlayer.h"

#include "platform/Log.h"
#include "platform/Sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace tarvik::platform::sound {

void installSoundEffectPlayer() {
    installSoundPlayer([](const QString &file) {
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            logIgnored(logPlatform(), QStringLiteral("playing ") + file,
                       QStringLiteral("no audio output"));
            return;
        }
        // One effect for the program: a new sound replaces the one still playing.
        static QPointer<QSoundEffect> effect;
        // The application object owns the effect and deletes it on its way out; QPointer then
        // turns null, so a later call can't reach a deleted object.
        if (!effect)
            effect = new QSoundEffect(QCoreApplication::instance());
        effect->stop();
        effect->setSource(QUrl::fromLocalFile(file));
        effect->play();
    });
}

} // namespace tarvik::platform::sound
