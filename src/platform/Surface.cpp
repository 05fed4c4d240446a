/*
 * Holds the root view controller and every layer as children of one fixed-size widget. Layers are
 * stacked by a level kept as a dynamic property, and filling layers are resized with the surface.
 * Show and hide events become appearance calls on the topmost presented controller, and Tab keys
 * go to SurfaceFocus within the scope that holds the focus. A static list of live surfaces makes
 * the newest one current.
 */
#include "platform/Surface.h"

#include "platform/SurfaceFocus.h"
#include "platform/ViewController.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <algorithm>

namespace {

// Dynamic properties set on each layer: the level that restack(), levelOf() and focusScope() read,
// and a flag for layers that are resized with the surface.
constexpr const char* levelProperty = "_shebao_surface_level";
constexpr const char* fillsProperty = "_shebao_surface_fills";

QList<Surface*>& liveSurfaces()
{
    static QList<Surface*> surfaces;
    return surfaces;
}

// The root and what it presents, topmost last.
QList<ViewController*> presentationChain(ViewController* root)
{
    QList<ViewController*> chain;
    for (ViewController* c = root; c; c = c->presentedViewController())
        chain.append(c);
    return chain;
}

} // namespace

Surface::Surface(QSize size, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(size);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // Removed again in the destructor, so current() only returns a surface that is still alive.
    liveSurfaces().append(this);
}

Surface::~Surface()
{
    liveSurfaces().removeAll(this);
}

Surface* Surface::current()
{
    return liveSurfaces().isEmpty() ? nullptr : liveSurfaces().constLast();
}

void Surface::setRootViewController(ViewController* root)
{
    if (root == m_root)
        return;

    if (ViewController* old = m_root) {
        const auto chain = presentationChain(old);
        // The old chain disappears topmost first. Its loaded views then hide before the root is
        // deleted.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            (*it)->beginAppearance(false, false);
            (*it)->endAppearance(false);
        }
        for (ViewController* c : chain) {
            if (c->isViewLoaded())
                c->view()->hide();
        }
        m_root = nullptr;
        old->deleteLater();
    }

    m_root = root;
    if (root) {
        // Detached from any parent controller, so that the surface alone owns it.
        root->removeFromParentViewController();
        root->setParent(this);
        QWidget* view = root->view();
        addFillingLayer(view, RootLevel);
        view->show();
        // A surface that is not visible waits for its Show event to start the appearance.
        if (isVisible())
            appearTop(true);
    }
    emit rootViewControllerChanged(root);
}

ViewController* Surface::rootViewController() const
{
    return m_root;
}

void Surface::addLayer(QWidget* layer, int level)
{
    if (!layer)
        return;
    if (layer->parentWidget() != this)
        layer->setParent(this);
    layer->setProperty(levelProperty, level);
    // Raised to the very top first. restack() then sorts by level, so the layer ends up above the
    // others of its own level.
    layer->raise();
    restack();
}

void Surface::addFillingLayer(QWidget* layer, int level)
{
    if (!layer)
        return;
    layer->setProperty(fillsProperty, true);
    layer->setGeometry(rect());
    addLayer(layer, level);
}

int Surface::levelOf(const QWidget* layer) const
{
    // -1 for a widget that is not a direct child, or that has no level.
    if (!layer || layer->parentWidget() != this)
        return -1;
    const QVariant level = layer->property(levelProperty);
    return level.isValid() ? level.toInt() : -1;
}

void Surface::restack()
{
    QList<QWidget*> layers;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->property(levelProperty).isValid())
            layers.append(widget);
    }
    // children() lists widgets bottom to top, so a stable sort keeps the order within a level.
    std::stable_sort(layers.begin(), layers.end(), [](const QWidget* a, const QWidget* b) {
        return a->property(levelProperty).toInt() < b->property(levelProperty).toInt();
    });
    // For example, children A(0), B(2000), C(0), listed bottom to top, are raised in the order A,
    // C, B, which leaves B on top and C above A.
    for (QWidget* layer : layers)
        layer->raise();
}

void Surface::appearTop(bool appearing)
{
    if (!m_root)
        return;
    // Only the last controller of the chain is told: when the root presents a modal, only the
    // modal gets the calls.
    const auto chain = presentationChain(m_root);
    ViewController* top = chain.constLast();
    top->beginAppearance(appearing, false);
    top->endAppearance(false);
}

void Surface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->property(fillsProperty).toBool())
            widget->setGeometry(rect());
    }
}

bool Surface::event(QEvent* event)
{
    // Spontaneous show and hide come from the window system (minimising); screens do not change.
    if (!event->spontaneous()) {
        if (event->type() == QEvent::Show)
            appearTop(true);
        else if (event->type() == QEvent::Hide)
            appearTop(false);
    }
    return QWidget::event(event);
}

QWidget* Surface::focusScope(QWidget* holder) const
{
    if (holder && isAncestorOf(holder)) {
        if (QWidget* overlay = SurfaceFocus::enclosingOverlay(holder))
            return overlay;
        // Otherwise the scope is the direct child of the surface that contains the holder.
        QWidget* layer = holder;
        while (layer->parentWidget() != this)
            layer = layer->parentWidget();
        return layer;
    }
    // children() lists the layers bottom to top. The HUD and what floats above it take no keys.
    const QObjectList layers = children();
    // With no holder inside the surface, the scope is the topmost visible filling layer below the
    // HUD, such as an alert above the root.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        auto* layer = qobject_cast<QWidget*>(*it);
        if (layer && layer->isVisible() && layer->property(fillsProperty).toBool() && levelOf(layer) < HudLevel)
            return layer;
    }
    return nullptr;
}

bool Surface::focusNextPrevChild(bool next)
{
    QWidget* holder = QApplication::focusWidget();
    // Qt asks this too when the holder is being hidden, to pass the focus on to a neighbour.
    if (holder && isAncestorOf(holder) && !holder->isVisible()) {
        SurfaceFocus::release(holder);
        return true;
    }
    if (QWidget* scope = focusScope(holder))
        SurfaceFocus::moveFocus(scope, holder, next);
    // Returns true in every case, so Qt never moves the focus on its own.
    return true;
}
