#include "platform/RequestButton.h"

#include <QAbstractButton>
#include <QEvent>

namespace {

// Swallows the second press of a double click and the release that ends it.
class SecondPressFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // The double click's release went elsewhere: this press starts a click of its own.
            m_swallowing = false;
            return false;
        case QEvent::MouseButtonDblClick:
            m_swallowing = true;
            event->accept();
            return true;
        case QEvent::MouseButtonRelease:
            if (!m_swallowing)
                return false;
            m_swallowing = false;
            event->accept();
            return true;
        default:
            return false;
        }
    }

private:
    bool m_swallowing = false;
};

} // namespace

void RequestButton::guard(QAbstractButton* button)
{
    button->installEventFilter(new SecondPressFilter(button));
}
