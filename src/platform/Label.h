#pragma once

#include <QLabel>

// A one-line text label that treats a text too long for it as a phone label does: cut with an
// ellipsis at the end (the default), or clipped at the end without one. A text that fits keeps
// the label's alignment. Word-wrapped, rich-text and picture labels draw as a QLabel does.
//
// Labels show texts from the service, which can send megabytes where a name was expected, and a
// label measures its whole text at every layout and paint: a plain text is held bounded
// (DisplayText), and text() is what is shown.
class Label : public QLabel {
    Q_OBJECT
public:
    enum LineBreakMode { TruncatingTail, Clipping };

    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    // Takes the place of QLabel::setText for every caller that holds a Label.
    void setText(const QString& text);

    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);

    // Whether the whole text fits in the label's width on one line.
    bool textFits() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LineBreakMode m_lineBreakMode = TruncatingTail;
};
