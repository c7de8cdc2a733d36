#pragma once

#include "parties/registertable.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace bilu {

class Edition;
class GbkLineEdit;
class NullableDateEdit;

// The inputs of a register's edit panel, each showing and writing one column of the
// register's rows.
class RegisterPanel
{
public:
    void addEdit(const QString &column, QLineEdit *edit, bool noLineBreaks = false);
    void addList(const QString &column, QComboBox *list, bool noLineBreaks = false);
    void addDate(const QString &column, NullableDateEdit *date);

    // Shows a row as it is stored: each edit its text; each list its trimmed text, also a
    // text that is not an entry (a list that takes no typing gets it as an extra entry);
    // each date its date; nothing for a null or an empty date. So a save of the row
    // writes back what it holds.
    void show(const QSqlRecord &row);
    // Empties the edits for a new row; lists and dates keep what they show.
    void clearEdits();
    // The values to write: trimmed texts (every line break removed where asked), dates or
    // null for an empty date; a shown row's null stays null while its input is empty.
    RowValues values() const;
    QString text(const QString &column) const;

    // Every input, in panel order.
    QList<QWidget *> inputs() const;

private:
    struct Input
    {
        QString column;
        QWidget *widget;
        bool noLineBreaks;
    };
    QList<Input> m_inputs;
    QStringList m_nullColumns; // of the row shown
};

// Makes a panel's inputs, two captioned inputs a row, and binds each to its column.
class PanelGrid
{
public:
    PanelGrid(QWidget *owner, RegisterPanel &panel);

    QGridLayout *layout() const { return m_layout; }
    // The next free row (after a half-filled one).
    int nextRow();

    // An edit whose input limit counts GBK bytes.
    GbkLineEdit *edit(const char *name, const QString &caption, const QString &column, int maxBytes,
                      bool important = false, bool noLineBreaks = false);
    // A list that also takes typed text (limit in GBK bytes).
    QComboBox *list(const char *name, const QString &caption, const QString &column, int maxBytes);
    NullableDateEdit *date(const char *name, const QString &caption, const QString &column);
    // Puts a captioned input in the next place (maroon: important).
    void place(const QString &caption, QWidget *input, bool important = false);

private:
    QWidget *m_owner;
    RegisterPanel &m_panel;
    QGridLayout *m_layout;
    int m_slot = 0;
};

// A list of the panel and where each edition takes its entries.
struct PanelList
{
    QComboBox *list;
    QString dictionaryCode; // network: the user's and admin's items of this list
    QString section;        // standalone: the values of this section of the user's list file
    QString preselect;      // standalone: the entry chosen afterwards; empty: none
};

// Fills the lists: network from the dictionary, with the items' codes, the first item
// chosen; standalone from the list file, without codes, the preselected entry chosen. A
// dictionary that cannot be read shows message 26, and the lists filled so far stay.
void FillPanelLists(const Edition &edition, const QList<PanelList> &lists);

} // namespace bilu
