// What the services' descriptions name beyond the counts: the base every SMP
// answer shares, members given by name, the parameters of the "...Tk"
// operations, the order in which inherited members are freed, and the
// shared freight table's wire types.

#include "services/BindingUnits.h"
#include "services/Namespaces.h"
#include "services/UnitLoader.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/Remotable.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/WsdlWriter.h"

#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

using namespace soap;

namespace {

// Ends the whole run when the name is unknown: a function returning a reference has nothing to
// return, and QVERIFY works only in functions returning void.
const InterfaceRegistration &iface(const QString &name)
{
    const InterfaceRegistration *r = InvRegistry().find(name);
    if (!r)
        qFatal("interface %s not registered", qPrintable(name));
    return *r;
}

// Reads the interface's declaration, as "name:type" in declared order. The operation has to be
// declared, since the pointer is used without a check.
QStringList parameters(const QString &interface, const QString &operation)
{
    QStringList out;
    for (const ParamDecl &p : iface(interface).decl->operation(operation)->params)
        out << p.name + ':' + p.type->name;
    return out;
}

// Reads the registrations instead of the declaration, as "param|attribute text|flags" in the order
// they were made. Parameters that register nothing are absent, so this list can be shorter than
// the one from parameters().
QStringList registeredParameters(const QString &interface, const QString &operation)
{
    QStringList out;
    for (const ParamRegistration &p : iface(interface).params)
        if (p.operation == operation)
            out << QString("%1|%2|%3").arg(p.param, p.attributeText).arg(p.flags);
    return out;
}

// The base a complex type of the generated WSDL extends, by the type's name.
QString wsdlBaseOf(const QByteArray &wsdl, const QString &type)
{
    // One forward pass: each complexType start tag switches inType on or off, so an extension
    // counts only while the wanted type is the latest one opened. The prefix is cut at the colon,
    // "x:Base" giving "Base". A type without an extension gives an empty string.
    QXmlStreamReader r(wsdl);
    bool inType = false;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == QLatin1String("complexType"))
            inType = r.attributes().value("name") == type;
        else if (inType && r.name() == QLatin1String("extension"))
            return r.attributes().value("base").toString().section(':', 1);
    }
    return {};
}

} // namespace

// Checks the contract types of the services through three views of the same data: the
// declarations, the registries and the generated WSDL. The registries are filled once at the start
// and the tests only read them. Live objects are built in two tests, to see which members count as
// stored and in what order a deleted object lets go of what it owns.
class TestServiceContracts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before it asks for any data rows, which matters because the rows of the
    // first test are read from the registry.
    void initTestCase() { services::registerAllBindingUnits(); }

    void everySmpAnswerCarriesTheBaseMembers_data();
    void everySmpAnswerCarriesTheBaseMembers();
    void membersNamedByTheServices_data();
    void membersNamedByTheServices();
    void tokenVariantsTakeTheirPairsParametersAndAToken_data();
    void tokenVariantsTakeTheirPairsParametersAndAToken();
    void inheritedMembersAreFreedClassByClass();
    void sharedFreightTableHoldsEveryNonWrapperWireType();
};

void TestServiceContracts::everySmpAnswerCarriesTheBaseMembers_data()
{
    QTest::addColumn<QString>("operation");
    // The rows come from the declaration itself, so an operation added to the interface is tested
    // without a change here.
    for (const OperationDecl &op : iface("ISMP").decl->operations)
        QTest::newRow(qPrintable(op.name)) << op.name;
}

void TestServiceContracts::everySmpAnswerCarriesTheBaseMembers()
{
    QFETCH(QString, operation);
    const TypeInfo *answer = iface("ISMP").decl->operation(operation)->result;
    // Compares type pointers, so the base must be the very type that the unit declares and not one
    // of equal name.
    QCOMPARE(answer->base, services::declaredType("ApisulLog", "RetornoMensagemModelo2"));
    QStringList members;
    for (const PropertyInfo *p : answer->allProperties())
        members << QString("%1:%2:%3").arg(p->name, p->type->name).arg(p->flags);
    // The list has to match in full: an answer with a member of its own, or with the base members
    // in another order, fails.
    QCOMPARE(members, (QStringList{"MensagensErro:ArrayOfRetornoMensagem:5", "TransacaoOk:boolean:1",
                                   "MensagensAviso:ArrayOfRetornoMensagem:5",
                                   "MensagensSucesso:ArrayOfRetornoMensagem:5"}));
    // The element class of the same wire name inherits them as well.
    const QString wire = RemClassRegistry().find(answer)->wireName();
    // The answer class and the element class are two declared types behind one wire name;
    // "RetornoInsereSMP2", for example, travels as "RetornoInsereSMP", which is also the name of
    // the class derived from it.
    QVERIFY(services::declaredType("ApisulLog", wire)->derivesFrom(answer));
    // And the WSDL that clients read says so.
    QCOMPARE(wsdlBaseOf(writeWsdl(iface("ISMP")), wire), QString("RetornoMensagemModelo"));
}

// Each row gives the exact flags value. QtdCaixas and IdCliente are both "int" and differ only
// there, 0 against 4.
void TestServiceContracts::membersNamedByTheServices_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("flags");
    const QString ravex = "WSIntegracaoRavex";
    QTest::newRow("trip start estimate") << ravex << "Viagem" << "EstimativaInicio" << "dateTime" << 0;
    QTest::newRow("trip end estimate") << ravex << "Viagem" << "EstimativaFim" << "dateTime" << 0;
    QTest::newRow("trip priority") << ravex << "Viagem" << "ViagemPrioritaria" << "boolean" << 0;
    QTest::newRow("boxes") << ravex << "Viagem" << "QtdCaixas" << "int" << 0;
    QTest::newRow("special order") << ravex << "Viagem" << "PossuiOrdemEspecial" << "boolean" << 0;
    QTest::newRow("nillable client") << ravex << "Viagem" << "IdCliente" << "int" << 4;
    QTest::newRow("nillable weight") << ravex << "Viagem" << "Peso" << "decimal" << 4;
    QTest::newRow("route without freight") << "FreightContracts" << "FreteRota" << "rotaSemFrete" << "anyType" << 5;
    QTest::newRow("freight tables") << "FreightContracts" << "FreteRota" << "tabelas" << "anyType" << 5;
    QTest::newRow("message code") << "ApisulLog" << "RetornoMensagem2" << "Codigo" << "int" << 1;
}

void TestServiceContracts::membersNamedByTheServices()
{
    QFETCH(QString, unit);
    QFETCH(QString, cls);
    QFETCH(QString, member);
    QFETCH(QString, type);
    QFETCH(int, flags);
    const TypeInfo *t = services::declaredType(unit, cls);
    QVERIFY(t);
    // The search includes inherited members and returns at the first match, so reaching the end of
    // the loop means the member does not exist.
    for (const PropertyInfo *p : t->allProperties()) {
        if (p->name != member)
            continue;
        QCOMPARE(p->type->name, type);
        QCOMPARE(p->flags, flags);
        // A required member travels set or not; an optional one only once set.
        QCOMPARE(TRemotable(t).isStored(member), !p->optional());
        return;
    }
    QFAIL("member not registered");
}

void TestServiceContracts::tokenVariantsTakeTheirPairsParametersAndAToken_data()
{
    QTest::addColumn<QString>("tk");
    QTest::addColumn<QString>("pair");
    QTest::newRow("by protocol") << "BuscarCTesTk" << "BuscarCTes";
    QTest::newRow("by period") << "BuscarCTesPorPeriodoTk" << "BuscarCTesPorPeriodo";
}

void TestServiceContracts::tokenVariantsTakeTheirPairsParametersAndAToken()
{
    QFETCH(QString, tk);
    QFETCH(QString, pair);
    // The lists compared next mean something only if the parameters of both operations are known.
    QVERIFY(iface("ICTe").decl->operation(tk)->paramsKnown);
    QVERIFY(iface("ICTe").decl->operation(pair)->paramsKnown);
    // The token comes last, after all the parameters of the pair.
    QCOMPARE(parameters("ICTe", tk), parameters("ICTe", pair) << "token:string");
    QCOMPARE(iface("ICTe").decl->operation(tk)->result, iface("ICTe").decl->operation(pair)->result);
    // Registered by the rule: the pair's registrations, the text token, then
    // the return element.
    QStringList expected = registeredParameters("ICTe", pair);
    // The return element is registered last, so it is taken off to let the token in before it. It
    // is then put back under the new name: "BuscarCTesResult" becomes "BuscarCTesTkResult" while
    // its attribute text and flags stay the same.
    const QString ret = expected.takeLast();
    expected << "token||4" << QString(ret).replace(pair + "Result", tk + "Result");
    QCOMPARE(registeredParameters("ICTe", tk), expected);
}

void TestServiceContracts::inheritedMembersAreFreedClassByClass()
{
    const TypeInfo *answer = services::declaredType("ApisulLog", "RetornoInsereSMP2");
    const TypeInfo *message = services::declaredType("ApisulLog", "RetornoMensagem2");
    // Other objects may be alive already, so the count is compared with this starting value and
    // not with zero.
    const int before = TRemotable::liveCount();
    auto *obj = new TRemotable(answer);
    QHash<QString, const TRemotable *> items;
    for (const char *member : {"MensagensErro", "MensagensAviso", "MensagensSucesso"}) {
        auto list = makeArray();
        auto *item = new TRemotable(message);
        items.insert(member, item);
        list->items.push_back(Value::object(item));
        obj->set(member, Value::array(list));
    }
    QList<const TRemotable *> freed;
    // Set only around the delete, and removed again before the local list it writes to goes out of
    // scope.
    TRemotable::setDestroyObserver([&](const TRemotable *o) { freed << o; });
    delete obj;
    TRemotable::setDestroyObserver({});
    // The object reports itself first. MensagensErro leads the member order but is freed last,
    // because members go class by class and not in the order allProperties gives.
    QCOMPARE(freed, (QList<const TRemotable *>{obj, items["MensagensAviso"], items["MensagensSucesso"],
                                               items["MensagensErro"]}));
    // Only obj is deleted by hand; the count shows that the three lists' items went with it.
    QCOMPARE(TRemotable::liveCount(), before);
}

void TestServiceContracts::sharedFreightTableHoldsEveryNonWrapperWireType()
{
    // 295 distinct wire types, of which 68 are the answer wrappers of
    // "SGT.WebService": the other 227 are all registered, each once per
    // namespace and wire name, whichever unit declares its class.
    QSet<QString> wireTypes;
    // The set merges classes that share a namespace and wire name: Protocolos2 and Protocolos4
    // both travel as "Protocolos" and count once. The namespace prefix leaves out the wrappers,
    // which live under "SGT.WebService".
    for (const TypeRegistration &r : RemClassRegistry().registrations())
        if (r.type->kind == TypeKind::Class && r.ns.startsWith(services::kDataContractBase + "Dominio."))
            wireTypes.insert(r.ns + ' ' + r.wireName());
    QCOMPARE(wireTypes.size(), 295 - 68);
    // The unit's own expectation includes the wrappers, hence 295 here and 227 above.
    for (const services::UnitReport &u : services::unitReports())
        if (u.unit == QLatin1String("FreightContracts"))
            QCOMPARE(u.expected.classes, 295);
}

QTEST_GUILESS_MAIN(TestServiceContracts)
#include "tst_service_contracts.moc"
