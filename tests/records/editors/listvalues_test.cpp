// The editors' drop-down lists and the values they hold: a stored record shows what it
// stores, a register look-up only chooses among the entries, and a save remembers a value
// the list does not show yet, once.
#include "editor_fixture.h"
#include "support/typing.h"

#include "records/editors/conversationedit.h"

#include "core/inifile.h"
#include "platform/db/sql.h"
#include "services/edition.h"

#include <QApplication>

using namespace bilu;
using test::EditorSession;
using test::items;

namespace {

void fillRequired(RecordEditorWindow *w)
{
    for (const RequiredField &required : w->kind().required)
        w->form()->setText(required.objectName, required.word + QStringLiteral("甲"));
    w->conversation()->setPlainText(QStringLiteral("问：有何情况？\n答：正常。"));
}

QString column(const QSqlDatabase &db, const KindDescription &kind, const QString &number, const QString &name)
{
    return fieldText(*selectRow(db, QStringLiteral("SELECT %1 FROM %2 WHERE BLBH = ?").arg(name, kind.table), {number}), name);
}

class StoredLists : public ::testing::TestWithParam<test::KindEdition>
{
};

class RegisterFills : public ::testing::TestWithParam<EditionKind>
{
};

class RememberedPlaces : public ::testing::TestWithParam<test::KindEdition>
{
};

} // namespace

// Reopened with 修改, every list the record loads shows its stored value: an empty one as
// empty (not the entry a new record starts with), one that is none of its entries as
// stored; the save that follows keeps it.
TEST_P(StoredLists, EveryListShowsAndKeepsAnEmptyOrUnlistedStoredValue)
{
    const test::KindEdition k = GetParam();
    const KindDescription &kind = k.kind();
    EditorSession session(k.edition);
    QList<const FieldDescription *> lists;
    for (const FieldDescription *f : kind.fields()) {
        const FieldDescription::Control control = f->control[k.edition];
        if (f->present[k.edition] && f->isStored() && f->load != FieldDescription::Load::Never
            && (control == FieldDescription::Control::FixedList || control == FieldDescription::Control::EditableList))
            lists << f;
    }
    ASSERT_FALSE(lists.isEmpty());

    RecordEditorWindow *w = session.open(kind);
    fillRequired(w);
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    const QString number = w->shared().EditingBLBH;
    closeEditor(session, w);
    const QString id =
        selectValue(session.db(), QStringLiteral("SELECT id FROM %1 WHERE BLBH = ?").arg(kind.table), {number}).toString();

    for (const QString &stored : {QString(), QStringLiteral("未知")}) {
        SCOPED_TRACE("stored \"" + stored.toStdString() + '"');
        for (const FieldDescription *f : lists)
            execSql(session.db(), QStringLiteral("UPDATE %1 SET %2 = ? WHERE BLBH = ?").arg(kind.table, f->column), {stored, number});
        w = session.open(kind, id, QStringLiteral("1"));
        for (const FieldDescription *f : lists) {
            EXPECT_EQ(w->controlText(f->objectName), stored) << f->objectName.toStdString();
            if (stored.isEmpty() && f->control[k.edition] == FieldDescription::Control::FixedList) {
                EXPECT_EQ(w->form()->combo(f->objectName)->currentIndex(), -1) << f->objectName.toStdString();
            }
        }
        ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1")) << session.state.messages.lastText().toStdString();
        for (const FieldDescription *f : lists)
            EXPECT_EQ(column(session.db(), kind, number, f->column), stored) << f->column.toStdString();
        closeEditor(session, w);
    }
}

BILU_ALL_EDITOR_KINDS(StoredLists);

// The person picker, the typed ID number and the hearing applicant's ">" change no list:
// a register value that is none of a list's entries leaves the list as it was, one that
// is an entry is chosen.
TEST_P(RegisterFills, ValuesThatAreNoEntriesLeaveTheListsAsTheyWere)
{
    EditorSession session(GetParam());
    const QString idNumber = QStringLiteral("320102198001010011");
    execSql(session.db(),
            QStringLiteral("INSERT INTO RYXX (RYBH, thdx_xm, thdx_xb, thdx_xl, thdx_mz, thdx_zzmm, thdx_gj, thdx_hyzk, "
                           "thdx_ZJLB, RYLX, thdx_nl, thdx_sfzm) VALUES ('P9', '登记人', '未知', '某学历', '某族', '某面貌', "
                           "'某国', '某状况', '某证件', '某类型', '44', ?)"),
            {idNumber});

    enum class How { Picker, TypedIdNumber, Button };
    struct Fill
    {
        const KindDescription &(*kind)();
        How how;
        const char *name; // the field the fill writes the person's name into
    };
    const Fill fills[] = {{InspectionKind, How::Picker, "edtXM"},
                          {InspectionKind, How::TypedIdNumber, "edtXM"},
                          {InquiryKind, How::Picker, "edtXM"},
                          {StatementKind, How::TypedIdNumber, "edtXM"},
                          {HearingKind, How::Button, "edtTZR"}};
    for (const Fill &fill : fills) {
        const KindDescription &kind = fill.kind();
        SCOPED_TRACE(kind.kindName.toStdString() + " " + std::to_string(int(fill.how)));
        RecordEditorWindow *w = session.open(kind);
        // A health entry of the list the register holds, to show that an entry is chosen.
        QComboBox *health = w->form()->combo(QStringLiteral("cmbJKZK"));
        QString entry;
        if (health) {
            ASSERT_GE(health->count(), 2);
            health->setCurrentIndex(0);
            entry = health->itemText(1);
            execSql(session.db(), QStringLiteral("UPDATE RYXX SET thdx_jkzk = ? WHERE RYBH = 'P9'"), {entry});
        }
        QMap<QString, std::pair<QStringList, QString>> before;
        for (const FieldDescription *f : kind.fields()) {
            if (const QComboBox *list = w->form()->combo(f->objectName))
                before.insert(f->objectName, {items(list), list->currentText()});
        }

        switch (fill.how) {
        case How::Picker:
            w->LoadPersonByNumber(QStringLiteral("P9"));
            break;
        case How::TypedIdNumber: {
            QWidget *id = w->widget(QStringLiteral("edtSFZH"));
            id->setFocus();
            test::typeText(id, idNumber);
            break;
        }
        case How::Button:
            w->fillFromRegister(kind.registerFills.first(), QStringLiteral("P9"));
            break;
        }
        EXPECT_EQ(w->controlText(QLatin1String(fill.name)), QStringLiteral("登记人"));
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QComboBox *list = w->form()->combo(it.key());
            EXPECT_EQ(items(list), it->first) << it.key().toStdString();
            if (it.key() == QLatin1String("cmbJKZK")) {
                EXPECT_EQ(list->currentText(), entry);
            } else {
                EXPECT_EQ(list->currentText(), it->second) << it.key().toStdString();
            }
        }
        delete w;
    }
}

BILU_BOTH_EDITIONS(RegisterFills);

// A place chosen from the list (the administrator's) and a typed one saved twice: the next
// editor lists each once. Only the typed place becomes the officer's own item.
TEST_P(RememberedPlaces, APlaceTheListShowsIsNotKeptAgain)
{
    const test::KindEdition k = GetParam();
    const KindDescription &kind = k.kind();
    EditorSession session(k.edition);
    const QString chosen = QStringLiteral("第九会议室"), typed = QStringLiteral("新现场");
    const QString dictionary = QStringLiteral("FB THDD-2020");
    const QString section = kind.field(QStringLiteral("edtTHDD"))->list.standalone.name;
    const QString listFile = Edition(k.edition).listFile();
    if (k.network()) {
        execSql(session.db(), QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh, sfyx) VALUES (?, '90', ?, 'admin', 1)"),
                {dictionary, chosen});
        Session().CurrentUserNo = QStringLiteral("0101");
    } else {
        ASSERT_TRUE(WriteIniString(listFile, section, chosen + QStringLiteral("01"), chosen));
    }
    const auto officersItems = [&](const QString &text) {
        return selectValue(session.db(), QStringLiteral("SELECT COUNT(*) FROM zdxx WHERE zdbh = ? AND lbmc = ? AND yhbh = '0101'"),
                           {dictionary, text})
            .toInt();
    };

    RecordEditorWindow *w = session.open(kind);
    fillRequired(w);
    QComboBox *place = w->form()->combo(QStringLiteral("edtTHDD"));
    ASSERT_TRUE(place);
    place->setCurrentIndex(place->findText(chosen));
    ASSERT_EQ(w->controlText(QStringLiteral("edtTHDD")), chosen);
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    if (k.network()) {
        EXPECT_EQ(officersItems(chosen), 0);
    } else {
        EXPECT_EQ(IniFile(listFile).keys(section).count(chosen + QStringLiteral("01")), 1);
    }
    w->form()->setText(QStringLiteral("edtTHDD"), typed);
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    if (k.network()) {
        EXPECT_EQ(officersItems(typed), 1);
    }
    closeEditor(session, w);

    w = session.open(kind);
    place = w->form()->combo(QStringLiteral("edtTHDD"));
    EXPECT_EQ(items(place).count(chosen), 1);
    EXPECT_EQ(items(place).count(typed), 1);
    // The typed place, now an entry, is not kept again.
    fillRequired(w);
    place->setCurrentIndex(place->findText(typed));
    ASSERT_EQ(w->SaveRecord(QStringLiteral("1")), QStringLiteral("1"));
    closeEditor(session, w);
    w = session.open(kind);
    EXPECT_EQ(items(w->form()->combo(QStringLiteral("edtTHDD"))).count(typed), 1);
    // Nothing but the close questions was said.
    for (const QString &text : session.state.messages.texts())
        EXPECT_EQ(text, QStringLiteral("您确定要退出吗？退出前请确认是否保存数据！"));
}

INSTANTIATE_TEST_SUITE_P(PlaceKinds, RememberedPlaces,
                         ::testing::Values(test::KindEdition{&InquiryKind, EditionKind::Network},
                                           test::KindEdition{&InquiryKind, EditionKind::Standalone},
                                           test::KindEdition{&InspectionKind, EditionKind::Network},
                                           test::KindEdition{&InspectionKind, EditionKind::Standalone},
                                           test::KindEdition{&HearingKind, EditionKind::Network},
                                           test::KindEdition{&HearingKind, EditionKind::Standalone}),
                         test::kindEditionName);
