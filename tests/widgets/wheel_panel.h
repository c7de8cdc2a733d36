#pragma once

// A scrolled panel with a box of one kind in its middle, for the tests of the wheel over
// boxes, offscreen and under a window manager alike.
#include "widgets/nullabledate.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace bilu::test {

// The kinds of box the wheel turns, each with a value from which it can go either way.
struct WheelBox
{
    const char *name;
    QWidget *(*make)(QWidget *parent);
};

inline QComboBox *educationList(QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->addItems({QStringLiteral("研究生"), QStringLiteral("大学本科"), QStringLiteral("专科"), QStringLiteral("中专"),
                    QStringLiteral("其他")});
    list->setCurrentIndex(2);
    return list;
}

inline const WheelBox WheelBoxes[] = {
    {"List", [](QWidget *parent) -> QWidget * { return educationList(parent); }},
    {"EditableList",
     [](QWidget *parent) -> QWidget * {
         QComboBox *list = educationList(parent);
         list->setEditable(true);
         list->setInsertPolicy(QComboBox::NoInsert);
         return list;
     }},
    {"Date",
     [](QWidget *parent) -> QWidget * {
         auto *date = new QDateEdit(QDate(2024, 5, 15), parent);
         date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
         return date;
     }},
    {"Time",
     [](QWidget *parent) -> QWidget * {
         auto *time = new QTimeEdit(QTime(10, 30), parent);
         time->setDisplayFormat(QStringLiteral("HH:mm"));
         return time;
     }},
    {"NullableDate",
     [](QWidget *parent) -> QWidget * {
         auto *date = new NullableDateEdit(parent);
         date->setValue(QDate(2024, 5, 15));
         return date;
     }},
    {"Number",
     [](QWidget *parent) -> QWidget * {
         auto *number = new QSpinBox(parent);
         number->setRange(0, 100);
         number->setValue(50);
         return number;
     }},
    {"Decimal",
     [](QWidget *parent) -> QWidget * {
         auto *number = new QDoubleSpinBox(parent);
         number->setRange(0, 100);
         number->setValue(5.5);
         return number;
     }},
};

inline std::string wheelBoxName(const ::testing::TestParamInfo<WheelBox> &info)
{
    return info.param.name;
}

// What a box shows.
inline QString boxValue(const QWidget *box)
{
    if (auto *list = qobject_cast<const QComboBox *>(box))
        return list->currentText();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(box))
        return spin->text();
    return QString();
}

// A window with a scroll area whose panel is taller than it: a text box at the top, then
// the box, with room to scroll either way.
struct WheelPanel
{
    explicit WheelPanel(const WheelBox &kind)
    {
        window->resize(320, 240);
        auto *layout = new QVBoxLayout(window.get());
        scroll = new QScrollArea(window.get());
        layout->addWidget(scroll);
        auto *panel = new QWidget;
        auto *rows = new QVBoxLayout(panel);
        text = new QLineEdit(panel);
        rows->addWidget(text);
        auto *above = new QLabel(QStringLiteral("上"), panel);
        above->setMinimumHeight(400);
        rows->addWidget(above);
        box = kind.make(panel);
        rows->addWidget(box);
        auto *below = new QLabel(QStringLiteral("下"), panel);
        below->setMinimumHeight(600);
        rows->addWidget(below);
        scroll->setWidget(panel);
        scroll->setWidgetResizable(true);
        window->show();
        scroll->ensureWidgetVisible(box, 0, 100);
    }

    QScrollBar *bar() const { return scroll->verticalScrollBar(); }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QScrollArea *scroll = nullptr;
    QLineEdit *text = nullptr;
    QWidget *box = nullptr;
};

} // namespace bilu::test
