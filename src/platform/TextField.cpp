#include "platform/TextField.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QValidator>
#include <algorithm>
#include <functional>

bool TextFieldDelegate::textFieldShouldChangeCharacters(TextField*, int, int, const QString&)
{
    return true;
}

void TextFieldDelegate::textFieldDidBeginEditing(TextField*) {}

void TextFieldDelegate::textFieldDidEndEditing(TextField*) {}

// Marks the input being handled as the user's, for as long as it runs.
class TextField::UserEdit {
public:
    UserEdit(TextField* field, bool restoring)
        : m_field(field)
        , m_wasRestoring(field->m_restoring)
    {
        ++m_field->m_userEdits;
        m_field->m_restoring = restoring;
    }
    ~UserEdit()
    {
        --m_field->m_userEdits;
        m_field->m_restoring = m_wasRestoring;
    }
    UserEdit(const UserEdit&) = delete;
    UserEdit& operator=(const UserEdit&) = delete;

private:
    TextField* m_field;
    bool m_wasRestoring;
};

// QLineEdit validates every change before it shows it and undoes a refused user edit as a whole;
// the replaced range is found by comparing the proposed text with the last accepted one.
class TextField::EditFilter : public QValidator {
public:
    explicit EditFilter(TextField* field)
        : QValidator(field)
        , m_field(field)
    {
    }

    State validate(QString& input, int& cursor) const override
    {
        const QString& old = m_field->m_accepted;
        if (input == old || !m_field->m_delegate || !m_field->asksDelegate())
            return Acceptable;

        const qsizetype shorter = std::min(old.size(), input.size());
        qsizetype prefix = 0;
        while (prefix < shorter && old[prefix] == input[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter && old[old.size() - 1 - suffix] == input[input.size() - 1 - suffix])
            ++suffix;
        // Where repeated characters make the range ambiguous, the cursor (just after the inserted
        // text) places it.
        suffix = std::min(suffix, std::max<qsizetype>(0, input.size() - cursor));
        prefix = std::min(prefix, shorter - suffix);

        const int position = int(prefix);
        const int length = int(old.size() - prefix - suffix);
        const QString replacement = input.mid(prefix, input.size() - prefix - suffix);
        return m_field->m_delegate->textFieldShouldChangeCharacters(m_field, position, length, replacement) ? Acceptable
                                                                                                            : Invalid;
    }

private:
    TextField* m_field;
};

TextField::TextField(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new EditFilter(this));
    // Read back rather than taken from the signal: a setText() made while an edit is being announced
    // changes the text before the edit's own textChanged arrives.
    connect(this, &QLineEdit::textChanged, this, [this] { m_accepted = text(); });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (m_returnButton && m_returnButton->isVisible())
            m_returnButton->click();
    });
}

bool TextField::asksDelegate() const
{
    // setText() clears the undo history, so a change without history is the program's even when
    // it happens while user input is handled (a screen reacting to textEdited, say). Undo and redo
    // cannot be refused by QLineEdit and only return to earlier accepted texts.
    return m_userEdits > 0 && !m_restoring && isUndoAvailable();
}

bool TextField::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        UserEdit edit(this, key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo));
        return QLineEdit::event(event);
    }
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease: {  // the middle button pastes the selection
        UserEdit edit(this, false);
        return QLineEdit::event(event);
    }
    default:
        return QLineEdit::event(event);
    }
}

void TextField::contextMenuEvent(QContextMenuEvent* event)
{
    // Our own copy of the standard menu, so that its edits count as the user's.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool writable = !isReadOnly();
    const bool plain = echoMode() == QLineEdit::Normal;
    auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled, bool restoring,
                   std::function<void()> perform) {
        QAction* action = menu->addAction(text + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, restoring, perform] {
            UserEdit edit(this, restoring);
            perform();
        });
    };
    if (writable) {
        add(QLineEdit::tr("&Undo"), QKeySequence::Undo, isUndoAvailable(), true, [this] { undo(); });
        add(QLineEdit::tr("&Redo"), QKeySequence::Redo, isRedoAvailable(), true, [this] { redo(); });
        menu->addSeparator();
        add(QLineEdit::tr("Cu&t"), QKeySequence::Cut, plain && hasSelectedText(), false, [this] { cut(); });
    }
    add(QLineEdit::tr("&Copy"), QKeySequence::Copy, plain && hasSelectedText(), false, [this] { copy(); });
    if (writable) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        add(QLineEdit::tr("&Paste"), QKeySequence::Paste, clipboard && !clipboard->text().isEmpty(), false, [this] { paste(); });
        add(QLineEdit::tr("Delete"), QKeySequence::Delete, hasSelectedText(), false, [this] { del(); });
    }
    menu->addSeparator();
    add(QLineEdit::tr("Select All"), QKeySequence::SelectAll, !text().isEmpty() && selectedText() != text(), false,
        [this] { selectAll(); });
    menu->popup(event->globalPos());
}

void TextField::setTextColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}

void TextField::setPlaceholderColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::PlaceholderText, color);
    setPalette(palette);
}

void TextField::setSecureTextEntry(bool secure)
{
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::becomeFirstResponder()
{
    setFocus(Qt::OtherFocusReason);
}

void TextField::resignFirstResponder()
{
    clearFocus();
}

bool TextField::isFirstResponder() const
{
    return hasFocus();
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_editing)
        return;
    m_editing = true;
    if (m_delegate)
        m_delegate->textFieldDidBeginEditing(this);
}

void TextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup (the edit menu) takes the focus for a moment without ending the editing.
    if (!m_editing || event->reason() == Qt::PopupFocusReason)
        return;
    m_editing = false;
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(this);
}
