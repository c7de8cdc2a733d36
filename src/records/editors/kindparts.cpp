/*
 * Builds the declarative descriptions that record editors and record lists are configured from:
 * record kinds, form fields, officer blocks, remember rules, template placeholder sets, export
 * buttons and list views. Small factories fill one value and return it by value, and wrappers such
 * as hidden, withNewRecordText and noLineBreaks take a copy and return it changed, so calls can be
 * nested. Object names like edt<prefix>_ZJHM are built from strings in several places, and must
 * match across officerFields, officer, officerMemory and officerPlaceholders. personCatalogue is
 * the single source of person fields, and personFields picks from it by object name. The only
 * state is the file's const tables; caseInterview, clocklessRecord and addOfficers change the
 * KindDescription they are passed.
 */
#include "records/editors/kindparts.h"

#include "recording/recordingkind.h"

#include <QHash>

namespace bilu::kindparts {

using Control = FieldDescription::Control;

// Fills only the identity, caption and number prefix; the caption is the kind name followed by
// fixed instructions, and every other member keeps its default for the caller to set.
KindDescription kindOf(const QString &table, const QString &kindName, const PerEdition<QString> &numberPrefix)
{
    KindDescription k;
    // Chained assignment: table gets the string first, and key then gets the same value.
    k.key = k.table = table;
    k.kindName = kindName;
    k.caption = kindName + QStringLiteral("制作--一回车'问',二回车'答',也可按F1'问',F2'答',F5全屏编辑.");
    k.numberPrefix = numberPrefix;
    return k;
}

void caseInterview(KindDescription &kind, KindDescription::IdNumberCheck idNumberCheck)
{
    // Each entry pairs an object name with a label and a flag; the name entry is the only one
    // whose flag is false.
    kind.required = {{QStringLiteral("edtAJMC"), QStringLiteral("案件名称"), true},
                     {QStringLiteral("edtBLMC"), QStringLiteral("笔录名称"), true},
                     {QStringLiteral("edtXM"), QStringLiteral("姓名"), false}};
    kind.idNumberCheck = idNumberCheck;
    kind.sexObjectName = QStringLiteral("cmbXB");
    kind.emptyContentWord = QStringLiteral("询问内容");
    kind.hasPerson = true;
    // The person block's object names (edtSFZH, dtCSRQ, edtNL) are the ones personCatalogue gives
    // its fields.
    kind.person = personRegister();
    // The dictionary here is the one placeField lists from, and the rules remember the field named
    // edtTHDD, the object name placeField uses.
    kind.remember = officerAndPlaceMemory(QStringLiteral("FB THDD-2020"), QStringLiteral("谈话地点"));
}

// Turns a kind into one without a clock whose content word, viewer spacing and recording are the
// caller's.
void clocklessRecord(KindDescription &kind, const QString &contentWord, int viewerBlankLines,
                     const RecordingKind &recording)
{
    kind.showClock = false;
    kind.encipherButtonShowsState = true;
    kind.emptyContentWord = contentWord;
    kind.viewerBlankLines = viewerBlankLines;
    // Only the address is kept, so the RecordingKind must outlive every copy of this description.
    kind.recording = &recording;
    kind.recordingOutlivesEditor = true;
}

// The base text field: name, label, column and a per-edition byte limit; the control keeps its
// default.
FieldDescription edit(const QString &name, const QString &label, const QString &column, PerEdition<int> limit)
{
    FieldDescription f;
    f.objectName = name;
    f.label = label;
    f.column = column;
    f.maxBytes = limit;
    return f;
}

FieldDescription list(const QString &name, const QString &label, const QString &column, PerEdition<int> limit,
               const QString &dictionary, const QString &section, PerEdition<QString> preselect)
{
    // Starts from a plain edit and keeps its limit, then switches it to an editable list.
    FieldDescription f = edit(name, label, column, limit);
    f.control = Control::EditableList;
    // The dictionary source comes first and the user-list section second, matching the braced
    // order of the list member.
    f.list = {ListSource::dictionary(dictionary), ListSource::userLists(section)};
    f.preselect = std::move(preselect);
    return f;
}

// No byte limit is set; the value is loaded only in edit mode, and the time part lives in a second
// object named by timeName.
FieldDescription dateTime(const QString &name, const QString &timeName, const QString &label, const QString &suffix,
                   const QString &column)
{
    FieldDescription f;
    f.objectName = name;
    f.timeObjectName = timeName;
    f.label = label;
    f.suffix = suffix;
    f.column = column;
    f.control = Control::DateTime;
    f.load = FieldDescription::Load::EditOnly;
    return f;
}

// Takes the field by value, so it can wrap a factory call directly, as in hidden(edit(...)).
FieldDescription hidden(FieldDescription field)
{
    field.hidden = true;
    return field;
}

FieldDescription withNewRecordText(FieldDescription field, const QString &text)
{
    field.newRecordText = text;
    return field;
}

// The columns THKSSJ and THJSSJ are the two names sameNamedFields gives the DateTime form, so
// exports treat them as date-times.
QList<FieldDescription> conversationTimes(const QString &startSuffix, const QString &endSuffix,
                                          const QString &startTimeName, const QString &endTimeName)
{
    return {dateTime(QStringLiteral("dtKSSJ"), startTimeName, QStringLiteral("开始时间:"), startSuffix, QStringLiteral("THKSSJ")),
            dateTime(QStringLiteral("dtJSSJ"), endTimeName, QStringLiteral("结束时间:"), endSuffix, QStringLiteral("THJSSJ"))};
}

QList<FieldDescription> conversationTimes(const QString &word)
{
    // Wraps the word in full-width parentheses: word "询问" gives the suffixes "（询问开始时间）" and
    // "（询问结束时间）", with fixed time object names.
    return conversationTimes(QStringLiteral("（%1开始时间）").arg(word), QStringLiteral("（%1结束时间）").arg(word),
                             QStringLiteral("dtkssjfz"), QStringLiteral("dtjssjfz"));
}

FieldDescription placeField(const QString &label, PerEdition<FieldDescription::Initial> initial, const QString &section)
{
    // Fixed object name edtTHDD, column THDD and limit 64; no preselect is passed, so the list
    // keeps its default.
    FieldDescription f = list(QStringLiteral("edtTHDD"), label, QStringLiteral("THDD"), 64, QStringLiteral("FB THDD-2020"), section);
    f.initial = initial;
    return f;
}

FieldDescription categoryList(const QString &kindName, FieldDescription::Update update)
{
    // Hidden, unlabelled and limited to 64, with the kind name preselected. It is never loaded
    // from a record; on insert the kind name is written, and updates follow the caller's rule.
    FieldDescription f = hidden(edit(QStringLiteral("cmbBLLB"), QString(), QStringLiteral("BLLB"), 64));
    f.control = Control::EditableList;
    f.list = {ListSource::dictionary(QStringLiteral("FB BLLB-2020")), ListSource::templateIndex(QStringLiteral("笔录类别"))};
    f.preselect = kindName;
    f.load = FieldDescription::Load::Never;
    f.insert = FieldDescription::Insert::KindName;
    f.update = update;
    return f;
}

FieldDescription officerName(const QString &name, const QString &label, const QString &column, const QString &button,
                             const QString &section, const PerEdition<QString> &hint)
{
    FieldDescription f = edit(name, label, column, 64);
    // These pairs hold one value per edition: the first edition gets a plain edit with the picker
    // button, and the second gets an editable list with no button.
    f.control = {Control::Edit, Control::EditableList};
    f.list = {ListSource::form(), ListSource::userLists(section)};
    f.button = {button, QString()};
    f.buttonHint = QStringLiteral("选择人员");
    f.hint = hint;
    return f;
}

FieldDescription officerNumber(const QString &name)
{
    // Hidden and without a label or column, so the number never reaches a record column. The
    // present pair keeps it in the first edition only.
    FieldDescription f = hidden(edit(name, QString(), QString(), 64));
    f.present = {true, false};
    return f;
}

namespace {

// Shared section name, so officer names chosen from user lists and those saved by officerMemory
// use the same list.
const QString OfficerNames = QStringLiteral("人员");

// Four fields per officer: the name (its column is the bare prefix), certificate number, unit and
// post, with limits 64, 64, 100 and 100 bytes.
QList<FieldDescription> officerFields(const QString &prefix, const QString &label, const QString &button,
                               const PerEdition<QString> &hint)
{
    return {officerName(QStringLiteral("edt") + prefix, label, prefix, button, OfficerNames, hint),
            edit(QStringLiteral("edt%1_ZJHM").arg(prefix), QStringLiteral("证件号码:"), prefix + QStringLiteral("_ZJHM"), 64),
            edit(QStringLiteral("edt%1_DW").arg(prefix), QStringLiteral("单    位:"), prefix + QStringLiteral("_DW"), 100),
            edit(QStringLiteral("edt%1_ZW").arg(prefix), QStringLiteral("职    务:"), prefix + QStringLiteral("_ZW"), 100)};
}

// Links each detail field to a register column and a label; the two trailing empty values mean no
// second column and no joiner.
OfficerDescription officer(const QString &prefix)
{
    OfficerDescription o;
    o.nameObjectName = QStringLiteral("edt") + prefix;
    o.numberObjectName = QStringLiteral("edt%1_BH").arg(prefix);
    o.details = {{QStringLiteral("edt%1_ZJHM").arg(prefix), QStringLiteral("zjhm"), QStringLiteral("执法证号"), {}, {}},
                 {QStringLiteral("edt%1_DW").arg(prefix), QStringLiteral("bmmc"), QStringLiteral("单位"), {}, {}},
                 {QStringLiteral("edt%1_ZW").arg(prefix), QStringLiteral("zw"), QStringLiteral("职务"), {}, {}}};
    return o;
}

// Order matters: addOfficers treats the last prefix as the recorder and uses the same index into
// its button array, and officerPlaceholders pairs the first two.
const QStringList OfficerPrefixes = {QStringLiteral("THR"), QStringLiteral("THR1"), QStringLiteral("JLR")};

FieldDescription noLineBreaks(FieldDescription f)
{
    f.text = FieldDescription::Text::TrimNoLineBreaks;
    return f;
}

// Every person field, with input limits as large as its column.
QList<FieldDescription> personCatalogue()
{
    // 160 bytes, as large as its column, and it carries the person picker button.
    FieldDescription xm = edit(QStringLiteral("edtXM"), QStringLiteral("姓    名:"), QStringLiteral("thdx_xm"), 160);
    xm.button = QStringLiteral("btnRY");
    xm.buttonHint = QStringLiteral("选择人员");
    // Built as a dictionary list with an empty section, then turned into a fixed list. Only the
    // standalone source is replaced by the form's own three items; the other edition keeps the
    // dictionary.
    FieldDescription xb = list(QStringLiteral("cmbXB"), QStringLiteral("性    别:"), QStringLiteral("thdx_xb"), 20,
                        QStringLiteral("GB/T 2261.1-2003"), QString());
    xb.control = Control::FixedList;
    xb.list.standalone = ListSource::form();
    xb.formItems = {QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("其他")};
    // Built by hand because a date control needs no byte limit.
    FieldDescription csrq;
    csrq.objectName = QStringLiteral("dtCSRQ");
    csrq.label = QStringLiteral("出生日期:");
    csrq.column = QStringLiteral("thdx_csrq");
    csrq.control = Control::Date;
    FieldDescription hyzk = list(QStringLiteral("cmbHYZK"), QStringLiteral("婚姻状况:"), QStringLiteral("thdx_hyzk"), 160,
                          QStringLiteral("GB/T 2261.2-2003"), QStringLiteral("婚姻状况代码"));
    hyzk.formItems = {QStringLiteral("未婚"), QStringLiteral("已婚(有配偶)"), QStringLiteral("丧偶"), QStringLiteral("离婚")};
    FieldDescription jkzk = list(QStringLiteral("cmbJKZK"), QStringLiteral("健康状况:"), QStringLiteral("thdx_jkzk"), 160,
                          QStringLiteral("GB/T 2261.3-2003"), QStringLiteral("健康状况代码"));
    jkzk.formItems = {QStringLiteral("健康"), QStringLiteral("一般"), QStringLiteral("较差"),
                      QStringLiteral("有严重疾病"), QStringLiteral("慢性疾病"), QStringLiteral("身体伤残")};
    // This order is only the catalogue's; personFields copies fields in whatever order its caller
    // gives. The person type is preselected in both editions, while education, ethnicity and
    // political status preselect only in the second.
    return {
        list(QStringLiteral("cmbRYLX"), QStringLiteral("人员类型:"), QStringLiteral("RYLX"), 64,
             QStringLiteral("FB RYLX-2020"), QStringLiteral("人员类型"), QStringLiteral("当事人")),
        xm,
        edit(QStringLiteral("edtCYM"), QStringLiteral("曾 用 名:"), QStringLiteral("thdx_cym"), 160),
        xb,
        csrq,
        list(QStringLiteral("cmbXL"), QStringLiteral("文化程度:"), QStringLiteral("thdx_xl"), 100,
             QStringLiteral("GB/T 4658-2006"), QStringLiteral("学历代码"), {QString(), QStringLiteral("专科")}),
        edit(QStringLiteral("edtNL"), QStringLiteral("年    龄:"), QStringLiteral("thdx_nl"), 40),
        list(QStringLiteral("cmbMZ"), QStringLiteral("民    族:"), QStringLiteral("thdx_mz"), 160,
             QStringLiteral("GB/T 3304-1991"), QStringLiteral("民族代码"), {QString(), QStringLiteral("汉族")}),
        list(QStringLiteral("cmbZZMM"), QStringLiteral("政治面貌:"), QStringLiteral("thdx_zzmm"), 160,
             QStringLiteral("GB/T 4762-1984"), QStringLiteral("政治面貌代码"), {QString(), QStringLiteral("中共党员")}),
        edit(QStringLiteral("edtJG"), QStringLiteral("籍    贯:"), QStringLiteral("thdx_jg"), 160),
        list(QStringLiteral("cmbGJ"), QStringLiteral("国    籍:"), QStringLiteral("thdx_gj"), 160,
             QStringLiteral("GB/T 2659-2000"), QStringLiteral("国籍代码"), QStringLiteral("中国")),
        hyzk,
        jkzk,
        edit(QStringLiteral("edtSFZH"), QStringLiteral("证件号码:"), QStringLiteral("thdx_sfzm"), 260),
        list(QStringLiteral("cmbZJLB"), QStringLiteral("证件种类:"), QStringLiteral("thdx_zjlx"), 160,
             QStringLiteral("FB ZJLX-2020"), QStringLiteral("证件种类")),
        noLineBreaks(edit(QStringLiteral("mDW"), QStringLiteral("工作单位："), QStringLiteral("thdx_dw"), 160)),
        noLineBreaks(edit(QStringLiteral("mZW"), QStringLiteral("职    务:"), QStringLiteral("thdx_zw"), 121)),
        noLineBreaks(edit(QStringLiteral("mHJDZ"), QStringLiteral("户籍地址:"), QStringLiteral("thdx_hjdz"), 121)),
        noLineBreaks(edit(QStringLiteral("mJTZZ"), QStringLiteral("居住地址:"), QStringLiteral("thdx_jtzz"), 121)),
        noLineBreaks(edit(QStringLiteral("mLXFS"), QStringLiteral("联系电话:"), QStringLiteral("thdx_lxfs"), 121)),
        edit(QStringLiteral("edtYB"), QStringLiteral("邮政编码:"), QStringLiteral("thdx_yb"), 121),
    };
}

} // namespace

// Appends to both the field list and kind.officers in one pass, so each officer's fields and
// description stay in step.
void addOfficers(KindDescription &kind, QList<FieldDescription> &fields, const QString &officerLabel,
                 const QString &recorderLabel, const PerEdition<QString> &officerHint,
                 const PerEdition<QString> &recorderHint)
{
    // Indexed with the same i as OfficerPrefixes, so it must have at least as many entries as
    // there are prefixes.
    const QString buttons[] = {QStringLiteral("btnCXYH"), QStringLiteral("btnCXYH1"), QStringLiteral("btnCXYH2")};
    for (int i = 0; i < OfficerPrefixes.size(); ++i) {
        // Only the last prefix is the recorder: i = 2 gives JLR, with the recorder label and hint
        // and the button btnCXYH2.
        const bool recorder = i == OfficerPrefixes.size() - 1;
        fields << officerFields(OfficerPrefixes[i], recorder ? recorderLabel : officerLabel, buttons[i],
                                recorder ? recorderHint : officerHint);
        kind.officers << officer(OfficerPrefixes[i]);
    }
    // The hidden number fields are appended only after every visible officer field, so they end up
    // after all of them.
    for (const QString &prefix : OfficerPrefixes)
        fields << officerNumber(QStringLiteral("edt%1_BH").arg(prefix));
}

// Works like addOfficers, but joins unit and post into one _DWZW field, and takes the label,
// button and number object name from each row. It returns the fields rather than appending them,
// though kind.officers is still appended.
QList<FieldDescription> joinedOfficerRows(KindDescription &kind, const QList<JoinedOfficerRow> &rows,
                                          const PerEdition<QString> &hint, const QString &joiner)
{
    QList<FieldDescription> fields;
    for (const JoinedOfficerRow &row : rows) {
        const QString &p = row.prefix;
        const QString certificate = QStringLiteral("edt%1_ZJHM").arg(p), unitAndPost = QStringLiteral("edt%1_DWZW").arg(p);
        fields << officerName(QStringLiteral("edt") + p, row.label, p, row.button, OfficerNames, hint)
               << edit(certificate, QStringLiteral("证件号码:"), p + QStringLiteral("_ZJHM"), 64)
               << edit(unitAndPost, QStringLiteral("单位及职务:"), p + QStringLiteral("_DWZW"), 100);
        OfficerDescription o;
        o.nameObjectName = QStringLiteral("edt") + p;
        o.numberObjectName = row.number;
        // Unlike officer(), the joined detail also names the zw column and the caller's joiner.
        o.details = {{certificate, QStringLiteral("zjhm"), QStringLiteral("执法证号"), {}, {}},
                     {unitAndPost, QStringLiteral("bmmc"), QStringLiteral("单位及职务"), QStringLiteral("zw"), joiner}};
        kind.officers << o;
    }
    // As in addOfficers, every number field follows all visible rows.
    for (const JoinedOfficerRow &row : rows)
        fields << officerNumber(row.number);
    return fields;
}

// Only the name and number object names are set; with no details, nothing else is filled from the
// register.
OfficerDescription nameOnlyOfficer(const QString &prefix)
{
    OfficerDescription o;
    o.nameObjectName = QStringLiteral("edt") + prefix;
    o.numberObjectName = QStringLiteral("edt%1_BH").arg(prefix);
    return o;
}

namespace {

// The C strings go through QLatin1String, so they must be Latin-1 text.
RegisterFill registerFill(const QString &button, const char *picker, const char *result, const char *table,
                          const char *key, const QList<RegisterFill::Column> &columns)
{
    RegisterFill fill;
    fill.button = button;
    fill.picker = QLatin1String(picker);
    fill.resultProperty = QLatin1String(result);
    fill.table = QLatin1String(table);
    fill.key = QLatin1String(key);
    fill.columns = columns;
    return fill;
}

} // namespace

// Fixed picker form, result property, table and key for the enterprise register; only the button
// and the copied columns vary.
RegisterFill enterpriseFill(const QString &button, const QList<RegisterFill::Column> &columns)
{
    return registerFill(button, "TfrmQYXZ", "SelectedQYBH", "QYXX", "QYBH", columns);
}

RegisterFill personFill(const QString &button, const QList<RegisterFill::Column> &columns)
{
    // Same as enterpriseFill, but for the person register.
    return registerFill(button, "TfrmRYCXS", "SelectedRYBH", "RYXX", "RYBH", columns);
}

// Rebuilds the whole catalogue on each call and copies the fields named in order, in that order.
// An empty order gives an empty list, and a repeated name gives a repeated field.
QList<FieldDescription> personFields(const QStringList &order)
{
    const QList<FieldDescription> all = personCatalogue();
    QList<FieldDescription> fields;
    for (const QString &name : order) {
        const auto f = std::find_if(all.begin(), all.end(), [&](const FieldDescription &s) { return s.objectName == name; });
        // An unknown name stops debug builds; release builds skip it and return the rest.
        Q_ASSERT(f != all.end());
        if (f != all.end())
            fields << *f;
    }
    return fields;
}

// Returns a pointer into the caller's list for the first field with that object name, or nullptr
// if none matches. It stays valid only until the list is changed.
FieldDescription *find(QList<FieldDescription> &fields, const QString &objectName)
{
    for (FieldDescription &f : fields) {
        if (f.objectName == objectName)
            return &f;
    }
    return nullptr;
}

// Overrides byte limits after the fields are built, as in setLimits(fields, {{"edtXM", 80}});
// names are Latin-1 literals.
void setLimits(QList<FieldDescription> &fields, std::initializer_list<std::pair<const char *, PerEdition<int>>> limits)
{
    for (const auto &[name, limit] : limits) {
        FieldDescription *f = find(fields, QLatin1String(name));
        // A missing name stops debug builds and is ignored in release.
        Q_ASSERT(f);
        if (f)
            f->maxBytes = limit;
    }
}

PersonBlockDescription personRegister()
{
    PersonBlockDescription person;
    person.idObjectName = QStringLiteral("edtSFZH");
    person.birthDateObjectName = QStringLiteral("dtCSRQ");
    person.ageObjectName = QStringLiteral("edtNL");
    // These sixteen columns share one name on the register and record sides and are all flagged
    // true; only thdx_hjdz is left untrimmed.
    for (const char *column : {"RYLX", "thdx_xm", "thdx_cym", "thdx_xb", "thdx_xl", "thdx_csrq", "thdx_nl", "thdx_mz",
                               "thdx_zzmm", "thdx_jg", "thdx_sfzm", "thdx_zw", "thdx_dw", "thdx_jtzz", "thdx_hjdz",
                               "thdx_lxfs"})
    {
        // The registered address keeps its blanks, as the register holds it.
        const bool trimmed = qstrcmp(column, "thdx_hjdz") != 0;
        person.columns << PersonBlockDescription::Column{QLatin1String(column), QLatin1String(column), true, trimmed};
    }
    // The register's nationality is written but never read back into a record.
    person.columns << PersonBlockDescription::Column{QStringLiteral("thdx_gj"), QStringLiteral("thdx_gj"), false, true}
                   << PersonBlockDescription::Column{QStringLiteral("thdx_HYZK"), QStringLiteral("thdx_hyzk"), true, true}
                   << PersonBlockDescription::Column{QStringLiteral("thdx_JKZK"), QStringLiteral("thdx_jkzk"), true, true}
                   << PersonBlockDescription::Column{QStringLiteral("thdx_ZJLB"), QStringLiteral("thdx_zjlx"), true, true}
                   << PersonBlockDescription::Column{QStringLiteral("thdx_YB"), QStringLiteral("thdx_yb"), true, true};
    return person;
}

// Section labels paired with the object-name suffixes that officerFields creates.
const OfficerParticulars SeparateOfficerParticulars = {{QStringLiteral("执法证号"), QStringLiteral("_ZJHM")},
                                                       {QStringLiteral("单位"), QStringLiteral("_DW")},
                                                       {QStringLiteral("职务"), QStringLiteral("_ZW")}};
// The joined form used with joinedOfficerRows, where unit and post share the _DWZW field.
const OfficerParticulars JoinedOfficerParticulars = {{QStringLiteral("执法证号"), QStringLiteral("_ZJHM")},
                                                     {QStringLiteral("单位及职务"), QStringLiteral("_DWZW")}};

// Always a network-edition rule saving one field's value into the named dictionary.
RememberRule dictionaryMemory(const QString &dictionary, const QString &field)
{
    RememberRule rule;
    rule.what = RememberRule::What::DictionaryItem;
    rule.edition = EditionKind::Network;
    rule.target = dictionary;
    rule.fields = {field};
    return rule;
}

// Saves the listed fields into a user-list section, in the given edition and only when the
// condition holds; keySuffix is passed through.
RememberRule listMemory(EditionKind edition, const QString &section, const QStringList &fields,
                        const QString &keySuffix, RememberRule::When when)
{
    RememberRule rule;
    rule.what = RememberRule::What::ListFileItem;
    rule.edition = edition;
    rule.target = section;
    rule.fields = fields;
    rule.keySuffix = keySuffix;
    rule.when = when;
    return rule;
}

// Produces one rule plus one per particular. The first saves the names into the shared officer
// list with key suffix "01", and each further rule maps every name to its detail field.
QList<RememberRule> officerMemory(const QStringList &names, const OfficerParticulars &particulars,
                                  RememberRule::When namesWhen)
{
    QList<RememberRule> rules{listMemory(EditionKind::Standalone, OfficerNames, names, QStringLiteral("01"), namesWhen)};
    for (const auto &[section, suffix] : particulars) {
        RememberRule rule;
        rule.what = RememberRule::What::OfficerDetail;
        rule.edition = EditionKind::Standalone;
        rule.target = section;
        for (const QString &name : names)
            rule.officerDetails << std::pair{name, name + suffix};
        rules << rule;
    }
    return rules;
}

// Rule order: the network place dictionary, then the standalone officer rules, then the standalone
// place list. With three officers and separate particulars that makes 1 + 4 + 1 = 6 rules.
QList<RememberRule> officerAndPlaceMemory(const QString &placeDictionary, const QString &placeSection)
{
    QStringList officerNames;
    for (const QString &prefix : OfficerPrefixes)
        officerNames << QStringLiteral("edt") + prefix;
    QList<RememberRule> rules{dictionaryMemory(placeDictionary, QStringLiteral("edtTHDD"))};
    rules << officerMemory(officerNames, SeparateOfficerParticulars, RememberRule::When::NotAnEntry)
          << listMemory(EditionKind::Standalone, placeSection, {QStringLiteral("edtTHDD")}, QString(),
                        RememberRule::When::NotAnEntry);
    return rules;
}

// Full and short unit names always; the bare #DW tag is added only on request, and personTemplates
// relies on that when it removes #DW.
PlaceholderSet unitPlaceholders(bool bare)
{
    PlaceholderSet set{{QStringLiteral("#DWQC"), PlaceholderValue::unitName()},
                       {QStringLiteral("#DWJC"), PlaceholderValue::unitShortName()}};
    if (bare)
        set << Placeholder{QStringLiteral("#DW"), PlaceholderValue::unitName()};
    return set;
}

Placeholder fieldPlaceholder(const QString &objectName)
{
    // Drops the first three characters of the object name, so it assumes a three-letter prefix:
    // edtTHDD gives #THDD and cmbXB gives #XB.
    return {QLatin1Char('#') + objectName.mid(3), PlaceholderValue::field(objectName)};
}

PlaceholderSet fieldPlaceholders(const QStringList &objectNames)
{
    PlaceholderSet set;
    for (const QString &name : objectNames)
        set << fieldPlaceholder(name);
    return set;
}

Placeholder namePlaceholder(const QString &prefix)
{
    // Example: prefix THR gives tag #THR_XM, read from field edtTHR.
    return {QStringLiteral("#%1_XM").arg(prefix), PlaceholderValue::field(QStringLiteral("edt") + prefix)};
}

namespace {

// The place and the three officers: each one's name, post, unit and certificate number,
// and the two case officers together.
PlaceholderSet officerPlaceholders()
{
    // 17 entries: the place, four per officer, and four pair tags for the first two officers.
    PlaceholderSet set{fieldPlaceholder(QStringLiteral("edtTHDD"))};
    for (const QString &prefix : OfficerPrefixes) {
        // Names need the explicit _XM tag because fieldPlaceholder on edtTHR would give only #THR.
        set << Placeholder{QStringLiteral("#%1_XM").arg(prefix), PlaceholderValue::field(QStringLiteral("edt") + prefix)};
        for (const char *detail : {"_ZW", "_DW", "_ZJHM"})
            set << fieldPlaceholder(QStringLiteral("edt") + prefix + QLatin1String(detail));
    }
    // The #GTHR tags take both case officers' values together through PlaceholderValue::pair.
    set << Placeholder{QStringLiteral("#GTHR_XM"), PlaceholderValue::pair(QStringLiteral("edtTHR"), QStringLiteral("edtTHR1"))};
    for (const char *detail : {"_DW", "_ZW", "_ZJHM"})
        set << Placeholder{QStringLiteral("#GTHR") + QLatin1String(detail),
                           PlaceholderValue::pair(QStringLiteral("edtTHR") + QLatin1String(detail),
                                                  QStringLiteral("edtTHR1") + QLatin1String(detail))};
    return set;
}

// Three tags read the same birth date in different formats: #CSRQ always uses yyyy年M月d日, while the
// month and year formats come from the caller. The employer object name is also the caller's.
PlaceholderSet personPlaceholders(const QString &monthFormat, const QString &yearFormat, const QString &employer)
{
    const auto field = [](const char *name, const char *objectName) {
        return Placeholder{QLatin1String(name), PlaceholderValue::field(QLatin1String(objectName))};
    };
    const QString birth = QStringLiteral("dtCSRQ");
    return {field("#XM", "edtXM"),     field("#CYM", "edtCYM"),   field("#XB", "cmbXB"),
            {QStringLiteral("#CSRQ"), PlaceholderValue::date(birth, QStringLiteral("yyyy年M月d日"))},
            {QStringLiteral("#CSNY"), PlaceholderValue::date(birth, monthFormat)},
            {QStringLiteral("#CSN"), PlaceholderValue::date(birth, yearFormat)},
            field("#MZ", "cmbMZ"),     field("#XL", "cmbXL"),     field("#NL", "edtNL"),
            field("#JG", "edtJG"),     field("#ZZMM", "cmbZZMM"), field("#SFZH", "edtSFZH"),
            field("#JTZZ", "mJTZZ"),   field("#LXFS", "mLXFS"),   {QStringLiteral("#GZDW"), PlaceholderValue::field(employer)},
            field("#ZW", "mZW"),       field("#GJ", "cmbGJ"),     field("#HJDZ", "mHJDZ"),
            field("#HYZK", "cmbHYZK"), field("#JKZK", "cmbJKZK")};
}

} // namespace

// Each set is built from the one before, so the order of these steps matters. The question sets
// always get the postcode tag exactly once, and answerPiece holds only person tags with its own
// date formats.
TemplateRules personTemplates(const PersonTemplateParts &parts)
{
    const PlaceholderSet record = fieldPlaceholders(parts.recordFields);
    const PlaceholderSet postcode{fieldPlaceholder(QStringLiteral("edtYB"))};
    const PlaceholderSet common = unitPlaceholders() + officerPlaceholders();

    TemplateRules rules;
    rules.answerRest = common + record;
    // If answers fill the postcode it is already in answerRest, so wholeQuestion must not add it
    // again.
    if (parts.answersFillPostcode)
        rules.answerRest += postcode;
    // The whole answer uses the compact yyyy.M month format.
    rules.wholeAnswer = rules.answerRest + personPlaceholders(QStringLiteral("yyyy.M"), QStringLiteral("yyyy"), parts.employer);
    rules.wholeQuestion = rules.wholeAnswer;
    if (!parts.answersFillPostcode)
        rules.wholeQuestion += postcode;
    rules.question = rules.wholeQuestion;
    if (!parts.questionFillsUnit)
        rules.question.removeIf([](const Placeholder &p) { return p.name == QLatin1String("#DW"); });
    rules.answerPiece = personPlaceholders(QStringLiteral("yyyy年M月"), parts.pieceYearFormat, parts.employer);
    // The employer slot takes the caller's object name, like the #GZDW placeholder.
    rules.resume = ResumeFields{QStringLiteral("edtXM"),   QStringLiteral("edtCYM"),  QStringLiteral("cmbXB"),
                                QStringLiteral("dtCSRQ"),  QStringLiteral("cmbHYZK"), QStringLiteral("cmbJKZK"),
                                QStringLiteral("cmbMZ"),   QStringLiteral("cmbXL"),   QStringLiteral("edtJG"),
                                QStringLiteral("cmbZZMM"), QStringLiteral("edtSFZH"), parts.employer,
                                QStringLiteral("mZW"),     QStringLiteral("mJTZZ"),   QStringLiteral("mLXFS")};
    return rules;
}

// Only the record fields and piece year format are set; the postcode, unit and employer parts keep
// their defaults.
TemplateRules caseInterviewTemplates(const QStringList &caseFields, const QString &pieceYearFormat)
{
    PersonTemplateParts parts;
    parts.recordFields = caseFields;
    parts.pieceYearFormat = pieceYearFormat;
    return personTemplates(parts);
}

// Sets only the default template source and the common-answers list; every placeholder set stays
// empty.
TemplateRules kindFileTemplates()
{
    TemplateRules rules;
    rules.defaultTemplate = TemplateRules::Source::KindFile;
    rules.commonAnswers = ListSource::userLists(QStringLiteral("笔录问题常见回答"));
    return rules;
}

// Splits the space-separated names, ignoring repeated spaces, and maps each name to a field of the
// same name, in string order. Names in leftOut are skipped.
QList<RecordField> sameNamedFields(const char *names, const QStringList &leftOut)
{
    const QStringList dateTimes = {QStringLiteral("THKSSJ"), QStringLiteral("THJSSJ")};
    const QStringList dates = {QStringLiteral("THDX_CSRQ"), QStringLiteral("THDX_RDSJ"), QStringLiteral("THDX_GZSJ")};
    // The dates no editor shows.
    const QHash<QString, QString> words = {{QStringLiteral("THDX_RDSJ"), QStringLiteral("入党时间")},
                                           {QStringLiteral("THDX_GZSJ"), QStringLiteral("参加工作时间")}};
    QList<RecordField> fields;
    // Example: "THKSSJ THDX_RDSJ" gives a DateTime field, then a Date field whose word is 入党时间;
    // other names get an empty word from QHash::value.
    for (const QString &name : QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts)) {
        if (leftOut.contains(name))
            continue;
        RecordField f{name, name};
        if (dateTimes.contains(name))
            f.form = RecordField::Form::DateTime;
        else if (dates.contains(name))
            f.form = RecordField::Form::Date;
        f.word = words.value(name);
        fields << f;
    }
    return fields;
}

// Names the JSON list carries but the XML list does not; interviewList leaves them out of its JSON
// fields.
const QStringList NetworkJsonOnly = {QStringLiteral("THDX_ZJ"), QStringLiteral("THDX_RDSJ"),
                                     QStringLiteral("THDX_GZSJ"), QStringLiteral("THDX_GZLL"),
                                     QStringLiteral("THDX_RDDB")};

// Includes nationality, marital, health and registered address columns, which the JSON list omits.
QList<RecordField> interviewXmlFields(const QStringList &leftOut)
{
    return sameNamedFields("AJMC BLBH BLMC CSWH BLLB RYLX THCS THKSSJ THJSSJ THDD "
                           "THR THR_ZJHM THR_DW THR_ZW THR1 THR1_ZJHM THR1_DW THR1_ZW JLR JLR_ZJHM JLR_DW JLR_ZW "
                           "QTCYRY THDX_XM THDX_CYM THDX_XB THDX_XL THDX_CSRQ THDX_NL THDX_MZ THDX_ZZMM THDX_JG "
                           "THDX_GJ THDX_HYZK THDX_JKZK THDX_SFZM THDX_ZJLX THDX_ZW THDX_DW THDX_JTZZ THDX_HJDZ "
                           "THDX_LXFS THDX_YB THNR",
                           leftOut);
}

// Orders the THR details differently from the XML list and adds the names in NetworkJsonOnly.
QList<RecordField> interviewJsonFields(const QStringList &leftOut)
{
    return sameNamedFields("AJMC BLBH BLMC CSWH BLLB RYLX THCS THKSSJ THJSSJ THDD "
                           "THR THR1 THR_ZJHM THR1_ZJHM THR_DW THR_ZW THR1_ZW THR1_DW JLR JLR_ZJHM JLR_DW JLR_ZW "
                           "QTCYRY THDX_XM THDX_CYM THDX_XB THDX_XL THDX_CSRQ THDX_NL THDX_MZ THDX_ZZMM THDX_JG "
                           "THDX_SFZM THDX_ZJLX THDX_ZW THDX_DW THDX_ZJ THDX_RDSJ THDX_GZSJ THDX_GZLL THDX_JTZZ "
                           "THDX_LXFS THDX_RDDB THDX_YB THNR",
                           leftOut);
}

namespace {

// Shared builder; id and button are Latin-1 literals, and noRow is the message used when no row is
// selected.
ListExport fileExport(const char *id, const char *button, const QString &caption, const QString &extension,
                      const QStringList &patterns, const QString &noRow, const QString &nameTemplate)
{
    ListExport e;
    e.id = QLatin1String(id);
    e.objectName = QLatin1String(button);
    e.caption = caption;
    e.extension = extension;
    e.patterns = patterns;
    e.noRowText = noRow;
    e.nameTemplate = nameTemplate;
    return e;
}

} // namespace

ListExport wordExport(const QString &noRow, const QString &nameTemplate)
{
    // Shown by default and offers three file patterns, with doc as the default extension.
    return fileExport("word", "btnWORD", QStringLiteral("导出WORD文件"), QStringLiteral("doc"),
                      {QStringLiteral("*.doc"), QStringLiteral("*.docx"), QStringLiteral("*.wps")}, noRow, nameTemplate);
}

ListExport exchangeFileExport(const QString &noRow, const QString &nameTemplate)
{
    ListExport e = fileExport("bl", "btnEXPBL", QStringLiteral("导出笔录文件"), QStringLiteral("BL"),
                              {QStringLiteral("*.BL")}, noRow, nameTemplate);
    // The exchange file export is the only one with a 4000 ms pause and a success text.
    e.pauseMs = 4000;
    e.doneText = QStringLiteral("导出成功");
    return e;
}

ListExport xmlExport(const QString &noRow, const QString &nameTemplate)
{
    ListExport e = fileExport("xml", "btnExpXML", QStringLiteral("导出XML文件"), QStringLiteral("xml"),
                              {QStringLiteral("*.xml"), QStringLiteral("*.XML")}, noRow, nameTemplate);
    // Built but not shown; the same holds for the JSON export.
    e.shown = false;
    return e;
}

ListExport jsonExport(const QString &noRow, const QString &nameTemplate)
{
    ListExport e = fileExport("json", "btnExpJSON", QStringLiteral("导出JSON文件"), QStringLiteral("json"),
                              {QStringLiteral("*.json")}, noRow, nameTemplate);
    e.shown = false;
    return e;
}

// Builds the interview list view: two filters (the second with a value of 8), eight columns with
// widths (four taking an extra true), commands, four exports and the import schema.
ListDescription interviewList(const InterviewListTitles &titles)
{
    ListDescription l;
    l.built = true;
    l.filters = {{QStringLiteral("edtBLMC"), QStringLiteral("笔录名称："), QStringLiteral("BLMC")},
                 {QStringLiteral("edtTHDXXM"), QStringLiteral("询问对象："), QStringLiteral("THDX_XM"), 8}};
    l.dateLabel = QStringLiteral("询问日期(起)：");
    l.dateOrderText = QStringLiteral("检查日期（止）不能早于检查日期（起），请重新输入!");
    l.columns = {{QStringLiteral("案件名称"), QStringLiteral("AJMC"), 180},
                 {QStringLiteral("笔录名称"), QStringLiteral("BLMC"), 180},
                 {titles.time, QStringLiteral("THKSSJ"), 100, true},
                 {titles.place, QStringLiteral("THDD"), 160, true},
                 {QStringLiteral("承办人"), QStringLiteral("THR"), 100, true},
                 {titles.person, QStringLiteral("THDX_XM"), 100, true},
                 {QStringLiteral("联系电话"), QStringLiteral("THDX_LXFS"), 100},
                 {QStringLiteral("联系地址"), QStringLiteral("THDX_JTZZ"), 160}};
    // The file commands follow the four record commands in the command order.
    const QStringList files = {QStringLiteral("btnWORD"), QStringLiteral("btnEXPBL"), QStringLiteral("btnImpBl"),
                               QStringLiteral("btnExpXML"), QStringLiteral("btnExpJSON"), QStringLiteral("btntbrowse")};
    l.commands = QStringList{QStringLiteral("btnNew"), QStringLiteral("btnZcwh"), QStringLiteral("btnEdit"),
                             QStringLiteral("btnDelete")}
                 + files;
    l.noRowText = QStringLiteral("请选择笔录记录！");
    l.noRowAskAgainText = QStringLiteral("请选择询问记录！");
    l.editorOpenText = QStringLiteral("请先关闭笔录制作窗口！");
    l.editorOpenRecordingsText = QStringLiteral("请先关闭笔录制作窗口！");
    l.exportsCheckEditor = true;

    const QString noRecord = QStringLiteral("请选择笔录记录！");
    // All four exports name files as record name, hyphen, person name.
    const ListExport word = wordExport(noRecord, QStringLiteral("{BLMC}-{THDX_XM}"));
    const ListExport exchange = exchangeFileExport(QStringLiteral("请选择笔录！"), QStringLiteral("{BLMC}-{THDX_XM}"));
    const ListExport xml = xmlExport(noRecord, QStringLiteral("{BLMC}-{THDX_XM}"));
    const ListExport json = jsonExport(noRecord, QStringLiteral("{BLMC}-{THDX_XM}"));
    l.exports = {word, exchange, xml, json};
    const QString cswh = QStringLiteral("CSWH");
    // XML fields leave out CSWH.
    l.xmlFields = interviewXmlFields({cswh});
    // JSON fields leave out CSWH and every NetworkJsonOnly name, so none of those five appears in
    // this list.
    l.jsonFields = interviewJsonFields(QStringList{cswh} + NetworkJsonOnly);
    l.importSchema = QStringLiteral("record.xsd");
    return l;
}

// A simpler list: the date range starts 60 days back, a row must be clicked before commands act,
// and it offers only Word and exchange exports. The import flag is false in the first edition and
// true in the second.
ListDescription siteList(const QString &noRowText, const QString &documentName, const QString &exchangeName)
{
    ListDescription l;
    l.built = true;
    l.beginDaysBack = 60;
    l.commands = QStringList{QStringLiteral("btnNew"),   QStringLiteral("btnEdit"),  QStringLiteral("btnDelete"),
                             QStringLiteral("btnZcwh"),  QStringLiteral("FlatButton8"), QStringLiteral("btnWORD"),
                             QStringLiteral("btnEXPBL"), QStringLiteral("btnImpBl"), QStringLiteral("btntbrowse")};
    l.noRowText = noRowText;
    l.noRowAskAgainText = noRowText;
    l.clickedRowGuard = true;
    l.exports = {wordExport(noRowText, documentName), exchangeFileExport(noRowText, exchangeName)};
    l.importOwnSeries = {false, true};
    return l;
}

} // namespace bilu::kindparts
