#include "services/installation.h"

#include "core/gbk.h"
#include "core/inifile.h"
#include "core/password.h"
#include "services/dictionary.h"
#include "services/session.h"
#include "services/shippedfiles.h"
#include "services/systeminfo.h"
#include "services/writers.h"

#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QSet>

namespace bilu {
namespace {

// The administrator's shipped settings are the one source of the installation values.
const QString unitFile = QStringLiteral("local/sys/dwsz.ini");
// The default print layout, from which the administrator's layout files start as well.
const QString layoutFile = QStringLiteral("sys/dysz_mr.ini");
const QString itemsFile = QStringLiteral("sys/dysz_gdnr_mr.ini");
const QString signatureFile = QStringLiteral("sys/dysz_thnrqm_mr.ini");
const QString listsFile = QStringLiteral("sys/zdxx_mr.ini");

QString shippedValue(const QString &file, const QString &section, const QString &key)
{
    return IniFile(ShippedPath(file)).value(section, key, QString());
}

QStringList shippedSectionValues(const QString &file, const QString &section)
{
    QStringList values;
    for (const auto &[key, value] : IniFile(ShippedPath(file)).entries(section))
        values << value;
    return values;
}

// The administrator's unit as shipped; its division code numbers the top department.
UnitInfo shippedUnit()
{
    const IniFile ini(ShippedPath(unitFile));
    UnitInfo unit;
    for (const UnitInfoKey &k : unitInfoKeys())
        unit.*k.member = ini.value(QStringLiteral("UnitInfo"), k.key, QString());
    return unit;
}

void insertAdmin(const QSqlDatabase &db, const Dialect &dialect, EditionKind edition, const UnitInfo &unit)
{
    const QString password = HashPassword(SystemInfo().InitialPassword);
    if (edition == EditionKind::Standalone) {
        execSql(db, QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, BZ, YHMM, SFYX, BMBH) VALUES ('admin', ?, '', ?, 1, ?)"),
                {QStringLiteral("系统管理员"), password, StandaloneDepartmentNo()});
        return;
    }
    execSql(db,
            QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, YHMM, BZ, SFYX, BMBH, BMMC, ZJHM, GZDW, ZW, CJSJ) "
                           "VALUES ('admin', ?, ?, '', 1, ?, ?, '', ?, ?, %1)")
                .arg(dialect.now()),
            {QStringLiteral("系统管理员"), password, unit.AdminNo, unit.UnitName, unit.UnitName, QStringLiteral("系统管理员")});
}

void insertDepartment(const QSqlDatabase &db, const Dialect &dialect, const UnitInfo &unit)
{
    execSql(db,
            QStringLiteral("INSERT INTO BMXX (BMBH, DWMC, DWMC1, SJBMBH, SJBMMC, SJBMMC1, XWDD, XZQH, WSDW, SFYX, CJSJ, "
                           "DWJC, WHJC, DWTT) VALUES (?, ?, '', '000000', '', '', ?, ?, 0, 1, %1, ?, ?, ?)")
                .arg(dialect.now()),
            {unit.AdminNo, unit.UnitName, unit.AskAddress, unit.AdminNo, unit.UnitShortName, unit.FileShort, unit.FileUnit});
}

void insertAdminParameters(const QSqlDatabase &db, const Dialect &dialect)
{
    UserParams params;
    for (const UserParamKey &k : userParamKeys()) {
        if (!k.section.isEmpty())
            params.*k.member = shippedValue(unitFile, k.section, k.key);
    }
    ApplyDefaults(params);
    params.SJSC = QStringLiteral("0");
    QStringList columns;
    QVariantList values;
    for (const UserParamKey &k : userParamKeys()) {
        columns << k.key;
        values << params.*k.member;
    }
    // Stamps of now, so that every client copies the installation at its first login.
    QString sql = QStringLiteral("INSERT INTO xtyhcs (yhbh, %1, xtcs_ver, dysz_ver, zdxx_ver, thmb_ver, cbmb_ver, "
                                 "dcmb_ver, flfg_ver, cjsj) VALUES ('admin', %2")
                      .arg(columns.join(QStringLiteral(", ")), QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    for (int i = 0; i < 8; ++i)
        sql += QStringLiteral(", ") + dialect.now();
    execSql(db, sql + QLatin1Char(')'), values);
}

// A layout row of the administrator from a shipped layout family; category empty: the
// uniform layout.
void insertAdminLayout(const QSqlDatabase &db, const QString &category, const QString &layoutPath,
                       const QString &itemsPath, const QString &signaturePath)
{
    PrintLayout layout;
    const IniFile ini(ShippedPath(layoutPath));
    for (const LayoutKey &k : layoutKeys())
        layout.*k.member = ini.value(k.section, k.key, QString());
    for (const MarginKey &k : marginKeys())
        layout.*k.member = ParseMargin(ini.value(PageSection, k.key, QString()));
    ApplyDefaults(layout);
    QStringList columns{QStringLiteral("yhbh"), QStringLiteral("lb")};
    QVariantList values{QStringLiteral("admin"), category};
    for (const LayoutKey &k : layoutKeys()) {
        if (k.fromServer) {
            columns << k.key;
            values << layout.*k.member;
        }
    }
    for (const MarginKey &k : marginKeys()) {
        columns << k.key;
        values << FormatMargin(layout.*k.member);
    }
    columns << QStringLiteral("gdnr") << QStringLiteral("thnr_qm_nr");
    values << shippedSectionValues(itemsPath, QStringLiteral("笔录规定内容文字显示设置")).join(QStringLiteral("\r\n"))
           << shippedSectionValues(signaturePath, QStringLiteral("谈话内容签名内容设置")).join(QStringLiteral("\r\n"));
    execSql(db,
            QStringLiteral("INSERT INTO dysz (%1) VALUES (%2)")
                .arg(columns.join(QStringLiteral(", ")), QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            values);
}

// The uniform layout first (new users copy the administrator's first row), then each
// category layout shipped in the administrator's folder: local/sys/dysz_<category>.ini
// with its item and signature files.
void insertAdminLayouts(const QSqlDatabase &db)
{
    insertAdminLayout(db, QString(), layoutFile, itemsFile, signatureFile);
    const QString folder = QStringLiteral("local/sys/");
    for (const QString &file : ShippedFiles(QStringLiteral("local/sys"))) {
        if (!file.startsWith(QStringLiteral("dysz_")) || !file.endsWith(QStringLiteral(".ini")))
            continue;
        const QString stem = file.chopped(4);
        if (stem.endsWith(QStringLiteral("_gdnr")) || stem.endsWith(QStringLiteral("_thnrqm")))
            continue;
        insertAdminLayout(db, stem.mid(5), folder + file, folder + stem + QStringLiteral("_gdnr.ini"),
                          folder + stem + QStringLiteral("_thnrqm.ini"));
    }
}

void insertMenuItems(const QSqlDatabase &db)
{
    for (const MenuItem &item : AdministrationMenuItems())
        execSql(db, QStringLiteral("INSERT INTO CDXX (CDBH, CDMC, SFYX) VALUES (?, ?, 1)"), {item.code, item.name});
}

void insertDictionaryKinds(const QSqlDatabase &db)
{
    for (const DictionaryKind &kind : DictionaryKinds())
        execSql(db, QStringLiteral("INSERT INTO zdlb (zdbh, zdmc, sfyx) VALUES (?, ?, 1)"), {kind.code, kind.name});
}

void insertDictionaryItems(const QSqlDatabase &db, const Dialect &dialect)
{
    const IniFile lists(ShippedPath(listsFile));
    const QString sql = QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh, sfyx, cjsj) VALUES (?, ?, ?, 'admin', 1, %1)")
                            .arg(dialect.now());
    for (const DictionaryKind &kind : DictionaryKinds()) {
        for (const auto &[code, text] : lists.entries(kind.name))
            execSql(db, sql, {kind.code, code, text});
    }
}

// The question and export templates of the administrator's shipped folder, as his valid,
// public rows of the server: the folders' index (number = name) lists them; a row is
// numbered "XT" and its index number, outside every series the program draws, and named
// after its file, as a login's copy names the file again ("勘验笔录模板.txt", which the
// survey editor reads as its default template).
struct ShippedTemplate
{
    QString table;  // thmb or dcmb
    QString number; // MBBH
    QString name;   // MBMC: the file's name without its extension
    QString file;   // the shipped file
};

const QString shippedNote = QStringLiteral("shipped ");

QList<ShippedTemplate> shippedTemplates()
{
    QList<ShippedTemplate> templates;
    const auto add = [&](const QString &table, const QString &folder, const QString &section, const QString &ending) {
        for (const auto &[key, name] : IniFile(ShippedPath(folder + QStringLiteral("/zdxx.ini"))).entries(section)) {
            const QString stem = name.trimmed() + ending.section(u'.', 0, 0);
            templates.append({table, QStringLiteral("XT") + key.trimmed(), stem, folder + u'/' + name.trimmed() + ending});
        }
    };
    add(QStringLiteral("thmb"), QStringLiteral("local/提问模板"), QStringLiteral("笔录类别"), QStringLiteral("模板.txt"));
    add(QStringLiteral("dcmb"), QStringLiteral("local/导出模板"), QStringLiteral("导出文件类型"), QStringLiteral(".docx"));
    return templates;
}

QByteArray shippedBytes(const QString &file)
{
    QFile f(ShippedPath(file));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("shipped file %1 cannot be read").arg(file));
    return f.readAll();
}

using CategoryItems = QList<std::pair<QString, QString>>; // code, name

// The record categories a question template can belong to: the administrator's items,
// then the shipped list's.
CategoryItems templateCategories(const QSqlDatabase &db)
{
    CategoryItems items;
    for (const QSqlRecord &row : selectRows(db, QStringLiteral("SELECT lbbh, lbmc FROM zdxx WHERE zdbh = 'FB BLLB-2020' "
                                                               "AND yhbh = 'admin' AND sfyx = 1 ORDER BY id")))
        items.append({fieldText(row, QStringLiteral("lbbh")).trimmed(), fieldText(row, QStringLiteral("lbmc")).trimmed()});
    for (const auto &[code, text] : IniFile(ShippedPath(listsFile)).entries(QStringLiteral("笔录类别")))
        items.append({code.trimmed(), text.trimmed()});
    return items;
}

// A question template's category: the item with the longest name the template's name
// starts with (the first of equal ones).
QString templateCategory(const CategoryItems &items, const QString &name)
{
    QString code;
    qsizetype longest = 0;
    for (const auto &[itemCode, itemName] : items) {
        if (!itemName.isEmpty() && name.startsWith(itemName) && itemName.size() > longest) {
            code = itemCode;
            longest = itemName.size();
        }
    }
    return code;
}

// Adds the shipped templates a server has never had: a row that was added once is noted in
// the database and never added again, so an edited row stays as edited and a deleted one
// stays deleted; a number already taken is left to its row. The stamps of every user move
// with what was added, so each officer's next login copies it.
void addShippedTemplates(const QSqlDatabase &db, const Dialect &dialect)
{
    const QStringList noted = schema::noteNames(db, shippedNote);
    QList<ShippedTemplate> due;
    for (const ShippedTemplate &t : shippedTemplates()) {
        if (!noted.contains(shippedNote + t.table + u' ' + t.number))
            due.append(t);
    }
    if (due.isEmpty())
        return;
    Transaction tx(db);
    // The rows of each table in one statement: a new server takes them all at once.
    struct Rows
    {
        QString insert;
        QStringList rows;
        QVariantList values;
        QSet<QString> taken;
    };
    const QString now = dialect.now();
    QHash<QString, Rows> tables{
        {QStringLiteral("thmb"), {QStringLiteral("INSERT INTO thmb (LBBH, MBBH, MBMC, MBNR, YHBH, SFYX, MRBJ, SFGK, cjsj) VALUES "), {}, {}, {}}},
        {QStringLiteral("dcmb"), {QStringLiteral("INSERT INTO dcmb (MBBH, MBMC, WJMC, wdnr, YHBH, SFYX, SFGK, CJSJ) VALUES "), {}, {}, {}}},
    };
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        for (const QSqlRecord &row : selectRows(db, QStringLiteral("SELECT MBBH FROM %1 WHERE MBBH LIKE 'XT%'").arg(it.key())))
            it->taken.insert(fieldText(row, QStringLiteral("MBBH")));
    }
    const CategoryItems categories = templateCategories(db);
    QStringList notes;
    for (const ShippedTemplate &t : due) {
        notes << shippedNote + t.table + u' ' + t.number;
        Rows &rows = tables[t.table];
        if (rows.taken.contains(t.number))
            continue;
        if (t.table == QLatin1String("thmb")) {
            // Not marked as the administrator's default: a template he marks so goes first.
            rows.rows << QStringLiteral("(?, ?, ?, ?, 'admin', 1, 0, 1, %1)").arg(now);
            rows.values << templateCategory(categories, t.name) << t.number << t.name << Gbk::decode(shippedBytes(t.file));
        } else {
            rows.rows << QStringLiteral("(?, ?, ?, ?, 'admin', 1, 1, %1)").arg(now);
            rows.values << t.number << t.name << t.file.section(u'/', -1) << shippedBytes(t.file);
        }
    }
    for (const Rows &rows : std::as_const(tables)) {
        if (!rows.rows.isEmpty())
            execSql(db, rows.insert + rows.rows.join(QStringLiteral(", ")), rows.values);
    }
    schema::addNotes(db, notes);
    const QString admin = QStringLiteral("admin");
    if (!tables[QStringLiteral("thmb")].rows.isEmpty())
        StampCatalogue(db, Catalogue::QuestionTemplates, admin, admin, true);
    if (!tables[QStringLiteral("dcmb")].rows.isEmpty())
        StampCatalogue(db, Catalogue::ExportTemplates, admin, admin, true);
    tx.commit();
}

} // namespace

const QList<MenuItem> &AdministrationMenuItems()
{
    static const QList<MenuItem> items = {
        {QStringLiteral("0701"), QStringLiteral("字典管理")},   {QStringLiteral("0702"), QStringLiteral("法规管理")},
        {QStringLiteral("0703"), QStringLiteral("数据备份")},   {QStringLiteral("0704"), QStringLiteral("部门管理")},
        {QStringLiteral("0705"), QStringLiteral("权限管理")},   {QStringLiteral("0706"), QStringLiteral("用户管理")},
        {QStringLiteral("0707"), QStringLiteral("一键清除测试数据")},
    };
    return items;
}

QString StandaloneDepartmentNo()
{
    return QStringLiteral("L000000");
}

namespace {

void writeInstallationRows(const QSqlDatabase &db, const Dialect &dialect, EditionKind edition,
                           const schema::Outcome &outcome)
{
    const UnitInfo unit = shippedUnit();
    auto created = [&outcome](const char *table) { return outcome.createdTables.contains(QLatin1String(table)); };

    Transaction tx(db);
    if (created("YHXX"))
        insertAdmin(db, dialect, edition, unit);
    if (edition == EditionKind::Network) {
        if (created("BMXX"))
            insertDepartment(db, dialect, unit);
        if (created("xtyhcs"))
            insertAdminParameters(db, dialect);
        if (created("dysz"))
            insertAdminLayouts(db);
        if (created("CDXX"))
            insertMenuItems(db);
        if (created("zdlb"))
            insertDictionaryKinds(db);
        if (created("zdxx"))
            insertDictionaryItems(db, dialect);
    }
    tx.commit();
}

} // namespace

void PrepareDatabase(const QSqlDatabase &db, EditionKind edition)
{
    const schema::Outcome outcome = schema::ensure(db, edition);
    const Dialect dialect(engineOf(db));
    if (!outcome.createdTables.isEmpty())
        writeInstallationRows(db, dialect, edition, outcome);
    if (edition != EditionKind::Network)
        return;
    // A failure only leaves the templates missing until the next connection.
    try {
        addShippedTemplates(db, dialect);
    } catch (const Error &e) {
        qWarning().noquote() << "shipped templates not added:" << e.message();
    }
}

} // namespace bilu
