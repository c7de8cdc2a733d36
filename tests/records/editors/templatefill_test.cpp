// The placeholder and suggestion engine over the examples of every record kind, each
// with its own outputs, and over a kind made of data alone.
#include "records/editors/templatefill.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// The editor's fields as a test sets them.
struct Fields
{
    // Field values keyed by the exact field name the filler asks for; QHash::value gives an empty
    // string for any name not set, which is how rows with {} fields get empty placeholders.
    QHash<QString, QString> text;
    // The only date every case shares, so the date placeholders expect 1980年5月3日, 1980.5 and 1980
    // in questions, and 1980年05月03日 in the person sentence.
    QDate birth = QDate(1980, 5, 3);

    // The lookups capture this and read the hash on each call, so a filler built from them sees
    // later edits to text, as PersonSentence relies on; the Fields object must therefore outlive
    // the filler.
    TemplateValues values() const
    {
        TemplateValues v;
        v.text = [this](const QString &name) { return text.value(name); };
        // Only dtCSRQ yields a date; any other date field name gets a null QDate.
        v.date = [this](const QString &name) { return name == QLatin1String("dtCSRQ") ? birth : QDate(); };
        // Fixed unit names for every case: #DWQC and #DW expect the full name, #DWJC the short
        // one.
        v.unitName = QStringLiteral("XX市应急管理局");
        v.unitShortName = QStringLiteral("XX应急局");
        return v;
    }
};

// One row of a table: the kind is held as a function so its description is fetched when the row
// runs, and fields become Fields::text with the birth date left at its default.
struct Case
{
    const KindDescription &(*kind)();
    const char *line;
    QHash<QString, QString> fields;
    const char *expected;
};

// Plain functions around the kind accessors, so they fit the function-pointer type of Case::kind.
const KindDescription &inquiry() { return InquiryKind(); }
const KindDescription &statement() { return StatementKind(); }

// Only used to label a failing row with its kind.
QString kindName(const Case &c) { return c.kind().kindName; }

} // namespace

TEST(TemplateFill, QuestionsOfBothKinds)
{
    // Both officers set: the inquiry's #GTHR_XM joins them with 、 as 张三、李四.
    const QHash<QString, QString> officers{{QStringLiteral("edtTHR"), QStringLiteral("张三")},
                                           {QStringLiteral("edtTHR1"), QStringLiteral("李四")}};
    // Only the second officer, padded with spaces; the statement row expects it trimmed and with
    // no separator left over from the empty first officer.
    const QHash<QString, QString> second{{QStringLiteral("edtTHR1"), QStringLiteral(" 李四 ")}};
    // Among the rows, #THR_ZW#THR1_ZW with only edtTHR1_ZW set gives just 科员, so the empty #THR_ZW
    // and the longer #THR1_ZW are each filled whole rather than one read inside the other; the
    // last row shows a trailing tab trimmed from the value.
    const Case cases[] = {
        {inquiry, "问：我们是#GTHR_XM。", officers, "问：我们是张三、李四。"},
        {statement, "问：我们是#GTHR_XM。", second, "问：我们是李四。"},
        {statement, "问：我们是#GTHR_XM。", {}, "问：我们是。"},
        // Only #DWQC, #DWJC and #DW are known: #DWMC is the unit's name and MC.
        {inquiry, "#DWQC|#DWJC|#DW|#DWMC", {}, "XX市应急管理局|XX应急局|XX市应急管理局|XX市应急管理局MC"},
        {statement, "#THSJ#XQMC#SZMC", {}, "#THSJ#XQMC#SZMC"},
        {inquiry, "#CSRQ|#CSNY|#CSN", {}, "1980年5月3日|1980.5|1980"},
        {statement, "#THR_ZW#THR1_ZW", {{QStringLiteral("edtTHR1_ZW"), QStringLiteral("科员")}}, "科员"},
        {inquiry, "问：请介绍#GRJL", {}, "问：请介绍#GRJL"},
        {inquiry, "邮编#YB", {{QStringLiteral("edtYB"), QStringLiteral("210000")}}, "邮编210000"},
        // Each kind its own: the statement's document number is no placeholder of the inquiry.
        {statement, "文号#CSWH", {{QStringLiteral("edtCSWH"), QStringLiteral("应急陈述笔[2024]1号")}}, "文号应急陈述笔[2024]1号"},
        {inquiry, "文号#CSWH", {{QStringLiteral("edtCSWH"), QStringLiteral("x")}}, "文号#CSWH"},
        // A value holding "#" is never read again; case matters.
        {inquiry, "#XM与#THDD#xm", {{QStringLiteral("edtXM"), QStringLiteral("#THDD")}, {QStringLiteral("edtTHDD"), QStringLiteral("询问室")}},
         "#THDD与询问室#xm"},
        {statement, "#QTCYRY在场", {{QStringLiteral("edtQTCYRY"), QStringLiteral("王五\t")}}, "王五在场"},
    };
    // A fresh Fields and filler per row, so no row sees another's values.
    for (const Case &c : cases) {
        Fields fields{c.fields};
        // The filler holds the kind's template rules and the lookups from fields, which lives
        // until the end of this iteration.
        const TemplateFiller filler(c.kind().templates, fields.values());
        EXPECT_EQ(filler.question(QString::fromUtf8(c.line)), QString::fromUtf8(c.expected))
            << kindName(c).toStdString() << ": " << c.line;
        // For the inquiry and statement, the double-clicked question and the whole template fill
        // alike on every row here; the data-only kind and the inspection below are where the two
        // paths part.
        EXPECT_EQ(filler.wholeQuestion(QString::fromUtf8(c.line)), QString::fromUtf8(c.expected));
    }
}

TEST(TemplateFill, SuggestedAnswersOfBothKinds)
{
    // Only edtXM, so a piece that also needs #CYM has nothing to fill it with.
    const QHash<QString, QString> name{{QStringLiteral("edtXM"), QStringLiteral("张三")}};
    const QHash<QString, QString> both{{QStringLiteral("edtXM"), QStringLiteral("张三")},
                                       {QStringLiteral("edtCYM"), QStringLiteral("张小三")}};
    // With a "，" in the answer the text is cut into pieces, pieces whose placeholders give nothing
    // are left out and the kept ones end in 。, so 我叫#XM，曾用名#CYM with only edtXM gives 我叫张三。; when
    // every piece drops the text after 答： comes back as typed; without "，" it is filled whole and
    // no full stop is added, as 在#THDD gives 在询问室. In the statement, 文号#CSWH alone is left out
    // while 文号#CSWH#XM is kept with both filled.
    const Case cases[] = {
        {inquiry, "答：我叫#XM，曾用名#CYM", name, "我叫张三。"},
        {statement, "答：我叫#XM，曾用名#CYM", both, "我叫张三，曾用名张小三。"},
        {inquiry, "答：我叫#XM，曾用名#CYM", {}, "我叫#XM，曾用名#CYM"},
        // A piece with two filled placeholders is written once.
        {inquiry, "答：#XM#CYM，好", both, "张三张小三，好。"},
        {statement, "答：在#THDD，是的", {{QStringLiteral("edtTHDD"), QStringLiteral("询问室")}}, "是的。"},
        {inquiry, "答：在#THDD", {{QStringLiteral("edtTHDD"), QStringLiteral("询问室")}}, "在询问室"},
        {inquiry, "答：#DWQC的，#XM", name, "张三。"},
        {statement, "答：", {}, ""},
        {statement, "答：，", {}, ""},
        {inquiry, "答：。", {}, ""},
        // Only the leading marker goes: "答" inside an answer stays.
        {inquiry, "答：回答完毕", {}, "回答完毕"},
        {statement, "答:是的", {}, "是的"},
        {statement, "  答：好", {}, "好"},
        // Pieces: the year of birth is each kind's own; the month is written out.
        {inquiry, "答：#CSN出生，是", {}, "1980年5月3日出生，是。"},
        {statement, "答：#CSN出生，是", {}, "1980出生，是。"},
        {statement, "答：#CSNY生，是", {}, "1980年5月生，是。"},
        {statement, "答：生于#CSNY", {}, "生于1980.5"},
        {inquiry, "答：#YB", {{QStringLiteral("edtYB"), QStringLiteral("210000")}}, "#YB"},
        {statement, "答：#XM，邮编#YB，文号#CSWH", {{QStringLiteral("edtXM"), QStringLiteral("张三")}, {QStringLiteral("edtCSWH"), QStringLiteral("1号")}},
         "张三。"},
        {statement, "答：#XM，文号#CSWH#XM", {{QStringLiteral("edtXM"), QStringLiteral("张三")}, {QStringLiteral("edtCSWH"), QStringLiteral("1号")}},
         "张三，文号1号张三。"},
        // A name holding "#" is not read as a placeholder.
        {inquiry, "答：我叫#XM，在#THDD", {{QStringLiteral("edtXM"), QStringLiteral("#THDD")}, {QStringLiteral("edtTHDD"), QStringLiteral("询问室")}},
         "我叫#THDD。"},
    };
    // suggestion alone is checked here: the answer lines go only through that path.
    for (const Case &c : cases) {
        Fields fields{c.fields};
        const TemplateFiller filler(c.kind().templates, fields.values());
        EXPECT_EQ(filler.suggestion(QString::fromUtf8(c.line)), QString::fromUtf8(c.expected))
            << kindName(c).toStdString() << ": " << c.line;
    }
}

TEST(TemplateFill, PersonSentence)
{
    // No text fields at all: the person sentence still carries the birth date, and 我叫 stays with
    // nothing after it.
    Fields empty;
    const TemplateFiller bare(InquiryKind().templates, empty.values());
    // The question form pads month and day, 05 and 03, and ends without a full stop.
    EXPECT_EQ(bare.resumeQuestion(), QStringLiteral("我叫，1980年05月03日出生"));
    // The answer form writes 5月3日 unpadded and closes with 。.
    EXPECT_EQ(bare.suggestion(QStringLiteral("答：#GRJL")), QStringLiteral("我叫，1980年5月3日出生。"));
    // A question line holding #GRJL is answered with the person sentence in the inquiry.
    EXPECT_TRUE(bare.answersWithResume(QStringLiteral("问：请介绍你的基本情况#GRJL")));

    // Every field of the sentence set; mDW and mJTZZ hold line breaks to show how each form treats
    // them.
    Fields person{{{QStringLiteral("edtXM"), QStringLiteral("张三")},
                   {QStringLiteral("edtCYM"), QStringLiteral("张小三")},
                   {QStringLiteral("cmbXB"), QStringLiteral("男")},
                   {QStringLiteral("cmbHYZK"), QStringLiteral("已婚")},
                   {QStringLiteral("cmbJKZK"), QStringLiteral("健康")},
                   {QStringLiteral("cmbMZ"), QStringLiteral("汉族")},
                   {QStringLiteral("cmbXL"), QStringLiteral("大学")},
                   {QStringLiteral("edtJG"), QStringLiteral("江苏南京")},
                   {QStringLiteral("cmbZZMM"), QStringLiteral("群众")},
                   {QStringLiteral("edtSFZH"), QStringLiteral("320102198005030011")},
                   {QStringLiteral("mDW"), QStringLiteral("某化工\n有限公司")},
                   {QStringLiteral("mZW"), QStringLiteral("安全员")},
                   {QStringLiteral("mJTZZ"), QStringLiteral("南京市\r\n玄武区")},
                   {QStringLiteral("mLXFS"), QStringLiteral("13900000000")}}};
    // The statement kind, whose person sentence differs from the inquiry's in order and content.
    const TemplateFiller filler(StatementKind().templates, person.values());
    // The question lists marital and health status, leaves out political status, writes 身份证号 with
    // no colon, and joins the multi-line unit and address onto one line, so 南京市\r\n玄武区 becomes
    // 南京市玄武区.
    EXPECT_EQ(filler.resumeQuestion(),
              QStringLiteral("我叫张三，曾用名张小三，男，1980年05月03日出生，已婚，健康，汉族，大学文化程度，江苏南京人，身份证号"
                             "320102198005030011，工作单位某化工有限公司，担任安全员，家住南京市玄武区，联系方式13900000000"));
    // The answer: political status, "身份证号：", the address as typed and the post again.
    EXPECT_EQ(filler.suggestion(QStringLiteral("答：#GRJL")),
              QStringLiteral("我叫张三，曾用名张小三，男，1980年5月3日出生，汉族，大学文化程度，江苏南京人，群众，身份证号："
                             "320102198005030011，工作单位某化工有限公司，担任安全员，家住南京市\r\n玄武区，联系方式13900000000，"
                             "安全员。"));
    // Changed after the filler was built; the live lookup picks it up, and with 无 as the post the
    // answer ends at the contact with no post repeated after it.
    person.text[QStringLiteral("mZW")] = QStringLiteral("无");
    EXPECT_TRUE(filler.resumeAnswer().endsWith(QStringLiteral("担任无，家住南京市\r\n玄武区，联系方式13900000000。")));
    // A dropped piece never brings the sentence.
    EXPECT_EQ(filler.suggestion(QStringLiteral("答：#GRJL，是的")), QStringLiteral("是的。"));
}

TEST(TemplateFill, SuggestionsFollowTheirQuestion)
{
    // Only edtXM is set, which is all the answers under the first question need.
    Fields fields{{{QStringLiteral("edtXM"), QStringLiteral("张三")}}};
    const TemplateFiller filler(StatementKind().templates, fields.values());
    const QStringList lines = {QStringLiteral("问：你叫什么？"),  QStringLiteral("答：#XM"),
                               QStringLiteral("答：我叫#XM。"),    QStringLiteral("问：住哪？"),
                               QStringLiteral(" 问：你叫什么？ "), QStringLiteral("答：不说。"),
                               QStringLiteral("问：重复"),        QStringLiteral("问：重复"),
                               QStringLiteral("答：甲")};
    // The answer lines after each line equal to the question are collected, the padded  问：你叫什么？
    // counting as equal once trimmed, up to the next 问 line; each is filled like suggestion, so
    // 答：#XM gives 张三 and both runs under the question are joined.
    EXPECT_EQ(filler.suggestions(lines, QStringLiteral("问：你叫什么？")),
              (QStringList{QStringLiteral("张三"), QStringLiteral("我叫张三。"), QStringLiteral("不说。")}));
    // Present among the lines, but the next line is a question, so no answer follows it.
    EXPECT_TRUE(filler.suggestions(lines, QStringLiteral("问：住哪？")).isEmpty());
    // A question that matches no line yields an empty list.
    EXPECT_TRUE(filler.suggestions(lines, QStringLiteral("问：不在模板里")).isEmpty());
    // The second of two equal lines ends the first run and is not compared itself.
    EXPECT_TRUE(filler.suggestions(lines, QStringLiteral("问：重复")).isEmpty());
    // An empty line list yields an empty list whatever the question.
    EXPECT_TRUE(filler.suggestions({}, QStringLiteral("问：你叫什么？")).isEmpty());
}

TEST(TemplateFill, KeywordAnswers)
{
    // The answer comes from a word in the question: 回避 gives 是。 and 隐患 gives 有。.
    EXPECT_EQ(KeywordAnswer(QStringLiteral("问：你是否申请回避？")), QStringLiteral("是。"));
    EXPECT_EQ(KeywordAnswer(QStringLiteral("问：是否有隐患？")), QStringLiteral("有。"));
    // With both 是否属实 and 明白 in the question, 明白。 is expected.
    EXPECT_EQ(KeywordAnswer(QStringLiteral("问：是否属实？你明白吗？")), QStringLiteral("明白。"));
    EXPECT_EQ(KeywordAnswer(QStringLiteral("问：为什么？")), QStringLiteral("不知道。"));
    EXPECT_EQ(KeywordAnswer(QStringLiteral("问：你还有补充吗")), QStringLiteral("没有。"));
    // A question with none of the known words gets a null QString.
    EXPECT_EQ(KeywordAnswer(QStringLiteral("问：姓名？")), QString());
}

// A kind described by data alone: its own placeholders, answers filled whole, no person
// sentence, and a question set different from the whole-template one.
TEST(TemplateFill, AKindOfItsOwn)
{
    // Rules built by hand: each placeholder maps to a value source, here a field or the unit name.
    TemplateRules rules;
    rules.question = {{QStringLiteral("#DSR_XM"), PlaceholderValue::field(QStringLiteral("edtDSR"))},
                      {QStringLiteral("#DSR"), PlaceholderValue::field(QStringLiteral("edtDSR2"))}};
    // The whole-template set is the question set plus #DW, so only the double-clicked question
    // leaves #DW as typed.
    rules.wholeQuestion = rules.question;
    rules.wholeQuestion << Placeholder{QStringLiteral("#DW"), PlaceholderValue::unitName()};
    // Answers use the whole-template set and no pieces, so an empty value is written in place
    // rather than dropping its part.
    rules.wholeAnswer = rules.wholeQuestion;
    Fields fields{{{QStringLiteral("edtDSR2"), QStringLiteral("第三人")}}};
    const TemplateFiller filler(rules, fields.values());
    // #DSR_XM gives the empty edtDSR, not 第三人_XM, so the listed #DSR_XM is matched whole before
    // #DSR; #GRJL has no rule here and stays.
    EXPECT_EQ(filler.question(QStringLiteral("#DSR_XM/#DSR/#DW/#GRJL")), QStringLiteral("/第三人/#DW/#GRJL"));
    // #DWMC is not in the rules, so #DW matches its start and MC is left after the unit name.
    EXPECT_EQ(filler.wholeQuestion(QStringLiteral("#DSR/#DWMC")), QStringLiteral("第三人/XX市应急管理局MC"));
    // No person-sentence marker is set in these rules, so #GRJL answers nothing.
    EXPECT_FALSE(filler.answersWithResume(QStringLiteral("问：#GRJL")));
    // Not cut at "，": an empty value is put in place and nothing is left out.
    EXPECT_EQ(filler.suggestion(QStringLiteral("答：#DSR_XM到场，#DSR，#TZR_XM")), QStringLiteral("到场，第三人，#TZR_XM"));
    // With no person sentence, #GRJL in an answer stays as typed and resumeAnswer gives an empty
    // string.
    EXPECT_EQ(filler.suggestion(QStringLiteral("答：#GRJL")), QStringLiteral("#GRJL"));
    EXPECT_EQ(filler.resumeAnswer(), QString());
}

// The inspection, survey and hearing records, each with its own placeholders on each
// path: a double-clicked question, the whole template and a suggested answer.
TEST(TemplateFill, InspectionSurveyAndHearing)
{
    // Which filler method a row goes through: question, wholeQuestion or suggestion.
    enum Path { Question, Whole, Answer };
    struct PathCase
    {
        const KindDescription &(*kind)();
        Path path;
        const char *line;
        QHash<QString, QString> fields;
        const char *expected;
    };
    // Builds a field hash from ASCII names and UTF-8 values, keeping the rows short.
    const auto f = [](std::initializer_list<std::pair<const char *, const char *>> values) {
        QHash<QString, QString> fields;
        for (const auto &[name, value] : values)
            fields.insert(QLatin1String(name), QString::fromUtf8(value));
        return fields;
    };
    // Lambdas without captures convert to the function-pointer type of PathCase::kind.
    const auto inspection = [] () -> const KindDescription & { return InspectionKind(); };
    const auto survey = [] () -> const KindDescription & { return SurveyKind(); };
    const auto hearing = [] () -> const KindDescription & { return HearingKind(); };
    // The inspected unit's fields, which fill #DWMC and #DWDZ in the inspection.
    const QHash<QString, QString> unit = f({{"edtDWMC", "甲化工"}, {"edtDWDZ", "某路1号"}});
    // Field lookup is case-sensitive, so the upper-case names in the #DLR row are the exact names
    // the hearing asks for; the hearing keeps the double space in 甲厂  经理 as typed, and the
    // inspection reads #GZDW from mGZDW, not mDW.
    const PathCase cases[] = {
        // Inspection: a double-clicked question leaves "#DW" as typed; "#DWMC" and "#DWDZ"
        // are the inspected unit beside it.
        {inspection, Question, "#DW|#DWQC|#DWJC|#DWMC|#DWDZ", unit, "#DW|XX市应急管理局|XX应急局|甲化工|某路1号"},
        {inspection, Whole, "#DW|#DWQC|#DWMC|#DWDZ", unit, "XX市应急管理局|XX市应急管理局|甲化工|某路1号"},
        {inspection, Answer, "答：#DW检查#DWMC", unit, "XX市应急管理局检查甲化工"},
        {inspection, Question, "#GTHR_XM", f({{"edtTHR", "张三"}, {"edtTHR1", "李四"}}), "张三、李四"},
        {inspection, Whole, "#GTHR_XM", f({{"edtTHR1", "李四"}}), "李四"},
        {inspection, Question, "#JCWH#BLMC#QTCYRY#YB", f({{"edtJCWH", "1号"}, {"edtBLMC", "记录"}, {"edtQTCYRY", "王五"}, {"edtYB", "210000"}}),
         "1号记录王五210000"},
        {inspection, Answer, "答：#YB", f({{"edtYB", "210000"}}), "210000"},
        {inspection, Question, "#GZDW|#ZW", f({{"mGZDW", "某厂"}, {"mDW", "别处"}, {"mZW", "厂长"}}), "某厂|厂长"},
        {inspection, Question, "#CSRQ|#CSNY|#CSN", {}, "1980年5月3日|1980.5|1980"},
        {inspection, Answer, "答：#CSN出生，#CSNY", {}, "1980年5月3日出生，1980年5月。"},
        {inspection, Answer, "答：姓名#XM，年龄#NL岁", f({{"edtXM", "张三"}}), "姓名张三。"},
        {inspection, Answer, "答：我叫#XM", {}, "我叫"},
        {inspection, Answer, "答：#XM（#CYM）", f({{"edtXM", "张三"}, {"edtCYM", "李四"}}), "张三（李四）"},
        {inspection, Answer, "答：#XM（#CYM），好", f({{"edtXM", "张三"}, {"edtCYM", "李四"}}), "张三（李四），好。"},
        {inspection, Answer, "答：我是#DWMC的#ZW，#XM", f({{"edtDWMC", "甲化工"}, {"mZW", "厂长"}}), "我是甲化工的厂长。"},
        // A value holding a placeholder's name stays as typed.
        {inspection, Whole, "#DWMC#XM", f({{"edtDWMC", "#XM公司"}, {"edtXM", "张三"}}), "#XM公司张三"},
        {inspection, Answer, "答:是", {}, "是"},
        {inspection, Answer, "答：我回答了", {}, "我回答了"},
        // Survey: "#DW" is filled in answers only; "#DWMC" is no placeholder of its own.
        {survey, Question, "#DW|#DWQC|#DWMC", {}, "#DW|XX市应急管理局|#DWMC"},
        {survey, Whole, "#DW|#DWJC", {}, "#DW|XX应急局"},
        {survey, Answer, "答：#DW|#DWMC|#DWQC", {}, "XX市应急管理局|XX市应急管理局MC|XX市应急管理局"},
        {survey, Answer, "答：#DSR_XM到场", {}, "到场"},
        {survey, Answer, "答：#BYQR_XM，#XM，#GRJL", f({{"edtBYQR", "王五"}}), "王五，#XM，#GRJL"},
        {survey, Question, "#KYR_XM/#KYR_ZJHM/#KYR_DWZW/#KYR1_XM/#JLR_ZJHM/#DSR1_LXFS/#DSR_DWZW/#BYQR_DWZW/#THDD/#BLMC",
         f({{"edtKYR", "张三"}, {"edtKYR_ZJHM", "Z1"}, {"edtKYR_DWZW", "一科 科员"}, {"edtKYR1", "李四"}, {"edtJLR_ZJHM", "Z3"},
            {"edtDSR1_LXFS", "139"}, {"edtDSR_DWZW", "甲厂"}, {"edtBYQR_DWZW", "乙厂"}, {"edtTHDD", "仓库"}, {"edtBLMC", "勘验"}}),
         "张三/Z1/一科 科员/李四/Z3/139/甲厂/乙厂/仓库/勘验"},
        {survey, Question, "#XM#GTHR_XM#GRJL", f({{"edtXM", "x"}}), "#XM#GTHR_XM#GRJL"},
        // Hearing: questions fill every header and party field; answers only the unit, the
        // investigators and the record name.
        {hearing, Question, "#AJMC/#BLMC/#TZJG/#ZCR/#TZY/#SJY/#DSR/#QTRY",
         f({{"edtAJMC", "甲案"}, {"edtBLMC", "听证"}, {"edtTZJG", "应急局"}, {"edtZCR", "赵"}, {"edtTZY", "钱"}, {"edtSJY", "孙"},
            {"edtDSR", "第三人"}, {"edtQTRY", "其他"}}),
         "甲案/听证/应急局/赵/钱/孙/第三人/其他"},
        {hearing, Whole, "#TZR_XM/#TZR_XB/#TZR_NL/#TZR_DWZW/#TZR1_DW/#TZR1_XM/#TZR1_ZW/#TZR1_XB/#TZR1_NL",
         f({{"edtTZR", "张三"}, {"cmbTZR_XB", "男"}, {"edtTZR_NL", "40"}, {"edtTZR_DWZW", "甲厂  经理"}, {"edtTZR1_DW", "乙厂"},
            {"edtTZR1", "李四"}, {"edtTZR1_ZW", "厂长"}, {"cmbTZR1_XB", "女"}, {"edtTZR1_NL", "50"}}),
         "张三/男/40/甲厂  经理/乙厂/李四/厂长/女/50"},
        {hearing, Question, "#DLR_XM/#DLR_XB/#DLR_NL/#DLR_DWZW/#DLR1_XM/#DLR1_XB/#DLR1_NL/#DLR1_DWZW",
         f({{"edtDLR", "甲"}, {"cmbDLR_XB", "男"}, {"EDTDLR_NL", "30"}, {"edtDLR_DWZW", "律所"}, {"EDTDLR1", "乙"},
            {"CMBDLR1_XB", "女"}, {"edtDLR1_NL", "31"}, {"EDTDLR1_DWZW", "事务所"}}),
         "甲/男/30/律所/乙/女/31/事务所"},
        {hearing, Question, "#DCRY_XM/#DCRY_ZJHM/#DCRY_DWZW/#DCRY1_XM/#DW/#DWMC",
         f({{"edtDCRY", "张三"}, {"edtDCRY_ZJHM", "Z1"}, {"edtDCRY_DWZW", "一科科员"}, {"edtDCRY1", "李四"}}),
         "张三/Z1/一科科员/李四/#DW/#DWMC"},
        {hearing, Answer, "答：#DCRY_XM，#TZR_XM", f({{"edtDCRY", "张三"}, {"edtTZR", "王五"}}), "张三，#TZR_XM"},
        {hearing, Answer, "答：#DW#DWMC#DCRY1_DWZW#DCRY_ZJHM#BLMC#AJMC", f({{"edtDCRY1_DWZW", "二科"}, {"edtBLMC", "听证"}}),
         "XX市应急管理局XX市应急管理局MC二科听证#AJMC"},
        {hearing, Answer, "答：，", {}, ""},
    };
    // Every row builds its own filler and takes its path's method, so one table covers the three
    // paths of the three kinds.
    for (const PathCase &c : cases) {
        Fields fields{c.fields};
        const TemplateFiller filler(c.kind().templates, fields.values());
        const QString line = QString::fromUtf8(c.line);
        const QString filled = c.path == Question ? filler.question(line)
                               : c.path == Whole  ? filler.wholeQuestion(line)
                                                  : filler.suggestion(line);
        EXPECT_EQ(filled, QString::fromUtf8(c.expected)) << c.kind().kindName.toStdString() << ": " << c.line;
    }

    // The inspection's "#GRJL" answers with the representative's sentence, his employer
    // being the inspected unit's field; the survey and hearing know no such marker.
    Fields person{f({{"edtXM", "张三"}, {"mGZDW", "甲化工"}})};
    // Only edtXM and mGZDW are set, so the sentence holds the name, the shared birth date and the
    // employer, and nothing else.
    const TemplateFiller filler(InspectionKind().templates, person.values());
    EXPECT_TRUE(filler.answersWithResume(QStringLiteral("问：基本情况#GRJL")));
    EXPECT_EQ(filler.suggestion(QStringLiteral("答：#GRJL")), QStringLiteral("我叫张三，1980年5月3日出生，工作单位甲化工。"));
    // The same fields, but the survey and hearing rules give no answer for a #GRJL question.
    for (const KindDescription *kind : {&SurveyKind(), &HearingKind()})
        EXPECT_FALSE(TemplateFiller(kind->templates, person.values()).answersWithResume(QStringLiteral("问：#GRJL")));
}
