/*
 * Fills and searches drop-down lists whose entries carry a TUserInfo (code and name) under
 * Qt::UserRole, taken from query rows or dictionary items. Each fill clears the list, optionally
 * adds a "全部" entry with an empty code, and selects the first entry. Look-ups go either by stored
 * code or by shown text through indexOfText.
 */
#include "widgets/combohelpers.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QVariant>

namespace bilu {
namespace {

constexpr int InfoRole = Qt::UserRole;

// Entries added with a plain addItem have no TUserInfo, so code look-ups skip them.
bool hasInfo(const QComboBox *combo, int index)
{
    return combo->itemData(index, InfoRole).canConvert<TUserInfo>();
}

TUserInfo infoAt(const QComboBox *combo, int index)
{
    return combo->itemData(index, InfoRole).value<TUserInfo>();
}

void addEntry(QComboBox *combo, const TUserInfo &info)
{
    combo->addItem(info.Name, QVariant::fromValue(info));
}

void addRows(QComboBox *combo, QSqlQuery &dataSet, const QString &codeField,
             const QString &nameField)
{
    if (!dataSet.isActive())
        return;
    // A query not yet on a row steps to its first row with next(). One already moved is rewound
    // with first(), so every row is added, not just those after the current one.
    bool onRow = dataSet.at() == QSql::BeforeFirstRow ? dataSet.next() : dataSet.first();
    while (onRow) {
        addEntry(combo, {dataSet.value(codeField).toString(), dataSet.value(nameField).toString()});
        onRow = dataSet.next();
    }
}

int indexOfText(const QComboBox *combo, const QString &text)
{
    const QString wanted = text.trimmed();
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).trimmed() == wanted)
            return i;
    }
    return -1;
}

} // namespace

void FillComboFromDataSet(QComboBox *combo, QSqlQuery &dataSet, const QString &codeField,
                          const QString &nameField)
{
    combo->clear();
    addRows(combo, dataSet, codeField, nameField);
    // An empty list is left with index -1, that is, nothing selected.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void FillComboWithAll(QComboBox *combo, QSqlQuery &dataSet, const QString &codeField,
                      const QString &nameField)
{
    combo->clear();
    addEntry(combo, {QString(), QStringLiteral("全部")});
    addRows(combo, dataSet, codeField, nameField);
    combo->setCurrentIndex(0);
}

void FillComboFromItems(QComboBox *combo, const QList<DictItem> &items)
{
    combo->clear();
    for (const DictItem &item : items)
        addEntry(combo, {item.code, item.text});
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void FillComboWithAllItems(QComboBox *combo, const QList<DictItem> &items)
{
    combo->clear();
    addEntry(combo, {QString(), QStringLiteral("全部")});
    for (const DictItem &item : items)
        addEntry(combo, {item.code, item.text});
    combo->setCurrentIndex(0);
}

void SelectComboByCode(QComboBox *combo, const QString &code)
{
    const QString wanted = code.trimmed();
    for (int i = 0; i < combo->count(); ++i) {
        // An empty or blank code, such as "  " trimmed to "", matches the "全部" entry, whose code
        // is empty.
        if (hasInfo(combo, i) && infoAt(combo, i).Code.trimmed() == wanted) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void SelectComboByText(QComboBox *combo, const QString &text)
{
    const int index = indexOfText(combo, text);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

QString ComboIndexOfText(const QComboBox *combo, const QString &text)
{
    const int index = indexOfText(combo, text);
    // An entry at position 2 gives "2". No match gives empty text, which TypedValueOf reads as not
    // in the list.
    return index >= 0 ? QString::number(index) : QString();
}

QString ComboCodeAt(const QComboBox *combo, int index)
{
    if (index < 0 || index >= combo->count() || !hasInfo(combo, index))
        return QString();
    return infoAt(combo, index).Code;
}

TypedListValue TypedValueOf(const QComboBox *combo, const QString &text)
{
    return {text, !ComboIndexOfText(combo, text).isEmpty()};
}

} // namespace bilu
