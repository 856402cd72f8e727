/*
 * Turns the slices of a SlicedOutput into averaged grid cells. The setters store the geometry and
 * ask for a repaint, and setModel ties the output's outputChanged to the same request. paint then
 * walks the slices from the first visible cell to the right edge or the end of the data, handing
 * each finished cell to the virtual drawCell and, where there is room, labelFor. Subclasses change
 * the look of a cell through those two and the fade strength through the protected constructor.
 */
#include "timelineslices.h"

#include "outputs/slicedoutput.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

#include <cmath>

namespace {

// Cells wider than this would only ever show a part of one.
constexpr double widestCell = 1e6;

} // namespace

TimelineSlices::TimelineSlices(QQuickItem *parent)
    : TimelineSlices(70, parent)
{}

TimelineSlices::TimelineSlices(int fadeAlpha, QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_fadeAlpha(fadeAlpha)
{}

void TimelineSlices::setTimeScale(double timeScale)
{
    // Writing the same scale again neither signals nor repaints.
    if (timeScale == m_timeScale)
        return;
    m_timeScale = timeScale;
    emit timeScaleChanged(timeScale);
    update();
}

void TimelineSlices::setResolution(int resolution)
{
    if (resolution == m_resolution)
        return;
    m_resolution = resolution;
    emit resolutionChanged(resolution);
    update();
}

void TimelineSlices::setContentX(int contentX)
{
    m_contentX = contentX;
    emit contentXChanged(contentX);
    update();
}

void TimelineSlices::setRightRange(int rightRange)
{
    m_rightRange = rightRange;
    emit rightRangeChanged(rightRange);
    update();
}

void TimelineSlices::setColor(const QColor &color)
{
    m_color = color;
    emit colorChanged(color);
    m_fadedColor = color;
    m_fadedColor.setAlpha(m_fadeAlpha);
}

void TimelineSlices::setModel(QObject *model)
{
    // Without this the former output would go on repainting a row that no longer shows it. The
    // pointer is null if that output has already been destroyed.
    if (m_model)
        disconnect(m_model.data(), nullptr, this, nullptr);
    m_model = model;
    // Another kind of object is still stored and returned by model(), but nothing is connected to
    // it.
    if (auto *output = qobject_cast<Output *>(model))
        connect(output, &Output::outputChanged, this, &TimelineSlices::onModelChanged);
    emit modelChanged(model);
}

QColor TimelineSlices::fadedColor() const
{
    if (m_fadedColor.isValid())
        return m_fadedColor;
    // Before the track sets a colour the faded cells must still be a faded form of the default.
    QColor faded = m_color;
    faded.setAlpha(m_fadeAlpha);
    return faded;
}

void TimelineSlices::onModelChanged()
{
    update();
}

void TimelineSlices::paint(QPainter *painter)
{
    const auto *output = qobject_cast<const SlicedOutput *>(m_model.data());
    if (!output)
        return;
    // A zoom that makes cells narrower than a pixel, or a grid finer than a slice, has no cells
    // to draw.
    const double exactWidth = m_timeScale * SlicedOutput::sliceLength;
    // The negated comparison also turns away a scale that is not a number.
    if (!(exactWidth >= 1.0) || exactWidth > widestCell)
        return;
    // Cells are a whole number of pixels wide, so the fraction is dropped for each of them alike.
    const int cellWidth = int(exactWidth);
    const int slicesPerCell = m_resolution / SlicedOutput::sliceLength;
    if (slicesPerCell <= 0)
        return;

    // Drawing starts on a cell border. Scrolled by 50 with 20 pixel cells, it begins at cell 2,
    // with an offset of 10 that puts the cell's left edge at -10.
    const qint64 firstSlice = qint64(m_contentX / cellWidth) * slicesPerCell;
    const int offset = m_contentX % cellWidth;
    // The extra cell fills the gap at the right edge that the offset leaves.
    const double lastCell = width() / cellWidth + 1;
    const SliceRow &slices = output->row();
    const bool labels = m_timeScale >= 0.6;

    // The timeline may end inside a cell: that cell is drawn as far as its slices go.
    const qint64 rangeSlices = (qint64(m_rightRange) + SlicedOutput::sliceLength - 1)
                               / SlicedOutput::sliceLength;
    // The range is rounded up in 64 bits above because its default is the largest int, which the
    // addition would overflow.
    const qint64 endSlice = std::min<qint64>(slices.size(), rangeSlices);
    float sum = 0.0f;
    int counted = 0;
    bool anySelected = false;
    // Scrolled before the start: cells that begin before slice 0 hold no slices to show.
    bool beforeStart = false;
    // Draws the slices gathered since the last call as one cell and clears the sums for the next.
    // For a cell cut short, count is less than slicesPerCell: 3 of 4 slices in a 20 pixel cell
    // give a width of 15.
    auto drawUpTo = [&](qint64 cell, int count) {
        if (!beforeStart && counted > 0) {
            const float average = sum / float(counted);
            const double width = double(cellWidth) * count / slicesPerCell;
            const QRectF rect(double(cell * cellWidth - offset), 0.0, width, height());
            drawCell(painter, average, anySelected, rect);
            // Set after drawCell, which may leave its frame's pen behind.
            painter->setPen(
                    QColor(average != 0.0f ? QStringLiteral("white") : QStringLiteral("grey")));
            // A full cell passes at any width, while a cut one needs 30 pixels or the full cell
            // width.
            if (labels && width >= std::min(30.0, double(cellWidth)))
                painter->drawText(rect, Qt::AlignCenter, labelFor(average));
        }
        sum = 0.0f;
        counted = 0;
        anySelected = false;
        beforeStart = false;
    };
    for (qint64 k = 0;; ++k) {
        const qint64 cell = k / slicesPerCell;
        const qint64 position = k % slicesPerCell;
        const qint64 slice = firstSlice + k;
        if (double(cell) > lastCell)
            break;
        // At position 0 the previous cell has already been drawn, so only a cell begun but not
        // filled is left to draw.
        if (slice >= endSlice) {
            if (position > 0)
                drawUpTo(cell, int(position));
            break;
        }
        if (slice < 0) {
            beforeStart = true;
        } else {
            sum += float(slices.value(int(slice)));
            anySelected = anySelected || slices.selected(int(slice));
            ++counted;
        }
        if (position == slicesPerCell - 1)
            drawUpTo(cell, slicesPerCell);
    }
}

QString TimelineSlices::labelFor(float value) const
{
    if (value == 0.0f)
        return QStringLiteral("Off");
    // Slices of 1, 1, 1 and 0 average 0.75 and read "On/Off".
    if (value >= 1.0f)
        return QStringLiteral("On");
    return QStringLiteral("On/Off");
}

void TimelineSlices::drawCell(QPainter *painter, float value, bool selected, const QRectF &rect)
{
    const bool partlyOn = value > 0.0f && value < 1.0f;
    painter->fillRect(rect,
                      QBrush(value == 0.0f ? fadedColor() : m_color,
                             partlyOn ? Qt::Dense2Pattern : Qt::SolidPattern));
    // Cells picked for copying or clearing carry a frame.
    if (selected) {
        painter->setPen(QPen(QColor(QStringLiteral("#1F4E79")), 2));
        // Moved in by one pixel so that the two pixel pen stays inside the cell.
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
    }
}
