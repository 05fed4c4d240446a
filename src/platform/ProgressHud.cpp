#include "platform/ProgressHud.h"

#include "platform/DisplayText.h"
#include "platform/LineBreaking.h"
#include "platform/Scheduler.h"
#include "platform/Surface.h"
#include "platform/ViewController.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int maximumTextDurationMs = 5000;
constexpr int boxPadding = 16;
constexpr int iconSize = 28;
constexpr int iconGap = 10;
constexpr int minimumBoxSide = 100;
constexpr int maximumTextWidth = 200;
constexpr int textPixelSize = 15;

// The history is a seam for tests, but it runs in the app too: it keeps only the latest texts.
constexpr qsizetype historyLength = 100;

// The box in the middle of the surface. It covers the surface but lets every touch through.
class HudWidget : public QWidget {
public:
    explicit HudWidget(Surface* surface)
        : QWidget(surface)
    {
        setObjectName(QStringLiteral("progressHud"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        m_spin.setInterval(80);
        QObject::connect(&m_spin, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % 12;
            update(boxRect());
        });
        surface->addFillingLayer(this, Surface::HudLevel);
    }

    void present(ProgressHud::Style style, const QString& text, const ProgressHud::Appearance& look)
    {
        m_style = style;
        m_text = text;
        m_lines = LineBreaking::centredLines(text, textFont(), maximumTextWidth);
        m_look = look;
        if (style == ProgressHud::Style::Status)
            m_spin.start();
        else
            m_spin.stop();
        show();
        update();
    }

    void conceal()
    {
        m_spin.stop();
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect box = boxRect();
        QPainterPath path;
        path.addRoundedRect(QRectF(box), 14, 14);
        painter.fillPath(path, m_look.background);

        const bool hasText = !m_text.isEmpty();
        const int iconTop = hasText ? box.top() + boxPadding : box.center().y() - iconSize / 2;
        const QRectF icon(box.center().x() - iconSize / 2.0, iconTop, iconSize, iconSize);
        paintIcon(painter, icon);

        if (hasText) {
            painter.setPen(m_look.foreground);
            painter.setFont(textFont());
            const QRect textArea(box.left() + boxPadding, int(icon.bottom()) + iconGap,
                                 box.width() - 2 * boxPadding, box.bottom() - boxPadding - int(icon.bottom()) - iconGap);
            // A box as high as the surface shows the lines that fit it.
            painter.setClipRect(textArea);
            const int lineHeight = QFontMetrics(textFont()).lineSpacing();
            for (int i = 0; i < m_lines.size(); ++i) {
                const QRect line(textArea.left(), textArea.top() + i * lineHeight, textArea.width(), lineHeight);
                painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_lines.at(i));
            }
        }
    }

private:
    QFont textFont() const
    {
        QFont text = font();
        text.setPixelSize(textPixelSize);
        return text;
    }

    QRect textBounds() const
    {
        if (m_text.isEmpty())
            return {};
        const QFontMetrics metrics(textFont());
        int width = 0;
        for (const QString& line : m_lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        return {0, 0, width, int(m_lines.size()) * metrics.lineSpacing()};
    }

    QRect boxRect() const
    {
        const QRect text = textBounds();
        int w = std::max(minimumBoxSide, text.width() + 2 * boxPadding);
        int h = text.isEmpty() ? minimumBoxSide : boxPadding + iconSize + iconGap + text.height() + boxPadding;
        h = std::max(h, minimumBoxSide);
        w = std::min(w, width());
        h = std::min(h, height());
        return {(width() - w) / 2, (height() - h) / 2, w, h};
    }

    void paintIcon(QPainter& painter, const QRectF& r)
    {
        QPen pen(m_look.foreground, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        switch (m_style) {
        case ProgressHud::Style::Status:
        case ProgressHud::Style::None: {
            const QPointF c = r.center();
            for (int i = 0; i < 12; ++i) {
                QColor colour = m_look.foreground;
                colour.setAlphaF(0.25 + 0.75 * (((i - m_step + 12) % 12) / 11.0));
                painter.save();
                painter.translate(c);
                painter.rotate(i * 30.0);
                painter.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(QPointF(0, -r.height() * 0.28), QPointF(0, -r.height() / 2));
                painter.restore();
            }
            break;
        }
        case ProgressHud::Style::Success:
            painter.setPen(pen);
            painter.drawPolyline(QList<QPointF>{{r.left() + r.width() * 0.12, r.top() + r.height() * 0.52},
                                                {r.left() + r.width() * 0.40, r.top() + r.height() * 0.80},
                                                {r.left() + r.width() * 0.90, r.top() + r.height() * 0.20}});
            break;
        case ProgressHud::Style::Error:
            painter.setPen(pen);
            painter.drawLine(r.topLeft() + QPointF(4, 4), r.bottomRight() - QPointF(4, 4));
            painter.drawLine(r.topRight() + QPointF(-4, 4), r.bottomLeft() + QPointF(4, -4));
            break;
        case ProgressHud::Style::Info: {
            painter.setPen(QPen(m_look.foreground, 2));
            painter.drawEllipse(r.adjusted(1, 1, -1, -1));
            painter.setPen(QPen(m_look.foreground, 3, Qt::SolidLine, Qt::RoundCap));
            const qreal x = r.center().x();
            painter.drawPoint(QPointF(x, r.top() + r.height() * 0.28));
            painter.drawLine(QPointF(x, r.top() + r.height() * 0.45), QPointF(x, r.top() + r.height() * 0.75));
            break;
        }
        }
    }

    ProgressHud::Style m_style = ProgressHud::Style::None;
    QString m_text;
    QStringList m_lines;
    ProgressHud::Appearance m_look;
    QTimer m_spin;
    int m_step = 0;
};

struct HudState {
    ProgressHud::Appearance look;
    bool visible = false;
    ProgressHud::Style style = ProgressHud::Style::None;
    QString text;
    qint64 shownAt = 0;
    quint64 generation = 0;  // grows with every show; a delayed hide acts only on its own show
    QList<QPair<ProgressHud::Style, QString>> history;
    QObject context;  // delayed hides are bound to it
    QPointer<HudWidget> widget;
    // The screen whose spinner is up, and what takes the spinner down when that screen goes.
    QPointer<ViewController> owner;
    QList<QMetaObject::Connection> ownerWatch;
};

HudState& state()
{
    static HudState instance;
    return instance;
}

void render()
{
    HudState& s = state();
    if (!s.visible) {
        if (s.widget)
            s.widget->conceal();
        return;
    }
    Surface* surface = Surface::current();
    if (!surface)
        return;  // nothing to draw on; the state is kept for when one exists
    if (!s.widget || s.widget->parentWidget() != surface) {
        delete s.widget.data();
        s.widget = new HudWidget(surface);
    }
    s.widget->present(s.style, s.text, s.look);
}

void forgetOwner()
{
    HudState& s = state();
    for (const auto& connection : std::as_const(s.ownerWatch))
        QObject::disconnect(connection);
    s.ownerWatch.clear();
    s.owner = nullptr;
}

void hideIfStill(quint64 generation)
{
    HudState& s = state();
    if (s.generation != generation || !s.visible)
        return;
    s.visible = false;
    s.style = ProgressHud::Style::None;
    s.text.clear();
    forgetOwner();
    render();
}

void showHud(ProgressHud::Style style, const QString& fullText, ViewController* owner = nullptr)
{
    // A screen that is not showing has nothing to show: its answer came after the user left it.
    if (owner && !owner->isVisible())
        return;
    const QString text = DisplayText::bounded(fullText);
    HudState& s = state();
    forgetOwner();
    s.visible = true;
    s.style = style;
    s.text = text;
    s.shownAt = Scheduler::now();
    const quint64 generation = ++s.generation;
    s.history.append({style, text});
    if (s.history.size() > historyLength)
        s.history.remove(0, s.history.size() - historyLength);
    render();

    s.owner = owner;
    if (style == ProgressHud::Style::Status) {
        if (owner) {
            // Gone with its screen at once: the minimum time is for a screen that stays.
            const auto withdraw = [generation] { hideIfStill(generation); };
            s.ownerWatch = {QObject::connect(owner, &ViewController::disappearing, &s.context, withdraw),
                            QObject::connect(owner, &QObject::destroyed, &s.context, withdraw)};
        }
        return;
    }
    // Longer texts stay longer, within bounds.
    const int forText = std::min(maximumTextDurationMs, 500 + 60 * int(text.size()));
    const int delay = std::max(s.look.minimumDismissTimeMs, forText);
    Scheduler::after(delay, &s.context, [generation] { hideIfStill(generation); });
}

} // namespace

void ProgressHud::configure(const Appearance& appearance)
{
    state().look = appearance;
    render();
}

void ProgressHud::show(ViewController* owner)
{
    showHud(Style::Status, QString(), owner);
}

void ProgressHud::showWithStatus(const QString& status, ViewController* owner)
{
    showHud(Style::Status, status, owner);
}

void ProgressHud::showInfoWithStatus(const QString& text, ViewController* owner)
{
    showHud(Style::Info, text, owner);
}

void ProgressHud::showSuccessWithStatus(const QString& text, ViewController* owner)
{
    showHud(Style::Success, text, owner);
}

void ProgressHud::showErrorWithStatus(const QString& text, ViewController* owner)
{
    showHud(Style::Error, text, owner);
}

void ProgressHud::showInfoWithStatus(const QString& text)
{
    showHud(Style::Info, text);
}

void ProgressHud::showSuccessWithStatus(const QString& text)
{
    showHud(Style::Success, text);
}

void ProgressHud::showErrorWithStatus(const QString& text)
{
    showHud(Style::Error, text);
}

void ProgressHud::dismiss(ViewController* owner)
{
    HudState& s = state();
    if (s.owner != owner)
        return;
    dismissAll();
}

void ProgressHud::dismissAll()
{
    HudState& s = state();
    if (!s.visible)
        return;
    const quint64 generation = s.generation;
    // Never negative, even across a switch between the real and the manual clock.
    const qint64 shownFor = std::max<qint64>(0, Scheduler::now() - s.shownAt);
    if (shownFor >= s.look.minimumDismissTimeMs) {
        hideIfStill(generation);
        return;
    }
    Scheduler::after(int(s.look.minimumDismissTimeMs - shownFor), &s.context, [generation] { hideIfStill(generation); });
}

bool ProgressHud::isVisible()
{
    return state().visible;
}

ProgressHud::Style ProgressHud::style()
{
    return state().visible ? state().style : Style::None;
}

QString ProgressHud::text()
{
    return state().visible ? state().text : QString();
}

QList<QPair<ProgressHud::Style, QString>> ProgressHud::history()
{
    return state().history;
}

void ProgressHud::resetHistory()
{
    state().history.clear();
}
