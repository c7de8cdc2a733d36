/*
 * Builds the paging footer and runs a list's search through its Paging. The page buttons and the
 * page-size box each change m_paging and emit searchRequested. The list answers by calling search,
 * which reads the size, counts the matches, shows the counts and loads one page. The labels change
 * only in showCounts, so they show what the last search found.
 */
#include "widgets/pagingbar.h"

#include "widgets/numberinput.h"
#include "widgets/recordtable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace bilu {
namespace {

// The numbers are shown in dark red and read "0" until the first search.
QLabel *numberLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QString::fromLatin1(name));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    label->setPalette(palette);
    return label;
}

QPushButton *pageButton(QWidget *parent, const QString &caption, const char *name)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // With NoFocus, clicking a page button leaves the keyboard focus where it was, such as in the
    // page-size box.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

PagingBar::PagingBar(QWidget *parent, int emptyPageSize, Order order)
    : QWidget(parent), m_emptyPageSize(emptyPageSize)
{
    lblcurpage = numberLabel(this, "lblcurpage");
    lblcurpage->setText(QStringLiteral("1"));
    lblpages = numberLabel(this, "lblpages");
    lblcnt = numberLabel(this, "lblcnt");
    // The box starts at 10 rows; m_emptyPageSize is only what an emptied box becomes.
    edttk = new QLineEdit(QStringLiteral("10"), this);
    edttk->setObjectName(QStringLiteral("edttk"));
    edttk->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edttk->setFixedWidth(48);
    SetNumberInput(edttk, NumberKeys::Digits);
    FlatButton1 = pageButton(this, QStringLiteral("首页"), "FlatButton1");
    FlatButton2 = pageButton(this, QStringLiteral("上一页"), "FlatButton2");
    FlatButton3 = pageButton(this, QStringLiteral("下一页"), "FlatButton3");
    FlatButton4 = pageButton(this, QStringLiteral("尾页"), "FlatButton4");

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(8, 4, 8, 4);
    m_layout->setSpacing(2);
    const auto words = [&](const QString &before, QLabel *number, const QString &after) {
        m_layout->addWidget(new QLabel(before, this));
        m_layout->addWidget(number);
        m_layout->addWidget(new QLabel(after, this));
        m_layout->addSpacing(8);
    };
    if (order == Order::PageFirst) {
        words(QStringLiteral("第"), lblcurpage, QStringLiteral("页"));
        words(QStringLiteral("共"), lblpages, QStringLiteral("页"));
        words(QStringLiteral("共"), lblcnt, QStringLiteral("条"));
    } else {
        words(QStringLiteral("共"), lblcnt, QStringLiteral("条"));
        words(QStringLiteral("共"), lblpages, QStringLiteral("页"));
        words(QStringLiteral("第"), lblcurpage, QStringLiteral("页"));
    }
    m_layout->addWidget(edttk);
    m_layout->addWidget(new QLabel(QStringLiteral("条/页"), this));
    m_layout->addStretch(1);
    for (QPushButton *button : {FlatButton1, FlatButton2, FlatButton3, FlatButton4})
        m_layout->addWidget(button);

    connect(FlatButton1, &QPushButton::clicked, this, [this] { move(&Paging::first); });
    connect(FlatButton2, &QPushButton::clicked, this, [this] { move(&Paging::previous); });
    connect(FlatButton3, &QPushButton::clicked, this, [this] { move(&Paging::next); });
    connect(FlatButton4, &QPushButton::clicked, this, [this] { move(&Paging::last); });
    // However the text changed (typed, pasted, an input method), the list starts again.
    connect(edttk, &QLineEdit::textEdited, this, [this] {
        // Goes back to the first page before searching, whatever page was shown under the old
        // size.
        m_paging.first();
        emit searchRequested();
    });
}

void PagingBar::addButton(QAbstractButton *button)
{
    button->setParent(this);
    m_layout->addWidget(button);
}

// Applies one Paging step through a pointer to member, for example &Paging::next, then asks for a
// search.
void PagingBar::move(void (Paging::*step)())
{
    (m_paging.*step)();
    emit searchRequested();
}

int PagingBar::takePageSize()
{
    // A parsed size is taken as it is; only an empty box or 0 falls through to the default.
    if (const std::optional<int> size = ParsePageSize(edttk->text()))
        return *size;
    // An emptied box (or 0) takes the default and shows page 1.
    const QSignalBlocker quiet(edttk);
    edttk->setText(QString::number(m_emptyPageSize));
    m_paging.first();
    return m_emptyPageSize;
}

void PagingBar::showCounts()
{
    lblcnt->setText(QString::number(m_paging.MatchCount));
    lblpages->setText(QString::number(m_paging.PageCount));
    lblcurpage->setText(QString::number(m_paging.CurrentPage));
}

void PagingBar::search(const QSqlDatabase &db, const Dialect &dialect, const PagedQuery &query, RecordTableModel *model)
{
    // Counting comes before the page is loaded, and the counts are shown even if the load then
    // throws.
    m_paging.PageSize = takePageSize();
    m_paging.count(db, query);
    showCounts();
    model->load(db, m_paging.pageStatement(query, dialect));
    // With 12 matches at 10 rows per page, a kept page 3 loads no rows, so the buttons keep their
    // last state.
    if (model->rowCount() == 0)
        return;
    const Paging::Buttons buttons = m_paging.buttons();
    FlatButton1->setEnabled(buttons.first);
    FlatButton2->setEnabled(buttons.previous);
    FlatButton3->setEnabled(buttons.next);
    FlatButton4->setEnabled(buttons.last);
}

} // namespace bilu
