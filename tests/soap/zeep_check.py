#!/usr/bin/python3
"""Checks the bindings against a real SOAP client (zeep), offline.

zeep loads the WSDL that our registrations generate and builds the request
for some values; our runtime builds the envelope for the same values; both
must be the same XML once canonicalised. That holds for a few told cases and
for every operation whose parameters are published, with values generated
for each shape (zeep_values.py). The faults once found on the wire are rows
of values that must arrive as given and of values that must be refused.
Then a loopback HTTP server answers our calls with canned answers, a SOAP
Fault, an oversize answer, or nothing at all.

Normalised before comparing: namespace prefixes and where they are declared,
the XML declaration and the byte encoding, and, on rpc/encoded messages, the
xsi:type attributes of the parts and the body's encodingStyle attribute (zeep
writes neither on rpc parts). Text is compared as it is.

usage: zeep_check.py PATH/TO/vorta_soap
"""

import base64
import decimal
import http.server
import json
import os
import ssl
import subprocess
import sys
import tempfile
import threading
import unittest
import xml.etree.ElementTree as ET

import zeep
import zeep.transports
from lxml import etree

import zeep_values

TOOL = None
SOAP_ENC = "http://schemas.xmlsoap.org/soap/encoding/"
XSI = "http://www.w3.org/2001/XMLSchema-instance"
SOAP_ENV = "http://schemas.xmlsoap.org/soap/envelope/"

# The few declarations of the SOAP-encoding schema that rpc/encoded WSDLs use.
SOAP_ENC_SCHEMA = b"""<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"
           xmlns:tns="http://schemas.xmlsoap.org/soap/encoding/"
           targetNamespace="http://schemas.xmlsoap.org/soap/encoding/">
  <xs:attribute name="arrayType" type="xs:string"/>
  <xs:attribute name="offset" type="xs:string"/>
  <xs:attributeGroup name="commonAttributes">
    <xs:attribute name="id" type="xs:ID"/>
    <xs:attribute name="href" type="xs:anyURI"/>
    <xs:anyAttribute namespace="##other" processContents="lax"/>
  </xs:attributeGroup>
  <xs:complexType name="Array">
    <xs:sequence>
      <xs:any namespace="##any" minOccurs="0" maxOccurs="unbounded" processContents="lax"/>
    </xs:sequence>
    <xs:attributeGroup ref="tns:commonAttributes"/>
    <xs:attribute ref="tns:arrayType"/>
    <xs:attribute ref="tns:offset"/>
  </xs:complexType>
</xs:schema>
"""


class OfflineTransport(zeep.transports.Transport):
    """Serves the local SOAP-encoding schema and local files; refuses every
    other remote address so that no check depends on the network."""

    def __init__(self):
        super().__init__()
        self.refused = []

    def load(self, url):
        if url.rstrip("/") == SOAP_ENC.rstrip("/"):
            return SOAP_ENC_SCHEMA
        if "://" not in url or url.startswith("file://"):
            with open(url.replace("file://", ""), "rb") as f:
                return f.read()
        self.refused.append(url)
        raise IOError("offline: refused to load %s" % url)

    def post(self, address, message, headers):
        self.refused.append(address)
        raise IOError("offline: refused to post to %s" % address)


def tool(*args, check=True, timeout=60, stdin=None):
    r = subprocess.run([TOOL, *args], capture_output=True, timeout=timeout, input=stdin)
    if check and r.returncode != 0:
        raise AssertionError("vorta_soap %s failed (%d): %s" % (" ".join(args), r.returncode,
                                                                r.stderr.decode(errors="replace")))
    return r


def canonical(xml_bytes, rpc=False):
    root = etree.fromstring(xml_bytes)
    if rpc:
        for el in root.iter():
            el.attrib.pop("{%s}type" % XSI, None)
            el.attrib.pop("{%s}encodingStyle" % SOAP_ENV, None)
    text = etree.tostring(root)
    # Text is kept as it is: a carriage return or a space lost on one side
    # is a difference.
    return ET.canonicalize(xml_data=text.decode(), strip_text=False, rewrite_prefixes=True)


_CLIENTS = {}


def wsdl_client(interface):
    """zeep's client of our WSDL for an interface, its transport and the WSDL."""
    if interface not in _CLIENTS:
        wsdl = tool("wsdl", interface).stdout
        path = os.path.join(tempfile.mkdtemp(prefix="vorta_zeep_"), interface + ".wsdl")
        with open(path, "wb") as f:
            f.write(wsdl)
        transport = OfflineTransport()
        _CLIENTS[interface] = (zeep.Client(path, transport=transport), transport, wsdl)
    return _CLIENTS[interface]


class ZeepComparison(unittest.TestCase):
    def client(self, interface):
        return wsdl_client(interface)[:2]

    def compare(self, interface, operation, zeep_values, json_values, rpc=False, encoding="UTF-8"):
        client, transport = self.client(interface)
        ours = tool("envelope", interface, operation, json.dumps(json_values)).stdout.strip()
        self.assertTrue(ours.startswith(('<?xml version="1.0" encoding="%s"?>' % encoding).encode()), ours[:80])
        theirs = etree.tostring(client.create_message(client.service, operation, **zeep_values))
        self.assertEqual(canonical(ours, rpc), canonical(theirs, rpc))
        self.assertEqual(transport.refused, [], "a remote address was asked for")
        return ours

    def test_class_parameter(self):
        self.compare("ICargas", "GerarEncaixeRetira", {"carregamentoIntegracao": {}},
                     {"carregamentoIntegracao": {}})

    def test_array_of_int(self):
        self.compare("ICargas", "AgruparCargas", {"ProtocoloCargas": {"int": [5, 7, 0]}},
                     {"ProtocoloCargas": [5, 7, 0]})

    def test_enumeration_and_unregistered_decimal(self):
        values = {"protocoloIntegracaoCarga": 10, "codigoBooking": 0, "numeroBooking": "B-1",
                  "codigoOrdemServico": 3, "numeroOrgemServico": "OS 7", "forma": "Provisoria"}
        self.compare("ICargas", "AverbarCarga", dict(values, novoValorMercadoria=decimal.Decimal("1234.56")),
                     dict(values, novoValorMercadoria="1234.56"))

    def test_optionals_set_and_not(self):
        smp = {"AnoSMP": 2024, "CNPJEmbarcador": "12345678000199", "DataInicioViagem": "2024-03-01T08:30:00",
               "NumeroSMP": 0, "Observacao": "", "IdSMP": 9000000000}
        zsmp = dict(smp, Motoristas={"MotoristaModeloIntegracao": [{}, {}]})
        jsmp = dict(smp, Motoristas=[{}, {}])
        ours = self.compare("ISMP", "InsereSMP", {"token": 77, "smp": zsmp}, {"token": 77, "smp": jsmp})
        # Unset optionals are left out; set zero values travel.
        self.assertNotIn(b"CNPJTransportadora", ours)
        self.assertRegex(ours, rb"NumeroSMP>0</")

    def test_key_value_fields(self):
        arg0 = {"context": "ctx", "fields": [{"key": "viagem.id", "value": "1"}, {"key": "b", "value": "ç"}]}
        self.compare("WSTransacional", "execute", {"arg0": arg0}, {"arg0": arg0})

    def test_rpc_encoded(self):
        values = {"pHashAut": "h", "cep": "01310-100", "pInfo": ""}
        self.compare("ISDMCep", "ConsultaCep", values, values, rpc=True)

    def test_latin1(self):
        values = {"usuario": "joão", "senha": "s", "codatm": "1", "xmlCTe": "<cte>Ação</cte>"}
        ours = self.compare("ATMWebSvrPortType", "averbaCTe", values, values, rpc=True, encoding="ISO-8859-1")
        self.assertIn("jo\u00e3o".encode("latin-1"), ours)

    def test_every_interface_loads(self):
        listing = tool("list").stdout.decode().splitlines()
        self.assertEqual(len(listing), 15)
        for line in listing:
            name, count = line.split("\t")[0], int(line.split("\t")[3].split()[0])
            with self.subTest(interface=name):
                client, transport = self.client(name)
                self.assertEqual(len(client.service._binding._operations), count)
                self.assertEqual(transport.refused, [])

    def test_transport_is_offline(self):
        transport = OfflineTransport()
        with self.assertRaises(IOError):
            transport.load("http://example.com/other.xsd")
        self.assertEqual(transport.load(SOAP_ENC), SOAP_ENC_SCHEMA)


# --- every operation whose parameters are published ----------------------

# The operations per interface whose parameters the services publish: the
# comparison covers every one of them, in every variant of zeep_values.
PUBLISHED = {"ISDMCep": 9, "SiviraFullWebServiceSoap": 27, "SiviraFullWebServiceHttpGet": 11,
             "SiviraFullWebServiceHttpPost": 11, "LeitorCarnesWS": 1, "ICargas": 15, "INFe": 34, "ICTe": 10,
             "IMDFe": 11, "InvoiceCareServicesSoap": 2, "ISDM": 9, "VisiLog_Rotas_PRO_WSSoap": 3, "ISMP": 12,
             "WSTransacional": 1, "ATMWebSvrPortType": 7}


class EveryOperation(unittest.TestCase):
    def test_requests_equal_zeeps_for_every_published_operation(self):
        cases, lines = [], []
        for line in tool("list").stdout.decode().splitlines():
            interface, rpc = line.split("\t")[0], line.split("\t")[2].startswith("rpc")
            client, _, wsdl = wsdl_client(interface)
            enums = zeep_values.enumerations(wsdl)
            for op_line in tool("list", interface).stdout.decode().splitlines():
                if "parameters not published" in op_line:
                    continue
                operation = op_line.split("(")[0]
                body = client.service._binding._operations[operation].input.body
                for variant in zeep_values.VARIANTS:
                    kwargs, values = zeep_values.gen_request(body.type, enums, variant, len(cases))
                    cases.append((interface, operation, variant, rpc, kwargs, values))
                    lines.append('{"interface": %s, "operation": %s, "values": %s}'
                                 % (json.dumps(interface), json.dumps(operation), values))
        answers = tool("envelopes", stdin="\n".join(lines).encode()).stdout.decode().splitlines()
        self.assertEqual(len(answers), len(cases))
        covered = {}
        for (interface, operation, variant, rpc, kwargs, values), answer in zip(cases, answers):
            with self.subTest(interface=interface, operation=operation, variant=variant, values=values):
                result = json.loads(answer)
                self.assertNotIn("error", result)
                ours = base64.b64decode(result["envelope"])
                encoding = "ISO-8859-1" if interface == "ATMWebSvrPortType" else "UTF-8"
                self.assertTrue(ours.startswith(('<?xml version="1.0" encoding="%s"?>' % encoding).encode()))
                client, transport, _ = wsdl_client(interface)
                theirs = etree.tostring(client.create_message(client.service, operation, **kwargs))
                self.assertEqual(canonical(ours, rpc), canonical(theirs, rpc))
                self.assertEqual(transport.refused, [])
                covered.setdefault(interface, set()).add(operation)
        self.assertEqual({name: len(ops) for name, ops in covered.items()}, PUBLISHED)


# --- the faults once found on the wire, each a row -------------------------

ABSENT = "absent"
NIL = "nil"
VIAGEM = '"EstimativaInicio": "2024-03-01T08:00:00", "EstimativaFim": "2024-03-02T18:00:00"'
STREAM = b"\x00\x01<NFe/>\xfe\xff"

# Values that must arrive as given: (fault, interface, operation, JSON
# values, element, what an XML reader gets from its last occurrence).
EXACT = [
    ("1 CR, document", "ICargas", "IniciarViagem", '{"chaveCTe": "a\\r\\nb\\rc"}', "chaveCTe", "a\r\nb\rc"),
    ("1 CR, rpc", "ISDMCep", "ConsultaCep", '{"pHashAut": "h", "cep": "a\\r\\nb\\rc", "pInfo": ""}', "cep",
     "a\r\nb\rc"),
    ("1 CR, ISO-8859-1", "ATMWebSvrPortType", "listaErros",
     '{"usuario": "Jo\\u00e3o\\r\\n\\u20ac \\ud83d\\ude00", "senha": "s", "codatm": "1"}', "usuario",
     "Jo\u00e3o\r\n\u20ac \U0001F600"),
    ("2 decimal, integral number", "ICargas", "AverbarCarga", '{"novoValorMercadoria": 3}', "novoValorMercadoria",
     "3"),
    ("2 decimal, seven places", "ICargas", "AverbarCarga", '{"novoValorMercadoria": 0.1234567}',
     "novoValorMercadoria", "0.1234567"),
    ("2 decimal, exponent", "ICargas", "AverbarCarga", '{"novoValorMercadoria": 1e-7}', "novoValorMercadoria",
     "0.0000001"),
    ("2 decimal, 38 digits", "ICTe", "QuitarTituloCTe",
     '{"valorDesconto": 12345678901234567890.123456789012345678}', "valorDesconto",
     "12345678901234567890.123456789012345678"),
    ("3 int64 past 2^53", "ISMP", "InserePontoSMP", '{"idSMP": 9007199254740993}', "idSMP", "9007199254740993"),
    ("3 int64 maximum", "ISMP", "InserePontoSMP", '{"idSMP": 9223372036854775807}', "idSMP",
     "9223372036854775807"),
    ("4 null optional int16 left out", "ISMP", "InsereSMP", '{"smp": {"AnoSMP": null, "NumeroSMP": 5}}', "AnoSMP",
     ABSENT),
    ("4 null optional text left out", "ISMP", "InsereSMP", '{"smp": {"Status": null, "NumeroSMP": 5}}', "Status",
     ABSENT),
    ("4 null text item is nil", "ICTe", "VerificarSituacaoCTe", '{"chavesCTe": ["a", null]}', "string", NIL),
    ("4 null required nillable member is nil", "SiviraFullWebServiceSoap", "ImportarViagem",
     '{"Viagem": {%s, "Peso": null}}' % VIAGEM, "Peso", NIL),
    ("8 stream as base64", "ICTe", "EnviarArquivoXMLCTe", '{"arquivo": "AAEC/w=="}', "arquivo", "AAEC/w=="),
    ("8 stream from a file", "INFe", "EnviarXMLNotaFiscal", '{"arquivo": "@{file}"}', "arquivo",
     base64.b64encode(STREAM).decode()),
]

# Values that must be refused: (fault, interface, operation, JSON values, error).
REFUSED = [
    ("4 null on a required member not nillable", "SiviraFullWebServiceSoap", "ImportarViagem",
     '{"Viagem": {%s, "QtdCaixas": null}}' % VIAGEM,
     "Viagem.QtdCaixas: null is not allowed: the member is required and not nillable"),
    ("4 null required date-time", "SiviraFullWebServiceSoap", "ImportarViagem",
     '{"Viagem": {"EstimativaInicio": null}}', "Viagem.EstimativaInicio: null is not allowed"),
    ("4 null number item", "ICargas", "AgruparCargas", '{"ProtocoloCargas": [1, null]}',
     "ProtocoloCargas[1]: null is not allowed: the items of ArrayOfint cannot be nil"),
    ("5 int32 out of range", "ISMP", "InsereSMP", '{"token": 3000000000}',
     "token: 3000000000 is out of range for xsd:int (-2147483648 to 2147483647)"),
    ("5 int16 out of range", "ISMP", "InsereSMP", '{"smp": {"AnoSMP": 70000}}',
     "smp.AnoSMP: 70000 is out of range for xsd:short (-32768 to 32767)"),
    ("5 int64 out of range", "ISMP", "InserePontoSMP", '{"idSMP": 9223372036854775808}',
     "idSMP: 9223372036854775808 is out of range for xsd:long"),
    ("5 integer with a fraction", "ISMP", "InsereSMP", '{"token": 1.5}', "token: 1.5 is not an integer"),
    ("6 anyType object", "ISDMCep", "AS_DataRequest", '{"Data": {"a": 1}}',
     "Data: an anyType value must be a text, a number or true/false, not an object"),
    ("6 anyType list", "ISDM", "AS_DataRequest", '{"Data": [1, 2]}', "Data: an anyType value must be"),
    ("6 anyType nested lists", "ISDM", "AS_GetParams", '{"OwnerData": [[1], [2]]}',
     "OwnerData: an anyType value must be"),
    ("7 U+0000", "ISDMCep", "ConsultaCep", '{"cep": "a\\u0000"}', "cep: character U+0000 cannot travel in XML"),
    ("7 U+0001 in a member", "ISMP", "InsereSMP", '{"smp": {"Observacao": "x\\u0001"}}',
     "smp.Observacao: character U+0001 cannot travel in XML"),
    ("7 U+FFFE", "ICargas", "IniciarViagem", '{"nomeEmpurrador": "\\ufffe"}',
     "nomeEmpurrador: character U+FFFE cannot travel in XML"),
    ("7 lone surrogate, ISO-8859-1", "ATMWebSvrPortType", "listaErros", '{"senha": "\\ud800"}',
     "senha: character U+D800 cannot travel in XML"),
    ("8 stream not base64", "ICTe", "EnviarArquivoXMLCTe", '{"arquivo": "a\\u00e7\\u00e3o"}',
     "arquivo: not base64 text"),
    ("10 top-level list", "ICargas", "AgruparCargas", '[1, 2]',
     "the values must be a JSON object of parameters, not a list"),
    ("decimal of a million digits", "ICargas", "AverbarCarga", '{"novoValorMercadoria": 1e999999}',
     "novoValorMercadoria: 1e999999 needs more than 1000 digits"),
]


class WireFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        fd, cls.stream_file = tempfile.mkstemp(prefix="vorta_stream_")
        with os.fdopen(fd, "wb") as f:
            f.write(STREAM)

    def test_values_arrive_as_given(self):
        for fault, interface, operation, values, element, expected in EXACT:
            with self.subTest(fault=fault):
                r = tool("envelope", interface, operation, values.replace("{file}", self.stream_file), check=False)
                self.assertEqual(r.returncode, 0, r.stderr)
                found = [e for e in etree.fromstring(r.stdout.strip()).iter() if etree.QName(e).localname == element]
                if expected == ABSENT:
                    self.assertEqual(found, [])
                elif expected == NIL:
                    self.assertEqual(found[-1].get("{%s}nil" % XSI), "true")
                else:
                    self.assertEqual(found[-1].text, expected)

    def test_values_that_cannot_travel_are_refused_by_member(self):
        for fault, interface, operation, values, error in REFUSED:
            with self.subTest(fault=fault):
                r = tool("envelope", interface, operation, values, check=False)
                self.assertEqual(r.returncode, 2, r.stdout)
                self.assertEqual(r.stdout, b"")
                self.assertIn(error, r.stderr.decode())


# --- loopback calls ------------------------------------------------------

CANNED_INT = (b'<?xml version="1.0" encoding="utf-8"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/">'
              b'<s:Body><AgruparCargasResponse xmlns="http://tempuri.org/"><AgruparCargasResult '
              b'xmlns:a="http://schemas.datacontract.org/2004/07/SGT.WebService">'
              b'<a:CodigoMensagem>200</a:CodigoMensagem><a:DataRetorno>15/12/2026</a:DataRetorno>'
              b'<a:Mensagem>ok</a:Mensagem><a:Objeto>4711</a:Objeto><a:Status>true</a:Status>'
              b'</AgruparCargasResult></AgruparCargasResponse></s:Body></s:Envelope>')
CANNED_CEP = (b'<?xml version="1.0"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" '
              b'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/" '
              b'xmlns:NS2="urn:ActionWebService"><SOAP-ENV:Body><NS1:ConsultaCepResponse xmlns:NS1="urn:U_SDM-ISDMCep">'
              b'<return xsi:type="SOAP-ENC:Array" SOAP-ENC:arrayType="NS2:CepStruct[1]"><item xsi:type="NS2:CepStruct">'
              b'<cod_munic>3550308</cod_munic><cep>01310-100</cep><endereco>Av. Paulista</endereco><uf>SP</uf>'
              b'<nome_munic>S\xc3\xa3o Paulo</nome_munic><bairro>Bela Vista</bairro></item></return>'
              b'</NS1:ConsultaCepResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>')
CANNED_FIELDS = (b'<S:Envelope xmlns:S="http://schemas.xmlsoap.org/soap/envelope/"><S:Body>'
                 b'<ns2:executeResponse xmlns:ns2="http://cardpayment.example.com"><return>'
                 b'<fields><key>viagem.id</key><value>1</value></fields><fields><key>status</key></fields>'
                 b'</return></ns2:executeResponse></S:Body></S:Envelope>')
CANNED_SMP = (b'<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>'
              b'<InsereSMPResponse xmlns="http://tempuri.org/"><InsereSMPResult '
              b'xmlns:a="http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno" '
              b'xmlns:b="http://schemas.datacontract.org/2004/07/ApisulLog.Modelo.Retorno">'
              b'<b:MensagensErro><b:RetornoMensagem><b:Codigo>12</b:Codigo><b:Mensagem>placa</b:Mensagem>'
              b'</b:RetornoMensagem></b:MensagensErro><b:TransacaoOk>false</b:TransacaoOk>'
              b'<a:IdSMP>99</a:IdSMP></InsereSMPResult></InsereSMPResponse></s:Body></s:Envelope>')


def smp_answer(operation, content):
    return (b'<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" '
            b'xmlns:i="http://www.w3.org/2001/XMLSchema-instance" '
            b'xmlns:b="http://schemas.datacontract.org/2004/07/ApisulLog.Modelo.Retorno"><s:Body>'
            b'<%sResponse xmlns="http://tempuri.org/">%s</%sResponse></s:Body></s:Envelope>'
            % (operation, content, operation))


RENAMED = CANNED_INT.replace(b"Status>", b"Situacao>")
OBJETO = {"CodigoMensagem": 200, "DataRetorno": "15/12/2026", "Mensagem": "ok", "Objeto": 4711}

# Answers and what `call` makes of them: (fault, interface, operation, answer,
# options, exit code, result (ABSENT: none printed), on standard error).
ANSWERS = [
    ("9 a renamed member is reported", "ICargas", "AgruparCargas", RENAMED, [], 0, OBJETO,
     "skipped AgruparCargasResult/Situacao: its type does not declare it"),
    ("9 --strict refuses it", "ICargas", "AgruparCargas", RENAMED, ["--strict"], 3, ABSENT,
     "element AgruparCargasResult/Situacao is not declared by RetornoOfint2"),
    ("9 nil result", "ISMP", "InsereSMP", smp_answer(b"InsereSMP", b'<InsereSMPResult i:nil="true"/>'), [], 0,
     None, ""),
    ("9 empty result", "ISMP", "InsereSMP", smp_answer(b"InsereSMP", b"<InsereSMPResult/>"), [], 0, {}, ""),
    ("9 no result", "ISMP", "InsereSMP", smp_answer(b"InsereSMP", b""), [], 0, ABSENT,
     "the answer holds no result element"),
    ("9 nil and empty members", "ISMP", "BuscaSMP",
     smp_answer(b"BuscaSMP", b'<BuscaSMPResult><b:MensagensErro i:nil="true"/><b:MensagensAviso/>'
                             b'<b:TransacaoOk>true</b:TransacaoOk></BuscaSMPResult>'), [], 0,
     {"MensagensErro": None, "MensagensAviso": [], "TransacaoOk": True}, ""),
    ("every SMP answer has the base members", "ISMP", "CancelaSMP",
     smp_answer(b"CancelaSMP", b'<CancelaSMPResult><b:MensagensErro><b:RetornoMensagem><b:Codigo>3</b:Codigo>'
                               b'</b:RetornoMensagem></b:MensagensErro><b:TransacaoOk>false</b:TransacaoOk>'
                               b'<b:MensagensSucesso/></CancelaSMPResult>'), [], 0,
     {"MensagensErro": [{"Codigo": 3}], "TransacaoOk": False, "MensagensSucesso": []}, ""),
]
FAULT = (b'<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><s:Fault>'
         b'<faultcode>s:Client</faultcode><faultstring>Protocolo inexistente</faultstring>'
         b'</s:Fault></s:Body></s:Envelope>')


class Handler(http.server.BaseHTTPRequestHandler):
    seen = []

    def log_message(self, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        Handler.seen.append((self.path, dict(self.headers), body))
        if self.path == "/silent":
            # Never answers; the client's time-out must end the call. Bounded so
            # that the server stops by itself.
            self.server.stop_event.wait(10)
            return
        if self.path == "/huge":
            self.send_response(200)
            self.send_header("Content-Type", "text/xml")
            self.end_headers()
            try:
                chunk = b"<x>" + b"a" * 65536 + b"</x>"
                self.wfile.write(b'<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>')
                for _ in range(400):   # about 26 MB, past the 16 MiB cap
                    self.wfile.write(chunk)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        if self.path.startswith("/canned/"):
            status, payload = 200, ANSWERS[int(self.path[8:])][3]
        else:
            status, payload = {"/answer": (200, CANNED_INT), "/cep": (200, CANNED_CEP), "/fault": (500, FAULT),
                               "/fields": (200, CANNED_FIELDS), "/smp": (200, CANNED_SMP),
                               "/notxml": (200, b"<html><body>gateway")}[self.path]
        self.send_response(status)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)


class LoopbackCalls(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        cls.server.daemon_threads = True
        cls.server.stop_event = threading.Event()
        cls.thread = threading.Thread(target=cls.server.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True)
        cls.thread.start()
        cls.base = "http://127.0.0.1:%d" % cls.server.server_address[1]

    @classmethod
    def tearDownClass(cls):
        cls.server.stop_event.set()
        cls.server.shutdown()
        cls.server.server_close()

    def call(self, interface, operation, values, path, *extra):
        return tool("call", interface, operation, json.dumps(values), "--endpoint", self.base + path, *extra,
                    check=False)

    def test_answer_is_read_into_the_result(self):
        Handler.seen.clear()
        r = self.call("ICargas", "AgruparCargas", {"ProtocoloCargas": [1, 2]}, "/answer")
        self.assertEqual(r.returncode, 0, r.stderr)
        result = json.loads(r.stdout)["result"]
        self.assertEqual(result, {"CodigoMensagem": 200, "DataRetorno": "15/12/2026", "Mensagem": "ok",
                                  "Objeto": 4711, "Status": True})
        path, headers, body = Handler.seen[-1]
        self.assertEqual(headers["SOAPAction"], '"http://tempuri.org/ICargas/AgruparCargas"')
        self.assertTrue(headers["Content-Type"].startswith("text/xml; charset=UTF-8"))
        self.assertIn(b"<n2:int", body)

    def test_rpc_answer(self):
        r = self.call("ISDMCep", "ConsultaCep", {"pHashAut": "h", "cep": "01310-100", "pInfo": ""}, "/cep")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(json.loads(r.stdout)["result"][0]["nome_munic"], "São Paulo")
        self.assertEqual(Handler.seen[-1][1]["SOAPAction"], '"urn:U_SDM-ISDMCep#ConsultaCep"')

    def test_key_value_answer(self):
        r = self.call("WSTransacional", "execute", {"arg0": {"context": "c"}}, "/fields")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(json.loads(r.stdout)["result"], [{"key": "viagem.id", "value": "1"}, {"key": "status"}])
        self.assertEqual(Handler.seen[-1][1]["SOAPAction"], '""')

    def test_inherited_members_of_an_answer(self):
        r = self.call("ISMP", "InsereSMP", {"token": 1, "smp": {"AnoSMP": 2024}}, "/smp")
        self.assertEqual(r.returncode, 0, r.stderr)
        # Members of the base classes are read; IdSMP is not a published member
        # of this answer class: it is skipped, and said so.
        self.assertEqual(json.loads(r.stdout)["result"],
                         {"MensagensErro": [{"Codigo": 12, "Mensagem": "placa"}], "TransacaoOk": False})
        self.assertIn(b"skipped InsereSMPResult/IdSMP: its type does not declare it", r.stderr)

    def test_answers_tell_nil_empty_absent_and_undeclared_apart(self):
        for index, (fault, interface, operation, _, options, code, result, stderr) in enumerate(ANSWERS):
            with self.subTest(fault=fault):
                r = self.call(interface, operation, {}, "/canned/%d" % index, *options)
                self.assertEqual(r.returncode, code, r.stderr)
                printed = json.loads(r.stdout) if code == 0 else {}
                if result == ABSENT:
                    self.assertNotIn("result", printed)
                else:
                    self.assertEqual(printed["result"], result)
                if stderr:
                    self.assertIn(stderr, r.stderr.decode())
                else:
                    self.assertEqual(r.stderr, b"")

    def test_fault_becomes_an_error_with_code_and_text(self):
        r = self.call("ICargas", "AgruparCargas", {"ProtocoloCargas": [1]}, "/fault")
        self.assertEqual(r.returncode, 3)
        self.assertIn(b"fault code: s:Client", r.stderr)
        self.assertIn(b"fault text: Protocolo inexistente", r.stderr)

    def test_not_xml_is_a_clear_error(self):
        r = self.call("ICargas", "AgruparCargas", {"ProtocoloCargas": [1]}, "/notxml")
        self.assertEqual(r.returncode, 3)
        self.assertIn(b"invalid answer", r.stderr)

    def test_huge_answer_is_cut_off(self):
        r = self.call("ICargas", "AgruparCargas", {"ProtocoloCargas": [1]}, "/huge")
        self.assertEqual(r.returncode, 3, r.stderr)
        self.assertIn(b"larger than", r.stderr)

    def test_silent_server_ends_in_the_time_out(self):
        url = "http://user:s3cret@127.0.0.1:%d/silent" % self.server.server_address[1]
        r = tool("call", "ICargas", "AgruparCargas", json.dumps({"ProtocoloCargas": [1]}), "--endpoint", url,
                 "--timeout", "700", check=False)
        self.assertEqual(r.returncode, 4, r.stderr)
        self.assertIn(b"did not answer within 700 ms", r.stderr)
        self.assertNotIn(b"s3cret", r.stderr + r.stdout)


class QuietServer(http.server.HTTPServer):
    def handle_error(self, request, client_address):
        pass


class TlsVerification(unittest.TestCase):
    def test_self_signed_peer_is_refused(self):
        """Peers are verified: a server whose certificate no authority signed
        gets no request."""
        tmp = tempfile.mkdtemp(prefix="vorta_tls_")
        key, crt = os.path.join(tmp, "key.pem"), os.path.join(tmp, "crt.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", crt,
                        "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                       check=True, capture_output=True)
        server = QuietServer(("127.0.0.1", 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(crt, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        thread = threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True)
        thread.start()
        try:
            before = len(Handler.seen)
            url = "https://127.0.0.1:%d/answer" % server.server_address[1]
            r = tool("call", "ICargas", "AgruparCargas", json.dumps({"ProtocoloCargas": [1]}), "--endpoint", url,
                     "--timeout", "5000", check=False)
            self.assertEqual(r.returncode, 3, r.stderr)
            self.assertIn(b"SslHandshakeFailedError", r.stderr)
            self.assertEqual(len(Handler.seen), before)
        finally:
            server.shutdown()
            server.server_close()


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main(verbosity=2)
