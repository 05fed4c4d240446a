/*
 * Builds a tab interface in which a TabBarController keeps child view controllers, shows only the
 * selected one's view inside a content widget, and pins a TabBar to the bottom of its own view.
 * The bar holds one TabBarButton per tab, filled from each tab's item through updateTabItems() and
 * setItems(). A button's release emits tapped(index), the bar re-emits it as tabTapped, and the
 * controller's setSelectedIndex() swaps the shown view and wraps the swap in appearance calls to
 * both children. The bar widget is taller than the drawn bar by overhang points, and a mask
 * rebuilt after each layout pass lets clicks in the empty overhang reach the screen behind. Layout
 * reruns when the controller's view resizes (seen through an event filter) and on the bar's own
 * resize or queued layout request.
 */
#include "platform/TabBarController.h"

#include "platform/NavigationController.h"
#include "platform/Surface.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace {

// Distance from the button's top to the image's top; the image is centred horizontally at its
// device-independent size.
constexpr int imageTop = 6;
// The title's glyphs are centred this far above the button's bottom edge, through
// TabBar::lineTopForGlyphCentre().
constexpr int titleCentreFromBottom = 9;
constexpr int titlePixelSize = 10;

// A function-local static, so one tint is shared by every bar and button; setSelectedTintColor()
// writes through the returned reference.
QColor& selectedTint()
{
    static QColor tint(0, 122, 255);
    return tint;
}

// A navigation controller shows its root screen's item unless it was given one of its own.
TabBarItem itemFor(ViewController* controller)
{
    // A null controller yields an empty item, which draws as a blank button.
    if (!controller)
        return {};
    TabBarItem item = controller->tabBarItem();
    // An item counts as empty only with no title and neither image, so a title alone keeps the
    // controller's own item.
    const bool empty = item.title.isEmpty() && item.image.isNull() && item.selectedImage.isNull();
    if (empty) {
        if (auto* navigation = qobject_cast<NavigationController*>(controller)) {
            const auto stack = navigation->viewControllers();
            // An empty navigation stack falls back to the empty item itself.
            if (!stack.isEmpty())
                return stack.constFirst()->tabBarItem();
        }
    }
    return item;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TabBarButton

TabBarButton::TabBarButton(int index, QWidget* parent)
    : QWidget(parent)
    , m_index(index)
{
    setObjectName(QStringLiteral("tabBarButton"));
}

// The accessible name follows the title, and update() repaints with the new images.
void TabBarButton::setItem(const TabBarItem& item)
{
    m_item = item;
    setAccessibleName(item.title);
    update();
}

void TabBarButton::setSelected(bool selected)
{
    // An unchanged state skips the repaint; setSelectedIndex() calls this on every button.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TabBarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // The selected image is used only when selected and set; otherwise the plain image stands in,
    // so a tab with one image still shows it when selected.
    const QPixmap& pixmap = (m_selected && !m_item.selectedImage.isNull()) ? m_item.selectedImage : m_item.image;
    if (!pixmap.isNull()) {
        // The device-independent size divides by the pixmap's pixel ratio: a 50x50 pixmap at ratio
        // 2 draws in a 25x25 box, which on a 75-wide button starts at x 25.
        const QSizeF size = pixmap.deviceIndependentSize();
        const QRectF target((width() - size.width()) / 2.0, imageTop, size.width(), size.height());
        painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    }

    if (!m_item.title.isEmpty()) {
        QFont font = this->font();
        font.setPixelSize(titlePixelSize);
        painter.setFont(font);
        painter.setPen(m_selected ? TabBar::selectedTintColor() : TabBar::unselectedTitleColor());
        const QFontMetricsF metrics(font);
        // The glyph centre lies titleCentreFromBottom above the bottom edge: y 40 on a 49-high
        // button.
        const qreal top = TabBar::lineTopForGlyphCentre(font, m_item.title, height() - titleCentreFromBottom);
        const QRectF titleRect(0, top, width(), metrics.height());
        // The rect is one line high and the text is top-aligned in it, so the top from
        // lineTopForGlyphCentre() alone sets the vertical position.
        painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_item.title);
    }
}

void TabBarButton::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps this button as the receiver of the matching release.
    event->accept();
}

void TabBarButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the button cancels the tap, as dragging off a button does.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped(m_index);
}

// ---------------------------------------------------------------------------------------------
// TabBar

TabBar::TabBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tabBar"));
    // A starting size that layoutContent() replaces; the height covers both the overhang and the
    // bar.
    resize(375, barHeight + overhang);
}

QRect TabBar::frameInBar(const QWidget* child) const
{
    // Widget coordinates start overhang points above the bar: a child at widget y 48 is at bar y
    // 0.
    return child ? child->geometry().translated(0, -overhang) : QRect();
}

void TabBar::setFrameInBar(QWidget* child, const QRect& frame)
{
    if (child)
        child->setGeometry(frame.translated(0, overhang));
}

void TabBar::setSelectedTintColor(const QColor& color)
{
    selectedTint() = color;
}

QColor TabBar::selectedTintColor()
{
    return selectedTint();
}

QColor TabBar::unselectedTitleColor()
{
    return QColor(146, 146, 146);
}

qreal TabBar::lineTopForGlyphCentre(const QFont& font, const QString& text, qreal centreY)
{
    const QFontMetricsF metrics(font);
    // The centre of the glyph box is negative for glyphs above the baseline. With centreY 40,
    // ascent 10 and a glyph centre of -4, the top is 34, the baseline 44 and the glyph centre
    // lands on 40.
    const QRectF glyphs = metrics.tightBoundingRect(text);  // relative to the baseline
    // Empty or blank text has no glyph box, so the font's line box is centred instead.
    if (glyphs.isEmpty())
        return centreY - metrics.height() / 2;
    return centreY - metrics.ascent() - glyphs.center().y();
}

void TabBar::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void TabBar::setShadowColor(const QColor& color)
{
    m_shadowColor = color;
    update();
}

QList<TabBarButton*> TabBar::tabButtons() const
{
    QList<TabBarButton*> buttons;
    // Only TabBarButton children count; views a subclass adds are skipped.
    for (QObject* child : children()) {
        if (auto* button = qobject_cast<TabBarButton*>(child))
            buttons.append(button);
    }
    return buttons;
}

void TabBar::layoutSubviews()
{
    const auto buttons = tabButtons();
    if (buttons.isEmpty())
        return;
    const int count = int(buttons.size());
    for (int i = 0; i < count; ++i) {
        // Edges come from cumulative fractions, so the widths add up to the full width with no
        // gap: 375 wide over 4 tabs gives edges 0, 93, 187, 281, 375.
        const int left = width() * i / count;
        const int right = width() * (i + 1) / count;
        setFrameInBar(buttons.at(i), QRect(left, 0, right - left, barHeight));
    }
}

void TabBar::setNeedsLayout()
{
    // Requests coalesce, so any number of them before the queued call runs lead to one pass.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(this, [this] {
        // A direct layoutIfNeeded() in between clears the flag, and the queued call then does
        // nothing.
        if (m_layoutPending)
            layoutIfNeeded();
    }, Qt::QueuedConnection);
}

void TabBar::layoutIfNeeded()
{
    // The flag is cleared first, so a request raised during this pass schedules a fresh one.
    m_layoutPending = false;
    layoutSubviews();
    updateMask();
}

void TabBar::updateMask()
{
    // The bar itself plus whatever rises above it; the rest of the overhang lets clicks through.
    QRegion region(barRect());
    // The overhang is the strip above barRect(); any shown child reaching into it adds its whole
    // geometry to the mask.
    const QRect overhangArea(0, 0, width(), overhang);
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isHidden() && widget->geometry().intersects(overhangArea))
            region += widget->geometry();
    }
    setMask(region);
}

void TabBar::setItems(const QList<TabBarItem>& items, int selected)
{
    auto buttons = tabButtons();
    // Surplus buttons are removed from the end, so the remaining buttons keep their indices.
    while (buttons.size() > items.size())
        delete buttons.takeLast();
    for (qsizetype i = buttons.size(); i < items.size(); ++i) {
        // New buttons take the next index, so indices run 0..n-1.
        auto* button = new TabBarButton(int(i), this);
        connect(button, &TabBarButton::tapped, this, &TabBar::tabTapped);
        // A child created after its parent is shown stays hidden until shown explicitly.
        button->show();
        buttons.append(button);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        buttons.at(i)->setItem(items.at(i));
        // A selected index outside 0..n-1 leaves every button unselected.
        buttons.at(i)->setSelected(i == selected);
    }
    // Layout runs now rather than queued, so the buttons have frames before the next paint.
    layoutIfNeeded();
}

void TabBar::setSelectedIndex(int index)
{
    const auto buttons = tabButtons();
    for (TabBarButton* button : buttons)
        button->setSelected(button->index() == index);
}

void TabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect bar = barRect();
    painter.fillRect(bar, m_backgroundColor);
    if (m_shadowColor.alpha() > 0) {
        // A hairline: one device pixel where the screen allows it.
        const qreal line = 1.0 / qMax<qreal>(1.0, devicePixelRatioF());
        painter.fillRect(QRectF(0, bar.top(), width(), qMax<qreal>(line, 0.5)), m_shadowColor);
    }
}

void TabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Layout is synchronous on resize, so the buttons and mask match the new width before
    // painting.
    layoutIfNeeded();
}

bool TabBar::event(QEvent* event)
{
    // A LayoutRequest arrives when a child's geometry hints change; it is deferred and coalesced
    // through setNeedsLayout().
    if (event->type() == QEvent::LayoutRequest)
        setNeedsLayout();
    return QWidget::event(event);
}

// ---------------------------------------------------------------------------------------------
// TabBarController

TabBarController::TabBarController(QObject* parent)
    : ViewController(parent)
{
}

// Through the QPointer, nothing happens if the bar is already gone.
TabBarController::~TabBarController()
{
    // A bar set before the view was built has no parent widget yet.
    if (m_tabBar && !m_tabBar->parentWidget())
        delete m_tabBar.data();
}

void TabBarController::addTab(ViewController* controller)
{
    // Null, self and duplicates are ignored, so a controller sits in at most one tab.
    if (!controller || controller == this || viewControllers().contains(controller))
        return;
    addChildViewController(controller);
    m_tabs.append(controller);
    updateTabItems();
    // Only a first tab added after loading is shown here; later tabs join the bar but stay hidden
    // until selected, and before loading, loadView() shows the selection.
    if (m_tabs.size() == 1 && isViewLoaded()) {
        m_selectedIndex = 0;
        showSelected();
        // When already visible, the new tab gets a non-animated appear pair, because this
        // controller's own appearance calls have already passed.
        if (isVisible()) {
            controller->beginAppearance(true, false);
            controller->endAppearance(false);
        }
    }
}

QList<ViewController*> TabBarController::viewControllers() const
{
    QList<ViewController*> result;
    // QPointer entries turn null when a child is destroyed elsewhere and are skipped, so the
    // indices of later tabs shift down.
    for (const auto& tab : m_tabs) {
        if (tab)
            result.append(tab);
    }
    return result;
}

ViewController* TabBarController::selectedViewController() const
{
    const auto tabs = viewControllers();
    // The index stays 0 with no tabs; the range check then gives null.
    return (m_selectedIndex >= 0 && m_selectedIndex < tabs.size()) ? tabs.at(m_selectedIndex) : nullptr;
}

void TabBarController::setSelectedIndex(int index)
{
    const auto tabs = viewControllers();
    // Re-selecting the current tab does nothing, so tapping it sends no appearance events.
    if (index < 0 || index >= tabs.size() || index == m_selectedIndex)
        return;
    ViewController* from = selectedViewController();
    ViewController* to = tabs.at(index);
    // Appearance calls bracket the swap only when the view is loaded and visible: both begin calls
    // before, both end calls after.
    const bool onScreen = isViewLoaded() && isVisible();
    if (onScreen) {
        if (from)
            from->beginAppearance(false, false);
        to->beginAppearance(true, false);
    }
    m_selectedIndex = index;
    if (m_tabBar)
        m_tabBar->setSelectedIndex(index);
    // Between the two halves, showSelected() hides the old view and reparents and shows the new
    // one.
    showSelected();
    if (onScreen) {
        if (from)
            from->endAppearance(false);
        to->endAppearance(false);
    }
}

void TabBarController::updateTabItems()
{
    if (!m_tabBar)
        return;
    QList<TabBarItem> items;
    for (ViewController* tab : viewControllers())
        items.append(itemFor(tab));
    // setItems() resizes the button set to the tab count and re-marks the selection.
    m_tabBar->setItems(items, m_selectedIndex);
}

void TabBarController::setTabBar(TabBar* tabBar)
{
    if (!tabBar || tabBar == m_tabBar)
        return;
    TabBar* old = m_tabBar;
    m_tabBar = tabBar;
    // The new bar is detached from any previous parent; installTabBar() gives it the view as
    // parent when the view is loaded.
    tabBar->setParent(nullptr);
    if (old) {
        old->hide();
        // The old bar is hidden at once and deleted on return to the event loop.
        old->deleteLater();
    }
    installTabBar();
}

void TabBarController::installTabBar()
{
    if (!m_tabBar)
        return;
    // UniqueConnection stops repeated installs of the same bar from connecting twice.
    connect(m_tabBar, &TabBar::tabTapped, this, &TabBarController::setSelectedIndex, Qt::UniqueConnection);
    if (isViewLoaded()) {
        m_tabBar->setParent(view());
        m_tabBar->setVisible(!m_tabBarHidden);
        // Raised above the content widget that holds the tab views.
        m_tabBar->raise();
    }
    updateTabItems();
    layoutContent();
}

void TabBarController::setTabBarHidden(bool hidden)
{
    if (m_tabBarHidden == hidden)
        return;
    m_tabBarHidden = hidden;
    if (m_tabBar && isViewLoaded())
        m_tabBar->setVisible(!hidden);
    layoutContent();
}

bool TabBarController::isTabBarHidden() const
{
    return m_tabBarHidden;
}

void TabBarController::loadView()
{
    ViewController::loadView();
    QWidget* view = this->view();
    // Resizes of the view reach eventFilter(), which reruns layoutContent().
    view->installEventFilter(this);
    m_content = new QWidget(view);
    m_content->setObjectName(QStringLiteral("tabContent"));

    // A bar set before loading is kept; otherwise a default one is made.
    if (!m_tabBar)
        m_tabBar = new TabBar;
    installTabBar();
    showSelected();
}

void TabBarController::showSelected()
{
    if (!m_content)
        return;
    ViewController* selected = selectedViewController();
    for (ViewController* tab : viewControllers()) {
        // Only views this controller placed in m_content are hidden; a tab view moved elsewhere is
        // left alone.
        if (tab != selected && tab->isViewLoaded() && tab->view()->parentWidget() == m_content)
            tab->view()->hide();
    }
    if (selected) {
        QWidget* view = selected->view();
        if (view->parentWidget() != m_content)
            view->setParent(m_content);
        // The content rect is used in full, because the content widget already ends above the bar.
        view->setGeometry(m_content->rect());
        view->show();
    }
}

void TabBarController::layoutContent()
{
    if (!isViewLoaded() || !m_content)
        return;
    const QRect bounds = view()->rect();
    const bool barShown = m_tabBar && !m_tabBarHidden;
    // Content ends at the drawn bar's top, not at the overhang, so raised bar views draw over
    // content: a 667-high view gives 618 of content.
    const int contentHeight = barShown ? qMax(0, bounds.height() - TabBar::barHeight) : bounds.height();
    m_content->setGeometry(0, 0, bounds.width(), contentHeight);
    for (ViewController* tab : viewControllers()) {
        if (tab->isViewLoaded() && tab->view()->parentWidget() == m_content)
            tab->view()->setGeometry(m_content->rect());
    }
    if (m_tabBar) {
        // The bar widget starts overhang plus barHeight above the bottom: 667 - 49 - 48 = 570.
        const int top = bounds.height() - TabBar::barHeight - TabBar::overhang;
        m_tabBar->setGeometry(0, top, bounds.width(), TabBar::barHeight + TabBar::overhang);
        m_tabBar->raise();
    }
}

bool TabBarController::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of this controller's own view matter here.
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view())
        layoutContent();
    return ViewController::eventFilter(watched, event);
}

void TabBarController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The selected view is put in place before it hears it will appear.
    showSelected();
    // Only the selected child follows this controller's appearance; hidden tabs get no events.
    if (ViewController* selected = selectedViewController())
        selected->beginAppearance(true, animated);
}

void TabBarController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (ViewController* selected = selectedViewController())
        selected->endAppearance(animated);
}

void TabBarController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (ViewController* selected = selectedViewController())
        selected->beginAppearance(false, animated);
}

void TabBarController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    if (ViewController* selected = selectedViewController())
        selected->endAppearance(animated);
}
