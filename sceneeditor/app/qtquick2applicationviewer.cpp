/*
 * Routes the engine's quit signal through close(), so event filters on the window still see a
 * Close event.
 */
#include "qtquick2applicationviewer.h"

#include <QQmlEngine>

QtQuick2ApplicationViewer::QtQuick2ApplicationViewer(QWindow *parent)
    : QQuickView(parent)
{
    setResizeMode(QQuickView::SizeRootObjectToView);
    connect(engine(), &QQmlEngine::quit, this, &QWindow::close);
}
