#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPointer>

class QAbstractButton;

class TextField;

// What a screen hears of its text fields. Every answer has a default, so a screen overrides only
// what it needs.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // An edit by the user (typing, pasting, deleting): `position` and `length` are the replaced
    // range of the old text, `replacement` the inserted text ("" for a deletion). Answer false
    // to refuse the edit as a whole. Text set by the program is never asked about.
    virtual bool textFieldShouldChangeCharacters(TextField* field, int position, int length, const QString& replacement);
    virtual void textFieldDidBeginEditing(TextField* field);
    virtual void textFieldDidEndEditing(TextField* field);
};

// A one-line text field with a delegate, a placeholder colour and secure entry.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);

    TextFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }

    void setTextColor(const QColor& color);
    void setPlaceholderColor(const QColor& color);
    void setSecureTextEntry(bool secure);

    // The form's main button: Return or the keypad's Enter in this field clicks it, as a tap would
    // (a button that is disabled or hidden takes no click).
    void setReturnButton(QAbstractButton* button) { m_returnButton = button; }

    // Takes or gives up the keyboard (the focus).
    void becomeFirstResponder();
    void resignFirstResponder();
    bool isFirstResponder() const;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class EditFilter;
    friend class EditFilter;
    class UserEdit;

    // Whether the change now being validated is one the delegate is to be asked about.
    bool asksDelegate() const;

    TextFieldDelegate* m_delegate = nullptr;
    QPointer<QAbstractButton> m_returnButton;
    bool m_editing = false;
    // The text as last accepted: what an edit is compared against.
    QString m_accepted;
    // Depth of user input being handled (key, input method, drop, menu action).
    int m_userEdits = 0;
    // Undo and redo go back to texts that were accepted before.
    bool m_restoring = false;
};
