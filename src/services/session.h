#pragma once

#include "platform/db/dialect.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace bilu {

// The user's editor and print switches: columns of xtyhcs on the server, keys of the
// user's sys/dwsz.ini locally.
struct UserParams
{
    QString fontName;
    QString fontsize;
    QString underline;
    QString colorsplit;
    QString reask;
    QString longDatetime;
    QString g_thqzkg;
    QString sfzh_jc;
    QString print_ys;
    QString print_zwhyys;
    QString print_line_zs;
    QString SJSC;
};

// The texts of the user's unit.
struct UnitInfo
{
    QString UnitName;
    QString UnitShortName;
    QString AskAddress;
    QString FileShort;
    QString FileUnit;
    QString AdminNo;
    QString SJBMMC;
    QString SJBMMC1;
    QString WSDW;
    QString DWMC;
    QString DWMC1;
    QString XQMC;
    QString SZMC;
    QString KPWZ;
};

// The print layout in use. Members are named after the keys of the layout files and the
// columns of dysz; margins are centimetres.
struct PrintLayout
{
    QString pagewidth, pageheight;
    double leftmargin = 0, topmargin = 0, rightmargin = 0, bottommargin = 0;

    QString dwmc, dwmc_align, dwmc_left, dwmc_top, dwmc_jj;
    QString dwmc1, dwmc1_align, dwmc1_left, dwmc1_top, dwmc1_jj;
    QString dwmc_font, dwmc_size, dwmc_bold, dwmc1_font, dwmc1_size, dwmc1_bold;

    QString blmc, blmc_, blmc_align, blmc_left, blmc_top, blmc_font, blmc_size, blmc_bold, blmc_jj;
    QString blmc_topline, blmc_topline_top, blmc_topline_top_d;

    QString thcs_style, thcs_left, thcs_top, thcs_font, thcs_size, thcs_bold, thcs_jj, thcs_align;

    QString gdnr_left, gdnr_top, gdnr_font, gdnr_size, gdnr_bold, gdnr_linespace, gdnr_topline, gdnr_topline_top;
    QString gdnr_blsy_hs, gdnr_align;

    QString thnr_font, thnr_size, thnr_bold, thnr_gs, thnr_sj, thnr_qm_wz, thnr_hs, thnr_linespace;

    QString header, header_left, header_top, header_font, header_size, header_bold, header_align, header_syxs;

    QString footer_blqmmc, footer_blqm_left, footer_blqm_top, footer_blqm_font, footer_blqm_size, footer_blqm_bold;
    QString footer_blqm_align, footer_ym_font, footer_ym_size, footer_ym_bold, footer_ym_gs, footer_ym_wz;
    QString footer_ym_left, footer_ym_top, footer_height, footer_fgx;

    QString dcthnrqz, dyqmts;

    // Line breaking and the line grid.
    QString print_yfh, print_zfh, print_zfh1, print_fgf, print_bdfh, print_bdfh_, print_hg;

    // The record category whose layout is in use (set by the print buttons).
    QString lb;
    // The fixed-content items and the signature lines of the layout row.
    QStringList gdnr;
    QStringList thnr_qm_nr;
};

// Change stamps of the user's xtyhcs row, "yyyy-MM-dd hh:mm:ss".
struct ServerStamps
{
    QString xtcs_ver, dysz_ver, zdxx_ver, thmb_ver, cbmb_ver, dcmb_ver, flfg_ver;
};

// Stamps of the user folder's ver.ini.
struct LocalStamps
{
    QString xtcs, dysz, zdxx, thmb, cbmb, dcmb;
};

// The session of the one logged-in user of a run. There is no plain copy of the user's
// password: lock screen and password change verify against the stored hash.
struct SessionState
{
    QString CurrentUserNo;
    QString CurrentUserName;
    QString CurrentDeptNo;
    QString LocalIP;
    QString LoginDate;
    QString LoginType; // "1" network, "0" standalone
    QString UserFolder;
    QString EditionLabel;
    QString StoredVersion;
    QString UpdateFlag;
    QString LawStamp;
    bilu::ServerStamps ServerStamps;
    bilu::LocalStamps LocalStamps;
    // Descriptions of the connections last made (passwords masked); nothing connects with them.
    QString ServerConnStr;
    QString LocalConnStr;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    // Document exports (table and edition) that took the WPS flavour in this run and keep it.
    QStringList WpsExports;

    bilu::UserParams UserParams;
    bilu::UnitInfo UnitInfo;
    bilu::PrintLayout PrintLayout;
};

// The process-wide session.
SessionState &Session();
// Back to the state at process start (every member empty). For tests and start-up.
void ResetSession();

// <data root>/<UserFolder>/<relative>.
QString UserFolderPath(const QString &relative = QString());

// Whether a user number can name the user's folder under the data root: a safe file name,
// not "local", the administrator's folder ("admin" itself uses "local"), and in the
// standalone edition none of the program's own entries beside the user folders ("sys",
// "data", "导出模板", "bilu.ini" ..., letter case ignored). The user form refuses to make
// such an account and the login refuses one that exists.
bool IsUsableUserNo(const QString &userNo, EditionKind edition);
// Why such a number is refused: 用户编号“data”不能用作文件夹名称.
QString UnusableUserNoText(const QString &userNo);

// The fixed version labels of the two editions.
QString NetworkEditionLabel();
QString StandaloneEditionLabel();

// ----- Settings keys and their defaults, shared by the three settings loaders, the
// synchronisation and the print settings.

// One text setting of UserParams: its key (and xtyhcs column) and where it lives in
// sys/dwsz.ini (empty section: server only).
struct UserParamKey
{
    QString key;
    QString UserParams::*member;
    QString section;
    QString defaultValue; // null: no default
};
const QList<UserParamKey> &userParamKeys();

// One text key of a print layout file (and column of dysz).
struct LayoutKey
{
    QString section;
    QString key;
    QString PrintLayout::*member;
    QString defaultValue; // null: no default
    bool fromServer;      // read from the dysz row (every key but blmc_)
    bool writtenBySync;   // written into the layout file by the synchronisation
};
// In file order, section by section; blmc is included (it has no fixed default).
const QList<LayoutKey> &layoutKeys();

// The UnitInfo texts kept in section "UnitInfo" of the user's sys/dwsz.ini.
struct UnitInfoKey
{
    QString key;
    QString UnitInfo::*member;
};
const QList<UnitInfoKey> &unitInfoKeys();

struct MarginKey
{
    QString key;
    double PrintLayout::*member;
    double defaultValue; // centimetres
};
const QList<MarginKey> &marginKeys();
extern const QString PageSection; // "页面设置", the margins' section

// The line-breaking and line-grid keys ("print_yfh" .. "print_hg"), in the order the
// start-up reads them from "DYXX".
struct LineKey
{
    QString key;
    QString PrintLayout::*member;
    QString defaultValue;
};
const QList<LineKey> &lineKeys();

// Gives every empty member that has a default its default; a margin of 0 gets its
// default. blmc is left to the caller.
void ApplyDefaults(UserParams &params);
void ApplyDefaults(PrintLayout &layout);

// A margin text as a number; empty, unparsable or negative text gives 0 (which the
// defaults then replace).
double ParseMargin(const QString &text);
// A margin text as a number: digits with at most one decimal point (blanks around it
// allowed); nothing for any other text.
std::optional<double> MarginValue(const QString &text);
// A margin as the layout files write it ("2.8", "3").
QString FormatMargin(double value);

} // namespace bilu
