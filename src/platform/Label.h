#pragma once

#include <QLabel>

// A one-line text label that treats a text too long for it as a phone label does: cut with an
// ellipsis at the end (the default), or clipped at the end without one. A text that fits keeps
// the label's alignment. Word-wrapped, rich-text and picture labels draw as a QLabel does.
class Label : public QLabel {
    Q_OBJECT
public:
    enum LineBreakMode { TruncatingTail, Clipping };

    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);

    // Whether the whole text fits in the label's width on one line.
    bool textFits() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LineBreakMode m_lineBreakMode = TruncatingTail;
};
