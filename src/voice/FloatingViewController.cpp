#include "voice/FloatingViewController.h"

#include "app/SessionKeys.h"
#include "models/KTFUtilityClass.h"
#include "platform/Scheduler.h"
#include "platform/Surface.h"
#include "platform/UserDefaults.h"
#include "voice/AudioPlayer.h"

#include <algorithm>

namespace {

const QString guidanceOnImage = QStringLiteral("add_button");
const QString guidanceOffImage = QStringLiteral("add_rotate");
const QString guidanceOffValue = QStringLiteral("0");
const QString guidanceOnValue = QStringLiteral("1");

constexpr int createDelayMilliseconds = 1000;
constexpr qreal imageAlpha = 0.8;

bool guidanceIsOff()
{
    const QString setting = UserDefaults::standard().stringForKey(SessionKeys::voiceGuidance);
    return KTFUtilityClass::stringIsNil(setting) && setting == guidanceOffValue;
}

} // namespace

FloatingViewController::~FloatingViewController()
{
    // The window is a layer of the surface, not a child of this controller's view.
    delete m_window.data();
}

void FloatingViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The controller's own view covers nothing; the button lives in its own window.
    view()->setGeometry(0, 0, 0, 0);
    Scheduler::after(createDelayMilliseconds, this, [this] { createButton(); });
}

void FloatingViewController::createButton()
{
    QWidget* rootView = isViewLoaded() ? view()->parentWidget() : nullptr;
    Surface* surface = rootView ? qobject_cast<Surface*>(rootView->window()) : nullptr;
    if (!surface)
        surface = Surface::current();
    if (!surface) {
        qWarning("FloatingViewController: no surface for the floating button");
        return;
    }

    // One floating button per surface: an earlier one (of an older shell, or this controller's
    // own) goes before the new one comes.
    delete m_window.data();
    const auto earlier = surface->findChildren<FloatWindow*>(Qt::FindDirectChildrenOnly);
    for (FloatWindow* window : earlier)
        delete window;

    const bool off = guidanceIsOff();
    auto* button = new UIDragButton;
    button->setImage(off ? guidanceOffImage : guidanceOnImage);
    button->setGeometry(0, 0, buttonSize, buttonSize);
    button->setSelected(off);
    button->setRootView(rootView);
    button->setBtnDelegate(this);
    button->setImageAlpha(imageAlpha);

    auto* window = new FloatWindow;
    m_window = window;
    m_button = button;
    // Placed on the upright screen, clear of the tab bar.
    const QSize size = surface->size();
    const int width = std::min(size.width(), size.height());
    const int height = std::max(size.width(), size.height());
    window->setFloatFrame(QRectF(width - buttonSize, height - buttonSize - bottomInset, buttonSize, buttonSize));
    button->setParent(window);
    surface->addLayer(window, Surface::FloatingLevel);
    window->layoutSubviews();
    // Shown without activation: a field being typed in keeps the keyboard.
    window->show();
}

void FloatingViewController::dragButtonClicked(UIDragButton* button)
{
    if (!button)
        return;
    button->setSelected(!button->isSelected());
    if (button->isSelected()) {
        AudioPlayer::shareManager()->stop();
        UserDefaults::standard().setValue(SessionKeys::voiceGuidance, guidanceOffValue);
        button->setImage(guidanceOffImage);
    } else {
        UserDefaults::standard().setValue(SessionKeys::voiceGuidance, guidanceOnValue);
        AudioPlayer::shareManager()->play();
        button->setImage(guidanceOnImage);
    }
}
