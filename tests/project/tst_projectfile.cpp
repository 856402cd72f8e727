/*
 * Checks the XML a project is written as, and what comes of reading good, odd and broken
 * documents. Writer tests build a project and compare text, while reader tests load a document and
 * compare dumpProject() and the log with expected strings. A round trip ties the two together:
 * save, load and save again must give the same bytes. Loading binds outputs to the connectors of
 * the selected controller, so init() sets up two made-up controllers and selects "Full" before
 * each test. The selected controller and the project are singletons shared by all tests.
 */
#include "controller/pluginloader.h"
#include "controller/testplugin/testpluginfolder.h"
#include "outputs/audiooutput.h"
#include "projectfiletest.h"
#include "projectfixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The controller's own output at that position, not one that belongs to a timeline. On "Full" the
// positions are 0 audio, 1 and 2 digital, 3 relay, 4 and 5 servo, 6 wireless.
Output *connector(int position)
{
    return qobject_cast<Output *>(PluginLoader::instance()->selected()->outputs().at(position));
}

// Relies on addOutput() appending, so the new output is the last. Gives null when the connector at
// that position is of another kind than T, so the position and the type must match.
template<typename T>
T *addConnector(Timeline *timeline, int position)
{
    timeline->addOutput(position);
    return qobject_cast<T *>(timeline->outputList().last());
}

// Fills slices from the start; the ones after the list keep what they had.
void setValues(SlicedOutput *output, const QList<int> &values)
{
    for (int i = 0; i < values.size(); ++i)
        output->setValue(i, values.at(i));
}

} // namespace

// The document the writer produces, and what the reader makes of documents, against the test
// plug-in's controllers "Full" (one connector of every kind) and "Small" (one digital output).
class TestProjectFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.addPlugin(QStringLiteral("plugin.so")));
        QVERIFY(m_folder.install());
    }

    void init()
    {
        // Controllers are separated by semicolons and their connectors by commas, each a kind
        // letter with an optional name. The unnamed second servo shows up as "Servo 2" in
        // writerKindNames().
        TestPluginFolder::configure("Full|1|4194304|full.png|A:Speaker,D:Fog,D,R:Coffin,S:Jaw,S,"
                                    "W:Remote|i;Small|1|0||D:Light|i");
        // The selection is dropped before the list is read again, so the controller chosen by an
        // earlier test cannot carry over.
        PluginLoader::instance()->setSelectedIndex(-1);
        PluginLoader::instance()->refreshControllers();
        PluginLoader::instance()->selectController(pluginName(), QStringLiteral("Full"));
        QCOMPARE(PluginLoader::instance()->selected()->name(), QStringLiteral("Full"));
        ProjectFixture::reset();
    }
    void cleanup() { ProjectFixture::reset(); }

    // Fixes the whole layout character by character: element order, indentation, escaping and the
    // comma after each list entry. A change here changes the files users have, so the expected
    // text should only be altered on purpose.
    void writerLayout()
    {
        Project *project = Project::instance();
        project->addComment(30, 40);
        project->commentList().first()->setText(QStringLiteral("Eingang \u00fc & <Gruft>"));
        project->addTimeline();
        Timeline *timeline = project->timelineList().first();
        timeline->setName(QStringLiteral("Intro \"1\""));
        // A slice lasts 50 ms, so 200 ms make exactly the four values given to each output below.
        timeline->setRightRange(200);
        Transition *transition = timeline->transition();
        transition->setType(Transition::ONTRIGGER);
        transition->setTriggerIndex(1);
        transition->setTriggerDelay(150);
        // Only one timeline exists, yet 2 and 5 are written as they stand. The writer does not
        // check destinations; the reader drops those that name no timeline.
        transition->setDestinationIndices({0, 2, 5});
        setValues(addConnector<SlicedOutput>(timeline, 1), {0, 1, 0, 100});
        auto *servo = addConnector<ServoOutput>(timeline, 4);
        servo->setMin(-90);
        servo->setMax(90);
        servo->setRange(1);
        // Negative positions are stored with their sign, next to the smallest and largest values
        // the limits allow.
        setValues(servo, {-5, 90, 0, 3});

        // The servo has neither keys nor speed limits, and no element is written for them. Neutral
        // was not set but is written with its default.
        const QString expected
                = QStringLiteral(
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<Project>\n"
                          "    <Plugin>%1</Plugin>\n"
                          "    <Controller>Full</Controller>\n"
                          "    <Comments>\n"
                          "        <Comment>\n"
                          "            <Text>Eingang \u00fc &amp; &lt;Gruft&gt;</Text>\n"
                          "            <X>30</X>\n"
                          "            <Y>40</Y>\n"
                          "        </Comment>\n"
                          "    </Comments>\n"
                          "    <Timelines>\n"
                          "        <Timeline Name=\"Intro &quot;1&quot;\">\n"
                          "            <RightRange>200</RightRange>\n"
                          "            <Transition Type=\"OnTrigger\">\n"
                          "                <TriggerIndex>1</TriggerIndex>\n"
                          "                <TriggerDelay>150</TriggerDelay>\n"
                          "                <DestIndices>0,2,5,</DestIndices>\n"
                          "            </Transition>\n"
                          "            <Comments/>\n"
                          "            <Outputs>\n"
                          "                <Output Name=\"Fog\" Type=\"Digital\" Index=\"0\">\n"
                          "                    <Slices>0,1,0,100,</Slices>\n"
                          "                </Output>\n"
                          "                <Output Name=\"Jaw\" Type=\"Servo\" Index=\"0\">\n"
                          "                    <Slices>-5,90,0,3,</Slices>\n"
                          "                    <Min>-90</Min>\n"
                          "                    <Max>90</Max>\n"
                          "                    <Inverted>False</Inverted>\n"
                          "                    <Range>1</Range>\n"
                          "                    <Neutral>0</Neutral>\n"
                          "                </Output>\n"
                          "            </Outputs>\n"
                          "        </Timeline>\n"
                          "    </Timelines>\n"
                          "</Project>\n")
                          .arg(pluginName());
        QCOMPARE(QString::fromUtf8(project->toXml()), expected);
    }

    // Index counts within a kind, not over all connectors: position 5 is the second servo and gets
    // index 1.
    void writerKindNames_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("element");
        // Left open at the end, without the closing bracket of the other rows, so that an audio
        // output may carry more attributes.
        QTest::newRow("audio") << 0 << "<Output Name=\"Speaker\" Type=\"Audio\" Index=\"0\"";
        QTest::newRow("relay") << 3 << "<Output Name=\"Coffin\" Type=\"Relay\" Index=\"0\">";
        QTest::newRow("second servo")
                << 5 << "<Output Name=\"Servo 2\" Type=\"Servo\" Index=\"1\">";
        QTest::newRow("wireless") << 6 << "<Output Name=\"Remote\" Type=\"Wireless\" Index=\"0\">";
    }
    void writerKindNames()
    {
        QFETCH(int, position);
        QFETCH(QString, element);
        Project::instance()->addTimeline();
        Project::instance()->timelineList().first()->addOutput(position);
        const QString document = QString::fromUtf8(Project::instance()->toXml());
        QVERIFY2(document.contains(element), qPrintable(document));
        QVERIFY(document.endsWith(QStringLiteral("    </Timelines>\n</Project>\n")));
    }

    // Without a controller, both names are still written, as an open and a close tag with nothing
    // between. Empty lists, by contrast, become a single closed tag.
    void writerWithoutControllerWritesEmptyNames()
    {
        PluginLoader::instance()->setSelectedIndex(-1);
        const QByteArray document = Project::instance()->toXml();
        QVERIFY2(document.contains("<Plugin></Plugin>\n    <Controller></Controller>\n"
                                   "    <Comments/>\n    <Timelines/>\n"),
                 document.constData());
    }

    // Every kind, servo settings, comments on the scene and on timelines, every transition
    // form, text outside ASCII: saved, opened and saved again gives the same bytes.
    void roundTripOfARichProject()
    {
        Project *project = Project::instance();
        buildRichProject();
        // Taken before the save, so it also shows if saving itself changed the project.
        const QString before = dumpProject();
        QTemporaryDir dir;
        // The file name goes beyond ASCII and beyond 16-bit characters, so the path is tested as
        // well as the content.
        const QString path = dir.filePath(QStringLiteral("Gruft \u00fc \U0001F987.zpr"));
        project->setLocalFilename(path);
        QSignalSpy saveFailed(project, &Project::saveFailed);
        QSignalSpy loadFailed(project, &Project::loadFailed);
        project->saveProject();
        QCOMPARE(saveFailed.count(), 0);
        const QByteArray first = readFile(path);

        // Kept to prove that loading built new timelines rather than leaving the old ones in
        // place, which would make the comparison below worthless.
        const QList<Timeline *> built = project->timelineList();
        project->loadProject();
        // Carries out the deferred deletes, so timelines dropped by the load are gone before the
        // project is compared and saved again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(loadFailed.count(), 0);
        QVERIFY(project->timelineList() != built);
        QCOMPARE(dumpProject(), before);
        project->saveProject();
        QCOMPARE(saveFailed.count(), 0);
        // Comparing bytes catches what the dump may not show, such as a changed order or different
        // escaping.
        QCOMPARE(readFile(path), first);
    }

    // A loaded output must share its name and pinout with the connector it stands for, not hold
    // copies. The first rich timeline adds connectors 0 to 6 in order, so output i belongs to
    // connector i.
    void loadedOutputsAreBoundAndSelectedWhereNotZero()
    {
        buildRichProject();
        const QByteArray document = Project::instance()->toXml();
        QVERIFY(loadDocument(document));
        const Timeline *timeline = Project::instance()->timelineList().first();
        QCOMPARE(timeline->outputList().size(), 7);
        for (int i = 0; i < timeline->outputList().size(); ++i) {
            const Output *output = timeline->outputList().at(i);
            QCOMPARE(output->parent(), timeline);
            QVERIFY(!output->isNew());
            QCOMPARE(output->nameHolder(), connector(i)->nameHolder());
            QCOMPARE(output->pinoutObject(), connector(i)->pinoutObject());
            if (const auto *sliced = qobject_cast<const SlicedOutput *>(output)) {
                // The length in ms divided by the 50 ms of a slice: 3000 gives 60.
                QCOMPARE(sliced->sliceCount(), timeline->rightRange() / 50);
                // The file does not store a selection, so it is derived from the values: each
                // slice that is not 0 counts as selected.
                for (int s = 0; s < sliced->sliceCount(); ++s)
                    QCOMPARE(sliced->getSelected(s), sliced->getValue(s) != 0);
            }
        }
        // The name was given to the output on the timeline, and it shows on the connector because
        // both use the same name holder.
        QCOMPARE(connector(1)->name(), QStringLiteral("Nebelmaschine \u00fc"));
    }

    // Each row gives the controller named in the document, the XML inside Project, the expected
    // dump and the expected log lines. A timeline is dumped as name, length, transition type,
    // trigger index, trigger delay and destinations. A servo line adds minimum, maximum, inverted,
    // range and neutral after its slices.
    void reader_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("dump");
        QTest::addColumn<QStringList>("log");

        const QString bad = QStringLiteral("Badly formed project file!\nIncorrect token: %1 on "
                                           "line: 2");
        // 150 ms make three slices, which is why rows are dumped with three values.
        const QByteArray timelineA = "<Timelines><Timeline Name=\"A\"><RightRange>150</RightRange>";
        const QByteArray end = "</Timeline></Timelines>";

        // An empty part between commas is skipped and does not count as 0. Repeated destinations
        // are kept, so "0,,0" gives two entries.
        QTest::newRow("destinations without final comma, with empty parts")
                << "Full"
                << timelineA
                           + "<Transition Type=\"OnTrigger\"><TriggerIndex>2</TriggerIndex>"
                             "<TriggerDelay>300</TriggerDelay><DestIndices>0,,0</DestIndices>"
                             "</Transition>"
                           + end
                << "timeline \"A\" 150 OnTrigger 2 300 [0,0]\n"
                << QStringList();
        // The document has a single timeline, so only 0 is valid. 2, 5 and -1 are dropped and
        // counted in one log line, and both zeros stay.
        QTest::newRow("destinations that name no timeline are dropped")
                << "Full"
                << timelineA + "<Transition><DestIndices>0,2,5,-1,0,</DestIndices></Transition>"
                           + end
                << "timeline \"A\" 150 RunToEnd 0 0 [0,0]\n"
                << QStringList{"Project file: 3 destinations of timeline \"A\" name no timeline "
                               "and were dropped"};
        // The reader expects text inside the element and meets the end tag instead. That is
        // logged, and reading goes on.
        QTest::newRow("empty destinations log one bad token")
                << "Full"
                << timelineA
                           + "<Transition Type=\"RunToEnd\"><DestIndices></DestIndices>"
                             "</Transition>"
                           + end
                << "timeline \"A\" 150 RunToEnd 0 0 []\n"
                << QStringList{bad.arg("EndElement")};
        QTest::newRow("unknown transition type keeps run to end")
                << "Full" << timelineA + "<Transition Type=\"Sideways\"/>" + end
                << "timeline \"A\" 150 RunToEnd 0 0 []\n"
                << QStringList();
        // Nothing is put in order on the way in: a minimum above the maximum and slices outside
        // both stay as they are. Only the spelling "True" counts as inverted.
        QTest::newRow("servo settings stored as read, lower-case true is false")
                << "Full"
                << timelineA
                           + "<Outputs><Output Name=\"s\" Type=\"Servo\" Index=\"0\">"
                             "<Slices>200,-200,</Slices><Min>10</Min><Max>5</Max>"
                             "<Inverted>true</Inverted><Range>7</Range><Neutral>-3</Neutral>"
                             "</Output></Outputs>"
                           + end
                << "timeline \"A\" 150 RunToEnd 0 0 []\n  Servo 0 \"s\" [200,-200,0] 10 5 False 7 "
                   "-3\n"
                << QStringList();
        // Keys are sorted by time and the part that is no key is dropped, while an acceleration
        // limit below 0 becomes 0. The slices stay 5, 6, 7 although the keys run from 0 to 90, so
        // loading does not compute them anew.
        QTest::newRow("keys and limits read, the slices kept as the file has them")
                << "Full"
                << timelineA
                           + "<Outputs><Output Name=\"s\" Type=\"Servo\" Index=\"0\">"
                             "<Slices>5,6,7,</Slices><Min>-90</Min><Max>90</Max>"
                             "<Inverted>False</Inverted><Range>0</Range><Neutral>0</Neutral>"
                             "<SpeedLimit>90</SpeedLimit><AccelLimit>-4</AccelLimit>"
                             "<Keys>100:90:linear,0:0:linear,oops,</Keys></Output></Outputs>"
                           + end
                << "timeline \"A\" 150 RunToEnd 0 0 []\n  Servo 0 \"s\" [5,6,7] -90 90 False 0 0 "
                   "limits 90 0 keys 0:0:linear,100:90:linear,\n"
                << QStringList();
        // Slices must come first. Min and Inverted ahead of it are passed over and keep their
        // defaults of -180 and False, while Max after it is read. The output also stands directly
        // in Timeline, without Outputs around it, and is accepted.
        QTest::newRow("servo settings before Slices are not read")
                << "Full"
                << timelineA
                           + "<Output Name=\"s\" Type=\"Servo\" Index=\"1\"><Min>10</Min>"
                             "<Inverted>True</Inverted><Slices>1,</Slices><Max>20</Max></Output>"
                           + end
                << "timeline \"A\" 150 RunToEnd 0 0 []\n  Servo 1 \"s\" [1,0,0] -180 20 False 0 0\n"
                << QStringList();
        // The reader must not search on for Slices past the end of this output, or it would take
        // those of the digital one that follows.
        QTest::newRow("servo without Slices leaves the next output alone")
                << "Full"
                << timelineA
                           + "<Output Name=\"s\" Type=\"Servo\" Index=\"0\"/>"
                             "<Output Name=\"d\" Type=\"Digital\" Index=\"0\"><Slices>1,1,</Slices>"
                             "</Output>"
                           + end
                << "timeline \"A\" 150 RunToEnd 0 0 []\n  Servo 0 \"s\" [0,0,0] -180 180 False 0 "
                   "0\n  Digital 0 \"d\" [1,1,0]\n"
                << QStringList();
        // Skipped outputs leave no log line, and the relay behind them is still read, so skipping
        // consumes exactly one element.
        QTest::newRow("index -1 and unknown kinds are skipped")
                << "Full"
                << timelineA
                           + "<Output Name=\"x\" Type=\"Digital\" Index=\"-1\"><Slices>1,</Slices>"
                             "</Output><Output Name=\"y\" Type=\"Smoke\" Index=\"0\"/>"
                             "<Output Name=\"r\" Type=\"Relay\" Index=\"0\"/>"
                           + end
                << "timeline \"A\" 150 RunToEnd 0 0 []\n  Relay 0 \"r\" [0,0,0]\n"
                << QStringList();
        // "Full" has two digital connectors, so index 7 falls back to the last of them, index 1.
        QTest::newRow("an index beyond the controller's binds to its last of the kind")
                << "Full" << timelineA + "<Output Name=\"d\" Type=\"Digital\" Index=\"7\"/>" + end
                << "timeline \"A\" 150 RunToEnd 0 0 []\n  Digital 1 \"d\" [0,0,0]\n"
                << QStringList();
        // "Small" has no servo to bind to. The output is still created with its index 2 and its
        // slices, so opening a show on the wrong controller does not lose data.
        QTest::newRow("a kind the controller lacks is made unbound, index kept")
                << "Small"
                << timelineA
                           + "<Output Name=\"k\" Type=\"Servo\" Index=\"2\"><Slices>5,</Slices>"
                             "</Output>"
                           + end
                << "timeline \"A\" 150 RunToEnd 0 0 []\n  Servo 2 \"k\" [5,0,0] -180 180 False 0 "
                   "0\n"
                << QStringList();
        // Three slices fit: five values are cut to three, and a single value is filled up with
        // zeros. That last value has no comma behind it and still counts.
        QTest::newRow("rows are cut or filled to the length")
                << "Full"
                << timelineA
                           + "<Output Name=\"a\" Type=\"Digital\" Index=\"0\"><Slices>1,1,1,1,1,"
                             "</Slices></Output><Output Name=\"b\" Type=\"Wireless\" Index=\"0\">"
                             "<Slices>1</Slices></Output>"
                           + end
                << "timeline \"A\" 150 RunToEnd 0 0 []\n  Digital 0 \"a\" [1,1,1]\n  Wireless 0 "
                   "\"b\" [1,0,0]\n"
                << QStringList();
        // Unlike an empty part, a part that is no number counts as 0. So "x,0" gives the
        // destinations 0 and 0, both valid here, and Index "zero" binds to the first digital
        // connector.
        QTest::newRow("numbers that do not parse read as 0")
                << "Full"
                << "<Comments><Comment><Text>t</Text><X>left</X><Y>9</Y></Comment></Comments>"
                           + timelineA
                           + "<Transition><TriggerIndex>one</TriggerIndex><DestIndices>x,0</"
                             "DestIndices>"
                             "</Transition><Output Name=\"a\" Type=\"Digital\" Index=\"zero\">"
                             "<Slices>1,x,3</Slices></Output>"
                           + end
                << "scene comment \"t\" 0 9\ntimeline \"A\" 150 RunToEnd 0 0 [0,0]\n  Digital 0 "
                   "\"a\" [1,0,3]\n"
                << QStringList();
        // With length 0 the row has no slices at all, and the value in the file is dropped.
        QTest::newRow("a negative length becomes 0")
                << "Full"
                << "<Timelines><Timeline Name=\"A\"><RightRange>-500</RightRange>"
                   "<Output Name=\"a\" Type=\"Digital\" Index=\"0\"><Slices>1,</Slices></Output>"
                           + end
                << "timeline \"A\" 0 RunToEnd 0 0 []\n  Digital 0 \"a\" []\n"
                << QStringList();
        // 65535 slices of 50 ms are 3276750 ms, the longest a timeline can be. The dump shortens a
        // row of this size to its slice count and the sum of its values.
        QTest::newRow("a length beyond 65535 slices is cut, with one line")
                << "Full"
                << "<Timelines><Timeline Name=\"A\"><RightRange>99999999</RightRange>"
                   "<Output Name=\"a\" Type=\"Digital\" Index=\"0\"><Slices>1,</Slices></Output>"
                           + end
                << "timeline \"A\" 3276750 RunToEnd 0 0 []\n  Digital 0 \"a\" [65535 slices, sum "
                   "1]\n"
                << QStringList{"Project file cut to what the program can hold: timeline \"A\" of "
                               "99999999 ms cut to 3276750 ms"};
        // The length is within the limit and only the row is too long: 70000 ones are given, 65535
        // are kept, and the sum proves that none of those was lost.
        QTest::newRow("a row beyond 65535 slices is cut, with one line")
                << "Full"
                << "<Timelines><Timeline Name=\"A\"><RightRange>3276750</RightRange>"
                   "<Output Name=\"a\" Type=\"Relay\" Index=\"0\"><Slices>"
                           + QByteArray("1,").repeated(70000) + "</Slices></Output>" + end
                << "timeline \"A\" 3276750 RunToEnd 0 0 []\n  Relay 0 \"a\" [65535 slices, sum "
                   "65535]\n"
                << QStringList{"Project file cut to what the program can hold: output \"a\" with "
                               "more than 65535 slices"};
        // Of four unknown elements only Fog, directly below Project, is logged. The others are
        // skipped in silence. A timeline without attributes or a length gets an empty name and
        // 10000 ms.
        QTest::newRow("unknown elements: logged at the project level only")
                << "Full"
                << QByteArray("<Fog/><Timelines><Timeline><Smoke>1</Smoke><Transition><Mist/>"
                              "</Transition><Comments><Haze/></Comments></Timeline></Timelines>")
                << "timeline \"\" 10000 RunToEnd 0 0 []\n"
                << QStringList{"Project::load unknown token: Fog"};
        // A value that cannot be read leaves the default in place: the text stays "Enter comment"
        // and the length 10000. The tokens are logged in document order, a start tag for
        // RightRange because an element stands where text should be.
        QTest::newRow("elements without text log a bad token and are skipped")
                << "Full"
                << "<Comments><Comment><Text></Text><X>5</X><Y>6</Y></Comment></Comments>"
                   "<Timelines><Timeline Name=\"A\"><RightRange><Fog/></RightRange>"
                   "<Transition><TriggerDelay/></Transition>"
                           + end
                << "scene comment \"Enter comment\" 5 6\ntimeline \"A\" 10000 RunToEnd 0 0 []\n"
                << QStringList{bad.arg("EndElement"),
                               bad.arg("StartElement"),
                               bad.arg("EndElement")};
        // Each of the two empty names logs a line. The servo is then made without a connector, as
        // no controller is selected.
        QTest::newRow("empty plugin and controller: one bad token each, no controller")
                << ""
                << "<Plugin></Plugin><Controller/>" + timelineA
                           + "<Output Name=\"j\" Type=\"Servo\" Index=\"0\"/>" + end
                << "timeline \"A\" 150 RunToEnd 0 0 []\n  Servo 0 \"j\" [0,0,0] -180 180 False 0 "
                   "0\n"
                << QStringList{bad.arg("EndElement"), bad.arg("EndElement")};
        // The character reference must come out as a real carriage return. A comment without X and
        // Y stays at the default 30, 30.
        QTest::newRow("order, names and comments outside ASCII")
                << "Full"
                << QStringLiteral("<Comments><Comment><Text>Gruft \u00fc</Text><X>1</X><Y>2</Y>"
                                  "</Comment></Comments><Timelines><Timeline Name=\"\u00c4rger"
                                  "\"><Comments><Comment><Text>\U0001F987 &amp; &#13;</Text>"
                                  "</Comment></Comments></Timeline><Timeline Name=\"Halle\"/>"
                                  "</Timelines>")
                           .toUtf8()
                << QStringLiteral(
                           "scene comment \"Gruft \u00fc\" 1 2\ntimeline \"\u00c4rger\" 10000 "
                           "RunToEnd 0 0 []\n  comment \"\U0001F987 & \r\" 30 30\ntimeline "
                           "\"Halle\" 10000 RunToEnd 0 0 []\n")
                << QStringList();
        // Timeline A is complete and stays. B has been opened and is kept too, but its unfinished
        // length is thrown away, so it has 10000 rather than 50.
        QTest::newRow("a document that breaks off keeps what was read")
                << "Full"
                << timelineA
                           + "<Outputs><Output Name=\"d\" Type=\"Digital\" Index=\"0\"><Slices>"
                             "1,1,</Slices></Output></Outputs></Timeline><Timeline Name=\"B\">"
                             "<RightRange>50"
                << "timeline \"A\" 150 RunToEnd 0 0 []\n  Digital 0 \"d\" [1,1,0]\ntimeline \"B\" "
                   "10000 RunToEnd 0 0 []\n"
                << QStringList{bad.arg("Invalid")};
    }
    void reader()
    {
        QFETCH(QString, controller);
        QFETCH(QByteArray, body);
        QFETCH(QString, dump);
        QFETCH(QStringList, log);
        QByteArray document = "<?xml version=\"1.0\"?>\n<Project>";
        if (!controller.isEmpty())
            document += "<Plugin>" + pluginName().toUtf8() + "</Plugin><Controller>"
                        + controller.toUtf8() + "</Controller>";
        document += body;
        // The row about a broken-off document is recognised by its name, so renaming it would
        // close the document and change the outcome.
        if (!QByteArray(QTest::currentDataTag()).contains("breaks off"))
            document += "</Project>";
        // Clears the selection made by init(), so the controller found at the end can only come
        // from the document.
        PluginLoader::instance()->setSelectedIndex(-1);

        // Must exist before the load, as it records what is logged from here on.
        ProjectFileLog captured;
        QVERIFY(loadDocument(document));
        // Only messages from the loading code are compared, so lines from elsewhere do not disturb
        // the rows.
        QCOMPARE(captured.textsFrom(QStringLiteral("project/load.cpp")), log);
        QCOMPARE(dumpProject(), dump);
        if (!controller.isEmpty())
            QCOMPARE(PluginLoader::instance()->selected()->name(), controller);
    }

    // A reader that knows slices only (the sliced part of every output reads so) takes the
    // stored positions of a keyed servo and passes over the keys and limits.
    void keyedServoReadWithoutKeys()
    {
        // The second output is there only to show where reading stops.
        const QByteArray element
                = "<Output Name=\"s\" Type=\"Servo\" Index=\"0\"><Slices>5,60,-7,</Slices>"
                  "<Min>-90</Min><Max>90</Max><Neutral>0</Neutral><SpeedLimit>90</SpeedLimit>"
                  "<Keys>0:0:linear,100:90:linear,</Keys></Output><Output Name=\"n\"/>";
        QXmlStreamReader reader(element);
        reader.readNextStartElement();
        // A plain sliced output has no idea of servo settings, so everything after Slices is
        // unknown to it. The values 60 and -7 must come through even though its kind is digital.
        SlicedOutput keyless(QStringLiteral("s"), Output::DIGITAL, 0, nullptr, false, nullptr);
        keyless.readXml(reader, true);
        QCOMPARE(keyless.row().values(), (QVector<qint16>{5, 60, -7}));
        QVERIFY(reader.isEndElement());
        // Finding "n" next proves that readXml() consumed the rest of its own element and nothing
        // beyond it.
        reader.readNextStartElement();
        QCOMPARE(reader.attributes().value(QStringLiteral("Name")).toString(), QStringLiteral("n"));
    }

private:
    static QString pluginName() { return QStringLiteral("Test plugin.so"); }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Builds three timelines on the "Full" controller that differ in as many ways as the file
    // format allows. The order of calls matters to the tests, which reach timelines, outputs and
    // connectors by position.
    static void buildRichProject()
    {
        Project *project = Project::instance();
        project->addComment(30, 40);
        project->commentList().at(0)->setText(QStringLiteral("Szene: Gruft \U0001F987"));
        project->addComment(500, 7);
        // Line breaks, a tab and text that looks like markup. An XML reader turns a raw carriage
        // return and line feed into one line feed, so the text survives only if the writer escapes
        // it.
        project->commentList().at(1)->setText(
                QStringLiteral("Zeile 1\nZeile 2\r\nZeile 3\tTab <&> \"q\" 'a' </Text><X>5</X>"));

        project->addTimeline();
        Timeline *entrance = project->timelineList().at(0);
        entrance->setName(QStringLiteral("Eingang \u2013 Gruft \u00fc"));
        entrance->setRightRange(3000);
        // Leads to the second timeline, which does not exist yet at this point. It does by the
        // time the project is saved, so the reader keeps it.
        entrance->transition()->setDestinationIndices({1});
        entrance->addComment(120, 15);
        entrance->commentList().first()->setText(QStringLiteral("Nebel an \u00e9"));
        entrance->addComment(0, 260);
        entrance->addOutput(0);
        auto *speaker = qobject_cast<AudioOutput *>(entrance->outputList().last());
        // On failure this leaves only the helper, not the test that called it.
        QVERIFY(speaker);
        // No such file exists. The path must still be kept, with its umlaut and its markup
        // characters.
        speaker->setFile(QStringLiteral("/nicht/da/Gel\u00e4chter & <Schrei>.mp3"));
        speaker->setVolume(73);
        speaker->setStartTime(250);
        speaker->setEndTime(2750);
        auto *fog = addConnector<SlicedOutput>(entrance, 1);
        fog->setName(QStringLiteral("Nebelmaschine \u00fc"));
        setValues(fog, {1, 1, 0, 0, 1, 0, 100, 1});
        setValues(addConnector<SlicedOutput>(entrance, 2), {0, 0, 0, 1});
        setValues(addConnector<SlicedOutput>(entrance, 3), {1, 0, 1});
        auto *jaw = addConnector<ServoOutput>(entrance, 4);
        jaw->setMin(-90);
        jaw->setMax(120);
        jaw->setInverted(true);
        jaw->setRange(2);
        jaw->setNeutral(15);
        setValues(jaw, {-90, -45, 0, 45, 120, 60, -10});
        auto *head = addConnector<ServoOutput>(entrance, 5);
        // This servo has keys and limits besides its slices, so the round trip covers the optional
        // elements that the first servo leaves out.
        setValues(head, {10, 20});
        head->setSpeedLimit(240);
        head->setAccelLimit(1500);
        head->setKeysText(QStringLiteral("100:-30:inout,600:45:hold,900:0:scurve,"));
        setValues(addConnector<SlicedOutput>(entrance, 6), {0, 1});

        project->addTimeline();
        Timeline *hall = project->timelineList().at(1);
        hall->setName(QStringLiteral("Halle"));
        // Not a multiple of 50: 31 whole slices and 25 ms over. The length therefore has to be
        // stored itself and cannot be rebuilt from the number of slices.
        hall->setRightRange(1575);
        hall->transition()->setType(Transition::ONTRIGGER);
        hall->transition()->setTriggerIndex(0);
        hall->transition()->setTriggerDelay(2500);
        hall->transition()->setDestinationIndices({0, 2});
        setValues(addConnector<SlicedOutput>(hall, 1), {1, 1, 1});

        project->addTimeline();
        Timeline *last = project->timelineList().at(2);
        // An empty name, no length and no destinations, to check that empty values come back as
        // empty and not as defaults.
        last->setName(QString());
        last->setRightRange(0);
        last->transition()->setDestinationIndices({});
    }

    // A member, so that the plug-in folder stays in place for as long as the tests run.
    TestPluginFolder m_folder;
};

QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
