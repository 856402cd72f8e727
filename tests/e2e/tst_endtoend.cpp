// The shipped program under an X server of its own, with the emulated Halvorn behind its
// plug-in, driven with the mouse and keyboard as a user builds a show: the controller chosen,
// an mp3 sound, a jaw servo shaped with a sine and a ramp, a relay synced to the sound, a second
// timeline reached on the trigger; saved, reopened from the command line, deployed and
// previewed. Set ZANTIRO_SCREENSHOT_DIR to a folder to have the run take the README's pictures.
#include "audio/wavfile.h"
#include "controller/pluginloader.h"
#include "outputs/audiooutput.h"
#include "outputs/servooutput.h"
#include "outputs/slicedoutput.h"
#include "programdriver.h"
#include "project/project.h"
#include "project/timeline.h"
#include "project/transition.h"
#include "storedshow.h"

#include <halvornemulator.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using Item = ProgramDriver::Item;

namespace {

const QString mainTitle = QStringLiteral("Zantiro Scene Builder - ");
const QString outputDialog = QStringLiteral("Configure Output");

// The sound: loud, quiet, loud, two seconds in all; the relay follows it slice by slice.
constexpr int sampleRate = 22050;
constexpr int loudUntilMs = 500;
constexpr int quietUntilMs = 1000;
constexpr int soundMs = 2000;

// The servo's strokes, in slices of the timeline at the finest zoom.
constexpr int sineFirst = 0;
constexpr int sineLast = 19;
constexpr int rampLast = 39;
constexpr double sineHz = 1.0;
// At 1 Hz the sine is at its lowest three quarters of a second in, where the ramp starts.
constexpr int rampFirst = 15;

QVariantMap named(const QString &objectName)
{
    return {{QStringLiteral("objectName"), objectName}};
}

QVariantMap named(const QString &objectName, const QString &key, const QString &value)
{
    return {{QStringLiteral("objectName"), objectName}, {key, value}};
}

QVariantMap ofType(const QString &type, const QString &textValue)
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("text"), textValue}};
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init()
    {
        if (m_broken)
            QSKIP("an earlier step failed");
    }
    void cleanup() { m_broken = m_broken || QTest::currentTestFailed(); }
    void anEmptyProjectShowsTheController();
    void theControllerIsChosenInItsWindow();
    void anMp3BecomesTheAudioTrack();
    void aJawServoIsAddedAndNamed();
    void aRelayIsSyncedToTheSound();
    void theServoIsShapedWithASineAndARamp();
    void aSecondTimelineFollowsOnTheTrigger();
    void theShowIsSavedAndTheProgramQuits();
    void theFileOnTheCommandLineOpensTheShow();
    void theShowIsDeployedWithProgress();
    void thePreviewLightsTheTestPanel();
    void theProgramQuitsWithoutQmlWarnings();

private:
    Item waitFor(const QVariantMap &match, int timeoutMs = 20000)
    {
        return m_program->waitFor(match, timeoutMs);
    }
    void clickOn(const QVariantMap &match, int button = 1)
    {
        const Item item = waitFor(match);
        if (!QTest::currentTestFailed())
            m_program->click(item.centre(), button);
    }
    // A value of the program's model, read in the main view's context.
    QJsonValue model(const QString &expression)
    {
        return checked(expression, m_program->value(named(QStringLiteral("MainView")), expression));
    }
    // An expression that fails must fail the test, not read as 0 or false.
    QJsonValue checked(const QString &expression, const QJsonValue &value)
    {
        if (value.toString().startsWith(QLatin1String("<error>")))
            QTest::qFail(qPrintable(expression + QStringLiteral(": ") + value.toString()),
                         __FILE__,
                         __LINE__);
        return value;
    }
    bool waitForModel(const QString &expression, const QJsonValue &want, int timeoutMs = 20000)
    {
        return m_program->waitForValue(named(QStringLiteral("MainView")),
                                       expression,
                                       want,
                                       timeoutMs);
    }
    // The strip of the track whose output is called name.
    Item strip(const QString &name)
    {
        const QList<Item> areas = m_program->find(named(QStringLiteral("SliceEditArea")),
                                                  {},
                                                  {QStringLiteral("root.model.name")});
        for (const Item &area : areas) {
            if (area.eval.value(QStringLiteral("root.model.name")).toString() == name)
                return area;
        }
        QTest::qFail(qPrintable(QStringLiteral("no track ") + name), __FILE__, __LINE__);
        return Item();
    }
    // Right click on a track's label, then the entry of its menu.
    void trackMenu(const QString &trackName, const QString &entry)
    {
        if (!focusMainWindow())
            return;
        clickOn(named(QStringLiteral("TrackLabelName"), QStringLiteral("text"), trackName), 3);
        if (QTest::currentTestFailed())
            return;
        clickOn(ofType(QStringLiteral("ContextItem"), entry));
    }
    // A menu closes when its window loses the focus, which the window would do just as the
    // menu opens if the click itself had to bring the focus back after a dialog. No window
    // manager hands the focus back here: the test does.
    bool focusMainWindow()
    {
        if (m_program->window(mainTitle).value(QLatin1String("focused")).toBool())
            return true;
        m_program->focusWindow(mainTitle);
        return m_program->waitForActive(mainTitle);
    }
    void fileMenu(const QString &entry)
    {
        if (!focusMainWindow())
            return;
        // A focus change that reaches a slow build late still closes the menu as it opens; as a
        // user would, the test clicks the title again when the menu is not open.
        const QVariantMap item = ofType(QStringLiteral("ContextItem"), entry);
        for (int attempt = 0; attempt < 3; ++attempt) {
            clickOn(named(QStringLiteral("FileMenu")));
            if (QTest::currentTestFailed())
                return;
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 3000) {
                const QList<Item> shown = m_program->find(item);
                if (!shown.isEmpty() && shown.first().rect.width() > 0) {
                    m_program->click(shown.first().centre());
                    return;
                }
                QTest::qWait(20);
            }
        }
        QFAIL(qPrintable(QStringLiteral("the File menu never showed ") + entry));
    }
    // The panel's tiles glide into their places when the list changes: until they rest, a
    // tile is not where it is drawn next.
    void waitForRestingTiles()
    {
        QList<QRectF> last;
        bool first = true;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            QList<QRectF> now;
            for (const Item &tile : m_program->find(named(QStringLiteral("DeviceName"))))
                now << tile.rect;
            if (!first && now == last)
                return;
            first = false;
            last = now;
            QTest::qWait(150);
        }
        QFAIL("the device tiles never came to rest");
    }
    // A tile of the output devices panel dragged onto the shown timeline.
    void dragTile(const QString &name)
    {
        waitForRestingTiles();
        const Item tile = waitFor(
                named(QStringLiteral("DeviceName"), QStringLiteral("text"), name));
        const Item grid = waitFor(named(QStringLiteral("GridArea")));
        if (QTest::currentTestFailed())
            return;
        m_program->drag(tile.centre(), grid.rect.center());
    }
    // A click that lands while a fresh dialog is still being placed opens nothing; as a user
    // would, the test clicks again when no window came.
    void clickOpening(const QVariantMap &match, const QString &title)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            clickOn(match);
            if (QTest::currentTestFailed())
                return;
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 10000) {
                for (const QString &shown : m_program->windowTitles()) {
                    if (shown.startsWith(title))
                        return;
                }
                QTest::qWait(50);
            }
        }
    }
    // The QFileDialog the program opens: the path typed into its name field, then Return.
    void chooseFile(const QString &title, const QString &path)
    {
        QVERIFY(m_program->waitForWindow(title));
        // With no window manager, a dialog that opens after another window closed may not
        // get the keys the test types.
        if (!m_program->window(title).value(QLatin1String("focused")).toBool()) {
            m_program->focusWindow(title);
            QVERIFY(m_program->waitForActive(title));
        }
        const Item field = waitFor(named(QStringLiteral("fileNameEdit")));
        QVERIFY(!QTest::currentTestFailed());
        m_program->click(field.centre());
        m_program->key(QStringLiteral("ctrl+a"));
        m_program->type(path);
        m_program->key(QStringLiteral("Return"));
        QVERIFY(m_program->waitForWindowGone(title));
    }
    void shot(const QString &name, const QRectF &region)
    {
        if (m_screenshots.isEmpty())
            return;
        waitForRestingTiles();
        m_program->screenshot(m_screenshots, name, region);
    }
    QRectF mainWindow()
    {
        const QJsonObject window = m_program->window(mainTitle);
        return QRectF(window.value(QLatin1String("x")).toDouble(),
                      window.value(QLatin1String("y")).toDouble(),
                      window.value(QLatin1String("w")).toDouble(),
                      window.value(QLatin1String("h")).toDouble());
    }
    void checkLog(const char *when)
    {
        const QStringList warnings = m_program->qmlWarnings();
        QVERIFY2(warnings.isEmpty(),
                 qPrintable(QStringLiteral("%1:\n%2").arg(QString::fromLatin1(when),
                                                          warnings.join(QLatin1Char('\n')))));
        QVERIFY2(m_program->logText().contains(QLatin1String("Debug:")),
                 "the program wrote no debugLog.txt in its working folder");
    }
    void loadIntoThisProcess();

    QTemporaryDir m_dir;
    QScopedPointer<ProgramDriver> m_program;
    QString m_screenshots;
    QString m_sound;
    QString m_project;
    QVector<int> m_servoAfterShaping;
    bool m_broken = false;
};

void TestEndToEnd::initTestCase()
{
    m_screenshots = qEnvironmentVariable("ZANTIRO_SCREENSHOT_DIR");
    if (!m_screenshots.isEmpty())
        m_screenshots = QDir(m_screenshots).absolutePath();
    const QString missing = ProgramDriver::missingTools(!m_screenshots.isEmpty());
    if (!missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("missing: ") + missing));
    if (QStandardPaths::findExecutable(QStringLiteral("lame")).isEmpty())
        QSKIP("missing: lame, the mp3 encoder");
    QVERIFY(m_dir.isValid());

    // A 220 Hz tone with a gap, encoded as the user's recording would be. Sync to audio reads
    // each slice's signed peak, so the tone's positive peaks are the higher ones.
    QVector<float> samples;
    for (int i = 0; i < sampleRate * soundMs / 1000; ++i) {
        const int ms = i * 1000 / sampleRate;
        const bool loud = ms < loudUntilMs || ms >= quietUntilMs;
        const double x = 2 * M_PI * 220.0 * i / sampleRate;
        samples << (loud ? float(0.55 * (std::sin(x) - 0.4 * std::cos(2 * x))) : 0.0f);
    }
    const QString wav = m_dir.filePath(QStringLiteral("howl.wav"));
    QVERIFY(WavFile::write(wav, sampleRate, 1, WavFile::Int16, samples));
    m_sound = m_dir.filePath(QStringLiteral("howl.mp3"));
    QProcess lame;
    lame.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), wav, m_sound});
    QVERIFY(lame.waitForFinished(60000));
    QCOMPARE(lame.exitCode(), 0);
    QVERIFY(QFileInfo(m_sound).size() > 0);
    m_project = m_dir.filePath(QStringLiteral("crypt show.zpr"));

    // This process reads the saved show back with the same plug-in and an emulated Halvorn.
    Halvorn::Emulator::instance().reset();
    Halvorn::DeviceEntry device;
    device.serial = L"HV-READER";
    Halvorn::Emulator::instance().setDevices({device});
    QVERIFY(Halvorn::WaitRecorder::instance().install(QUILLON_PLUGIN_PATH));
    QVERIFY(PluginLoader::setPluginFolder(QStringLiteral(QUILLON_PLUGIN_DIR)));
    QVERIFY(PluginLoader::instance()->selected());

    ProgramDriver::Paths paths;
    paths.program = QStringLiteral(SCENEEDITOR_PATH);
    paths.plugin = QStringLiteral(QUILLON_PLUGIN_PATH);
    paths.emulator = QStringLiteral(HALVORN_EMULATOR_PATH);
    paths.child = QStringLiteral(HALVORN_CHILD_PATH);
    paths.probe = QStringLiteral(WINDOW_PROBE_PATH);
#ifdef SANITIZER_RUNTIME_PATH
    paths.sanitizerRuntime = QStringLiteral(SANITIZER_RUNTIME_PATH);
#endif
    m_program.reset(new ProgramDriver(paths));
    QVERIFY(m_program->startDisplay());
    QVERIFY(m_program->start(m_dir.filePath(QStringLiteral("first run")), {}));
    QVERIFY(m_program->waitForWindow(mainTitle + QStringLiteral("Untitled Project")));
}

void TestEndToEnd::anEmptyProjectShowsTheController()
{
    // The start: the scene and one empty timeline, the Halvorn's outputs on the panel.
    waitFor(named(QStringLiteral("DeviceName"), QStringLiteral("text"), QStringLiteral("Servo 3")));
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(model(QStringLiteral("ProjectModel.timelines.length")).toInt(), 1);
    QCOMPARE(model(QStringLiteral("ProjectModel.timelines[0].outputs.length")).toInt(), 0);
    shot(QStringLiteral("empty-project"), mainWindow());
}

void TestEndToEnd::theControllerIsChosenInItsWindow()
{
    // The Halvorn is chosen at start: choosing the Virtual Halvorn and then the Halvorn again
    // shows that a choice takes.
    const struct
    {
        QString row;
        QString label;
        int index;
    } choices[] = {{QStringLiteral("1"), QStringLiteral("Virtual Halvorn"), 1},
                   {QStringLiteral("0"), QStringLiteral("Halvorn"), 0}};
    for (const auto &choice : choices) {
        QVERIFY(focusMainWindow());
        clickOn(named(QStringLiteral("SelectControllerButton")));
        QVERIFY(m_program->waitForWindow(QStringLiteral("Select Controller")));
        clickOn(named(QStringLiteral("ControllerCell"), QStringLiteral("row"), choice.row));
        clickOn(named(QStringLiteral("SelectButton")));
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(m_program->waitForWindowGone(QStringLiteral("Select Controller")));
        QVERIFY(m_program->waitForValue(named(QStringLiteral("ControllerLabel")),
                                        QStringLiteral("text"),
                                        choice.label));
        // The selection lives in ControllerList, which the controller box imports.
        const QString index = QStringLiteral("ControllerList.SelectedIndex");
        QCOMPARE(checked(index, m_program->value(named(QStringLiteral("ControllerLabel")), index))
                         .toInt(),
                 choice.index);
    }
}

void TestEndToEnd::anMp3BecomesTheAudioTrack()
{
    dragTile(QStringLiteral("Audio"));
    QVERIFY(m_program->waitForWindow(outputDialog));
    clickOpening(named(QStringLiteral("audioUploadButton")),
                 QStringLiteral("Select an audio file"));
    QVERIFY(!QTest::currentTestFailed());
    chooseFile(QStringLiteral("Select an audio file"), m_sound);
    QVERIFY(m_program->waitForValue(named(QStringLiteral("audioFileField")),
                                    QStringLiteral("input"),
                                    m_sound));
    clickOn(named(QStringLiteral("okButton")));
    QVERIFY(m_program->waitForWindowGone(outputDialog));
    // The program decoded the mp3: its length is the sound's, give or take the encoder's
    // padding.
    const QString audio = QStringLiteral("ProjectModel.timelines[0].outputs[0]");
    QVERIFY(waitForModel(audio + QStringLiteral(".file"), m_sound));
    QElapsedTimer timer;
    timer.start();
    while (model(audio + QStringLiteral(".duration")).toInt() <= 0 && timer.elapsed() < 30000)
        QTest::qWait(20);
    const int duration = model(audio + QStringLiteral(".duration")).toInt();
    QVERIFY2(duration >= soundMs && duration < soundMs + 200,
             qPrintable(QString::number(duration)));
    waitFor(named(QStringLiteral("AudioWaveform")));
}

void TestEndToEnd::aJawServoIsAddedAndNamed()
{
    dragTile(QStringLiteral("Servo 1"));
    QVERIFY(m_program->waitForWindow(outputDialog));
    const Item name = waitFor(named(QStringLiteral("deviceNameField")));
    QVERIFY(!QTest::currentTestFailed());
    m_program->click(name.centre());
    m_program->key(QStringLiteral("ctrl+a"));
    m_program->type(QStringLiteral("Jaw"));
    QVERIFY(m_program->waitForValue(named(QStringLiteral("deviceNameField")),
                                    QStringLiteral("input"),
                                    QStringLiteral("Jaw")));
    waitFor(named(QStringLiteral("servoRangeSlider")));
    const QJsonObject dialog = m_program->window(outputDialog);
    shot(QStringLiteral("servo-properties"),
         QRectF(dialog.value(QLatin1String("x")).toDouble(),
                dialog.value(QLatin1String("y")).toDouble(),
                dialog.value(QLatin1String("w")).toDouble(),
                dialog.value(QLatin1String("h")).toDouble()));
    clickOn(named(QStringLiteral("okButton")));
    QVERIFY(m_program->waitForWindowGone(outputDialog));
    QVERIFY(waitForModel(QStringLiteral("ProjectModel.timelines[0].outputs[1].name"),
                         QStringLiteral("Jaw")));
    QCOMPARE(model(QStringLiteral("ProjectModel.timelines[0].outputs[1].type")).toInt(),
             int(Output::RCSERVO));
}

void TestEndToEnd::aRelayIsSyncedToTheSound()
{
    dragTile(QStringLiteral("Relay 1"));
    QVERIFY(m_program->waitForWindow(outputDialog));
    clickOn(named(QStringLiteral("okButton")));
    QVERIFY(m_program->waitForWindowGone(outputDialog));
    const QString relay = QStringLiteral("ProjectModel.timelines[0].outputs[2]");
    QVERIFY(waitForModel(relay + QStringLiteral(".type"), int(Output::RELAY)));

    trackMenu(QStringLiteral("Relay 1"), QStringLiteral("Sync To Audio"));
    QVERIFY(m_program->waitForWindow(QStringLiteral("Sync to Audio")));
    clickOn(named(QStringLiteral("windowOkButton")));
    QVERIFY(m_program->waitForWindowGone(QStringLiteral("Sync to Audio")));
    // On while the tone sounds, off in its gap and after it.
    const QString on = relay + QStringLiteral(".getValue(%1)");
    QVERIFY(waitForModel(on.arg(3), 1));
    QCOMPARE(model(on.arg(15)).toInt(), 0);
    QCOMPARE(model(on.arg(30)).toInt(), 1);
    QCOMPARE(model(on.arg(60)).toInt(), 0);
}

void TestEndToEnd::theServoIsShapedWithASineAndARamp()
{
    // Two steps in: one grid cell is one 50 ms slice.
    for (int i = 0; i < 2; ++i) {
        clickOn(ofType(QStringLiteral("ZoomBox"), QStringLiteral("+")));
        QTest::qWait(50);
    }
    QVERIFY(m_program->waitForValue(named(QStringLiteral("SliceEditArea")),
                                    QStringLiteral("root.slicesPerCell"),
                                    1));
    Item jaw = strip(QStringLiteral("Jaw"));
    QVERIFY(!QTest::currentTestFailed());
    const double cell = m_program
                                ->value(named(QStringLiteral("SliceEditArea")),
                                        QStringLiteral("root.timeScale * 50"))
                                .toDouble();
    QVERIFY(cell >= 10);
    auto cellCentre = [&](int slice) {
        return QPointF(jaw.rect.left() + (slice + 0.5) * cell, jaw.rect.center().y());
    };
    const QString servo = QStringLiteral("ProjectModel.timelines[0].outputs[1]");
    const QString selected = servo + QStringLiteral(".getSelectedIndices().length");

    m_program->click(cellCentre(sineFirst));
    m_program->shiftClick(cellCentre(sineLast));
    QVERIFY(waitForModel(selected, sineLast - sineFirst + 1));
    trackMenu(QStringLiteral("Jaw"), QStringLiteral("Sine Wave"));
    QVERIFY(m_program->waitForWindow(QStringLiteral("Sine Frequency")));
    // The frequency starts at its lowest; the spin box takes the one wanted.
    const Item spin = waitFor(named(QStringLiteral("windowSpinBox")));
    QVERIFY(!QTest::currentTestFailed());
    m_program->click(spin.centre());
    m_program->key(QStringLiteral("ctrl+a"));
    m_program->type(QString::number(sineHz, 'f', 1));
    m_program->key(QStringLiteral("Tab"));
    QVERIFY(m_program->waitForValue(named(QStringLiteral("windowSlider")),
                                    QStringLiteral("value"),
                                    sineHz));
    clickOn(named(QStringLiteral("windowOkButton")));
    QVERIFY(m_program->waitForWindowGone(QStringLiteral("Sine Frequency")));
    const double min = model(servo + QStringLiteral(".min")).toDouble();
    const double max = model(servo + QStringLiteral(".max")).toDouble();
    QVERIFY(waitForModel(servo + QStringLiteral(".getValue(%1)").arg(rampFirst), int(min)));

    jaw = strip(QStringLiteral("Jaw"));
    m_program->click(cellCentre(rampFirst));
    m_program->shiftClick(cellCentre(rampLast));
    QVERIFY(waitForModel(selected, rampLast - rampFirst + 1));
    const int rampEnd = model(servo + QStringLiteral(".getValue(%1)").arg(rampLast)).toInt();
    trackMenu(QStringLiteral("Jaw"), QStringLiteral("Linear Ramp"));
    QVERIFY(!QTest::currentTestFailed());
    const int middle = (rampFirst + rampLast) / 2;
    const int expectedMiddle = int(
            min + (middle - rampFirst) * (rampEnd - min) / (rampLast - rampFirst));
    QVERIFY(waitForModel(servo + QStringLiteral(".getValue(%1)").arg(middle), expectedMiddle));

    // Every slice as the two strokes shape it, kept to check the saved and the deployed show.
    m_servoAfterShaping.clear();
    for (int s = 0; s <= rampLast; ++s) {
        int want;
        if (s < rampFirst) {
            const double v = (max - min) / 2 * std::sin(2 * M_PI * sineHz * (s - sineFirst) * 0.05)
                             + (max + min) / 2;
            want = int(std::trunc(v));
        } else if (s < rampLast) {
            want = int(
                    std::trunc(min + (s - rampFirst) * (rampEnd - min) / (rampLast - rampFirst)));
        } else {
            want = rampEnd;
        }
        QCOMPARE(model(servo + QStringLiteral(".getValue(%1)").arg(s)).toInt(), want);
        m_servoAfterShaping << want;
    }
    m_program->key(QStringLiteral("Escape"));

    // Back to half-second cells for the picture of the whole show.
    for (int i = 0; i < 2; ++i) {
        clickOn(ofType(QStringLiteral("ZoomBox"), QStringLiteral("-")));
        QTest::qWait(50);
    }
    QVERIFY(m_program->waitForValue(named(QStringLiteral("SliceEditArea")),
                                    QStringLiteral("root.timeResolution"),
                                    500));
    shot(QStringLiteral("timeline"), mainWindow());
}

void TestEndToEnd::aSecondTimelineFollowsOnTheTrigger()
{
    clickOn(named(QStringLiteral("AddTimelineButton")));
    QVERIFY(waitForModel(QStringLiteral("ProjectModel.timelines.length"), 2));
    clickOn(named(QStringLiteral("TabTitle"), QStringLiteral("text"), QStringLiteral("Scene")));
    QVERIFY(waitForModel(QStringLiteral("tabView.currentIndex"), 0));

    const QList<Item> buttons = m_program->find(named(QStringLiteral("SceneConfigButton")));
    QCOMPARE(buttons.size(), 2);
    m_program->click(buttons.first().centre());
    QVERIFY(m_program->waitForWindow(QStringLiteral("Configure Timeline Transition")));
    clickOn(named(QStringLiteral("loopUntilTriggerButton")));
    QVERIFY(m_program->waitForValue(named(QStringLiteral("triggerBox")),
                                    QStringLiteral("enabled"),
                                    true));
    // The box lists the timelines from the first; its pop-up takes the arrow keys.
    QCOMPARE(m_program
                     ->value(named(QStringLiteral("destinationBox")), QStringLiteral("currentText"))
                     .toString(),
             QStringLiteral("Timeline 1"));
    clickOn(named(QStringLiteral("destinationBox")));
    QVERIFY(m_program->waitForValue(named(QStringLiteral("destinationBox")),
                                    QStringLiteral("__popup.__popupVisible"),
                                    true));
    m_program->key(QStringLiteral("Down"));
    m_program->key(QStringLiteral("Return"));
    QVERIFY(m_program->waitForValue(named(QStringLiteral("destinationBox")),
                                    QStringLiteral("currentText"),
                                    QStringLiteral("Timeline 2")));
    clickOn(named(QStringLiteral("transitionOkButton")));
    QVERIFY(m_program->waitForWindowGone(QStringLiteral("Configure Timeline Transition")));
    const QString transition = QStringLiteral("ProjectModel.timelines[0].transition");
    QVERIFY(waitForModel(transition + QStringLiteral(".type"), int(Transition::ONTRIGGER)));
    QCOMPARE(model(transition + QStringLiteral(".destinationIndices[0]")).toInt(), 1);
    shot(QStringLiteral("scene"), mainWindow());
}

void TestEndToEnd::theShowIsSavedAndTheProgramQuits()
{
    fileMenu(QStringLiteral("Save As .."));
    QVERIFY(!QTest::currentTestFailed());
    chooseFile(QStringLiteral("Save project as..."), m_project);
    QVERIFY(m_program->waitForWindow(mainTitle + m_project));
    QVERIFY(waitForModel(QStringLiteral("ProjectModel.saveDirty"), false));
    QVERIFY(QFileInfo::exists(m_project));

    fileMenu(QStringLiteral("Exit"));
    m_program->waitForExit(30000);
    QCOMPARE(m_program->exitCode(), 0);
    checkLog("while building the show");
    loadIntoThisProcess();
}

// The saved file read back by the program's own back end, here in the test: what the user made.
void TestEndToEnd::loadIntoThisProcess()
{
    Project *project = Project::instance();
    project->setLocalFilename(m_project);
    QVERIFY(project->load());
    const QList<Timeline *> &timelines = project->timelineList();
    QCOMPARE(timelines.size(), 2);
    const QList<Output *> &outputs = timelines.first()->outputList();
    QCOMPARE(outputs.size(), 3);
    auto *audio = qobject_cast<AudioOutput *>(outputs.at(0));
    QVERIFY(audio);
    QCOMPARE(QFileInfo(audio->file()).canonicalFilePath(), QFileInfo(m_sound).canonicalFilePath());
    auto *jaw = qobject_cast<ServoOutput *>(outputs.at(1));
    QVERIFY(jaw);
    QCOMPARE(jaw->name(), QStringLiteral("Jaw"));
    for (int s = 0; s < m_servoAfterShaping.size(); ++s)
        QCOMPARE(jaw->getValue(s), m_servoAfterShaping.at(s));
    auto *relay = qobject_cast<SlicedOutput *>(outputs.at(2));
    QVERIFY(relay && relay->type() == Output::RELAY);
    QCOMPARE(relay->getValue(3), 1);
    QCOMPARE(relay->getValue(15), 0);
    QCOMPARE(timelines.first()->transition()->type(), Transition::ONTRIGGER);
    QCOMPARE(timelines.first()->transition()->destinationIndices(), QList<int>{1});
}

void TestEndToEnd::theFileOnTheCommandLineOpensTheShow()
{
    QVERIFY(m_program->start(m_dir.filePath(QStringLiteral("second run")), {m_project}));
    QVERIFY(m_program->waitForWindow(mainTitle + m_project));
    QVERIFY(waitForModel(QStringLiteral("ProjectModel.timelines.length"), 2));
    QVERIFY(waitForModel(QStringLiteral("ProjectModel.timelines[0].outputs[1].name"),
                         QStringLiteral("Jaw")));
    waitFor(named(QStringLiteral("TabTitle"),
                  QStringLiteral("text"),
                  QStringLiteral("Timeline 2")));
    // A load marks the project changed: this controller does not hold it yet.
    QVERIFY(waitForModel(QStringLiteral("ProjectModel.deployDirty"), true));
}

void TestEndToEnd::theShowIsDeployedWithProgress()
{
    // The reopened show shows its last timeline: the first one's view was never built, and
    // it is deployed all the same.
    QVERIFY(waitForModel(QStringLiteral("tabView.currentIndex"), 2));
    QVERIFY(waitForModel(QStringLiteral("tabView.getTab(1).item === null"), true));
    // The emulated controller is quick: it is held halfway, for the progress to be seen.
    QVERIFY(m_program->request({{"op", "hold"}, {"at", 40}}).value("ok").toBool());
    clickOn(named(QStringLiteral("DeployButton")));
    QElapsedTimer timer;
    timer.start();
    while (!m_program->request({{"op", "holding"}}).value("holding").toBool()
           && timer.elapsed() < 60000)
        QTest::qWait(20);
    QVERIFY2(m_program->request({{"op", "holding"}}).value("holding").toBool(),
             "the deployment never reached the hold");
    waitFor(named(QStringLiteral("PercentText")));
    QVERIFY(!QTest::currentTestFailed());
    waitFor(named(QStringLiteral("DimmingLayer")));
    QCOMPARE(model(QStringLiteral("ProjectModel.state")).toInt(), int(Project::DEPLOYING));
    const int progress = model(QStringLiteral("ProjectModel.progress")).toInt();
    const int progressMax = model(QStringLiteral("ProjectModel.progressMax")).toInt();
    QVERIFY2(progress > 0 && progress < progressMax,
             qPrintable(QStringLiteral("%1 of %2").arg(progress).arg(progressMax)));
    QVERIFY(m_program->waitForValue(named(QStringLiteral("PercentText")),
                                    QStringLiteral(
                                            "text !== '' && text !== '0%' && text !== '100%'"),
                                    true));
    shot(QStringLiteral("deploying"), mainWindow());
    QVERIFY(m_program->request({{"op", "release"}}).value("ok").toBool());
    QVERIFY(waitForModel(QStringLiteral("ProjectModel.state"), int(Project::READY), 60000));
    QVERIFY(waitForModel(QStringLiteral("ProjectModel.deployDirty"), false));
    m_program->waitUntilGone(named(QStringLiteral("DimmingLayer")));

    // What the controller stores is exactly the saved show, the mp3's bytes included.
    const QString reports = m_dir.filePath(QStringLiteral("deployed.txt"));
    QVERIFY(m_program->request({{"op", "reports"}, {"path", reports}}).value("ok").toBool());
    QFile file(reports);
    QVERIFY(file.open(QIODevice::ReadOnly));
    Halvorn::ControllerMemory memory;
    QStringList errors;
    int count = 0;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
        if (fields.value(0) == "report" && fields.size() == 3) {
            QCOMPARE(fields.at(1), QByteArray("HV-E2E-1"));
            const QByteArray bytes = QByteArray::fromHex(fields.at(2));
            Halvorn::ReportBytes report{};
            QCOMPARE(size_t(bytes.size()), report.size());
            std::copy(bytes.cbegin(), bytes.cend(), report.begin());
            memory.apply(report, report.size());
            ++count;
        }
        if (fields.value(0) == "error")
            errors << QString::fromLatin1(fields.mid(1).join(' '));
    }
    QCOMPARE(errors, QStringList());
    QVERIFY2(count > 40, qPrintable(QString::number(count)));
    QVERIFY(memory.protocolErrors.empty());
    const Halvorn::StoredScene stored = Halvorn::StoredScene::decode(memory);
    StoredShow::verifyTimelines(stored, true);
    QVERIFY(!QTest::currentTestFailed());
    QFile sound(m_sound);
    QVERIFY(sound.open(QIODevice::ReadOnly));
    const QByteArray bytes = sound.readAll();
    QCOMPARE(memory.audioFiles.size(), size_t(1));
    QVERIFY(memory.audioFiles[0] == std::vector<uint8_t>(bytes.cbegin(), bytes.cend()));
    // The transition table as the saved project describes it: after the table start, one
    // entry per destination, the on-trigger ones on the trigger input with their delay.
    QVector<QVector<uint32_t>> table{{5, 0, 0, 0}};
    const QList<Timeline *> &timelines = Project::instance()->timelineList();
    for (int k = 0; k < timelines.size(); ++k) {
        const Transition *transition = timelines.at(k)->transition();
        const QList<int> destinations = transition->destinationIndices();
        const bool onTrigger = transition->type() == Transition::ONTRIGGER;
        const bool choice = destinations.size() > 1;
        const uint32_t code = onTrigger ? (choice ? 9 : 3) : (choice ? 4 : 1);
        const uint32_t data = onTrigger ? uint32_t(transition->triggerDelay() / 50) << 16 | 4 : 0;
        for (int destination : destinations)
            table.append({code, uint32_t(k), uint32_t(destination), data});
    }
    QCOMPARE(stored.transitions.size(), size_t(table.size()));
    for (int e = 0; e < table.size(); ++e) {
        const Halvorn::StoredTransition &entry = stored.transitions[size_t(e)];
        QCOMPARE((QVector<uint32_t>{entry.code, entry.source, entry.destination, entry.data}),
                 table.at(e));
    }
    // The one the user set: the first timeline waits for the trigger, then goes to the second.
    QVERIFY(table.contains({3, 0, 1, 4}));
}

void TestEndToEnd::thePreviewLightsTheTestPanel()
{
    clickOn(named(QStringLiteral("TabTitle"), QStringLiteral("text"), QStringLiteral("Scene")));
    QVERIFY(waitForModel(QStringLiteral("tabView.currentIndex"), 0));
    waitFor(named(QStringLiteral("PinMarker")));
    QVERIFY(!QTest::currentTestFailed());
    // The markers by the name of their connector: lit or not.
    auto markers = [this] {
        QMap<QString, bool> lit;
        for (const Item &marker : m_program->find(named(QStringLiteral("PinMarker")),
                                                  {},
                                                  {QStringLiteral("modelData.name"),
                                                   QStringLiteral("active && String(color) === "
                                                                  "String(root.activeColor)")}))
            lit.insert(marker.eval.value(QStringLiteral("modelData.name")).toString(),
                       marker.eval
                               .value(QStringLiteral("active && String(color) === "
                                                     "String(root.activeColor)"))
                               .toBool());
        return lit;
    };
    const QMap<QString, bool> before = markers();
    QCOMPARE(before.size(), 12);
    QCOMPARE(before.keys(QVariant(true).toBool()), QStringList());

    clickOn(named(QStringLiteral("PlayPauseButton")));
    // The relay follows the tone, which pauses, so it goes dark again between two looks: what
    // is checked is the one look that found it lit.
    QElapsedTimer timer;
    timer.start();
    QMap<QString, bool> seen = markers();
    while (!seen.value(QStringLiteral("Relay 1")) && timer.elapsed() < 30000) {
        QTest::qWait(20);
        seen = markers();
    }
    QVERIFY2(seen.value(QStringLiteral("Relay 1")), "the relay's marker never lit");
    QVERIFY(!seen.value(QStringLiteral("Relay 2")));
    shot(QStringLiteral("preview"), mainWindow());
    clickOn(named(QStringLiteral("StopButton")));
    timer.restart();
    while (markers().value(QStringLiteral("Relay 1")) && timer.elapsed() < 30000)
        QTest::qWait(20);
    QVERIFY2(!markers().value(QStringLiteral("Relay 1")), "the relay's marker stayed lit");
}

void TestEndToEnd::theProgramQuitsWithoutQmlWarnings()
{
    // An unsaved change: the program asks first, and Don't Save lets it go.
    QCOMPARE(model(QStringLiteral("ProjectModel.addTimeline(), ProjectModel.saveDirty")),
             QJsonValue(true));
    fileMenu(QStringLiteral("Exit"));
    QVERIFY(m_program->waitForWindow(QStringLiteral("Exit Zantiro Scene Builder")));
    clickOn({{QStringLiteral("type"), QStringLiteral("QPushButton")},
             {QStringLiteral("text"), QStringLiteral("&Don't Save")}});
    m_program->waitForExit(30000);
    QCOMPARE(m_program->exitCode(), 0);
    checkLog("while deploying and previewing");
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
