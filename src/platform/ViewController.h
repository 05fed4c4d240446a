#pragma once

#include "platform/TabBarItem.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class NavigationController;
class TabBarController;

// What a screen shows in the navigation bar: a title (or a title view) and the left and right items.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // The item takes ownership of the widgets; a replaced one is deleted.
    QWidget* titleView() const { return m_titleView; }
    void setTitleView(QWidget* view);
    QWidget* leftItem() const { return m_leftItem; }
    void setLeftItem(QWidget* item);
    QWidget* rightItem() const { return m_rightItem; }
    void setRightItem(QWidget* item);

signals:
    void changed();

private:
    void replace(QPointer<QWidget>& slot, QWidget* view);

    QString m_title;
    QPointer<QWidget> m_titleView;
    QPointer<QWidget> m_leftItem;
    QPointer<QWidget> m_rightItem;
};

// A screen: a lazily built view with appearance events, a navigation item, and modal presentation.
class ViewController : public QObject {
    Q_OBJECT
public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // Built on first use: loadView(), then viewDidLoad().
    QWidget* view();
    bool isViewLoaded() const { return m_view != nullptr; }

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);

    QString title() const;
    void setTitle(const QString& title);
    NavigationItem* navigationItem();
    // The tab this screen shows when it is a tab of a TabBarController.
    TabBarItem& tabBarItem() { return m_tabBarItem; }

    ViewController* parentViewController() const { return m_parent; }
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    void addChildViewController(ViewController* child);
    void removeFromParentViewController();
    QList<ViewController*> childViewControllers() const;

    // Modal presentation over the whole surface. The presented screen is owned by its presenter: the
    // outermost container of this screen, or what that already presents (presentations stack).
    void presentViewController(ViewController* controller, bool animated, std::function<void()> completion = {});
    // Dismisses what this screen presented, or, when it presented nothing, this screen itself.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const { return m_presenting; }

    // Called by containers when this screen becomes or stops being visible.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance(bool animated);
    bool isVisible() const { return m_visible; }
    // The screen is part of what the surface shows now: its root, or a presentation over it. A
    // screen of a replaced root is not, even before it is deleted.
    bool isInWindow() const;
    // The screen whose work an object does: the object itself or its nearest ViewController parent.
    static ViewController* owning(QObject* object);

    // A screen that a request's answer opened, not the user: it goes on with the road of the screen
    // below it. Marked before the push.
    bool isOpenedInAnswer() const { return m_openedInAnswer; }
    void setOpenedInAnswer(bool opened) { m_openedInAnswer = opened; }
    // Where this screen's road shows: the top of its navigation stack while answers alone opened the
    // screens above it, the screen itself outside a stack; null once the user opened a screen over
    // it or it left its stack.
    ViewController* roadTop() const;
    // The user is still on this screen's road, and that road is on screen.
    bool roadShows() const;

protected:
    // For loadView() overrides: installs the screen's view (the controller owns it).
    void setView(QWidget* view);

private:
    void setVisible(bool visible);
    // The controller whose whole surface a presentation covers: the outermost parent.
    ViewController* presentationContext();
    ViewController* topmostPresented();

    QPointer<QWidget> m_view;
    QPointer<NavigationItem> m_navigationItem;
    QPointer<ViewController> m_parent;
    QList<QPointer<ViewController>> m_children;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    TabBarItem m_tabBarItem;
    bool m_visible = false;    // where the last beginAppearance() headed
    bool m_appearing = false;  // a will-event ran and its did-event has not yet
    bool m_openedInAnswer = false;
};

// Tells when any screen starts or stops showing, so that what is shown for screens can follow them.
class ScreenAppearances : public QObject {
    Q_OBJECT
public:
    static ScreenAppearances* shared();

signals:
    void changed();

private:
    using QObject::QObject;
};
