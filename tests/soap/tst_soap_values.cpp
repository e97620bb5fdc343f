// Values kept exact on their way: JSON read with its literals, numbers as
// decimal text, every value on the wire as given or refused with the member
// named, and answers that tell nil, empty, absent and undeclared apart.

#include "platform/soap/AnswerReader.h"
#include "platform/soap/JsonText.h"
#include "platform/soap/JsonValues.h"
#include "platform/soap/Remotable.h"
#include "platform/soap/RequestWriter.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/XsdText.h"

#include "tests/soap/SoapTestFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QXmlStreamReader>

using namespace soap;
using namespace soap::test;

namespace {

// Tests the SOAP layer from both ends, without a server. On the request side, JSON text goes
// through parseJson and argumentsFromJson to buildRequest, and the envelope is read back with an
// XML reader, so a row states what a receiver would get rather than raw bytes. On the answer side,
// a hand-made envelope goes through parseAnswer, and its result, skipped list and presence flag
// are compared. Refusals are checked by the SoapError text, which carries the place or member
// path. Several tests also compare TRemotable::liveCount() before and after, so an object left
// behind on success or on a throw fails the test.
const QString kAbsent = QStringLiteral("<absent>");
// Both markers contain angle brackets so that they cannot be mistaken for the plain texts used in
// the rows. An empty element gives an empty string, which differs from both.
const QString kNil = QStringLiteral("<nil>");

const InterfaceRegistration &testInterface()
{
    return *InvRegistry().find(QStringLiteral("ITeste"));
}

// Takes the same road as a caller with JSON arguments, so a refusal may come from the parser, the
// conversion to arguments or the writer. The operation must exist in the fixture's interface,
// because the looked-up pointer is dereferenced unchecked. The arguments are temporaries and are
// gone when this returns, which lets callers compare liveCount() straight afterwards.
QByteArray envelopeFor(const QString &operation, const QByteArray &json)
{
    const OperationDecl &op = *fx().docIface.operation(operation);
    return buildRequest(testInterface(), operation, argumentsFromJson(op, parseJson(json)));
}

// What an XML reader gets from the last element of that local name: its
// text, kNil or kAbsent; and its xsi:type.
QString lastValue(const QByteArray &xml, const QString &name, QString *xsiType = nullptr)
{
    // Each match overwrites the one before, both the text and the type, so the result belongs to
    // the last element of that name. Rows about list items rely on this and put the item of
    // interest last. Without a match, xsiType is left as the caller set it.
    QXmlStreamReader r(xml);
    QString found = kAbsent;
    while (!r.atEnd()) {
        // QXmlStreamReader::name() is the local name without a prefix, so the search ignores
        // namespaces. An element of the same name elsewhere in the envelope would count as well.
        if (r.readNext() != QXmlStreamReader::StartElement || r.name() != name)
            continue;
        const auto attrs = r.attributes();
        if (xsiType)
            *xsiType = attrs.value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("type")).toString();
        const bool nil = attrs.value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("nil")) ==
                         QLatin1String("true");
        // This moves the reader on to the matching end tag. Text of child elements is joined in,
        // and a child with the same name is swallowed here instead of being found as a match of
        // its own.
        const QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
        found = nil ? kNil : text;
    }
    // A malformed envelope also ends the loop, since atEnd() is true after an error. Reporting the
    // error in place of the value keeps broken XML from passing as kAbsent.
    return r.hasError() ? QStringLiteral("<not XML: %1>").arg(r.errorString()) : found;
}

// The default namespace is set on the response element, so unprefixed content belongs to
// urn:test-service as well. Only the s and xsi prefixes are bound; content that needs another one
// must declare it itself.
QByteArray answerFor(const QString &operation, const QByteArray &content)
{
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><s:Body><" +
           operation.toLatin1() + "Response xmlns=\"urn:test-service\">" + content + "</" + operation.toLatin1() +
           "Response></s:Body></s:Envelope>";
}

} // namespace

// Qt Test runs the private slots as test functions and pairs them by name: a slot X_data fills the
// table that X fetches from. Rename both together, or X runs without its rows and QFETCH fails.
// Column names in the table must likewise match the QFETCH variables.
class TestSoapValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase before the other slots, so the first use of the fixture falls
    // outside any before/after comparison of liveCount().
    void initTestCase() { fx(); }

    void jsonKeepsWhatWasWritten_data();
    void jsonKeepsWhatWasWritten();
    void jsonFaultsNameTheirPlace_data();
    void jsonFaultsNameTheirPlace();
    void numbersBecomeDecimalText_data();
    void numbersBecomeDecimalText();

    void valuesReachTheWireAsGiven_data();
    void valuesReachTheWireAsGiven();
    void valuesThatCannotTravelAreRefusedByMember_data();
    void valuesThatCannotTravelAreRefusedByMember();
    void valuesBuiltInCodeAreCheckedToo_data();
    void valuesBuiltInCodeAreCheckedToo();

    void answersListWhatNoTypeDeclares();
    void answersTellNilEmptyAndAbsentApart_data();
    void answersTellNilEmptyAndAbsentApart();
};

void TestSoapValues::jsonKeepsWhatWasWritten_data()
{
    QTest::addColumn<QByteArray>("json");   // the value of member "v"
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    const int number = int(JsonNode::Kind::Number);
    const int string = int(JsonNode::Kind::String);
    // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold; read through a double
    // it would come back as 9007199254740992. The literal's text has to be kept instead.
    QTest::newRow("int64 past 2^53") << QByteArray("{\"v\": 9007199254740993}") << number << "9007199254740993";
    QTest::newRow("forty digits") << QByteArray("{\"v\": 1234567890123456789012345678901234567890.5}") << number
                                  << "1234567890123456789012345678901234567890.5";
    QTest::newRow("exponent as written") << QByteArray("{\"v\": 1.50E+1}") << number << "1.50E+1";
    QTest::newRow("negative zero") << QByteArray("{\"v\": -0}") << number << "-0";
    QTest::newRow("escapes") << QByteArray(R"({"v": "a\r\n\t\"\\\/"})") << string << "a\r\n\t\"\\/";
    // The two escapes are UTF-16 halves of one character: U+1F600 less 0x10000 is 0xF600, which
    // splits into 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00. The expected value is the same
    // character given as UTF-8.
    QTest::newRow("escaped pair joined") << QByteArray(R"({"v": "\ud83d\ude00"})") << string
                                         << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("raw UTF-8") << QByteArray("{\"v\": \"a\xC3\xA7\xC3\xA3o\"}") << string
                               << QString::fromUtf8("a\xC3\xA7\xC3\xA3o");
    QTest::newRow("lone surrogate kept") << QByteArray(R"({"v": "x\ud800"})") << string
                                         << QString(QStringLiteral("x") + QChar(0xD800));
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\"v\": true}") << int(JsonNode::Kind::Boolean)
                                     << QString();
}

void TestSoapValues::jsonKeepsWhatWasWritten()
{
    QFETCH(QByteArray, json);
    QFETCH(int, kind);
    QFETCH(QString, text);
    const JsonNode doc = parseJson(json);
    // The node returned by member() is read through a pointer, so the document is held in a named
    // variable for as long as v is used.
    const JsonNode *v = doc.member("v");
    QVERIFY(v);
    QCOMPARE(int(v->kind), kind);
    QCOMPARE(v->text, text);
}

void TestSoapValues::jsonFaultsNameTheirPlace_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    // Lines and columns count from 1. In {"v": 1, "v": 2} the second name's opening quote is the
    // tenth character, so the fault points at the start of the repeated name, not at its value.
    QTest::newRow("member twice") << QByteArray("{\"v\": 1, \"v\": 2}") << "line 1, column 10: member \"v\" given twice";
    QTest::newRow("trailing comma") << QByteArray("{\"v\": 1,}") << "a member name in quotes is expected";
    // A leading 0 ends the number, so the complaint is about the 1 that follows, where a separator
    // should stand.
    QTest::newRow("leading zero") << QByteArray("{\"v\": 01}") << "',' or '}' is expected";
    QTest::newRow("raw control character") << QByteArray("{\"v\": \"a\tb\"}") << "column 9: a control character";
    QTest::newRow("not UTF-8") << QByteArray("{\"v\": \"\xff\"}") << "not UTF-8";
    QTest::newRow("unknown escape") << QByteArray(R"({"v": "\x"})") << "unknown escape \\x";
    QTest::newRow("short \\u") << QByteArray(R"({"v": "\u12"})") << "four hex digits";
    QTest::newRow("nested too deep") << QByteArray(200, '[') << "nested deeper than 100 levels";
    QTest::newRow("text after the value") << QByteArray("{} x") << "text after the JSON value";
    // The column starts afresh on each line: after two spaces, "v", the colon and a space, the t
    // of tru is character 8. A misspelt word is reported at its beginning, not where it goes
    // wrong.
    QTest::newRow("second line") << QByteArray("{\n  \"v\": tru}") << "line 2, column 8";
    QTest::newRow("nothing") << QByteArray(" ") << "the text ends where a value is expected";
}

void TestSoapValues::jsonFaultsNameTheirPlace()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    try {
        parseJson(json);
        QFAIL("no error");
    } catch (const SoapError &e) {
        // The match is by substring, so a row can state only the position, only the wording or
        // both.
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

void TestSoapValues::numbersBecomeDecimalText_data()
{
    QTest::addColumn<QString>("literal");
    // In these rows exactly one of decimal and error is filled, and the test uses that to tell
    // which outcome is expected.
    QTest::addColumn<QString>("decimal");   // empty: refused with `error`
    QTest::addColumn<QString>("error");
    QTest::newRow("integer") << "3" << "3" << "";
    QTest::newRow("negative exponent") << "1e-7" << "0.0000001" << "";
    // The exponent only moves the point and the digits stay: 1.50E1 shifts one place to 15.0, not
    // 15. In the next row 0.001 shifts two places to 0.1, where the surplus zeros in front are
    // dropped but one is kept before the point.
    QTest::newRow("trailing zero kept") << "1.50E1" << "15.0" << "";
    QTest::newRow("leading zeros dropped") << "0.001e2" << "0.1" << "";
    QTest::newRow("negative zero") << "-0.0" << "-0.0" << "";
    QTest::newRow("zero with exponent") << "0e5" << "0" << "";
    QTest::newRow("point moved left") << "123.456e-1" << "12.3456" << "";
    QTest::newRow("positive exponent") << "1e+3" << "1000" << "";
    QTest::newRow("forty digits") << "12345678901234567890.12345678901234567890" << "12345678901234567890.12345678901234567890"
                                  << "";
    // 1e1000 is a 1 followed by 1000 zeros, 1001 digits and so one past the limit. The exponent in
    // the next row does not even fit a 32-bit integer, yet must give the same message instead of
    // wrapping round to a small shift.
    QTest::newRow("a thousand digits and one") << "1e1000" << "" << "needs more than 1000 digits";
    QTest::newRow("exponent beyond reason") << "1e99999999999" << "" << "needs more than 1000 digits";
    QTest::newRow("hexadecimal") << "0x10" << "" << "is not a number";
    QTest::newRow("plus sign") << "+1" << "" << "is not a number";
    QTest::newRow("bare point") << ".5" << "" << "is not a number";
}

void TestSoapValues::numbersBecomeDecimalText()
{
    QFETCH(QString, literal);
    QFETCH(QString, decimal);
    QFETCH(QString, error);
    try {
        QCOMPARE(decimalFromNumber(literal), decimal);
        // Reached when nothing was thrown. For a row that expects a refusal, the comparison above
        // fails on any text returned, and this line catches the remaining case of an empty return.
        // A throw on a row that expects a decimal fails in the handler, because its error is
        // empty.
        QVERIFY(!decimal.isEmpty());
    } catch (const SoapError &e) {
        QVERIFY2(!error.isEmpty() && e.message().contains(error), qPrintable(e.message()));
    }
}

void TestSoapValues::valuesReachTheWireAsGiven_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("value");     // what a reader gets, kNil or kAbsent
    QTest::addColumn<QString>("xsiType");   // checked where given
    const QByteArray quando = "\"Quando\": \"2024-01-01T00:00:00\"";
    // Quando has to be in each medidas object, since leaving it out is refused on its own account
    // and would hide what the row is about. The lambda holds quando by reference, so it must not
    // outlive this function.
    auto medidas = [&](const QByteArray &members) { return "{\"medidas\": {" + quando + ", " + members + "}}"; };
    // Null has different results by member: Cor, Extra and Qualquer are left out of the envelope,
    // while Talvez and the list items below are sent with xsi:nil. Obrig, when not mentioned at
    // all, goes out as 0, but an explicit null for it is refused in the table of refusals.
    QTest::newRow("null enumeration left out") << "Enviar" << QByteArray("{\"pedido\": {\"Cor\": null}}") << "Cor"
                                               << kAbsent << "";
    QTest::newRow("null optional object left out") << "Enviar" << QByteArray("{\"pedido\": {\"Extra\": null}}")
                                                   << "Extra" << kAbsent << "";
    QTest::newRow("required int never given") << "Enviar" << QByteArray("{\"pedido\": {}}") << "Obrig" << "0" << "";
    QTest::newRow("null nillable date-time") << "Medir" << medidas("\"Talvez\": null") << "Talvez" << kNil << "";
    // XML parsers turn a raw CR, or CR LF, into a single LF, so unescaped text would be read back
    // as "a\nb\n". The row passes only if each CR travels as a character reference.
    QTest::newRow("CR in a member") << "Enviar" << QByteArray(R"({"pedido": {"Nome": "a\rb\r\n"}})") << "Nome"
                                    << "a\rb\r\n" << "";
    QTest::newRow("int16 minimum") << "Medir" << medidas("\"Ano\": -32768") << "Ano" << "-32768" << "";
    QTest::newRow("byte maximum") << "Medir" << medidas("\"Cod\": 255") << "Cod" << "255" << "";
    QTest::newRow("int64 minimum") << "Medir" << medidas("\"Grande\": -9223372036854775808") << "Grande"
                                   << "-9223372036854775808" << "";
    // What counts is the value, not the spelling: 2.000 has no fraction and is sent as 2, while
    // 2.5 for the same member is refused.
    QTest::newRow("integral decimal for an int") << "Medir" << medidas("\"Fixo\": 2.000") << "Fixo" << "2" << "";
    QTest::newRow("double, shortest") << "Medir" << medidas("\"Taxa\": 0.1") << "Taxa" << "0.1" << "";
    // For anyType the wire type follows the JSON value. -5 fits 32 bits and becomes xsd:int;
    // 2147483648 is 2^31, one above the largest int, and becomes xsd:long; 1.250 becomes
    // xsd:decimal with its last zero kept. The quoted "12" stays a string.
    QTest::newRow("anyType int") << "Medir" << medidas("\"Qualquer\": -5") << "Qualquer" << "-5" << "xsd:int";
    QTest::newRow("anyType long") << "Medir" << medidas("\"Qualquer\": 2147483648") << "Qualquer" << "2147483648"
                                  << "xsd:long";
    QTest::newRow("anyType decimal") << "Medir" << medidas("\"Qualquer\": 1.250") << "Qualquer" << "1.250"
                                     << "xsd:decimal";
    QTest::newRow("anyType text") << "Medir" << medidas("\"Qualquer\": \"12\"") << "Qualquer" << "12"
                                  << "xsd:string";
    QTest::newRow("anyType Boolean") << "Medir" << medidas("\"Qualquer\": false") << "Qualquer" << "false"
                                     << "xsd:boolean";
    QTest::newRow("anyType null is nil") << "Medir" << medidas("\"Qualquer\": null") << "Qualquer" << kAbsent << "";
    // The \n is a JSON escape, so the text really holds a line break inside the base64. It stands
    // for the bytes 00 01 02 FF and is sent on one line.
    QTest::newRow("wrapped base64") << "Medir" << QByteArray(R"({"arquivo": "AAEC\n/w=="})") << "arquivo"
                                    << "AAEC/w==" << "";
    QTest::newRow("null object item is nil") << "Enviar" << QByteArray(R"({"pedido": {"Itens": [{}, null]}})")
                                             << "Item" << kNil << "";
    QTest::newRow("null text item is nil") << "Medir" << QByteArray(R"({"nomes": ["a", null]})") << "string" << kNil
                                           << "";
}

void TestSoapValues::valuesReachTheWireAsGiven()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, json);
    QFETCH(QString, element);
    QFETCH(QString, value);
    QFETCH(QString, xsiType);
    const int before = TRemotable::liveCount();
    QString type;
    QCOMPARE(lastValue(envelopeFor(operation, json), element, &type), value);
    // An empty xsiType means the row does not check the type, not that the attribute must be
    // missing.
    if (!xsiType.isEmpty())
        QCOMPARE(type, xsiType);
    QCOMPARE(TRemotable::liveCount(), before);
}

void TestSoapValues::valuesThatCannotTravelAreRefusedByMember_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    const QByteArray quando = "\"Quando\": \"2024-01-01T00:00:00\"";
    auto medidas = [&](const QByteArray &members) { return "{\"medidas\": {" + quando + ", " + members + "}}"; };
    // Messages begin with the path from the parameter down to the member, with list positions
    // counted from 0. They are compared as prefixes, so a row may stop early, as the one for
    // xsd:long does before the range.
    QTest::newRow("null on a required member")
        << "Enviar" << QByteArray("{\"pedido\": {\"Obrig\": null}}")
        << "pedido.Obrig: null is not allowed: the member is required and not nillable";
    QTest::newRow("required date-time never given")
        << "Medir" << QByteArray("{\"medidas\": {}}")
        << "medidas.Quando: a value is required: the member is neither optional nor nillable";
    QTest::newRow("int16 above") << "Medir" << medidas("\"Ano\": 32768")
                                 << "medidas.Ano: 32768 is out of range for xsd:short (-32768 to 32767)";
    QTest::newRow("byte below") << "Medir" << medidas("\"Cod\": -1")
                                << "medidas.Cod: -1 is out of range for xsd:unsignedByte (0 to 255)";
    // One below the int64 minimum, so the value cannot be held in a qint64 even to compare it. The
    // message still shows it digit for digit.
    QTest::newRow("int64 below") << "Medir" << medidas("\"Grande\": -9223372036854775809")
                                 << "medidas.Grande: -9223372036854775809 is out of range for xsd:long";
    QTest::newRow("int with a fraction") << "Medir" << medidas("\"Fixo\": 2.5") << "medidas.Fixo: 2.5 is not an integer";
    QTest::newRow("double overflow") << "Medir" << medidas("\"Taxa\": 1e400")
                                     << "medidas.Taxa: 1e400 is out of range for xsd:double";
    QTest::newRow("anyType list") << "Medir" << medidas("\"Qualquer\": [1]")
                                  << "medidas.Qualquer: an anyType value must be a text, a number or true/false, not a list";
    QTest::newRow("not a member") << "Enviar" << QByteArray(R"({"pedido": {"Cor": "Roxo"}})")
                                  << "pedido.Cor: \"Roxo\" is not a member of Cor";
    QTest::newRow("unknown member") << "Enviar" << QByteArray(R"({"pedido": {"Nada": 1}})")
                                    << "pedido: Pedido2 has no member Nada";
    QTest::newRow("unknown parameter") << "Enviar" << QByteArray(R"({"x": 1})") << "Enviar has no parameter x";
    QTest::newRow("null int item") << "Enviar" << QByteArray(R"({"pedido": {"Codigos": [null]}})")
                                   << "pedido.Codigos[0]: null is not allowed: the items of ArrayOfint cannot be nil";
    QTest::newRow("U+0001 in an item") << "Medir" << QByteArray(R"({"nomes": ["ok", "\u0001"]})")
                                       << "nomes[1]: character U+0001 cannot travel in XML";
    // The empty first item puts the faulty one at index 1, which shows that the path carries the
    // real position through a list and on into the item's member.
    QTest::newRow("U+FFFF in a member of an item")
        << "Enviar" << QByteArray(R"({"pedido": {"Itens": [{}, {"Nome": "\uffff"}]}})")
        << "pedido.Itens[1].Nome: character U+FFFF cannot travel in XML";
    QTest::newRow("lone low surrogate") << "Enviar" << QByteArray(R"({"pedido": {"Solto": "\udc00x"}})")
                                        << "pedido.Solto: character U+DC00 cannot travel in XML";
    // A text starting with @ names a file to read for the stream, and the message gives the path
    // without the @. Other text is taken as base64, as the next row shows with its stray
    // exclamation mark.
    QTest::newRow("stream file missing") << "Medir" << QByteArray(R"({"arquivo": "@/nonexistent/vorta"})")
                                         << "arquivo: cannot read /nonexistent/vorta";
    QTest::newRow("stream not base64") << "Medir" << QByteArray(R"({"arquivo": "abc!"})") << "arquivo: not base64 text";
    QTest::newRow("decimal text with a comma") << "Enviar" << QByteArray(R"({"pedido": {"Valor": "1,5"}})")
                                               << "pedido.Valor: \"1,5\" is not an XML decimal";
    QTest::newRow("integer given as text") << "Enviar" << QByteArray(R"({"codigo": "7"})")
                                           << "codigo: an integer is expected, not a text";
}

void TestSoapValues::valuesThatCannotTravelAreRefusedByMember()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const int before = TRemotable::liveCount();
    try {
        envelopeFor(operation, json);
        QFAIL("no error");
    } catch (const SoapError &e) {
        // Faults in what the caller supplied are of kind Usage; undeclared elements in a strictly
        // read answer are of kind Parse.
        QCOMPARE(e.kind(), SoapError::Kind::Usage);
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
    // The fault may be found after objects for the earlier members were built, as with the second
    // item of Itens, so the count shows whether they are released when the exception passes
    // through.
    QCOMPARE(TRemotable::liveCount(), before);
}

void TestSoapValues::valuesBuiltInCodeAreCheckedToo_data()
{
    // The number selects a case of the switch in the test; 4 is handled by its default branch. A
    // new row needs a case of its own.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("message");
    QTest::newRow("int16 out of range") << 0 << "medidas.Ano: 70000 is out of range for xsd:short";
    QTest::newRow("control character") << 1 << "medidas.Qualquer: character U+0001 cannot travel in XML";
    QTest::newRow("anyType holding a list") << 2 << "medidas.Qualquer: an anyType value must be";
    QTest::newRow("stream given a text") << 3 << "arquivo: bytes are expected";
    QTest::newRow("number in a list of texts") << 4 << "nomes[0]: a text is expected";
}

void TestSoapValues::valuesBuiltInCodeAreCheckedToo()
{
    QFETCH(int, which);
    QFETCH(QString, message);
    const int before = TRemotable::liveCount();
    {
        auto *m = new TRemotable(&fx().medidas);
        // Quando is set first because the request would otherwise be refused for the missing date
        // and not for the value under test.
        m->set("Quando", Value::object(new TXSDateTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC))));
        Arguments args;
        // From here the Value in args keeps m alive and nothing deletes m by hand. It refers to
        // the same object, so members set through m further down still reach the request.
        args.push_back(Value::object(m));
        // Arguments go by position: medidas, arquivo, nomes. The two empty values hold the places
        // that cases 3 and 4 assign to by index.
        args.push_back(Value());
        args.push_back(Value());
        switch (which) {
        // Value::integer accepts 70000 although xsd:short ends at 32767. Values set in code skip
        // the JSON conversion, so the refusal must come from buildRequest itself.
        case 0: m->set("Ano", Value::integer(70000)); break;
        case 1: m->set("Qualquer", Value::text(QStringLiteral("a") + QChar(1))); break;
        case 2: m->set("Qualquer", Value::variant(QVariantList{1, 2})); break;
        case 3: args[1] = Value::text("AAEC"); break;
        default: {
            auto items = makeArray();
            items->items.push_back(Value::integer(1));
            args[2] = Value::array(items);
        }
        }
        try {
            buildRequest(testInterface(), "Medir", args);
            QFAIL("no error");
        } catch (const SoapError &e) {
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        }
    }
    // The inner block has ended by now, taking args and the objects it held with it. Counting
    // inside the block would find m still alive.
    QCOMPARE(TRemotable::liveCount(), before);
}

void TestSoapValues::answersListWhatNoTypeDeclares()
{
    const QByteArray answer = answerFor(
        "Enviar", "<EnviarResult><Nome>n</Nome><Desconhecido><a/></Desconhecido>"
                  "<Itens><Item><Nome>a</Nome></Item><Item><Peso>3</Peso></Item></Itens></EnviarResult><Sobra/>");
    const Answer read = parseAnswer(testInterface(), "Enviar", answer);
    // Paths come in document order. Desconhecido is listed once and its child a is not, Item[1] is
    // the second item counted from 0, and Sobra stands beside the result, so its path starts at
    // the response element.
    QCOMPARE(read.skipped, (QStringList{"EnviarResult/Desconhecido", "EnviarResult/Itens/Item[1]/Peso",
                                        "EnviarResponse/Sobra"}));
    QCOMPARE(read.result.asObject()->get("Nome").asText(), QString("n"));

    // A flood of them is named up to a bound and counted past it.
    const Answer flood = parseAnswer(testInterface(), "Enviar",
                                     answerFor("Enviar", "<EnviarResult>" + QByteArray("<x/>").repeated(1500) +
                                                             "</EnviarResult>"));
    // The first 1000 of the 1500 elements are named one by one and a single closing entry covers
    // the other 500, which makes 1001 entries.
    QCOMPARE(flood.skipped.size(), 1001);
    QCOMPARE(flood.skipped.last(), QString("and 500 more elements"));

    ParseOptions strict;
    strict.strict = true;
    // read and flood are still in scope and hold their results, so the baseline is taken after
    // them. The strict run must then add nothing, even though it stops at Desconhecido with Nome
    // already read.
    const int before = TRemotable::liveCount();
    try {
        parseAnswer(testInterface(), "Enviar", answer, strict);
        QFAIL("no error");
    } catch (const SoapError &e) {
        QCOMPARE(e.kind(), SoapError::Kind::Parse);
        QVERIFY2(e.message().contains("element EnviarResult/Desconhecido is not declared by Pedido2"),
                 qPrintable(e.message()));
    }
    QCOMPARE(TRemotable::liveCount(), before);
}

void TestSoapValues::answersTellNilEmptyAndAbsentApart_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("json");   // the result as JSON
    // A nil result and a missing one both become null in JSON; only the present column tells them
    // apart. In an empty result, members that did not arrive are left out instead of being shown
    // as null.
    QTest::newRow("nil result") << "Enviar" << QByteArray("<EnviarResult xsi:nil=\"true\"/>") << true
                                << QByteArray("null");
    QTest::newRow("empty result") << "Enviar" << QByteArray("<EnviarResult/>") << true << QByteArray("{}");
    QTest::newRow("no result") << "Enviar" << QByteArray() << false << QByteArray("null");
    // QJsonObject keeps its keys sorted, so the expected text lists the members alphabetically and
    // not in the order of the XML. Nil gives null, while an empty element gives {}, [] or ""
    // according to the member's type.
    QTest::newRow("nil and empty members")
        << "Enviar" << QByteArray("<EnviarResult><Nome xsi:nil=\"true\"/><Extra/><Itens/><Solto/></EnviarResult>")
        << true << QByteArray(R"({"Extra":{},"Itens":[],"Nome":null,"Solto":""})");
    // 9223372036854775807 is the int64 maximum, which a double would round to 2^63, so it must
    // reach JSON as an integer. The decimal is returned as text because a JSON double could not
    // keep all its digits.
    QTest::newRow("int64 and decimal digits")
        << "Medir"
        << QByteArray("<MedirResult><Grande>9223372036854775807</Grande><Qualquer>0.1000000000000000055</Qualquer>"
                      "</MedirResult>")
        << true << QByteArray(R"({"Grande":9223372036854775807,"Qualquer":"0.1000000000000000055"})");
}

void TestSoapValues::answersTellNilEmptyAndAbsentApart()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    QFETCH(QByteArray, json);
    const Answer read = parseAnswer(testInterface(), operation, answerFor(operation, content));
    QCOMPARE(read.resultPresent, present);
    QVERIFY(read.skipped.isEmpty());
    const QJsonValue v = valueToJson(fx().docIface.operation(operation)->result, read.result);
    // QJsonDocument takes only an object or an array at the top, so the value, which may be null,
    // is wrapped in a member r and the expected text is wrapped the same way.
    QCOMPARE(QJsonDocument(QJsonObject{{"r", v}}).toJson(QJsonDocument::Compact), "{\"r\":" + json + "}");
}

// Starts a QCoreApplication, so no display is needed. The .moc include below has to stay because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSoapValues)
#include "tst_soap_values.moc"
