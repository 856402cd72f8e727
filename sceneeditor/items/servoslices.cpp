#include "servoslices.h"

#include "outputs/servooutput.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ServoSlices::ServoSlices(QQuickItem *parent)
    : TimelineSlices(160, parent)
{}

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
    painter->fillRect(QRectF(rect.x(), 0.0, rect.width(), height() * (1.0 - fraction)),
                      QColor(255, 255, 255, 128));
}
