// The law and case search viewers offscreen over real index and text files.
#include "library_fixture.h"

#include "laws/lawviewer.h"

#include "support/clean_state.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// These names serve both as tree captions and as the names of the text files.
const QString SafetyLaw = QStringLiteral("中华人民共和国安全生产法");
const QString FireLaw = QStringLiteral("中华人民共和国消防法");
const QString ChemicalRules = QStringLiteral("危险化学品安全管理条例");

// Each test gets a clean data root with an index of two headings and four entries, and three
// texts. It also holds a decoy file outside the library folder.
class LawViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const LawLibrary &laws = LawLibrary::laws();
        // The index keeps this order in the tree. The entry 1020002 is named ../passwd, which
        // points one folder up.
        test::writeIndex(state.root, laws,
                         {{QStringLiteral("101"), QStringLiteral("【法律】")},
                          {QStringLiteral("1010001"), SafetyLaw},
                          {QStringLiteral("1010002"), FireLaw},
                          {QStringLiteral("102"), QStringLiteral("【行政法规】")},
                          {QStringLiteral("1020001"), ChemicalRules},
                          {QStringLiteral("1020002"), QStringLiteral("../passwd")}});
        test::writeText(state.root, laws, SafetyLaw,
                        QStringLiteral("第一条　为了加强安全生产工作，防止和减少生产安全事故，制定本法。\n"
                                       "第十条　国务院应急管理部门依照本法，对全国安全生产工作实施综合监督管理；县级以上地方各级人民政府"
                                       "应急管理部门依照本法，对本行政区域内安全生产工作实施综合监督管理。\n"
                                       "第一百一十条　生产经营单位的主要负责人在本单位发生生产安全事故时，不立即组织抢救的，给予降级、撤职的处分。"));
        test::writeText(state.root, laws, FireLaw,
                        QStringLiteral("第一条　为了预防火灾和减少火灾危害，加强应急救援工作，制定本法。\n"
                                       "第十条　对按照国家工程建设消防技术标准需要进行消防设计的建设工程，实行建设工程消防设计审查验收制度。"));
        test::writeText(state.root, laws, ChemicalRules,
                        QStringLiteral("第一条　为了加强对危险化学品的安全管理，预防和减少危险化学品事故，制定本条例。\n"
                                       "第二条　危险化学品生产、储存、使用、经营和运输的安全管理，适用本条例。"));
        // A file beside the folder that an index name must never reach.
        state.root.writeGbkText(QStringLiteral("passwd.txt"), QStringLiteral("安全生产工作"));
    }

    // Returns an empty list while resultTabs() is null, because the view may not have built a tab
    // strip yet.
    static QStringList captions(const LawSearchView &view)
    {
        QStringList out;
        for (int i = 0; view.resultTabs() && i < view.resultTabs()->count(); ++i)
            out << view.resultTabs()->tabText(i);
        return out;
    }

    // Matching is exact and recursive, and the first hit is taken, so of several same-named items
    // the topmost is returned.
    static QTreeWidgetItem *treeItem(const LawSearchView &view, const QString &text)
    {
        const auto found = view.TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Where the view's text is marked (bold in the highlight colour), as runs of positions.
    static QList<std::pair<int, int>> marks(const QTextEdit *view)
    {
        // Only fragments that are both bold and in the palette's Highlight colour count. A marked
        // stretch held in one fragment shows as a single run.
        QList<std::pair<int, int>> runs;
        const QColor mark = QApplication::palette().color(QPalette::Highlight);
        for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.charFormat().fontWeight() == QFont::Bold && f.charFormat().foreground().color() == mark)
                    runs.append({f.position(), f.length()});
            }
        }
        return runs;
    }

    // The clean state is built before SetUp and owns the temp root and the record of messages
    // shown.
    test::CleanState state;
};

} // namespace

TEST_F(LawViewerTest, FormShowsTheIndexAsAFlatTreeAndTheItemList)
{
    DockedLawSearch view(Edition::network());
    EXPECT_EQ(view.windowTitle(), QStringLiteral("法律法规条文查询"));
    // All items hang under one top node. Headings sit beside the laws at the same level rather
    // than above them.
    ASSERT_EQ(view.TreeView1->topLevelItemCount(), 1);
    QTreeWidgetItem *top = view.TreeView1->topLevelItem(0);
    EXPECT_EQ(top->text(0), QStringLiteral("法规类别"));
    EXPECT_TRUE(top->isExpanded());
    QStringList children;
    for (int i = 0; i < top->childCount(); ++i)
        children << top->child(i)->text(0);
    EXPECT_EQ(children, (QStringList{QStringLiteral("【法律】"), SafetyLaw, FireLaw, QStringLiteral("【行政法规】"),
                                     ChemicalRules, QStringLiteral("../passwd")}));
    // With six index entries the category box holds seven items, and with no index only one, so
    // its items depend on the index.
    EXPECT_EQ(view.cmbFLLB->count(), 7);
    EXPECT_EQ(view.cmbFLLB->currentText(), QStringLiteral("全部"));
    // Text search is the default mode, so the article box starts hidden.
    EXPECT_TRUE(view.RadioButton1->isChecked());
    EXPECT_FALSE(view.edttk->isVisibleTo(&view));
}

TEST_F(LawViewerTest, OneTabPerFileWithEveryHitMarkedAndTheSecondTabActive)
{
    DockedLawSearch view(Edition::standalone());
    // One law with three hits: one tab, three marks.
    view.edtWhere->setText(QStringLiteral("安全生产"));
    view.btnSearch->click();
    // Only the safety law contains 安全生产, so there is exactly one tab, and it is current.
    ASSERT_EQ(captions(view), QStringList{QStringLiteral("  ") + SafetyLaw + QStringLiteral("  ")});
    EXPECT_EQ(view.resultTabs()->currentIndex(), 0);
    const QString text = view.resultView(0)->toPlainText();
    QList<std::pair<int, int>> expected;
    // The expected runs come from scanning the plain text, resuming one character after each hit.
    // The hits do not overlap, so each should equal one marked run of length 4.
    for (qsizetype at = text.indexOf(QStringLiteral("安全生产")); at >= 0; at = text.indexOf(QStringLiteral("安全生产"), at + 1))
        expected.append({int(at), 4});
    EXPECT_EQ(expected.size(), 3);
    EXPECT_EQ(marks(view.resultView(0)), expected);
    // Law forms give paragraphs a top margin. The case form test checks that it gives none.
    EXPECT_GT(view.resultView(0)->document()->lastBlock().blockFormat().topMargin(), 0);
    EXPECT_FALSE(view.Panel6->isVisible());

    // Hits in three files: their tabs in index order, the second one shown.
    view.edtWhere->setText(QStringLiteral("制定本"));
    // 制定本 occurs in the first article of all three texts. The tabs follow the index order, not the
    // order of relevance.
    view.btnSearch->click();
    EXPECT_EQ(captions(view), (QStringList{QStringLiteral("  ") + SafetyLaw + QStringLiteral("  "),
                                           QStringLiteral("  ") + FireLaw + QStringLiteral("  "),
                                           QStringLiteral("  ") + ChemicalRules + QStringLiteral("  ")}));
    // With several tabs the second is made current; with one tab it is the first.
    EXPECT_EQ(view.resultTabs()->currentIndex(), 1);

    // Nothing found: an empty strip in place of the last one.
    view.edtWhere->setText(QStringLiteral("烟花爆竹"));
    view.btnSearch->click();
    ASSERT_TRUE(view.resultTabs());
    // The strip still exists after an empty search, but holds no tabs.
    EXPECT_EQ(view.resultTabs()->count(), 0);
    // Both boxes empty: no tab either.
    view.edtWhere->clear();
    // An empty phrase with an empty article box runs no search and adds no tab.
    view.btnSearch->click();
    EXPECT_EQ(view.resultTabs()->count(), 0);
}

TEST_F(LawViewerTest, ArticleNumbersSearchForTheArticleInChineseNumerals)
{
    DockedLawSearch view(Edition::network());
    // Switching to article search shows and enables the article box.
    view.RadioButton2->click();
    EXPECT_TRUE(view.edttk->isVisibleTo(&view));
    EXPECT_TRUE(view.edttk->isEnabled());
    // 110 is searched as 第一百一十条, and the first mark starts exactly where that heading starts in
    // the text.
    view.edttk->setText(QStringLiteral("110"));
    view.btnSearch->click();
    ASSERT_EQ(captions(view), QStringList{QStringLiteral("  ") + SafetyLaw + QStringLiteral("  ")});
    EXPECT_EQ(view.resultView(0)->toPlainText().indexOf(QStringLiteral("第一百一十条")),
              marks(view.resultView(0)).value(0).first);

    // 10 becomes 第十条, which the safety and fire laws contain. The chemical rules have only
    // articles one and two. 第一百一十条 does not count as a hit, since 第 does not directly precede 十条
    // there.
    view.edttk->setText(QStringLiteral("10"));
    view.btnSearch->click();
    EXPECT_EQ(captions(view).size(), 2);
    EXPECT_EQ(view.resultTabs()->currentIndex(), 1);

    // Not an article number: a message, and the tabs stay as they were.
    QTabWidget *before = view.resultTabs();
    // Only digits count as an article number. Chinese numerals give one message quoting the input,
    // and no search runs.
    view.edttk->setText(QStringLiteral("十条"));
    view.btnSearch->click();
    EXPECT_EQ(state.messages.shown().size(), 1);
    EXPECT_TRUE(state.messages.lastText().contains(QStringLiteral("十条")));
    // The same strip pointer shows that the tabs were not rebuilt.
    EXPECT_EQ(view.resultTabs(), before);
    EXPECT_EQ(captions(view).size(), 2);

    // Back to text: the article box is emptied and hidden.
    view.RadioButton1->click();
    EXPECT_TRUE(view.edttk->text().isEmpty());
    EXPECT_FALSE(view.edttk->isVisibleTo(&view));
}

TEST_F(LawViewerTest, TextArrivesTypedPastedOrFromAnInputMethod)
{
    DockedLawSearch view(Edition::standalone());
    // The view is shown so that the key clicks reach the focused line edit.
    view.show();
    // Typed keys.
    view.edtWhere->setFocus();
    QTest::keyClicks(view.edtWhere, QStringLiteral("Fire"));
    EXPECT_EQ(view.edtWhere->text(), QStringLiteral("Fire"));

    // A pasted line break: the phrase runs across two lines of the text.
    view.edtWhere->clear();
    // The search matches the phrase across the line end in the safety and fire laws. Their first
    // articles end with 制定本法。 and their next lines begin with 第十条.
    QApplication::clipboard()->setText(QStringLiteral("制定本法。\n第十条"));
    view.edtWhere->paste();
    view.btnSearch->click();
    EXPECT_EQ(captions(view).size(), 2);

    // An input method's commit into the phrase box, and full-width digits into the
    // article box.
    view.edtWhere->clear();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("危险化学品"));
    QApplication::sendEvent(view.edtWhere, &commit);
    // Return in the phrase box starts the search just as the button does.
    QTest::keyClick(view.edtWhere, Qt::Key_Return);
    EXPECT_EQ(captions(view), QStringList{QStringLiteral("  ") + ChemicalRules + QStringLiteral("  ")});

    view.RadioButton2->click();
    QInputMethodEvent digits;
    // Full-width digits committed by an input method are read as 110.
    digits.setCommitString(QStringLiteral("１１０"));
    QApplication::sendEvent(view.edttk, &digits);
    view.btnSearch->click();
    EXPECT_EQ(captions(view), QStringList{QStringLiteral("  ") + SafetyLaw + QStringLiteral("  ")});
}

TEST_F(LawViewerTest, DoubleClickOpensOneEntry)
{
    // The window wraps a view and carries the same title as the docked form.
    LawSearchWindow window(Edition::network());
    LawSearchView &view = *window.view();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("法律法规条文查询"));
    // Without a phrase: the whole text, unmarked.
    view.TreeView1DblClick(treeItem(view, FireLaw));
    EXPECT_EQ(view.shownEntry(), FireLaw);
    ASSERT_EQ(captions(view), QStringList{QStringLiteral("  ") + FireLaw + QStringLiteral("  ")});
    EXPECT_TRUE(view.resultView(0)->toPlainText().startsWith(QStringLiteral("第一条　为了预防火灾")));
    EXPECT_TRUE(marks(view.resultView(0)).isEmpty());

    // A law without the phrase leaves the display as it was; one with it is marked.
    QTabWidget *shown = view.resultTabs();
    view.edtWhere->setText(QStringLiteral("危险化学品"));
    // The safety law lacks 危险化学品, so the double click leaves the strip object untouched.
    view.TreeView1DblClick(treeItem(view, SafetyLaw));
    EXPECT_EQ(view.resultTabs(), shown);
    view.TreeView1DblClick(treeItem(view, ChemicalRules));
    EXPECT_EQ(captions(view), QStringList{QStringLiteral("  ") + ChemicalRules + QStringLiteral("  ")});
    // 危险化学品 occurs twice in article one and once in article two, which gives three marks.
    EXPECT_EQ(marks(view.resultView(0)).size(), 3);

    // A heading has no file; the top node has children and opens nothing.
    view.edtWhere->clear();
    // A heading opens one tab with empty text rather than being ignored.
    view.TreeView1DblClick(treeItem(view, QStringLiteral("【法律】")));
    ASSERT_EQ(captions(view).size(), 1);
    EXPECT_TRUE(view.resultView(0)->toPlainText().isEmpty());
    shown = view.resultTabs();
    // The top node is a parent, so double-clicking it leaves the strip as it was.
    view.TreeView1DblClick(view.TreeView1->topLevelItem(0));
    EXPECT_EQ(view.resultTabs(), shown);

    // A name that would leave the folder names no file.
    view.TreeView1DblClick(treeItem(view, QStringLiteral("../passwd")));
    EXPECT_TRUE(view.resultView(0)->toPlainText().isEmpty());
    view.edtWhere->setText(QStringLiteral("安全生产工作"));
    view.btnSearch->click();
    EXPECT_EQ(captions(view), QStringList{QStringLiteral("  ") + SafetyLaw + QStringLiteral("  ")});
}

TEST_F(LawViewerTest, SameNamedEntriesShareTheirFile)
{
    // The synchronisation wrote two laws of one name; the text written last is theirs.
    test::writeIndex(state.root, LawLibrary::laws(),
                     {{QStringLiteral("1010001"), SafetyLaw}, {QStringLiteral("1030001"), SafetyLaw}});
    DockedLawSearch view(Edition::network());
    const QTreeWidgetItem *top = view.TreeView1->topLevelItem(0);
    ASSERT_EQ(top->childCount(), 2);
    // The second entry opens the safety text because the file is found by name, not by number.
    view.TreeView1DblClick(top->child(1));
    EXPECT_TRUE(view.resultView(0)->toPlainText().contains(QStringLiteral("第一百一十条")));
}

TEST_F(LawViewerTest, MissingIndexGivesTheTopNodeAlone)
{
    QFile::remove(LawLibrary::laws().indexPath());
    DockedLawSearch view(Edition::network());
    // Without an index only the top node remains, and a search finds no files.
    EXPECT_EQ(view.TreeView1->topLevelItem(0)->childCount(), 0);
    // Only one item is left in the category box.
    EXPECT_EQ(view.cmbFLLB->count(), 1);
    view.edtWhere->setText(QStringLiteral("安全"));
    view.btnSearch->click();
    EXPECT_EQ(view.resultTabs()->count(), 0);
}

TEST_F(LawViewerTest, CaseViewerShowsTheCaseTreeAndSearchesByTextOnly)
{
    // The case library has its own folder and index. Its tree nests entries under groups, unlike
    // the flat law tree.
    const LawLibrary &cases = LawLibrary::cases();
    test::writeIndex(state.root, cases,
                     {{QStringLiteral("01"), QStringLiteral("【危险化学品】")},
                      {QStringLiteral("0101"), QStringLiteral("某化工企业储罐泄漏事故处罚案")},
                      {QStringLiteral("0102"), QStringLiteral("【尚无案件】")},
                      {QStringLiteral("02"), QStringLiteral("某煤矿未按规定培训案")}});
    test::writeText(state.root, cases, QStringLiteral("某化工企业储罐泄漏事故处罚案"),
                    QStringLiteral("基本案情：某化工企业储罐区未设置泄漏报警装置。\n处罚依据：《危险化学品安全管理条例》。"));
    DockedCaseSearch view;
    EXPECT_EQ(view.windowTitle(), QStringLiteral("类案指导"));
    // Case search has no article mode, so both the mode buttons and the article box are hidden.
    EXPECT_FALSE(view.RadioButton1->isVisibleTo(&view));
    EXPECT_FALSE(view.edttk->isVisibleTo(&view));
    ASSERT_TRUE(view.FlatButton1);
    EXPECT_EQ(view.FlatButton1->text(), QStringLiteral("类案管理"));
    QTreeWidgetItem *top = view.TreeView1->topLevelItem(0);
    EXPECT_EQ(top->text(0), QStringLiteral("典型类案"));
    ASSERT_EQ(top->childCount(), 2);
    // The top level holds group 01 and the entry 02. Group 01 holds 0101 and 0102 and starts
    // collapsed.
    EXPECT_FALSE(top->child(0)->isExpanded());
    EXPECT_EQ(top->child(0)->childCount(), 2);

    // A group without entries opens as an empty tab.
    view.TreeView1DblClick(treeItem(view, QStringLiteral("【尚无案件】")));
    ASSERT_EQ(captions(view).size(), 1);
    EXPECT_TRUE(view.resultView(0)->toPlainText().isEmpty());

    view.edtWhere->setText(QStringLiteral("泄漏"));
    view.btnSearch->click();
    ASSERT_EQ(captions(view), QStringList{QStringLiteral("  某化工企业储罐泄漏事故处罚案  ")});
    // 泄漏 occurs once in the case text, so there is one mark.
    EXPECT_EQ(marks(view.resultView(0)).size(), 1);
    // The case form sets no space around paragraphs; the law forms do.
    EXPECT_EQ(view.resultView(0)->document()->begin().blockFormat().topMargin(), 0);

    // 类案管理 opens the case maintenance modally; the tree stays as it was.
    QString opened;
    // The zero timer fires inside the modal loop that the click starts. It records the dialog's
    // title and closes it, so the click returns.
    QTimer::singleShot(0, [&opened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = modal->windowTitle();
            modal->close();
        }
    });
    view.FlatButton1->click();
    EXPECT_EQ(opened, QStringLiteral("类案管理"));
    // After the dialog closes the tree is not rebuilt, so it still has two children.
    EXPECT_EQ(view.TreeView1->topLevelItem(0)->childCount(), 2);
}
