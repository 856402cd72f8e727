/*
 * Checks which devices on the emulated bus become controllers, and what fixed data a controller
 * reports. Device lists are written as short codes, turned into emulator entries and handed to the
 * fixture, whose plug-in then runs its discovery. The tests compare the resulting controllers with
 * the emulator's call log, which shows the order of enumerating, opening and closing. The
 * remaining tests read names, connectors and the picture, partly from the offline controller that
 * an empty bus yields.
 */
#include "quillonfixture.h"

#include <QImage>
#include <QtTest>

using namespace VxOutputPluginInterface;
using Halvorn::DeviceEntry;
using Halvorn::Emulator;

namespace {

// "A" a Halvorn with serial A, "-" one without serial, "''" one with an empty serial,
// "other:A" another vendor's device, "!A" a Halvorn that cannot be opened.
std::vector<DeviceEntry> devicesFrom(const QStringList &codes)
{
    std::vector<DeviceEntry> devices;
    // Taken by value because the prefixes are cut off the copy below.
    for (QString code : codes) {
        DeviceEntry device;
        if (code == "-") {
            device.hasSerial = false;
        } else if (code == "''") {
            device.serial.clear();
        } else {
            // The prefixes are cut in this order, so "other:!A" would combine both, while
            // "!other:A" would keep "other:A" as the serial. The test for "-" looks at the whole
            // code before that, so "other:-" is another vendor's device with the serial "-", not
            // one without a serial.
            if (code.startsWith("other:")) {
                device.vendorId = 0x1234;
                code = code.mid(6);
            }
            if (code.startsWith('!')) {
                device.openable = false;
                code = code.mid(1);
            }
            device.serial = code.toStdWString();
        }
        devices.push_back(device);
    }
    return devices;
}

// Joins id and online state in one string, so that comparing two string lists checks the number,
// the order and the state of the controllers at once.
QString describe(Controller *controller)
{
    return QString::fromStdString(controller->getId())
           + (controller->getOnline() ? " online" : " offline");
}

} // namespace

class TestQuillonDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        std::string error;
        QVERIFY2(QuillonFixture::load(&error), error.c_str());
    }

    void discovery_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("controllers");
        QTest::addColumn<QStringList>("opened");

        QTest::newRow("none") << QStringList() << QStringList{"Halvorn offline"} << QStringList();
        QTest::newRow("one") << QStringList{"A"} << QStringList{"Halvorn online"}
                             << QStringList{"open A"};
        QTest::newRow("two, in enumeration order")
                << QStringList{"B", "A"} << QStringList{"Halvorn online", "Halvorn online"}
                << QStringList{"open B", "open A"};
        QTest::newRow("only one without serial")
                << QStringList{"-"} << QStringList{"Halvorn offline"} << QStringList();
        // B could be opened, but it lies behind the device without serial and is not reached. A,
        // opened before that point, stays usable.
        QTest::newRow("without serial ends the walk")
                << QStringList{"A", "-", "B"} << QStringList{"Halvorn online"}
                << QStringList{"open A"};
        QTest::newRow("empty serial ends the walk")
                << QStringList{"''", "B"} << QStringList{"Halvorn offline"} << QStringList();
        QTest::newRow("other devices are skipped")
                << QStringList{"other:X", "A", "other:-"} << QStringList{"Halvorn online"}
                << QStringList{"open A"};
        // A failed attempt is logged under the same "open " prefix, so it shows up in the list of
        // opens although no controller comes online.
        QTest::newRow("cannot be opened") << QStringList{"!A"} << QStringList{"Halvorn offline"}
                                          << QStringList{"open A failed"};
    }

    void discovery()
    {
        QFETCH(QStringList, devices);
        QFETCH(QStringList, controllers);
        QFETCH(QStringList, opened);

        QuillonFixture fixture(devicesFrom(devices));
        QStringList found;
        for (Controller *controller : fixture.controllers)
            found << describe(controller);
        QCOMPARE(found, controllers);

        QStringList opens;
        for (const std::string &call : Emulator::instance().calls()) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (call.rfind("open ", 0) == 0)
                opens << QString::fromStdString(call);
        }
        QCOMPARE(opens, opened);
        // The enumeration must be released after the last open, also when the walk ended early or
        // found nothing.
        QCOMPARE(Emulator::instance().calls().back(), std::string("free enumeration"));
    }

    // The old handles are closed, in the order they were opened, before the bus is enumerated
    // again. Without that the devices would be held twice, and four handles would be open at the
    // end instead of two.
    void secondDiscoveryClosesTheFirstHandles()
    {
        QuillonFixture fixture(devicesFrom({"A", "B"}));
        fixture.plugin->getControllers();
        const std::vector<std::string> expected{"enumerate",
                                                "open A",
                                                "open B",
                                                "free enumeration",
                                                "close A",
                                                "close B",
                                                "enumerate",
                                                "open A",
                                                "open B",
                                                "free enumeration"};
        QCOMPARE(Emulator::instance().calls(), expected);
        QCOMPARE(Emulator::instance().openHandles(), 2);
        // Freeing the plug-in must close its handles. The fixture then gets a new plug-in in place
        // of the freed pointer; creating one opens nothing by itself, so the count stays 0 until a
        // discovery.
        fixture.plugin->free();
        fixture.plugin = QuillonFixture::newPlugin();
        QCOMPARE(Emulator::instance().openHandles(), 0);
    }

    void onlineIsAskedOfTheDeviceEveryTime()
    {
        QuillonFixture fixture;
        QVERIFY(fixture.controller()->getOnline());
        // The same device disappears between two calls without a new discovery, so a remembered
        // state would make the second check fail.
        Emulator::instance().unplug(QuillonFixture::Serial);
        QVERIFY(!fixture.controller()->getOnline());
    }

    void pluginObject()
    {
        QuillonFixture fixture;
        QCOMPARE(fixture.plugin->getName(), std::string("Zantiro"));
        // Two requests give two separate objects, so this one has to be freed here on its own; the
        // fixture does not know about it.
        Plugin *another = QuillonFixture::newPlugin();
        QVERIFY(another != fixture.plugin);
        another->free();
    }

    void fixedDescription()
    {
        QuillonFixture fixture;
        Controller *controller = fixture.controller();
        QCOMPARE(controller->getId(), std::string("Halvorn"));
        QCOMPARE(controller->getImage(), std::string("quillonKestra.png"));
        QCOMPARE(controller->getAudioSize(), 7680000u);
        QCOMPARE(controller->getTriggers().size(), size_t(1));
        const Trigger &trigger = controller->getTriggers().front();
        QCOMPARE(trigger.name, std::string("Digital Input 1"));
        // Enums and narrow integers are cast to int because QCOMPARE wants the same type on both
        // sides.
        QCOMPARE(int(trigger.type), int(digitalInput));
        QCOMPARE(int(trigger.index), 0);
        QCOMPARE(int(trigger.pinout.side), int(Pinout::LEFT));
        QCOMPARE(trigger.pinout.offset, 307);
    }

    void outputs_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("offset");

        // The order of the rows is the expected order of getOutputs(). Names count from 1 within a
        // type and indexes from 0: "Relay 2" stands at position 8 with index 1.
        const struct
        {
            const char *name;
            OutputType type;
            int index;
            Pinout::Side side;
            int offset;
        } rows[] = {{"Audio", AUDIO, 0, Pinout::TOP, 406},
                    {"Digital 1", DIGITAL, 0, Pinout::RIGHT, 818},
                    {"Digital 2", DIGITAL, 1, Pinout::RIGHT, 774},
                    {"Digital 3", DIGITAL, 2, Pinout::RIGHT, 731},
                    {"Digital 4", DIGITAL, 3, Pinout::RIGHT, 685},
                    {"Digital 5", DIGITAL, 4, Pinout::RIGHT, 641},
                    {"Digital 6", DIGITAL, 5, Pinout::RIGHT, 596},
                    {"Relay 1", RELAY, 0, Pinout::RIGHT, 416},
                    {"Relay 2", RELAY, 1, Pinout::RIGHT, 328},
                    {"Servo 1", RCSERVO, 0, Pinout::RIGHT, 180},
                    {"Servo 2", RCSERVO, 1, Pinout::RIGHT, 215},
                    {"Servo 3", RCSERVO, 2, Pinout::RIGHT, 250}};
        // Counts through the table, so a row moved here also moves the place where its output is
        // expected.
        int position = 0;
        for (const auto &row : rows) {
            QTest::newRow(row.name) << position++ << row.name << int(row.type) << row.index
                                    << int(row.side) << row.offset;
        }
    }

    void outputs()
    {
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(int, index);
        QFETCH(int, side);
        QFETCH(int, offset);

        // The outputs are a fixed description, so the offline controller of an empty bus is enough
        // to read them.
        QuillonFixture fixture(std::vector<DeviceEntry>{});
        const std::vector<Output> &outputs = fixture.controller()->getOutputs();
        // A failed QCOMPARE returns from the test, so at() below is reached only with 12 outputs,
        // and positions 0 to 11 are in range.
        QCOMPARE(outputs.size(), size_t(12));
        const Output &output = outputs.at(size_t(position));
        QCOMPARE(QString::fromStdString(output.name), name);
        QCOMPARE(int(output.type), type);
        QCOMPARE(int(output.index), index);
        QCOMPARE(int(output.pinout.side), side);
        QCOMPARE(output.pinout.offset, offset);
    }

    void pictureLiesBesideTheLibraryAndHoldsEveryConnector()
    {
        QImage picture;
        // Must succeed first: an image that failed to load has width and height 0, and the points
        // below are computed from them.
        QVERIFY2(picture.load(QUILLON_PICTURE_PATH), QUILLON_PICTURE_PATH);
        QuillonFixture fixture(std::vector<DeviceEntry>{});
        std::vector<Pinout> pinouts{fixture.controller()->getTriggers().front().pinout};
        for (const Output &output : fixture.controller()->getOutputs())
            pinouts.push_back(output.pinout);
        for (const Pinout &pinout : pinouts) {
            // An offset runs along its side: down the height for left and right, across the width
            // for top and bottom.
            const bool vertical = pinout.side == Pinout::LEFT || pinout.side == Pinout::RIGHT;
            // Takes a point 10 pixels in from the connector's side. Digital 1, on the right at
            // 818, gives (width - 10, 818); Audio, on top at 406, gives (406, 10).
            const QPoint at = pinout.side == Pinout::LEFT ? QPoint(10, pinout.offset)
                              : pinout.side == Pinout::RIGHT
                                      ? QPoint(picture.width() - 10, pinout.offset)
                              : pinout.side == Pinout::TOP
                                      ? QPoint(pinout.offset, 10)
                                      : QPoint(pinout.offset, picture.height() - 10);
            // Checked before the pixel is read, because reading outside the image gives no
            // meaningful colour.
            QVERIFY(pinout.offset < (vertical ? picture.height() : picture.width()));
            // A connector is drawn there, not the transparent corner of the case.
            QVERIFY(qAlpha(picture.pixel(at)) == 255);
        }
    }
};

QTEST_GUILESS_MAIN(TestQuillonDiscovery)
#include "tst_quillondiscovery.moc"
