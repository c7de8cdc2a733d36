/*
 * Defines the main menus of both editions as fixed lists of groups. Each item names a screen and
 * how it opens; administration items also carry a right code. Groups that both editions share come
 * from functions that take the edition and add "_bd" to the screen names for the standalone one,
 * while groups of a single edition are written out inline. MainMenu builds both lists once and
 * hands out references to them.
 */
#include "shell/mainmenu.h"

#include "services/installation.h"

namespace bilu {
namespace {

// The CDXX code of an administration item, by its name.
QString right(const QString &name)
{
    // A linear search by the shown name, where the first match wins. No match gives empty text,
    // which the main window treats as needing no right.
    for (const MenuItem &item : AdministrationMenuItems()) {
        if (item.name == name)
            return item.code;
    }
    return QString();
}

MainMenuItem window(const char16_t *name, const QString &screen)
{
    return {QString::fromUtf16(name), screen, OpenAs::Window, QString(), QString()};
}

MainMenuItem docked(const char16_t *name, const QString &screen, const char16_t *title)
{
    return {QString::fromUtf16(name), screen, OpenAs::Docked, QString::fromUtf16(title), QString()};
}

MainMenuItem modal(const char16_t *name, const QString &screen)
{
    return {QString::fromUtf16(name), screen, OpenAs::Modal, QString(), QString()};
}

// The screen name in the edition: the standalone twin's name ends with "_bd".
QString twin(const char *screen, EditionKind edition)
{
    // For example, twin("TfrmBLXX", Standalone) gives "TfrmBLXX_bd"; in the network edition the
    // name stays unchanged.
    return QString::fromLatin1(screen) + (edition == EditionKind::Standalone ? QStringLiteral("_bd") : QString());
}

// The groups whose items both editions have, each opening its edition's screen. The
// inspection record is a "笔录" in the network edition's captions, a "记录" standalone.
MainMenuGroup recordWriting(EditionKind e)
{
    const char16_t *inspection = e == EditionKind::Network ? u"现场检查笔录" : u"现场检查记录";
    return {QStringLiteral("笔录制作"),
            {window(u"调查询问笔录", twin("TfrmBLXX", e)), window(u"勘验笔录", twin("TfrmBLXX_KYBL", e)),
             window(u"陈述申辩笔录", twin("TfrmBLXX_CSBL", e)), window(u"听证笔录", twin("TfrmBLXX_TZBL", e)),
             window(inspection, twin("TfrmBLXX_JCBL", e))},
            {}};
}

MainMenuGroup recordQueries(EditionKind e)
{
    const char16_t *inspection = e == EditionKind::Network ? u"现场检查笔录" : u"现场检查记录";
    // Only the item names vary with the edition; the docked page titles, the inspection one
    // included, are the same in both.
    return {QStringLiteral("笔录查询"),
            {docked(u"调查询问笔录", twin("TfrmBLXX_CX", e), u"调查询问笔录查询"),
             docked(u"勘验笔录", twin("TfrmBLXX_KYBL_CX", e), u"勘验笔录查询"),
             docked(u"陈述申辩笔录", twin("TfrmBLXX_CSBL_CX", e), u"陈述申辩笔录查询"),
             docked(u"听证笔录", twin("TfrmBLXX_TZBL_CX", e), u"听证笔录查询"),
             docked(inspection, twin("TfrmBLXX_JCBL_CX", e), u"现场检查记录查询")},
            {}};
}

MainMenuGroup archive(EditionKind e)
{
    return {QStringLiteral("档案管理"),
            {docked(u"收文管理", twin("TfrmDASW_CX", e), u"收文管理"), docked(u"发文管理", twin("TfrmDAFW_CX", e), u"发文管理"),
             docked(u"借阅归还", twin("TfrmDAJY_CX", e), u"档案借阅归还")},
            {}};
}

// Takes the item by value and returns the copy with its right code filled in. It runs only inside
// the two menu builders, so each name lookup happens once per edition.
MainMenuItem admin(MainMenuItem item)
{
    item.rightCode = right(item.name);
    return item;
}

// A group with an empty item list carries its own screen as its third member, and clicking its
// title opens that screen directly.
QList<MainMenuGroup> networkMenu()
{
    constexpr EditionKind e = EditionKind::Network;
    return {
        recordWriting(e),
        recordQueries(e),
        {QStringLiteral("文书管理"),
         {modal(u"企业管理", "TfrmQYGL"), docked(u"文书呈请", "TfrmCQBG", u"文书呈请"),
          docked(u"文书查询", "TfrmCQBG_WSCX", u"文书报告查询")},
         {}},
        archive(e),
        {QStringLiteral("法规查询"), {}, docked(u"法规查询", "TfrmFLCXV", u"法规查询")},
        {QStringLiteral("模板管理"),
         {docked(u"模板设置向导", "TfrmMBGL", u"模板设置向导"), modal(u"导出模板管理", "TfrmDCMB_GL"),
          modal(u"笔录模板管理", "TfrmTHMB_GL"), modal(u"笔录模板分享", "TfrmTHMB_FX"),
          modal(u"呈报模板管理", "TfrmCQMB_GL")},
         {}},
        {QStringLiteral("系统管理"),
         {admin(modal(u"字典管理", "TfrmZDGL")), admin(modal(u"法规管理", "TfrmFLFG_GL")),
          admin(modal(u"数据备份", "TfrmSJBF")), admin(modal(u"部门管理", "TfrmBMGL")),
          admin(modal(u"权限管理", "TfrmQXGL")), admin(modal(u"用户管理", "TfrmYHGL"))},
         {}},
    };
}

// 单位设置 and 模板管理 carry no right code here, so every standalone user may open them; 类案指导 exists only
// in this edition.
QList<MainMenuGroup> standaloneMenu()
{
    constexpr EditionKind e = EditionKind::Standalone;
    return {
        recordWriting(e),
        recordQueries(e),
        {QStringLiteral("文书管理"),
         {modal(u"企业管理", "TfrmQYGL_bd"), docked(u"企业列表", "TfrmQYCX_bd", u"企业管理"),
          docked(u"文书呈请", "TfrmCQBG_bd", u"文书呈请"),
          docked(u"文书查询", "TfrmCQBG_WSCX_bd", u"文书报告查询")},
         {}},
        archive(e),
        {QStringLiteral("类案指导"), {}, docked(u"类案指导", "TfrmLACXV", u"类案指导")},
        {QStringLiteral("法规查询"), {}, docked(u"法规查询", "TfrmFLCXV_bd", u"法规查询")},
        {QStringLiteral("系统管理"),
         {modal(u"单位设置", "TfrmDWSZ_bd"), admin(modal(u"用户管理", "TfrmYHGL_bd")),
          admin(modal(u"数据备份", "TfrmSJBF_bd")), admin(modal(u"字典管理", "TfrmZDGL_bd")),
          docked(u"模板管理", "TfrmMBGL_bd", u"模板管理"), admin(modal(u"法规管理", "TfrmFLFG_GL_bd"))},
         {}},
    };
}

} // namespace

const QList<MainMenuGroup> &MainMenu(EditionKind edition)
{
    // Both lists are built on the first call, whichever edition it asks for, and later calls
    // return the same references.
    static const QList<MainMenuGroup> network = networkMenu();
    static const QList<MainMenuGroup> standalone = standaloneMenu();
    return edition == EditionKind::Network ? network : standalone;
}

QString MenuItemCaption(const QString &name)
{
    // For example, "勘验笔录" becomes six spaces, then "├┈ ", then the name.
    return QString(6, QLatin1Char(' ')) + QStringLiteral("├┈ ") + name;
}

} // namespace bilu
