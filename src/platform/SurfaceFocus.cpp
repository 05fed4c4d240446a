#include "platform/SurfaceFocus.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Kept as the overlay's child: the focus to give back when it closes.
class FocusReturn : public QObject {
public:
    FocusReturn(QWidget* overlay, QWidget* previous)
        : QObject(overlay)
        , previous(previous)
    {
        setObjectName(name);
    }
    static FocusReturn* of(const QWidget* overlay)
    {
        return static_cast<FocusReturn*>(overlay->findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
    }
    static inline const QString name = QStringLiteral("_shebao_focus_return");
    QPointer<QWidget> previous;
};

bool takesTab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() && widget->isVisible()
           && widget->isEnabled();
}

// Where a widget lies, read as a page is: the place of each of its ancestors below the scope in
// its parent, from the outside in. Comparing these top first, then left, orders widgets by the
// rows they belong to, however the rows are nested.
using ReadingKey = std::vector<std::pair<int, int>>;

ReadingKey readingKey(const QWidget* widget, const QWidget* scope)
{
    ReadingKey key;
    for (const QWidget* w = widget; w && w != scope; w = w->parentWidget())
        key.emplace_back(w->y(), w->x());
    std::reverse(key.begin(), key.end());
    return key;
}

QList<QWidget*> sortedByReading(QList<QWidget*> widgets, const QWidget* scope)
{
    std::vector<std::pair<ReadingKey, QWidget*>> keyed;
    keyed.reserve(size_t(widgets.size()));
    for (QWidget* w : widgets)
        keyed.emplace_back(readingKey(w, scope), w);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> sorted;
    for (const auto& entry : keyed)
        sorted.append(entry.second);
    return sorted;
}

// Scrolls every scrolling ancestor below `scope` so that the widget shows whole (its top, when
// it is taller than the viewport).
void scrollIntoView(QWidget* widget, QWidget* scope)
{
    for (QWidget* w = widget->parentWidget(); w && w != scope; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area || !area->viewport()->isAncestorOf(widget))
            continue;
        QWidget* viewport = area->viewport();
        const QRect rect(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
        int shift = 0;
        if (rect.top() < 0 || rect.height() > viewport->height())
            shift = rect.top();
        else if (rect.bottom() >= viewport->height())
            shift = rect.bottom() + 1 - viewport->height();
        if (shift != 0)
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + shift);
    }
}

bool canTakeFocusBack(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

} // namespace

namespace SurfaceFocus {

QList<QWidget*> tabOrder(QWidget* scope)
{
    if (!scope)
        return {};
    QList<QWidget*> candidates;
    if (takesTab(scope))
        candidates.append(scope);
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        if (takesTab(w))
            candidates.append(w);
    }
    return sortedByReading(candidates, scope);
}

bool moveFocus(QWidget* scope, QWidget* holder, bool next)
{
    QList<QWidget*> order = tabOrder(scope);
    if (order.isEmpty())
        return false;
    const bool inScope = holder && (holder == scope || scope->isAncestorOf(holder));
    qsizetype at = inScope ? order.indexOf(holder) : -1;
    if (inScope && at < 0) {
        // A holder that Tab does not visit (taken by a click) still has its place in the order.
        order = sortedByReading(order << holder, scope);
        at = order.indexOf(holder);
        order.removeAt(at);
        at = next ? at - 1 : at;
    }
    qsizetype target;
    if (at < 0 && !inScope)
        target = next ? 0 : order.size() - 1;
    else
        target = ((next ? at + 1 : at - 1) % order.size() + order.size()) % order.size();
    QWidget* widget = order.at(target);
    scrollIntoView(widget, scope);
    widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void makeOverlay(QWidget* overlay)
{
    if (!overlay || FocusReturn::of(overlay))
        return;
    new FocusReturn(overlay, QApplication::focusWidget());
}

QWidget* enclosingOverlay(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (FocusReturn::of(w))
            return w;
    }
    return nullptr;
}

void release(QWidget* holder)
{
    if (!holder)
        return;
    QWidget* overlay = enclosingOverlay(holder);
    if (overlay && !overlay->isVisible()) {
        QWidget* previous = FocusReturn::of(overlay)->previous;
        if (canTakeFocusBack(previous) && previous != overlay && !overlay->isAncestorOf(previous)) {
            previous->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    holder->clearFocus();
}

void leave(QWidget* view)
{
    QWidget* holder = QApplication::focusWidget();
    if (view && holder && (holder == view || view->isAncestorOf(holder)))
        release(holder);
}

} // namespace SurfaceFocus
