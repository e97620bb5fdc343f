// vorta_soap: the web-service bindings as integrators see them.
//
//   vorta_soap list [INTERFACE]             interfaces, or one interface's operations
//   vorta_soap counts                       registrations per binding unit
//   vorta_soap wsdl INTERFACE [ENDPOINT]    the WSDL generated from the registrations
//   vorta_soap envelope INTERFACE OPERATION [JSON]
//                                           the request for the values in JSON
//   vorta_soap envelopes                    the same for many requests: JSON lines
//                                           {"interface", "operation", "values"} in,
//                                           {"envelope": base64} or {"error"} lines out
//   vorta_soap call INTERFACE OPERATION JSON --endpoint URL [--timeout MS] [--strict]
//                                           sends it and prints the result as JSON;
//                                           answer elements no type declares are
//                                           listed on standard error (--strict: refused)

#include "services/BindingUnits.h"
#include "services/UnitLoader.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/JsonText.h"
#include "platform/soap/JsonValues.h"
#include "platform/soap/RequestWriter.h"
#include "platform/soap/SoapClient.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/WsdlWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace soap;

namespace {

// Returns the exit code that main also gives for usage errors, so a command can end with "return
// usage()".
int usage()
{
    std::fputs("usage: vorta_soap list [INTERFACE]\n"
                "       vorta_soap counts\n"
                "       vorta_soap wsdl INTERFACE [ENDPOINT]\n"
                "       vorta_soap envelope INTERFACE OPERATION [JSON|@FILE]\n"
                "       vorta_soap envelopes < JSON-LINES\n"
                "       vorta_soap call INTERFACE OPERATION JSON|@FILE --endpoint URL [--timeout MS] [--strict]\n",
                stderr);
    return 2;
}

void out(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
}

// Remarks go to standard error, which keeps standard output clear for results that another program
// reads.
void note(const QString &text)
{
    std::fprintf(stderr, "vorta_soap: %s\n", text.toUtf8().constData());
}

// Turns a missing interface into a usage error, so callers need no null test: main makes it exit
// code 2, and envelopes() an error line.
const InterfaceRegistration &interfaceNamed(const QString &name)
{
    const InterfaceRegistration *iface = InvRegistry().find(name);
    if (!iface)
        throw SoapError(SoapError::Kind::Usage, QStringLiteral("no interface %1").arg(name));
    return *iface;
}

const OperationDecl &operationNamed(const InterfaceRegistration &iface, const QString &name)
{
    const OperationDecl *op = iface.decl->operation(name);
    if (!op)
        throw SoapError(SoapError::Kind::Usage, QStringLiteral("no operation %1").arg(name));
    return *op;
}

// The kind is set explicitly because a request without values must still look like the JSON object
// that jsonArgument insists on.
JsonNode noValues()
{
    JsonNode n;
    n.kind = JsonNode::Kind::Object;
    return n;
}

// The values of a request: a JSON object, given inline or as @FILE.
JsonNode jsonArgument(const QString &arg)
{
    QByteArray text = arg.toUtf8();
    // No inline value is lost to this form, since JSON text cannot begin with "@".
    if (arg.startsWith(QLatin1Char('@'))) {
        QFile f(arg.mid(1));
        if (!f.open(QIODevice::ReadOnly))
            throw SoapError(SoapError::Kind::Usage, QStringLiteral("cannot read %1").arg(arg.mid(1)));
        text = f.readAll();
    }
    // Tested after the file is read, so an empty or blank file means no values, just like an empty
    // argument.
    if (text.trimmed().isEmpty())
        return noValues();
    JsonNode doc = parseJson(text);
    // Parameters are matched by name, so an array or a bare value is refused even when it is valid
    // JSON.
    if (doc.kind != JsonNode::Kind::Object)
        throw SoapError(SoapError::Kind::Usage,
                        QStringLiteral("the values must be a JSON object of parameters, not %1").arg(doc.kindName()));
    return doc;
}

// Builds the request without sending it. Both names are checked before the values are converted,
// so a wrong name is reported ahead of wrong values.
QByteArray envelopeFor(const QString &interfaceName, const QString &operation, const JsonNode &values)
{
    const InterfaceRegistration &iface = interfaceNamed(interfaceName);
    return buildRequest(iface, operation, argumentsFromJson(operationNamed(iface, operation), values));
}

// Without a name it prints one tab-separated line per interface; with one it prints that
// interface's operations and ignores further arguments.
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
        // An empty pair of parentheses means the operation takes no parameters; unknown ones are
        // spelled out in words, going by paramsKnown.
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
    // 5 of 7 gives "5/7", while 7 of 7 or an expectation of -1 gives the plain number. A count
    // above the expected one also shows the slash, as in "9/7".
    return got == expected || expected < 0 ? QString::number(got) : QStringLiteral("%1/%2").arg(got).arg(expected);
}

// Reads the reports left by registration and registers nothing itself.
int counts()
{
    out(QStringLiteral("unit\tinterfaces\toperations\t(parameters published)\tmethod+param registrations\tclasses\t"
                       "(members unknown)\tarrays\tenumerations\ttext types\titem names\tproperties\t(+ inherited)\n"));
    // Each arg call fills the lowest-numbered marker still left, so the calls must keep the order
    // of the columns. A new column needs a change in the heading, the pattern and the calls.
    for (const services::UnitReport &r : services::unitReports())
        out(QStringLiteral("%1\t%2\t%3\t(%4)\t%5+%6\t%7\t(%8)\t%9\t%10\t%11\t%12\t%13\t(+%14)\n")
                .arg(r.unit)
                .arg(r.interfaces)
                .arg(r.operations)
                .arg(r.operationsWithParameters)
                .arg(r.methodRegistrations)
                .arg(r.paramRegistrations)
                .arg(reached(r.classes, r.expected.classes))
                .arg(r.classesWithUnknownMembers)
                .arg(reached(r.arrays, r.expected.arrays))
                .arg(reached(r.enumerations, r.expected.enumerations))
                .arg(reached(r.textTypes, r.expected.textTypes))
                .arg(reached(r.itemNames, r.expected.itemNames))
                .arg(r.properties)
                .arg(r.inheritedProperties));
    out(QStringLiteral("# a/b: a registered of the b the services' descriptions hold. FreightContracts: the\n"
                       "# distinct wire types, arrays and enumerations that the four freight units share.\n"));
    return 0;
}

// Options may stand before, between or after the three positional arguments.
int call(const QStringList &args)
{
    CallOptions options;
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        // The bound test guards the step to the value. As the last argument, "--endpoint" falls
        // through to the positional ones, and the call ends in the usage text because no endpoint
        // was set.
        if (args[i] == QLatin1String("--endpoint") && i + 1 < args.size())
            options.endpoint = QUrl(args[++i]);
        else if (args[i] == QLatin1String("--timeout") && i + 1 < args.size())
            options.timeoutMs = args[++i].toInt();
        else if (args[i] == QLatin1String("--strict"))
            options.parse.strict = true;
        else
            rest << args[i];
    }
    if (rest.size() != 3 || options.endpoint.isEmpty())
        return usage();
    const InterfaceRegistration &iface = interfaceNamed(rest[0]);
    const OperationDecl &op = operationNamed(iface, rest[1]);
    SoapClient client;
    // The JSON is read and converted to arguments before client.call is entered, so bad values are
    // reported without a request being sent.
    const Answer answer = client.call(rest[0], rest[1], argumentsFromJson(op, jsonArgument(rest[2])), options);
    for (const QString &path : answer.skipped)
        note(QStringLiteral("skipped %1: its type does not declare it").arg(path));
    QJsonObject doc;
    // An operation that returns nothing prints an empty object. When a declared result is missing
    // from the answer the object is empty too, but a note says so and the exit code stays 0.
    if (answer.resultPresent && op.result)
        doc.insert(QStringLiteral("result"), valueToJson(op.result, answer.result));
    else if (op.result)
        note(QStringLiteral("the answer holds no result element"));
    out(QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Indented)));
    return 0;
}

// One request per line; a bad line gives its error and the others go on.
int envelopes()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw SoapError(SoapError::Kind::Usage, QStringLiteral("cannot read standard input"));
    // Requests are handled one at a time, so the input can be long without being held in memory as
    // a whole.
    while (!in.atEnd()) {
        const QByteArray line = in.readLine().trimmed();
        // Blank lines give no output line. To match answers to requests by position, count the
        // non-blank lines.
        if (line.isEmpty())
            continue;
        QJsonObject result;
        // The try block sits inside the loop so that a SoapError ends one request and not the run.
        try {
            const JsonNode request = parseJson(line);
            const JsonNode *iface = request.member(QStringLiteral("interface"));
            const JsonNode *op = request.member(QStringLiteral("operation"));
            // Values may be left out, which means the same as an empty object; the interface and
            // operation names must be present as strings.
            const JsonNode *values = request.member(QStringLiteral("values"));
            if (!iface || !op || iface->kind != JsonNode::Kind::String || op->kind != JsonNode::Kind::String)
                throw SoapError(SoapError::Kind::Usage, QStringLiteral("a line names \"interface\" and \"operation\""));
            const QByteArray xml = envelopeFor(iface->text, op->text, values ? *values : noValues());
            // Base64 carries the envelope's bytes unchanged through a JSON string, and being plain
            // ASCII it loses nothing in fromLatin1.
            result.insert(QStringLiteral("envelope"), QString::fromLatin1(xml.toBase64()));
        } catch (const SoapError &e) {
            result.insert(QStringLiteral("error"), e.message());
        }
        // Compact form escapes line breaks inside strings, so each result stays on one line.
        std::fputs(QJsonDocument(result).toJson(QJsonDocument::Compact).append('\n').constData(), stdout);
    }
    return 0;
}

// A command given too few arguments fails its own condition, matches no later one and ends at the
// usage text.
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
        // The endpoint is passed on only when given; otherwise writeWsdl is called without one.
        const QByteArray wsdl = rest.size() > 1 ? writeWsdl(interfaceNamed(rest[0]), rest[1])
                                                : writeWsdl(interfaceNamed(rest[0]));
        // Written by length and with no newline added, so the output is exactly the generated
        // document.
        std::fwrite(wsdl.constData(), 1, std::size_t(wsdl.size()), stdout);
        return 0;
    }
    if (command == QLatin1String("envelope") && rest.size() >= 2) {
        // value(2) gives an empty string when the JSON argument is left out, which jsonArgument
        // turns into an empty object; rest[2] would be out of range.
        const QByteArray xml = envelopeFor(rest[0], rest[1], jsonArgument(rest.value(2)));
        std::fwrite(xml.constData(), 1, std::size_t(xml.size()), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    if (command == QLatin1String("envelopes"))
        return envelopes();
    if (command == QLatin1String("call"))
        return call(rest);
    return usage();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Must come before run: the commands look interfaces up in the registry, and counts reads the
    // reports this fills.
    services::registerAllBindingUnits();
    try {
        // Drops the program name, so args[0] is the command.
        return run(app.arguments().mid(1));
    } catch (const SoapError &e) {
        // A fault is the service's own answer, so its code and text are printed separately rather
        // than as one message.
        if (e.kind() == SoapError::Kind::Fault)
            std::fprintf(stderr, "fault code: %s\nfault text: %s\n", e.faultCode().toUtf8().constData(),
                         e.faultString().toUtf8().constData());
        else
            std::fprintf(stderr, "vorta_soap: %s\n", e.message().toUtf8().constData());
        // Exit codes: 2 for wrong usage, 4 for a timeout, 3 for any other SoapError, faults
        // included. Scripts can thus tell a timeout from a refusal.
        return e.kind() == SoapError::Kind::Usage ? 2 : e.kind() == SoapError::Kind::Timeout ? 4 : 3;
    }
}
