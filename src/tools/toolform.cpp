#include "tools/toolform.h"

#include "widgets/enterfocus.h"
#include "widgets/placement.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bilu {
namespace {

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
    m_grid = new QGridLayout(this);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(10);
}

void ToolForm::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        CentreWindow(this, QApplication::activeWindow());
    }
    TSkinFormmin::showEvent(event);
}

QLabel *ToolForm::addLabel(const QString &text, int row, int column, int columnSpan)
{
    auto *label = new QLabel(text, this);
    m_grid->addWidget(label, row, column, 1, columnSpan);
    return label;
}

QLineEdit *ToolForm::addEdit(const QString &objectName, const QString &label, int row, int column, bool password)
{
    QLabel *caption = addLabel(label, row, column);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    caption->setBuddy(edit);
    m_grid->addWidget(edit, row, column + 1);
    MoveFocusOnEnter(edit);
    return edit;
}

QPushButton *ToolForm::flatButton(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setStyleSheet(FlatStyle);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    return button;
}

} // namespace bilu
