/*
 * Names the XML namespaces of SOAP 1.1, XML Schema and WSDL 1.1; namespaces are compared character
 * by character, so even a changed trailing slash makes a different one.
 */
#pragma once

#include <QString>

namespace soap::ns {

inline const QString envelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString encoding = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
inline const QString xsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");
inline const QString xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
inline const QString wsdl = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
inline const QString wsdlSoap = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

} // namespace soap::ns
