#pragma once

#include "platform/ViewController.h"

// The base of every screen: the back button and tab-bar hiding, the centred title, the default back
// action and the voice step that runs each time the screen is shown.
class QVBasisViewController : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;

    // Set by a subclass before it runs the base's viewDidLoad: true gives a back button and hides
    // the tab bar.
    bool barIsDiss() const { return m_barIsDiss; }
    void setBarIsDiss(bool barIsDiss) { m_barIsDiss = barIsDiss; }

    // The title label carries this in its "tag" property (and the object name "titleLabel").
    static constexpr int titleLabelTag = 10000;

    void setTitleText(const QString& text);
    virtual void popView();
    // The voice hook: a screen chooses its clip here.
    virtual void setAudioType() {}

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The session a request starts under; its answer hands it back to mayNavigateInAnswer().
    static quint64 requestSession();
    // An answer may push, pop or present only while the user is still on this screen's road (the
    // screen shows on top of the visible tab, or only screens that answers opened lie over it) and
    // the session that asked is still the one held: otherwise the user has moved on, and moving the
    // screens under them would strand them. A road's own chain of screens goes on.
    bool mayNavigateInAnswer(quint64 session) const;
    // Pushes `next` in answer to a request started under `session`, as a screen of this screen's
    // road, or drops it when the user has moved on (see mayNavigateInAnswer).
    void pushInAnswer(quint64 session, ViewController* next);
    // Takes this screen (with the screens its road opened over it) off in answer, on the same terms.
    void popInAnswer(quint64 session);
    // Returns to the root of this screen's stack in answer, on the same terms.
    void popToRootInAnswer(quint64 session);
    // A screen of a replaced shell, or any screen while the session changes hands, asks nothing.
    bool mayStartRequests() const;

private:
    void applyTabBarHidden();
    void returnInAnswer(quint64 session, bool toRoot);

    bool m_barIsDiss = false;
};
