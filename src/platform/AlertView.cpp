/*
 * Shows a modal alert card with a title, a message and a row or column of buttons over a dimmed
 * layer. The constructor filters the button titles and builds the card's widgets. show() places
 * the view on the current surface and records it in a process-wide list of shown alerts. A button
 * tap or Escape ends in tapButton(), which reports the index through clicked(), after which
 * withdraw() hides and deletes the view. layoutPanel() sizes the card from the labels' heights on
 * show and on every resize, and m_answered lets each alert answer only once.
 */
#include "platform/AlertView.h"

#include "platform/DisplayText.h"
#include "platform/LineBreaking.h"
#include "platform/Surface.h"
#include "platform/SurfaceFocus.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <algorithm>

namespace {

constexpr int panelWidth = 270;
constexpr int panelRadius = 13;
constexpr int contentMargin = 16;
constexpr int topPadding = 20;
constexpr int textGap = 4;
constexpr int bottomPadding = 20;
constexpr int buttonHeight = 44;
constexpr int screenMargin = 20;
constexpr int textWidth = panelWidth - 2 * contentMargin;
const QColor separatorColor(0xDB, 0xDB, 0xDF);
const QColor buttonTextColor(0, 122, 255);

// Alerts in the order they were shown, so the last live entry is the top one; QPointer turns a
// deleted alert into a null entry instead of a dangling pointer.
QList<QPointer<AlertView>>& shownAlerts()
{
    static QList<QPointer<AlertView>> alerts;
    return alerts;
}

void forgetAlert(AlertView* alert)
{
    auto& alerts = shownAlerts();
    // Also drops entries already nulled by deletion, so the list does not grow with dead alerts.
    alerts.removeIf([alert](const QPointer<AlertView>& a) { return !a || a == alert; });
}

class AlertButton : public QAbstractButton {
public:
    AlertButton(const QString& text, bool bold, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(text);
        // NoFocus keeps keyboard focus on the alert view itself, so its keyPressEvent receives
        // Escape.
        setFocusPolicy(Qt::NoFocus);
        QFont f = font();
        f.setPixelSize(17);
        f.setBold(bold);
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // A pressed button darkens slightly, with black at alpha 20 over the card.
        if (isDown())
            painter.fillRect(rect(), QColor(0, 0, 0, 20));
        painter.setPen(buttonTextColor);
        painter.setFont(font());
        // The text is inset 6 pixels on each side and elided rather than wrapped, so a button
        // never grows taller.
        const QRect box = rect().adjusted(6, 0, -6, 0);
        painter.drawText(box, Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
    }
};

// The white rounded card; it draws the hairlines between the text and the buttons.
class AlertPanel : public QWidget {
public:
    using QWidget::QWidget;
    // Filled once by the AlertView constructor; painting reads the buttons' geometry to place the
    // separators.
    QList<QAbstractButton*> buttons;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), panelRadius, panelRadius);
        painter.fillPath(path, QColor(0xF9, 0xF9, 0xF9));
        // Lines are drawn without antialiasing so each 1-pixel separator covers whole pixels.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(separatorColor);
        for (const QAbstractButton* b : buttons) {
            const QRect g = b->geometry();
            // A hairline above each button separates it from the text or from the button above.
            painter.drawLine(g.left(), g.top(), g.right(), g.top());
            // Only a button that does not start at x 0, the right one of a two-button row, gets a
            // vertical divider on its left edge.
            if (g.left() > 0)
                painter.drawLine(g.left(), g.top(), g.left(), g.bottom());
        }
    }
};

QLabel* makeLabel(const QString& text, int pixelSize, bool bold, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Plain text, so the title and message are never read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    label->setFont(f);
    // The lines are chosen here; the label's own wrap is only a guard, a point narrower.
    label->setText(LineBreaking::centredLines(text, f, textWidth - 1).join(QLatin1Char('\n')));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    // A transparent window colour lets the card's fill show through the label.
    palette.setColor(QPalette::Window, Qt::transparent);
    label->setPalette(palette);
    return label;
}

} // namespace

AlertView::AlertView(const QString& title, const QString& message, const QString& cancelButtonTitle,
                     const QStringList& otherButtonTitles)
    : m_title(DisplayText::bounded(title))
    , m_message(DisplayText::bounded(message))
{
    // An empty cancel title means no cancel button; then Escape does nothing and index 0 is the
    // first other button.
    m_hasCancel = !cancelButtonTitle.isEmpty();
    if (m_hasCancel)
        m_buttonTitles.append(cancelButtonTitle);
    for (const QString& other : otherButtonTitles) {
        // Empty titles are dropped, so clicked() indices count only the kept buttons: with cancel
        // "OK" and others "", "A", the title "A" is index 1.
        if (!other.isEmpty())
            m_buttonTitles.append(other);
    }

    setObjectName(QStringLiteral("alertView"));
    setFocusPolicy(Qt::StrongFocus);
    // The view is not deleted on close; withdraw() deletes it with deleteLater().
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* panel = new AlertPanel(this);
    m_panel = panel;
    m_panel->setObjectName(QStringLiteral("alertPanel"));

    if (!m_title.isEmpty())
        m_titleLabel = makeLabel(m_title, 17, true, m_panel);
    if (!m_message.isEmpty()) {
        m_messageArea = new QScrollArea(m_panel);
        m_messageArea->setFrameShape(QFrame::NoFrame);
        m_messageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_messageArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_messageArea->setFocusPolicy(Qt::NoFocus);
        m_messageArea->viewport()->setAutoFillBackground(false);
        m_messageArea->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        // Created without a parent; setWidget() below makes the scroll area its owner.
        m_messageLabel = makeLabel(m_message, 13, false, nullptr);
        m_messageArea->setWidget(m_messageLabel);
        // Not resizable: layoutPanel() gives the label its full text height, and the area shows a
        // slice of it.
        m_messageArea->setWidgetResizable(false);
    }

    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        // The cancel title is bold only beside other buttons; a lone cancel button has regular
        // weight.
        auto* button = new AlertButton(m_buttonTitles.at(i), m_hasCancel && i == 0 && m_buttonTitles.size() > 1, m_panel);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i));
        // The captured index is the button's position in m_buttonTitles, which is what clicked()
        // reports.
        connect(button, &QAbstractButton::clicked, this, [this, i] { tapButton(i); });
        m_buttons.append(button);
    }
    panel->buttons = m_buttons;
}

void AlertView::show()
{
    // An answered alert cannot come back, and a second show() of an alert already on the list does
    // nothing.
    if (m_answered || shownAlerts().contains(this))
        return;
    if (Surface* surface = Surface::current()) {
        surface->addFillingLayer(this, Surface::AlertLevel);
    } else {
        resize(375, 667);  // no surface (a bare test): a window of its own
    }
    // Laid out before becoming visible, so the first painted frame already has the card in place.
    layoutPanel();
    QWidget::show();
    // Appended after showing, so visibleAlerts() treats this alert as the top one.
    shownAlerts().append(this);
    SurfaceFocus::makeOverlay(this);
    setFocus(Qt::OtherFocusReason);
}

void AlertView::tapButton(int index)
{
    if (m_answered || index < 0 || index >= m_buttonTitles.size())
        return;
    // Marked answered before emitting, so a second tap or an Escape reached from a slot is
    // ignored.
    m_answered = true;
    // Dropped from the list first, so slots that call visibleAlerts() no longer see this alert.
    forgetAlert(this);
    // A slot may delete the alert; the guard skips withdraw() on a deleted object.
    QPointer<AlertView> self(this);
    emit clicked(index);
    if (self)
        withdraw();
}

void AlertView::withdraw()
{
    // Sets m_answered itself as well, so after a withdraw the alert neither shows again nor takes
    // taps.
    m_answered = true;
    forgetAlert(this);
    hide();
    // Deferred deletion keeps the object alive until control returns to the event loop, even when
    // this runs inside a clicked() slot chain.
    deleteLater();
    // Escape goes to the alert that is now on top.
    const auto alerts = visibleAlerts();
    if (!alerts.isEmpty())
        alerts.constLast()->setFocus(Qt::OtherFocusReason);
}

QList<AlertView*> AlertView::visibleAlerts()
{
    QList<AlertView*> result;
    for (const auto& alert : std::as_const(shownAlerts())) {
        // Skips alerts that were deleted, already answered or hidden.
        if (alert && !alert->m_answered && alert->isVisible())
            result.append(alert);
    }
    return result;
}

void AlertView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape counts as a tap on the cancel button only when one exists.
        if (m_hasCancel)
            tapButton(0);
        event->accept();
        return;
    }
    // Keys stop here: nothing under the alert takes input while it is up.
    event->accept();
}

void AlertView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

void AlertView::layoutPanel()
{
    // Label heights are measured at the fixed text width of 238 pixels, whatever the view's width.
    int titleHeight = m_titleLabel ? m_titleLabel->heightForWidth(textWidth) : 0;
    int messageHeight = m_messageLabel ? m_messageLabel->heightForWidth(textWidth) : 0;

    const int count = int(m_buttons.size());
    // Up to two buttons sit side by side, but two only if each title fits in half the card less 12
    // pixels (123 pixels); otherwise they stack.
    bool inRow = count <= 2;
    if (count == 2) {
        const int half = panelWidth / 2 - 12;
        for (const QAbstractButton* b : m_buttons)
            inRow = inRow && b->fontMetrics().horizontalAdvance(b->text()) <= half;
    }
    // For example, three buttons stack to 132 pixels, while two in a row take 44.
    const int buttonsHeight = count == 0 ? 0 : (inRow ? buttonHeight : count * buttonHeight);

    const int textHeight = titleHeight + messageHeight + ((titleHeight && messageHeight) ? textGap : 0);
    // With neither a title nor a message there is no padding, and the card is only its buttons.
    const int textBlock = textHeight ? topPadding + textHeight + bottomPadding : 0;
    int panelHeight = textBlock + buttonsHeight;

    // A long message scrolls inside the card rather than pushing it off the surface.
    const int maxHeight = std::max(buttonsHeight + 2 * topPadding, height() - 2 * screenMargin);
    int messageArea = messageHeight;
    // The cap never falls below the buttons' height plus 40 pixels, so on a tiny view the buttons
    // keep their room.
    if (panelHeight > maxHeight && m_messageLabel) {
        // Worked example: in a 667-high view the cap is 627; a 22-pixel title, a 900-pixel message
        // and a button row give 20+926+20+44 = 1010, so the message area shrinks by 383 to 517 and
        // the card is 627 high.
        messageArea = std::max(0, messageHeight - (panelHeight - maxHeight));
        panelHeight = maxHeight;
    }

    // The card is centred in the view; an odd leftover rounds down in the integer halves.
    m_panel->setGeometry((width() - panelWidth) / 2, (height() - panelHeight) / 2, panelWidth, panelHeight);
    int y = topPadding;
    if (m_titleLabel) {
        m_titleLabel->setGeometry(contentMargin, y, textWidth, titleHeight);
        // The gap is added only when a message follows the title.
        y += titleHeight + (messageHeight ? textGap : 0);
    }
    if (m_messageLabel) {
        m_messageLabel->resize(textWidth, messageHeight);
        m_messageArea->setGeometry(contentMargin, y, textWidth, messageArea);
        // A scroll bar appears only when the message was cut.
        m_messageArea->setVerticalScrollBarPolicy(messageArea < messageHeight ? Qt::ScrollBarAsNeeded
                                                                              : Qt::ScrollBarAlwaysOff);
    }

    int by = panelHeight - buttonsHeight;
    if (inRow) {
        for (int i = 0; i < count; ++i) {
            // Edges come from integer division of the full width, so the widths always add up to
            // 270: 0 to 135 and 135 to 270 for two buttons.
            const int x = i * panelWidth / count;
            const int w = (i + 1) * panelWidth / count - x;
            m_buttons.at(i)->setGeometry(x, by, w, buttonHeight);
        }
    } else {
        for (QAbstractButton* b : m_buttons) {
            // Stacked buttons span the full width, each 44 pixels below the one before.
            b->setGeometry(0, by, panelWidth, buttonHeight);
            by += buttonHeight;
        }
    }
    // Repaints the card so the separators follow the new button geometry.
    m_panel->update();
}

void AlertView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Black at alpha 102, about 40 percent, dims everything under the alert.
    painter.fillRect(rect(), QColor(0, 0, 0, 102));
}
