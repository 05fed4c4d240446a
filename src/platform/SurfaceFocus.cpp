#include "platform/SurfaceFocus.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QWidget>
#include <algorithm>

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

// The children of `parent` that hold candidates, read as a page is: in rows from the top, each
// row from the left. A row is what lies beside its first (topmost) widget.
QList<QWidget*> inReadingOrder(QList<QWidget*> children)
{
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    QList<QWidget*> ordered;
    for (qsizetype start = 0; start < children.size();) {
        const int rowBottom = children.at(start)->geometry().bottom();
        qsizetype end = start + 1;
        while (end < children.size() && children.at(end)->geometry().center().y() <= rowBottom)
            ++end;
        QList<QWidget*> row = children.mid(start, end - start);
        std::stable_sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        ordered.append(row);
        start = end;
    }
    return ordered;
}

void collect(QWidget* parent, const QSet<QWidget*>& holding, const QWidget* extra, QList<QWidget*>& order)
{
    QList<QWidget*> children;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && holding.contains(widget))
            children.append(widget);
    }
    for (QWidget* child : inReadingOrder(children)) {
        if (takesTab(child) || child == extra)
            order.append(child);
        collect(child, holding, extra, order);
    }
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

// The order of Tab, with `extra` (a widget Tab does not visit) put in its place too.
QList<QWidget*> tabOrderWith(QWidget* scope, QWidget* extra)
{
    if (!scope)
        return {};
    // The candidates and every widget between them and the scope.
    QSet<QWidget*> holding;
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        if (!takesTab(w) && w != extra)
            continue;
        for (QWidget* up = w; up && up != scope && !holding.contains(up); up = up->parentWidget())
            holding.insert(up);
    }
    QList<QWidget*> order;
    if (takesTab(scope))
        order.append(scope);
    collect(scope, holding, extra, order);
    return order;
}

} // namespace

namespace SurfaceFocus {

QList<QWidget*> tabOrder(QWidget* scope)
{
    return tabOrderWith(scope, nullptr);
}

bool moveFocus(QWidget* scope, QWidget* holder, bool next)
{
    QList<QWidget*> order = tabOrder(scope);
    if (order.isEmpty())
        return false;
    const bool inScope = holder && (holder == scope || scope->isAncestorOf(holder));
    qsizetype at = inScope ? order.indexOf(holder) : -1;
    if (inScope && at < 0) {
        // A holder that Tab does not visit (taken by a click) still has its place in the order:
        // the next widget is the first one after it.
        const QList<QWidget*> placed = tabOrderWith(scope, holder);
        at = placed.indexOf(holder);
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
