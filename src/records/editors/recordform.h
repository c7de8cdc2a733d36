#pragma once

#include "records/editors/kinddescription.h"
#include "records/editors/recordsnapshot.h"

#include "core/textutils.h"

#include <QHash>
#include <QSqlRecord>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QTimeEdit;
class QLabel;

namespace bilu {

// The information panel of a record editor: the controls a kind's description lists, in
// its bands, with their limits, lists and hints. It turns the controls into a record
// snapshot and a stored row back into the controls. Changes made by the program never
// fire the signals below, which report what the user does.
class RecordForm : public QWidget
{
    Q_OBJECT

public:
    RecordForm(const KindDescription &kind, EditionKind edition, QWidget *parent = nullptr);

    const KindDescription &kind() const { return m_kind; }
    EditionKind edition() const { return m_edition; }

    // A control by its name (the date picker for a date and time field); null when the
    // kind has no such control in this edition.
    QWidget *control(const QString &objectName) const;
    QComboBox *combo(const QString &objectName) const;
    QDateEdit *datePicker(const QString &objectName) const;
    QTimeEdit *timePicker(const QString &objectName) const;
    QWidget *button(const QString &objectName) const;

    // A control's text as shown (a date "yyyy-MM-dd", date and time "yyyy-MM-dd HH:mm").
    QString text(const QString &objectName) const;
    // Sets an edit's or a list's text (a list selects the entry with that text when it
    // has one, else its text becomes that text when it takes typed text).
    void setText(const QString &objectName, const QString &text);
    // Selects the entry with that text; a list without it stays as it was.
    void selectText(const QString &objectName, const QString &text);
    void setMoment(const QString &objectName, const QDateTime &moment);
    QDateTime moment(const QString &objectName) const;

    // The stored forms of every field. longDateTime: times are stored with hours and
    // minutes (the user parameter longDatetime "1"), else as dates.
    QList<RecordSnapshot::Field> snapshotFields(bool longDateTime) const;

    // Fills the lists from their sources (a failure of one list is reported by the caller
    // and leaves the lists filled so far); then preselects their entries.
    void setListEntries(const QString &objectName, const QStringList &texts, const QStringList &codes);
    void preselect();
    // Gives every field its new-record text.
    void applyNewRecordTexts();
    // The current moment into every date and time field.
    void setAllMoments(const QDateTime &now);
    // Opening a stored record: copies the row into the controls, each showing its value as
    // stored, an empty one as empty and, in a list, one that is none of its entries too (a
    // list that takes no typed text gains it as an entry), so that a save keeps it. Edit
    // mode also takes the fields that only an edited record keeps (its times); other modes
    // leave them as they are. A value that is null or not a date leaves a date field as it
    // is.
    void loadRow(const QSqlRecord &row, bool editMode);

    // A register look-up (the person block's and every ">" fill) writes a column of a
    // register row into a control. Unlike a stored record, it changes no list: a list
    // selects its entry showing the value and otherwise stays as it is. A missing or null
    // column changes nothing; a date field takes the date; another control takes the text,
    // trimmed unless `trimmed` is false, after its own text and `joiner` when one is given.
    void fillFromRegister(const QString &objectName, const QSqlRecord &row, const QString &column,
                          bool trimmed = true, const QString &joiner = QString());
    // The loaded columns of a person register row into the person fields, as above.
    void loadPerson(const QSqlRecord &row);

    // Runs f with the signals to the user's changes held back.
    template <class F>
    void programmatic(F &&f)
    {
        ++m_programmatic;
        f();
        --m_programmatic;
    }

signals:
    // The user changed the ID number field (typing, pasting).
    void idNumberEdited(const QString &text);
    // The user changed the birth date.
    void birthDateEdited();
    // The user changed an officer's name (standalone lists) or the program set an
    // officer's hidden user number (network picker).
    void officerNameEdited(const QString &nameObjectName);
    void officerNumberChanged(const QString &numberObjectName);

private:
    QWidget *makeControl(const FieldDescription &field, QWidget *row);
    void showStored(const FieldDescription &field, const QVariant &value);

    const KindDescription &m_kind;
    EditionKind m_edition;
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QWidget *> m_buttons;
    int m_programmatic = 0;
};

} // namespace bilu
