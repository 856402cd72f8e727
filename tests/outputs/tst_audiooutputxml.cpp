/*
 * Writes audio outputs to XML and reads them back, comparing the text or the restored state. The
 * helpers wrap the written element in an Outputs element and bring a reader to the place where
 * readXml() takes over. One WAV of two seconds, made before the first test, serves the tests that
 * need a real file. After each test the registry is cleared and the cache must be empty, so a test
 * may not leave an entry held beyond its own scope.
 */
#include "audio/audiocache.h"
#include "audio/audiofileutil.h"
#include "audio/heldentry.h"
#include "audio/wavfile.h"
#include "fakeaudioplayer.h"
#include "outputs/audiooutput.h"
#include "project/project.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtTest>

#include <memory>

namespace {

std::unique_ptr<AudioOutput> makeAudio()
{
    auto output = std::make_unique<AudioOutput>(QStringLiteral("Audio"), 0, nullptr, true, nullptr);
    output->setPlayer(new FakeAudioPlayer());
    return output;
}

// The output's element inside an Outputs element, as the timeline writes it.
QString written(AudioOutput &output)
{
    QString text;
    QXmlStreamWriter writer(&text);
    // Formatting puts line breaks and indentation between the elements, so the round trips also
    // lead the reader across white space.
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Outputs"));
    output.writeXml(writer, true);
    // Also closes the Outputs element, which is still open here.
    writer.writeEndDocument();
    return text;
}

// Reads with the reader just inside the Outputs element; the audio reader stops at the end of
// the Output element.
void readInto(AudioOutput &output, const QString &text)
{
    QXmlStreamReader reader(text);
    // The test for the end keeps the loop finite when the text has no Outputs element or is
    // malformed.
    while (!reader.atEnd()
           && !(reader.isStartElement() && reader.name() == QLatin1String("Outputs")))
        reader.readNext();
    output.readXml(reader, true);
}

} // namespace

// The audio output's part of the project file. One process, one cache and registry.
class TestAudioOutputXml : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The umlaut, the spaces, the ampersand and the angle brackets make the name depend on
        // correct encoding and escaping.
        m_file = m_dir.filePath(QStringLiteral("Gr\u00fcft & <Sturm>.wav"));
        QVERIFY(WavFile::write(m_file, 8000, 1, WavFile::Int16, QVector<float>(8000 * 2, 0.25f)));
    }
    void cleanup()
    {
        AudioFileUtil::instance()->clear();
        // The outputs and held entries are locals of the test functions and are gone by now, so a
        // remaining entry means that something kept a reference.
        QCOMPARE(AudioCache::instance()->entryCount(), 0);
    }

    void writesTheFourElementsInOrder()
    {
        auto output = makeAudio();
        output->setFile(m_file);
        output->setStartTime(1000);
        // Lies past the 2000 ms of the file and must still be written as set.
        output->setEndTime(4321);
        output->setVolume(70);
        const QString text = written(*output);
        const QStringList expected{QStringLiteral("<Filename>"),
                                   QStringLiteral("<Volume>70</Volume>"),
                                   QStringLiteral("<StartTime>1000</StartTime>"),
                                   QStringLiteral("<EndTime>4321</EndTime>")};
        // Each search starts at the previous match. An element that is missing or comes too early
        // gives -1, which is below the start position and fails the check.
        int at = 0;
        for (const QString &part : expected) {
            const int found = text.indexOf(part, at);
            QVERIFY2(found >= at, qPrintable(part + QStringLiteral(" in ") + text));
            at = found;
        }
        // XML allows a plain closing angle bracket in text, so both spellings are accepted; the
        // ampersand and the opening bracket must be escaped.
        QVERIFY2(text.contains(QStringLiteral("Gr\u00fcft &amp; &lt;Sturm>.wav"))
                         || text.contains(QStringLiteral("Gr\u00fcft &amp; &lt;Sturm&gt;.wav")),
                 qPrintable(text));
    }

    // A media player opens the sound system; reading a project must not, and the player made
    // for the first play still gets the file and the volume that were read.
    void readingMakesNoPlayer()
    {
        auto source = makeAudio();
        source->setFile(m_file);
        source->setVolume(35);
        const QString text = written(*source);

        // Built directly, because makeAudio() would already give it a player.
        AudioOutput copy(QStringLiteral("Audio"), 0, nullptr, true, nullptr);
        readInto(copy, text);
        QCOMPARE(copy.file(), m_file);
        // Looks through the children instead of calling player(), since asking for the player
        // would make one.
        QVERIFY(copy.findChildren<AudioPlayer *>().isEmpty());
        QVERIFY(copy.findChildren<QMediaPlayer *>().isEmpty());
        copy.stop();
        copy.pause();
        // A position behind the end has nothing to play and so must not make a player either.
        copy.playAt(copy.endTime() + 1000);
        QVERIFY(copy.findChildren<AudioPlayer *>().isEmpty());

        auto *player = new FakeAudioPlayer();
        copy.setPlayer(player);
        // Compares the whole list, so the file must reach the new player exactly once.
        QCOMPARE(player->media, QList<QUrl>{QUrl::fromLocalFile(m_file)});
        QCOMPARE(player->volume, 35);
    }

    void roundTripRestoresFileTimesAndVolume()
    {
        // Decoded already: the reader's times must win over the duration learnt on the way.
        HeldEntry held(AudioCache::instance()->getEntry(m_file));
        QSignalSpy loaded(held.get(), &AudioCacheEntry::audioLoaded);
        // The entry may have finished before the spy was attached, and then no signal would come;
        // hence the look at isLoaded() first.
        QVERIFY(held->isLoaded() || loaded.wait(10000));

        auto source = makeAudio();
        source->setFile(m_file);
        source->setStartTime(1000);
        source->setEndTime(2500);
        source->setVolume(35);
        const QString text = written(*source);

        auto copy = makeAudio();
        // The cast holds because makeAudio() installs a FakeAudioPlayer.
        auto *player = static_cast<FakeAudioPlayer *>(copy->player());
        QSignalSpy files(copy.get(), &AudioOutput::fileChanged);
        QSignalSpy volumes(copy.get(), &AudioOutput::volumeChanged);
        QSignalSpy starts(copy.get(), &AudioOutput::startTimeChanged);
        readInto(*copy, text);
        QCOMPARE(copy->file(), m_file);
        QCOMPARE(copy->startTime(), 1000);
        QCOMPARE(copy->endTime(), 2500);
        QCOMPARE(copy->duration(), 1500);
        QCOMPARE(copy->volume(), 35);
        QCOMPARE(player->volume, 35);
        QCOMPARE(player->media.last(), QUrl::fromLocalFile(m_file));
        // Reading announces the file once but restores volume and start time without their change
        // signals, so a listener can't count on those two after a read.
        QCOMPARE(files.count(), 1);
        QCOMPARE(volumes.count(), 0);
        QCOMPARE(starts.count(), 0);
        // The copy shares the entry that is already decoded instead of getting one of its own.
        QCOMPARE(copy->cacheEntry(), held.get());
        // The two users are source and copy; the entry held by the test does not count as a use.
        QCOMPARE(AudioFileUtil::instance()->useCount(m_file), 2);
    }

    void readerSkipsWhatItCannotUse_data()
    {
        // The last four columns are the state expected after reading into a fresh output. Where a
        // row gives no usable value the starting state shows through: no file, volume 50 and both
        // times 0.
        QTest::addColumn<QString>("children");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("volume");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("empty file name") << "<Filename/><Volume>20</Volume>"
                                         << "" << 20 << 0 << 0;
        // Text that is no number replaces the volume of 50 with 0; it does not leave it alone.
        QTest::newRow("not a number reads as 0") << "<Volume>loud</Volume><StartTime>x</StartTime>"
                                                 << "" << 0 << 0 << 0;
        QTest::newRow("unknown elements are skipped")
                << "<Colour>red</Colour><EndTime>900</EndTime>"
                << "" << 50 << 0 << 900;
        // Here the volume stays 50: the nested 3 is not taken for it, and the reader still finds
        // its way to the start time after it.
        QTest::newRow("an element without text is skipped")
                << "<Volume><Inner>3</Inner></Volume><StartTime>40</StartTime>"
                << "" << 50 << 40 << 0;
        // The row closes the Output element early, and the closing tag of the frame text ends the
        // second one. The volume must stay 10, as 99 belongs to the next output.
        QTest::newRow("nothing after the end of the element")
                << "<Volume>10</Volume></Output><Output><Volume>99</Volume>"
                << "" << 10 << 0 << 0;
    }
    void readerSkipsWhatItCannotUse()
    {
        QFETCH(QString, children);
        QFETCH(QString, file);
        QFETCH(int, volume);
        QFETCH(int, start);
        QFETCH(int, end);
        const QString text = QStringLiteral(
                                     "<?xml version=\"1.0\"?><Outputs><Output Name=\"Audio\" "
                                     "Type=\"Audio\" Index=\"0\">%1</Output></Outputs>")
                                     .arg(children);
        auto output = makeAudio();
        QXmlStreamReader reader(text);
        // Stops on the Output element itself, one step further than readInto(), so readXml() is
        // used from both positions.
        while (!reader.atEnd()
               && !(reader.isStartElement() && reader.name() == QLatin1String("Output")))
            reader.readNext();
        output->readXml(reader, true);
        QCOMPARE(output->file(), file);
        QCOMPARE(output->volume(), volume);
        QCOMPARE(output->startTime(), start);
        QCOMPARE(output->endTime(), end);
    }
};

QTEST_MAIN(TestAudioOutputXml)
#include "tst_audiooutputxml.moc"
