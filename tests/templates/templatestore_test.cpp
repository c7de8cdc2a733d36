// The stores behind the template screens: the server's question templates, their shares
// and the document templates over the test server; the folders of the user over real
// files.
#include "templates/documenttemplates.h"
#include "templates/questiontemplate.h"
#include "templates/templatetable.h"

#include "services/network_fixture.h"

#include "core/gbk.h"
#include "core/inifile.h"

#include <QFile>

using namespace bilu;

namespace {

// Fixture over NetworkFixture's test server: each test starts with user u1, every stamp column at
// Old, and one valid item of category 07 for u1, so a test detects a save by checking whether a
// stamp has moved past Old.
class TemplateStoreTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        removeShippedTemplates();
        exec(QStringLiteral("INSERT INTO xtyhcs (yhbh) VALUES ('u1')"));
        // The three stamp columns hold one timestamp each for question, export and report
        // templates; resetting them all to Old means any later value greater than Old was written
        // by the code under test.
        exec(QStringLiteral("UPDATE xtyhcs SET thmb_ver = ?, dcmb_ver = ?, cbmb_ver = ?"), {Old, Old, Old});
        // Category 07 gets an item but no templates, so a category-07 filter must come back empty
        // for u1.
        exec(QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh, sfyx) VALUES ('FB BLLB-2020', '07', '专项检查笔录', 'u1', 1)"));
    }

    // Every row gets MRBJ 0 and the text "问：甲"; numbers passed in start with their category, e.g.
    // "010003" in category "01", matching how insert numbers rows.
    void addTemplate(const char *number, const char *name, const char *owner, int valid, int isPublic,
                     const char *category = "01")
    {
        exec(QStringLiteral("INSERT INTO thmb (LBBH, MBBH, MBMC, MBNR, YHBH, SFYX, MRBJ, SFGK) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
             {QString::fromUtf8(category), QString::fromUtf8(number), QString::fromUtf8(name), QStringLiteral("问：甲"),
              QString::fromUtf8(owner), valid, isPublic});
    }
    // The validity window is relative to the server's date: fromDays -1 and toDays 5 run from
    // yesterday to five days ahead, so the share is active today, while -10 and -1 ended
    // yesterday.
    void share(const char *number, const char *scope, int valid, int fromDays, int toDays, const char *sharer = "u2")
    {
        exec(QStringLiteral("INSERT INTO thmb_fxgx (mbbh, fxfw, yxkssj, yxjssj, fxsj, yhbh, sfyx) VALUES "
                            "(?, ?, CURDATE() + INTERVAL ? DAY, CURDATE() + INTERVAL ? DAY, NOW(), ?, ?)"),
             {QString::fromUtf8(number), QString::fromUtf8(scope), fromDays, toDays, QString::fromUtf8(sharer), valid});
    }
    // Keeps the order of the list, so assertions on names also check the order the stores return.
    static QStringList names(const QList<QuestionTemplate> &list)
    {
        QStringList out;
        for (const QuestionTemplate &t : list)
            out << t.name;
        return out;
    }
    // Formats the stamp in the same pattern as Old, so plain string comparison orders stamps by
    // time; a user with no xtyhcs row gives an empty string.
    QString stampOf(const char *column, const char *user = "u1")
    {
        return text(QStringLiteral("SELECT DATE_FORMAT(%1, '%Y-%m-%d %H:%i:%s') FROM xtyhcs WHERE yhbh = ?").arg(QLatin1String(column)),
                    {QString::fromUtf8(user)});
    }

    const QString Old = QStringLiteral("2020-01-01 00:00:00");
};

} // namespace

TEST_F(TemplateStoreTest, ThePickerOffersWhatEachUserMaySee)
{
    addTemplate("010001", "系统模板", "admin", 1, 0);
    addTemplate("010002", "自己的模板", "u1", 1, 0);
    addTemplate("010003", "他人公开", "u2", 1, 1);
    addTemplate("010004", "他人私有", "u2", 1, 0);
    addTemplate("010005", "作废模板", "u1", 0, 0);
    addTemplate("010006", "分给u1", "u2", 1, 0);
    addTemplate("010007", "分给u12", "u2", 1, 0);
    addTemplate("010008", "已撤销", "u2", 1, 0);
    addTemplate("010009", "已过期", "u2", 1, 0);
    // Category 99 has no item in zdxx, and this public row is expected in none of the picker lists
    // below.
    addTemplate("990001", "无类别", "u1", 1, 1, "99");
    // Scopes are bracketed user names joined by commas, so "[u3],[u1]" reaches u1 while "[u12]"
    // does not, although it contains the text u1.
    share("010006", "[u3],[u1]", 1, -1, 5);
    share("010007", "[u12]", 1, -1, 5);
    share("010008", "[u1]", 0, -1, 5);
    share("010009", "[u1]", 1, -10, -1);
    // Filter fields are the category, a part of the name and a row limit; empty strings mean no
    // restriction.
    const TemplateFilter all{QString(), QString(), 100};
    using Scope = TemplateTable::PickerScope;

    const TemplateTable u1(server.connection(), QStringLiteral("u1"));
    // Expected newest number first: 010003, 010002, 010001; 010004 is private to u2 and 010005 is
    // invalid.
    EXPECT_EQ(names(u1.pick(all, Scope::OwnAndPublic)),
              (QStringList{QStringLiteral("他人公开"), QStringLiteral("自己的模板"), QStringLiteral("系统模板")}));
    EXPECT_EQ(names(u1.pick(all, Scope::Any)), names(u1.pick(all, Scope::OwnAndPublic)));
    // "[u12]" is no share to u1; revoked and expired shares are not offered.
    const QList<QuestionTemplate> shared = u1.pick(all, Scope::Shared);
    ASSERT_EQ(names(shared), QStringList{QStringLiteral("分给u1")});
    EXPECT_EQ(shared[0].owner, QStringLiteral("u2"));
    EXPECT_FALSE(shared[0].sharedAt.isEmpty());

    const TemplateTable admin(server.connection(), QStringLiteral("admin"));
    EXPECT_EQ(names(admin.pick(all, Scope::OwnAndPublic)), (QStringList{QStringLiteral("他人公开"), QStringLiteral("系统模板")}));
    // Eight rows: the nine rows 010001 to 010009 less invalid 010005; the category-99 row stays
    // out.
    EXPECT_EQ(admin.pick(all, Scope::Any).size(), 8);
    // The admin sees both active shares whatever their scope, again by descending number (010007
    // before 010006), but not the revoked or expired ones.
    EXPECT_EQ(names(admin.pick(all, Scope::Shared)), (QStringList{QStringLiteral("分给u12"), QStringLiteral("分给u1")}));

    // Filters: the category and a part of the name, "%" and "_" matched as typed.
    EXPECT_EQ(names(u1.pick({QStringLiteral("01"), QStringLiteral("模板"), 1}, Scope::OwnAndPublic)),
              QStringList{QStringLiteral("自己的模板")});
    // No name contains a literal "%", so nothing matches when the percent sign is taken as typed.
    EXPECT_TRUE(u1.pick({QString(), QStringLiteral("%"), 100}, Scope::OwnAndPublic).isEmpty());
    EXPECT_TRUE(u1.pick({QStringLiteral("07"), QString(), 100}, Scope::OwnAndPublic).isEmpty());
}

// Numbers are the category followed by a four-digit sequence kept per category: 010001, 010002,
// then 070001 for category 07.
TEST_F(TemplateStoreTest, MaintenanceNumbersAndKeepsOwners)
{
    const TemplateTable u1(server.connection(), QStringLiteral("u1"));
    QuestionTemplate t;
    t.category = QStringLiteral("01");
    t.name = QStringLiteral("询问模板");
    t.text = QStringLiteral("问：甲\r\n答：乙\r\n");
    EXPECT_EQ(u1.insert(t), QStringLiteral("010001"));
    // An insert moves the saver's question stamp.
    EXPECT_GT(stampOf("thmb_ver"), Old);
    EXPECT_EQ(u1.insert(t), QStringLiteral("010002"));
    t.category = QStringLiteral("07");
    EXPECT_EQ(u1.insert(t), QStringLiteral("070001"));
    // A deleted last number is never given again.
    EXPECT_TRUE(u1.remove(QStringLiteral("010002")));
    t.category = QStringLiteral("01");
    EXPECT_EQ(u1.insert(t), QStringLiteral("010003"));
    // The text is stored with its CRLF line ends unchanged.
    EXPECT_EQ(text(QStringLiteral("SELECT MBNR FROM thmb WHERE MBBH = '010001'")), QStringLiteral("问：甲\r\n答：乙\r\n"));

    // The admin lists everything, also templates of no valid item's category; u2 only
    // what it may see, and it changes and deletes none of u1's.
    addTemplate("010009", "作废", "u2", 0, 0);
    const TemplateTable u2(server.connection(), QStringLiteral("u2"));
    const TemplateTable admin(server.connection(), QStringLiteral("admin"));
    // Four rows: u1's 010001, 010003 and 070001, plus u2's invalid 010009.
    EXPECT_EQ(admin.list({QString(), QString(), 30}).size(), 4);
    EXPECT_EQ(u2.list({QString(), QString(), 30}).size(), 1);
    QuestionTemplate other = u1.list({QString(), QString(), 30}).first();
    EXPECT_EQ(other.categoryName, QStringLiteral("调查询问笔录"));
    other.name = QStringLiteral("改名");
    // Reset so that a failed update by u2 can be shown to write no stamp.
    exec(QStringLiteral("UPDATE xtyhcs SET thmb_ver = ?"), {Old});
    EXPECT_FALSE(u2.update(other));
    EXPECT_FALSE(u2.remove(other.number));
    // u2 has no xtyhcs row in this test, and its failed update and delete leave it without one.
    EXPECT_EQ(stampOf("thmb_ver", "u2"), QString());
    other.owner = QStringLiteral("u2"); // a forged owner changes nothing either
    EXPECT_FALSE(u2.update(other));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM thmb WHERE MBMC = '改名'")), 0);
    // The owner and the administrator do (the owner's copy is due again); deleting stamps
    // nothing.
    other.owner = QStringLiteral("u1");
    // The administrator's update keeps YHBH as u1 and stamps both the saver (admin) and the owner
    // (u1).
    EXPECT_TRUE(admin.update(other));
    EXPECT_EQ(text(QStringLiteral("SELECT YHBH FROM thmb WHERE MBMC = '改名'")), QStringLiteral("u1"));
    EXPECT_GT(stampOf("thmb_ver", "admin"), Old);
    EXPECT_GT(stampOf("thmb_ver"), Old);
    // Reset again so that a stamp written by the delete would show.
    exec(QStringLiteral("UPDATE xtyhcs SET thmb_ver = ?"), {Old});
    EXPECT_TRUE(u1.remove(other.number));
    EXPECT_EQ(stampOf("thmb_ver"), Old);
}

TEST_F(TemplateStoreTest, SavedQuestionsBecomeTheDefaultTemplate)
{
    const TemplateTable u1(server.connection(), QStringLiteral("u1"));
    // defaultText returns an empty optional while category 01 has no template.
    EXPECT_FALSE(u1.defaultText(QStringLiteral("01")));
    addTemplate("010001", "管理员的", "admin", 0, 0);
    // With nothing of u1's own, even the admin's invalid row supplies the default text.
    EXPECT_EQ(u1.defaultText(QStringLiteral("01")), QStringLiteral("问：甲"));
    exec(QStringLiteral("INSERT INTO thmb (LBBH, MBBH, MBMC, MBNR, YHBH, MRBJ) VALUES ('01', '010002', '自己的', '问：乙', 'u1', 0)"));
    // u1's own row then takes over from the admin's.
    EXPECT_EQ(u1.defaultText(QStringLiteral("01")), QStringLiteral("问：乙"));
    // Each question becomes a line ending in CRLF; the number continues the category's sequence to
    // 010003, and the apostrophe in the name is kept as typed.
    const QString number = u1.saveQuestions(QStringLiteral("01"), QStringLiteral("王's模板"),
                                            {QStringLiteral("问：你叫什么？"), QStringLiteral("问：住哪？")});
    EXPECT_EQ(number, QStringLiteral("010003"));
    EXPECT_EQ(u1.defaultText(QStringLiteral("01")), QStringLiteral("问：你叫什么？\r\n问：住哪？\r\n"));
    // "110" reads SFYX 1, MRBJ 1, SFGK 0: the saved template is valid, marked as default and
    // private.
    EXPECT_EQ(text(QStringLiteral("SELECT CONCAT(MBMC, '|', YHBH, '|', SFYX, MRBJ, SFGK) FROM thmb WHERE MBBH = ?"), {number}),
              QStringLiteral("王's模板|u1|110"));
    // Found again in the picker; the save-as-template writes no stamp.
    EXPECT_EQ(names(u1.pick({QString(), QStringLiteral("王's"), 10}, TemplateTable::PickerScope::OwnAndPublic)),
              QStringList{QStringLiteral("王's模板")});
    EXPECT_EQ(stampOf("thmb_ver"), Old);
    // Category 07 still has no template, so no default text.
    EXPECT_FALSE(u1.defaultText(QStringLiteral("07")));
}

TEST_F(TemplateStoreTest, SharesAreKeptByTheirSharer)
{
    addTemplate("010001", "共享模板", "u1", 1, 0);
    const ShareTable u1(server.connection(), QStringLiteral("u1"));
    TemplateShare s;
    s.number = QStringLiteral("010001");
    s.scope = QStringLiteral("[u2],[u3]");
    s.from = QDate::currentDate();
    s.to = QDate::currentDate().addDays(180);
    // insert returns the new row's id, which update and revoke take later.
    s.id = u1.insert(s);
    ASSERT_GT(s.id, 0);
    // A share of the same template by u2, so the lists below can tell sharers apart.
    share("010001", "[u1]", 1, 0, 1, "u2");

    // Share filter fields: two text parts, a first and last day for the time the share was made,
    // and a row limit.
    const ShareFilter today{QString(), QString(), QDate::currentDate(), QDate::currentDate().addDays(6), 100};
    const QList<TemplateShare> own = u1.list(today);
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own[0].name, QStringLiteral("共享模板"));
    EXPECT_EQ(own[0].scope, QStringLiteral("[u2],[u3]"));
    EXPECT_EQ(own[0].to, QDate::currentDate().addDays(180));
    // Shares made before the period are not listed; the admin lists every sharer's.
    EXPECT_TRUE(u1.list({QString(), QString(), QDate::currentDate().addDays(1), std::nullopt, 100}).isEmpty());
    EXPECT_EQ(u1.list({QString(), QString(), std::nullopt, QDate::currentDate(), 100}).size(), 1);
    const ShareTable admin(server.connection(), QStringLiteral("admin"));
    EXPECT_EQ(admin.list(today).size(), 2);

    // Another user neither changes nor revokes it; the sharer and the admin do.
    const ShareTable u2(server.connection(), QStringLiteral("u2"));
    s.scope = QStringLiteral("[u9]");
    EXPECT_FALSE(u2.update(s));
    EXPECT_FALSE(u2.revoke(s.id));
    EXPECT_TRUE(u1.update(s));
    EXPECT_TRUE(admin.revoke(s.id));
    // "[u9]0": u1's update wrote the new scope and the admin's revoke cleared sfyx.
    EXPECT_EQ(text(QStringLiteral("SELECT CONCAT(fxfw, sfyx) FROM thmb_fxgx WHERE id = ?"), {s.id}), QStringLiteral("[u9]0"));
    // update writes the valid flag too, so setting it again restores a revoked share.
    s.valid = true;
    EXPECT_TRUE(u1.update(s));
    EXPECT_TRUE(u1.list(today).first().valid);
}

TEST_F(TemplateStoreTest, DocumentsAreStoredByteForByteAndStampedOnlyWithADocument)
{
    // Bytes include NUL, 0xFF, CR, LF and 0x1A, followed by 70000 more, so a round trip through
    // the server must keep every byte and a size above 65535.
    QByteArray document("\xD0\xCF\x11\xE0\x00\xFF\r\n\x1A", 9);
    for (int i = 0; i < 70000; ++i)
        document.append(char(i * 7));
    // Document numbers are the given prefix, the server's date as yyyymmdd and a four-digit
    // sequence, e.g. "3201", today, "0001".
    const QString today = text(QStringLiteral("SELECT DATE_FORMAT(NOW(), '%Y%m%d')"));
    // The same checks run for both kinds; the second pass again expects 0001, so each kind keeps
    // its own sequence and its own stamp column.
    for (auto kind : {DocumentTemplateTable::Kind::Export, DocumentTemplateTable::Kind::Report}) {
        const char *stamp = kind == DocumentTemplateTable::Kind::Export ? "dcmb_ver" : "cbmb_ver";
        const DocumentTemplateTable u1(kind, server.connection(), QStringLiteral("u1"));
        DocumentTemplate t;
        t.name = QStringLiteral("初核报告");
        t.fileName = QStringLiteral("初核报告.doc");
        // Inserting without a document writes no stamp, and document() then has nothing to return.
        const QString first = u1.insert(t, QStringLiteral("3201"), std::nullopt);
        EXPECT_EQ(first, QStringLiteral("3201") + today + QStringLiteral("0001"));
        EXPECT_EQ(stampOf(stamp), Old);
        EXPECT_FALSE(u1.document(first));
        const QString second = u1.insert(t, QStringLiteral("3201"), document);
        EXPECT_EQ(second, QStringLiteral("3201") + today + QStringLiteral("0002"));
        EXPECT_EQ(u1.document(second), document);
        EXPECT_GT(stampOf(stamp), Old);

        exec(QStringLiteral("UPDATE xtyhcs SET %1 = ?").arg(QLatin1String(stamp)), {Old});
        t.number = first;
        t.owner = QStringLiteral("u1");
        t.name = QStringLiteral("初核报告（新）");
        // An update without bytes leaves the stamp alone; the update with bytes replaces the
        // document and stamps.
        EXPECT_TRUE(u1.update(t, std::nullopt));
        EXPECT_EQ(stampOf(stamp), Old);
        const QByteArray other("PK\x03\x04", 4);
        EXPECT_TRUE(u1.update(t, other));
        EXPECT_EQ(u1.document(first), other);
        EXPECT_GT(stampOf(stamp), Old);

        const DocumentTemplateTable u2(kind, server.connection(), QStringLiteral("u2"));
        // u2 sees none of u1's private templates and may neither change nor delete them.
        EXPECT_TRUE(u2.list(QString(), 30).isEmpty());
        EXPECT_FALSE(u2.update(t, QByteArray("x")));
        EXPECT_FALSE(u2.remove(first));
        EXPECT_EQ(u1.list(QStringLiteral("新"), 30).size(), 1);
        EXPECT_TRUE(u1.remove(first));
        // Only the second template is left after deleting the first.
        EXPECT_EQ(u1.list(QString(), 30).size(), 1);
    }
}

// Who a save tells to copy again: every user for a row others see, else the saver and the
// row's owner.
TEST_F(TemplateStoreTest, SavesStampEveryUserWhoSeesTheRow)
{
    // Rows for u2 and u3, so stamps written for every user can be observed.
    exec(QStringLiteral("INSERT INTO xtyhcs (yhbh) VALUES ('u2'), ('u3')"));
    struct Case
    {
        const char *saver;
        const char *owner; // of an existing row, else a new row of the saver
        bool isPublic;
        // Space-separated, in the fixed order admin u1 u2 u3 that stampedUsers produces.
        const char *stamped; // users whose stamps moved, of admin u1 u2 u3
    };
    // A private new row by u1 stamps only u1; a public row, or any new row by the admin, stamps
    // everyone; the admin editing u2's private row stamps admin and u2.
    const Case cases[] = {
        {"u1", nullptr, false, "u1"},
        {"u1", nullptr, true, "admin u1 u2 u3"},
        {"admin", nullptr, false, "admin u1 u2 u3"},
        {"admin", "u2", false, "admin u2"},
        {"u2", "u2", true, "admin u1 u2 u3"},
    };
    // Joins, in a fixed order, the users whose stamp in the given column is later than Old, for
    // comparison with Case::stamped.
    const auto stampedUsers = [&](const char *column) {
        QStringList users;
        for (const char *u : {"admin", "u1", "u2", "u3"}) {
            if (stampOf(column, u) > Old)
                users << QString::fromLatin1(u);
        }
        return users.join(QLatin1Char(' '));
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString saver = QString::fromLatin1(c.saver);
        // Reset before each case so only this case's save shows.
        exec(QStringLiteral("UPDATE xtyhcs SET thmb_ver = ?, dcmb_ver = ?"), {Old, Old});
        QuestionTemplate t;
        t.category = QStringLiteral("01");
        // A counter keeps names distinct across cases.
        t.name = QStringLiteral("模板%1").arg(++n);
        t.isPublic = c.isPublic;
        DocumentTemplate d;
        d.name = t.name;
        d.fileName = t.name + QStringLiteral(".docx");
        d.isPublic = c.isPublic;
        const TemplateTable questions(server.connection(), saver);
        const DocumentTemplateTable exports(DocumentTemplateTable::Kind::Export, server.connection(), saver);
        // The owner's own tables create the rows; stamps are then reset so only the saver's update
        // is measured.
        if (c.owner) {
            t.owner = d.owner = QString::fromLatin1(c.owner);
            t.number = TemplateTable(server.connection(), t.owner).insert(t);
            d.number = DocumentTemplateTable(DocumentTemplateTable::Kind::Export, server.connection(), d.owner)
                           .insert(d, QStringLiteral("3201"), QByteArray("PK"));
            exec(QStringLiteral("UPDATE xtyhcs SET thmb_ver = ?, dcmb_ver = ?"), {Old, Old});
            t.name += QStringLiteral("（改）");
            d.name = t.name;
            EXPECT_TRUE(questions.update(t));
            EXPECT_TRUE(exports.update(d, QByteArray("PK2")));
        } else {
            questions.insert(t);
            exports.insert(d, QStringLiteral("3201"), QByteArray("PK"));
        }
        // Question and export templates must stamp the same users; the streamed saver and flag
        // identify the failing case.
        EXPECT_EQ(stampedUsers("thmb_ver"), QLatin1String(c.stamped)) << c.saver << " " << c.isPublic;
        EXPECT_EQ(stampedUsers("dcmb_ver"), QLatin1String(c.stamped)) << c.saver << " " << c.isPublic;
    }
}

TEST(TemplateText, LinesAndQuestions)
{
    // Lines split on CRLF, CR or LF; the empty line between LF LF is kept, while the final CRLF
    // adds no empty line.
    const QStringList lines = TemplateTextLines(QStringLiteral("问：甲\r\n答：乙\r答:丙\n\n标题\r\n"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("问：甲"), QStringLiteral("答：乙"), QStringLiteral("答:丙"), QString(),
                                  QStringLiteral("标题")}));
    // Lines starting with "答" and a full- or half-width colon are dropped; blank lines and titles
    // stay.
    EXPECT_EQ(TemplateQuestions(lines), (QStringList{QStringLiteral("问：甲"), QString(), QStringLiteral("标题")}));
    // In this example the line with neither a "问" nor an "答" prefix is dropped, even after an
    // answer line that contains "问:".
    EXPECT_EQ(AskedLines({QStringLiteral("问：甲"), QStringLiteral("答：问:乙"), QStringLiteral("乙")}),
              (QStringList{QStringLiteral("问：甲"), QStringLiteral("答：问:乙")}));
    // Every line, the empty one too, is followed by CRLF.
    EXPECT_EQ(TemplateTextOf({QStringLiteral("问：甲"), QString()}), QStringLiteral("问：甲\r\n\r\n"));
}
