/*
 * Places and runs a frameless, always-on-top list of suggested answers near the conversation
 * editor's caret. A double-click on a row inserts that row's text at the target editor's caret and
 * closes the popup. OpenAnswerPopup and CloseAnswerPopup keep at most one popup per QPointer slot.
 * The popup deletes itself when closed, so the slot then reads null.
 */
#include "records/editors/answerpopup.h"

#include "records/editors/conversationedit.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace bilu {

namespace {

constexpr int PlacedWidth = 454;
constexpr int PlacedHeight = 115;
constexpr int ShownWidth = 452;
constexpr int ShownHeight = 85;

} // namespace

QPoint AnswerPopupPosition(const QPoint &caret, const QSize &screen)
{
    // The popup moves left only when its 454-pixel width would pass the screen's right edge. With
    // a 1920-wide screen and caret x 1600, 1920-1600-454 is negative, so x becomes 1466. Caret y
    // is treated the same way against a 75-pixel margin, and the result is shifted 5 pixels down.
    // With a 1080-high screen and caret y 1050, y becomes 1005 and then 1010.
    const int x = screen.width() - caret.x() - PlacedWidth > 0 ? caret.x() : screen.width() - PlacedWidth;
    const int y = screen.height() - caret.y() - 75 > 0 ? caret.y() : screen.height() - 75;
    return QPoint(x, y + 5);
}

AnswerPopup::AnswerPopup(EditionKind edition, const QStringList &suggestions, const QPoint &caret, const QSize &screen,
                         ConversationEdit *target)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_target(target)
{
    const bool network = edition == EditionKind::Network;
    setObjectName(network ? QStringLiteral("frmBLXX_DA") : QStringLiteral("frmBLXX_DA_bd"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(network ? QStringLiteral("frmBLXX_DA") : QStringLiteral("常见回答"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("myListbox"));
    m_list->setFixedSize(412, 70);
    QFont font = m_list->font();
    font.setPixelSize(13);
    m_list->setFont(font);
    m_list->addItems(suggestions);

    m_close = new QPushButton(QStringLiteral("X"), this);
    m_close->setObjectName(QStringLiteral("Button1"));
    m_close->setToolTip(QStringLiteral("关闭"));
    m_close->setFixedSize(23, 73);
    m_close->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_list);
    layout->addWidget(m_close);

    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { chooseAnswer(m_list->row(item)); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    // The popup is placed at 454 by 115, but showEvent shrinks it to 452 by 85 every time it is
    // shown.
    setGeometry(QRect(AnswerPopupPosition(caret, screen), QSize(PlacedWidth, PlacedHeight)));
}

void AnswerPopup::chooseAnswer(int row)
{
    // A row out of range or a null target inserts nothing, but the popup still closes.
    if (row >= 0 && row < m_list->count() && m_target)
        m_target->insertAtCaret(m_list->item(row)->text());
    close();
}

void AnswerPopup::showEvent(QShowEvent *event)
{
    resize(ShownWidth, ShownHeight);
    QWidget::showEvent(event);
}

void OpenAnswerPopup(QPointer<AnswerPopup> &slot, EditionKind edition, const QStringList &suggestions,
                     const QPoint &caret, const QSize &screen, ConversationEdit *target)
{
    CloseAnswerPopup(slot);
    slot = new AnswerPopup(edition, suggestions, caret, screen, target);
    slot->show();
}

void CloseAnswerPopup(QPointer<AnswerPopup> &slot)
{
    if (slot) {
        slot->hide();
        // The old popup is deleted at once rather than closed, so it is gone before the
        // replacement is created.
        delete slot.data();
    }
    slot = nullptr;
}

} // namespace bilu
