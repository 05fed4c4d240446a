#pragma once

#include "platform/TabBarController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

class ZNTabBarDelegate;

// The shell's white tab bar: the tab buttons in the outer thirds and, in the middle, a raised
// round button that rises above the bar, captioned "Lumaro".
class ZNTabBar : public TabBar {
    Q_OBJECT
public:
    explicit ZNTabBar(QWidget* parent = nullptr);

    // Non-owning: the delegate is a QObject (others are ignored), forgotten once it is gone.
    ZNTabBarDelegate* myDelegate() const;
    void setMyDelegate(ZNTabBarDelegate* delegate);

    // The raised button; the bar keeps it alive as its child.
    QPushButton* plusBtn() const { return m_plusBtn; }
    void setPlusBtn(QPushButton* button) { m_plusBtn = button; }
    QLabel* captionLabel() const { return m_captionLabel; }

    void plusBtnDidClick();
    void layoutSubviews() override;

    // One of the shell's images by resource name; they are drawn at three times their point size.
    static QPixmap imageNamed(const QString& name);

private:
    QSize plusImageSize() const;

    ZNTabBarDelegate* m_myDelegate = nullptr;
    QPointer<QObject> m_myDelegateObject;
    QPointer<QPushButton> m_plusBtn;
    QPointer<QLabel> m_captionLabel;
};
