/*
 * Performs a SOAP call as a blocking function on top of Qt's asynchronous network classes. call()
 * checks its input and builds the message before anything is sent, posts it, and runs a local
 * event loop until the reply finishes or is aborted. The handlers connected to the reply and the
 * timer collect the bytes and record why they aborted; the code after the loop turns those flags,
 * the network error and the HTTP status into an Answer or a SoapError.
 */
#include "platform/soap/SoapClient.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/SoapError.h"

#include <QEventLoop>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace soap {

// A manager passed in stays the caller's and has to outlive this client; one created here is
// deleted by the destructor.
SoapClient::SoapClient(QNetworkAccessManager *manager)
    : m_manager(manager ? manager : new QNetworkAccessManager), m_ownsManager(!manager)
{
}

SoapClient::~SoapClient()
{
    if (m_ownsManager)
        delete m_manager;
}

Answer SoapClient::call(const QString &interfaceName, const QString &operation,
                       const Arguments &args, const CallOptions &options)
{
    const InterfaceRegistration *iface = InvRegistry().find(interfaceName);
    if (!iface)
        throw SoapError(SoapError::Kind::Usage,
                        QStringLiteral("interface %1 is not registered").arg(interfaceName));
    const QUrl &url = options.endpoint;
    // Messages name the endpoint without its user part, which may hold a password.
    const QString where = url.toDisplayString(QUrl::RemoveUserInfo);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw SoapError(SoapError::Kind::Usage,
                        QStringLiteral("endpoint %1 is not an http or https address").arg(where));

    const QByteArray body = buildRequest(*iface, operation, args);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("text/xml; charset=%1").arg(requestEncoding(*iface)));
    request.setRawHeader("SOAPAction", '"' + iface->soapAction(operation).toUtf8() + '"');
    // A redirect would re-send the message somewhere the caller did not name.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // This limit concerns a stalled transfer and starts again when data moves. The deadline timer
    // below bounds the whole exchange, even if bytes keep trickling in.
    request.setTransferTimeout(options.timeoutMs);

    QPointer<QNetworkReply> reply = m_manager->post(request, body);
    // Releases the reply on each way out, including the throws below. Deletion is deferred to the
    // event loop, as Qt asks for replies.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(
        reply.data(), [](QNetworkReply *r) { r->deleteLater(); });

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    QByteArray answer;
    // The loop is the context object of the handlers, so their connections end with it and a late
    // signal cannot reach the captured locals. abort() makes the reply emit finished, which quits
    // the loop.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.data(), &QNetworkReply::readyRead, &loop, [&] {
        answer += reply->readAll();
        // Checked per chunk, so an oversized answer is cut off while it arrives instead of being
        // collected in full.
        if (answer.size() > options.parse.maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply.data(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(options.timeoutMs);
    // If the reply had already finished, its signal would be gone and the loop would have nothing
    // to quit it.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    if (!tooLarge)
        answer += reply->readAll();

    const QNetworkReply::NetworkError error = reply->error();
    // The flags are needed because abort() reports the same cancel error for a timeout and for an
    // oversized answer.
    if (timedOut || error == QNetworkReply::TimeoutError ||
        (error == QNetworkReply::OperationCanceledError && !tooLarge))
        throw SoapError(SoapError::Kind::Timeout,
                        QStringLiteral("%1 did not answer within %2 ms").arg(where).arg(options.timeoutMs));
    if (tooLarge)
        throw SoapError(SoapError::Kind::Parse, QStringLiteral("the answer of %1 is larger than %2 bytes")
                                                    .arg(where)
                                                    .arg(options.parse.maxBytes));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A fault comes with status 500 and an envelope: read it as an answer.
    if (!answer.trimmed().isEmpty() && (error == QNetworkReply::NoError || status == 500))
        return parseAnswer(*iface, operation, answer, options.parse);
    // An error page, such as one sent with status 404, is not parsed; its status goes into the
    // message.
    if (error != QNetworkReply::NoError) {
        const char *code = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
        throw SoapError(SoapError::Kind::Transport,
                        QStringLiteral("call to %1 failed: %2%3")
                            .arg(where, QString::fromLatin1(code ? code : "network error"),
                                 status ? QStringLiteral(" (HTTP %1)").arg(status) : QString()));
    }
    throw SoapError(SoapError::Kind::Parse, QStringLiteral("%1 sent an empty answer").arg(where));
}

} // namespace soap
