/*
 * Checks that a Pinout takes side and offset from an interface record, falls back to LEFT and 0
 * without one, and signals writes to its active flag.
 */
#include "controller/pinout.h"

#include <vxoutputplugininterface/pinout.h>

#include <QSignalSpy>
#include <QtTest>

class TestPinout : public QObject
{
    Q_OBJECT

private slots:
    void fromRecord_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("offset");
        QTest::newRow("left") << 0 << 0;
        QTest::newRow("top") << 1 << 120;
        QTest::newRow("right") << 2 << -3;
        QTest::newRow("bottom") << 3 << 77;
    }
    void fromRecord()
    {
        QFETCH(int, side);
        QFETCH(int, offset);
        const VxOutputPluginInterface::Pinout record(VxOutputPluginInterface::Pinout::Side(side),
                                                     offset);
        Pinout pinout(&record);
        QCOMPARE(int(pinout.side()), side);
        QCOMPARE(pinout.offset(), offset);
        QVERIFY(!pinout.isActive());
    }

    void withoutRecord()
    {
        // Declared before its child on purpose: locals die in reverse order, so the pinout leaves
        // its parent before the parent would try to delete it.
        QObject parent;
        Pinout pinout(nullptr, &parent);
        QCOMPARE(pinout.side(), Pinout::LEFT);
        QCOMPARE(pinout.offset(), 0);
        QCOMPARE(pinout.parent(), &parent);
        Pinout qmlMade;
        QCOMPARE(qmlMade.side(), Pinout::LEFT);
    }

    void activeWritesEmitEveryTime()
    {
        Pinout pinout;
        QSignalSpy spy(&pinout, &Pinout::isActiveChanged);
        pinout.setProperty("isActive", false);
        pinout.onIsActiveChanged(true);
        pinout.onIsActiveChanged(true);
        // Three writes give three signals, although the first writes the false already there and
        // the third repeats true.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY(pinout.isActive());
    }
};

QTEST_GUILESS_MAIN(TestPinout)
#include "tst_pinout.moc"
