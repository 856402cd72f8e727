/*
 * Keeps one audio track's file, time range and volume, plays it in the preview and turns it into a
 * record for the output plugin. Edits go through an undo step into applyProperty, and a new file
 * goes on to loadFile, which updates the shared size count, swaps the cache entry and checks
 * whether the file can be played. The cache entry supplies the length, from which the end time
 * follows, while the player is a separate object made at first need. Player reports come back
 * through the slots at the end, which retry a load or tell the user.
 */
#include "audiooutput.h"

#include "audio/audiocache.h"
#include "audio/audiocacheentry.h"
#include "audio/audiofileutil.h"
#include "audio/audiosourcecheck.h"
#include "audio/mediaaudioplayer.h"
#include "controller/controller.h"
#include "controller/pluginloader.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/showlimits.h"
#include "project/timeline.h"
#include "undo/undorecorder.h"
#include "undo/undoscope.h"

#include <QFileInfo>
#include <QMetaEnum>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vxoutputplugininterface/audiooutput.h>

#include <algorithm>
#include <limits>

// Readers of debugLog.txt know the audio output's lines by the source name "output".
#define OUTPUT_LOG() QMessageLogger("output", __LINE__, Q_FUNC_INFO).debug().noquote().nospace()

namespace {

// Finds the name through Qt's meta-object, so enumName must be spelled as QMediaPlayer declares
// it. A value without a name is logged as its number.
template<typename Enum>
QString playerEnumName(const char *enumName, Enum value)
{
    const QMetaObject &meta = QMediaPlayer::staticMetaObject;
    const QMetaEnum metaEnum = meta.enumerator(meta.indexOfEnumerator(enumName));
    const char *key = metaEnum.valueToKey(int(value));
    return QStringLiteral("QMediaPlayer::")
           + (key ? QString::fromLatin1(key) : QString::number(int(value)));
}

// Holds a 64 bit result at the nearest int: 3000000000 becomes 2147483647 instead of wrapping to a
// negative time.
int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value,
                                  std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

} // namespace

AudioOutput::AudioOutput(
        const QString &name, int index, Pinout *pinout, bool isNew, QObject *parent)
    : Output(name, AUDIO, index, pinout, isNew, parent)
{
    // The total covers the files of other outputs too, so the space error here can come or go
    // without a change to this track.
    connect(AudioFileUtil::instance(),
            &AudioFileUtil::totalSizeChanged,
            this,
            &AudioOutput::onTotalAudioSizeChanged);
}

AudioOutput::~AudioOutput()
{
    // Gives back what loadFile took: the file's place in the size count and the reference to the
    // cache entry. The player needs no line here, being a child of this object.
    AudioFileUtil::instance()->removeFile(m_file);
    if (m_cacheEntry)
        AudioCache::instance()->releaseEntry(m_cacheEntry);
}

AudioPlayer *AudioOutput::player()
{
    // Controller-side outputs and loaded projects get no player until something plays.
    if (!m_player)
        setPlayer(new MediaAudioPlayer());
    return m_player;
}

// Takes ownership of player and deletes the one before. Passing the current player must do
// nothing, since it would otherwise be deleted and then used.
void AudioOutput::setPlayer(AudioPlayer *player)
{
    if (!player || player == m_player)
        return;
    delete m_player;
    m_player = player;
    player->setParent(this);
    connect(player, &AudioPlayer::mediaStatusChanged, this, &AudioOutput::onMediaStateChanged);
    connect(player, &AudioPlayer::stateChanged, this, &AudioOutput::onPlayerStateChanged);
    connect(player, &AudioPlayer::error, this, &AudioOutput::onMediaPlayerError);
    // A player made late has missed the earlier changes, so it is given the present volume and
    // file here. A refused file is held back, as in loadFile.
    player->setVolume(m_volume);
    if (!m_file.isEmpty() && !m_fileRefused)
        player->setMedia(QUrl::fromLocalFile(m_file));
}

void AudioOutput::setFile(const QString &file)
{
    const UndoScope step(tr("Audio File"));
    // The old path must be recorded before applyProperty replaces m_file. The other setters keep
    // the same order.
    step.recorder()->recordProperty(this, PropertyId::AudioFile, m_file, file);
    applyProperty(PropertyId::AudioFile, file);
}

// Writes a value without recording an undo step. The times and the volume share the outputChanged
// at the end; a file returns early because loadFile sends that signal itself.
void AudioOutput::applyProperty(PropertyId id, const QVariant &value)
{
    switch (id) {
    case PropertyId::AudioFile:
        loadFile(value.toString());
        return;
    case PropertyId::AudioStartTime:
        m_startTime = value.toInt();
        emit startTimeChanged(m_startTime);
        break;
    case PropertyId::AudioEndTime:
        m_endTime = value.toInt();
        emit endTimeChanged(m_endTime);
        break;
    case PropertyId::AudioVolume:
        m_volume = value.toInt();
        // With no player yet, the stored volume is enough: setPlayer passes it on later.
        if (m_player)
            m_player->setVolume(m_volume);
        emit volumeChanged(m_volume);
        break;
    default:
        Output::applyProperty(id, value);
        return;
    }
    emit outputChanged();
}

// Replaces the file in every place that tracks it. The size count and the cache are updated even
// for a file that is then refused, so the destructor and the next load can give both back without
// asking whether it was playable.
void AudioOutput::loadFile(const QString &file)
{
    m_loadAttempts = 0;
    // The attempts of the previous file say nothing about this one.
    errorHolder()->clearError(ErrorHolder::FAILED_TO_LOAD_AUDIO);

    AudioFileUtil *files = AudioFileUtil::instance();
    // Compared after the swap to learn whether the total moved. If it did not, no change signal
    // can be expected, and the space check is run by hand.
    const int totalBefore = files->totalSize();
    files->removeFile(m_file);
    m_file = file;
    files->addFile(file);
    // A file already in use elsewhere leaves the total alone; this output must still agree with
    // the others about the space.
    if (files->totalSize() == totalBefore)
        onTotalAudioSizeChanged(files->totalSize());
    emit fileChanged(file);
    // The path is saved and deployed: another file of the same length changes nothing else.
    emit outputChanged();

    AudioCache *cache = AudioCache::instance();
    // The new reference is taken first, so that writing the same path again keeps its decoded
    // form instead of decoding the file anew.
    AudioCacheEntry *entry = cache->getEntry(file);
    if (m_cacheEntry) {
        // The old entry may still be decoding for another output. Were it left connected, its
        // audioLoaded would run the slot here for a file this track no longer uses.
        disconnect(m_cacheEntry, nullptr, this, nullptr);
        cache->releaseEntry(m_cacheEntry);
    }
    m_cacheEntry = entry;
    // An entry that is already decoded will not announce it again, so the slot is called directly;
    // otherwise the end time waits for the signal.
    if (entry->isLoaded())
        onAudioCacheEntryLoaded();
    else
        connect(entry, &AudioCacheEntry::audioLoaded, this, &AudioOutput::onAudioCacheEntryLoaded);

    const QString problem = AudioSourceCheck::problem(file);
    // Remembered so that setPlayer, which may run much later, does not hand the refused file to a
    // new player.
    m_fileRefused = !problem.isEmpty();
    if (m_fileRefused) {
        OUTPUT_LOG() << "Not playing " << file << ": " << problem;
        errorHolder()->addError(ErrorHolder::FAILED_TO_LOAD_AUDIO,
                                tr("Unable to play the audio file %1").arg(file));
        // Empties an existing player, which would otherwise keep the previous file and play it
        // under the new name.
        if (m_player)
            m_player->setMedia(QUrl());
        return;
    }
    // Loading makes no player: a media player opens the sound system, which may not be there
    // (a deployment from the command line) and has crashed in it. The first play makes one.
    if (m_player)
        m_player->setMedia(QUrl::fromLocalFile(file));
}

void AudioOutput::setStartTime(int startTime)
{
    const UndoScope step(tr("Audio Range"));
    step.recorder()->recordProperty(this, PropertyId::AudioStartTime, m_startTime, startTime);
    applyProperty(PropertyId::AudioStartTime, startTime);
}

void AudioOutput::setEndTime(int endTime)
{
    // Leaves before the UndoScope, so writing the same end again adds no step.
    if (endTime == m_endTime)
        return;
    const UndoScope step(tr("Audio Range"));
    step.recorder()->recordProperty(this, PropertyId::AudioEndTime, m_endTime, endTime);
    applyProperty(PropertyId::AudioEndTime, endTime);
}

int AudioOutput::duration() const
{
    // Subtracted in 64 bits, as two ints far apart can overflow. An end before the start gives a
    // negative length.
    return clampToInt(qint64(m_endTime) - m_startTime);
}

void AudioOutput::setVolume(int volume)
{
    const UndoScope step(tr("Volume"));
    step.recorder()->recordProperty(this, PropertyId::AudioVolume, m_volume, volume);
    applyProperty(PropertyId::AudioVolume, volume);
}

// Filename must stay ahead of the times. Reading it can set the end at once from a cached length,
// and the stored times that follow then replace that value.
void AudioOutput::writeXml(QXmlStreamWriter &writer, bool)
{
    Output::writeXml(writer, false);
    ProjectFile::writeTextElement(writer, QStringLiteral("Filename"), m_file);
    writer.writeTextElement(QStringLiteral("Volume"), QString::number(m_volume));
    writer.writeTextElement(QStringLiteral("StartTime"), QString::number(m_startTime));
    writer.writeTextElement(QStringLiteral("EndTime"), QString::number(m_endTime));
    // Closes an element that was not started in this method: the base call has to leave it open.
    writer.writeEndElement();
}

// Expects the reader to be inside the Output element and stops at its end tag or at the end of the
// input. Elements with other names are passed over. The volume and the times go straight into
// their fields without signals; only the file takes the full path through applyProperty.
void AudioOutput::readXml(QXmlStreamReader &reader, bool)
{
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("Output"))
            break;
        if (!reader.isStartElement())
            continue;
        const QString name = reader.name().toString();
        if (name != QLatin1String("Filename") && name != QLatin1String("Volume")
            && name != QLatin1String("StartTime") && name != QLatin1String("EndTime"))
            continue;
        reader.readNext();
        // An empty element has no text to read, so the field keeps the value it had.
        if (!reader.isCharacters())
            continue;
        const QString text = ProjectFile::ownedText(reader.text());
        if (name == QLatin1String("Filename")) {
            applyProperty(PropertyId::AudioFile, text);
        } else if (name == QLatin1String("Volume")) {
            m_volume = text.toInt();
            // The preview must sound at the stored volume too.
            if (m_player)
                m_player->setVolume(m_volume);
        } else if (name == QLatin1String("StartTime")) {
            m_startTime = text.toInt();
        } else {
            // Text that is not a number becomes 0, as with the volume and the start.
            m_endTime = text.toInt();
        }
    }
}

// The range includes its start but not its end: from 1000 to 5000, a call at 5000 already stops
// the sound. Outside the range no player is created, so a track that is never reached never opens
// the sound system.
void AudioOutput::playAt(int timeMs)
{
    if (timeMs >= m_endTime || timeMs < m_startTime) {
        if (m_player)
            m_player->stop();
        setActive(false);
        return;
    }
    AudioPlayer *audio = player();
    const QMediaPlayer::State state = audio->state();
    if (state != QMediaPlayer::PausedState && timeMs != m_startTime) {
        if (state == QMediaPlayer::PlayingState) {
            // A player that lags behind, or runs ahead a little, is left alone: seeking it on
            // every tick would stutter.
            if (audio->position() - timeMs > maxLead)
                audio->setPosition(timeMs);
            return;
        }
        audio->setPosition(timeMs);
    }
    // Told once until the next stop: the preview goes on, silent.
    if (!m_toldNoSound && !audio->hasSoundOutput()) {
        m_toldNoSound = true;
        emit Project::instance()->soundUnavailable(
                tr("No sound output: %1 cannot be heard in this preview")
                        .arg(QFileInfo(m_file).fileName()));
    }
    audio->play();
    setActive(true);
}

void AudioOutput::pause()
{
    setActive(false);
    if (m_player && m_player->state() == QMediaPlayer::PlayingState)
        m_player->pause();
}

void AudioOutput::stop()
{
    // Lets the next preview report missing sound output once more.
    m_toldNoSound = false;
    setActive(false);
    if (m_player)
        m_player->stop();
}

// Returns a new record that nothing here keeps, so it is the caller's to free. A track whose start
// and end are equal has nothing to play and gives null.
VxOutputPluginInterface::Output *AudioOutput::toPluginOutput() const
{
    if (m_startTime == m_endTime)
        return nullptr;
    int end = m_endTime;
    // Sound past the end of the timeline is cut off in the record only; m_endTime keeps its value.
    if (const auto *timeline = qobject_cast<const Timeline *>(parent()))
        end = std::min(end, timeline->rightRange());
    auto *record = new VxOutputPluginInterface::AudioOutput(uint8_t(index()));
    const QByteArray path = m_file.toUtf8();
    // Copied with its length in bytes, which for UTF-8 can be more than the number of characters.
    record->file.assign(path.constData(), size_t(path.size()));
    // Whole division rounds down to the slice in which the time falls.
    record->startSlice = uint16_t(m_startTime / ShowLimits::SliceMs);
    record->endSlice = uint16_t(end / ShowLimits::SliceMs);
    record->volume = uint8_t(m_volume);
    return record;
}

void AudioOutput::onMediaStateChanged(QMediaPlayer::MediaStatus status)
{
    // Logs a status only when it differs from the last one, so repeated reports do not fill the
    // log.
    if (int(status) != m_loggedStatus) {
        m_loggedStatus = int(status);
        OUTPUT_LOG() << "Audio Status: " << playerEnumName("MediaStatus", status);
    }
    if (status == QMediaPlayer::InvalidMedia) {
        ++m_loadAttempts;
        // With a limit of 3, the first and second failures load the file again and the third adds
        // the error. Later failures only count on, so the error is added once until a successful
        // load or a new file resets the counter.
        if (m_loadAttempts < maxLoadAttempts) {
            OUTPUT_LOG() << "Trying to load " << m_file << " Attempt: " << m_loadAttempts;
            // Not from inside the player's own report: the GStreamer player then never reports
            // the outcome of the new load.
            QMetaObject::invokeMethod(
                    this,
                    [this, file = m_file] {
                        // By the time this runs the user may have picked another file, and a retry
                        // of the old one would replace it in the player.
                        if (file == m_file && m_player)
                            m_player->setMedia(QUrl::fromLocalFile(file));
                    },
                    Qt::QueuedConnection);
        } else if (m_loadAttempts == maxLoadAttempts) {
            // Otherwise the track would stay silent without the user knowing why.
            errorHolder()->addError(ErrorHolder::FAILED_TO_LOAD_AUDIO,
                                    tr("Unable to play the audio file %1").arg(m_file));
        }
    } else if (status == QMediaPlayer::LoadedMedia) {
        // Success restores the full number of attempts and withdraws the errors of earlier ones.
        m_loadAttempts = 0;
        errorHolder()->clearError(ErrorHolder::FAILED_TO_LOAD_AUDIO);
        errorHolder()->clearError(ErrorHolder::UNABLE_TO_OPEN);
    }
}

void AudioOutput::onPlayerStateChanged(QMediaPlayer::State state)
{
    setActive(state != QMediaPlayer::StoppedState);
}

// NoError is logged but not shown to the user. The name and the reason are filled in by one arg
// call, so a file name that itself contains "%2" is not taken for a placeholder.
void AudioOutput::onMediaPlayerError(QMediaPlayer::Error error)
{
    const QString reason = m_player ? m_player->errorString() : QString();
    OUTPUT_LOG() << "Audio Player error: " << playerEnumName("Error", error) << ' ' << reason;
    // A preview without its sound (no sound server, say) must not look like a working one.
    if (error != QMediaPlayer::NoError)
        emit Project::instance()->soundUnavailable(
                tr("The sound of %1 cannot play: %2")
                        .arg(QFileInfo(m_file).fileName(),
                             reason.isEmpty() ? tr("the player gave no reason") : reason));
}

// Runs from loadFile when the entry is ready, or later from its signal. It makes the range as long
// as the file: a start of 2000 and a length of 5000 give an end of 7000. The end is written
// directly, with no undo step of its own.
void AudioOutput::onAudioCacheEntryLoaded()
{
    if (!m_cacheEntry || !m_cacheEntry->isLoaded())
        return;
    // An empty path is loaded at once and has no length.
    const int d = std::max(0, m_cacheEntry->duration());
    OUTPUT_LOG() << "Audio in the cache. Using duration: " << d;
    const int end = clampToInt(qint64(m_startTime) + d);
    // An unchanged end sends no outputChanged, while durationChanged below is sent either way.
    if (m_endTime != end) {
        m_endTime = end;
        emit endTimeChanged(end);
        emit outputChanged();
    }
    emit durationChanged(d);
}

// Sets or clears the space error from the combined size, not from this file alone. It is reached
// by the signal and by the direct call in loadFile, and files that fill the space exactly still
// fit.
void AudioOutput::onTotalAudioSizeChanged(int size)
{
    const Controller *controller = PluginLoader::instance()->selected();
    // Without a controller there is no space to exceed.
    if (controller && qint64(size) > qint64(controller->audioSize())) {
        errorHolder()->addError(ErrorHolder::AUDIO_FILE_TOO_LARGE,
                                QStringLiteral(
                                        "Combined audio files larger than controller space."));
    } else {
        errorHolder()->clearError(ErrorHolder::AUDIO_FILE_TOO_LARGE);
    }
}
