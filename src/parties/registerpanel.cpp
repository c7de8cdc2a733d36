/*
 * Binds edits, lists and date inputs to register columns and moves one row's values between a
 * QSqlRecord and those widgets. PanelGrid creates each widget and lays it out with two captioned
 * inputs per grid row. It registers each widget with RegisterPanel in creation order, and that
 * order is kept by values and inputs. show fills every input and remembers which columns were
 * null. values reads them back through text, turning an empty input of a remembered null column
 * back into null. FillPanelLists fills the combo boxes from an ini list file or from the database
 * dictionary, depending on the edition.
 */
#include "parties/registerpanel.h"

#include "parties/partyui.h"

#include "core/textutils.h"
#include "services/dictionaryitems.h"
#include "services/edition.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/combohelpers.h"
#include "widgets/gbklimit.h"
#include "widgets/nullabledate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace bilu {
namespace {

// CR and LF are removed separately, so "a\r\nb" becomes "ab" and a lone "\n" disappears too.
QString withoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// ComboIndexOfText returns the matching index as text, or an empty string when no entry matches,
// so empty text or no match gives -1.
void showListText(QComboBox *list, const QString &text)
{
    const QString entry = ComboIndexOfText(list, text);
    int index = text.isEmpty() || entry.isEmpty() ? -1 : entry.toInt();
    // A list that takes no typing cannot show free text, so an unmatched value becomes a new last
    // entry and is chosen: with 3 entries it gets index 3.
    if (index < 0 && !text.isEmpty() && !list->isEditable()) {
        list->addItem(text);
        index = list->count() - 1;
    }
    list->setCurrentIndex(index);
    // An editable list keeps index -1 and shows the text as typed; empty text on either kind of
    // list leaves nothing chosen.
    if (index < 0 && list->isEditable())
        list->setEditText(text);
}

} // namespace

void RegisterPanel::addEdit(const QString &column, QLineEdit *edit, bool noLineBreaks)
{
    // Registration order is panel order: values writes columns and inputs returns widgets in it.
    m_inputs.append({column, edit, noLineBreaks});
}

void RegisterPanel::addList(const QString &column, QComboBox *list, bool noLineBreaks)
{
    m_inputs.append({column, list, noLineBreaks});
}

void RegisterPanel::addDate(const QString &column, NullableDateEdit *date)
{
    // Dates never strip line breaks, and text never reads them.
    m_inputs.append({column, date, false});
}

void RegisterPanel::show(const QSqlRecord &row)
{
    // Cleared first so that nulls of an earlier row do not decide how this row saves.
    m_nullColumns.clear();
    for (const Input &input : std::as_const(m_inputs)) {
        const QVariant value = row.value(input.column);
        if (value.isNull())
            m_nullColumns << input.column;
        // Each widget is tried as a date, then a list, then an edit; a null reaches a date as its
        // value, and it reaches a list or an edit as empty text.
        if (auto *date = qobject_cast<NullableDateEdit *>(input.widget))
            date->setValue(value);
        else if (auto *list = qobject_cast<QComboBox *>(input.widget))
            showListText(list, value.isNull() ? QString() : TrimBlanks(value.toString()));
        else if (auto *edit = qobject_cast<QLineEdit *>(input.widget))
            edit->setText(value.isNull() ? QString() : value.toString());
    }
}

void RegisterPanel::clearEdits()
{
    // Forgetting the nulls makes empty edits of a new row save empty strings, not null.
    m_nullColumns.clear();
    for (const Input &input : std::as_const(m_inputs)) {
        if (auto *edit = qobject_cast<QLineEdit *>(input.widget))
            edit->clear();
    }
}

// Column names match ignoring letter case, and the first matching input wins. An unknown column or
// a date input gives an empty string, because neither widget cast applies.
QString RegisterPanel::text(const QString &column) const
{
    for (const Input &input : m_inputs) {
        if (input.column.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        QString text;
        if (auto *list = qobject_cast<QComboBox *>(input.widget))
            text = list->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(input.widget))
            text = edit->text();
        return TrimBlanks(input.noLineBreaks ? withoutLineBreaks(text) : text);
    }
    return QString();
}

RowValues RegisterPanel::values() const
{
    RowValues values;
    for (const Input &input : m_inputs) {
        if (auto *date = qobject_cast<NullableDateEdit *>(input.widget)) {
            values.append({input.column, date->value()});
            continue;
        }
        const QString value = text(input.column);
        // A remembered null column that is still empty saves null. A column that held a value and
        // was emptied saves "". Once a text is typed, that text is saved.
        values.append({input.column, value.isEmpty() && m_nullColumns.contains(input.column) ? QVariant() : QVariant(value)});
    }
    return values;
}

QList<QWidget *> RegisterPanel::inputs() const
{
    QList<QWidget *> widgets;
    for (const Input &input : m_inputs)
        widgets << input.widget;
    return widgets;
}

PanelGrid::PanelGrid(QWidget *owner, RegisterPanel &panel)
    : m_owner(owner), m_panel(panel), m_layout(new QGridLayout(owner))
{
    m_layout->setHorizontalSpacing(6);
    m_layout->setVerticalSpacing(5);
    // Only the input columns 1 and 3 grow; the caption columns 0 and 2 keep their natural width.
    m_layout->setColumnStretch(1, 1);
    m_layout->setColumnStretch(3, 1);
}

int PanelGrid::nextRow()
{
    // m_slot counts half rows. An odd slot means a half-filled row, so it is rounded up: slot 5
    // becomes 6 and row 3 is returned, while slot 4 stays and gives row 2.
    m_slot += m_slot % 2;
    return m_slot / 2;
}

void PanelGrid::place(const QString &caption, QWidget *input, bool important)
{
    auto *label = FieldLabel(caption, m_owner, important);
    // The buddy lets the caption's mnemonic move focus to the input.
    label->setBuddy(input);
    // Slot s goes to row s/2, with the caption in column (s%2)*2 and the input beside it: slot 3
    // gives row 1, caption column 2, input column 3.
    m_layout->addWidget(label, m_slot / 2, (m_slot % 2) * 2);
    m_layout->addWidget(input, m_slot / 2, (m_slot % 2) * 2 + 1);
    ++m_slot;
}

GbkLineEdit *PanelGrid::edit(const char *name, const QString &caption, const QString &column, int maxBytes,
                             bool important, bool noLineBreaks)
{
    auto *edit = new GbkLineEdit(m_owner);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxBytes(maxBytes);
    place(caption, edit, important);
    m_panel.addEdit(column, edit, noLineBreaks);
    return edit;
}

QComboBox *PanelGrid::list(const char *name, const QString &caption, const QString &column, int maxBytes)
{
    auto *list = new QComboBox(m_owner);
    list->setObjectName(QLatin1String(name));
    // NoInsert keeps typed text as the edit text without adding it as an entry, and show relies on
    // this for values that are not entries.
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    SetGbkMaxLength(list, maxBytes);
    place(caption, list);
    m_panel.addList(column, list);
    return list;
}

NullableDateEdit *PanelGrid::date(const char *name, const QString &caption, const QString &column)
{
    auto *date = new NullableDateEdit(m_owner);
    date->setObjectName(QLatin1String(name));
    place(caption, date);
    m_panel.addDate(column, date);
    return date;
}

void FillPanelLists(const Edition &edition, const QList<PanelList> &lists)
{
    if (!edition.listsInDatabase()) {
        for (const PanelList &l : lists) {
            // Standalone: each list is rebuilt from its ini section with nothing chosen, so it
            // stays unchosen when preselect is empty.
            l.list->clear();
            l.list->addItems(IniListItems(edition.listFile(), l.section));
            l.list->setCurrentIndex(-1);
            if (!l.preselect.isEmpty())
                SelectComboByText(l.list, l.preselect);
        }
        return;
    }
    // Network: the lists share one connection and are filled in order. An Error stops at the
    // failing list, and the lists before it keep their new items.
    try {
        const QSqlDatabase db = edition.connection();
        for (const PanelList &l : lists)
            FillComboFromItems(l.list, UserDictionaryItems(db, l.dictionaryCode, Session().CurrentUserNo));
    } catch (const Error &e) {
        ShowMsg(26, e.message());
    }
}

} // namespace bilu
