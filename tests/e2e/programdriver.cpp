/*
 * Runs a program under a private X server, sends it input through xdotool and reads what it shows
 * over a local socket. startDisplay has to succeed before start, because start, xdotool and
 * screenshot pass the display name it stores to their child processes. start launches the program
 * with the probe preloaded and connects the socket; after that, item and window queries go through
 * request, one JSON line each way. The waits for items, values and windows repeat such queries
 * every pollMs and record a timeout with QTest::qFail, so callers have to check the outcome before
 * they go on.
 */
#include "programdriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QtTest>

namespace {

// How long a pointer or key event may take to be seen by the program before a wait gives up.
constexpr int pollMs = 20;

QString text(const QJsonValue &value)
{
    // QJsonDocument holds only an object or an array, so the value is wrapped in an array and the
    // number 5 appears in a message as [5].
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

} // namespace

ProgramDriver::ProgramDriver(const Paths &paths)
    : m_paths(paths)
{}

// The program goes first, while its X server is still there. It is killed outright, whereas the
// server is asked to terminate and killed only if it has not ended after 5 seconds.
ProgramDriver::~ProgramDriver()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(10000);
    }
    if (m_display.state() != QProcess::NotRunning) {
        m_display.terminate();
        if (!m_display.waitForFinished(5000)) {
            m_display.kill();
            m_display.waitForFinished(5000);
        }
    }
}

QString ProgramDriver::missingTools(bool screenshots)
{
    // These are the bare names the other methods hand to QProcess, which looks them up along PATH
    // too. The result is empty when nothing is missing.
    QStringList tools{QStringLiteral("Xvfb"), QStringLiteral("xdotool")};
    if (screenshots)
        tools << QStringLiteral("import");
    QStringList missing;
    for (const QString &tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    }
    return missing.join(QLatin1String(", "));
}

// The screen has the same 1600x1000 size as the window geometry start gives the program. With
// -noreset the server does not reset itself when its last client leaves; each xdotool call is such
// a short-lived client.
bool ProgramDriver::startDisplay()
{
    // The server writes the display it found free onto its standard output.
    m_display.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"),
                     QStringLiteral("1"),
                     QStringLiteral("-screen"),
                     QStringLiteral("0"),
                     QStringLiteral("1600x1000x24"),
                     QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"),
                     QStringLiteral("-noreset")});
    if (!m_display.waitForStarted(10000)) {
        QTest::qFail("Xvfb did not start", __FILE__, __LINE__);
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    QByteArray out;
    // Only the newline proves that the number is whole: a read could end after the 1 of 12.
    while (!out.contains('\n') && timer.elapsed() < 30000) {
        m_display.waitForReadyRead(100);
        out += m_display.readAllStandardOutput();
    }
    if (!out.contains('\n')) {
        QTest::qFail(qPrintable(QStringLiteral("Xvfb named no display: ")
                                + QString::fromLocal8Bit(m_display.readAllStandardError())),
                     __FILE__,
                     __LINE__);
        return false;
    }
    // An output of 7 and a newline becomes :7, the form DISPLAY takes.
    m_displayName = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
    return true;
}

bool ProgramDriver::start(const QString &workDir, const QStringList &arguments)
{
    m_work = workDir;
    QDir().mkpath(m_work);
    m_socket = m_work + QStringLiteral("/probe.socket");
    // A log left by an earlier run in the same folder would otherwise be read by logText and
    // qmlWarnings as part of this one.
    QFile::remove(m_work + QStringLiteral("/debugLog.txt"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this and the xcb platform below, a test run in a Wayland session could open the
    // window there, out of reach of xdotool and import.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), m_displayName);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    environment.insert(QStringLiteral("QT_GSTREAMER_PLAYBIN_AUDIOSINK"),
                       QStringLiteral("fakesink"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    environment.remove(QStringLiteral("SESSION_MANAGER"));
    // HOME and the XDG folders all lie below the work folder, which keeps the run apart from the
    // settings of the user who starts the tests.
    const QString home = QDir(m_work).filePath(QStringLiteral("home"));
    for (const char *name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = QDir(home).filePath(QString::fromLatin1(name).toLower());
        QDir().mkpath(folder);
        // XDG_RUNTIME_DIR has to be open to its owner alone, or Qt warns about its permissions;
        // the other folders simply get the same mode.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QString::fromLatin1(name), folder);
    }
    environment.insert(QStringLiteral("HOME"), home);
    // The program keeps its view and models to the end of the process on purpose; every other
    // fault a sanitized build finds still ends it with a failure.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // The dynamic linker loads the libraries in the order listed, and the AddressSanitizer runtime
    // has to come first, so it leads the list when there is one.
    QString preload = m_paths.sanitizerRuntime.isEmpty() ? QString()
                                                         : m_paths.sanitizerRuntime + ':';
    preload += m_paths.emulator + ':' + m_paths.child + ':' + m_paths.probe;
    environment.insert(QStringLiteral("LD_PRELOAD"), preload);
    environment.insert(QStringLiteral("HALVORN_CHILD_PLUGIN"), m_paths.plugin);
    environment.insert(QStringLiteral("HALVORN_CHILD_DEVICES"), QStringLiteral("HV-E2E-1"));
    // The preloaded child library sets nothing up while this variable is empty, so it is needed
    // even by a test that never looks at the reports.
    environment.insert(QStringLiteral("HALVORN_CHILD_REPORTS"),
                       m_work + QStringLiteral("/reports-at-exit.txt"));
    environment.insert(QStringLiteral("WINDOW_PROBE_SOCKET"), m_socket);
    m_program.setProcessEnvironment(environment);
    m_program.setWorkingDirectory(m_work);
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.setStandardOutputFile(m_work + QStringLiteral("/stdout.txt"));
    // After a second start, exitCode must not show the result of the previous run.
    m_exitCode = -1;
    m_program.start(m_paths.program,
                    QStringList{QStringLiteral("-qwindowgeometry"), QStringLiteral("1600x1000+0+0")}
                            + arguments);
    if (!m_program.waitForStarted(10000)) {
        QTest::qFail("the program did not start", __FILE__, __LINE__);
        return false;
    }
    if (!connectProbe(60000))
        return false;
    // Every title starts with an empty string, so this waits for any window at all.
    return waitForWindow(QString(), 60000);
}

// The probe can only answer once the program has loaded it and it listens on the socket, so early
// attempts may fail and are repeated until timeoutMs.
bool ProgramDriver::connectProbe(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        // Ends the wait at once when the program has quit or crashed, instead of using up the
        // whole timeout.
        if (m_program.state() == QProcess::NotRunning) {
            QTest::qFail("the program ended before its window came up", __FILE__, __LINE__);
            return false;
        }
        // connectToServer needs an unconnected socket, so what is left of the last attempt is
        // dropped first.
        m_probe.abort();
        m_probe.connectToServer(m_socket);
        if (m_probe.waitForConnected(200))
            return true;
        QTest::qWait(50);
    }
    QTest::qFail("the window probe did not answer", __FILE__, __LINE__);
    return false;
}

// Compact JSON contains no line breaks of its own, so the newline marks the end of the message in
// both directions. Each call waits for its answer before the next can be sent. A failure here
// comes back as an object holding only "error".
QJsonObject ProgramDriver::request(const QJsonObject &request)
{
    if (m_probe.state() != QLocalSocket::ConnectedState)
        return QJsonObject{{"error", "not connected"}};
    m_probe.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    m_probe.flush();
    QElapsedTimer timer;
    timer.start();
    // A sanitized program under load may take a moment to get to the socket.
    while (!m_probe.canReadLine() && timer.elapsed() < 30000) {
        // waitForReadyRead also returns false after a quiet 100 ms, so only a lost connection may
        // end the loop early. A whole line that arrived before the loss is still read below.
        if (!m_probe.waitForReadyRead(100) && m_probe.state() != QLocalSocket::ConnectedState)
            break;
    }
    if (!m_probe.canReadLine())
        return QJsonObject{{"error", "no answer"}};
    return QJsonDocument::fromJson(m_probe.readLine()).object();
}

QList<ProgramDriver::Item> ProgramDriver::find(const QVariantMap &match,
                                               const QStringList &props,
                                               const QStringList &eval)
{
    const QJsonObject answer = request(QJsonObject{{"op", "find"},
                                                   {"match", QJsonObject::fromVariantMap(match)},
                                                   {"props", QJsonArray::fromStringList(props)},
                                                   {"eval", QJsonArray::fromStringList(eval)}});
    QList<Item> items;
    // Fields absent from the answer read as 0 or empty, so an item without geometry gets an empty
    // rect, which waitFor passes over.
    for (const QJsonValue &value : answer.value(QLatin1String("items")).toArray()) {
        const QJsonObject object = value.toObject();
        Item item;
        item.rect = QRectF(object.value(QLatin1String("x")).toDouble(),
                           object.value(QLatin1String("y")).toDouble(),
                           object.value(QLatin1String("w")).toDouble(),
                           object.value(QLatin1String("h")).toDouble());
        item.window = object.value(QLatin1String("window")).toString();
        item.props = object.value(QLatin1String("props")).toObject();
        // The results are keyed by the text of the expression itself, which is how value picks out
        // its one result.
        item.eval = object.value(QLatin1String("eval")).toObject();
        items << item;
    }
    return items;
}

// Queries at least once, even with a timeout of 0. The limit is tested between rounds only, so a
// slow request can stretch the wait beyond timeoutMs. After a failure the returned item has an
// empty rect with its centre at 0,0, so check for the failure before clicking there.
ProgramDriver::Item ProgramDriver::waitFor(const QVariantMap &match, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    do {
        const QList<Item> items = find(match);
        // Not yet laid out: an item of no size cannot be pressed.
        for (const Item &item : items) {
            if (item.rect.width() > 0 && item.rect.height() > 0)
                return item;
        }
        QTest::qWait(pollMs);
    } while (timer.elapsed() < timeoutMs);
    QTest::qFail(qPrintable(QStringLiteral("not shown: ")
                            + QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(match))
                                                        .toJson(QJsonDocument::Compact))),
                 __FILE__,
                 __LINE__);
    return Item();
}

// Undefined stands for no match as well as for an answer without this expression. waitForValue,
// given a defined want, therefore keeps polling in both cases until the item and its value are
// there.
QJsonValue ProgramDriver::value(const QVariantMap &match, const QString &expression)
{
    const QList<Item> items = find(match, {}, {expression});
    return items.isEmpty() ? QJsonValue(QJsonValue::Undefined)
                           : items.first().eval.value(expression);
}

bool ProgramDriver::waitForValue(const QVariantMap &match,
                                 const QString &expression,
                                 const QJsonValue &want,
                                 int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QJsonValue got;
    do {
        got = value(match, expression);
        // Numbers come back as doubles whatever they were.
        if (got == want || (got.isDouble() && want.isDouble() && got.toDouble() == want.toDouble()))
            return true;
        QTest::qWait(pollMs);
    } while (timer.elapsed() < timeoutMs);
    QTest::qFail(qPrintable(
                         QStringLiteral("%1 is %2, not %3").arg(expression, text(got), text(want))),
                 __FILE__,
                 __LINE__);
    return false;
}

// Any match counts as shown here, even one without a size, which waitFor would ignore.
bool ProgramDriver::waitUntilGone(const QVariantMap &match, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    do {
        if (find(match).isEmpty())
            return true;
        QTest::qWait(pollMs);
    } while (timer.elapsed() < timeoutMs);
    QTest::qFail("still shown", __FILE__, __LINE__);
    return false;
}

QStringList ProgramDriver::windowTitles()
{
    QStringList titles;
    for (const QJsonValue &window :
         request(QJsonObject{{"op", "windows"}}).value(QLatin1String("windows")).toArray())
        titles << window.toObject().value(QLatin1String("title")).toString();
    return titles;
}

// Takes the first window whose title begins with the given text. Without one the object is empty,
// and reading "id" or "focused" from it gives an empty string or false.
QJsonObject ProgramDriver::window(const QString &title)
{
    for (const QJsonValue &window :
         request(QJsonObject{{"op", "windows"}}).value(QLatin1String("windows")).toArray()) {
        if (window.toObject().value(QLatin1String("title")).toString().startsWith(title))
            return window.toObject();
    }
    return QJsonObject();
}

bool ProgramDriver::waitForWindow(const QString &title, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    do {
        for (const QString &shown : windowTitles()) {
            if (shown.startsWith(title))
                return true;
        }
        QTest::qWait(pollMs);
    } while (timer.elapsed() < timeoutMs);
    // The titles are asked for once more, so the message lists what is shown after the last poll.
    QTest::qFail(qPrintable(QStringLiteral("no window '%1' among: %2")
                                    .arg(title, windowTitles().join(QLatin1String(" | ")))),
                 __FILE__,
                 __LINE__);
    return false;
}

bool ProgramDriver::waitForWindowGone(const QString &title, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    do {
        // Compares whole titles, where waitForWindow and window accept a beginning. A window whose
        // title continues past the given text does not keep this waiting.
        if (!windowTitles().contains(title))
            return true;
        QTest::qWait(pollMs);
    } while (timer.elapsed() < timeoutMs);
    QTest::qFail(qPrintable(QStringLiteral("window '%1' still shown").arg(title)),
                 __FILE__,
                 __LINE__);
    return false;
}

// A window that is not there yet counts as one without the focus, so this can be called before it
// appears.
bool ProgramDriver::waitForActive(const QString &title, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    do {
        if (window(title).value(QLatin1String("focused")).toBool())
            return true;
        QTest::qWait(pollMs);
    } while (timer.elapsed() < timeoutMs);
    QTest::qFail(qPrintable(
                         QStringLiteral("window '%1' never got the focus: %2")
                                 .arg(title,
                                      QString::fromUtf8(
                                              QJsonDocument(request(QJsonObject{{"op", "windows"}}))
                                                      .toJson(QJsonDocument::Compact)))),
                 __FILE__,
                 __LINE__);
    return false;
}

void ProgramDriver::waitForExit(int timeoutMs)
{
    // A program that has to be killed here leaves m_exitCode at the -1 set by start.
    if (!m_program.waitForFinished(timeoutMs)) {
        m_program.kill();
        m_program.waitForFinished(10000);
        QTest::qFail("the program did not end", __FILE__, __LINE__);
        return;
    }
    m_probe.abort();
    // The exit code means nothing after a crash, so -1 stands for an abnormal end.
    m_exitCode = m_program.exitStatus() == QProcess::NormalExit ? m_program.exitCode() : -1;
}

QString ProgramDriver::logText() const
{
    // A log that cannot be opened gives the same empty text as an empty one, and so no warnings.
    QFile log(m_work + QStringLiteral("/debugLog.txt"));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(log.readAll());
}

QStringList ProgramDriver::qmlWarnings() const
{
    QStringList warnings;
    // The word boundary lets helper.js:3 match but not data.json. Case is ignored, so messages
    // that mention QML in capitals count too.
    static const QRegularExpression qml(QStringLiteral("qml|\\.js\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QString &line : logText().split(QLatin1Char('\n'))) {
        // The level has to open the line; a debug message that merely mentions a QML file is left
        // out.
        const bool serious = line.startsWith(QLatin1String("Warning:"))
                             || line.startsWith(QLatin1String("Critical:"))
                             || line.startsWith(QLatin1String("Fatal:"));
        if (serious && qml.match(line).hasMatch())
            warnings << line;
    }
    return warnings;
}

// Each call runs one xdotool process to its end, which keeps events in the order of the calls.
// DISPLAY is replaced because the events would otherwise go to the desktop the tests were started
// from. The input methods can ignore the result, since the failure is already recorded.
bool ProgramDriver::xdotool(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_displayName);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0) {
        QTest::qFail(qPrintable(
                             QStringLiteral("xdotool %1 failed: %2")
                                     .arg(arguments.join(QLatin1Char(' ')),
                                          QString::fromLocal8Bit(process.readAllStandardError()))),
                     __FILE__,
                     __LINE__);
        return false;
    }
    return true;
}

// xdotool takes whole pixels of the root window, so 10.5 becomes 11.
void ProgramDriver::move(QPointF at)
{
    xdotool({QStringLiteral("mousemove"),
             QString::number(qRound(at.x())),
             QString::number(qRound(at.y()))});
}

// The pointer moves first because xdotool clicks wherever it stands. All presses come from one
// xdotool run, 60 ms apart, so a count of 2 is quick enough for a double click.
void ProgramDriver::click(QPointF at, int button, int count)
{
    move(at);
    xdotool({QStringLiteral("click"),
             QStringLiteral("--repeat"),
             QString::number(count),
             QStringLiteral("--delay"),
             QStringLiteral("60"),
             QString::number(button)});
}

void ProgramDriver::shiftClick(QPointF at)
{
    move(at);
    xdotool({QStringLiteral("keydown"), QStringLiteral("shift")});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    // Runs even when the click failed: the X server would otherwise keep shift held down for all
    // later input.
    xdotool({QStringLiteral("keyup"), QStringLiteral("shift")});
}

void ProgramDriver::drag(QPointF from, QPointF to)
{
    move(from);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        // Twelve small moves give the program a series of motion events instead of one jump. From
        // 0,0 to 120,60 the first stop is 10,5 and the last is exactly the target, where the
        // button is then released.
        move(from + (to - from) * (double(i) / steps));
        QTest::qWait(15);
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

// The keys are passed as one argument, so this is a single key or chord in xdotool's notation,
// such as ctrl+s.
void ProgramDriver::key(const QString &keys)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), keys});
}

void ProgramDriver::focusWindow(const QString &title)
{
    // The id reported by the probe is handed to xdotool as it is. windowfocus sets the X input
    // focus directly and needs no window manager; startDisplay starts none.
    const QString id = window(title).value(QLatin1String("id")).toString();
    if (id.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("no window '%1'").arg(title)), __FILE__, __LINE__);
        return;
    }
    xdotool({QStringLiteral("windowfocus"), id});
}

// The text is one argument, so its spaces are typed and do not split it.
void ProgramDriver::type(const QString &text)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), text});
}

void ProgramDriver::screenshot(const QString &folder, const QString &name, const QRectF &region)
{
    // An empty folder switches screenshots off, and import is then not needed.
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // Grows the region to whole pixels so that no edge is cut: from x 10.4 with a width of 20.2 it
    // becomes x 10 with a width of 21.
    const QRect r = region.toAlignedRect();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_displayName);
    process.setProcessEnvironment(environment);
    // The whole screen is captured and cropped, so anything lying over the region is in the
    // picture too. +repage drops the offset the crop would leave in the image.
    process.start(
            QStringLiteral("import"),
            {QStringLiteral("-window"),
             QStringLiteral("root"),
             QStringLiteral("-crop"),
             QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()),
             QStringLiteral("+repage"),
             QDir(folder).filePath(name + QStringLiteral(".png"))});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        QTest::qFail(qPrintable(
                             QStringLiteral("no screenshot %1: %2")
                                     .arg(name,
                                          QString::fromLocal8Bit(process.readAllStandardError()))),
                     __FILE__,
                     __LINE__);
}
