/*
 * Builds a one-column picker sheet over a list of texts; variant and JSON entries are first turned
 * to text through TextForm. build() stacks the overlay, the wheel and the bar with its two
 * buttons, and layoutViews() places them from the sheet's size on every resize. The wheel's
 * rowSelected keeps m_selectRow current. On confirm, buttonClick() reads that row and chooses
 * which delegate overload to call, then the sheet removes itself.
 */
#include "common/MySelectPickerView.h"

#include "common/PickerSheet.h"
#include "models/TextForm.h"
#include "platform/PickerWheel.h"

#include <QPainter>
#include <QPushButton>

namespace {

// The whole wheel lies on the screen: the selected row sits in the middle of what shows, with
// as many rows below it as above.
constexpr int wheelHeight = 180;
constexpr int barHeight = 44;
constexpr int buttonWidth = 60;
constexpr int buttonPixelSize = 14;
constexpr int rowPixelSize = 16;
constexpr int rowHeight = 32;
const QColor tintColor(29, 165, 212);
const QString cancelTitle = QStringLiteral("取消");
const QString confirmTitle = QStringLiteral("确定");

// The white strip above the wheel, with a hairline where it meets the wheel.
class Bar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QColor(0xE5, 0xE5, 0xEA));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
};

// An entry without a text form (null, a list) shows as an empty row.
QString shownText(const QString& text)
{
    // A null QString becomes an empty, non-null one, so every row holds a real string.
    return text.isNull() ? QStringLiteral("") : text;
}

QStringList textsOf(const QVariantList& entries)
{
    QStringList texts;
    for (const QVariant& entry : entries)
        texts.append(shownText(entry.typeId() == QMetaType::QJsonValue ? TextForm::of(entry.toJsonValue())
                                                                        : TextForm::of(entry)));
    return texts;
}

QStringList textsOf(const QJsonArray& entries)
{
    QStringList texts;
    for (const QJsonValue entry : entries)
        texts.append(shownText(TextForm::of(entry)));
    return texts;
}

} // namespace

// Every constructor ends here. The frame is set before build(), so layoutViews() first runs with
// the final size.
MySelectPickerView::MySelectPickerView(const QRect& frame, const QStringList& array, int tag, QWidget* parent)
    : PickerSheet::Sheet(parent)
    , m_selectarray(array)
    , m_tag(tag)
{
    setGeometry(frame);
    build();
}

MySelectPickerView::MySelectPickerView(const QRect& frame, const QVariantList& array, int tag, QWidget* parent)
    : MySelectPickerView(frame, textsOf(array), tag, parent)
{
}

MySelectPickerView::MySelectPickerView(const QRect& frame, const QJsonArray& array, int tag, QWidget* parent)
    : MySelectPickerView(frame, textsOf(array), tag, parent)
{
}

void MySelectPickerView::build()
{
    setObjectName(QStringLiteral("mySelectPickerView"));

    // The overlay is created first, so the wheel and the bar, added later as siblings, sit above
    // it and take their own clicks.
    auto* overlay = new PickerSheet::Overlay(true, this);
    connect(overlay, &PickerSheet::Overlay::tapped, this, &MySelectPickerView::labeltap);
    m_overlay = overlay;

    m_pickerView = new PickerWheel(this);
    m_pickerView->setObjectName(QStringLiteral("pickerView"));
    m_pickerView->setAutoFillBackground(true);
    QPalette palette = m_pickerView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_pickerView->setPalette(palette);
    QFont rowFont = m_pickerView->font();
    rowFont.setPixelSize(rowPixelSize);
    m_pickerView->setFont(rowFont);
    m_pickerView->setRowHeight(rowHeight);
    m_pickerView->setRows(m_selectarray);
    // Row 0 matches m_selectRow's initial 0, so confirming without turning the wheel returns the
    // first entry when there is one.
    m_pickerView->selectRow(0, false);
    // m_selectRow follows the wheel only through this signal; buttonClick() never asks the wheel
    // directly.
    connect(m_pickerView, &PickerWheel::rowSelected, this, [this](int row) { m_selectRow = row; });

    m_bar = new Bar(this);
    m_bar->setObjectName(QStringLiteral("bar"));
    m_confirmButton = PickerSheet::makeButton(confirmTitle, tintColor, buttonPixelSize, m_bar);
    m_confirmButton->setObjectName(QStringLiteral("confirmButton"));
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { buttonClick(1); });
    m_cancelButton = PickerSheet::makeButton(cancelTitle, tintColor, buttonPixelSize, m_bar);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { buttonClick(0); });

    layoutViews();
}

void MySelectPickerView::show()
{
    PickerSheet::present(this);
    m_pickerView->setFocus(Qt::OtherFocusReason);
}

MySelectPickerViewDelegate* MySelectPickerView::delegate() const
{
    return m_delegate.get();
}

void MySelectPickerView::setDelegate(MySelectPickerViewDelegate* delegate)
{
    m_delegate.set(delegate);
}

void MySelectPickerView::labeltap()
{
    removeFromSuperview();
}

void MySelectPickerView::buttonClick(int buttonTag)
{
    // The sheet lives on until deleteLater runs, so a second click in that time reports nothing.
    if (isClosed())
        return;
    // A row outside the list, as with an empty list, skips the delegate and only closes.
    if (buttonTag == 1 && m_selectRow >= 0 && m_selectRow < m_selectarray.size()) {
        const QString text = m_selectarray.at(m_selectRow);
        // The delegate may delete the picker during its call; the QPointer is then null, and the
        // method returns before touching any member.
        QPointer<MySelectPickerView> self(this);
        if (MySelectPickerViewDelegate* target = delegate()) {
            // A tag of 0 or more gets (text, tag). A negative tag with type 1 gets (text, row,
            // trade); any other negative tag gets (text) alone. For example, tag −1, type 1, row 3
            // and trade 2 call ReturnSelectString(text, 3, 2).
            if (m_tag >= 0)
                target->ReturnSelectString(text, m_tag);
            else if (m_type == 1)
                target->ReturnSelectString(text, m_row, m_trade);
            else
                target->ReturnSelectString(text);
        }
        if (!self)
            return;
    }
    removeFromSuperview();
}

void MySelectPickerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void MySelectPickerView::layoutViews()
{
    const int w = width();
    const int h = height();
    m_overlay->setGeometry(rect());
    // Worked: on a 375×667 sheet the wheel spans y 487 to 667 and the bar y 443 to 487, flush
    // above it, with a 60-wide button at each end.
    m_pickerView->setGeometry(0, h - wheelHeight, w, wheelHeight);
    m_bar->setGeometry(0, m_pickerView->y() - barHeight, w, barHeight);
    m_cancelButton->setGeometry(0, 0, buttonWidth, barHeight);
    m_confirmButton->setGeometry(w - buttonWidth, 0, buttonWidth, barHeight);
}
