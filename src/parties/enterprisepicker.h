#pragma once

#include "parties/partypicker.h"

namespace bilu {

class EnterpriseSearchBox;

// The enterprise picker "企业选择": finds enterprises by name, legal person, industry and
// safety level (the lists from the user's list file in both editions) and hands back the
// chosen one's number in SelectedQYBH. It opens listing the newest enterprises.
// 企业管理(&M) opens the enterprise register.
class EnterprisePicker : public PartyPicker
{
    Q_OBJECT
    Q_PROPERTY(QString SelectedQYBH READ selected WRITE setSelected)

public:
    explicit EnterprisePicker(const Edition &edition, QWidget *parent = nullptr);

    EnterpriseSearchBox *searchBox = nullptr;

protected:
    BoundSql searchSql(int rowLimit) const override;
    QList<QueryColumn> gridColumns() const override;
    QString numberField() const override { return QStringLiteral("QYBH"); }
    void openRegister() override;
};

// The columns of the enterprise search results of the picker and the list: number,
// registration date, name, industry, level, address, legal person and his post and
// telephone, then the list's extra columns.
QList<QueryColumn> EnterpriseResultColumns(bool withSafetyColumns);

} // namespace bilu
