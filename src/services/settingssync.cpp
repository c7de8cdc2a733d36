/*
 * Brings the user's local copies of server-kept settings up to date: SyncServerSettings picks the
 * user folder, reads the local stamps from ver.ini and runs one step per area (unit settings,
 * layouts, question templates, laws, dictionary, export and report templates) through Sync. Sync
 * runs a step only when its local stamp is behind the server's, and gives every database step one
 * shared connection attempt and one SyncResult. A step's stamp is written only after its copy
 * returned, so an area whose copy failed is due again on the next run. SyncLawCategory reuses the
 * law copy for a single category outside the steps.
 */
#include "core/fileerror.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "core/safenames.h"
#include "core/textfile.h"
#include "services/connections.h"
#include "services/lawfolder.h"
#include "services/printlayoutfiles.h"
#include "services/session.h"
#include "services/settings_p.h"
#include "services/systeminfo.h"
#include "services/usersettings.h"

#include "platform/db/sql.h"

#include <QDir>

#include <functional>

namespace bilu {
namespace {

// A stamp bound into "GXSJ > ?": empty (never copied) means every row that has a GXSJ.
QVariant since(const QString &stamp)
{
    // The fallback lies before any real stamp, so a first copy takes the whole table.
    return stamp.isEmpty() ? QStringLiteral("1000-01-01 00:00:00") : stamp;
}

void saveIni(IniFile &ini)
{
    // An unchanged file is not rewritten; a failed write throws, which stops the copy before its
    // step's stamp is advanced.
    if (ini.isModified() && !ini.save())
        throw FileCreateError(ini.path(), QStringLiteral("The file could not be written."));
}

class Sync
{
public:
    // Outcomes go into the caller's SyncResult, which must outlive this object.
    explicit Sync(SyncResult &result) : m_result(result), m_user(Session().CurrentUserNo) {}

    // Runs one step when its stamp is behind; on success the stamp is advanced.
    void step(const QString &name, const QString &local, const QString &server, bool needsDatabase,
              const std::function<void()> &copy, const std::function<void()> &advance)
    {
        // Stamps are compared as text, which for the fixed "yyyy-MM-dd hh:mm:ss" form matches time
        // order: an empty local stamp is behind any server stamp, an empty server stamp is never
        // ahead, and a local stamp equal to or later than the server's skips the step.
        if (!(local < server))
            return;
        // A step counts as run once it is due, even when it then fails.
        m_result.stepsRun << name;
        // Without a connection the copy is not tried and the stamp stays behind, so the next run
        // retries.
        if (needsDatabase && !connected()) {
            m_result.stepsFailed << name;
            return;
        }
        try {
            copy();
            // advance runs only after copy returns, so a stamp never moves past data that did not
            // arrive.
            advance();
        } catch (const Error &) {
            m_result.stepsFailed << name;
        }
    }

    void refuse(const QString &name) { m_result.refusedNames << name; }
    const QString &user() const { return m_user; }
    QSqlDatabase db() const { return m_db; }

    // The connection for the database steps: one attempt, one message at most.
    bool connected()
    {
        // All database steps of a run share this one open connection.
        if (m_db.isOpen())
            return true;
        // After one failed attempt every later database step fails at once instead of trying
        // again, so at most one connection failure is reported.
        if (m_result.connectionFailed)
            return false;
        m_db = GetServerConnection();
        m_result.connectionFailed = !m_db.isOpen();
        return !m_result.connectionFailed;
    }

private:
    SyncResult &m_result;
    QString m_user;
    QSqlDatabase m_db;
};

// Writes the session's already loaded UserParams and UnitInfo into sys/dwsz.ini; it reads no
// database, which is why its step runs without a connection. Keys with an empty section are
// server-only and are skipped.
void writeUnitSettings()
{
    const SessionState &s = Session();
    IniFile ini(UserFolderPath(QStringLiteral("sys/dwsz.ini")));
    for (const UserParamKey &k : userParamKeys()) {
        if (!k.section.isEmpty())
            ini.setValue(k.section, k.key, s.UserParams.*k.member);
    }
    const QString unit = QStringLiteral("UnitInfo");
    for (const UnitInfoKey &k : unitInfoKeys())
        ini.setValue(unit, k.key, s.UnitInfo.*k.member);
    ini.setValue(unit, QStringLiteral("update"), s.UpdateFlag);
    ini.setValue(unit, QStringLiteral("ver"), s.StoredVersion);
    saveIni(ini);
}

// Writes each of the user's dysz rows changed since the local layout stamp into layout files: a
// row without category into the uniform layout's files, any other into its category's own.
void copyLayouts(Sync &sync)
{
    const auto rows = selectRows(sync.db(), QStringLiteral("SELECT * FROM dysz WHERE yhbh = ? AND GXSJ > ? ORDER BY id"),
                                 {sync.user(), since(Session().LocalStamps.dysz)});
    for (const QSqlRecord &row : rows) {
        // A working copy: the session's layout stays the one the loader chose.
        PrintLayout layout;
        settings::readLayoutRow(row, layout);
        // readLayoutRow leaves blmc out, so it is read here before the defaults are applied.
        layout.blmc = fieldText(row, QStringLiteral("blmc")).trimmed();
        layout.lb = fieldText(row, QStringLiteral("lb")).trimmed();
        ApplyDefaults(layout);

        QString suffix;
        try {
            // An empty category keeps the empty suffix, which names the uniform layout's files; a
            // category that CategoryFileSuffix rejects is reported and its row skipped, while the
            // other rows still copy.
            if (!layout.lb.isEmpty())
                suffix = CategoryFileSuffix(layout.lb);
        } catch (const Error &) {
            sync.refuse(layout.lb);
            continue;
        }
        IniFile file(LayoutFilePath(suffix));
        for (const MarginKey &k : marginKeys())
            file.setValue(PageSection, k.key, FormatMargin(layout.*k.member));
        // A category's own file also takes the row's title: the loaders give an empty title
        // the record's category only under the uniform layout.
        for (const LayoutKey &k : layoutKeys()) {
            if (k.writtenBySync || (!suffix.isEmpty() && k.key == u"blmc"))
                file.setValue(k.section, k.key, layout.*k.member);
        }
        saveIni(file);

        auto writeList = [](const QString &path, const QString &section, const QStringList &lines) {
            IniFile list(path);
            // The old section is dropped first so entries numbered beyond a shorter new list do
            // not remain: three old lines and two new ones leave keys 0 and 1 only.
            list.removeSection(section);
            for (int i = 0; i < lines.size(); ++i)
                list.setValue(section, QString::number(i), lines[i]);
            saveIni(list);
        };
        writeList(SignatureFilePath(suffix), SignatureSection, layout.thnr_qm_nr);
        writeList(ItemFilePath(suffix), ItemSection, layout.gdnr);
    }
}

// Index entries and text files of templates or laws: the number becomes an INI key and
// the name a file name, so both are checked.
struct TextItem
{
    QString number;
    QString name;
    QString text;
};

// Writes each item's text as a GBK file under folder and its number-to-name entry into the
// folder's zdxx.ini; the index is saved once, after all items.
void copyTextItems(Sync &sync, const QString &folder, const QString &section, const QList<TextItem> &items)
{
    IniFile index(joinPath(folder, QStringLiteral("zdxx.ini")));
    for (const TextItem &item : items) {
        const QString file = SafeChildPath(folder, item.name + QStringLiteral(".txt"));
        // An empty path from SafeChildPath means the name cannot be placed in the folder; such an
        // item is reported by its name, or by its number when the name is empty, and gets neither
        // file nor index entry.
        if (file.isEmpty() || !IsSafeFileName(item.name) || !IsSafeIniKey(item.number)) {
            sync.refuse(item.name.isEmpty() ? item.number : item.name);
            continue;
        }
        WriteWholeFile(file, GbkTextLines(item.text));
        index.setValue(section, item.number, item.name);
    }
    saveIni(index);
}

void copyTemplates(Sync &sync)
{
    // Templates the user sees: own, the administrator's or public (SFGK = 1), and valid only.
    const auto rows = selectRows(sync.db(),
                                 QStringLiteral("SELECT MBBH, MBMC, MBNR FROM thmb WHERE (YHBH = ? OR YHBH = 'admin' OR SFGK = 1) "
                                                "AND SFYX = 1 AND GXSJ > ? ORDER BY id"),
                                 {sync.user(), since(Session().LocalStamps.thmb)});
    QList<TextItem> items;
    for (const QSqlRecord &row : rows)
        items.append({fieldText(row, QStringLiteral("MBBH")).trimmed(), fieldText(row, QStringLiteral("MBMC")).trimmed(),
                      fieldText(row, QStringLiteral("MBNR"))});
    copyTextItems(sync, UserFolderPath(QStringLiteral("提问模板")), QStringLiteral("笔录类别"), items);
}

// Copies one law category's laws changed since the law stamp and returns whether that succeeded;
// failures give false, never an Error.
bool copyLawCategory(Sync &sync, const QString &code, const QString &name)
{
    try {
        // Checked here as well because SyncLawCategory calls this outside any step.
        if (!sync.connected())
            return false;
        const auto rows = selectRows(sync.db(),
                                     QStringLiteral("SELECT FGBH, FGMC, FGNR FROM FLFG WHERE LBBH = ? AND (YHBH = ? OR "
                                                    "YHBH = 'admin' OR SFGK = 1) AND SFYX = 1 AND GXSJ > ? ORDER BY id"),
                                     {code, sync.user(), since(Session().LawStamp)});
        QList<LawFileEntry> laws;
        for (const QSqlRecord &row : rows)
            laws.append({fieldText(row, QStringLiteral("FGBH")).trimmed(), fieldText(row, QStringLiteral("FGMC")).trimmed(),
                         fieldText(row, QStringLiteral("FGNR"))});
        // StoreLawsInFolder returns the names it would not store; they are reported and the others
        // are kept.
        for (const QString &refused : StoreLawsInFolder(code, name, laws))
            sync.refuse(refused);
        return true;
    } catch (const Error &) {
        // The heading stands whatever became of the category's laws.
        try {
            // An empty list still writes the category heading; a second failure is ignored so the
            // result stays false.
            StoreLawsInFolder(code, name, {});
        } catch (const Error &) {
        }
        return false;
    }
}

void copyLaws(Sync &sync)
{
    // Every category the user sees is visited: a law saved later in a category that
    // itself did not change must still arrive.
    const auto categories = selectRows(sync.db(),
                                       QStringLiteral("SELECT lbbh, lbmc FROM zdxx WHERE zdbh = 'FB FLFG-2020' AND "
                                                      "(yhbh = ? OR yhbh = 'admin') AND sfyx = 1 ORDER BY id"),
                                       {sync.user()});
    bool ok = true;
    for (const QSqlRecord &row : categories) {
        const QString code = fieldText(row, QStringLiteral("lbbh")).trimmed();
        if (!IsSafeIniKey(code)) {
            sync.refuse(code);
            continue;
        }
        // ok stands right of && so that every remaining category is still copied after one has
        // failed.
        ok = copyLawCategory(sync, code, fieldText(row, QStringLiteral("lbmc")).trimmed()) && ok;
    }
    // One failed category makes the whole law step fail, so the law stamp is not advanced and the
    // next run visits every category again.
    if (!ok)
        throw Error(QStringLiteral("a law category could not be copied"));
}

void copyDictionary(Sync &sync)
{
    // The dictionary's name (zdlb.zdmc) becomes the section and the entry's code the key in
    // sys/zdxx.ini; only valid entries of valid dictionaries, the user's or the administrator's,
    // are taken.
    const auto rows = selectRows(sync.db(),
                                 QStringLiteral("SELECT a.lbbh, a.lbmc, b.zdmc FROM zdxx a JOIN zdlb b ON a.zdbh = b.zdbh "
                                                "WHERE b.sfyx = 1 AND a.sfyx = 1 AND (a.yhbh = ? OR a.yhbh = 'admin') "
                                                "AND a.GXSJ > ? ORDER BY a.id"),
                                 {sync.user(), since(Session().LocalStamps.zdxx)});
    IniFile lists(UserFolderPath(QStringLiteral("sys/zdxx.ini")));
    for (const QSqlRecord &row : rows) {
        const QString section = fieldText(row, QStringLiteral("zdmc")).trimmed();
        const QString key = fieldText(row, QStringLiteral("lbbh")).trimmed();
        if (!IsSafeIniSection(section) || !IsSafeIniKey(key)) {
            sync.refuse(section + QLatin1Char('/') + key);
            continue;
        }
        // The value is written untrimmed, unlike section and key.
        lists.setValue(section, key, fieldText(row, QStringLiteral("lbmc")));
    }
    saveIni(lists);
}

// Export (dcmb) and report (cbmb) templates: an index entry per row, the document under
// its file name. The report index names the document's file, which the submission opens.
void copyDocuments(Sync &sync, const QString &table, const QString &stamp, const QString &folderName,
                   const QString &section, bool indexByFileName)
{
    // table goes into the SQL text rather than being bound; the steps pass only "dcmb" or "cbmb".
    const auto rows = selectRows(sync.db(),
                                 QStringLiteral("SELECT MBBH, MBMC, WJMC FROM %1 WHERE (YHBH = ? OR YHBH = 'admin' OR "
                                                "SFGK = 1) AND SFYX = 1 AND GXSJ > ? ORDER BY id")
                                     .arg(table),
                                 {sync.user(), since(stamp)});
    const QString folder = UserFolderPath(folderName);
    IniFile index(joinPath(folder, QStringLiteral("zdxx.ini")));
    for (const QSqlRecord &row : rows) {
        const QString number = fieldText(row, QStringLiteral("MBBH")).trimmed();
        const QString fileName = fieldText(row, QStringLiteral("WJMC")).trimmed();
        // An empty file name is allowed: the row then gets only its index entry.
        if (!IsSafeIniKey(number) || (!fileName.isEmpty() && !IsSafeFileName(fileName))) {
            sync.refuse(fileName.isEmpty() ? number : fileName);
            continue;
        }
        // The report step indexes number to file name, the export step number to the template's
        // title.
        index.setValue(section, number, indexByFileName ? fileName : fieldText(row, QStringLiteral("MBMC")).trimmed());
        if (fileName.isEmpty())
            continue;
        const QVariant document =
            selectValue(sync.db(), QStringLiteral("SELECT wdnr FROM %1 WHERE MBBH = ?").arg(table), {number});
        if (document.isValid())
            WriteWholeFile(joinPath(folder, fileName), document.toByteArray());
    }
    saveIni(index);
}

} // namespace

// Prepares the user folder and its subfolders, then runs the steps in a fixed order; each step's
// outcome is in the returned result.
SyncResult SyncServerSettings()
{
    SyncResult result;
    SessionState &s = Session();
    const QString user = s.CurrentUserNo;
    // The administrator works in the folder "local"; any other number must be a safe file name,
    // otherwise it is refused and nothing is created or copied.
    if (user == QLatin1String("admin")) {
        s.UserFolder = QStringLiteral("local");
    } else if (IsSafeFileName(user)) {
        s.UserFolder = user;
    } else {
        result.refusedNames << user;
        return result;
    }

    const QString verFile = UserFolderPath(QStringLiteral("ver.ini"));
    const QString section = QStringLiteral("更新版本");
    {
        // A missing key reads as empty, which makes its step due whenever the server has a stamp.
        const IniFile ver(verFile);
        LocalStamps &l = s.LocalStamps;
        l.xtcs = ver.value(section, QStringLiteral("xtcs"), QString());
        l.dysz = ver.value(section, QStringLiteral("dysz"), QString());
        l.zdxx = ver.value(section, QStringLiteral("zdxx"), QString());
        l.thmb = ver.value(section, QStringLiteral("thmb"), QString());
        l.cbmb = ver.value(section, QStringLiteral("cbmb"), QString());
        l.dcmb = ver.value(section, QStringLiteral("dcmb"), QString());
    }

    // The empty name creates the user folder itself.
    for (const QString &folder : {QString(), QStringLiteral("sys"), QStringLiteral("呈报模板"), QStringLiteral("导出模板"),
                                  QStringLiteral("提问模板"), QStringLiteral("导出文件"), QStringLiteral("视频照片"),
                                  QStringLiteral("temp")})
        QDir().mkpath(UserFolderPath(folder));
    QDir().mkpath(ProgramFolder() + QStringLiteral("法律法规"));

    // Both stamp sets are copied before any step runs, so every comparison and every query uses
    // the values read at the start.
    const ServerStamps server = s.ServerStamps;
    const LocalStamps local = s.LocalStamps;
    // Builds one step's advance action: it writes the server stamp under key in ver.ini. key and
    // value are captured by copy, so the action stays valid after this call.
    auto stamp = [&](const char *key, const QString &value) {
        return [=] {
            if (!WriteIniString(verFile, section, QString::fromLatin1(key), value))
                throw FileCreateError(verFile, QStringLiteral("The file could not be written."));
        };
    };
    Sync sync(result);
    // Unit settings come first as they need no connection; if the connection fails at the layouts,
    // every later database step fails without another attempt.
    sync.step(QStringLiteral("xtcs"), local.xtcs, server.xtcs_ver, false, writeUnitSettings, stamp("xtcs", server.xtcs_ver));
    sync.step(QStringLiteral("dysz"), local.dysz, server.dysz_ver, true, [&] { copyLayouts(sync); },
              stamp("dysz", server.dysz_ver));
    sync.step(QStringLiteral("thmb"), local.thmb, server.thmb_ver, true, [&] { copyTemplates(sync); },
              stamp("thmb", server.thmb_ver));
    // The law stamp is program-wide: it is compared with the session's LawStamp and written to the
    // program's ini file, not to the user's ver.ini.
    sync.step(QStringLiteral("flfg"), s.LawStamp, server.flfg_ver, true, [&] { copyLaws(sync); }, [&] {
        if (!WriteIniString(ProgramIniFile(), QStringLiteral("Data"), QStringLiteral("flfg"), server.flfg_ver))
            throw FileCreateError(ProgramIniFile(), QStringLiteral("The file could not be written."));
    });
    sync.step(QStringLiteral("zdxx"), local.zdxx, server.zdxx_ver, true, [&] { copyDictionary(sync); },
              stamp("zdxx", server.zdxx_ver));
    sync.step(QStringLiteral("dcmb"), local.dcmb, server.dcmb_ver, true,
              [&] { copyDocuments(sync, QStringLiteral("dcmb"), local.dcmb, QStringLiteral("导出模板"),
                                  QStringLiteral("导出文件类型"), false); },
              stamp("dcmb", server.dcmb_ver));
    sync.step(QStringLiteral("cbmb"), local.cbmb, server.cbmb_ver, true,
              [&] { copyDocuments(sync, QStringLiteral("cbmb"), local.cbmb, QStringLiteral("呈报模板"),
                                  QStringLiteral("文书呈请类别"), true); },
              stamp("cbmb", server.cbmb_ver));
    return result;
}

// Copies one category's laws newer than the session's law stamp, with an empty category name;
// refusals go into a result that is discarded.
bool SyncLawCategory(const QString &categoryCode)
{
    SyncResult result;
    Sync sync(result);
    return copyLawCategory(sync, categoryCode, QString());
}

} // namespace bilu
