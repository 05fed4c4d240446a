#pragma once

#include <QString>
#include <QTextDocument>
#include <QWidget>
#include <optional>
#include <utility>

class QLabel;

// One card of the enrolment notice: a header with an icon and a title, a divider strip and a white
// panel with the body text in grey, wrapped to the card's width. The card takes the height its text
// needs whenever its width changes.
class NoticeCardView : public QWidget {
    Q_OBJECT
public:
    // With isDyeing the lines of amounts in the text are drawn in orange.
    NoticeCardView(const QString& titleImageName, const QString& title, const QString& text, bool isDyeing,
                   QWidget* parent = nullptr);

    // The range (start, length) that a highlighted text colours: from the line feed before the
    // first line of amounts (lines that begin with "·") through the line feed after the last.
    static std::optional<std::pair<int, int>> highlightRange(const QString& text);

    const QTextDocument* document() const { return &m_document; }
    // Lays the card out for a width and answers its height.
    int layoutForWidth(int width);

private:
    class TextPanel;

    QTextDocument m_document;
    QWidget* m_header = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_divider = nullptr;
    QWidget* m_panel = nullptr;
    QWidget* m_text = nullptr;
};
