/*
 * Checks TJSONTokener, which builds one JSON object from name and value pairs given through Add:
 * members keep their order, duplicates are kept, no spaces are written, and the output parses back
 * with QJsonDocument.
 */
#include "core/jsontokener.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace bilu;

TEST(JsonTokener, WritesMembersInOrderCompactly)
{
    using Members = std::vector<std::pair<QString, QString>>;
    const struct { Members members; QString text; } cases[] = {
        {{}, "{}"},
        {{{"BLBH", "1"}, {"BLMC", ""}}, R"({"BLBH":"1","BLMC":""})"},
        {{{"", ""}}, R"({"":""})"},
        {{{"XM", "张三"}, {"XM", "李四"}}, R"({"XM":"张三","XM":"李四"})"},
        {{{"b", "2"}, {"a", "1"}}, R"({"b":"2","a":"1"})"},
        {{{"k", "a\"b\\c/d"}}, R"({"k":"a\"b\\c/d"})"},
        {{{"k", "1\b2\f3\n4\r5\t6"}}, R"({"k":"1\b2\f3\n4\r5\t6"})"},
        {{{"k", QString(QChar(0)) + QChar(0x1F) + QChar(0x7F) + QChar(0x20)}}, "{\"k\":\"\\u0000\\u001f\x7f \"}"},
        {{{"问\n", "答：\"是\""}}, R"({"问\n":"答：\"是\""})"},
    };
    for (const auto &c : cases) {
        TJSONTokener writer;
        for (const auto &[name, value] : c.members)
            writer.Add(name, value);
        EXPECT_EQ(writer.ToString(), c.text);
    }
}

TEST(JsonTokener, OutputParsesBackToTheValues)
{
    // Mixes line breaks, a tab, quotes, a backslash and the control character 0x01 so that each
    // escaping path is parsed back.
    const QString value = QStringLiteral("第一行\r\n第二行\t\"引号\" \\ 反斜杠 \x01 end");
    TJSONTokener writer;
    writer.Add(QStringLiteral("thnr"), value);
    writer.Add(QStringLiteral("BLBH"), QStringLiteral("20240310001"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(writer.ToString().toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(doc.object().value("thnr").toString(), value);
    EXPECT_EQ(doc.object().value("BLBH").toString(), "20240310001");
}
