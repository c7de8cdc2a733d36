/*
 * Builds the enterprise search box: name and legal-person edits, industry and safety-level combos,
 * and a row-count edit, laid out in a grid. loadLists fills the two combos either from the user's
 * list file or from the dictionary. criteria collects the typed values and the row limit into an
 * EnterpriseCriteria. query turns that into BoundSql through EnterpriseSearchSql, using the
 * edition's SQL dialect.
 */
#include "parties/enterprisesearch.h"

#include "parties/partyui.h"

#include "core/error.h"
#include "services/dictionaryitems.h"
#include "services/edition.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/combohelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace bilu {

EnterpriseSearchBox::EnterpriseSearchBox(const QString &nameCaption, int nameMaxLength, const QString &countCaption,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EnterpriseSearchBox"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    edtQYMC = new QLineEdit(this);
    edtQYMC->setObjectName(QStringLiteral("edtQYMC"));
    // A limit of zero or less leaves QLineEdit's default maximum length in place.
    if (nameMaxLength > 0)
        edtQYMC->setMaxLength(nameMaxLength);
    edtQYFR = new QLineEdit(this);
    edtQYFR->setObjectName(QStringLiteral("edtQYFR"));
    edtQYFR->setMaxLength(8);
    cmbSSHY = new QComboBox(this);
    cmbSSHY->setObjectName(QStringLiteral("cmbSSHY"));
    cmbAQJB = new QComboBox(this);
    cmbAQJB->setObjectName(QStringLiteral("cmbAQJB"));
    edttk = NewRowCountEdit(this);
    layout->addWidget(new QLabel(nameCaption, this), 0, 0);
    layout->addWidget(edtQYMC, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("企业法人："), this), 0, 2);
    layout->addWidget(edtQYFR, 0, 3);
    layout->addWidget(new QLabel(QStringLiteral("所属行业："), this), 1, 0);
    layout->addWidget(cmbSSHY, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("安全级别："), this), 1, 2);
    layout->addWidget(cmbAQJB, 1, 3);
    layout->addWidget(new QLabel(countCaption, this), 0, 4);
    auto *count = new QHBoxLayout;
    count->addWidget(edttk);
    count->addWidget(new QLabel(QStringLiteral("条数据"), this));
    // The row-count edit and its "条数据" label share cell 0,5.
    layout->addLayout(count, 0, 5);
    // Only the name and industry column and the legal-person and level column stretch when the box
    // widens.
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
}

void EnterpriseSearchBox::loadLists(const Edition &edition, Lists from)
{
    // In each pair, the first string is the dictionary code and the second is the list-file
    // section.
    const QList<std::pair<QComboBox *, std::pair<QString, QString>>> lists = {
        {cmbSSHY, {QStringLiteral("FB SSHY-2020"), QStringLiteral("所属行业")}},
        {cmbAQJB, {QStringLiteral("FB AQJB-2020"), QStringLiteral("安全级别")}},
    };
    if (from == Lists::ListFile) {
        for (const auto &[list, source] : lists) {
            list->clear();
            list->addItem(QStringLiteral("全部"));
            list->addItems(IniListItems(edition.listFile(), source.second));
            // Index -1 leaves nothing chosen, so currentText is empty rather than "全部" until the
            // user picks an entry.
            list->setCurrentIndex(-1);
        }
        return;
    }
    try {
        // If filling the second list throws, the industry list that was already filled stays
        // filled.
        for (const auto &[list, source] : lists)
            FillComboWithAllItems(list, UserDictionaryItems(edition.connection(), source.first, Session().CurrentUserNo));
    } catch (const Error &e) {
        ShowMsg(26, e.message());
    }
}

EnterpriseCriteria EnterpriseSearchBox::criteria()
{
    // The "20" is written back into the edit, so the limit that is used is also shown.
    if (edttk->text().trimmed().isEmpty())
        edttk->setText(QStringLiteral("20"));
    EnterpriseCriteria c;
    c.name = edtQYMC->text();
    c.legalPerson = edtQYFR->text();
    c.industry = cmbSSHY->currentText();
    c.level = cmbAQJB->currentText();
    c.rowLimit = parseRowLimit(edttk->text(), 20);
    return c;
}

BoundSql EnterpriseSearchBox::query(const Edition &edition)
{
    return EnterpriseSearchSql(edition.dialect(), criteria());
}

} // namespace bilu
