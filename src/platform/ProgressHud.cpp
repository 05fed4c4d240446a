#include "platform/ProgressHud.h"

#include "platform/DisplayText.h"
#include "platform/LineBreaking.h"
#include "platform/NavigationController.h"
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

// A display asked for a screen: what it shows, and for whom.
struct Display {
    ProgressHud::Style style = ProgressHud::Style::None;
    QString text;
    QPointer<ViewController> owner;
    bool hasOwner = false;
    // Already shown once, so already in the history: a spinner that comes back with its screen.
    bool told = false;
    // The screen it shows over: its owner, or the screen its owner's road has reached. It goes when
    // that screen stops showing, unless the road itself moved on: the display then goes with it.
    QPointer<ViewController> over;
};

// A display whose screen does not show. A spinner waits as long as its request runs; a text waits
// only for a screen that comes up in this same turn of the event loop (revealed by the pop that
// answered), never for one the user has left.
struct Waiting {
    Display display;
    quint64 id = 0;
};

struct HudState {
    ProgressHud::Appearance look;
    bool visible = false;
    Display shown;
    // The request of the spinner shown has ended; it only waits out its minimum time.
    bool ended = false;
    // On its way to the screen that a road's pop reveals or its push brings: it stays until that
    // screen shows.
    bool awaitingNewScreen = false;
    qint64 shownAt = 0;
    quint64 generation = 0;  // grows with every show; a delayed hide acts only on its own show
    QList<QPair<ProgressHud::Style, QString>> history;
    QObject context;  // delayed hides and the waiting are bound to it
    QPointer<HudWidget> widget;
    QMetaObject::Connection ownerGone;
    QList<Waiting> waiting;
    quint64 nextWaitingId = 0;
};

void follow();

HudState& state()
{
    static HudState* instance = [] {
        auto* created = new HudState;
        QObject::connect(ScreenAppearances::shared(), &ScreenAppearances::changed, &created->context, [] { follow(); });
        return created;
    }();
    return *instance;
}

bool ownerShows(const Display& display)
{
    return !display.hasOwner || (display.owner && display.owner->roadShows());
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
    s.widget->present(s.shown.style, s.shown.text, s.look);
}

void hideIfStill(quint64 generation)
{
    HudState& s = state();
    if (s.generation != generation || !s.visible)
        return;
    s.visible = false;
    s.shown = Display();
    s.ended = false;
    s.awaitingNewScreen = false;
    QObject::disconnect(s.ownerGone);
    render();
}

void present(Display display)
{
    HudState& s = state();
    QObject::disconnect(s.ownerGone);
    s.visible = true;
    s.ended = false;
    s.awaitingNewScreen = false;
    if (display.owner)
        display.over = display.owner->roadTop();
    s.shownAt = Scheduler::now();
    const quint64 generation = ++s.generation;
    if (!display.told) {
        s.history.append({display.style, display.text});
        if (s.history.size() > historyLength)
            s.history.remove(0, s.history.size() - historyLength);
        display.told = true;
    }
    s.shown = display;
    render();

    if (display.owner)
        s.ownerGone = QObject::connect(display.owner, &QObject::destroyed, &s.context,
                                       [generation] { hideIfStill(generation); });
    if (display.style == ProgressHud::Style::Status)
        return;
    // Longer texts stay longer, within bounds.
    const int forText = std::min(maximumTextDurationMs, 500 + 60 * int(display.text.size()));
    const int delay = std::max(s.look.minimumDismissTimeMs, forText);
    Scheduler::after(delay, &s.context, [generation] { hideIfStill(generation); });
}

void stopWaiting(const ViewController* owner)
{
    state().waiting.removeIf([owner](const Waiting& entry) { return entry.display.owner == owner; });
}

// A display its screen's road has carried on to the screen that road pushed next: a text goes on
// over that screen until its time is up, a spinner while its request runs. A screen the user pushed
// is no road's (roadTop() is null then), and a display already dismissed stays with the screen it
// was shown over.
bool roadPushedPast(const HudState& s)
{
    if (!s.visible || s.awaitingNewScreen || s.ended || !s.shown.owner || !s.shown.over)
        return false;
    const ViewController* top = s.shown.owner->roadTop();
    if (!top || top == s.shown.over)
        return false;
    const NavigationController* navigation = top->navigationController();
    if (!navigation)
        return false;
    const QList<ViewController*> stack = navigation->viewControllers();
    const qsizetype overAt = stack.indexOf(s.shown.over.data());
    return overAt >= 0 && stack.indexOf(const_cast<ViewController*>(top)) > overAt;
}

// Runs whenever a screen starts or stops showing.
void follow()
{
    HudState& s = state();
    // The pushed screen comes up only after the one under it has gone: the display waits for it.
    if (roadPushedPast(s))
        s.awaitingNewScreen = true;
    if (s.visible && s.awaitingNewScreen && s.shown.owner && s.shown.owner->roadShows()) {
        s.awaitingNewScreen = false;
        s.shown.over = s.shown.owner->roadTop();
    }
    const bool stays = !s.shown.hasOwner
        || (s.awaitingNewScreen ? s.shown.owner != nullptr : s.shown.over && s.shown.over->isVisible());
    // Nothing stays up over a screen that no longer shows; a spinner whose request still runs waits
    // for its screen to come back.
    if (s.visible && !stays) {
        if (s.shown.style == ProgressHud::Style::Status && !s.ended && s.shown.owner)
            s.waiting.append({s.shown, ++s.nextWaitingId});
        hideIfStill(s.generation);
    }
    s.waiting.removeIf([](const Waiting& entry) { return !entry.display.owner; });
    // The newest display asked for a screen that shows now comes up; older ones for it are superseded.
    std::optional<Display> due;
    s.waiting.removeIf([&due](const Waiting& entry) {
        if (!entry.display.owner->roadShows())
            return false;
        due = entry.display;
        return true;
    });
    if (due)
        present(*due);
}

void showHud(ProgressHud::Style style, const QString& fullText, ViewController* owner = nullptr)
{
    const Display display{style, DisplayText::bounded(fullText), owner, owner != nullptr, false};
    if (ownerShows(display)) {
        if (owner)
            stopWaiting(owner);
        present(display);
        return;
    }
    HudState& s = state();
    stopWaiting(owner);
    const quint64 id = ++s.nextWaitingId;
    s.waiting.append({display, id});
    if (style == ProgressHud::Style::Status)
        return;
    QMetaObject::invokeMethod(&s.context, [id] {
        state().waiting.removeIf([id](const Waiting& entry) { return entry.id == id; });
    }, Qt::QueuedConnection);
}

// Ends what is shown once it has been up its minimum time.
void endShown()
{
    HudState& s = state();
    if (!s.visible)
        return;
    s.ended = true;
    const quint64 generation = s.generation;
    // Never negative, even across a switch between the real and the manual clock.
    const qint64 shownFor = std::max<qint64>(0, Scheduler::now() - s.shownAt);
    if (shownFor >= s.look.minimumDismissTimeMs) {
        hideIfStill(generation);
        return;
    }
    Scheduler::after(int(s.look.minimumDismissTimeMs - shownFor), &s.context, [generation] { hideIfStill(generation); });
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
    if (owner)
        stopWaiting(owner);
    if (s.shown.owner == owner && s.shown.hasOwner == (owner != nullptr))
        endShown();
}

void ProgressHud::handOver(ViewController* from, ViewController* to)
{
    HudState& s = state();
    if (!from || !to || !s.visible || s.shown.owner != from)
        return;
    s.shown.owner = to;
    s.awaitingNewScreen = true;
    QObject::disconnect(s.ownerGone);
    s.ownerGone = QObject::connect(to, &QObject::destroyed, &s.context,
                                   [generation = s.generation] { hideIfStill(generation); });
}

void ProgressHud::dismissAll()
{
    state().waiting.clear();
    endShown();
}

bool ProgressHud::isVisible()
{
    return state().visible;
}

ProgressHud::Style ProgressHud::style()
{
    return state().visible ? state().shown.style : Style::None;
}

QString ProgressHud::text()
{
    return state().visible ? state().shown.text : QString();
}

QList<QPair<ProgressHud::Style, QString>> ProgressHud::history()
{
    return state().history;
}

void ProgressHud::resetHistory()
{
    state().history.clear();
}
