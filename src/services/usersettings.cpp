/*
 * Fills the session's user parameters, change stamps and print layout either from the server
 * tables xtyhcs and dysz (LoadUserSettings) or from files in the user's folder (LoadLocalSettings
 * and ReadLayoutFile). Both paths walk key tables that pair a column or INI key with a member
 * pointer, then call ApplyDefaults to fill values that stayed empty. The server path runs
 * SyncServerSettings only for the general layout. The local path sets UserFolder before it reads
 * any file under the user's folder.
 */
#include "services/usersettings.h"

#include "core/inifile.h"
#include "core/paths.h"
#include "core/safenames.h"
#include "core/textfile.h"
#include "services/connections.h"
#include "services/printlayoutfiles.h"
#include "services/session.h"
#include "services/settings_p.h"

#include "platform/db/sql.h"

#include <QFileInfo>

namespace bilu {

namespace settings {

void readLayoutRow(const QSqlRecord &row, PrintLayout &layout)
{
    for (const LayoutKey &k : layoutKeys()) {
        // Only keys marked fromServer are copied. blmc is skipped here because LoadUserSettings
        // takes it only when the row's lb matches the category.
        if (k.fromServer && k.key != QLatin1String("blmc"))
            layout.*k.member = fieldText(row, k.key).trimmed();
    }
    for (const MarginKey &k : marginKeys())
        layout.*k.member = ParseMargin(fieldText(row, k.key));
    // These two columns hold multi-line text and are stored as line lists.
    layout.gdnr = SplitTextLines(fieldText(row, QStringLiteral("gdnr")));
    layout.thnr_qm_nr = SplitTextLines(fieldText(row, QStringLiteral("thnr_qm_nr")));
}

QString stampText(const QSqlRecord &row, const QString &column)
{
    const QString text = fieldText(row, column).trimmed();
    // An empty stamp becomes a fixed early date, which sorts before any real server timestamp
    // text.
    return text.isEmpty() ? QStringLiteral("1899-12-30 00:00:00") : text;
}

} // namespace settings

bool LoadUserSettings(const QString &category)
{
    SessionState &s = Session();
    QString c = category;
    const QSqlDatabase db = GetServerConnection();
    if (!db.isOpen())
        return false;
    try {
        // Lookup order: the current user's parameter row, then the row of admin. With neither,
        // UserParams and ServerStamps keep their values.
        auto params = selectRow(db, QStringLiteral("SELECT * FROM xtyhcs WHERE yhbh = ?"), {s.CurrentUserNo});
        if (!params)
            params = selectRow(db, QStringLiteral("SELECT * FROM xtyhcs WHERE yhbh = 'admin'"));
        if (params) {
            for (const UserParamKey &k : userParamKeys())
                s.UserParams.*k.member = fieldText(*params, k.key).trimmed();
            ServerStamps &st = s.ServerStamps;
            // Each pair links a ServerStamps member to the column of the same name.
            for (auto [member, column] : {std::pair{&ServerStamps::xtcs_ver, "xtcs_ver"}, {&ServerStamps::dysz_ver, "dysz_ver"},
                                          {&ServerStamps::zdxx_ver, "zdxx_ver"}, {&ServerStamps::thmb_ver, "thmb_ver"},
                                          {&ServerStamps::cbmb_ver, "cbmb_ver"}, {&ServerStamps::dcmb_ver, "dcmb_ver"},
                                          {&ServerStamps::flfg_ver, "flfg_ver"}})
                st.*member = settings::stampText(*params, QString::fromLatin1(column));
        }

        // One layout for every category unless the user keeps one per category.
        if (s.UserParams.print_ys == QLatin1String("0"))
            c.clear();
        // Lookup order: the user's row for the category, then admin's row for the category, then
        // admin's first row by id of any category.
        auto layout = selectRow(db, QStringLiteral("SELECT * FROM dysz WHERE lb = ? AND yhbh = ? ORDER BY id"),
                                {c, s.CurrentUserNo});
        if (!layout)
            layout = selectRow(db, QStringLiteral("SELECT * FROM dysz WHERE lb = ? AND yhbh = 'admin' ORDER BY id"), {c});
        if (!layout)
            layout = selectRow(db, QStringLiteral("SELECT * FROM dysz WHERE yhbh = 'admin' ORDER BY id"));
        if (layout) {
            settings::readLayoutRow(*layout, s.PrintLayout);
            // blmc is taken only from a row of the requested category. A fallback row of another
            // category leaves blmc empty, so it becomes c below.
            if (fieldText(*layout, QStringLiteral("lb")).trimmed() == c)
                s.PrintLayout.blmc = fieldText(*layout, QStringLiteral("blmc")).trimmed();
            if (s.PrintLayout.blmc.isEmpty())
                s.PrintLayout.blmc = c;
        }
    } catch (const DbError &) {
        // A DbError returns false before defaults, the edition label or the synchronisation are
        // applied.
        return false;
    }

    ApplyDefaults(s.UserParams);
    ApplyDefaults(s.PrintLayout);
    if (s.PrintLayout.blmc.isEmpty() && c.isEmpty())
        s.PrintLayout.blmc = s.PrintLayout.lb;
    s.EditionLabel = NetworkEditionLabel();
    // SyncServerSettings runs only for the general layout: an empty category, or print_ys "0".
    if (c.isEmpty())
        SyncServerSettings();
    return true;
}

void LoadLocalSettings(const QString &userNo)
{
    SessionState &s = Session();
    // The flag starts at "0" and is then replaced by dwsz.ini's update value, which is empty when
    // the key is missing.
    s.UpdateFlag = QStringLiteral("0");
    if (userNo.isEmpty())
        s.UserFolder.clear();
    else if (userNo != QLatin1String("admin") && IsSafeFileName(userNo) && QFileInfo(ProgramFolder() + userNo).isDir())
        s.UserFolder = userNo;
    else
        s.UserFolder = QStringLiteral("local");

    const IniFile unit(UserFolderPath(QStringLiteral("sys/dwsz.ini")));
    for (const UserParamKey &k : userParamKeys()) {
        // Keys with an empty section live only on the server and keep their current values here.
        if (!k.section.isEmpty())
            s.UserParams.*k.member = unit.value(k.section, k.key, QString());
    }
    const QString unitInfo = QStringLiteral("UnitInfo");
    for (const UnitInfoKey &k : unitInfoKeys())
        s.UnitInfo.*k.member = unit.value(unitInfo, k.key, QString());
    s.UpdateFlag = unit.value(unitInfo, QStringLiteral("update"), QString());
    s.StoredVersion = unit.value(unitInfo, QStringLiteral("ver"), QString());
    // The line-breaking keys of the layout are read from dwsz.ini's UnitInfo section, not from the
    // layout file.
    for (const LineKey &k : lineKeys())
        s.PrintLayout.*k.member = unit.value(unitInfo, k.key, QString());

    ApplyDefaults(s.UserParams);
    // CategorySuffix() chooses which layout file family is read.
    ReadLayoutFile(CategorySuffix(), s.PrintLayout);
    s.EditionLabel = StandaloneEditionLabel();
}

void ReadLayoutFile(const QString &suffix, PrintLayout &p)
{
    const IniFile layout(LayoutFilePath(suffix));
    for (const LayoutKey &k : layoutKeys())
        p.*k.member = layout.value(k.section, k.key, QString());
    for (const MarginKey &k : marginKeys())
        p.*k.member = ParseMargin(layout.value(PageSection, k.key, QStringLiteral("0")));
    // pageheight is always set to "854", whatever the file says, before the defaults are applied.
    p.pageheight = QStringLiteral("854");
    ApplyDefaults(p);
    // Same rule as in LoadUserSettings: a general layout with no title takes lb.
    if (p.blmc.isEmpty() && suffix.isEmpty())
        p.blmc = p.lb;
}

} // namespace bilu
