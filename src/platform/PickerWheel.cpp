/*
 * Draws rows on a vertical drum around a fractional m_position and lets the user pick one by
 * dragging, clicking, wheel notches or the up and down keys. Every user path ends in choose(),
 * which clamps the row, glides m_position to it and emits rowSelected only when the selection
 * changes; selectRow sets the selection without emitting. A glide is a Scheduler timer stepping
 * every 16 ms with a cubic ease-out, and a new press, setRows or selection stops the running one.
 * setRows and selectRow set m_selected to -1 when there are no rows.
 */
#include "platform/PickerWheel.h"

#include "platform/DisplayText.h"
#include "platform/Scheduler.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Rows turned further than this from the viewer are too flat to read and are not drawn.
constexpr qreal visibleAngle = 1.35;
// Milliseconds between glide steps, about 60 a second.
constexpr int frameInterval = 16;
// One wheel detent in angleDelta units, eighths of a degree: 120 is 15 degrees.
constexpr int wheelNotch = 120;
// Pixels of vertical movement before a press turns into a drag.
constexpr int dragThreshold = 4;
// Share of the pull past either end that shows.
constexpr qreal overscrollResistance = 0.35;
constexpr int minimumTextPixelSize = 11;
constexpr int textMargin = 4;
const QColor hairlineColor(0xC8, 0xC7, 0xCC);
const QColor selectedTextColor(0x1C, 0x1C, 0x1E);
const QColor farTextColor(0x8E, 0x8E, 0x93);

// Linear mix per channel: t 0 gives a, t 1 gives b; alpha is not mixed.
QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

PickerWheel::PickerWheel(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void PickerWheel::setRows(const QStringList& rows)
{
    stopGlide();
    // Rows may be texts from the service; each is measured at every paint.
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const QString& row : rows)
        m_rows.append(DisplayText::bounded(row));
    m_wheelDelta = 0;
    // The old selection is clamped into the new list: row 7 with 5 new rows becomes 4, and -1
    // becomes 0.
    m_selected = m_rows.isEmpty() ? -1 : clampRow(std::max(0, m_selected));
    m_position = std::max(0, m_selected);
    // A drag under way continues from the new position instead of jumping.
    if (m_pressed)
        m_pressPosition = m_position;
    update();
}

void PickerWheel::selectRow(int row, bool animated)
{
    if (m_rows.isEmpty()) {
        m_selected = -1;
        return;
    }
    m_selected = clampRow(row);
    // Animates only when visible; otherwise it jumps.
    if (animated && isVisible()) {
        glideTo(m_selected);
    } else {
        stopGlide();
        m_position = m_selected;
        update();
    }
}

void PickerWheel::setRowHeight(int height)
{
    // At least 1 so the divisions by the row height stay finite.
    m_rowHeight = std::max(1, height);
    update();
}

QSize PickerWheel::sizeHint() const
{
    return QSize(100, 216);
}

int PickerWheel::clampRow(int row) const
{
    return std::clamp(row, 0, std::max(0, rowCount() - 1));
}

// Rows lie on a drum seen from the front: a row's distance from the centre is an angle, drawn at the
// sine of it, so rows crowd and shrink towards the edges.
qreal PickerWheel::radius() const
{
    // Half the height, at least one row: 216 pixels high gives 108.
    return std::max<qreal>(m_rowHeight, height() / 2.0);
}

int PickerWheel::rowAt(QPoint point) const
{
    if (m_rows.isEmpty())
        return -1;
    const qreal r = radius();
    const qreal dy = point.y() - height() / 2.0;
    if (std::abs(dy) >= r)
        return -1;
    // Inverts the paint mapping y = centre + r sin(distance h / r). With r 108 and h 36, dy 54
    // gives asin 0.5236 times 108 over 36, 1.57 rows from the centre.
    const qreal offset = r * std::asin(dy / r) / m_rowHeight;
    const int row = int(std::lround(m_position + offset));
    return row >= 0 && row < rowCount() ? row : -1;
}

void PickerWheel::choose(int row)
{
    if (m_rows.isEmpty())
        return;
    row = clampRow(row);
    // Glides even when the row is unchanged, so a drag released between rows snaps back.
    glideTo(row);
    if (row == m_selected)
        return;
    m_selected = row;
    emit rowSelected(row);
}

void PickerWheel::glideTo(qreal position)
{
    stopGlide();
    // Hidden, or within 0.001 already: jump instead of animating.
    if (!isVisible() || std::abs(position - m_position) < 0.001) {
        m_position = position;
        update();
        return;
    }
    m_glideFrom = m_position;
    m_glideTo = position;
    m_glideStart = Scheduler::now();
    // Grows with the square root of the distance up to 450 ms: 1 row 210, 4 rows 280, 100 rows
    // 450.
    m_glideDuration = std::min(450, 140 + int(70 * std::sqrt(std::abs(position - m_position))));
    m_glide = Scheduler::every(frameInterval, this, [this] { step(); });
}

void PickerWheel::stopGlide()
{
    if (m_glide) {
        m_glide->stop();
        // stopGlide also runs from step inside this timer's callback, so deletion is deferred.
        m_glide->deleteLater();
    }
    m_glide = nullptr;
}

void PickerWheel::step()
{
    // Clamped so a late frame lands exactly on the end.
    const qreal t = std::clamp(qreal(Scheduler::now() - m_glideStart) / m_glideDuration, 0.0, 1.0);
    const qreal eased = 1 - std::pow(1 - t, 3);
    m_position = m_glideFrom + (m_glideTo - m_glideFrom) * eased;
    if (t >= 1) {
        m_position = m_glideTo;
        stopGlide();
    }
    update();
}

void PickerWheel::paintEvent(QPaintEvent*)
{
    if (m_rows.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const qreal centre = height() / 2.0;
    const qreal h = m_rowHeight;
    const qreal r = radius();

    painter.setPen(QPen(hairlineColor, 1));
    // The two lines frame the centre row; the half pixel puts a 1-pixel line on pixel centres so
    // it is crisp.
    for (const qreal y : {std::floor(centre - h / 2) + 0.5, std::floor(centre + h / 2) + 0.5})
        painter.drawLine(QPointF(0, y), QPointF(width(), y));

    const int basePixelSize = QFontInfo(font()).pixelSize();
    // Rows drawn on either side: with r 108 and h 36, 4.05 rows.
    const qreal reach = visibleAngle * r / h;
    const int first = std::max(0, int(std::floor(m_position - reach)));
    const int last = std::min(rowCount() - 1, int(std::ceil(m_position + reach)));
    const qreal available = std::max(1, width() - 2 * textMargin);

    for (int row = first; row <= last; ++row) {
        const qreal distance = row - m_position;
        // Arc length distance times h on a circle of radius r.
        const qreal angle = distance * h / r;
        if (std::abs(angle) > visibleAngle)
            continue;
        const qreal facing = std::cos(angle);
        const qreal y = centre + r * std::sin(angle);

        QFont f = font();
        // From 80% of the font at the edge to 100% facing, never below 11 pixels.
        int pixelSize = std::max(minimumTextPixelSize, int(std::lround(basePixelSize * (0.8 + 0.2 * facing))));
        f.setPixelSize(pixelSize);
        QString text = m_rows.at(row);
        // Long names shrink to fit the column before they are cut short.
        int textWidth = QFontMetrics(f).horizontalAdvance(text);
        if (textWidth > available && pixelSize > minimumTextPixelSize) {
            // Shrinks in proportion: 17 pixels, 300 wide in 200 available, becomes 11.
            pixelSize = std::max(minimumTextPixelSize, int(pixelSize * available / textWidth));
            f.setPixelSize(pixelSize);
        }
        const QFontMetrics metrics(f);
        text = metrics.elidedText(text, Qt::ElideRight, int(available));

        painter.save();
        painter.translate(width() / 2.0, y);
        // Squashes the row by the cosine, as if tilted away on the drum.
        painter.scale(1, facing);
        painter.setFont(f);
        // Full opacity facing the viewer, down to 0.2 edge-on.
        painter.setOpacity(0.2 + 0.8 * facing * facing);
        // Selected colour at the centre, far colour from one row away on.
        painter.setPen(mix(selectedTextColor, farTextColor, std::min<qreal>(1, std::abs(distance))));
        painter.drawText(QRectF(-available / 2, -h / 2, available, h), Qt::AlignCenter, text);
        painter.restore();
    }
}

void PickerWheel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    stopGlide();
    m_pressed = true;
    m_dragging = false;
    m_pressY = event->position().y();
    m_pressPosition = m_position;
    event->accept();
}

void PickerWheel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || m_rows.isEmpty()) {
        event->accept();
        return;
    }
    const qreal dy = event->position().y() - m_pressY;
    // Below the threshold nothing moves, so the release still counts as a click.
    if (!m_dragging && std::abs(dy) < dragThreshold) {
        event->accept();
        return;
    }
    m_dragging = true;
    // The content follows the pointer; past either end it moves with resistance.
    qreal position = m_pressPosition - dy / m_rowHeight;
    const qreal last = rowCount() - 1;
    if (position < 0)
        position = std::max(-1.0, position * overscrollResistance);
    else if (position > last)
        position = std::min(last + 1, last + (position - last) * overscrollResistance);
    m_position = position;
    update();
    event->accept();
}

void PickerWheel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
    if (m_rows.isEmpty())
        return;
    if (m_dragging) {
        m_dragging = false;
        // Nearest row; choose clamps an overscrolled position back into range.
        choose(int(std::lround(m_position)));
        return;
    }
    const int row = rowAt(event->position().toPoint());
    // A click outside any row re-chooses the selection, gliding back to it.
    choose(row >= 0 ? row : m_selected);
}

void PickerWheel::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (m_rows.isEmpty() || m_pressed)
        return;
    m_wheelDelta += event->angleDelta().y();
    // Integer division keeps the remainder, so three deltas of 40 from a fine-grained wheel make
    // one notch.
    const int notches = m_wheelDelta / wheelNotch;
    if (notches == 0)
        return;
    m_wheelDelta -= notches * wheelNotch;
    // Turning the wheel away from the user (a positive delta) brings the earlier rows.
    choose(m_selected - notches);
}

void PickerWheel::keyPressEvent(QKeyEvent* event)
{
    if (m_rows.isEmpty() || (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Up moves to the earlier row.
    choose(m_selected + (event->key() == Qt::Key_Up ? -1 : 1));
    event->accept();
}
