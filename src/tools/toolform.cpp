/*
 * Gives every tool window the same frame. The constructor sets the caption, skin, caption icon,
 * system buttons and a fixed size, then creates the one grid layout that every add helper places
 * widgets into. Derived forms call these helpers from their own constructors, and that works
 * because m_grid already exists once the base constructor has run. AddLabelledEdit is a free
 * function, so any widget with its own grid can build the same label-and-edit pair.
 */
#include "tools/toolform.h"

#include "widgets/enterfocus.h"
#include "widgets/filedialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bilu {
namespace {

// One shared sheet set on each flat button. Hover and focus take the palette's highlight colour; a
// disabled button turns a paler blue.
const QString FlatStyle = QStringLiteral(
    "QPushButton { color: white; border: none; border-radius: 2px; padding: 4px 14px; background: rgb(30, 143, 255); }"
    "QPushButton:hover, QPushButton:focus { background: palette(highlight); }"
    "QPushButton:disabled { background: #9cc7f2; }");

} // namespace

ToolForm::ToolForm(const QString &caption, const QSize &size, QWidget *parent) : TSkinFormmin(parent)
{
    setWindowTitle(caption);
    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
    ShowCaptionIcon(true);
    AddSystemButtons(false, false, true);
    setFixedSize(size);
    // Created with this as parent, the grid becomes the window's layout. It must exist before a
    // derived constructor calls addLabel, addEdit or addButtonRow.
    m_grid = new QGridLayout(this);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(10);
}

QLabel *ToolForm::addLabel(const QString &text, int row, int column, int columnSpan)
{
    auto *label = new QLabel(text, this);
    // The label takes one row and columnSpan columns starting at column.
    m_grid->addWidget(label, row, column, 1, columnSpan);
    return label;
}

QLineEdit *AddLabelledEdit(QWidget *parent, QGridLayout *grid, const QString &objectName, const QString &label, int row,
                           QLineEdit::EchoMode echo)
{
    auto *caption = new QLabel(label, parent);
    // The caption sits right-aligned in column 0 next to the edit in column 1. As its buddy, an &
    // mnemonic in the caption text moves focus to the edit.
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setEchoMode(echo);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    MoveFocusOnEnter(edit);
    return edit;
}

QLineEdit *ToolForm::addEdit(const QString &objectName, const QString &label, int row, QLineEdit::EchoMode echo)
{
    return AddLabelledEdit(this, m_grid, objectName, label, row, echo);
}

void ToolForm::addButtonRow(int row, int columnSpan, std::initializer_list<QPushButton *> buttons)
{
    auto *line = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right end of the row; they keep the order they
    // were given in.
    line->addStretch(1);
    for (QPushButton *button : buttons)
        line->addWidget(button);
    m_grid->addLayout(line, row, 0, 1, columnSpan);
}

void ToolForm::chooseFileInto(QLineEdit *edit, const QString &caption, const QString &filter)
{
    FileDialogRequest request;
    request.caption = caption;
    request.filter = filter;
    request.parent = this;
    const QString file = fileDialogs().openFileName(request);
    // An empty name, as from a cancelled dialog, leaves the edit's text as it was.
    if (!file.isEmpty())
        edit->setText(file);
}

QPushButton *ToolForm::flatButton(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setStyleSheet(FlatStyle);
    button->setCursor(Qt::PointingHandCursor);
    // With auto-default off, a focused button does not become the default that Enter presses.
    button->setAutoDefault(false);
    return button;
}

} // namespace bilu
