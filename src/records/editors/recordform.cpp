/*
 * Builds a record editor's information panel from a kind's field groups and keeps name-to-widget
 * maps through which the editor reads and writes each field. The constructor lays out one labelled
 * row per field present in the edition, and makeControl chooses the widget for each. Later calls
 * address fields only by object name, through m_controls and m_buttons. Loading runs from loadRow
 * or loadPerson through showStored or fillFromRegister to setText, setMoment or selectText, whose
 * changes go through programmatic(); snapshotFields turns the widgets back into stored values.
 */
#include "records/editors/recordform.h"

#include "core/dateformats.h"
#include "platform/db/sql.h"

#include "widgets/combohelpers.h"
#include "widgets/gbklimit.h"
#include "widgets/numberinput.h"
#include "widgets/plaintextedit.h"

#include "core/textutils.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace bilu {

namespace {

using Control = FieldDescription::Control;

} // namespace

RecordForm::RecordForm(const KindDescription &kind, EditionKind edition, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_edition(edition)
{
    setObjectName(QStringLiteral("Panel1"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(2);
    for (const FieldGroup &group : kind.groups) {
        auto *heading = new QLabel(group.heading, this);
        heading->setAlignment(Qt::AlignCenter);
        outer->addWidget(heading);
        // Each group gets its own grid: column 0 holds labels, column 1 the stretching row and
        // column 2 an optional picker button.
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(3);
        grid->setColumnStretch(1, 1);
        outer->addLayout(grid);
        for (const FieldDescription &field : group.fields) {
            // Fields absent from this edition get no widget at all, so control() returns null for
            // them, and the later loops skip them through present[edition].
            if (!field.present[edition])
                continue;
            auto *row = new QWidget(this);
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            rowLayout->setSpacing(2);
            // makeControl registers the control in m_controls, and for a DateTime field also its
            // time editor. The time editor fetched two lines below exists only because this call
            // comes first.
            QWidget *control = makeControl(field, row);
            rowLayout->addWidget(control, 1);
            if (!field.timeObjectName.isEmpty())
                rowLayout->addWidget(m_controls.value(field.timeObjectName));
            if (!field.suffix.isEmpty())
                rowLayout->addWidget(new QLabel(field.suffix, row));
            // A hidden field still has a registered control that text(), setText() and
            // snapshotFields() reach, but it gets no label, grid row or picker button.
            if (field.hidden) {
                row->hide();
                continue;
            }
            // Taking rowCount() as the next row puts each visible field below the previous one in
            // this group's grid.
            const int r = grid->rowCount();
            auto *label = new QLabel(field.label, this);
            if (field.redLabel)
                label->setStyleSheet(QStringLiteral("color: red;"));
            label->setBuddy(control);
            grid->addWidget(label, r, 0);
            grid->addWidget(row, r, 1);
            // The picker button's name depends on the edition, and the window finds the button by
            // that name through button().
            const QString buttonName = field.button[edition];
            if (!buttonName.isEmpty()) {
                auto *button = new QPushButton(QStringLiteral(">"), this);
                button->setObjectName(buttonName);
                button->setToolTip(field.buttonHint);
                button->setFixedWidth(24);
                grid->addWidget(button, r, 2);
                m_buttons.insert(buttonName, button);
            }
        }
    }
    // The final stretch keeps the rows at the top when the panel is taller than its fields.
    outer->addStretch(1);

    // The officer number signal fires on every change, programmatic ones included, while the name
    // signal fires only when m_programmatic is zero. A control of another type gets no connection.
    for (const OfficerDescription &officer : kind.officers) {
        if (auto *number = qobject_cast<QLineEdit *>(control(officer.numberObjectName))) {
            const QString name = officer.numberObjectName;
            connect(number, &QLineEdit::textChanged, this, [this, name] { emit officerNumberChanged(name); });
        }
        if (QComboBox *list = combo(officer.nameObjectName)) {
            const QString name = officer.nameObjectName;
            connect(list, &QComboBox::editTextChanged, this, [this, name] {
                if (m_programmatic == 0)
                    emit officerNameEdited(name);
            });
        }
    }
    // Person signals are connected only for kinds with a person block, and only when the named
    // control exists with the expected widget type.
    if (kind.hasPerson) {
        if (auto *id = qobject_cast<QLineEdit *>(control(kind.person.idObjectName))) {
            connect(id, &QLineEdit::textEdited, this, [this](const QString &text) {
                if (m_programmatic == 0)
                    emit idNumberEdited(text);
            });
        }
        if (QDateEdit *birth = datePicker(kind.person.birthDateObjectName)) {
            connect(birth, &QDateEdit::dateChanged, this, [this] {
                if (m_programmatic == 0)
                    emit birthDateEdited();
            });
        }
    }
}

QWidget *RecordForm::makeControl(const FieldDescription &field, QWidget *row)
{
    QWidget *control = nullptr;
    switch (field.control[m_edition]) {
    case Control::Edit: {
        auto *edit = new GbkLineEdit(row);
        if (field.digitsOnly) {
            // A number box; its digits take a byte each, so the byte limit is a length.
            SetNumberInput(edit, NumberKeys::Digits);
            // With a limit of zero or less, no maximum length is set here.
            if (field.maxBytes[m_edition] > 0)
                edit->setMaxLength(field.maxBytes[m_edition]);
        } else {
            edit->setMaxBytes(field.maxBytes[m_edition]);
            edit->setLineBreaksRemoved(field.text == FieldDescription::Text::TrimNoLineBreaks);
        }
        edit->setText(field.initialText);
        control = edit;
        break;
    }
    case Control::EditableList:
    case Control::FixedList: {
        auto *list = new QComboBox(row);
        const bool editable = field.control[m_edition] == Control::EditableList;
        list->setEditable(editable);
        // A list is as wide as its row, whatever its entries: a long entry would widen the
        // panel beyond its edge (the opened list still shows the whole entry).
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(4);
        if (editable) {
            // NoInsert keeps typed text out of the entries, and SetGbkMaxLength applies the
            // field's byte limit to the typed text.
            list->setInsertPolicy(QComboBox::NoInsert);
            SetGbkMaxLength(list, field.maxBytes[m_edition]);
            if (auto *edit = qobject_cast<GbkLineEdit *>(list->lineEdit()))
                edit->setLineBreaksRemoved(field.text == FieldDescription::Text::TrimNoLineBreaks);
        }
        list->addItems(field.formItems);
        // Index -1 starts the list with nothing chosen, so a fixed list stays empty until setText,
        // showStored or preselect picks an entry.
        list->setCurrentIndex(-1);
        if (editable)
            list->setEditText(field.initialText);
        control = list;
        break;
    }
    case Control::DateTime:
    case Control::Date: {
        // Both date kinds use one QDateEdit. A DateTime field adds a QTimeEdit under
        // timeObjectName, which the constructor places beside it and which text(), moment() and
        // snapshotFields() read together with the date.
        auto *date = new QDateEdit(row);
        date->setDisplayFormat(DateFormat);
        control = date;
        if (field.control[m_edition] == Control::DateTime) {
            auto *time = new QTimeEdit(row);
            time->setObjectName(field.timeObjectName);
            time->setDisplayFormat(TimeFormat);
            m_controls.insert(field.timeObjectName, time);
        }
        break;
    }
    case Control::Memo: {
        auto *memo = new PlainTextEdit(row);
        memo->setPlainText(field.initialText);
        memo->setMaximumHeight(60);
        control = memo;
        break;
    }
    }
    // The description's object name is the key in m_controls, so a second field with the same name
    // would replace the first in the map.
    control->setObjectName(field.objectName);
    const QString hint = field.hint[m_edition];
    if (!hint.isEmpty())
        control->setToolTip(hint);
    m_controls.insert(field.objectName, control);
    return control;
}

// control() and button() return null for a name not built in this edition. combo, datePicker and
// timePicker also return null when the widget is of another type.
QWidget *RecordForm::control(const QString &objectName) const
{
    return m_controls.value(objectName);
}

QComboBox *RecordForm::combo(const QString &objectName) const
{
    return qobject_cast<QComboBox *>(control(objectName));
}

QDateEdit *RecordForm::datePicker(const QString &objectName) const
{
    return qobject_cast<QDateEdit *>(control(objectName));
}

QTimeEdit *RecordForm::timePicker(const QString &objectName) const
{
    return qobject_cast<QTimeEdit *>(control(objectName));
}

QWidget *RecordForm::button(const QString &objectName) const
{
    return m_buttons.value(objectName);
}

QString RecordForm::text(const QString &objectName) const
{
    // An unknown name, or a widget of an unhandled type, gives an empty string.
    QWidget *w = control(objectName);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *list = qobject_cast<QComboBox *>(w))
        return list->currentText();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return memo->toPlainText();
    // A date with a time part reads as date, a space, then time, in DateFormat and TimeFormat, so
    // a DateTime field gives both in one string.
    if (auto *date = qobject_cast<QDateEdit *>(w)) {
        const FieldDescription *field = m_kind.field(objectName);
        QString text = date->date().toString(DateFormat);
        if (field && !field->timeObjectName.isEmpty())
            text += QLatin1Char(' ') + timePicker(field->timeObjectName)->time().toString(TimeFormat);
        return text;
    }
    if (auto *time = qobject_cast<QTimeEdit *>(w))
        return time->time().toString(TimeFormat);
    return QString();
}

void RecordForm::setText(const QString &objectName, const QString &text)
{
    // Runs inside programmatic(), the same path that setMoment, selectText and the list fillers
    // use, which pairs with the constructor's m_programmatic checks.
    programmatic([&] {
        QWidget *w = control(objectName);
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setText(text);
        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
            // An exact entry is chosen if there is one. Otherwise an editable list shows the text
            // as typed, and a fixed list keeps its current choice. Date and time editors are left
            // to setMoment.
            const int index = list->findText(text);
            if (index >= 0)
                list->setCurrentIndex(index);
            else if (list->isEditable())
                list->setEditText(text);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            memo->setPlainText(text);
        }
    });
}

void RecordForm::selectText(const QString &objectName, const QString &text)
{
    if (QComboBox *list = combo(objectName))
        programmatic([&] { SelectComboByText(list, text); });
}

void RecordForm::setMoment(const QString &objectName, const QDateTime &moment)
{
    programmatic([&] {
        if (QDateEdit *date = datePicker(objectName))
            date->setDate(moment.date());
        const FieldDescription *field = m_kind.field(objectName);
        if (field && !field->timeObjectName.isEmpty())
            timePicker(field->timeObjectName)->setTime(QTime(moment.time().hour(), moment.time().minute()));
    });
}

QDateTime RecordForm::moment(const QString &objectName) const
{
    const QDateEdit *date = datePicker(objectName);
    if (!date)
        return QDateTime();
    const FieldDescription *field = m_kind.field(objectName);
    // A date without a time part gives midnight, and a name that is not a date editor gives an
    // invalid QDateTime.
    const QTime time = field && !field->timeObjectName.isEmpty() ? timePicker(field->timeObjectName)->time() : QTime(0, 0);
    return QDateTime(date->date(), time);
}

QList<RecordSnapshot::Field> RecordForm::snapshotFields(bool longDateTime) const
{
    QList<RecordSnapshot::Field> fields;
    for (const FieldDescription *f : m_kind.fields()) {
        if (!f->present[m_edition])
            continue;
        RecordSnapshot::Field field;
        field.objectName = f->objectName;
        field.column = f->column;
        field.text = text(f->objectName);
        switch (f->control[m_edition]) {
        case Control::DateTime: {
            field.moment = moment(f->objectName);
            // A long date-time keeps the full moment. Otherwise a moment on day D at 09:15 is
            // stored as D at 00:00.
            field.stored = longDateTime ? field.moment : field.moment.date().startOfDay();
            break;
        }
        case Control::Date:
            field.moment = moment(f->objectName);
            field.stored = field.moment.date();
            break;
        // Text values are stored trimmed, and TrimNoLineBreaks fields also have their line breaks
        // removed; field.text keeps the text as shown.
        default: {
            QString value = TrimBlanks(field.text);
            if (f->text == FieldDescription::Text::TrimNoLineBreaks)
                value = RemoveLineBreaks(value);
            field.stored = value;
            break;
        }
        }
        fields << field;
        // The time editor follows its date as a separate entry with no column or stored value and
        // shares the date's moment, so lookups by its object name still find it.
        if (!f->timeObjectName.isEmpty()) {
            RecordSnapshot::Field time;
            time.objectName = f->timeObjectName;
            time.text = text(f->timeObjectName);
            time.moment = field.moment;
            fields << time;
        }
    }
    return fields;
}

void RecordForm::setListEntries(const QString &objectName, const QStringList &texts, const QStringList &codes)
{
    QComboBox *list = combo(objectName);
    if (!list)
        return;
    programmatic([&] {
        list->clear();
        // Codes pair with texts by index. With three texts and two codes, the third entry carries
        // no TUserInfo data, and codes beyond the texts are ignored.
        for (int i = 0; i < texts.size(); ++i) {
            if (i < codes.size())
                list->addItem(texts[i], QVariant::fromValue(TUserInfo{codes[i], texts[i]}));
            else
                list->addItem(texts[i]);
        }
        // The first entry is chosen only when both lists are non-empty; texts without codes leave
        // nothing chosen.
        list->setCurrentIndex(codes.isEmpty() || texts.isEmpty() ? -1 : 0);
    });
}

void RecordForm::preselect()
{
    for (const FieldDescription *f : m_kind.fields()) {
        // Only lists take a preselection, since selectText ignores other controls.
        const QString entry = f->preselect[m_edition];
        if (f->present[m_edition] && !entry.isEmpty())
            selectText(f->objectName, entry);
    }
}

void RecordForm::applyNewRecordTexts()
{
    for (const FieldDescription *f : m_kind.fields()) {
        if (f->present[m_edition] && !f->newRecordText.isEmpty())
            setText(f->objectName, f->newRecordText);
    }
}

void RecordForm::setAllMoments(const QDateTime &now)
{
    for (const FieldDescription *f : m_kind.fields()) {
        const Control c = f->control[m_edition];
        // Every present date field gets now, including its time part, which setMoment cuts to
        // minutes.
        if (f->present[m_edition] && (c == Control::Date || c == Control::DateTime))
            setMoment(f->objectName, now);
    }
}

void RecordForm::showStored(const FieldDescription &field, const QVariant &value)
{
    switch (field.control[m_edition]) {
    case Control::Date:
    case Control::DateTime: {
        // An invalid stored moment leaves the editor's date as it was rather than clearing it.
        const QDateTime moment = storedMoment(value);
        if (moment.isValid())
            setMoment(field.objectName, moment);
        break;
    }
    case Control::EditableList:
    case Control::FixedList: {
        QComboBox *list = combo(field.objectName);
        const QString text = TrimBlanks(value.toString());
        programmatic([&] {
            int index = list->findText(text);
            // A stored value missing from a fixed list is appended and chosen, so an old value
            // still shows. An empty value leaves the list with nothing chosen.
            if (index < 0 && !text.isEmpty() && !list->isEditable()) {
                list->addItem(text);
                index = list->count() - 1;
            }
            // No entry chosen shows an empty value, not the entry the list started with.
            list->setCurrentIndex(index);
            if (index < 0 && list->isEditable())
                list->setEditText(text);
        });
        break;
    }
    default:
        setText(field.objectName, TrimBlanks(value.toString()));
        break;
    }
}

void RecordForm::loadRow(const QSqlRecord &row, bool editMode)
{
    for (const FieldDescription *f : m_kind.fields()) {
        // A field is skipped when it is absent from the edition, not stored, marked Never, or
        // EditOnly outside edit mode. A column missing from the row also leaves the control as it
        // was.
        if (!f->present[m_edition] || !f->isStored() || f->load == FieldDescription::Load::Never)
            continue;
        if (f->load == FieldDescription::Load::EditOnly && !editMode)
            continue;
        const int index = row.indexOf(f->column);
        if (index < 0)
            continue;
        showStored(*f, row.value(index));
    }
}

void RecordForm::fillFromRegister(const QString &objectName, const QSqlRecord &row, const QString &column, bool trimmed,
                                  const QString &joiner)
{
    const int index = row.indexOf(column);
    // A missing column, a null value or an unknown control leaves the field untouched, so a sparse
    // register row never clears what is shown.
    if (index < 0 || row.isNull(index) || !control(objectName))
        return;
    const QString stored = row.value(index).toString();
    const QString value = trimmed ? TrimBlanks(stored) : stored;
    // trimmed applies to lists and text only; dates read the raw value through storedMoment.
    if (combo(objectName)) {
        selectText(objectName, value);
    } else if (datePicker(objectName)) {
        const QDateTime moment = storedMoment(row.value(index));
        if (moment.isValid())
            setMoment(objectName, moment);
    } else if (!joiner.isEmpty()) {
        setText(objectName, text(objectName) + joiner + value);
    } else {
        setText(objectName, value);
    }
}

void RecordForm::loadPerson(const QSqlRecord &row)
{
    // A column is copied only when it is marked loaded and its record column maps to a field
    // present in this edition; trimming follows each column's own setting.
    for (const PersonBlockDescription::Column &c : m_kind.person.columns) {
        const FieldDescription *f = m_kind.fieldForColumn(c.recordColumn);
        if (c.loaded && f && f->present[m_edition])
            fillFromRegister(f->objectName, row, c.registerColumn, c.trimmed);
    }
}

} // namespace bilu
