// The tables of the program. Each table belongs to the screen or service that writes it;
// later subsystems add theirs here in the same way.
#include "platform/db/schema.h"

namespace bilu::schema {
namespace {

Column id() { return {QStringLiteral("id"), Type::Id}; }
Column text(const QByteArray &name, int length = 100, const char *def = nullptr)
{
    return {QString::fromLatin1(name), Type::Text, length, def ? QString::fromLatin1(def) : QString()};
}
Column longText(const char *name) { return {QString::fromLatin1(name), Type::LongText}; }
Column integer(const char *name, const char *def = nullptr)
{
    return {QString::fromLatin1(name), Type::Integer, 0, def ? QString::fromLatin1(def) : QString()};
}
Column date(const char *name) { return {QString::fromLatin1(name), Type::Date}; }
Column dateTime(const char *name) { return {QString::fromLatin1(name), Type::DateTime}; }
Column changeTime() { return {QStringLiteral("GXSJ"), Type::ChangeTime}; }
Column blob(const char *name) { return {QString::fromLatin1(name), Type::Blob}; }
Column only(Column c, In in)
{
    c.in = in;
    return c;
}
Index unique(std::initializer_list<const char *> columns)
{
    Index i;
    for (const char *c : columns)
        i.columns << QString::fromLatin1(c);
    i.unique = true;
    return i;
}
Index plain(std::initializer_list<const char *> columns)
{
    Index i = unique(columns);
    i.unique = false;
    return i;
}

// The indexes of every record table: the number, and the owner's lists (all of them,
// the numbered ones, and by start or end time; these two carry the number too, so that a
// list's count of numbered records in a time range reads the index alone). The last is
// the one the lists read through (RecordListIndex): the owner's rows in key order with
// every column a list's condition tests, the columns its text filters search among them.
QList<Index> recordIndexes(std::initializer_list<const char *> filtered)
{
    Index list = plain({"YHBH", "id", "BLBH", "THKSSJ", "THJSSJ"});
    for (const char *c : filtered)
        list.columns << QString::fromLatin1(c);
    return {unique({"BLBH"}), plain({"YHBH"}), plain({"YHBH", "BLBH"}), plain({"YHBH", "THKSSJ", "BLBH"}),
            plain({"YHBH", "THJSSJ", "BLBH"}), list};
}

// The columns of every record table: number, name, category, times, place, owner and
// content.
QList<Column> recordBase()
{
    return {id(), text("BLBH", 40), text("BLMC", 200), text("BLLB", 64), dateTime("THKSSJ"), dateTime("THJSSJ"),
            text("THDD", 200), text("YHBH", 20), text("BMBH", 20), dateTime("CJSJ"), longText("THNR"),
            integer("SFJM", "0")};
}

// Officers with certificate number, unit and post (THR, THR_ZJHM, THR_DW, THR_ZW, ...).
QList<Column> officers(std::initializer_list<const char *> who)
{
    QList<Column> c;
    for (const char *w : who) {
        const QByteArray name(w);
        c << text(name, 64) << text(name + "_ZJHM", 64) << text(name + "_DW", 200) << text(name + "_ZW", 100);
    }
    return c;
}

// Persons with certificate number and a joint unit-and-post column (KYR, KYR_ZJHM, KYR_DWZW).
QList<Column> officersWithPost(std::initializer_list<const char *> who)
{
    QList<Column> c;
    for (const char *w : who) {
        const QByteArray name(w);
        c << text(name, 64) << text(name + "_ZJHM", 64) << text(name + "_DWZW", 200);
    }
    return c;
}

// The interviewed person (the interviewee, the party, the representative).
QList<Column> personColumns()
{
    return {text("RYLX", 64), text("THCS", 100), text("QTCYRY", 200), text("thdx_xm", 160), text("thdx_cym", 160),
            text("thdx_xb", 20), date("thdx_csrq"), text("thdx_nl", 40), text("thdx_xl", 100), text("thdx_mz", 160),
            text("thdx_zzmm", 160), text("thdx_jg", 160), text("thdx_gj", 160), text("thdx_hyzk", 160),
            text("thdx_jkzk", 160), text("thdx_sfzm", 260), text("thdx_zjlx", 160), text("thdx_dw", 250),
            text("thdx_zw", 250), text("thdx_hjdz", 250), text("thdx_jtzz", 250), text("thdx_lxfs", 250),
            text("thdx_yb", 250)};
}

// The inquiry and statement-and-defence records: the interviewee and the officers, and
// the inquiry list's further columns.
QList<Column> recordColumns()
{
    QList<Column> c = recordBase();
    c << text("AJMC", 200) << officers({"THR", "THR1", "JLR"}) << personColumns() << text("yyhbh", 20)
      << text("thlx", 50) << integer("SFYX", "1") << text("THDX_GZDW", 200) << text("THDX_ZJ", 100)
      << text("THDX_RDSJ", 50) << text("THDX_GZSJ", 50) << text("THDX_GZLL", 250) << text("THDX_RDDB", 100);
    return c;
}

// Print layout keys kept as columns of dysz, besides owner, category and the two lists.
// Unlimited text: ninety short columns would pass MariaDB's in-row size limit.
QList<Column> layoutColumns()
{
    QList<Column> c;
    for (const char *name :
         {"pagewidth", "pageheight", "leftmargin", "topmargin", "rightmargin", "bottommargin", "dwmc_align",
          "dwmc_left", "dwmc_top", "dwmc_jj", "dwmc1_align", "dwmc1_left", "dwmc1_top", "dwmc1_jj", "dwmc_font",
          "dwmc_size", "dwmc_bold", "dwmc1_font", "dwmc1_size", "dwmc1_bold", "blmc_", "blmc_align", "blmc_left",
          "blmc_top", "blmc_font", "blmc_size", "blmc_bold", "blmc_jj", "blmc_topline", "blmc_topline_top",
          "blmc_topline_top_d", "thcs_style", "thcs_left", "thcs_top", "thcs_font", "thcs_size", "thcs_bold",
          "thcs_align", "thcs_jj", "gdnr_pagewidth", "gdnr_pageheight", "gdnr_left", "gdnr_top", "gdnr_font",
          "gdnr_size", "gdnr_bold", "gdnr_linespace", "gdnr_topline", "gdnr_topline_top", "gdnr_align",
          "gdnr_blsy_hs", "thnr_qm", "thnr_font", "thnr_size", "thnr_bold", "thnr_gs", "thnr_sj", "thnr_qm_wz",
          "thnr_hs", "thnr_linespace", "header_left", "header_top", "header_font", "header_size", "header_bold",
          "header_align", "header_syxs", "footer_blqm_left", "footer_blqm_top", "footer_blqm_font",
          "footer_blqm_size", "footer_blqm_bold", "footer_blqm_align", "footer_ym", "footer_ym_font",
          "footer_ym_size", "footer_ym_bold", "footer_ym_wz", "footer_ym_gs", "footer_ym_left", "footer_ym_top",
          "footer_height", "footer_fgx", "dcthnrqz", "dwmc", "dwmc1", "blmc", "header", "footer_blqmmc", "dyqmts",
          "gdnr", "thnr_qm_nr"})
        c << longText(name);
    return c;
}

QList<Table> build()
{
    QList<Table> t;

    // Accounts (user management); the standalone file uses the first six columns.
    t << Table{QStringLiteral("YHXX"),
               {id(), text("YHBH", 20), text("YHMC", 50), text("YHMM", 200), text("BZ", 200), integer("SFYX", "1"),
                text("BMBH", 20), text("BMMC", 100), text("ZJHM", 50), text("GZDW", 100), text("ZW", 50),
                dateTime("CJSJ")},
               {unique({"YHBH"})}};

    // Departments (department management).
    t << Table{QStringLiteral("BMXX"),
               {id(), text("BMBH", 20), text("DWMC", 100), text("DWMC1", 100), text("SJBMBH", 20),
                text("SJBMMC", 100), text("SJBMMC1", 100), text("XWDD", 200), text("XZQH", 20), integer("WSDW", "0"),
                integer("SFYX", "1"), dateTime("CJSJ"), text("DWJC", 100), text("WHJC", 50), text("DWTT", 100)},
               {unique({"BMBH"})},
               In::Network};

    // Menu items that can be granted, and the grants (permissions).
    t << Table{QStringLiteral("CDXX"), {id(), text("CDBH", 20), text("CDMC", 50), integer("SFYX", "1")},
               {unique({"CDBH"})}, In::Network};
    t << Table{QStringLiteral("YHQX"), {id(), text("YHBH", 20), text("CDBH", 20)}, {plain({"YHBH"})}, In::Network};

    // Login log (login window).
    t << Table{QStringLiteral("DLRZ"),
               {id(), text("YHBH", 20), dateTime("dlrq"), text("YHMC", 50), text("DLIP", 50)},
               {plain({"YHBH"})}};

    // Per-user parameters with the synchronisation stamps, and print layouts.
    t << Table{QStringLiteral("xtyhcs"),
               {id(), text("yhbh", 20), text("fontName", 50), text("fontsize", 20), text("underline", 10),
                text("colorsplit", 10), text("reask", 10), text("longDatetime", 10), text("g_thqzkg", 50),
                text("sfzh_jc", 10), text("print_ys", 10), text("print_zwhyys", 10), text("print_line_zs", 10),
                text("SJSC", 10), dateTime("xtcs_ver"), dateTime("dysz_ver"), dateTime("zdxx_ver"),
                dateTime("thmb_ver"), dateTime("cbmb_ver"), dateTime("dcmb_ver"), dateTime("flfg_ver"),
                dateTime("cjsj")},
               {unique({"yhbh"})},
               In::Network};
    Table dysz{QStringLiteral("dysz"), {id(), text("yhbh", 20), text("lb", 50)}, {plain({"yhbh", "lb"})}, In::Network};
    dysz.columns << layoutColumns() << changeTime();
    t << dysz;

    // Dictionary kinds and items (dictionary management).
    t << Table{QStringLiteral("zdlb"), {id(), text("zdbh", 50), text("zdmc", 50), integer("sfyx", "1")},
               {unique({"zdbh"})}, In::Network};
    t << Table{QStringLiteral("zdxx"),
               {id(), text("zdbh", 50), text("lbbh", 50), text("lbmc", 200), text("yhbh", 20), integer("sfyx", "1"),
                dateTime("cjsj"), changeTime()},
               {plain({"zdbh", "yhbh"})},
               In::Network};

    // Question templates and their shares (template management).
    t << Table{QStringLiteral("thmb"),
               {id(), text("LBBH", 50), text("MBBH", 40), text("MBMC", 200), longText("MBNR"), text("YHBH", 20),
                integer("SFYX", "1"), integer("MRBJ", "0"), integer("SFGK", "0"), dateTime("cjsj"), changeTime()},
               {unique({"MBBH"})},
               In::Network};
    t << Table{QStringLiteral("thmb_fxgx"),
               {id(), text("mbbh", 40), longText("fxfw"), date("yxkssj"), date("yxjssj"), dateTime("fxsj"),
                text("yhbh", 20), integer("sfyx", "1"), dateTime("cjsj")},
               {plain({"mbbh"})},
               In::Network};

    // Export and submission templates (template administration).
    for (const char *name : {"dcmb", "cbmb"}) {
        t << Table{QString::fromLatin1(name),
                   {id(), text("MBBH", 40), text("MBMC", 200), text("WJMC", 200), blob("wdnr"), integer("SFYX", "1"),
                    integer("SFGK", "0"), text("YHBH", 20), dateTime("CJSJ"), changeTime()},
                   {unique({"MBBH"})},
                   In::Network};
    }

    // Laws (law maintenance).
    t << Table{QStringLiteral("FLFG"),
               {id(), text("FGBH", 40), text("FGMC", 200), longText("FGNR"), text("LBBH", 50), text("YHBH", 20),
                integer("SFYX", "1"), integer("SFGK", "0"), dateTime("cjsj"), changeTime()},
               {unique({"FGBH"})},
               In::Network};

    // Person register; YHBH is the owner who added the person, and only he (or admin)
    // changes or deletes the row in the register.
    t << Table{QStringLiteral("RYXX"),
               {id(), text("RYBH", 40), text("RYLX", 64), text("thdx_xm", 160), text("thdx_cym", 160),
                text("thdx_xb", 20), date("thdx_csrq"), text("thdx_nl", 40), text("thdx_xl", 100), text("thdx_mz", 160),
                text("thdx_zzmm", 160), text("thdx_jg", 160), text("thdx_gj", 160), text("thdx_sfzm", 260),
                text("thdx_ZJLB", 160), text("thdx_HYZK", 160), text("thdx_JKZK", 160), text("thdx_dw", 250),
                text("thdx_zw", 250), text("thdx_HJDZ", 250), text("thdx_jtzz", 250), text("thdx_lxfs", 250),
                text("thdx_YB", 250), dateTime("GXSJ"), text("YHBH", 20)},
               {unique({"RYBH"}), plain({"thdx_sfzm"})}};

    // Enterprise register and the enterprises' licences; YHBH is the owner who added the
    // enterprise, and only he (or admin) changes it and its licences.
    t << Table{QStringLiteral("QYXX"),
               {id(), text("QYBH", 40), text("QYMC", 200), text("JGDM", 120), date("DJRQ"), date("CLRQ"),
                text("SSHY", 128), text("JJLX", 128), text("AQJB", 128), text("QYDZ", 200), text("QYFR", 150),
                text("QYFR_ZW", 128), text("QYFR_LXDH", 50), text("ZGRS", 20), text("TSGZRS", 200),
                text("AQGLJG", 128), text("AQGLJG_RS", 50), text("AQGLJG_LXDH", 128), text("AQJG_FZR", 100),
                text("AQJG_FZRDH", 50), text("AQJG_FZRGZNX", 50), dateTime("GXSJ"), text("YHBH", 20)},
               {unique({"QYBH"}), plain({"JGDM"})}};
    t << Table{QStringLiteral("QYXX_ZZXX"),
               {id(), text("QYBH", 40), text("ZZBH", 100), text("ZZMC", 200), date("QFRQ"), date("DQRQ"),
                text("SFYX", 10), text("BZ", 250)},
               {plain({"QYBH"})}};

    // Stored document reports (report editor). XH is the report number; the document WJNR
    // comes last: the report lists never read it. CJSJ is written by the insert's clock.
    t << Table{QStringLiteral("WSBG"),
               {id(), text("XH", 40), text("QYBH", 40), text("WJM", 200), text("WH", 100), text("BZ", 250),
                text("YHBH", 20), dateTime("CJSJ"), blob("WJNR")},
               {unique({"XH"}), plain({"QYBH"})}};

    // Number series of the record, person and enterprise numbers: the last serial drawn in
    // each. Its row is the lock that orders workstations numbering at once.
    t << Table{QStringLiteral("BHXL"), {id(), text("XLMC", 100), integer("DQXH", "0")}, {unique({"XLMC"})}};

    // Inquiry and statement-and-defence records (record editors).
    Table blxx{QStringLiteral("BLXX"), recordColumns(), recordIndexes({"BLMC", "THDX_XM"})};
    blxx.columns << only(integer("SCBJ", "0"), In::Standalone); // uploaded to the server
    blxx.columns << only(dateTime("GXSJ"), In::Network);         // when a handover moved it
    t << blxx;
    Table csbl{QStringLiteral("BLXX_CSBL"), recordColumns(), recordIndexes({"BLMC", "THDX_XM"})};
    csbl.columns << text("CSWH", 100);
    t << csbl;

    // Shares and handovers of inquiry records (record sharing and handover): never deleted.
    t << Table{QStringLiteral("blxx_fxgx"),
               {id(), text("blbh", 40), longText("fxfw"), date("yxkssj"), date("yxjssj"), dateTime("fxsj"),
                text("yhbh", 20), integer("sfyx", "1"), dateTime("cjsj")},
               {plain({"blbh"}), plain({"yhbh"})},
               In::Network};
    t << Table{QStringLiteral("blxx_yj"),
               {id(), text("blbh", 40), longText("YJfw"), dateTime("yjsj"), text("yhbh", 20), integer("sfyx", "1"),
                dateTime("cjsj"), text("jsbh", 20), dateTime("jssj")},
               {plain({"blbh"}), plain({"yhbh"})},
               In::Network};

    // On-site inspection, survey and hearing records (their editors and lists).
    Table jcbl{QStringLiteral("BLXX_JCBL"), recordBase(), recordIndexes({"BLMC", "DWMC"})};
    jcbl.columns << text("JCWH", 100) << text("DWMC", 200) << text("DWDZ", 200) << officers({"THR", "THR1", "JLR"})
                 << personColumns() << text("SFFC", 20);
    t << jcbl;
    Table kybl{QStringLiteral("BLXX_KYBL"), recordBase(), recordIndexes({"BLMC"})};
    kybl.columns << text("KYWH", 100) << text("TQQK", 100) << officersWithPost({"KYR", "KYR1"});
    for (const char *party : {"DSR", "DSR1"})
        kybl.columns << text(party, 100) << text(QByteArray(party) + "_DWZW", 200) << text(QByteArray(party) + "_LXFS", 100);
    kybl.columns << text("BYQR", 100) << text("BYQR_DWZW", 200) << officersWithPost({"JLR"}) << longText("QT");
    t << kybl;
    Table tzbl{QStringLiteral("BLXX_TZBL"), recordBase(), recordIndexes({"AJMC"})};
    tzbl.columns << text("AJMC", 200) << text("TZJG", 100) << text("ZCR", 64) << text("TZY", 64) << text("SJY", 64)
                 << officersWithPost({"DCRY", "DCRY1"}) << text("TZR", 100) << text("TZR_XB", 20) << text("TZR_NL", 40)
                 << text("TZR_DWZW", 200) << text("TZR1_DW", 100) << text("TZR1", 100) << text("TZR1_XB", 20)
                 << text("TZR1_NL", 40) << text("TZR1_ZW", 100);
    for (const char *agent : {"DLR", "DLR1"}) {
        const QByteArray a(agent);
        tzbl.columns << text(a, 100) << text(a + "_XB", 20) << text(a + "_NL", 40) << text(a + "_DWZW", 200);
    }
    tzbl.columns << text("DSR", 100) << text("QTRY", 100);
    t << tzbl;
    // Recordings of each record kind, one row per stopped video (recording windows).
    for (const char *name : {"blxx_lylx", "blxx_csbl_lylx", "blxx_jcbl_lylx", "blxx_kybl_lylx", "blxx_tzbl_lylx"}) {
        t << Table{QString::fromLatin1(name),
                   {id(), text("blbh", 40), text("blmc", 200), text("KSSJ", 20), text("jssj", 20), text("lxwj", 1000),
                    text("yhbh", 20)},
                   {plain({"blbh"})}};
    }

    // Official documents in and out, with their archive place and one attached file
    // (document registers). The attachment comes last: the lists never read it.
    t << Table{QStringLiteral("SFWGL"),
               {id(), text("LB", 10), date("SFWRQ"), text("SFWDW", 64), text("SFWBH", 100), text("WJZH", 100),
                text("WJTH", 255), date("WJRQ"), text("GWZL", 64), text("WJYS", 50), text("WJFS", 50),
                text("WJMJ", 64), text("JJCD", 64), text("ZTC", 255), text("FJMC", 255), text("BZ", 255),
                text("BMBH", 20), text("YHBH", 20), dateTime("GXSJ"), text("GDWJJH", 50), text("GDHH", 50),
                text("GDBGQX", 64), text("GDNF", 64), dateTime("GDSJ"), blob("FJ")},
               {plain({"YHBH", "LB"}), plain({"SFWBH"})}};

    // Lendings of archived documents and their returns. WJID names the lent document's
    // row (lendings made before it was kept name the document by its file number only).
    t << Table{QStringLiteral("SFWGL_JY"),
               {id(), text("JYBH", 20), date("JYRQ"), text("XM", 64), text("XB", 10), text("ZJMC", 64),
                text("ZJHM", 64), text("LXDH", 64), text("LXDZ", 255), text("DWMC", 255), text("WJJH", 50),
                text("WJZH", 100), text("WJTM", 255), text("JDR", 64), text("BZ", 255), text("BMBH", 20),
                text("YHBH", 20), dateTime("GXSJ"), date("GHRQ"), text("GHDJR", 64), integer("WJID")},
               {unique({"JYBH"}), plain({"YHBH"}), plain({"WJID"})}};

    return t;
}

} // namespace

const QList<Table> &tables()
{
    static const QList<Table> all = build();
    return all;
}

} // namespace bilu::schema
