/*
 * Paints a servo's position on top of the grid that TimelineSlices::paint lays out. The base paint
 * calls back into drawCell and labelFor, then paint here adds the curve and the limit marks. It
 * repeats the base's cell width and slices per cell, so the two calculations must change together
 * or the curve drifts off its cells.
 */
#include "servoslices.h"

#include "outputs/servooutput.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

ServoSlices::ServoSlices(QQuickItem *parent)
    : TimelineSlices(160, parent)
{}

// With 4 slices in a 20 pixel cell, slice 5 lies at 5.5 / 4 * 20 = 27.5 before scrolling.
double ServoSlices::sliceX(int slice) const
{
    const int cellWidth = std::max(1, int(timeScale() * SlicedOutput::sliceLength));
    const int slicesPerCell = std::max(1, resolution() / SlicedOutput::sliceLength);
    return (slice + 0.5) / slicesPerCell * cellWidth - contentX();
}

double ServoSlices::positionY(double value) const
{
    const auto *servo = qobject_cast<const ServoOutput *>(model());
    if (!servo)
        return height();
    const double span = double(servo->max()) - double(servo->min());
    // From min 0 to max 180, the value 45 gives 0.25 and lands three quarters of the way down.
    double fraction = span != 0.0 ? (value - servo->min()) / span : 1.0;
    fraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    return height() * (1.0 - fraction);
}

void ServoSlices::paint(QPainter *painter)
{
    TimelineSlices::paint(painter);
    const auto *servo = qobject_cast<const ServoOutput *>(model());
    if (!servo || !(timeScale() * SlicedOutput::sliceLength >= 1.0))
        return;
    const int end = std::min(servo->sliceCount(), rightRange() / SlicedOutput::sliceLength);
    const QVector<ServoKeys::Key> &keys = servo->keyFrames();
    if (keys.size() > 1) {
        QPolygonF curve;
        // If the range ends before the first key, the loop adds no point and nothing is drawn.
        const int last = std::min(ServoKeys::sliceOf(keys.last()), end - 1);
        for (int i = ServoKeys::sliceOf(keys.first()); i <= last; ++i)
            curve << QPointF(sliceX(i), positionY(servo->getValue(i)));
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(QColor(255, 230, 90), 2.0));
        painter->drawPolyline(curve);
        painter->setRenderHint(QPainter::Antialiasing, false);
    }
    const int cellWidth = std::max(1, int(timeScale() * SlicedOutput::sliceLength));
    const int slicesPerCell = std::max(1, resolution() / SlicedOutput::sliceLength);
    for (int i : servo->limitBreaks()) {
        // Stopping here relies on limitBreaks() being in ascending order.
        if (i >= end)
            break;
        // Whole division finds the cell: with 4 slices per cell, breaks at 4 to 7 all mark cell 1.
        const double x = double(i / slicesPerCell) * cellWidth - contentX();
        if (x + cellWidth < 0 || x > width())
            continue;
        painter->fillRect(QRectF(x, height() - 4.0, cellWidth, 4.0), QColor(230, 30, 30));
    }
}

QString ServoSlices::labelFor(float value) const
{
    // Wide: an average of large positions may round beyond the int range.
    return QString::number(qint64(std::trunc(value))) + QChar(0x00B0);
}

void ServoSlices::drawCell(QPainter *painter, float value, bool selected, const QRectF &rect)
{
    painter->fillRect(rect, selected ? color() : fadedColor());
    const auto *servo = qobject_cast<const ServoOutput *>(model());
    if (!servo)
        return;
    const double span = double(servo->max()) - double(servo->min());
    // A band of one position: a slice there is at the top of it.
    double fraction = span != 0.0 ? (double(value) - servo->min()) / span
                                  : (value >= servo->min() ? 1.0 : 0.0);
    fraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    // Whitens the part above the value, so the untouched colour below it forms the bar.
    painter->fillRect(QRectF(rect.x(), 0.0, rect.width(), height() * (1.0 - fraction)),
                      QColor(255, 255, 255, 128));
}
