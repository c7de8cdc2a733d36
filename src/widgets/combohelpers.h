#pragma once

#include "services/dictionaryitems.h"
#include "services/listmemory.h"

#include <QMetaType>
#include <QString>

class QComboBox;
class QSqlQuery;

namespace bilu {

// The code and name behind one entry of a code/name drop-down list: screens show names
// and store codes. Entries a screen adds itself carry none.
struct TUserInfo
{
    QString Code; // empty for the "全部" entry
    QString Name; // the entry's shown text
};

// Replaces the entries with one per row of the query (its code and name fields) and
// selects the first; the query is left after its last row.
void FillComboFromDataSet(QComboBox *combo, QSqlQuery &dataSet, const QString &codeField,
                          const QString &nameField);
// The same after a first entry "全部" with an empty code, which ends up selected.
void FillComboWithAll(QComboBox *combo, QSqlQuery &dataSet, const QString &codeField,
                      const QString &nameField);

// The same for the items of a dictionary list (UserDictionaryItems).
void FillComboFromItems(QComboBox *combo, const QList<DictItem> &items);
void FillComboWithAllItems(QComboBox *combo, const QList<DictItem> &items);

// The look-ups compare trimmed texts exactly and stop at the first match; without a
// match the selection stays as it was.
void SelectComboByCode(QComboBox *combo, const QString &code);
void SelectComboByText(QComboBox *combo, const QString &text);
// The position of the entry showing the text, as decimal digits; empty text when none does.
QString ComboIndexOfText(const QComboBox *combo, const QString &text);
// The code of the entry at the position; empty text outside the list or for an entry
// without a code record.
QString ComboCodeAt(const QComboBox *combo, int index);

// A trimmed text typed into the list and whether an entry shows it (trimmed texts
// compared), for RememberListValue.
TypedListValue TypedValueOf(const QComboBox *combo, const QString &text);

} // namespace bilu

Q_DECLARE_METATYPE(bilu::TUserInfo)
