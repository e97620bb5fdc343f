"""Values for every parameter shape, generated from the schema zeep reads.

gen_request() walks the input of an operation as zeep sees it in the WSDL
and gives the same values twice: in zeep's form (dicts keyed by item
elements, Decimal, bytes) and in the JSON form vorta_soap takes (lists,
number literals, base64). Three variants per operation: "full" sets every
optional member, "sparse" leaves optional members out and gives nil where the
element is required but nillable, "edge" mixes both with boundary values.
"""

import base64
import decimal
import json

from lxml import etree
from zeep.xsd import AnyType, ComplexType, Element, Nil
from zeep.xsd.types import builtins

VARIANTS = ("full", "sparse", "edge")
XSD = "http://www.w3.org/2001/XMLSchema"
MAX_DEPTH = 5

TEXTS = ["Ação conferência", "a\r\nb\rc", "<&>\"' ]]>", "€ 漢字 😀", "", "tab\tlinha\nfim",
         "Conceição Ñ ß ÿ", "  espaços  "]
DECIMALS = ["12345678901234567890.123456789012345678", "1e-7", "-0.50", "3", "1.5E+3", "0.1234567"]
DECIMAL_TEXTS = ["1234.5600", "-0.000001"]
DATETIMES = ["2024-03-01T08:30:00", "2024-02-29T23:59:59.125-03:00", "2024-12-31T00:00:00Z"]
INTEGERS = {
    "int": [123, 0, -2147483648, 2147483647],
    "short": [2024, 0, -32768, 32767],
    "long": [9000000000, 0, 9007199254740993, 9223372036854775807, -9223372036854775808],
    "unsignedByte": [7, 0, 255],
}
BYTES = [b"<NFe>\x00\x01\xfe\xff</NFe>", b"", "Nota fiscal ção".encode("utf-8")]


class Number:
    """A JSON number written with exactly these characters."""

    def __init__(self, literal):
        self.literal = literal


def to_json(value):
    if isinstance(value, Number):
        return value.literal
    if isinstance(value, dict):
        return "{" + ", ".join("%s: %s" % (json.dumps(k), to_json(v)) for k, v in value.items()) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(to_json(v) for v in value) + "]"
    return json.dumps(value, ensure_ascii=False)


def enumerations(wsdl_bytes):
    """Members of the enumerations a WSDL declares, by {namespace}name."""
    out = {}
    root = etree.fromstring(wsdl_bytes)
    for schema in root.iter("{%s}schema" % XSD):
        tns = schema.get("targetNamespace")
        for simple in schema.findall("{%s}simpleType" % XSD):
            members = [e.get("value") for e in simple.iter("{%s}enumeration" % XSD)]
            if members:
                out["{%s}%s" % (tns, simple.get("name"))] = members
    return out


OMIT = object()


class Generator:
    def __init__(self, enums, variant, seed):
        self.enums = enums
        self.variant = variant
        self.counter = seed

    def pick(self, options):
        self.counter += 1
        return options[self.counter % len(options)]

    def leave_out(self, element, index):
        """Whether an optional element is left out in this variant."""
        optional = element.min_occurs == 0
        return optional and (self.variant == "sparse" or (self.variant == "edge" and index % 2 == 1))

    def members(self, elements, depth):
        zeep_value, json_value = {}, {}
        for index, (name, element) in enumerate(elements):
            if not isinstance(element, Element):
                continue   # xs:any: the members nobody published
            if self.leave_out(element, index):
                continue
            if element.nillable and element.min_occurs > 0 and self.variant == "sparse":
                zeep_value[name], json_value[name] = None, None
                continue
            if element.max_occurs == "unbounded":
                items = [self.value(element.type, depth + 1) for _ in range(self.count())]
                zeep_value[name], json_value[name] = [z for z, _ in items], [j for _, j in items]
                continue
            zeep_value[name], json_value[name] = self.value(element.type, depth + 1)
        return zeep_value, json_value

    def count(self):
        return {"full": 2, "sparse": 0, "edge": 3}[self.variant]

    def value(self, xsd_type, depth):
        if isinstance(xsd_type, ComplexType):
            elements = xsd_type.elements
            if len(elements) == 1 and isinstance(elements[0][1], Element) and \
                    elements[0][1].max_occurs == "unbounded":
                name, item = elements[0]
                count = self.count() if depth <= MAX_DEPTH else 0
                items = [self.item(item, depth + 1) for _ in range(count)]
                return {name: [z for z, _ in items]}, [j for _, j in items]
            return self.members(elements, depth) if depth <= MAX_DEPTH else ({}, {})
        if type(xsd_type) is AnyType:   # the built-in types derive from it
            return self.pick([("texto ção", "texto ção"), (2147483648, 2147483648), (True, True),
                              (decimal.Decimal("1.25"), Number("1.25"))])
        return self.scalar(xsd_type)

    def item(self, element, depth):
        # zeep drops a None item of an optional element; Nil writes it as nil,
        # though not right for items of a complex type (zeep puts the nil on
        # the item's first member), so those nil items are checked elsewhere.
        simple = not isinstance(element.type, ComplexType)
        if simple and element.nillable and self.variant == "edge" and self.pick([0, 1, 2]) == 0:
            return Nil, None
        return self.value(element.type, depth)

    def scalar(self, xsd_type):
        qname = xsd_type.qname.text if xsd_type.qname is not None else ""
        if qname in self.enums:
            members = self.enums[qname]
            member = self.pick([members[0], members[-1], members[len(members) // 2]])
            return member, member
        if isinstance(xsd_type, builtins.Base64Binary):
            data = self.pick(BYTES)
            return data, base64.b64encode(data).decode()
        if isinstance(xsd_type, builtins.Boolean):
            flag = self.pick([True, False])
            return flag, flag
        if isinstance(xsd_type, builtins.DateTime):
            text = self.pick(DATETIMES)
            return text, text
        if isinstance(xsd_type, builtins.Integer):
            number = self.pick(INTEGERS[xsd_type.qname.localname])
            return number, number
        if isinstance(xsd_type, builtins.Decimal):
            if self.pick([0, 1, 2]) == 0:
                text = self.pick(DECIMAL_TEXTS)
                return decimal.Decimal(text), text
            literal = self.pick(DECIMALS)
            return decimal.Decimal(literal), Number(literal)
        if isinstance(xsd_type, builtins.String):
            text = self.pick(TEXTS)
            return text, text
        raise AssertionError("no value for type %s" % qname)


def gen_request(body_type, enums, variant, seed):
    """Keyword arguments for zeep and the JSON text of the same values."""
    zeep_kwargs, json_values = Generator(enums, variant, seed).members(body_type.elements, 0)
    return zeep_kwargs, to_json(json_values)
