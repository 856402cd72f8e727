/*
 * Paints an AudioWaveform straight into an image, without a window, and measures where its lines
 * end up. The files are built so that one pair lasts one millisecond and values stay constant over
 * ten pairs, which gives flat stretches whose height can be calculated. show() loads a file and
 * sets the scale, paint() returns the image, and centre() and anyWeight() read the line of one
 * channel from it by colour. Items are local to their test, so cleanup can demand that each has
 * given its cache entry back.
 */
#include "audio/audiocache.h"
#include "audio/audiocacheentry.h"
#include "audio/audiowaveform.h"
#include "wavfile.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Pairs 0-9, 10-19, 20-29 and 30-39 hold one value each.
const QVector<float> stepsLeft{0.0f, 1.0f, -1.0f, 0.5f};
// Differs from the left channel in the second and third step, so that mixed-up channels move a
// line to a wrong height.
const QVector<float> stepsRight{0.0f, -0.5f, 0.5f, 0.0f};

// Takes one vector per channel and keeps their order, so {0, 1} becomes ten zeros followed by ten
// ones. The four steps thus make 40 pairs.
QVector<QVector<float>> everyPairHeldTenTimes(const QVector<QVector<float>> &channels)
{
    QVector<QVector<float>> pairs;
    for (const QVector<float> &values : channels) {
        QVector<float> repeated;
        for (float value : values)
            repeated << QVector<float>(10, value);
        pairs.append(repeated);
    }
    return pairs;
}

// How much of the left (red) or right (blue) line covers a pixel painted over white.
int leftWeight(QRgb pixel)
{
    // White has blue 255 and gives 0, pure red has blue 0 and gives 255, and a half covered pixel
    // lies between. Black would count as full cover for both channels, so this is meaningful only
    // where the item has erased its background to white.
    return 255 - qBlue(pixel);
}
int rightWeight(QRgb pixel)
{
    return 255 - qRed(pixel);
}

// The vertical centre of a line in column x, -1 when nothing of it is there.
double centre(const QImage &image, int x, int (*weight)(QRgb))
{
    // Averages the rows by their cover, using the middle of each pixel. A line that fills rows 49
    // and 50 equally gives (49.5 + 50.5) / 2 = 50, so antialiasing does not shift the result.
    double sum = 0;
    double weighted = 0;
    for (int y = 0; y < image.height(); ++y) {
        const int w = weight(image.pixel(x, y));
        sum += w;
        weighted += w * (y + 0.5);
    }
    return sum > 0 ? weighted / sum : -1.0;
}

// Looks from fromX to the right edge of the image; 0 searches all of it.
bool anyWeight(const QImage &image, int fromX, int (*weight)(QRgb))
{
    for (int x = fromX; x < image.width(); ++x) {
        if (centre(image, x, weight) >= 0)
            return true;
    }
    return false;
}

} // namespace

class TestAudioWaveform : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_stereo;
    QString m_mono;
    QString m_alternating;

    // Black marks what the item never touched and white what it erased, since white is the
    // background given to the painter. Tests rely on this to tell an erased area from an untouched
    // one.
    static QImage paint(AudioWaveform &item, QSize size = QSize(200, 100))
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setBackground(Qt::white);
        item.paint(&painter);
        return image;
    }

    // An item showing path, loaded and drawn at timeScale 2: pair k at x = 2k.
    static void show(AudioWaveform &item, const QString &path)
    {
        // The end time of 1000 lies beyond the samples of every test file, so the whole file is
        // visible unless a test narrows the range afterwards.
        item.setSize(QSizeF(200, 100));
        item.setTimeScale(2);
        item.setResolution(50);
        item.setStartTime(0);
        item.setEndTime(1000);
        item.setAudioPath(path);
        // Guards the dereference in the wait below. A failure returns only from this helper, not
        // from the test that called it.
        QVERIFY(item.cacheEntry());
        QTRY_VERIFY_WITH_TIMEOUT(item.cacheEntry()->isLoaded(), 20000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_stereo = m_dir.filePath(QStringLiteral("stereo.wav"));
        m_mono = m_dir.filePath(QStringLiteral("mono.wav"));
        m_alternating = m_dir.filePath(QStringLiteral("alternating.wav"));
        QVector<float> alternating;
        // Pairs 0, 10, 20 and so on are 0.5 and the nine after each are -0.5. Skipping pairs in
        // steps of ten would show only 0.5, at a clearly different height.
        for (int k = 0; k < 100; ++k)
            alternating.append(k % 10 == 0 ? 0.5f : -0.5f);
        // At 48 kHz one pair is 48 frames.
        QVERIFY(WavFile::write(m_stereo,
                               48000,
                               2,
                               WavFile::Float32,
                               WavFile::blocks(everyPairHeldTenTimes({stepsLeft, stepsRight}),
                                               48)));
        QVERIFY(WavFile::write(m_mono,
                               48000,
                               1,
                               WavFile::Float32,
                               WavFile::blocks(everyPairHeldTenTimes({stepsLeft}), 48)));
        QVERIFY(WavFile::write(m_alternating,
                               48000,
                               2,
                               WavFile::Float32,
                               WavFile::blocks({alternating, alternating}, 48)));
    }
    // Runs after the test's items are destroyed, so a leftover entry means that an item kept its
    // reference.
    void cleanup() { QCOMPARE(AudioCache::instance()->entryCount(), 0); }

    void defaults()
    {
        AudioWaveform item;
        QCOMPARE(item.audioPath(), QString());
        // leftWeight and rightWeight depend on these two default colours, as no painting test sets
        // others.
        QCOMPARE(item.leftColor(), QColor(Qt::red));
        QCOMPARE(item.rightColor(), QColor(Qt::blue));
        QCOMPARE(item.timeScale(), 1.0);
        QCOMPARE(item.resolution(), 50);
        QCOMPARE(item.startTime(), 0);
        QCOMPARE(item.endTime(), 0);
        QCOMPARE(item.cacheEntry(), nullptr);
    }

    void propertyWrites_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored");
        // An empty signature means that no signal is expected. SIGNAL() text is stored because
        // that is the form QSignalSpy takes by name.
        QTest::addColumn<QByteArray>("signal");
        QTest::newRow("timeScale")
                << QByteArray("timeScale") << QVariant(2.5) << QVariant(2.5) << QByteArray();
        QTest::newRow("timeScale 0 is stored as 1")
                << QByteArray("timeScale") << QVariant(0.0) << QVariant(1.0) << QByteArray();
        QTest::newRow("resolution")
                << QByteArray("resolution") << QVariant(500) << QVariant(500) << QByteArray();
        // The value written is the default, yet one signal is expected: the setter reports each
        // write, not just a change. The leftColor row checks the same for a colour.
        QTest::newRow("startTime") << QByteArray("startTime") << QVariant(0) << QVariant(0)
                                   << QByteArray(SIGNAL(startTimeChanged()));
        QTest::newRow("endTime") << QByteArray("endTime") << QVariant(4000) << QVariant(4000)
                                 << QByteArray(SIGNAL(endTimeChanged()));
        QTest::newRow("leftColor, unchanged")
                << QByteArray("leftColor") << QVariant(QColor(Qt::red)) << QVariant(QColor(Qt::red))
                << QByteArray(SIGNAL(leftColorChanged(QColor)));
        QTest::newRow("rightColor")
                << QByteArray("rightColor") << QVariant(QColor(Qt::green))
                << QVariant(QColor(Qt::green)) << QByteArray(SIGNAL(rightColorChanged(QColor)));
    }
    void propertyWrites()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        QFETCH(QByteArray, signal);
        AudioWaveform item;
        QSignalSpy timeScale(&item, &AudioWaveform::timeScaleChanged);
        QSignalSpy resolution(&item, &AudioWaveform::resolutionChanged);
        std::unique_ptr<QSignalSpy> written;
        if (!signal.isEmpty())
            written = std::make_unique<QSignalSpy>(&item, signal.constData());
        // setProperty returns false for an undeclared name, so a misspelt property cannot pass
        // unnoticed as a dynamic one.
        QVERIFY(item.setProperty(property, value));
        QCOMPARE(item.property(property), stored);
        if (written) {
            QCOMPARE(written->count(), 1);
            // The time signals carry no argument and give an empty list, while the colour signals
            // carry the new colour, which has to equal the stored one.
            if (!written->at(0).isEmpty())
                QCOMPARE(written->at(0).at(0), stored);
        }
        // Checked for every row, so writing timeScale or resolution must not emit their own change
        // signals either.
        QCOMPARE(timeScale.count(), 0);
        QCOMPARE(resolution.count(), 0);
    }

    // With two channels each gets half of the height of 100, centred at y 25 and y 75, and
    // positive values go down. The left height is 25 + 25 * value, so 0.5 gives 37.5, and the
    // right one is 75 + 25 * value, so -0.5 gives 62.5.
    void stereoBands()
    {
        AudioWaveform item;
        show(item, m_stereo);
        QCOMPARE(item.audioPath(), m_stereo);
        const QImage image = paint(item);
        // Pairs 0-9 lie at x 0-18, 10-19 at x 20-38 and so on; columns 9, 29, 49, 69 are flat.
        const QVector<double> left{25, 50, 0.5, 37.5};
        const QVector<double> right{75, 62.5, 87.5, 75};
        for (int i = 0; i < 4; ++i) {
            // Column 9 + 20 * i lies between the fifth and sixth pair of step i, away from the
            // slopes at x 18-20, 38-40 and 58-60. The tolerance of 0.6 leaves room for the half
            // row by which a line may be placed.
            QVERIFY2(qAbs(centre(image, 9 + 20 * i, leftWeight) - left[i]) <= 0.6,
                     qPrintable(QString::number(centre(image, 9 + 20 * i, leftWeight))));
            QVERIFY2(qAbs(centre(image, 9 + 20 * i, rightWeight) - right[i]) <= 0.6,
                     qPrintable(QString::number(centre(image, 9 + 20 * i, rightWeight))));
        }
        // The last pair is at x 78: nothing after it.
        QVERIFY(!anyWeight(image, 81, leftWeight));
        QVERIFY(!anyWeight(image, 81, rightWeight));
        // The item must erase its whole area and not just the part with samples, or this pixel
        // would still be black.
        QCOMPARE(image.pixel(150, 50), qRgb(255, 255, 255));
    }

    void monoFillsTheHeight()
    {
        AudioWaveform item;
        show(item, m_mono);
        const QImage image = paint(item);
        // A single channel uses 50 + 50 * value: 0.5 gives 75. At 1 and -1 the line sits on the
        // image's edge and is half cut off, leaving 99.5 and 0.5.
        const QVector<double> left{50, 99.5, 0.5, 75};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(centre(image, 9 + 20 * i, leftWeight) - left[i]) <= 0.6,
                     qPrintable(QString::number(centre(image, 9 + 20 * i, leftWeight))));
        // A mono file must not draw a second line, not even a flat one at zero.
        QVERIFY(!anyWeight(image, 0, rightWeight));
    }

    // The expected columns fit x = pair * timeScale * 50 / resolution. For 500 at 10 px that is
    // one column a pair, so the last pair, 99, is at x 99; for 500 at 5 px it is at 49.5.
    void resolutionPicksEveryStepPair_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<double>("timeScale");
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("emptyFrom");
        // Every tenth pair is +0.5 (y 37.5), the others -0.5 (y 12.5). At 500 and 10 px a pair
        // has a column of its own; at 5 px a column holds pairs 40 and 41: the whole band.
        QTest::newRow("500 at 10 px: every pair") << 500 << 10.0 << 45 << 12.5 << 101;
        // Pair 40 reaches y 37.5 and pair 41 y 12.5, so the column is filled between them and its
        // middle is 25. Column 21 holds pairs 42 and 43, both -0.5, and stays a thin line at 12.5.
        QTest::newRow("500 at 5 px: a column's band") << 500 << 5.0 << 20 << 25.0 << 51;
        QTest::newRow("500 at 5 px: a quiet column") << 500 << 5.0 << 21 << 12.5 << 51;
        QTest::newRow("50: every pair") << 50 << 2.0 << 10 << 12.5 << 200;
        // Values under 50 act as 50, zero and negative ones included. Pair 5 is then at x 10 with
        // -0.5, just as in the row for 50.
        QTest::newRow("below 50: every pair") << 0 << 2.0 << 10 << 12.5 << 200;
        QTest::newRow("negative: every pair") << -50 << 2.0 << 10 << 12.5 << 200;
    }
    void resolutionPicksEveryStepPair()
    {
        QFETCH(int, resolution);
        QFETCH(double, timeScale);
        QFETCH(int, column);
        QFETCH(double, y);
        QFETCH(int, emptyFrom);
        AudioWaveform item;
        show(item, m_alternating);
        // Set after loading, so the new values have to take effect in the next painting without
        // the file being loaded again.
        item.setResolution(resolution);
        item.setTimeScale(timeScale);
        const QImage image = paint(item);
        QVERIFY2(qAbs(centre(image, column, leftWeight) - y) <= 0.6,
                 qPrintable(QString::number(centre(image, column, leftWeight))));
        if (emptyFrom < image.width())
            QVERIFY(!anyWeight(image, emptyFrom, leftWeight));
    }

    void visibleRange_data()
    {
        QTest::addColumn<int>("startTime");
        QTest::addColumn<int>("endTime");
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("emptyFrom");
        // The end is not included: pair 19 at x 38 is the last one drawn, and pair 20 would be at
        // x 40.
        QTest::newRow("end inside the samples") << 0 << 20 << 29 << 50.0 << 40;
        // The first visible pair moves to x 0. Column 9 therefore shows pairs 14 and 15 with value
        // 1 at y 50, and the last pair is at (39 - 10) * 2 = 58.
        QTest::newRow("start later") << 10 << 1000 << 9 << 50.0 << 61;
        QTest::newRow("start at end: nothing") << 20 << 20 << -1 << -1.0 << 0;
        QTest::newRow("start after end: nothing") << 30 << 10 << -1 << -1.0 << 0;
        QTest::newRow("start beyond the samples") << 500 << 1000 << -1 << -1.0 << 0;
    }
    void visibleRange()
    {
        QFETCH(int, startTime);
        QFETCH(int, endTime);
        QFETCH(int, column);
        QFETCH(double, y);
        QFETCH(int, emptyFrom);
        AudioWaveform item;
        show(item, m_stereo);
        item.setStartTime(startTime);
        item.setEndTime(endTime);
        const QImage image = paint(item);
        // Rows with column -1 have no line to measure; for them both channels must be absent from
        // column 0 on.
        if (column >= 0)
            QVERIFY2(qAbs(centre(image, column, leftWeight) - y) <= 0.6,
                     qPrintable(QString::number(centre(image, column, leftWeight))));
        QVERIFY(!anyWeight(image, emptyFrom, leftWeight));
        QVERIFY(!anyWeight(image, emptyFrom, rightWeight));
    }

    void nothingToDrawOnlyErases_data()
    {
        QTest::addColumn<bool>("withPath");
        QTest::newRow("no path") << false;
        QTest::newRow("still decoding") << true;
    }
    void nothingToDrawOnlyErases()
    {
        QFETCH(bool, withPath);
        AudioWaveform item;
        item.setSize(QSizeF(200, 100));
        // The default end time is 0, which alone would leave nothing to draw. With a real range
        // the missing samples are the only reason for an empty picture.
        item.setEndTime(1000);
        // Unlike show(), this does not wait, so painting meets an entry that is still being
        // decoded. The item is then destroyed in that state and must give the entry back all the
        // same.
        if (withPath)
            item.setAudioPath(m_stereo);
        const QImage image = paint(item);
        for (int x = 0; x < image.width(); x += 7) {
            for (int y = 0; y < image.height(); y += 7)
                QCOMPARE(image.pixel(x, y), qRgb(255, 255, 255));
        }
    }

    void degenerateSizesDrawNothingWrong_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("zero height") << QSizeF(200, 0);
        QTest::newRow("zero width") << QSizeF(0, 100);
        QTest::newRow("empty") << QSizeF(0, 0);
    }
    void degenerateSizesDrawNothingWrong()
    {
        QFETCH(QSizeF, size);
        AudioWaveform item;
        show(item, m_stereo);
        // The samples are loaded at the normal size first, so the painting has data and only the
        // size is degenerate.
        item.setSize(size);
        const QImage image = paint(item);
        // The image is larger than the item: nothing may land on it.
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                // Even white counts as a fault here, as an item without area has nothing to erase.
                if (image.pixel(x, y) != qRgb(0, 0, 0))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 painted").arg(x).arg(y)));
            }
        }
    }

    void samePathAgainKeepsTheDrawing()
    {
        AudioWaveform item;
        show(item, m_stereo);
        AudioCacheEntry *entry = item.cacheEntry();
        item.setAudioPath(m_stereo);
        QCOMPARE(item.cacheEntry(), entry);
        // Setting the same path must not take a second reference, or destroying the item would
        // leave one behind. The entry also stays loaded, as the missing wait before the next check
        // shows.
        QCOMPARE(entry->refCount(), 1);
        QVERIFY(entry->isLoaded());
        QVERIFY(qAbs(centre(paint(item), 29, leftWeight) - 50) <= 0.6);
    }

    void newPathGivesTheOldOneBack()
    {
        // This reference of the test's own keeps the stereo entry alive after the item lets go of
        // it, so its count can still be read.
        AudioCacheEntry *other = AudioCache::instance()->getEntry(m_stereo);
        {
            AudioWaveform item;
            show(item, m_stereo);
            QCOMPARE(other->refCount(), 2);
            item.setAudioPath(m_mono);
            QCOMPARE(other->refCount(), 1);
            // The stereo entry is kept by the test and the mono one by the item.
            QCOMPARE(AudioCache::instance()->entryCount(), 2);
            QTRY_VERIFY_WITH_TIMEOUT(item.cacheEntry()->isLoaded(), 20000);
            // The stereo file has a blue line and the mono file has none, so its absence shows
            // that the drawing follows the new path.
            QVERIFY(!anyWeight(paint(item), 0, rightWeight));
        }
        // Destruction gave back the mono file.
        QCOMPARE(AudioCache::instance()->entryCount(), 1);
        // Must come last, since other may not be used once its final reference is gone; cleanup
        // then finds the cache empty.
        AudioCache::instance()->releaseEntry(other);
    }
};

// Creates the application object whose event loop lets the QTRY waits see the decoding finish. The
// moc output is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestAudioWaveform)
#include "tst_audiowaveform.moc"
