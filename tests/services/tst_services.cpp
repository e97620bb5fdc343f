// The binding units' registrations as the registries hold them after load:
// interfaces, operations, parameters, classes, arrays, enumerations, item
// names, and the wire form and ownership of their objects.

#include "plugin/LoadSections.h"
#include "services/BindingUnits.h"
#include "services/Namespaces.h"
#include "services/UnitLoader.h"

#include "platform/soap/AttributeText.h"
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/Remotable.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/RequestWriter.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace soap;
using services::kDataContractBase;

namespace {

// Expected SOAP actions are this text with the rest appended directly, so any separator between
// the two has to be part of it already.
const QString T = services::kDefaultTarget;

// Builds the full namespace of a contract from its dotted path; nothing is put between base and
// path.
QString dc(const QString &path)
{
    return kDataContractBase + path;
}

// Stops the run on an unknown name, because a reference must be returned and the QVERIFY family
// can leave only void functions.
const InterfaceRegistration &iface(const QString &name)
{
    const InterfaceRegistration *r = InvRegistry().find(name);
    if (!r)
        qFatal("interface %s not registered", qPrintable(name));
    return *r;
}

// The registrations made under a registered name (a name may be registered
// by several units).
QList<const TypeRegistration *> registeredAs(const QString &name)
{
    // The pointers lead into the registry's own entries. Callers read them at once and do not keep
    // them across a later registration.
    QList<const TypeRegistration *> out;
    for (const TypeRegistration &r : RemClassRegistry().registrations())
        if (r.name == name)
            out << &r;
    return out;
}

// Goes through the declared type because a class name alone is not unique across units; the unit
// settles which class is meant, and the registry is then searched by type.
const TypeRegistration *classNamed(const QString &unit, const QString &name)
{
    return RemClassRegistry().find(services::declaredType(unit, name));
}

} // namespace

// Compares the contents of the two global registries with fixed tables. initTestCase fills them
// once for the whole run, and the tests then read interfaces, parameters, classes, enumerations
// and item names in the order they were registered. One test runs the registration again and
// requires that nothing grows, which also keeps the exact counts in the other tests valid. The
// last tests turn from registrations to live objects: what a request contains, which members count
// as stored, and the order in which owned objects are freed.
class TestServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void loadOrderPlacesTheFieldMapsBeforeTheInsuranceUnit();
    void interfacesInLoadOrder();
    void interfaceRegistrations_data();
    void interfaceRegistrations();
    void operationRegistrationsOnlyWhereTheRuleApplies();
    void contractRuleParameters_data();
    void contractRuleParameters();
    void transactionalRegistration();
    void repeatedSectionsRegisterNothingMore();

    void classRegistrations_data();
    void classRegistrations();
    void memberOrderAndFlags();
    void itemNames_data();
    void itemNames();
    void enumerations_data();
    void enumerations();
    void completeUnitsReachTheirCounts_data();
    void completeUnitsReachTheirCounts();

    void wireFormOfAContractObject();
    void requiredMembersAlwaysTravel();
    void destroyingAContractObjectFreesItsArraysThenItsObjects();
};

void TestServices::initTestCase()
{
    // Nothing clears the registries between tests, so this single call serves them all.
    services::registerAllBindingUnits();
}

void TestServices::loadOrderPlacesTheFieldMapsBeforeTheInsuranceUnit()
{
    // Compares the complete list, so a new unit has to be entered at its exact place. The field
    // maps of UDeDadosParaJSON come directly before U_AverbacaoSeguroATM, the last unit.
    QCOMPARE(plugin::LoadSections::unitNames(),
             (QStringList{"WS_CEP", "WSIntegracaoRavex", "WSIntegracaoSafeTrace", "WSCargas", "WSNFe", "WSCTe",
                          "WSMDFe", "InvoiceCareServices1", "WS_MDE", "U_RoterizacaoVisilogWS", "ApisulLog",
                          "WS_PamCard", "UDeDadosParaJSON", "U_AverbacaoSeguroATM"}));
}

void TestServices::interfacesInLoadOrder()
{
    QStringList names;
    for (const InterfaceRegistration &r : InvRegistry().interfaces())
        names << r.decl->name;
    // Fifteen interfaces from fourteen units: WSIntegracaoRavex brings three, UDeDadosParaJSON
    // none and the others one each. Within a unit they keep the order of registration.
    QCOMPARE(names, (QStringList{"ISDMCep", "SiviraFullWebServiceSoap", "SiviraFullWebServiceHttpGet",
                                 "SiviraFullWebServiceHttpPost", "LeitorCarnesWS", "ICargas", "INFe", "ICTe", "IMDFe",
                                 "InvoiceCareServicesSoap", "ISDM", "VisiLog_Rotas_PRO_WSSoap", "ISMP",
                                 "WSTransacional", "ATMWebSvrPortType"}));
    // The tracking provider's three interfaces come before any of its types:
    // the unit's first type registration follows ISDMCep's types directly.
    QCOMPARE(RemClassRegistry().registrations().at(0).name, QString("CepStructArray"));
    // The postal unit's types take positions 0 and 1, so position 2 is the first type of the
    // tracking unit.
    QCOMPARE(RemClassRegistry().registrations().at(2).name, QString("ArrayOfEntrega"));
}

// Each row names one sample operation with its SOAP action, besides the interface's namespace,
// encoding, style and number of operations.
void TestServices::interfaceRegistrations_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ns");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("document");
    QTest::addColumn<int>("operations");
    const QString tracking = services::kTracking;
    // The "urn:" interfaces join namespace and operation with "#" and are not document style; ISDM
    // and the insurance interface below follow the same pattern.
    QTest::newRow("ISDMCep") << "ISDMCep" << "urn:U_SDM-ISDMCep" << "utf-8" << "ConsultaCep"
                             << "urn:U_SDM-ISDMCep#ConsultaCep" << false << 9;
    QTest::newRow("tracking SOAP") << "SiviraFullWebServiceSoap" << tracking << "utf-8" << "Autenticar"
                                   << tracking + "/Autenticar" << true << 27;
    // The plain HTTP variants of the tracking service have no SOAP action and are not document
    // style. They also offer 11 operations where the SOAP one has 27.
    QTest::newRow("tracking GET") << "SiviraFullWebServiceHttpGet" << tracking << "utf-8" << "Autenticar" << ""
                                  << false << 11;
    QTest::newRow("tracking POST") << "SiviraFullWebServiceHttpPost" << tracking << "utf-8" << "GravarLog" << ""
                                   << false << 11;
    // Encodings are compared as text, so the upper case here is deliberate: "utf-8" would not
    // match.
    QTest::newRow("traceability") << "LeitorCarnesWS" << services::kTraceability << "UTF-8" << "xml" << "" << true << 1;
    // The freight interfaces and ISMP put the interface name into the action, giving T +
    // "ICargas/GerarEncaixeRetira". The invoice and route services leave it out and append the
    // operation alone.
    QTest::newRow("ICargas") << "ICargas" << T << "utf-8" << "GerarEncaixeRetira" << T + "ICargas/GerarEncaixeRetira"
                             << true << 101;
    QTest::newRow("INFe") << "INFe" << T << "utf-8" << "BuscarCanhoto" << T + "INFe/BuscarCanhoto" << true << 34;
    QTest::newRow("ICTe") << "ICTe" << T << "utf-8" << "EnviarCTe" << T + "ICTe/EnviarCTe" << true << 42;
    QTest::newRow("IMDFe") << "IMDFe" << T << "utf-8" << "BuscarMDFes" << T + "IMDFe/BuscarMDFes" << true << 11;
    QTest::newRow("invoice data") << "InvoiceCareServicesSoap" << T << "utf-8" << "ObterDadosNFe"
                                  << T + "ObterDadosNFe" << true << 2;
    QTest::newRow("ISDM") << "ISDM" << "urn:U_SDM-ISDM" << "utf-8" << "XmlArmazenado" << "urn:U_SDM-ISDM#XmlArmazenado"
                          << false << 9;
    QTest::newRow("routes") << "VisiLog_Rotas_PRO_WSSoap" << T << "utf-8" << "getRotas" << T + "getRotas" << true << 3;
    QTest::newRow("ISMP") << "ISMP" << T << "utf-8" << "InsereSMP" << T + "ISMP/InsereSMP" << true << 12;
    // Document style with neither an encoding nor an action, so an empty text is the expected
    // value in both columns.
    QTest::newRow("card payment") << "WSTransacional" << services::kCardPayment << "" << "execute" << "" << true << 1;
    QTest::newRow("insurance") << "ATMWebSvrPortType" << "urn:ATMWebSvr" << "ISO-8859-1" << "averbaCTe"
                               << "urn:ATMWebSvr#averbaCTe" << false << 7;
}

void TestServices::interfaceRegistrations()
{
    QFETCH(QString, name);
    QFETCH(QString, ns);
    QFETCH(QString, encoding);
    QFETCH(QString, operation);
    QFETCH(QString, action);
    QFETCH(bool, document);
    QFETCH(int, operations);
    const InterfaceRegistration &r = iface(name);
    QCOMPARE(r.ns, ns);
    QCOMPARE(r.encoding, encoding);
    // Holds for all the interfaces in the table: none registers a documentation text or an
    // external name.
    QVERIFY(r.documentation.isEmpty() && r.externalName.isEmpty());
    QCOMPARE(r.soapAction(operation), action);
    QCOMPARE(r.isDocument(), document);
    // The cast is needed because QCOMPARE wants both sides to have the same type and size() is
    // unsigned.
    QCOMPARE(int(r.decl->operations.size()), operations);
    // The action above is compared only as text; this makes sure that the sample operation is
    // really declared.
    QVERIFY(r.decl->operation(operation));
}

// Method registrations exist for six interfaces only. The test first counts them over the whole
// registry, then looks at each operation of the five that share the "Result" naming;
// WSTransacional has its own test.
void TestServices::operationRegistrationsOnlyWhereTheRuleApplies()
{
    int methods = 0;
    QStringList withMethods;
    for (const InterfaceRegistration &r : InvRegistry().interfaces()) {
        if (!r.methods.empty())
            withMethods << r.decl->name;
        methods += int(r.methods.size());
        for (const MethodRegistration &m : r.methods)
            QVERIFY(m.externalName.isEmpty());
        for (const ParamRegistration &p : r.params)
            QVERIFY(p.externalName.isEmpty());
    }
    // The other nine interfaces must have no method registrations at all.
    QCOMPARE(withMethods, (QStringList{"ICargas", "INFe", "ICTe", "IMDFe", "ISMP", "WSTransacional"}));
    // 101 + 34 + 42 + 11 + 12 + 1, the operation counts of the six interfaces in the order listed
    // above. Adding an operation to one of them changes this sum and its row in the interface
    // table.
    QCOMPARE(methods, 201);
    // Every operation of the freight interfaces and ISMP: "<op>Result", flags 5,
    // and its return element registered last of its parameters.
    for (const QString name : {"ICargas", "INFe", "ICTe", "IMDFe", "ISMP"}) {
        const InterfaceRegistration &r = iface(name);
        // Equal sizes, together with the lookup by name below, mean one registration for each
        // operation and none besides.
        QCOMPARE(r.methods.size(), r.decl->operations.size());
        for (const OperationDecl &op : r.decl->operations) {
            const MethodRegistration *m = r.method(op.name);
            QVERIFY(m);
            QCOMPARE(m->returnText, QString("[ReturnName=\"%1Result\"]").arg(op.name));
            QCOMPARE(m->flags, 5);
            QCOMPARE(r.returnName(op.name), op.name + "Result");
            // Each match overwrites the one before, so the loop ends on the last parameter
            // registered for the operation. For GerarEncaixeRetira it passes
            // carregamentoIntegracao and stops at GerarEncaixeRetiraResult.
            const ParamRegistration *last = nullptr;
            for (const ParamRegistration &p : r.params)
                if (p.operation == op.name)
                    last = &p;
            // Even an operation without parameters has its return element here, so a null pointer
            // is a failure and not an empty case.
            QVERIFY(last);
            QCOMPARE(last->param, op.name + "Result");
            QCOMPARE(last->flags, 4);
            // Takes the one value out of the bracketed attribute text, so other attributes beside
            // it do not matter.
            const QString resultNs = attributeValue(last->attributeText, "Namespace");
            // An answer's namespace is that of its type. InserePreSMP alone answers with a type
            // from the "Negocio" branch; the freight operations all answer with wrappers from
            // "SGT.WebService".
            if (name == QLatin1String("ISMP"))
                QCOMPARE(resultNs, op.name == QLatin1String("InserePreSMP")
                                       ? dc("ApisulLog.Negocio.Integracao.Modelo.Retorno")
                                       : dc("ApisulLog.Integracao.Modelo.Retorno"));
            else
                QCOMPARE(resultNs, dc("SGT.WebService"));
        }
    }
}

// Shows which parameters get a registration at all. Contract classes, arrays, enumerations and
// streams carry a namespace; texts and nullable values carry an empty attribute text and flags 4;
// plain numbers, Booleans and date-times leave no trace. The return element closes each list.
void TestServices::contractRuleParameters_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("registered");   // "param|attribute text|flags", in order
    const QString arrays = services::kArrays;
    const QString message = services::kMessage;
    // Builds the closing entry that each row shares; only the operation and the namespace of its
    // answer vary.
    auto ret = [](const QString &op, const QString &ns) {
        return QString("%1Result|[Namespace=\"%2\"]|4").arg(op, ns);
    };
    const QString sgt = dc("SGT.WebService");
    QTest::newRow("class parameter") << "ICargas" << "GerarEncaixeRetira"
        << QStringList{QString("carregamentoIntegracao|[Namespace=\"%1\"]|4")
                           .arg(dc("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira")),
                       ret("GerarEncaixeRetira", sgt)};
    // An array adds the element name of its items. The namespace is the one of the item's
    // contract.
    QTest::newRow("array of classes") << "ICargas" << "AtualizarPLPeObejtoPostalCorreios"
        << QStringList{QString("postagensCorreios|[Namespace=\"%1\", ArrayItemName=\"PostagemCorreios\"]|4")
                           .arg(dc("Dominio.ObjetosDeValor.WebService.Carga")),
                       ret("AtualizarPLPeObejtoPostalCorreios", sgt)};
    // Arrays of plain values use the common arrays namespace, and the item name is the wire name
    // of the value type, "int" here and "string" for chavesCTe below.
    QTest::newRow("array of integers") << "ICargas" << "AgruparCargas"
        << QStringList{QString("ProtocoloCargas|[Namespace=\"%1\", ArrayItemName=\"int\"]|4").arg(arrays),
                       ret("AgruparCargas", sgt)};
    // An enumeration has flags 0 where a class or an array has 4.
    QTest::newRow("enumeration; plain values and decimal left out") << "ICargas" << "AverbarCarga"
        << QStringList{"numeroBooking||4", "numeroOrgemServico||4",
                       QString("forma|[Namespace=\"%1\"]|0").arg(dc("Dominio.Enumeradores")),
                       ret("AverbarCarga", sgt)};
    // All its parameters are plain values, so the return element is the sole entry, just as for
    // the operation without parameters below.
    QTest::newRow("int32 and Boolean only") << "ICargas" << "InformarSeparacaoMercadoria"
                                            << QStringList{ret("InformarSeparacaoMercadoria", sgt)};
    QTest::newRow("no parameters") << "ICargas" << "BuscarCargasPorTransportador"
                                   << QStringList{ret("BuscarCargasPorTransportador", sgt)};
    QTest::newRow("paging only") << "ICargas" << "BuscarCargasAguardandoConfirmacaoCancelamento"
                                 << QStringList{ret("BuscarCargasAguardandoConfirmacaoCancelamento", sgt)};
    // The same kind of value registers once it may be null: compare with the Boolean parameters
    // left out above.
    QTest::newRow("nullable Boolean") << "ICargas" << "BuscarCargasPorTransportadorV2"
        << QStringList{"naoRetornarCargasComplementares||4", ret("BuscarCargasPorTransportadorV2", sgt)};
    // Together with the next row this isolates the effect of "nullable": the decimals are missing
    // here, while faixaInicial and faixaFinal appear there.
    QTest::newRow("decimals, not nullable") << "ICargas" << "CriarFaixaTemperatura"
        << QStringList{"codigoIntegracao||4", "descricao||4", ret("CriarFaixaTemperatura", sgt)};
    QTest::newRow("decimals, nullable") << "ICargas" << "AtualizarFaixaTemperatura"
        << QStringList{"codigoIntegracao||4", "descricao||4", "faixaInicial||4", "faixaFinal||4",
                       ret("AtualizarFaixaTemperatura", sgt)};
    // A stream takes the message namespace instead of a contract's, and flags 0.
    QTest::newRow("stream") << "ICTe" << "EnviarArquivoXMLCTe"
        << QStringList{QString("arquivo|[Namespace=\"%1\"]|0").arg(message), ret("EnviarArquivoXMLCTe", sgt)};
    QTest::newRow("array of texts") << "ICTe" << "VerificarSituacaoCTe"
        << QStringList{QString("chavesCTe|[Namespace=\"%1\", ArrayItemName=\"string\"]|4").arg(arrays),
                       ret("VerificarSituacaoCTe", sgt)};
    QTest::newRow("nullable date-time among ints") << "INFe" << "EnviarImagemCanhoto"
        << QStringList{"latitude||4", "longitude||4", "tokenImagem||4", "dataEntregaNotaCliente||4", "chaveNFe||4",
                       "cnpjCpfEmissor||4", ret("EnviarImagemCanhoto", sgt)};
    // The counterpart of the row above: the date-time is not nullable here and is missing from the
    // list, whereas dataEntregaNotaCliente was listed.
    QTest::newRow("date-time not nullable") << "IMDFe" << "AtualizarSituacaoMDFeAquaviario"
        << QStringList{"chaveMDFe||4", QString("statusMDFe|[Namespace=\"%1\"]|0").arg(dc("Dominio.Enumeradores")),
                       "protocolo||4", "mensagemRetornoSefaz||4", "motivo||4",
                       ret("AtualizarSituacaoMDFeAquaviario", sgt)};
    // The token is an integer that cannot be null, so it has no registration although it is the
    // first argument of a call.
    QTest::newRow("SMP token left out") << "ISMP" << "InsereSMP"
        << QStringList{QString("smp|[Namespace=\"%1\"]|4").arg(dc("ApisulLog.Integracao.Modelo")),
                       ret("InsereSMP", dc("ApisulLog.Integracao.Modelo.Retorno"))};
    // The item name is the wire name, without the "2" that type classes in this unit carry.
    QTest::newRow("SMP array and int64") << "ISMP" << "InserePontoSMP"
        << QStringList{QString("listPontoSMP|[Namespace=\"%1\", ArrayItemName=\"SMPPontoModeloIntegracao\"]|4")
                           .arg(dc("ApisulLog.Integracao.Modelo")),
                       ret("InserePontoSMP", dc("ApisulLog.Integracao.Modelo.Retorno"))};
}

void TestServices::contractRuleParameters()
{
    QFETCH(QString, interface);
    QFETCH(QString, operation);
    QFETCH(QStringList, registered);
    QStringList seen;
    for (const ParamRegistration &p : iface(interface).params)
        if (p.operation == operation)
            seen << QString("%1|%2|%3").arg(p.param, p.attributeText).arg(p.flags);
    // Compares the whole list in order, so a parameter that should have been left out fails as
    // surely as a missing one.
    QCOMPARE(seen, registered);
}

// The card payment interface departs from the "Result" rule: its return element is simply called
// "return", and its flags are 9 and 8 where the freight interfaces have 5 and 4.
void TestServices::transactionalRegistration()
{
    const InterfaceRegistration &r = iface("WSTransacional");
    QCOMPARE(r.method("execute")->returnText, QString("[ReturnName=\"return\"]"));
    QCOMPARE(r.method("execute")->flags, 9);
    // The suffix makes the literal unsigned, to match size().
    QCOMPARE(r.params.size(), 2u);
    QCOMPARE(r.params[0].param, QString("arg0"));
    QCOMPARE(r.params[0].attributeText, QString());
    QCOMPARE(r.params[0].flags, 8);
    QCOMPARE(r.params[1].param, QString("return"));
    // The answer is a responseTO, yet the return element names an array item, "fields", and has no
    // namespace.
    QCOMPARE(r.params[1].attributeText, QString("[ArrayItemName=\"fields\"]"));
    QCOMPARE(r.params[1].flags, 8);
    QCOMPARE(r.decl->operation("execute")->result->name, QString("responseTO"));
}

void TestServices::repeatedSectionsRegisterNothingMore()
{
    // Sizes are taken before the repeat, so the test needs no fixed totals and stays valid when
    // units grow.
    const std::size_t interfaces = InvRegistry().interfaces().size();
    const std::size_t types = RemClassRegistry().registrations().size();
    const std::size_t props = RemClassRegistry().propNames().size();
    services::registerAllBindingUnits();
    // Besides the call for all units, one unit's section is run by itself: it has to recognise on
    // its own that it has already run.
    services::WSCargasInitialize();
    QCOMPARE(InvRegistry().interfaces().size(), interfaces);
    QCOMPARE(RemClassRegistry().registrations().size(), types);
    QCOMPARE(RemClassRegistry().propNames().size(), props);
    // Equal totals alone could hide one entry replaced by another; this checks one enumeration by
    // name.
    QCOMPARE(registeredAs("FormaAverbacaoCTE").size(), 1);
}

// Three names have to be kept apart: the declared class, the name it is registered under and the
// name on the wire. An external name is given only where the last two differ; otherwise it is
// empty and the registered name travels.
void TestServices::classRegistrations_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("ns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("external");
    QTest::addColumn<QString>("wire");
    QTest::newRow("postal structure") << "WS_CEP" << "CepStruct" << "urn:ActionWebService" << "CepStruct" << "" << "CepStruct";
    QTest::newRow("postal array") << "WS_CEP" << "CepStructArray" << "urn:ActionWebService" << "CepStructArray" << ""
                                  << "CepStructArray";
    QTest::newRow("manifest structure") << "WS_MDE" << "NFeStruct" << "urn:U_SDM" << "NFeStruct" << "" << "NFeStruct";
    // Type classes are registered under their own name, "2" included, and need the external name
    // to travel without it.
    QTest::newRow("SMP type class") << "ApisulLog" << "SMPModeloIntegracao2" << dc("ApisulLog.Integracao.Modelo")
                                    << "SMPModeloIntegracao2" << "SMPModeloIntegracao" << "SMPModeloIntegracao";
    // The element class already has the wire name, so no external name is registered and both
    // classes meet in "SMPModeloIntegracao".
    QTest::newRow("SMP element class") << "ApisulLog" << "SMPModeloIntegracao" << dc("ApisulLog.Integracao.Modelo")
                                       << "SMPModeloIntegracao" << "" << "SMPModeloIntegracao";
    QTest::newRow("SMP answer") << "ApisulLog" << "RetornoInsereSMP2" << dc("ApisulLog.Integracao.Modelo.Retorno")
                                << "RetornoInsereSMP2" << "RetornoInsereSMP" << "RetornoInsereSMP";
    QTest::newRow("pre-SMP answer") << "ApisulLog" << "RetornoInserePreSMP2"
                                    << dc("ApisulLog.Negocio.Integracao.Modelo.Retorno") << "RetornoInserePreSMP2"
                                    << "RetornoInserePreSMP" << "RetornoInserePreSMP";
    // The suffix need not be 2: this class is numbered 4 and still travels as "Protocolos".
    QTest::newRow("freight type class") << "WSCargas" << "Protocolos4" << dc("Dominio.ObjetosDeValor.WebService.Carga")
                                        << "Protocolos4" << "Protocolos" << "Protocolos";
    // Here the class name and the registered name differ: Protocolos2 is registered as
    // "Protocolos". That is why the lookup goes by declared type and not by name.
    QTest::newRow("freight element class") << "WSCargas" << "Protocolos2"
                                           << dc("Dominio.ObjetosDeValor.WebService.Carga") << "Protocolos" << ""
                                           << "Protocolos";
    QTest::newRow("freight wrapper") << "WSCargas" << "RetornoOfboolean2" << dc("SGT.WebService")
                                     << "RetornoOfboolean2" << "RetornoOfboolean" << "RetornoOfboolean";
    QTest::newRow("tracking pair") << "WSIntegracaoRavex" << "Retorno2" << services::kTracking << "Retorno2" << "Retorno"
                                   << "Retorno";
    // Array types follow the same naming as classes when a unit declares them twice.
    QTest::newRow("tracking array twice") << "WSIntegracaoRavex" << "ArrayOfAnomalia2" << services::kTracking
                                          << "ArrayOfAnomalia2" << "ArrayOfAnomalia" << "ArrayOfAnomalia";
    QTest::newRow("data set") << "WSIntegracaoRavex" << "ReturnDataset2" << services::kTracking << "ReturnDataset2"
                              << "ReturnDataset" << "ReturnDataset";
    QTest::newRow("card request") << "WS_PamCard" << "requestTO" << services::kCardPayment << "requestTO" << ""
                                  << "requestTO";
    QTest::newRow("text type") << "InvoiceCareServices1" << "ObterDadosNFeResult" << T << "ObterDadosNFeResult" << ""
                               << "ObterDadosNFeResult";
}

void TestServices::classRegistrations()
{
    QFETCH(QString, unit);
    QFETCH(QString, cls);
    QFETCH(QString, ns);
    QFETCH(QString, name);
    QFETCH(QString, external);
    QFETCH(QString, wire);
    const TypeRegistration *r = classNamed(unit, cls);
    // Stops the row here when the class is declared but not registered, before the pointer is
    // used.
    QVERIFY(r);
    QCOMPARE(r->ns, ns);
    QCOMPARE(r->name, name);
    QCOMPARE(r->externalName, external);
    QCOMPARE(r->wireName(), wire);
}

void TestServices::memberOrderAndFlags()
{
    const TypeInfo *smp = services::declaredType("ApisulLog", "SMPModeloIntegracao2");
    QCOMPARE(smp->base->name, QString("BaseModeloIntegracao2"));
    // With no members in the base, the positions in smp->properties equal those in the list below,
    // which the three type checks rely on.
    QVERIFY(smp->base->properties.empty());
    QStringList members;
    for (const PropertyInfo *p : smp->allProperties())
        members << QString("%1:%2").arg(p->name).arg(p->flags);
    // The members are in alphabetical order, and the flags separate the plain values with 1 from
    // the texts and arrays with 5.
    QCOMPARE(members, (QStringList{"AnoSMP:1", "CNPJEmbarcador:5", "CNPJTransportadora:5", "DataInicioViagem:1",
                                   "DocumentoControle:5", "IdEmitenteEmbarcador:1", "IdEmitenteTransportadora:1",
                                   "IdRota:5", "IdSMP:1", "IdTipoOperacao:1", "Manifesto:5", "Motoristas:5",
                                   "NomeRota:5", "NomeSolicitante:5", "NumeroSMP:1", "Observacao:5", "Pontos:5",
                                   "Rastreadores:5", "Status:5", "Veiculos:5"}));
    // Positions 0, 8 and 3 in the list above are AnoSMP, IdSMP and DataInicioViagem.
    QCOMPARE(smp->properties[0].type->kind, TypeKind::Int16);
    QCOMPARE(smp->properties[8].type->kind, TypeKind::Int64);
    QCOMPARE(smp->properties[3].type->kind, TypeKind::DateTime);

    // Contract inheritance: base class members first.
    members.clear();
    for (const PropertyInfo *p : services::declaredType("ApisulLog", "RetornoInsereSMP2")->allProperties())
        members << p->name;
    // Only the first four are compared, since what matters is that inherited members precede any
    // that the answer adds.
    QCOMPARE(members.mid(0, 4), (QStringList{"MensagensErro", "TransacaoOk", "MensagensAviso", "MensagensSucesso"}));

    members.clear();
    for (const PropertyInfo *p : services::declaredType("WSCargas", "RetornoOfboolean2")->allProperties())
        members << QString("%1:%2:%3").arg(p->name, p->type->name).arg(p->flags);
    // The wrapper's payload is Objeto; the other four members surround it. DataRetorno is a text
    // here, not a date-time.
    QCOMPARE(members, (QStringList{"CodigoMensagem:int:1", "DataRetorno:string:5", "Mensagem:string:5",
                                   "Objeto:boolean:1", "Status:boolean:1"}));
    // Position 3 is Objeto, the payload, as in the wrapper above. The page found there wraps its
    // list once more, in Itens.
    const TypeInfo *page =
        services::declaredType("WSCTe", "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2")->properties[3].type;
    QCOMPARE(page->name, QString("PaginacaoOfCTepIzbOyUQ"));
    QCOMPARE(page->properties[0].name, QString("Itens"));
    QCOMPARE(page->properties[0].type->name, QString("ArrayOfCTe"));
    // The list belongs to the namespace of its items and not to that of the wrapper, although it
    // is reached through the wrapper.
    QCOMPARE(RemClassRegistry().find(page->properties[0].type)->ns, dc("Dominio.ObjetosDeValor.WebService.CTe"));

    QStringList card;
    for (const PropertyInfo *p : services::declaredType("WS_PamCard", "requestTO")->allProperties())
        card << QString("%1:%2").arg(p->name).arg(p->flags);
    // Flags differ between units, so they are compared as exact numbers: 9 and 15 here, 0 for each
    // member of the postal structure below.
    QCOMPARE(card, (QStringList{"context:9", "fields:15"}));
    QStringList cep;
    for (const PropertyInfo *p : services::declaredType("WS_CEP", "CepStruct")->allProperties())
        cep << QString("%1:%2").arg(p->name).arg(p->flags);
    // This structure keeps its declared order, which is not alphabetical.
    QCOMPARE(cep, (QStringList{"cod_munic:0", "cep:0", "endereco:0", "uf:0", "nome_munic:0", "bairro:0"}));
}

void TestServices::itemNames_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("item");
    QTest::newRow("rule") << "ApisulLog" << "SMPModeloIntegracao2" << "Motoristas" << "MotoristaModeloIntegracao";
    // Asked for through the derived answer, although the member belongs to a base class: the
    // lookup has to climb the inheritance chain.
    QTest::newRow("rule, inherited") << "ApisulLog" << "RetornoInsereSMP2" << "MensagensErro" << "RetornoMensagem";
    // The item name need not be derived from the property: rows of "Table" are called "Table1".
    QTest::newRow("table rows") << "WSIntegracaoRavex" << "sgrRetornaReservasCliente" << "Table" << "Table1";
    QTest::newRow("card fields") << "WS_PamCard" << "requestTO" << "fields" << "fields";
    // An empty result means that no item name is registered for the property; the three rows of
    // this kind keep that absence from being filled in by mistake.
    QTest::newRow("runtime default 1") << "WSIntegracaoRavex" << "Viagem" << "Entregas" << "";
    QTest::newRow("runtime default 2") << "WSIntegracaoRavex" << "Entrega" << "NotasFiscais" << "";
    QTest::newRow("runtime default 3") << "WSIntegracaoRavex" << "NotaFiscal" << "Itens" << "";
}

void TestServices::itemNames()
{
    QFETCH(QString, unit);
    QFETCH(QString, cls);
    QFETCH(QString, property);
    QFETCH(QString, item);
    QCOMPARE(RemClassRegistry().arrayItemName(services::declaredType(unit, cls), property), item);
    // Each item name follows its class's own registration directly, one per
    // array property in declaration order.
    const auto &types = RemClassRegistry().registrations();
    // Remembers the preceding entry so that the order can be compared within one class; where the
    // class changes, there is nothing to compare.
    const PropNameRegistration *previous = nullptr;
    for (const PropNameRegistration &p : RemClassRegistry().propNames()) {
        QVERIFY(p.attributeText.startsWith("[ArrayItemName=\""));
        // Guards the next line, which subtracts one and uses the result as an index.
        QVERIFY(p.typesBefore > 0);
        // typesBefore is the number of types registered when the item name was added, so with 3
        // the entry at index 2 was the newest, and it has to be the class that owns the property.
        QCOMPARE(types[p.typesBefore - 1].type, p.cls);
        if (previous && previous->cls == p.cls) {
            // The positions are looked up among the class's own members, inherited ones excluded.
            int before = -1, after = -1;
            for (std::size_t i = 0; i < p.cls->properties.size(); ++i) {
                if (p.cls->properties[i].name == previous->property)
                    before = int(i);
                if (p.cls->properties[i].name == p.property)
                    after = int(i);
            }
            // Strictly less, so the same property named twice in a row fails as well.
            QVERIFY(before < after);
        }
        previous = &p;
    }
}

// First and last member together with the count pin down the extent of each enumeration without
// repeating its full list.
void TestServices::enumerations_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ns");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("averbacao") << "FormaAverbacaoCTE" << dc("Dominio.Enumeradores") << "FormaAverbacaoCTE" << 2
                               << "Definitiva" << "Provisoria";
    // Two enumerations share the name "UnidadeMedida", so this one is registered with a "2" and
    // travels without it.
    QTest::newRow("clashing name") << "UnidadeMedida2" << dc("Dominio.Enumeradores") << "UnidadeMedida" << 7 << "M3"
                                   << "M3_ST";
    QTest::newRow("largest") << "TipoIntegracao" << dc("Dominio.ObjetosDeValor.Embarcador.Enumeradores")
                             << "TipoIntegracao" << 117 << "NaoInformada" << "Deca";
    QTest::newRow("accented member") << "TipoContaBanco" << dc("Dominio.ObjetosDeValor.Embarcador.Enumeradores")
                                     << "TipoContaBanco" << 4 << "Nenhum" << "Salario";
    QTest::newRow("issuer") << "OrgaoEmissorRG" << dc("Dominio.ObjetosDeValor.Enumerador") << "OrgaoEmissorRG" << 17
                            << "Nenhum" << "SEJUSP";
}

void TestServices::enumerations()
{
    QFETCH(QString, name);
    QFETCH(QString, ns);
    QFETCH(QString, wire);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const auto regs = registeredAs(name);
    // Exactly one entry: an enumeration used by several units must not be registered once for each
    // of them.
    QCOMPARE(regs.size(), 1);
    QCOMPARE(regs[0]->type->kind, TypeKind::Enumeration);
    QCOMPARE(regs[0]->ns, ns);
    QCOMPARE(regs[0]->wireName(), wire);
    QCOMPARE(regs[0]->type->members.size(), count);
    QCOMPARE(regs[0]->type->members.first(), first);
    QCOMPARE(regs[0]->type->members.last(), last);
    // Decoded explicitly from UTF-8, so the comparison works on the accented letter and not on its
    // separate bytes.
    if (name == QLatin1String("TipoContaBanco"))
        QVERIFY(regs[0]->type->members.contains(QString::fromUtf8("Poupança")));
    // Counts over the whole registry, whatever the row; each comparison adds 1 or 0. A new
    // enumeration in any unit has to be added to this total.
    int enums = 0;
    for (const TypeRegistration &r : RemClassRegistry().registrations())
        enums += r.type->kind == TypeKind::Enumeration;
    QCOMPARE(enums, 105);
}

void TestServices::completeUnitsReachTheirCounts_data()
{
    QTest::addColumn<QString>("unit");
    // Lists the units that must match their expected counts in full, with the members of each
    // class known. Add a unit here once it reaches that state.
    for (const char *u : {"WS_CEP", "WS_MDE", "WS_PamCard", "InvoiceCareServices1", "WSIntegracaoSafeTrace",
                          "U_RoterizacaoVisilogWS", "U_AverbacaoSeguroATM"})
        QTest::newRow(u) << QString(u);
}

void TestServices::completeUnitsReachTheirCounts()
{
    QFETCH(QString, unit);
    for (const services::UnitReport &r : services::unitReports()) {
        // The reports cover all the units, so the others are passed over. The return after the
        // checks keeps a found unit from running into the failure at the end.
        if (r.unit != unit)
            continue;
        QCOMPARE(r.classes, r.expected.classes);
        QCOMPARE(r.arrays, r.expected.arrays);
        QCOMPARE(r.enumerations, r.expected.enumerations);
        QCOMPARE(r.itemNames, r.expected.itemNames);
        QCOMPARE(r.textTypes, r.expected.textTypes);
        // Matching counts are not enough: a class could be registered while some of its members
        // are still unknown.
        QCOMPARE(r.classesWithUnknownMembers, 0);
        return;
    }
    QFAIL("unit not registered");
}

void TestServices::wireFormOfAContractObject()
{
    const InterfaceRegistration &ismp = iface("ISMP");
    const TypeInfo *smpType = services::declaredType("ApisulLog", "SMPModeloIntegracao2");
    // Wraps one object into a complete InsereSMP request. The arguments follow the declared
    // parameters, so the token, 42, has to come before the object.
    auto envelope = [&](TRemotable *smp) {
        Arguments args;
        args.push_back(Value::integer(42));
        args.push_back(Value::object(smp));
        return buildRequest(ismp, "InsereSMP", args);
    };
    // A fresh object: an empty element.
    QByteArray xml = envelope(new TRemotable(smpType));
    {
        QXmlStreamReader empty(xml);
        // Without this flag, a request that lacks the element altogether would skip the checks in
        // the loop and pass.
        bool found = false;
        while (!empty.atEnd())
            if (empty.readNext() == QXmlStreamReader::StartElement && empty.name() == QLatin1String("smp")) {
                found = true;
                // Returns false when the closing tag comes before any child, and leaves the reader
                // on that tag, which the next two checks confirm.
                QVERIFY(!empty.readNextStartElement());   // no member element inside
                QCOMPARE(empty.tokenType(), QXmlStreamReader::EndElement);
                QCOMPARE(empty.name(), QLatin1String("smp"));
            }
        QVERIFY(found);
    }

    auto *smp = new TRemotable(smpType);
    // A zero that was set still travels: what counts is whether the member was set, not its value.
    // The empty text on the next line tests the same for strings.
    smp->set("AnoSMP", Value::integer(0));
    smp->set("Observacao", Value::text(QString()));
    auto motoristas = makeArray();
    // The driver inside is left fresh, so its element appears in the request without children.
    motoristas->items.push_back(
        Value::object(new TRemotable(services::declaredType("ApisulLog", "MotoristaModeloIntegracao2"))));
    // Set after Observacao on purpose or not, it has to appear before it in the request, because
    // members are written in declared order.
    smp->set("Motoristas", Value::array(motoristas));
    xml = envelope(smp);
    QXmlStreamReader r(xml);
    QStringList seen;
    // Records each start tag with its namespace in document order, so nesting is not compared but
    // order and namespaces are.
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement)
            seen << r.name().toString() + "@" + r.namespaceUri().toString();
    const QString m = dc("ApisulLog.Integracao.Modelo");
    // The operation and its parameters are in the service's namespace, the members in the
    // contract's. The token appears although it has no parameter registration, and the array item
    // uses its wire name, without the "2". Members that were not set are missing.
    QCOMPARE(seen, (QStringList{"Envelope@http://schemas.xmlsoap.org/soap/envelope/",
                                "Body@http://schemas.xmlsoap.org/soap/envelope/", "InsereSMP@" + T, "token@" + T,
                                "smp@" + T, "AnoSMP@" + m, "Motoristas@" + m, "MotoristaModeloIntegracao@" + m,
                                "Observacao@" + m}));
}

void TestServices::requiredMembersAlwaysTravel()
{
    const InterfaceRegistration &soapIface = iface("SiviraFullWebServiceSoap");
    // The third parameter carries the trip, under the plain type name "Viagem".
    QCOMPARE(iface("SiviraFullWebServiceSoap").decl->operation("ImportarViagem")->params[2].type->name, QString("Viagem"));
    // sgrAdicionarProgramacaoResult answers carry a required ReturnID and the
    // data set's schema as an XML document.
    const TypeInfo *result = services::declaredType("WSIntegracaoRavex", "sgrAdicionarProgramacaoResult");
    TRemotable fresh(result);
    // Nothing has been set on this object: a required member counts as stored all the same, while
    // an optional one such as ReturnDescription does not.
    QVERIFY(fresh.isStored("ReturnID"));
    QVERIFY(!fresh.isStored("ReturnDescription"));
    const TypeInfo *table1 = services::declaredType("WSIntegracaoRavex", "Table1");
    TRemotable row(table1);
    // The same holds for a row of the data set, whose required column is stored before it has a
    // value.
    QVERIFY(row.isStored("DTINCL"));
    QCOMPARE(soapIface.isDocument(), true);
}

void TestServices::destroyingAContractObjectFreesItsArraysThenItsObjects()
{
    const int before = TRemotable::liveCount();
    auto *smp = new TRemotable(services::declaredType("ApisulLog", "SMPModeloIntegracao2"));
    // Filled in the order in which the objects should be freed, starting with the owner itself,
    // while the object is being built.
    QList<const TRemotable *> expected{smp};
    for (const char *member : {"Motoristas", "Pontos", "Rastreadores", "Veiculos"}) {
        // The member is not set yet, so the item class is taken from the declared array type.
        // Adding a name that is not an array member of this class would break the lookup.
        const TypeInfo *item = smp->get(member).isNull()
                                   ? smp->property(smp->indexOf(member)).type->itemType
                                   : nullptr;
        auto items = makeArray();
        // Two items for each array, so the order within an array is tested along with the order of
        // the arrays.
        for (int i = 0; i < 2; ++i) {
            auto *o = new TRemotable(item);
            expected << o;
            items->items.push_back(Value::object(o));
        }
        smp->set(member, Value::array(items));
    }
    // DataInicioViagem is declared before all four arrays, yet its object is expected last: arrays
    // are freed first, single objects after them.
    auto *start = new TXSDateTime(QDateTime::currentDateTimeUtc());
    smp->set("DataInicioViagem", Value::object(start));
    expected << start;
    QList<const TRemotable *> freed;
    // Active for this one delete only; it writes to a local list, so it is removed right
    // afterwards.
    TRemotable::setDestroyObserver([&](const TRemotable *o) { freed << o; });
    delete smp;
    TRemotable::setDestroyObserver({});
    // Ten entries: the object, two items from each of the four arrays, then the date-time.
    QCOMPARE(freed, expected);
    // Shows that nothing owned by the object outlived it and nothing was counted out twice.
    QCOMPARE(TRemotable::liveCount(), before);
}

QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
