#include "shell/mainmenu.h"

#include "services/installation.h"

namespace bilu {
namespace {

// The CDXX code of an administration item, by its name.
QString right(const QString &name)
{
    for (const MenuItem &item : AdministrationMenuItems()) {
        if (item.name == name)
            return item.code;
    }
    return QString();
}

MainMenuItem window(const char16_t *name, const char *screen)
{
    return {QString::fromUtf16(name), QString::fromLatin1(screen), OpenAs::Window, QString(), QString()};
}

MainMenuItem docked(const char16_t *name, const char *screen, const char16_t *title)
{
    return {QString::fromUtf16(name), QString::fromLatin1(screen), OpenAs::Docked, QString::fromUtf16(title), QString()};
}

MainMenuItem modal(const char16_t *name, const char *screen)
{
    return {QString::fromUtf16(name), QString::fromLatin1(screen), OpenAs::Modal, QString(), QString()};
}

MainMenuItem admin(MainMenuItem item)
{
    item.rightCode = right(item.name);
    return item;
}

QList<MainMenuGroup> networkMenu()
{
    return {
        {QStringLiteral("笔录制作"),
         {window(u"调查询问笔录", "TfrmBLXX"), window(u"勘验笔录", "TfrmBLXX_KYBL"), window(u"陈述申辩笔录", "TfrmBLXX_CSBL"),
          window(u"听证笔录", "TfrmBLXX_TZBL"), window(u"现场检查笔录", "TfrmBLXX_JCBL")},
         {}},
        {QStringLiteral("笔录查询"),
         {docked(u"调查询问笔录", "TfrmBLXX_CX", u"调查询问笔录查询"),
          docked(u"勘验笔录", "TfrmBLXX_KYBL_CX", u"勘验笔录查询"),
          docked(u"陈述申辩笔录", "TfrmBLXX_CSBL_CX", u"陈述申辩笔录查询"),
          docked(u"听证笔录", "TfrmBLXX_TZBL_CX", u"听证笔录查询"),
          docked(u"现场检查笔录", "TfrmBLXX_JCBL_CX", u"现场检查记录查询")},
         {}},
        {QStringLiteral("文书管理"),
         {modal(u"企业管理", "TfrmQYGL"), docked(u"文书呈请", "TfrmCQBG", u"文书呈请"),
          docked(u"文书查询", "TfrmCQBG_WSCX", u"文书报告查询")},
         {}},
        {QStringLiteral("档案管理"),
         {docked(u"收文管理", "TfrmDASW_CX", u"收文管理"), docked(u"发文管理", "TfrmDAFW_CX", u"发文管理"),
          docked(u"借阅归还", "TfrmDAJY_CX", u"档案借阅归还")},
         {}},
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

QList<MainMenuGroup> standaloneMenu()
{
    return {
        {QStringLiteral("笔录制作"),
         {window(u"调查询问笔录", "TfrmBLXX_bd"), window(u"勘验笔录", "TfrmBLXX_KYBL_bd"),
          window(u"陈述申辩笔录", "TfrmBLXX_CSBL_bd"), window(u"听证笔录", "TfrmBLXX_TZBL_bd"),
          window(u"现场检查记录", "TfrmBLXX_JCBL_bd")},
         {}},
        {QStringLiteral("笔录查询"),
         {docked(u"调查询问笔录", "TfrmBLXX_CX_bd", u"调查询问笔录查询"),
          docked(u"勘验笔录", "TfrmBLXX_KYBL_CX_bd", u"勘验笔录查询"),
          docked(u"陈述申辩笔录", "TfrmBLXX_CSBL_CX_bd", u"陈述申辩笔录查询"),
          docked(u"听证笔录", "TfrmBLXX_TZBL_CX_bd", u"听证笔录查询"),
          docked(u"现场检查记录", "TfrmBLXX_JCBL_CX_bd", u"现场检查记录查询")},
         {}},
        {QStringLiteral("文书管理"),
         {modal(u"企业管理", "TfrmQYGL_bd"), docked(u"文书呈请", "TfrmCQBG_bd", u"文书呈请"),
          docked(u"文书查询", "TfrmCQBG_WSCX_bd", u"文书报告查询")},
         {}},
        {QStringLiteral("档案管理"),
         {docked(u"收文管理", "TfrmDASW_CX_bd", u"收文管理"), docked(u"发文管理", "TfrmDAFW_CX_bd", u"发文管理"),
          docked(u"借阅归还", "TfrmDAJY_CX_bd", u"档案借阅归还")},
         {}},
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
    static const QList<MainMenuGroup> network = networkMenu();
    static const QList<MainMenuGroup> standalone = standaloneMenu();
    return edition == EditionKind::Network ? network : standalone;
}

QString MenuItemCaption(const QString &name)
{
    return QString(6, QLatin1Char(' ')) + QStringLiteral("├┈ ") + name;
}

} // namespace bilu
