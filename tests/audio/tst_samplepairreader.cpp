/*
 * Checks that SamplePairReader thins PCM audio to about one left/right pair per millisecond and
 * turns samples of many formats into floats from -1.0 to 1.0. A synthetic ramp carries the frame
 * number in its sample values, so a kept pair reveals which stream frame it came from. rampBuffer
 * makes the bytes, the reader turns them into pairs, and rampValue gives the expected float for
 * the same frame and channel. A slot with a _data partner runs once per row of that table. Readers
 * are made anew in each run, because one reader carries its position from buffer to buffer.
 */
#include "audio/samplepairreader.h"

#include <QAudioBuffer>
#include <QAudioFormat>
#include <QtEndian>
#include <QtTest>

namespace {

QAudioFormat pcmFormat(int rate,
                       int channels,
                       QAudioFormat::SampleType type = QAudioFormat::SignedInt,
                       int size = 16,
                       QAudioFormat::Endian order = QAudioFormat::LittleEndian)
{
    QAudioFormat format;
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleType(type);
    format.setSampleSize(size);
    format.setByteOrder(order);
    return format;
}

// 16-bit frames whose channel c of stream frame f holds (f % 1000) * 16 * (c odd ? -1 : 1).
QAudioBuffer rampBuffer(int rate, int channels, int firstFrame, int frames)
{
    QByteArray data;
    for (int f = firstFrame; f < firstFrame + frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            // The largest magnitude is 999 * 16 = 15984, so the product fits qint16. The
            // conversion to little-endian matches the byte order pcmFormat declares by default,
            // whatever the host's order.
            const qint16 value = qToLittleEndian(qint16((f % 1000) * 16 * (c % 2 ? -1 : 1)));
            data.append(reinterpret_cast<const char *>(&value), sizeof value);
        }
    }
    return QAudioBuffer(data, pcmFormat(rate, channels));
}

float rampValue(int frame, int channel)
{
    // Must mirror the formula in rampBuffer: frame 1144 on channel 1 gives 144 * 16 * -1 / 32768 =
    // -0.0703125. Dividing by a power of two loses nothing in a float, so no rounding enters the
    // comparison.
    return (frame % 1000) * 16 * (channel % 2 ? -1 : 1) / 32768.0f;
}

} // namespace

class TestSamplePairReader : public QObject
{
    Q_OBJECT

private slots:
    void step_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("step");
        QTest::newRow("44.1 kHz") << 44100 << 44;
        QTest::newRow("48 kHz") << 48000 << 48;
        QTest::newRow("8 kHz") << 8000 << 8;
        QTest::newRow("1 kHz") << 1000 << 1;
        // Whole-number division of 800 by 1000 gives 0, but a step of 0 could never advance, so 1
        // is the least step expected.
        QTest::newRow("800 Hz: every frame") << 800 << 1;
        QTest::newRow("unknown rate") << 0 << 1;
    }
    void step()
    {
        QFETCH(int, rate);
        QFETCH(int, step);
        QCOMPARE(SamplePairReader::step(rate), step);
    }

    void pairsPerBuffer_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("pairs");
        // Frames 0, 44, 88 up to 26 * 44 = 1144 are kept, which makes 27 pairs: a started step at
        // the end of the buffer counts.
        QTest::newRow("44.1 kHz stereo, 1152 frames") << 44100 << 2 << 1152 << 27;
        QTest::newRow("44.1 kHz mono, 1152 frames") << 44100 << 1 << 1152 << 27;
        QTest::newRow("48 kHz stereo, 4800 frames") << 48000 << 2 << 4800 << 100;
        QTest::newRow("48 kHz mono, 4800 frames") << 48000 << 1 << 4800 << 100;
        QTest::newRow("48 kHz stereo, 1152 frames") << 48000 << 2 << 1152 << 24;
        QTest::newRow("44.1 kHz stereo, 1 frame") << 44100 << 2 << 1 << 1;
        QTest::newRow("800 Hz mono: one pair per frame") << 800 << 1 << 800 << 800;
        QTest::newRow("empty buffer") << 44100 << 2 << 0 << 0;
    }
    void pairsPerBuffer()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, frames);
        QFETCH(int, pairs);
        SamplePairReader reader;
        QVector<SamplePair> out;
        // read returns the frames it consumed, not the pairs it appended: 1152 against 27 pairs in
        // the first row.
        QCOMPARE(reader.read(rampBuffer(rate, channels, 0, frames), out), frames);
        QCOMPARE(out.size(), pairs);
        const int step = SamplePairReader::step(rate);
        for (int k = 0; k < out.size(); ++k) {
            QCOMPARE(out[k].left, rampValue(k * step, 0));
            QCOMPARE(out[k].right, channels == 2 ? rampValue(k * step, 1) : 0.0f);
        }
    }

    // The decoder's buffer sizes must not change which frames are kept.
    void framesCountAcrossBuffers_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<QVector<int>>("bufferFrames");
        // The first buffer gives frames 0 and 44; the next kept one is stream frame 88, at index
        // 41 of the second buffer. In all, 3503 frames give 80 pairs.
        QTest::newRow("mp3 frames at 44.1 kHz") << 44100 << QVector<int>{47, 1152, 1152, 1152};
        QTest::newRow("ten 1152-frame buffers") << 44100 << QVector<int>(10, 1152);
        QTest::newRow("2048-frame buffers at 48 kHz") << 48000 << QVector<int>(5, 2048);
        // Only frames 0, 44 and 88 are kept; a reader starting over with each buffer would give
        // 100 pairs.
        QTest::newRow("single frames") << 44100 << QVector<int>(100, 1);
        QTest::newRow("empty buffer in between") << 48000 << QVector<int>{100, 0, 100};
    }
    void framesCountAcrossBuffers()
    {
        QFETCH(int, rate);
        QFETCH(QVector<int>, bufferFrames);
        SamplePairReader reader;
        QVector<SamplePair> out;
        int total = 0;
        for (int frames : bufferFrames) {
            // total is the stream position of the buffer's first frame, so the ramp runs on
            // unbroken across buffers. read appends to out, which is why the pairs of the whole
            // stream can be checked at the end.
            reader.read(rampBuffer(rate, 2, total, frames), out);
            total += frames;
        }
        const int step = SamplePairReader::step(rate);
        // Division rounded up, since frame 0 is kept: 200 frames at step 48 give (200 + 47) / 48 =
        // 5 pairs.
        QCOMPARE(out.size(), (total + step - 1) / step);
        for (int k = 0; k < out.size(); ++k) {
            QCOMPARE(out[k].left, rampValue(k * step, 0));
            QCOMPARE(out[k].right, rampValue(k * step, 1));
        }
    }

    void moreThanTwoChannelsKeepTheFirst()
    {
        SamplePairReader reader;
        QVector<SamplePair> out;
        reader.read(rampBuffer(48000, 3, 0, 480), out);
        QCOMPARE(out.size(), 10);
        for (int k = 0; k < out.size(); ++k) {
            QCOMPARE(out[k].left, rampValue(k * 48, 0));
            // Channel 1 of the ramp is not silent after frame 0, yet right must stay 0.0: three
            // channels are treated like mono.
            QCOMPARE(out[k].right, 0.0f);
        }
    }

    void sampleFormats_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("order");
        // The explicit lengths in the rows matter: many samples contain zero bytes, at which a
        // plain C string would end.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<float>("value");
        const int le = QAudioFormat::LittleEndian;
        const int be = QAudioFormat::BigEndian;
        const int s = QAudioFormat::SignedInt;
        const int u = QAudioFormat::UnSignedInt;
        const int f = QAudioFormat::Float;
        QTest::newRow("s8") << s << 8 << le << QByteArray("\xc0", 1) << -0.5f;
        QTest::newRow("u8 half") << u << 8 << le << QByteArray("\xc0", 1) << 0.5f;
        QTest::newRow("u8 silence") << u << 8 << le << QByteArray("\x80", 1) << 0.0f;
        QTest::newRow("u8 floor") << u << 8 << le << QByteArray("\x00", 1) << -1.0f;
        QTest::newRow("s16 le") << s << 16 << le << QByteArray("\x00\x40", 2) << 0.5f;
        QTest::newRow("s16 le floor") << s << 16 << le << QByteArray("\x00\x80", 2) << -1.0f;
        QTest::newRow("s16 be") << s << 16 << be << QByteArray("\x40\x00", 2) << 0.5f;
        // Unsigned samples have their silence at mid-range: 0xc000 is 49152, and (49152 - 32768) /
        // 32768 = 0.5.
        QTest::newRow("u16 le") << u << 16 << le << QByteArray("\x00\xc0", 2) << 0.5f;
        QTest::newRow("s24 le") << s << 24 << le << QByteArray("\x00\x00\x40", 3) << 0.5f;
        // The 24-bit value needs its sign extended: 0xc00000 stands for -4194304, and divided by
        // 8388608 that is -0.5.
        QTest::newRow("s24 le negative") << s << 24 << le << QByteArray("\x00\x00\xc0", 3) << -0.5f;
        QTest::newRow("s24 be") << s << 24 << be << QByteArray("\xc0\x00\x00", 3) << -0.5f;
        QTest::newRow("s32 le") << s << 32 << le << QByteArray("\x00\x00\x00\x40", 4) << 0.5f;
        QTest::newRow("u32 le") << u << 32 << le << QByteArray("\x00\x00\x00\xc0", 4) << 0.5f;
        QTest::newRow("f32 le") << f << 32 << le << QByteArray("\x00\x00\x80\x3e", 4) << 0.25f;
        QTest::newRow("f32 be") << f << 32 << be << QByteArray("\x3e\x80\x00\x00", 4) << 0.25f;
        QTest::newRow("f64 le") << f << 64 << le
                                << QByteArray("\x00\x00\x00\x00\x00\x00\xe8\xbf", 8) << -0.75f;
    }
    void sampleFormats()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(int, order);
        QFETCH(QByteArray, bytes);
        QFETCH(float, value);
        const QAudioFormat format = pcmFormat(1000,
                                              1,
                                              QAudioFormat::SampleType(type),
                                              size,
                                              QAudioFormat::Endian(order));
        QVERIFY(SamplePairReader::canRead(format));
        QCOMPARE(SamplePairReader::sampleAt(bytes.constData(), format), value);

        // The same bytes as a one-frame buffer.
        SamplePairReader reader;
        QVector<SamplePair> out;
        reader.read(QAudioBuffer(bytes, format), out);
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].left, value);
    }

    void unreadableFormatsGiveNoPairs_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("channels");
        QTest::newRow("unknown type") << int(QAudioFormat::Unknown) << 16 << 2;
        QTest::newRow("12-bit integers") << int(QAudioFormat::SignedInt) << 12 << 2;
        // 16 bits is a readable size for integers but not for floats, so type and size have to be
        // judged together.
        QTest::newRow("16-bit floats") << int(QAudioFormat::Float) << 16 << 2;
        QTest::newRow("no channels") << int(QAudioFormat::SignedInt) << 16 << 0;
    }
    void unreadableFormatsGiveNoPairs()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(int, channels);
        const QAudioFormat format = pcmFormat(48000,
                                              channels,
                                              QAudioFormat::SampleType(type),
                                              size);
        QVERIFY(!SamplePairReader::canRead(format));
        SamplePairReader reader;
        QVector<SamplePair> out;
        QCOMPARE(reader.read(QAudioBuffer(QByteArray(4800, '\x10'), format), out), 0);
        QVERIFY(out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSamplePairReader)
#include "tst_samplepairreader.moc"
