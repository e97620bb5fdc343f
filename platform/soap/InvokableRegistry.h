#pragma once

// Where the binding units register their service interfaces: target
// namespace, WSDL encoding, default SOAP action, invoke options, and the
// wire details of operations and parameters.

#include "platform/soap/TypeInfo.h"

#include <QString>

#include <deque>
#include <vector>

namespace soap {

struct ParamDecl
{
    QString name;
    const TypeInfo *type = nullptr;
    bool nillable = false;   // the service declares the value nullable
};

struct OperationDecl
{
    QString name;
    std::vector<ParamDecl> params;
    const TypeInfo *result = nullptr;   // null: the operation returns nothing
    // False where the peer's description of the operation was not available:
    // its parameters are not known and no request can be built for it.
    bool paramsKnown = true;
};

// An interface as the binding declares it: its operations in declaration order.
struct InterfaceDecl
{
    QString name;
    std::vector<OperationDecl> operations;

    const OperationDecl *operation(const QString &name) const;
};

enum TInvokeOption { ioDefault = 0, ioDocument = 1 };

struct MethodRegistration
{
    QString operation;
    QString externalName;
    QString returnText;
    int flags = 0;
};

struct ParamRegistration
{
    QString operation;
    QString param;
    QString externalName;
    QString attributeText;
    int flags = 0;
};

struct InterfaceRegistration
{
    const InterfaceDecl *decl = nullptr;
    QString ns;
    QString encoding;
    QString documentation;
    QString externalName;
    QString soapActionPattern;
    int invokeOptions = ioDefault;
    std::vector<MethodRegistration> methods;
    std::vector<ParamRegistration> params;

    bool isDocument() const { return invokeOptions & ioDocument; }
    QString soapAction(const QString &operation) const;
    const MethodRegistration *method(const QString &operation) const;
    const ParamRegistration *param(const QString &operation, const QString &param) const;
    // The result element's name: the registered ReturnName, else "return".
    QString returnName(const QString &operation) const;
};

class TInvokableClassRegistry
{
public:
    void RegisterInterface(const InterfaceDecl *decl, const QString &ns, const QString &encoding,
                           const QString &documentation = {}, const QString &externalName = {});
    void RegisterDefaultSOAPAction(const InterfaceDecl *decl, const QString &pattern);
    void RegisterInvokeOptions(const InterfaceDecl *decl, int options);
    void RegisterMethodInfo(const InterfaceDecl *decl, const QString &operation,
                            const QString &externalName, const QString &returnText, int flags);
    void RegisterParamInfo(const InterfaceDecl *decl, const QString &operation, const QString &param,
                           const QString &externalName, const QString &attributeText, int flags);

    const InterfaceRegistration *find(const QString &interfaceName) const;
    const InterfaceRegistration *find(const InterfaceDecl *decl) const;
    // Every interface, in registration order.
    const std::deque<InterfaceRegistration> &interfaces() const { return m_interfaces; }

    void clear();

private:
    InterfaceRegistration &entry(const InterfaceDecl *decl);
    std::deque<InterfaceRegistration> m_interfaces;
};

TInvokableClassRegistry &InvRegistry();

} // namespace soap
