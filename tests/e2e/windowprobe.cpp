// Preloaded into the real program next to halvorn_child, so that a test driving the program
// with real X input can see where things are and what they show. It only reads: every change
// to the program comes from the test's mouse and keyboard. Active when WINDOW_PROBE_SOCKET
// names the local socket to listen on; each request is one JSON object on a line, each answer
// too:
//   {"op":"find","match":{...},"props":[...],"eval":[...],"all":false}
//       items of every window (Qt Quick items and widgets) whose objectName, type (class name
//       prefix) and named properties all equal match's strings; hidden ones only with all.
//       Answers their global rectangle, the dotted property paths in props and the QML
//       expressions in eval, evaluated in the item's own context.
//   {"op":"windows"}                  the visible top-level windows: title, geometry, whether
//                                     active, whether the one with the keyboard focus, X id
//   {"op":"hold","at":n}              the n-th wait of the plug-in from now blocks until released
//   {"op":"release"}
//   {"op":"reports","path":p}         writes what the emulated Halvorn received (childreports.h)
#include "childreports.h"

#include <halvornemulator.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWidget>

#include <condition_variable>
#include <mutex>

namespace {

struct Hold
{
    std::mutex mutex;
    std::condition_variable released;
    int waitsLeft = -1; // the wait that blocks, counted down; -1: none
    bool holding = false;
    bool open = false;
};

Hold &hold()
{
    static Hold *instance = new Hold();
    return *instance;
}

void onPluginWait(int)
{
    Hold &h = hold();
    std::unique_lock<std::mutex> lock(h.mutex);
    if (h.waitsLeft < 0 || --h.waitsLeft > 0)
        return;
    h.waitsLeft = -1;
    h.holding = true;
    h.open = false;
    h.released.wait(lock, [&h] { return h.open; });
    h.holding = false;
}

void releaseHold()
{
    Hold &h = hold();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.waitsLeft = -1;
    h.open = true;
    h.released.notify_all();
}

QJsonValue toJson(const QVariant &value)
{
    QVariant plain = value;
    if (plain.userType() == qMetaTypeId<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    if (plain.canConvert<QObject *>() && plain.userType() != QMetaType::QString) {
        QObject *object = plain.value<QObject *>();
        if (object)
            return QString::fromLatin1(object->metaObject()->className());
    }
    const QJsonValue json = QJsonValue::fromVariant(plain);
    if (json.isNull() && plain.isValid() && !plain.isNull())
        return plain.toString();
    return json;
}

QVariant propertyPath(QObject *object, const QString &path)
{
    QVariant value;
    const QStringList names = path.split(QLatin1Char('.'));
    for (int i = 0; i < names.size(); ++i) {
        if (!object)
            return QVariant();
        value = object->property(names.at(i).toLatin1().constData());
        if (i + 1 < names.size())
            object = value.value<QObject *>();
    }
    return value;
}

bool matches(QObject *object, const QJsonObject &match)
{
    for (auto it = match.begin(); it != match.end(); ++it) {
        const QString want = it.value().toString();
        if (it.key() == QLatin1String("objectName")) {
            if (object->objectName() != want)
                return false;
        } else if (it.key() == QLatin1String("type")) {
            if (!QString::fromLatin1(object->metaObject()->className()).startsWith(want))
                return false;
        } else if (propertyPath(object, it.key()).toString() != want) {
            return false;
        }
    }
    return true;
}

QJsonObject describe(QObject *object,
                     QRectF rect,
                     const QString &window,
                     const QJsonObject &request)
{
    QJsonObject item{{"x", rect.x()},
                     {"y", rect.y()},
                     {"w", rect.width()},
                     {"h", rect.height()},
                     {"window", window},
                     {"type", QString::fromLatin1(object->metaObject()->className())}};
    QJsonObject props;
    for (const QJsonValue &path : request.value(QLatin1String("props")).toArray())
        props.insert(path.toString(), toJson(propertyPath(object, path.toString())));
    item.insert(QStringLiteral("props"), props);
    QJsonObject values;
    QQmlContext *context = qmlContext(object);
    for (const QJsonValue &expression : request.value(QLatin1String("eval")).toArray()) {
        if (!context) {
            values.insert(expression.toString(), QStringLiteral("<no context>"));
            continue;
        }
        QQmlExpression evaluation(context, object, expression.toString());
        bool undefined = false;
        const QVariant result = evaluation.evaluate(&undefined);
        values.insert(expression.toString(),
                      evaluation.hasError() ? QJsonValue(QStringLiteral("<error> ")
                                                         + evaluation.error().toString())
                                            : toJson(result));
    }
    item.insert(QStringLiteral("eval"), values);
    return item;
}

void findItems(QQuickItem *item,
               QQuickWindow *window,
               const QJsonObject &request,
               const QJsonObject &match,
               bool all,
               QJsonArray &found)
{
    if (!all && !item->isVisible())
        return;
    if (matches(item, match)) {
        const QPointF topLeft = item->mapToGlobal(QPointF(0, 0));
        found.append(describe(item,
                              QRectF(topLeft, QSizeF(item->width(), item->height())),
                              window->title(),
                              request));
    }
    for (QQuickItem *child : item->childItems())
        findItems(child, window, request, match, all, found);
}

QJsonObject find(const QJsonObject &request)
{
    const bool all = request.value(QLatin1String("all")).toBool();
    const QJsonObject match = request.value(QLatin1String("match")).toObject();
    QJsonArray found;
    for (QWindow *window : QGuiApplication::allWindows()) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (!quick || (!all && !quick->isVisible()))
            continue;
        findItems(quick->contentItem(), quick, request, match, all, found);
    }
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!all && !top->isVisible())
            continue;
        QList<QWidget *> widgets = top->findChildren<QWidget *>();
        widgets.prepend(top);
        for (QWidget *widget : widgets) {
            if ((!all && !widget->isVisible()) || !matches(widget, match))
                continue;
            found.append(describe(widget,
                                  QRectF(widget->mapToGlobal(QPoint(0, 0)), QSizeF(widget->size())),
                                  top->windowTitle(),
                                  request));
        }
    }
    return QJsonObject{{"items", found}};
}

QJsonObject windows()
{
    QJsonArray list;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        list.append(QJsonObject{{"title", window->title()},
                                {"x", window->x()},
                                {"y", window->y()},
                                {"w", window->width()},
                                {"h", window->height()},
                                {"active", window->isActive()},
                                {"focused", window == QGuiApplication::focusWindow()},
                                {"id", QString::number(window->winId())},
                                {"type", QString::fromLatin1(window->metaObject()->className())}});
    }
    return QJsonObject{{"windows", list}};
}

QJsonObject answer(const QJsonObject &request)
{
    const QString op = request.value(QLatin1String("op")).toString();
    if (op == QLatin1String("find"))
        return find(request);
    if (op == QLatin1String("windows"))
        return windows();
    if (op == QLatin1String("hold")) {
        Hold &h = hold();
        std::lock_guard<std::mutex> lock(h.mutex);
        h.waitsLeft = request.value(QLatin1String("at")).toInt(1);
        h.open = false;
        return QJsonObject{{"ok", true}};
    }
    if (op == QLatin1String("holding")) {
        Hold &h = hold();
        std::lock_guard<std::mutex> lock(h.mutex);
        return QJsonObject{{"holding", h.holding}};
    }
    if (op == QLatin1String("release")) {
        releaseHold();
        return QJsonObject{{"ok", true}};
    }
    if (op == QLatin1String("reports")) {
        writeChildReports(
                request.value(QLatin1String("path")).toString().toLocal8Bit().constData());
        return QJsonObject{{"ok", true}};
    }
    return QJsonObject{{"error", QStringLiteral("unknown op ") + op}};
}

void listen()
{
    const QString path = qEnvironmentVariable("WINDOW_PROBE_SOCKET");
    if (path.isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    Halvorn::WaitRecorder::instance().setCallback(&onPluginWait);
    // A deployment held when the program ends would keep its thread from finishing.
    std::atexit(&releaseHold);
    auto *server = new QLocalServer(QCoreApplication::instance());
    QLocalServer::removeServer(path);
    if (!server->listen(path))
        qFatal("window probe: cannot listen on %s", qPrintable(path));
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                while (socket->canReadLine()) {
                    const QJsonObject request = QJsonDocument::fromJson(socket->readLine())
                                                        .object();
                    socket->write(QJsonDocument(answer(request)).toJson(QJsonDocument::Compact));
                    socket->write("\n");
                }
                socket->flush();
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void startProbe()
{
    // Once the application object is whole, with its event loop about to run.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &listen, Qt::QueuedConnection);
}

} // namespace

// The application object exists only from main() on; the probe starts with it.
Q_COREAPP_STARTUP_FUNCTION(startProbe)
