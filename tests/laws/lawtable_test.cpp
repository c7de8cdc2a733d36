// The server's law table as the network maintenance uses it: numbering, visibility, owner
// rules, change stamps, the import of local texts, and the way laws reach a fresh client.
#include "library_fixture.h"

#include "laws/lawtable.h"
#include "laws/lawviewer.h"

#include "services/network_fixture.h"

#include "core/inifile.h"
#include "core/paths.h"
#include "services/datamodule.h"
#include "services/systeminfo.h"
#include "services/usersettings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace bilu;

namespace {

class LawTableTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        // The seeded stamp is a fixed old time, so any write that moves user 0101's stamp shows as
        // a different, later value in stamp().
        exec(QStringLiteral("INSERT INTO xtyhcs (yhbh, flfg_ver) VALUES ('0101', '2020-01-01 00:00:00')"));
    }

    // A law row written directly, as another workstation or an older version left it.
    void addLaw(const QString &number, const QString &category, const QString &owner, int isPublic,
                const QString &name = QString())
    {
        // SFYX is always 1. A missing name becomes 法规 followed by the number, so 1010002 is stored
        // as 法规1010002, which the ownership test later compares against unchanged.
        exec(QStringLiteral("INSERT INTO FLFG (FGBH, FGMC, FGNR, LBBH, YHBH, SFYX, SFGK) VALUES (?, ?, ?, ?, ?, 1, ?)"),
             {number, name.isEmpty() ? QStringLiteral("法规") + number : name, QStringLiteral("原文"), category, owner,
              isPublic});
    }

    void addCategory(const QString &code, const QString &name, const QString &owner = QStringLiteral("admin"))
    {
        // Every category goes in under the same fixed zdxx key as an active item. Its owner
        // defaults to admin, so a second call with another owner makes a duplicate item with the
        // same code.
        exec(QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh, sfyx) VALUES ('FB FLFG-2020', ?, ?, ?, 1)"),
             {code, name, owner});
    }

    // The selectRow result is dereferenced without a check, so the xtyhcs row seeded in SetUp must
    // still exist when this is called.
    QString stamp()
    {
        return fieldText(*bilu::selectRow(server.connection(), QStringLiteral("SELECT flfg_ver FROM xtyhcs WHERE yhbh = '0101'")),
                         QStringLiteral("flfg_ver"));
    }

    // Each call builds a fresh LawTable on the server connection for the given user number. Tests
    // can therefore switch between user 0101 and admin on the same rows.
    LawTable table(const QString &user) const { return LawTable(GetServerConnection(), user); }

    // Number and owner are left empty; the tests expect insert to assign the number and take the
    // owner from the table's user.
    static LawRecord law(const QString &category, const QString &name)
    {
        LawRecord l;
        l.category = category;
        l.name = name;
        l.text = QStringLiteral("第一条　总则");
        return l;
    }

    // The list order is kept, so comparing these lists checks the ordering of list() as well as
    // which numbers it returned.
    static QStringList numbers(const QList<LawRecord> &laws)
    {
        QStringList out;
        for (const LawRecord &l : laws)
            out << l.number;
        return out;
    }
};

} // namespace

// A number is the category code followed by a four-digit serial: category 1 gives 10001 and 10002,
// category 01 gives 010001, and category 101 gives 1010001.
TEST_F(LawTableTest, NumbersContinueTheirCategoryAndNeverRepeat)
{
    addCategory(QStringLiteral("1"), QStringLiteral("法律"));
    addCategory(QStringLiteral("01"), QStringLiteral("规章"));
    const LawTable admin = table(QStringLiteral("admin"));
    EXPECT_EQ(admin.insert(law(QStringLiteral("1"), QStringLiteral("甲"))), QStringLiteral("10001"));
    EXPECT_EQ(admin.insert(law(QStringLiteral("1"), QStringLiteral("乙"))), QStringLiteral("10002"));
    // A leading zero stays: the numbers of "01" never meet those of "1".
    EXPECT_EQ(admin.insert(law(QStringLiteral("01"), QStringLiteral("丙"))), QStringLiteral("010001"));
    EXPECT_EQ(admin.insert(law(QStringLiteral("01"), QStringLiteral("丁"))), QStringLiteral("010002"));
    // Category 101 starts at serial 0001 even though 10001 and 10002 already begin with 1. Serials
    // are therefore counted within the exact category, not by number prefix.
    EXPECT_EQ(admin.insert(law(QStringLiteral("101"), QStringLiteral("戊"))), QStringLiteral("1010001"));
    // Numbers written otherwise count: 10009 is followed by 10010.
    addLaw(QStringLiteral("10009"), QStringLiteral("1"), QStringLiteral("admin"), 1);
    // The next serial comes from the highest existing number in the category. After 10009 the
    // result is 10010, not 10004, which a count of inserted rows would give.
    EXPECT_EQ(admin.insert(law(QStringLiteral("1"), QStringLiteral("己"))), QStringLiteral("10010"));
    // The serial never runs into the next category's numbers.
    addLaw(QStringLiteral("19999"), QStringLiteral("1"), QStringLiteral("admin"), 1);
    // After 19999 the next serial would need a fifth digit, so insert throws Error. The count
    // check below shows nothing was written for 庚.
    EXPECT_THROW(admin.insert(law(QStringLiteral("1"), QStringLiteral("庚"))), Error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FLFG WHERE FGMC = '庚'")), 0);

    // The row inserted first shows that insert stores the table's user as owner, the record's text
    // and a filled creation time.
    const auto row = selectRow(server.connection(), QStringLiteral("SELECT * FROM FLFG WHERE FGBH = '10001'"));
    ASSERT_TRUE(row);
    EXPECT_EQ(fieldText(*row, QStringLiteral("YHBH")), QStringLiteral("admin"));
    EXPECT_EQ(fieldText(*row, QStringLiteral("FGNR")), QStringLiteral("第一条　总则"));
    EXPECT_FALSE(fieldText(*row, QStringLiteral("cjsj")).isEmpty());
}

// User 0101 sees its own private law, admin's private law and 0202's public law, in ascending
// number order. 0202's private law in category 102 stays hidden.
TEST_F(LawTableTest, AUserSeesHisOwnTheAdministratorsAndPublicLawsOnce)
{
    addLaw(QStringLiteral("1010001"), QStringLiteral("101"), QStringLiteral("0101"), 0, QStringLiteral("本人法规"));
    addLaw(QStringLiteral("1010002"), QStringLiteral("101"), QStringLiteral("admin"), 0, QStringLiteral("管理员法规"));
    addLaw(QStringLiteral("1010003"), QStringLiteral("101"), QStringLiteral("0202"), 1, QStringLiteral("公开法规 50%"));
    addLaw(QStringLiteral("1020001"), QStringLiteral("102"), QStringLiteral("0202"), 0, QStringLiteral("他人法规"));
    // Another owner's category item of the same code shows no law twice.
    addCategory(QStringLiteral("101"), QStringLiteral("法律"), QStringLiteral("0202"));

    const LawTable user = table(QStringLiteral("0101"));
    LawFilter all;
    const QList<LawRecord> seen = user.list(all);
    EXPECT_EQ(numbers(seen), (QStringList{QStringLiteral("1010001"), QStringLiteral("1010002"), QStringLiteral("1010003")}));
    // The category name is resolved from the category code 101. The duplicate item from 0202 must
    // neither change the name nor repeat the row.
    EXPECT_EQ(seen[0].categoryName, QStringLiteral("法律"));
    // The administrator also sees the other user's private law, so all four rows come back.
    EXPECT_EQ(numbers(table(QStringLiteral("admin")).list(all)).size(), 4);

    LawFilter filter;
    // The name filter matches a substring: 50% finds 公开法规 50% and nothing else.
    filter.name = QStringLiteral("50%");
    EXPECT_EQ(numbers(user.list(filter)), QStringList{QStringLiteral("1010003")});
    // A lone % is matched literally rather than as a wildcard. Only the row whose name contains
    // the sign is returned, not all three.
    filter.name = QStringLiteral("%");
    EXPECT_TRUE(user.list(filter).size() == 1); // the sign matches itself only
    filter.name = QStringLiteral("法规");
    // The category and name filters combine. The only law in 102 is 0202's private one, so 0101
    // gets nothing.
    filter.category = QStringLiteral("102");
    EXPECT_TRUE(user.list(filter).isEmpty());
    filter.category.clear();
    // rowLimit cuts the three visible rows down to two.
    filter.rowLimit = 2;
    EXPECT_EQ(user.list(filter).size(), 2);
    EXPECT_EQ(user.categories().size(), 6); // the installation's law categories
}

TEST_F(LawTableTest, OnlyTheOwnerOrTheAdministratorChangesALaw)
{
    addLaw(QStringLiteral("1010001"), QStringLiteral("101"), QStringLiteral("0101"), 0);
    addLaw(QStringLiteral("1010002"), QStringLiteral("101"), QStringLiteral("0202"), 1);
    const LawTable user = table(QStringLiteral("0101"));
    // list() orders by number, so index 1 is 0202's public law and index 0 is 0101's own law.
    LawRecord other = user.list({}).at(1);
    ASSERT_EQ(other.number, QStringLiteral("1010002"));
    other.name = QStringLiteral("改名");
    other.owner = QStringLiteral("0101"); // a forged owner field changes nothing
    // The owner is taken from the stored row, not from the record passed in. The edited owner
    // field therefore grants no right, and update and remove both return false.
    EXPECT_FALSE(user.update(other));
    EXPECT_FALSE(user.remove(QStringLiteral("1010002")));
    EXPECT_EQ(text(QStringLiteral("SELECT FGMC FROM FLFG WHERE FGBH = '1010002'")), QStringLiteral("法规1010002"));
    // A refused change leaves the stamp at its seeded value.
    EXPECT_EQ(stamp(), QStringLiteral("2020-01-01 00:00:00"));

    LawRecord own = user.list({}).at(0);
    own.name = QStringLiteral("安全生产法");
    own.text = QStringLiteral("新文本");
    own.isPublic = true;
    // The owner may change the name, the text and the public flag in one update.
    EXPECT_TRUE(user.update(own));
    EXPECT_TRUE(user.update(own)); // saved again unchanged: still a success
    EXPECT_EQ(text(QStringLiteral("SELECT CONCAT(FGMC, '|', FGNR, '|', YHBH, '|', SFGK) FROM FLFG WHERE FGBH = '1010001'")),
              QStringLiteral("安全生产法|新文本|0101|1"));
    // The stamp moves past the seeded time. A string comparison is enough because the stored
    // format sorts in date order.
    EXPECT_GT(stamp(), QStringLiteral("2020-01-02"));

    // The administrator changes any law; the owner stays.
    other.owner = QStringLiteral("admin");
    // The administrator's update succeeds, but YHBH keeps 0202 even though the record now says
    // admin.
    EXPECT_TRUE(table(QStringLiteral("admin")).update(other));
    EXPECT_EQ(text(QStringLiteral("SELECT CONCAT(FGMC, '|', YHBH) FROM FLFG WHERE FGBH = '1010002'")), QStringLiteral("改名|0202"));
    // A delete sets no stamp.
    exec(QStringLiteral("UPDATE xtyhcs SET flfg_ver = '2020-01-01 00:00:00' WHERE yhbh = '0101'"));
    EXPECT_TRUE(user.remove(QStringLiteral("1010001")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FLFG WHERE FGBH = '1010001'")), 0);
    EXPECT_EQ(stamp(), QStringLiteral("2020-01-01 00:00:00"));
}

// Only 1010001 gains the local text. 1010002 belongs to 0202, 1010003 to admin, 1010004 has no
// text file, and 1019999 has no row.
TEST_F(LawTableTest, ImportReplacesTheTextsOfTheUsersOwnLawsOnly)
{
    addLaw(QStringLiteral("1010001"), QStringLiteral("101"), QStringLiteral("0101"), 0, QStringLiteral("本人法规"));
    addLaw(QStringLiteral("1010002"), QStringLiteral("101"), QStringLiteral("0202"), 0, QStringLiteral("他人法规"));
    addLaw(QStringLiteral("1010003"), QStringLiteral("101"), QStringLiteral("admin"), 1, QStringLiteral("管理员法规"));
    addLaw(QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("0101"), 0, QStringLiteral("短编号法规"));
    addLaw(QStringLiteral("1010004"), QStringLiteral("101"), QStringLiteral("0101"), 0, QStringLiteral("无文本法规"));
    const LawLibrary &laws = LawLibrary::laws();
    // The index sits in the law library folder under the temp root. The key 101 is a bracketed
    // heading that matches the number of 0101's short-numbered law.
    test::writeIndex(state.root, laws,
                     {{QStringLiteral("101"), QStringLiteral("【法律】")},
                      {QStringLiteral("1010001"), QStringLiteral("本人法规")},
                      {QStringLiteral("1010002"), QStringLiteral("他人法规")},
                      {QStringLiteral("1010003"), QStringLiteral("管理员法规")},
                      {QStringLiteral("1010004"), QStringLiteral("无文本法规")},
                      {QStringLiteral("1019999"), QStringLiteral("无此编号")}});
    // The heading 【法律】 gets a file too, to show that a heading is skipped even when a text exists
    // for it.
    for (const char16_t *name : {u"本人法规", u"他人法规", u"管理员法规", u"无此编号", u"【法律】"})
        test::writeText(state.root, laws, QString::fromUtf16(name), QStringLiteral("本地文本\n第二行"));

    // A heading is no law, even with a file of its name.
    EXPECT_EQ(table(QStringLiteral("0101")).importTexts(laws), 1);
    // Each checked row is packed into text, owner, visibility and category, so one comparison
    // covers all four.
    const auto row = [this](const char *number) {
        return text(QStringLiteral("SELECT CONCAT(FGNR, '|', YHBH, '|', SFGK, '|', LBBH) FROM FLFG WHERE FGBH = ?"),
                    {QString::fromLatin1(number)});
    };
    EXPECT_EQ(row("1010001"), QStringLiteral("本地文本\n第二行|0101|0|101"));
    // Law 101 belongs to 0101 and its number is a key in the index. Because that key names a
    // heading, its text stays 原文.
    EXPECT_EQ(row("101"), QStringLiteral("原文|0101|0|102"));
    EXPECT_EQ(row("1010002"), QStringLiteral("原文|0202|0|101"));
    EXPECT_EQ(row("1010003"), QStringLiteral("原文|admin|1|101"));
    EXPECT_EQ(row("1010004"), QStringLiteral("原文|0101|0|101"));
    // The index entry 1019999, which has no row, creates none, so the table still holds the five
    // seeded laws.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FLFG")), 5);
}

TEST_F(LawTableTest, AFreshClientReceivesTheLawsAtItsFirstNetworkLogin)
{
    const QString name = QStringLiteral("生产安全事故应急条例");
    LawRecord l = law(QStringLiteral("102"), name);
    l.text = QStringLiteral("第一条　为了规范生产安全事故应急工作，制定本条例。\n第二条　本条例适用于生产安全事故应急工作。");
    // The administrator's insert returns the new number, which must later appear as an index key
    // on the client.
    const QString number = table(QStringLiteral("admin")).insert(l);

    // The officer's first login on a new workstation: no law stamp yet.
    ResetSession();
    Tdm_share module;
    ASSERT_TRUE(Session().LawStamp.isEmpty());
    Session().CurrentUserNo = QStringLiteral("0101");
    // With user 0101 logged in, loading the settings is expected to write the local index and
    // record a flfg entry in the program ini file.
    ASSERT_TRUE(LoadUserSettings(QString()));
    const QString index = LawLibrary::laws().indexPath();
    // The category heading for 102 and the new law under its number both appear in the freshly
    // written index.
    EXPECT_EQ(ReadIniString(index, QStringLiteral("法规类别"), QStringLiteral("102")), QStringLiteral("【行政法规】"));
    EXPECT_EQ(ReadIniString(index, QStringLiteral("法规类别"), number), name);
    EXPECT_FALSE(ReadIniString(ProgramIniFile(), QStringLiteral("Data"), QStringLiteral("flfg")).isEmpty());

    // Searching the local library finds the phrase in the text written from the server row.
    DockedLawSearch view(Edition::network());
    view.edtWhere->setText(QStringLiteral("应急工作"));
    view.btnSearch->click();
    ASSERT_EQ(view.resultTabs()->count(), 1);
    // Tab captions pad the law name with two spaces on each side.
    EXPECT_EQ(view.resultTabs()->tabText(0), QStringLiteral("  ") + name + QStringLiteral("  "));
}
