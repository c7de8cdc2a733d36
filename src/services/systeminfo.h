#pragma once

#include <QString>

namespace bilu {

// The machine-wide settings of the program INI file that the connections and the login
// need, read once at start.
struct TSystemInfo
{
    QString IniFile;      // path of the program INI file
    QString UnitFullName; // never assigned: reads as empty text
    QString UnitAbbrev;   // never assigned: reads as empty text
    QString DBPassword;   // local database password (kept; SQLite has none)
    QString UserNo;       // user number the login window offers
    QString url;          // base address of the update server
    QString ServerIP;     // server host, or the path of its Unix socket
    QString DBName;
    QString DBUser;
    QString DBUserPass;
    // "1": the server connection must use TLS, verified against ServerCAFile (or the
    // system's certificates when that is empty).
    QString ServerTLS = QStringLiteral("0");
    QString ServerCAFile;
    // Built-in secrets that are settings of section "Security".
    QString InitialPassword = QStringLiteral("804317"); // password of new and reset accounts
    QString ExchangePassword = QStringLiteral("tovkal"); // password of record exchange files
    // Section "Office": the Word export's flavour ("Word" or "WPS"; empty: WPS where
    // LibreOffice is installed) and the LibreOffice program (empty: soffice on PATH).
    QString OfficeFlavour;
    QString OfficeProgram;
    // [Capture] TestSources "1": the recording windows list two test cameras and two test
    // microphones beside the real devices, so a machine without a camera can record.
    bool CaptureTestSources = false;
};

TSystemInfo &SystemInfo();

// <data root>/bilu.ini. No INI file is created at start; writers create it.
QString ProgramIniFile();

// Fills SystemInfo from the program INI file (which need not exist), sets the string
// cipher's keys from section "Security" and the office layer's LibreOffice program. A missing key takes its default, a key present
// but empty gives empty text. A stored enciphered value that is not hexadecimal text
// takes its default, and a notice names the key.
void LoadSystemInfo();

} // namespace bilu
