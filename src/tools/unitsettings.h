#pragma once

#include <QString>

namespace bilu {

// The standalone unit information, kept in [UnitInfo] of the user's sys/dwsz.ini.
struct UnitSettings
{
    QString UnitName;
    QString XQMC; // district
    QString SZMC; // city
    QString AskAddress;
    QString FileShort;
    QString FileUnit;
    QString AdminNo;
    bool longDatetime = false; // the record times with the hour ("1")
};

// The stored values (empty text for a missing key; longDatetime exactly when "1").
UnitSettings LoadUnitSettings();

enum class UnitSave {
    Saved,          // every write done; "保存成功！…" shown, the program ends (EndProgramOnRequest)
    MissingName,    // message 1 "单位名称"
    MissingAdminNo, // message 1 "本地行政区划"
    WriteFailed,    // a settings file could not be written (message shown, nothing ends)
};
// Saves the trimmed values: the keys of the user's sys/dwsz.ini, the unit name of the
// user's print layout (sys/dysz.ini, "单位名称设置" dwmc), the session's unit texts, and
// the department name the local accounts carry (a failure there is only logged). Then
// the program ends, so that the next login loads the new values; an open window whose own
// close question is refused keeps it running on the stored values.
UnitSave SaveUnitSettings(const UnitSettings &values);

// The disc-burning program: [UnitInfo] KPWZ of the program-level sys/dwsz.ini, one path
// for every user. It is known to the session (UnitInfo.KPWZ) only once the burner dialog
// has saved it in this run.
QString StoredDiscBurnerPath();
// Stores the trimmed path in the file and the session. An empty path gives message 1
// ("请选择刻盘程序EXE执行文件路径") and false; a file that cannot be written, its message.
bool SaveDiscBurnerPath(const QString &path);

} // namespace bilu
