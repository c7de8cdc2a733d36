/*
 * Builds a horizontal search bar whose parts (list filter, name field, row limit with result
 * count) each appear only when their label in the Options is not empty, while the 查询 button is
 * always there. Every trigger emits searchRequested, and the accessors check for parts left null.
 */
#include "admin/searchbar.h"

#include "platform/db/dialect.h"
#include "widgets/gbklimit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bilu {

AdminSearchBar::AdminSearchBar(const Options &options, QWidget *parent) : QWidget(parent), m_emptyLimit(options.emptyLimit)
{
    setObjectName(QStringLiteral("searchBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    if (!options.categoryLabel.isEmpty()) {
        layout->addWidget(new QLabel(options.categoryLabel, this));
        cmbZDLB1 = new QComboBox(this);
        cmbZDLB1->setObjectName(QStringLiteral("cmbZDLB1"));
        cmbZDLB1->setMinimumWidth(140);
        layout->addWidget(cmbZDLB1);
        // With searchOnCategory off, changing the filter, including filling it from code, does not
        // search.
        if (options.searchOnCategory)
            connect(cmbZDLB1, &QComboBox::currentIndexChanged, this, &AdminSearchBar::searchRequested);
    }
    if (!options.nameLabel.isEmpty()) {
        layout->addWidget(new QLabel(options.nameLabel, this));
        edtMC = new GbkLineEdit(this);
        edtMC->setObjectName(QStringLiteral("edtMC"));
        edtMC->setMaxBytes(options.nameMaxBytes);
        edtMC->setMinimumWidth(100);
        layout->addWidget(edtMC);
        connect(edtMC, &QLineEdit::returnPressed, this, &AdminSearchBar::searchRequested);
    }
    if (!options.limitLabel.isEmpty()) {
        layout->addWidget(new QLabel(options.limitLabel, this));
        edttk = new QLineEdit(options.initialLimit, this);
        edttk->setObjectName(QStringLiteral("edttk"));
        edttk->setFixedWidth(40);
        layout->addWidget(edttk);
        layout->addWidget(new QLabel(QStringLiteral("条数据"), this));
        connect(edttk, &QLineEdit::returnPressed, this, &AdminSearchBar::searchRequested);
    }
    btnLogin = new QPushButton(QStringLiteral("查询(&R)"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    layout->addWidget(btnLogin);
    connect(btnLogin, &QPushButton::clicked, this, &AdminSearchBar::searchRequested);
    // The result count is shown only together with the row limit, so lblResult stays null without
    // it.
    if (edttk) {
        layout->addWidget(new QLabel(QStringLiteral("查询结果： "), this));
        lblResult = new QLabel(this);
        lblResult->setObjectName(QStringLiteral("lblResult"));
        lblResult->setStyleSheet(QStringLiteral("color: red;"));
        layout->addWidget(lblResult);
    }
    layout->addStretch();
}

int AdminSearchBar::rowLimit()
{
    // Without a row-limit field the result is 0.
    if (!edttk)
        return 0;
    // An empty box is written back with the default, e.g. 30, so the field shows the limit
    // actually used.
    if (edttk->text().trimmed().isEmpty())
        edttk->setText(QString::number(m_emptyLimit));
    return parseRowLimit(edttk->text(), m_emptyLimit);
}

QString AdminSearchBar::namePart() const
{
    return edtMC ? edtMC->text() : QString();
}

void AdminSearchBar::showCount(int rows)
{
    if (lblResult)
        lblResult->setText(rows == 0 ? QStringLiteral(" 0 条匹配记录") : QStringLiteral("%1条匹配记录").arg(rows));
}

} // namespace bilu
