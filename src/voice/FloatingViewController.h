#pragma once

#include "platform/ViewController.h"
#include "voice/FloatWindow.h"
#include "voice/UIDragButton.h"

#include <QPointer>

// Holds the floating voice-guidance button, shown one second after the shell loads this controller.
class FloatingViewController : public ViewController, public UIDragButtonDelegate {
    Q_OBJECT
public:
    using ViewController::ViewController;
    ~FloatingViewController() override;

    void viewDidLoad() override;
    void createButton();
    void dragButtonClicked(UIDragButton* button) override;

    FloatWindow* window() const { return m_window; }
    UIDragButton* button() const { return m_button; }

    static constexpr int buttonSize = 40;
    // The window's distance from the bottom edge beyond its own height (clear of the tab bar).
    static constexpr int bottomInset = 59;

private:
    QPointer<FloatWindow> m_window;
    QPointer<UIDragButton> m_button;
};
