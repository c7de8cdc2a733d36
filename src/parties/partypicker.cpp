/*
 * Base window of the party pickers. The constructor builds and wires the search group, buttons,
 * result label and grid. The subclass then adds its own inputs, including edttk, which search
 * reads, and calls finishLayout once. The virtual searchSql, gridColumns and numberField supply
 * that screen's statement, columns and key. search loads the statement into m_result, which DBGrid
 * shows, and a double click copies a row's number into m_selected and closes.
 */
#include "parties/partypicker.h"

#include "parties/partyui.h"

#include "core/error.h"
#include "core/textutils.h"
#include "services/showmsg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {

PartyPicker::PartyPicker(const Edition &edition, const QString &registerCaption, QWidget *parent)
    : TSkinFormmin(parent), m_edition(edition), m_registerCaption(registerCaption)
{
    // Every close, whether from a button or from a failed search, also deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC")});
    font.setPixelSize(12);
    setFont(font);
    resize(780, 540);
    // The top 26 pixels stay bare for the caption and the close button.
    setContentsMargins(6, 26, 6, 6);
    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
    ShowCaptionIcon(true);
    AddSystemButtons(false, false, true);

    searchGroup = new QGroupBox(QStringLiteral("查询条件(支持模糊查询)"), this);
    FlatButton3 = new QPushButton(QStringLiteral("查询(&R)"), searchGroup);
    FlatButton3->setObjectName(QStringLiteral("FlatButton3"));
    FlatButton2 = new QPushButton(QStringLiteral("取消(&C)"), searchGroup);
    FlatButton2->setObjectName(QStringLiteral("FlatButton2"));
    FlatButton4 = new QPushButton(registerCaption, searchGroup);
    FlatButton4->setObjectName(QStringLiteral("FlatButton4"));
    FlatButton1 = new QPushButton(QStringLiteral("退出(&X)"), this);
    FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
    for (QPushButton *button : {FlatButton1, FlatButton2, FlatButton3, FlatButton4}) {
        button->setFlat(true);
        button->setAutoDefault(false);
    }
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setStyleSheet(QStringLiteral("color: red;"));
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    ApplyListGridLook(DBGrid);
    m_result.setMidnightTime(MidnightTime::Shown);
    // One model serves the grid for the window's whole life; each search reloads it in place.
    DBGrid->setModel(&m_result);

    connect(FlatButton3, &QPushButton::clicked, this, &PartyPicker::search);
    // 取消 neither searches nor clears the inputs: it re-attaches the same result and reapplies the
    // subclass's column layout.
    connect(FlatButton2, &QPushButton::clicked, this, [this] {
        DBGrid->setModel(&m_result);
        ShowGridColumns(DBGrid, gridColumns());
    });
    connect(FlatButton4, &QPushButton::clicked, this, [this] { openRegister(); });
    connect(FlatButton1, &QPushButton::clicked, this, [this] {
        m_selected.clear();
        close();
    });
    connect(DBGrid, &QTableView::doubleClicked, this, &PartyPicker::choose);
}

// Kept out of the constructor because gridColumns is virtual and would not reach the subclass from
// the base constructor. It gives searchGroup and the window their layouts, so it runs only once.
void PartyPicker::finishLayout(QWidget *inputs, const QString &gridNote)
{
    auto *groupLayout = new QVBoxLayout(searchGroup);
    groupLayout->addWidget(inputs);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FlatButton3);
    buttons->addWidget(FlatButton2);
    buttons->addWidget(FlatButton4);
    groupLayout->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(searchGroup);
    auto *resultLine = new QHBoxLayout;
    resultLine->addWidget(new QLabel(QStringLiteral("查询结果： "), this));
    resultLine->addWidget(lblResult, 1);
    layout->addLayout(resultLine);
    layout->addWidget(DBGrid, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(gridNote, this), 1);
    bottom->addWidget(FlatButton1);
    layout->addLayout(bottom);
    ShowGridColumns(DBGrid, gridColumns());
}

void PartyPicker::search()
{
    // An emptied count becomes "20" both in the box and as the fallback limit, so a blank box
    // searches 20 rows.
    if (edttk->text().trimmed().isEmpty())
        edttk->setText(QStringLiteral("20"));
    // Cleared before the query, so neither a new result nor a failure keeps an earlier choice.
    m_selected.clear();
    try {
        const BoundSql query = searchSql(parseRowLimit(edttk->text(), 20));
        m_result.load(m_edition.connection(), query.sql, query.values);
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
        CloseWhenIdle(this);
        return;
    }
    ShowGridColumns(DBGrid, gridColumns());
    lblResult->setText(m_result.rowCount() == 0 ? QStringLiteral(" 0 条匹配记录") : QString());
}

void PartyPicker::choose()
{
    // choose takes no argument, so the row comes from the grid's current index; an empty result or
    // no current row does nothing.
    const QModelIndex current = DBGrid->currentIndex();
    if (m_result.rowCount() == 0 || !current.isValid())
        return;
    m_selected = TrimBlanks(m_result.text(current.row(), numberField()));
    close();
}

} // namespace bilu
