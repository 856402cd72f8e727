/*
 * Loads the plug-in through the fixture and checks from both ends that its HID calls land in the
 * emulator: by the calls and reports recorded there, and by asking the dynamic linker which
 * library owns hid_write.
 */
#include "quillonfixture.h"

#include <QtTest>

#include <dlfcn.h>

using Halvorn::Emulator;

// Proves that the plug-in, loaded at run time, reaches the emulator and not the system hidapi.
class TestEmulatorBinding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        std::string error;
        QVERIFY2(QuillonFixture::load(&error), error.c_str());
    }

    void pluginCallsLandInTheEmulator()
    {
        QuillonFixture fixture;
        QCOMPARE(Emulator::instance().calls().front(), std::string("enumerate"));
        QCOMPARE(Emulator::instance().openHandles(), 1);
        QVERIFY(fixture.controller()->getOnline());
        QCOMPARE(fixture.controller()->playTimeline(2), VxOutputPluginInterface::PLUGIN_OK);
        QCOMPARE(Emulator::instance().reports().size(), size_t(1));
        // Byte 2 holds the command code; playTimeline sends 5.
        QCOMPARE(int(Emulator::instance().reports().front().bytes[2]), 5);
    }

    void globalLookupFindsTheEmulator()
    {
        Dl_info info{};
        // dladdr turns the address from the process-wide lookup back into the file that defines
        // it.
        QVERIFY(dladdr(dlsym(RTLD_DEFAULT, "hid_write"), &info));
        QVERIFY2(QByteArray(info.dli_fname).contains("halvorn_emulator"), info.dli_fname);
    }
};

QTEST_GUILESS_MAIN(TestEmulatorBinding)
#include "tst_emulatorbinding.moc"
