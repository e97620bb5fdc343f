// The SOAP runtime on a small fixture of its own: remotable objects (marks,
// ownership, destruction order), request envelopes, answers and bad answers.

#include "platform/soap/AnswerReader.h"
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/Remotable.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/RequestWriter.h"
#include "platform/soap/SoapError.h"

#include "tests/soap/SoapTestFixture.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace soap;
using namespace soap::test;

namespace {

// The caller gets a bare pointer and has to hand it to an owner, such as a member, an array entry
// or an argument. Qtd stays unset, so it does not show up in written XML.
TRemotable *newItem(const QString &nome)
{
    auto *i = new TRemotable(&fx().item);
    i->set("Nome", Value::text(nome));
    return i;
}

// The element children of the first element named `name`, as "local=text".
QStringList childrenOf(const QByteArray &xml, const QString &name)
{
    QXmlStreamReader r(xml);
    QStringList out;
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == name) {
            // Moves from child to child and returns false at the parent's own end tag, which ends
            // the list.
            while (r.readNextStartElement()) {
                const QString local = r.name().toString();
                QString text;
                // Reads up to the child's end tag, flattening what lies inside: nested start tags
                // are kept as "<name>" and their end tags are dropped, so one item reads
                // "Itens=<Item><Nome>a". The end is recognised by name, so no descendant may be
                // called the same as the child.
                while (!r.atEnd()) {
                    const auto t = r.readNext();
                    if (t == QXmlStreamReader::Characters)
                        text += r.text();
                    else if (t == QXmlStreamReader::StartElement)
                        text += '<' + r.name().toString() + '>';
                    else if (t == QXmlStreamReader::EndElement && r.name() == local)
                        break;
                }
                out << local + '=' + text;
            }
            return out;
        }
    }
    return out;
}

// Wraps a result in a SOAP 1.1 envelope. The default namespace here is the interface's, so
// elements in the result belong to urn:test-service unless they bring their own xmlns. The xsi
// prefix is declared for xsi:type and xsi:nil.
QByteArray answerWith(const QByteArray &result)
{
    return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><s:Body>"
           "<EnviarResponse xmlns=\"urn:test-service\">" + result + "</EnviarResponse></s:Body></s:Envelope>";
}

} // namespace

class TestSoapRuntime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Registers the fixture before any test runs, because the tests dereference what
    // InvRegistry().find() returns without checking it.
    void initTestCase() { fx(); }
    // Runs after every test and every data row. The observers capture local variables by
    // reference, so none may stay installed once its test has returned, even when a check failed
    // half-way.
    void cleanup() { TRemotable::setDestroyObserver({}); }

    void optionalMembersCarryTheirMark();
    void basePropertiesComeFirst();
    void destructionFreesEachOwnedObjectOnceInOrder();
    void derivedMembersAreFreedBeforeTheBaseMembers();
    void sharedArrayFreesItsElementsOnce();
    void replacingAnOwnedMemberFreesTheOldObject();
    void xsValuesCheckTheirText_data();
    void xsValuesCheckTheirText();

    void freshObjectIsAnEmptyElement();
    void requestWritesTheWireForm();
    void requestRefusesBadValues_data();
    void requestRefusesBadValues();
    void rpcRequestIsEncodedInItsCharset();

    void answerIsReadIntoTheResultType();
    void faultBecomesAnError();
    void badAnswersAreClearErrors_data();
    void badAnswersAreClearErrors();
    void answerLargerThanTheCapIsRefused();
};

void TestSoapRuntime::optionalMembersCarryTheirMark()
{
    TRemotable p(&fx().pedido);
    // A new object has no member set, whether its own, like Nome, or inherited, like Id.
    QVERIFY(!p.isStored("Nome"));
    QVERIFY(!p.isStored("Id"));
    QVERIFY(p.isStored("Obrig"));   // required: always stored
    // A zero value still counts as set.
    p.set("Nome", Value::text(QString()));
    p.set("Id", Value::integer(0));
    p.set("Cor", Value::enumeration("Azul"));
    QVERIFY(p.isStored("Nome"));
    QVERIFY(p.isStored("Id"));
    QVERIFY(p.isStored("Cor"));
    QCOMPARE(p.get("Id").asInteger(), 0);
    // An unknown member name is refused straight away, unlike a value of the wrong kind, which is
    // found only when the request is written.
    QVERIFY_THROWS_EXCEPTION(SoapError, p.set("NaoExiste", Value::integer(1)));
}

void TestSoapRuntime::basePropertiesComeFirst()
{
    TRemotable p(&fx().pedido);
    QStringList names;
    for (int i = 0; i < p.propertyCount(); ++i)
        names << p.property(i).name;
    // One property from Base2 followed by the nine of Pedido2 in declaration order. Written
    // requests follow the same order.
    QCOMPARE(names, (QStringList{"Id", "Nome", "Data", "Valor", "Itens", "Cor", "Obrig", "Extra", "Codigos", "Solto"}));
}

void TestSoapRuntime::destructionFreesEachOwnedObjectOnceInOrder()
{
    // Other tests may leave objects alive, so each ownership test compares with the count at its
    // start, not with zero.
    const int before = TRemotable::liveCount();
    auto *p = new TRemotable(&fx().pedido);
    auto items = makeArray();
    TRemotable *i1 = newItem("a");
    TRemotable *i2 = newItem("b");
    items->items.push_back(Value::object(i1));
    items->items.push_back(Value::object(i2));
    p->set("Itens", Value::array(items));
    auto *data = new TXSDateTime(QDateTime(QDate(2024, 1, 2), QTime(10, 0), Qt::UTC));
    auto *amount = new TXSDecimal("12.50");
    TRemotable *extra = newItem("x");
    // Set out of declaration order: the destructor still follows declaration order.
    p->set("Extra", Value::object(extra));
    p->set("Valor", Value::object(amount));
    p->set("Data", Value::object(data));

    // The pointers are only compared by address; the objects behind them are gone by then.
    QList<const TRemotable *> freed;
    TRemotable::setDestroyObserver([&](const TRemotable *o) { freed << o; });
    delete p;
    // The owner reports first, then what it holds. Itens is declared after Data and Valor, yet its
    // elements go before them: arrays are emptied first, then single objects are freed, each group
    // in declaration order.
    const QList<const TRemotable *> order{p, i1, i2, data, amount, extra};
    QCOMPARE(freed, order);
    QCOMPARE(TRemotable::liveCount(), before);
    // The array was emptied, not left with dangling entries.
    QVERIFY(items->items.empty());
}

void TestSoapRuntime::derivedMembersAreFreedBeforeTheBaseMembers()
{
    const int before = TRemotable::liveCount();
    auto *p = new TRemotable(&fx().especial);
    // Stores a new item in the given member, either directly or as the only entry of a new array,
    // and returns its address for the comparison below. Ownership passes to p.
    const auto set = [p](const char *member, bool inAList) {
        TRemotable *item = newItem(member);
        if (!inAList) {
            p->set(member, Value::object(item));
            return item;
        }
        auto list = makeArray();
        list->items.push_back(Value::object(item));
        p->set(member, Value::array(list));
        return item;
    };
    // The base class's members are set first, so an order that merely followed the set() calls
    // would fail the test.
    TRemotable *item = set("Itens", true);
    TRemotable *extra = set("Extra", false);
    TRemotable *brinde = set("Brindes", true);
    TRemotable *selo = set("Selo", false);

    QList<const TRemotable *> freed;
    TRemotable::setDestroyObserver([&](const TRemotable *o) { freed << o; });
    delete p;
    // The derived class's array and object, then the base class's.
    QCOMPARE(freed, (QList<const TRemotable *>{p, brinde, selo, item, extra}));
    QCOMPARE(TRemotable::liveCount(), before);
}

void TestSoapRuntime::sharedArrayFreesItsElementsOnce()
{
    const int before = TRemotable::liveCount();
    auto items = makeArray();
    items->items.push_back(Value::object(newItem("a")));
    items->items.push_back(Value::object(newItem("b")));
    auto *a = new TRemotable(&fx().pedido);
    auto *b = new TRemotable(&fx().pedido);
    a->set("Itens", Value::array(items));
    b->set("Itens", Value::array(items));
    // Drops the test's own reference, leaving the array to the two owners.
    items.reset();
    QSet<const TRemotable *> freed;
    int frees = 0;
    TRemotable::setDestroyObserver([&](const TRemotable *o) { freed << o; ++frees; });
    // Deleting a frees the two items and empties the shared array, so b finds nothing left to
    // free.
    delete a;
    delete b;
    // Two owners and two items make four calls. The set holds distinct addresses, so its size of
    // four shows that no object was reported twice.
    QCOMPARE(frees, 4);
    QCOMPARE(freed.size(), 4);
    QCOMPARE(TRemotable::liveCount(), before);

    // An empty or unset array frees nothing but the owner.
    frees = 0;
    auto *c = new TRemotable(&fx().pedido);
    c->set("Itens", Value::array(makeArray()));
    delete c;
    QCOMPARE(frees, 1);
}

void TestSoapRuntime::replacingAnOwnedMemberFreesTheOldObject()
{
    const int before = TRemotable::liveCount();
    {
        // The inner scope destroys p before the last count is taken.
        TRemotable p(&fx().pedido);
        p.set("Extra", Value::object(newItem("1")));
        p.set("Extra", Value::object(newItem("2")));
        // The owner and the second item are alive; the first item was freed by the second set().
        QCOMPARE(TRemotable::liveCount(), before + 2);
        QCOMPARE(p.get("Extra").asObject()->get("Nome").asText(), QString("2"));
    }
    QCOMPARE(TRemotable::liveCount(), before);
}

void TestSoapRuntime::xsValuesCheckTheirText_data()
{
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("decimal") << true << "-12.50" << true;
    QTest::newRow("decimal comma") << true << "12,50" << false;
    // The decimal form takes neither a comma nor an exponent, although "1e5" would pass as a
    // floating-point number.
    QTest::newRow("decimal exponent") << true << "1e5" << false;
    QTest::newRow("date-time zulu") << false << "2024-02-29T23:59:59Z" << true;
    QTest::newRow("date-time offset") << false << "2024-02-29T23:59:59.125-03:00" << true;
    // 2023 is not a leap year, so the form is right but the day does not exist; the rows around it
    // use 2024, which has a 29 February.
    QTest::newRow("date-time bad day") << false << "2023-02-29T10:00:00" << false;
    QTest::newRow("date only") << false << "2024-02-29" << false;
}

void TestSoapRuntime::xsValuesCheckTheirText()
{
    QFETCH(bool, decimal);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const int before = TRemotable::liveCount();
    try {
        // Both kinds are held as TRemotable, so either one is freed at the end of the block, also
        // when a check returns early.
        std::unique_ptr<TRemotable> v(decimal ? static_cast<TRemotable *>(new TXSDecimal(text))
                                              : TXSDateTime::fromXS(text));
        QVERIFY(valid);
        // The text must come back exactly: "-12.50" keeps its last zero, and the date-time keeps
        // its ".125" and "-03:00".
        QCOMPARE(decimal ? static_cast<TXSDecimal *>(v.get())->toXS() : static_cast<TXSDateTime *>(v.get())->toXS(),
                 text);
    } catch (const SoapError &) {
        QVERIFY(!valid);
    }
    // Refused text must not leave a counted object behind either.
    QCOMPARE(TRemotable::liveCount(), before);
}

void TestSoapRuntime::freshObjectIsAnEmptyElement()
{
    Arguments args;
    // Only the first of Enviar's two arguments is given; buildRequest accepts the shorter list.
    args.push_back(Value::object(new TRemotable(&fx().pedido)));
    const QByteArray xml = buildRequest(*InvRegistry().find("ITeste"), "Enviar", args);
    // Only the required member travels.
    QCOMPARE(childrenOf(xml, "pedido"), QStringList{"Obrig=0"});
}

void TestSoapRuntime::requestWritesTheWireForm()
{
    auto *p = new TRemotable(&fx().pedido);
    p->set("Nome", Value::text("Ação & <cia>"));
    // Cor is set before Valor but is expected after it, since the output follows declaration order
    // and not the order of the calls.
    p->set("Cor", Value::enumeration("Verde"));
    p->set("Valor", Value::object(new TXSDecimal("0.10")));
    auto items = makeArray();
    items->items.push_back(Value::object(newItem("a")));
    p->set("Itens", Value::array(items));
    auto ints = makeArray();
    ints->items.push_back(Value::integer(7));
    ints->items.push_back(Value::integer(8));
    p->set("Codigos", Value::array(ints));
    p->set("Solto", Value::text("s"));
    Arguments args;
    args.push_back(Value::object(p));
    args.push_back(Value::integer(3));
    const QByteArray xml = buildRequest(*InvRegistry().find("ITeste"), "Enviar", args);

    // Id, Data and Extra were not set and are missing, while the required Obrig appears as 0. The
    // reader has already resolved the escapes in Nome, so this also shows that "&" and "<" were
    // written correctly.
    QCOMPARE(childrenOf(xml, "pedido"), (QStringList{"Nome=Ação & <cia>", "Valor=0.10", "Itens=<Item><Nome>a",
                                                     "Cor=Verde", "Obrig=0", "Codigos=<int>7<int>8", "Solto=s"}));
    // Namespaces: operation and parameters in the interface's, members in the
    // class's, array items in the array type's, unqualified members in none.
    QXmlStreamReader r(xml);
    // Keyed by local name, with the last element of a name winning. Nome occurs both in the order
    // and in its item, but both belong to the same namespace.
    QMap<QString, QString> nsOf;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement)
            nsOf.insert(r.name().toString(), r.namespaceUri().toString());
    QCOMPARE(nsOf.value("Enviar"), kIfaceNs);
    // The parameter's element stays in the interface's namespace although the parameter is
    // registered with the type's; the change comes with the members inside it.
    QCOMPARE(nsOf.value("pedido"), kIfaceNs);
    QCOMPARE(nsOf.value("codigo"), kIfaceNs);
    QCOMPARE(nsOf.value("Nome"), kNs);
    QCOMPARE(nsOf.value("Item"), kNs);
    QCOMPARE(nsOf.value("int"), QString("urn:arrays"));
    QCOMPARE(nsOf.value("Solto"), QString());
    QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

void TestSoapRuntime::requestRefusesBadValues_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("kind");   // 0 enum non-member, 1 text for int, 2 object of another class
    QTest::newRow("enumeration value not a member") << "Cor" << 0;
    // The text will be "7", which reads as a number; it is refused because the value's kind is
    // wrong, not because of its content.
    QTest::newRow("text where an integer goes") << "Obrig" << 1;
    QTest::newRow("object of another class") << "Extra" << 2;
}

void TestSoapRuntime::requestRefusesBadValues()
{
    QFETCH(QString, member);
    QFETCH(int, kind);
    const int before = TRemotable::liveCount();
    {
        // set() accepts all three wrong values without an error. The check is made by
        // buildRequest, so that is the call expected to throw.
        auto *p = new TRemotable(&fx().pedido);
        if (kind == 0)
            p->set(member, Value::enumeration("Roxo"));
        else if (kind == 1)
            p->set(member, Value::text("7"));
        else
            p->set(member, Value::object(new TRemotable(&fx().base)));
        Arguments args;
        // From here the arguments own p, and the end of the scope frees it together with its
        // members, even though no request was built.
        args.push_back(Value::object(p));
        QVERIFY_THROWS_EXCEPTION(SoapError, buildRequest(*InvRegistry().find("ITeste"), "Enviar", args));
    }
    QCOMPARE(TRemotable::liveCount(), before);
}

void TestSoapRuntime::rpcRequestIsEncodedInItsCharset()
{
    Arguments args;
    args.push_back(Value::text("Conceição €"));
    const QByteArray xml = buildRequest(*InvRegistry().find("ITesteRpc"), "Consulta", args);
    QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    // Latin-1 bytes, and the euro sign (outside Latin-1) as a reference.
    QVERIFY(xml.contains("Concei\xe7\xe3o &#x20ac;"));
    // Unlike the document form, each rpc request names its encoding style, and the parameter
    // states its type.
    QVERIFY(xml.contains("xsi:type=\"xsd:string\""));
    QVERIFY(xml.contains("encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""));
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("cep")) {
            // The rpc parameter is written without a namespace.
            QVERIFY(r.namespaceUri().isEmpty());
            // The reader decodes the bytes by the declared charset and resolves the reference, so
            // the original text has to come back whole.
            QCOMPARE(r.readElementText(), QString("Conceição €"));
        }
    QVERIFY(!r.hasError());
}

void TestSoapRuntime::answerIsReadIntoTheResultType()
{
    const int before = TRemotable::liveCount();
    {
        // Members are accepted both in the type's namespace, like Id, and in the interface's
        // default one, like Cor. The unknown element is skipped with everything inside it.
        const Answer answer = parseAnswer(
            *InvRegistry().find("ITeste"), "Enviar",
            answerWith("<EnviarResult><Id xmlns=\"urn:test-types\">4</Id><Nome xmlns=\"urn:test-types\">n</Nome>"
                       "<Desconhecido><a><b/></a></Desconhecido>"
                       "<Data xmlns=\"urn:test-types\">2024-01-02T10:00:00Z</Data><Valor xmlns=\"urn:test-types\">1.5</Valor>"
                       "<Itens><Item><Nome>a</Nome></Item><Item xsi:nil=\"true\"/></Itens>"
                       "<Cor>Verde</Cor><Codigos><int>1</int><int>2</int></Codigos></EnviarResult>"));
        TRemotable *p = answer.result.asObject();
        QVERIFY(p);
        // Compares addresses: the object must use the registered description itself, not an equal
        // one.
        QCOMPARE(p->classType(), &fx().pedido);
        QCOMPARE(p->get("Id").asInteger(), 4);
        QCOMPARE(p->get("Nome").asText(), QString("n"));
        // Reading sets the same marks as set() does, so a member that was in the answer can be
        // told from one that was not.
        QVERIFY(p->isStored("Nome"));
        QVERIFY(!p->isStored("Extra"));
        QCOMPARE(static_cast<TXSDateTime *>(p->get("Data").asObject())->toXS(), QString("2024-01-02T10:00:00Z"));
        QCOMPARE(static_cast<TXSDecimal *>(p->get("Valor").asObject())->toXS(), QString("1.5"));
        QCOMPARE(p->get("Itens").asArray()->items.size(), 2u);
        // The entry with xsi:nil keeps its place as a null value, which is why the array has two
        // entries and not one.
        QVERIFY(p->get("Itens").asArray()->items[1].isNull());
        QCOMPARE(p->get("Cor").asText(), QString("Verde"));
        QCOMPARE(p->get("Codigos").asArray()->items[1].asInteger(), 2);
    }
    // The answer owned the result and its members; leaving the inner scope has freed them all.
    QCOMPARE(TRemotable::liveCount(), before);
}

void TestSoapRuntime::faultBecomesAnError()
{
    const QByteArray fault =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
        "<faultcode>s:Client</faultcode><faultstring>Token inválido</faultstring><detail><x/></detail>"
        "</s:Fault></s:Body></s:Envelope>";
    try {
        parseAnswer(*InvRegistry().find("ITeste"), "Enviar", fault);
        // A fault must not come back as an ordinary answer, so returning normally is a failure.
        QFAIL("no error");
    } catch (const SoapError &e) {
        QCOMPARE(e.kind(), SoapError::Kind::Fault);
        // The code is kept as written, with its prefix; it is not resolved to a namespace.
        QCOMPARE(e.faultCode(), QString("s:Client"));
        QCOMPARE(e.faultString(), QString("Token inválido"));
    }
}

void TestSoapRuntime::badAnswersAreClearErrors_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("message");
    const QByteArray good = answerWith("<EnviarResult><Nome xmlns=\"urn:test-types\">n</Nome></EnviarResult>");
    QTest::newRow("not XML") << QByteArray("HTTP/1.1 502 Bad Gateway\r\n<html>") << "";
    QTest::newRow("empty") << QByteArray() << "empty";
    // The 30 bytes cover the 22 of the body and envelope end tags and 8 of the one before, so the
    // text breaks off inside a tag at "</EnviarR".
    QTest::newRow("truncated") << good.left(good.size() - 30) << "truncated";
    QTest::newRow("not an envelope") << QByteArray("<a/>") << "not a SOAP envelope";
    // A type is looked up by namespace and name together: Pedido is registered, but not under
    // urn:other.
    QTest::newRow("unknown type")
        << answerWith("<EnviarResult xmlns:q=\"urn:other\" xsi:type=\"q:Pedido\"/>") << "unknown type {urn:other}Pedido";
    // This type is known, but Item is neither Pedido nor derived from it, so the message differs
    // from the row above.
    QTest::newRow("type of another class")
        << answerWith("<EnviarResult xmlns:q=\"urn:test-types\" xsi:type=\"q:Item\"/>") << "is not a Pedido2";
    QTest::newRow("non-member enumeration value")
        << answerWith("<EnviarResult><Cor>Roxo</Cor></EnviarResult>") << "\"Roxo\" is not a member of Cor";
    // 99999999999 is beyond 2147483647, the largest 32-bit value, and must be refused, not cut
    // down to fit.
    QTest::newRow("integer overflow")
        << answerWith("<EnviarResult><Obrig>99999999999</Obrig></EnviarResult>") << "not a valid int";
    QTest::newRow("bad date-time")
        << answerWith("<EnviarResult><Data>ontem</Data></EnviarResult>") << "not an XML date-time";
    QTest::newRow("element in a simple value")
        << answerWith("<EnviarResult><Nome><b/></Nome></EnviarResult>") << "inside a simple value";
    QTest::newRow("document type")
        << QByteArray("<!DOCTYPE x [<!ENTITY a \"b\">]><x/>") << "document type";
    // Deep nesting inside a skipped member and inside the result itself.
    QTest::newRow("deeply nested, skipped")
        << answerWith("<EnviarResult><X>" + QByteArray("<a>").repeated(5000) + QByteArray("</a>").repeated(5000) +
                      "</X></EnviarResult>")
        << "nested deeper";
    // The 3000 elements are not closed, so the expected message also shows that the depth limit
    // stops the reader before it meets the mismatched end tag.
    QByteArray deep;
    for (int i = 0; i < 3000; ++i)
        deep += "<Extra>";
    QTest::newRow("deeply nested, read") << answerWith("<EnviarResult>" + deep + "</EnviarResult>") << "nested deeper";
}

void TestSoapRuntime::badAnswersAreClearErrors()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    const int before = TRemotable::liveCount();
    try {
        parseAnswer(*InvRegistry().find("ITeste"), "Enviar", answer);
        QFAIL("no error");
    } catch (const SoapError &e) {
        // Broken answers are reported as Parse, so a caller can tell them from a Fault sent by the
        // server.
        QCOMPARE(e.kind(), SoapError::Kind::Parse);
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // Whatever had been built when the error was met, such as the result object around a bad
    // member, must have been freed.
    QCOMPARE(TRemotable::liveCount(), before);
}

void TestSoapRuntime::answerLargerThanTheCapIsRefused()
{
    ParseOptions limits;
    // The 8192 letters alone are twice this limit, so the envelope's own size does not matter
    // here.
    limits.maxBytes = 4096;
    const QByteArray big = answerWith("<EnviarResult><Nome xmlns=\"urn:test-types\">" + QByteArray(8192, 'x') +
                                      "</Nome></EnviarResult>");
    QVERIFY_THROWS_EXCEPTION(SoapError, parseAnswer(*InvRegistry().find("ITeste"), "Enviar", big, limits));
    // The limit is inclusive: an answer of exactly maxBytes is still read, and the text arrives at
    // full length.
    limits.maxBytes = big.size();
    const Answer answer = parseAnswer(*InvRegistry().find("ITeste"), "Enviar", big, limits);
    QCOMPARE(answer.result.asObject()->get("Nome").asText().size(), 8192);
}

// Generates a main() with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestSoapRuntime)
#include "tst_soap_runtime.moc"
