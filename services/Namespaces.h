#pragma once

// The namespace URIs behind the tables' namespace codes. The outside
// parties' hosts are configuration of this build, not of the services'
// contracts: the data-contract, arrays and message namespaces are those of
// the peers' web-service framework.

#include <QString>

namespace services {

inline const QString kDefaultTarget = QStringLiteral("http://tempuri.org/");
inline const QString kDataContractBase = QStringLiteral("http://schemas.datacontract.org/2004/07/");
inline const QString kArrays = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
inline const QString kMessage = QStringLiteral("http://schemas.microsoft.com/Message");
inline const QString kTracking = QStringLiteral("http://tracking.example.com/sivirafull/Service.asmx");
inline const QString kTraceability = QStringLiteral("http://traceability.example.com/");
inline const QString kCardPayment = QStringLiteral("http://cardpayment.example.com");

// The URI of a table's namespace code (see ServiceTables.h).
QString namespaceUri(const QString &code);

} // namespace services
