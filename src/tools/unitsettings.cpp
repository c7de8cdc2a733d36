/*
 * Reads and writes the unit information in [UnitInfo] of the user's sys/dwsz.ini, and the
 * disc-burner path in the program folder's file of the same name. textKeys pairs each text key
 * with a UnitSettings member pointer, so loading, trimming and saving run the same loop in the
 * same order. longDatetime is handled apart as "1" or "0". Saving checks the required fields
 * first, then writes both ini files, updates the session and the local accounts' department name,
 * and finally asks the program to end.
 */
#include "tools/unitsettings.h"

#include "core/inifile.h"
#include "core/paths.h"
#include "platform/db/sql.h"
#include "services/connections.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/programend.h"

#include <QDebug>

#include <utility>

namespace bilu {
namespace {

const QString UnitSection = QStringLiteral("UnitInfo");

QString unitFile()
{
    return UserFolderPath(QStringLiteral("sys/dwsz.ini"));
}

QString programUnitFile()
{
    // Same relative path as unitFile, but under the program folder and so shared by every user.
    return ProgramFolder() + QStringLiteral("sys/dwsz.ini");
}

// The keys of the form in the order they are written.
QList<std::pair<QString, QString UnitSettings::*>> textKeys()
{
    // A field added to UnitSettings is loaded, trimmed and saved only once its key and member
    // pointer are listed here.
    return {{QStringLiteral("UnitName"), &UnitSettings::UnitName},   {QStringLiteral("XQMC"), &UnitSettings::XQMC},
            {QStringLiteral("SZMC"), &UnitSettings::SZMC},           {QStringLiteral("AskAddress"), &UnitSettings::AskAddress},
            {QStringLiteral("FileShort"), &UnitSettings::FileShort}, {QStringLiteral("FileUnit"), &UnitSettings::FileUnit},
            {QStringLiteral("AdminNo"), &UnitSettings::AdminNo}};
}

void showWriteFailure(const QString &file)
{
    ShowNotice(QStringLiteral("保存失败：无法写入文件 %1").arg(file), MsgIcon::Stop);
}

} // namespace

UnitSettings LoadUnitSettings()
{
    const IniFile ini(unitFile());
    UnitSettings values;
    for (const auto &[key, member] : textKeys())
        values.*member = ini.value(UnitSection, key, QString());
    // Only the exact text "1" gives true: "true", "01" or a missing key give false.
    values.longDatetime = ini.value(UnitSection, QStringLiteral("longDatetime"), QString()) == QLatin1String("1");
    return values;
}

UnitSave SaveUnitSettings(const UnitSettings &typed)
{
    UnitSettings values = typed;
    for (const auto &[key, member] : textKeys())
        values.*member = (values.*member).trimmed();
    // Both required fields are checked before any file is touched, so a missing value writes
    // nothing.
    if (values.UnitName.isEmpty()) {
        ShowMsg(1, QStringLiteral("单位名称"));
        return UnitSave::MissingName;
    }
    if (values.AdminNo.isEmpty()) {
        ShowMsg(1, QStringLiteral("本地行政区划"));
        return UnitSave::MissingAdminNo;
    }

    IniFile unit(unitFile());
    for (const auto &[key, member] : textKeys())
        unit.setValue(UnitSection, key, values.*member);
    unit.setValue(UnitSection, QStringLiteral("longDatetime"), values.longDatetime ? QStringLiteral("1") : QStringLiteral("0"));
    if (!unit.save()) {
        showWriteFailure(unit.path());
        return UnitSave::WriteFailed;
    }
    IniFile layout(UserFolderPath(QStringLiteral("sys/dysz.ini")));
    layout.setValue(QStringLiteral("单位名称设置"), QStringLiteral("dwmc"), values.UnitName);
    // If this second save fails, dwsz.ini already holds the new values while the session keeps the
    // old ones.
    if (!layout.save()) {
        showWriteFailure(layout.path());
        return UnitSave::WriteFailed;
    }

    // The session is updated only after both files are written. FileShort, FileUnit, AdminNo and
    // longDatetime are not copied into it.
    UnitInfo &session = Session().UnitInfo;
    session.XQMC = values.XQMC;
    session.SZMC = values.SZMC;
    session.AskAddress = values.AskAddress;
    session.UnitName = values.UnitName;

    // The standalone edition has no department table: its one department is the one every
    // local account carries, by number and name.
    try {
        // The update has no WHERE clause: every YHXX row of the local database gets the unit name.
        execSql(GetLocalConnection(), QStringLiteral("UPDATE YHXX SET BMMC = ?"), {values.UnitName});
    } catch (const DbError &e) {
        // A failure here is only logged; the save still ends as Saved.
        qWarning().noquote() << "department name of the local accounts not changed:" << e.message();
    }

    ShowNotice(QStringLiteral("保存成功！系统将关闭，关闭后请重新登录系统!"));
    // The settings are stored: a window kept open by its own question keeps the program
    // running on them until the officer ends it.
    EndProgramOnRequest();
    return UnitSave::Saved;
}

QString StoredDiscBurnerPath()
{
    // Read from the file on every call, not from the session.
    return ReadIniString(programUnitFile(), UnitSection, QStringLiteral("KPWZ"));
}

bool SaveDiscBurnerPath(const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty()) {
        ShowMsg(1, QStringLiteral("请选择刻盘程序EXE执行文件路径"));
        return false;
    }
    if (!WriteIniString(programUnitFile(), UnitSection, QStringLiteral("KPWZ"), trimmed)) {
        showWriteFailure(programUnitFile());
        return false;
    }
    // The session takes the path only after the file write succeeded.
    Session().UnitInfo.KPWZ = trimmed;
    return true;
}

} // namespace bilu
