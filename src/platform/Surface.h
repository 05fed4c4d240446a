#pragma once

#include <QPointer>
#include <QWidget>

class ViewController;

// The phone-sized top-level widget. The platform's "windows" (the root, the status banner, alerts,
// the HUD, the floating button) are layers of this one widget, stacked by level, so that
// screenshots and offscreen runs see all of them.
class Surface : public QWidget {
    Q_OBJECT
public:
    enum Level {
        RootLevel = 0,
        StatusBarLevel = 1001,  // above the status bar
        AlertLevel = 2000,
        HudLevel = 2100,
        FloatingLevel = 3000,  // above alerts
    };

    explicit Surface(QSize size = QSize(375, 667), QWidget* parent = nullptr);
    ~Surface() override;

    // The process's surface (the most recently created one that is still alive).
    static Surface* current();

    // Takes ownership. The previous root, with everything it presented, goes with deleteLater.
    void setRootViewController(ViewController* root);
    ViewController* rootViewController() const;

    // Adds a child widget stacked by level over the root; among equal levels the newest is on top.
    // The layer keeps its own geometry; the caller shows it.
    void addLayer(QWidget* layer, int level);
    // The same, for a layer that always covers the whole surface (modal screens, alerts, the HUD).
    void addFillingLayer(QWidget* layer, int level);
    int levelOf(const QWidget* layer) const;

    // Height of the status area that the navigation bars and the banner lie under.
    static constexpr int statusBarHeight = 20;

signals:
    void rootViewControllerChanged(ViewController* root);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    // Tab, Backtab, and a focus holder that hides: see SurfaceFocus.
    bool focusNextPrevChild(bool next) override;

private:
    // Where Tab moves: the overlay or layer that holds the focus, else the top layer that takes input.
    QWidget* focusScope(QWidget* holder) const;
    void restack();
    void appearTop(bool appearing);

    QPointer<ViewController> m_root;
};
