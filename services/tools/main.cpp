// vorta_soap: the web-service bindings as integrators see them.
//
//   vorta_soap list [INTERFACE]             interfaces, or one interface's operations
//   vorta_soap counts                       registrations per binding unit
//   vorta_soap wsdl INTERFACE [ENDPOINT]    the WSDL generated from the registrations
//   vorta_soap envelope INTERFACE OPERATION [JSON]
//                                           the request for the values in JSON
//   vorta_soap call INTERFACE OPERATION JSON --endpoint URL [--timeout MS]
//                                           sends it and prints the result as JSON

#include "services/BindingUnits.h"
#include "services/UnitLoader.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/JsonValues.h"
#include "platform/soap/RequestWriter.h"
#include "platform/soap/SoapClient.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/WsdlWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

using namespace soap;

namespace {

int usage()
{
    std::fputs("usage: vorta_soap list [INTERFACE]\n"
                "       vorta_soap counts\n"
                "       vorta_soap wsdl INTERFACE [ENDPOINT]\n"
                "       vorta_soap envelope INTERFACE OPERATION [JSON|@FILE]\n"
                "       vorta_soap call INTERFACE OPERATION JSON|@FILE --endpoint URL [--timeout MS]\n",
                stderr);
    return 2;
}

void out(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
}

const InterfaceRegistration &interfaceNamed(const QString &name)
{
    const InterfaceRegistration *iface = InvRegistry().find(name);
    if (!iface)
        throw SoapError(SoapError::Kind::Usage, QStringLiteral("no interface %1").arg(name));
    return *iface;
}

QJsonObject jsonArgument(const QString &arg)
{
    QByteArray text = arg.toUtf8();
    if (arg.startsWith(QLatin1Char('@'))) {
        QFile f(arg.mid(1));
        if (!f.open(QIODevice::ReadOnly))
            throw SoapError(SoapError::Kind::Usage, QStringLiteral("cannot read %1").arg(arg.mid(1)));
        text = f.readAll();
    }
    if (text.trimmed().isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (!doc.isObject())
        throw SoapError(SoapError::Kind::Usage,
                        QStringLiteral("the values must be a JSON object (%1)").arg(error.errorString()));
    return doc.object();
}

int list(const QStringList &args)
{
    if (args.isEmpty()) {
        for (const InterfaceRegistration &r : InvRegistry().interfaces())
            out(QStringLiteral("%1\t%2\t%3\t%4 operations\n")
                    .arg(r.decl->name, r.ns, r.isDocument() ? QStringLiteral("document/literal")
                                                            : QStringLiteral("rpc/encoded"))
                    .arg(r.decl->operations.size()));
        return 0;
    }
    const InterfaceRegistration &iface = interfaceNamed(args[0]);
    for (const OperationDecl &op : iface.decl->operations) {
        QStringList params;
        for (const ParamDecl &p : op.params)
            params << p.name + QLatin1Char(' ') + p.type->name;
        out(QStringLiteral("%1(%2) -> %3\tSOAPAction \"%4\"\n")
                .arg(op.name,
                     op.paramsKnown ? params.join(QStringLiteral(", ")) : QStringLiteral("parameters not published"),
                     op.result ? op.result->name : QStringLiteral("nothing"), iface.soapAction(op.name)));
    }
    return 0;
}

// "got/expected" where the published count is not reached; a negative
// expectation means none was published.
QString reached(int got, int expected)
{
    return got == expected || expected < 0 ? QString::number(got) : QStringLiteral("%1/%2").arg(got).arg(expected);
}

int counts()
{
    out(QStringLiteral("unit\tinterfaces\toperations\tmethod+param registrations\tclasses\t(members unknown)\tarrays\tenumerations\ttext types\titem names\tproperties\n"));
    for (const services::UnitReport &r : services::unitReports())
        out(QStringLiteral("%1\t%2\t%3\t%4+%5\t%6\t(%7)\t%8\t%9\t%10\t%11\t%12\n")
                .arg(r.unit)
                .arg(r.interfaces)
                .arg(r.operations)
                .arg(r.methodRegistrations)
                .arg(r.paramRegistrations)
                .arg(reached(r.classes, r.expected.classes))
                .arg(r.classesWithUnknownMembers)
                .arg(reached(r.arrays, r.expected.arrays))
                .arg(reached(r.enumerations, r.expected.enumerations))
                .arg(reached(r.textTypes, r.expected.textTypes))
                .arg(reached(r.itemNames, r.expected.itemNames))
                .arg(r.properties));
    out(QStringLiteral("# a/b: a registered of the b the services' descriptions hold. FreightContracts: the\n"
                       "# distinct wire types, arrays and enumerations that the four freight units share.\n"));
    return 0;
}

int call(const QStringList &args)
{
    CallOptions options;
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--endpoint") && i + 1 < args.size())
            options.endpoint = QUrl(args[++i]);
        else if (args[i] == QLatin1String("--timeout") && i + 1 < args.size())
            options.timeoutMs = args[++i].toInt();
        else
            rest << args[i];
    }
    if (rest.size() != 3 || options.endpoint.isEmpty())
        return usage();
    const InterfaceRegistration &iface = interfaceNamed(rest[0]);
    const OperationDecl *op = iface.decl->operation(rest[1]);
    if (!op)
        throw SoapError(SoapError::Kind::Usage, QStringLiteral("no operation %1").arg(rest[1]));
    SoapClient client;
    const Value result = client.call(rest[0], rest[1], argumentsFromJson(*op, jsonArgument(rest[2])), options);
    QJsonObject doc{{QStringLiteral("result"), op->result ? valueToJson(op->result, result) : QJsonValue()}};
    out(QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Indented)));
    return 0;
}

int run(const QStringList &args)
{
    if (args.isEmpty())
        return usage();
    const QString command = args[0];
    const QStringList rest = args.mid(1);
    if (command == QLatin1String("list"))
        return list(rest);
    if (command == QLatin1String("counts"))
        return counts();
    if (command == QLatin1String("wsdl") && !rest.isEmpty()) {
        const QByteArray wsdl = rest.size() > 1 ? writeWsdl(interfaceNamed(rest[0]), rest[1])
                                                : writeWsdl(interfaceNamed(rest[0]));
        std::fwrite(wsdl.constData(), 1, std::size_t(wsdl.size()), stdout);
        return 0;
    }
    if (command == QLatin1String("envelope") && rest.size() >= 2) {
        const InterfaceRegistration &iface = interfaceNamed(rest[0]);
        const OperationDecl *op = iface.decl->operation(rest[1]);
        if (!op)
            throw SoapError(SoapError::Kind::Usage, QStringLiteral("no operation %1").arg(rest[1]));
        const QByteArray xml = buildRequest(
            iface, rest[1], argumentsFromJson(*op, jsonArgument(rest.value(2))));
        std::fwrite(xml.constData(), 1, std::size_t(xml.size()), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    if (command == QLatin1String("call"))
        return call(rest);
    return usage();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    services::registerAllBindingUnits();
    try {
        return run(app.arguments().mid(1));
    } catch (const SoapError &e) {
        if (e.kind() == SoapError::Kind::Fault)
            std::fprintf(stderr, "fault code: %s\nfault text: %s\n", e.faultCode().toUtf8().constData(),
                         e.faultString().toUtf8().constData());
        else
            std::fprintf(stderr, "vorta_soap: %s\n", e.message().toUtf8().constData());
        return e.kind() == SoapError::Kind::Usage ? 2 : e.kind() == SoapError::Kind::Timeout ? 4 : 3;
    }
}
