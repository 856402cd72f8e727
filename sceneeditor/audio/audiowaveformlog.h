#pragma once

#include <QDebug>

// Readers of debugLog.txt know the audio cache's lines by the source name "audioWaveform"; the
// function still names the class and the line is in that class's file. The context is given
// explicitly so that release builds keep it too.
#define AUDIO_WAVEFORM_LOG() \
    QMessageLogger("audioWaveform", __LINE__, Q_FUNC_INFO).debug().noquote().nospace()
