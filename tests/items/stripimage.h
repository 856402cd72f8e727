#pragma once

#include "items/timelineslices.h"

#include <QImage>
#include <QPainter>
#include <QRect>

// Paints a strip item over white, as the track's background would show through.
inline QImage paintStrip(TimelineSlices &item)
{
    QImage image(item.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

inline bool near(QRgb pixel, QRgb expected, int tolerance = 3)
{
    return qAbs(qRed(pixel) - qRed(expected)) <= tolerance
           && qAbs(qGreen(pixel) - qGreen(expected)) <= tolerance
           && qAbs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

// How many pixels of the area have exactly this colour, give or take rounding.
inline int countOf(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += near(image.pixel(x, y), colour) ? 1 : 0;
    }
    return count;
}

inline bool all(const QImage &image, const QRect &area, QRgb colour)
{
    return countOf(image, area, colour) == area.width() * area.height();
}

// A colour drawn with the given alpha over white.
inline QRgb overWhite(QColor colour, int alpha)
{
    const auto blend = [alpha](int c) {
        return (c * alpha + 255 * (255 - alpha) + 127) / 255;
    };
    return qRgb(blend(colour.red()), blend(colour.green()), blend(colour.blue()));
}
