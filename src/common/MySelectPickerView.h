#pragma once

#include "common/PickerSheet.h"

#include <QJsonArray>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

class PickerWheel;
class QPushButton;

// What a form screen implements to receive the entry chosen on a MySelectPickerView. All optional.
class MySelectPickerViewDelegate {
public:
    virtual ~MySelectPickerViewDelegate() = default;
    // The chosen entry's text and the tag the picker was made with.
    virtual void ReturnSelectString(const QString& /*text*/, int /*tag*/) {}
    // For a picker made with a negative tag: with type() 1 the first, otherwise the second.
    virtual void ReturnSelectString(const QString& /*text*/, int /*row*/, int /*trade*/) {}
    virtual void ReturnSelectString(const QString& /*text*/) {}
};

// A modal one-column picker: a dark overlay over the screen, a wheel at the bottom and a white bar
// above it with "取消" and "确定". "确定" hands the entry under the wheel's hairlines, as text, to the
// delegate together with the tag; "取消" and a tap on the overlay only close. Either way the picker
// then goes. It takes every click while it is up, so nothing reaches the screen below.
class MySelectPickerView : public PickerSheet::Sheet {
    Q_OBJECT
public:
    // The entries are shown and returned as text: numbers as their digits.
    MySelectPickerView(const QRect& frame, const QStringList& array, int tag, QWidget* parent = nullptr);
    MySelectPickerView(const QRect& frame, const QVariantList& array, int tag, QWidget* parent = nullptr);
    MySelectPickerView(const QRect& frame, const QJsonArray& array, int tag, QWidget* parent = nullptr);

    // Without a parent the picker covers the whole current surface, over the screen that opened it;
    // with one it keeps its frame in that parent.
    void show();

    // A non-owning reference; a delegate that is a QObject is forgotten when it is destroyed.
    MySelectPickerViewDelegate* delegate() const;
    void setDelegate(MySelectPickerViewDelegate* delegate);

    QStringList selectarray() const { return m_selectarray; }
    PickerWheel* pickerView() const { return m_pickerView; }
    // The row last chosen on the wheel.
    int selectRow() const { return m_selectRow; }
    int tag() const { return m_tag; }

    // Read only for a negative tag.
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    int trade() const { return m_trade; }
    void setTrade(int trade) { m_trade = trade; }

    // A tap on the overlay.
    void labeltap();
    // The bar's buttons by their tag: 0 "取消", 1 "确定".
    void buttonClick(int buttonTag);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void layoutViews();

    QStringList m_selectarray;
    int m_tag = 0;
    int m_selectRow = 0;
    int m_type = 0;
    int m_row = 0;
    int m_trade = 0;

    PickerSheet::WeakDelegate<MySelectPickerViewDelegate> m_delegate;

    QWidget* m_overlay = nullptr;
    PickerWheel* m_pickerView = nullptr;
    QWidget* m_bar = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_confirmButton = nullptr;
};
