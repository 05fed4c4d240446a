#pragma once

#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;
class TextField;

// The rows of the enrolment form, 50 points high, laid out for whatever width they are given.
namespace EnrolmentRows {

// A title whose "*" is drawn red, as rich text of our own literal.
QString markedTitle(const QString& title);

// A white row: a title on the left, a right-aligned text field filling the rest, a separator.
class TextRow : public QWidget {
    Q_OBJECT
public:
    TextRow(const QString& title, int tag, QWidget* parent = nullptr);
    TextField* field() const { return m_field; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_title;
    TextField* m_field;
    QWidget* m_separator;
};

// An address block: the region row (a button over a value label and a drop-down mark), then the
// township, the village or community and the detail address as text fields.
class AddressBlock : public QWidget {
    Q_OBJECT
public:
    static constexpr int blockHeight = 202;

    struct Titles {
        QString region;
        QString town;
        QString community;
        QString address;
    };
    // The region button carries regionTag; the three fields firstFieldTag and the two after it.
    AddressBlock(const Titles& titles, int regionTag, int firstFieldTag, QWidget* parent = nullptr);

    QLabel* regionLabel() const { return m_regionValue; }
    QAbstractButton* regionButton() const { return m_regionButton; }
    TextField* field(int index) const { return m_fields[index]; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_labels[4] = {};
    QLabel* m_regionValue = nullptr;
    QLabel* m_mark = nullptr;
    QAbstractButton* m_regionButton = nullptr;
    TextField* m_fields[3] = {};
    QWidget* m_separators[4] = {};
};

} // namespace EnrolmentRows
