#!/usr/bin/python3
"""User RPL as the HP 48SX and 48GX hold it: the transfer form's words, and
the binary object the calculator compiles them to.

The calculator compiles a program's text to a list of 5-nibble addresses of
its built-in words and of inline objects (reals, binary integers, strings,
lists, names). The addresses below were read from programs the 48GX rev. R,
48SX rev. J and rev. A ROMs compiled; the three agree, so one binary object
serves every calculator. Only the words the reader uses are listed: a word
that is missing stops the compile rather than guess.

A structure's clauses follow its words as the ROM lays them out: after THEN,
ELSE, IFERR and CASE a clause of more than one object is wrapped in a
secondary; conditions, DO and FOR bodies stay inline. The body of a local
variable structure and a program object both begin with the user-program
marker; the former ends with the marker that drops the locals.

    calculator/rpl.py calculator/reader.hp > calculator/reader.bin
"""

import re
import sys

HEADER = "%%HP: T(3)A(D)F(.);"

# Built-in words, as written in the transfer form.
WORDS = {
    "DEPTH": 0x1FC44, "OVER": 0x1FC29, "DUP": 0x1FB87, "DROP": 0x1FBD8,
    "DROP2": 0x1FBF3, "SWAP": 0x1FBBD, "ROT": 0x1FC0E, "PICK": 0x1FC9A,
    "DROPN": 0x1FC64, "TYPE": 0x1CB86, "RCL": 0x20B40, "STO": 0x20CCD,
    "EVAL": 0x1A3BE, "DOERR": 0x1A339, "ERRN": 0x1A388, "SIZE": 0x1C9B8,
    "GET": 0x1D7C6, "SUB": 0x1C85C, "POS": 0x1CAB4, "NUM": 0x1CB46,
    "CHR": 0x1CB66, "+": 0x1AB67, "-": 0x1AD09, "*": 0x1ADEE, "/": 0x1AF05,
    "IP": 0x1BB6D, "MOD": 0x1BE4D, "MAX": 0x1BC71, "MIN": 0x1BCE3,
    "==": 0x1E972, "\\=/": 0x1EA9D, "<": 0x1EBBE, ">": 0x1EC5D,
    "\\<=": 0x1ECFC, "\\>=": 0x1ED9B, "AND": 0x1E783, "OR": 0x1E809,
    "IFTE": 0x1A3FE, "R\\->B": 0x1969B, "\\->LIST": 0x1C783, "BLANK": 0x1E416,
    "REPL": 0x1C8EA, "\\->GROB": 0x1E5AD, "NEG": 0x1A995, "PICT": 0x1E436,
    "PVIEW": 0x1E2F0, "TICKS": 0x1982D, "KEY": 0x1A873, "WAIT": 0x1A71F,
    "INPUT": 0x224CA,
}

# The structure words and markers.
IF, THEN, ELSE, END = 0x22EC3, 0x22EFA, 0x22FB5, 0x22FD5
IFERR, ERRTHEN = 0x233DF, 0x2371F
CASE, CASETHEN = 0x2378D, 0x237A8
DO, UNTIL, DOEND = 0x230C3, 0x230ED, 0x236B9
FOR, NEXT = 0x231A0, 0x2324C
LOCALS, PROGSTART, PROGEND, LOCALSEND = 0x234C1, 0x2361E, 0x23639, 0x235FE
QUOTEPROG, QUOTE, UNQUOTE = 0x2349C, 0x23654, 0x23679
# The reals 0 to 9 are built-in objects, 21 nibbles apart from 0 on.
DIGITS = 0x2A2B4

SECONDARY, SEMI, REAL, BINARY, STRING = 0x02D9D, 0x0312B, 0x02933, 0x02A4E, 0x02A2C
LIST, GLOBALNAME, LOCALNAME = 0x02A74, 0x02E48, 0x02E6D

# The transfer form's codes for the characters above 127 the words use.
CODES = {"\\<<": 171, "\\>>": 187, "\\->": 141, "\\=/": 139, "\\<=": 137, "\\>=": 138}

NUMBER = re.compile(r"-?(\d+\.?\d*|\.\d+)(E-?\d+)?$")


class RplError(Exception):
    pass


def tokens(text):
    """The transfer form's words, after the header; comments (@ to the end
    of the line) dropped, strings as ("str", text)."""
    if not text.startswith(HEADER):
        raise RplError("no %s header" % HEADER)
    body, out, i = text[len(HEADER):], [], 0
    while i < len(body):
        c = body[i]
        if c.isspace():
            i += 1
        elif c == "@":
            end = body.find("\n", i)
            i = len(body) if end < 0 else end
        elif c == '"':
            end = body.find('"', i + 1)
            if end < 0:
                raise RplError("a string is not closed")
            out.append(("str", body[i + 1:end]))
            i = end + 1
        else:
            end = i
            while end < len(body) and not body[end].isspace():
                end += 1
            out.append(("word", body[i:end]))
            i = end
    return out


def nibbles(value, count):
    return [(value >> (4 * k)) & 15 for k in range(count)]


def text_codes(text):
    """A name's or string's calculator codes (the words use ASCII only)."""
    if any(ord(c) > 126 or (ord(c) < 32) for c in text) or "\\" in text:
        raise RplError("%r: only plain ASCII is compiled" % text)
    return [ord(c) for c in text]


def real(text):
    value = float(text)
    if value == int(value) and 0 <= value <= 9 and "E" not in text:
        return nibbles(DIGITS + 21 * int(value), 5)
    mantissa, exponent = ("%.11E" % abs(value)).split("E")
    digits = mantissa.replace(".", "")
    exp = int(exponent) % 1000
    out = nibbles(REAL, 5) + [int(d) for d in "%03d" % exp][::-1]
    out += [int(d) for d in digits][::-1]
    return out + [9 if value < 0 else 0]


def binary_value(text):
    """The value of a binary integer's digits and base letter ("202h")."""
    m = re.match(r"([0-9A-Fa-f]+)([hdob])$", text)
    if not m:
        raise RplError("%r is no binary integer" % text)
    return int(m.group(1), {"h": 16, "d": 10, "o": 8, "b": 2}[m.group(2)])


def binary(text):
    return nibbles(BINARY, 5) + nibbles(21, 5) + nibbles(binary_value(text), 16)


def string(text):
    codes = text_codes(text)
    out = nibbles(STRING, 5) + nibbles(5 + 2 * len(codes), 5)
    for c in codes:
        out += nibbles(c, 2)
    return out


def name(text, local):
    codes = text_codes(text)
    out = nibbles(LOCALNAME if local else GLOBALNAME, 5) + nibbles(len(codes), 2)
    for c in codes:
        out += nibbles(c, 2)
    return out


class Compiler:
    def __init__(self, toks):
        self.toks, self.at, self.scopes = toks, 0, []

    def next(self):
        if self.at >= len(self.toks):
            raise RplError("the program ends inside a structure")
        self.at += 1
        return self.toks[self.at - 1]

    def peek(self):
        return self.toks[self.at][1] if self.at < len(self.toks) else None

    def islocal(self, word):
        return any(word in s for s in self.scopes)

    def seq(self, stops):
        """Objects up to one of the stop words: (objects, the stop word)."""
        items = []
        while True:
            kind, word = self.next()
            if kind == "word" and word in stops:
                return items, word
            items += self.item(kind, word)

    def clause(self, stops):
        items, stop = self.seq(stops)
        if not items:
            raise RplError("an empty clause before %s" % stop)
        if len(items) == 1:
            return items[0], stop
        return nibbles(SECONDARY, 5) + sum(items, []) + nibbles(SEMI, 5), stop

    def item(self, kind, word):
        """One word's objects, as a list of objects (each a nibble list)."""
        def p(address):
            return nibbles(address, 5)

        if kind == "str":
            return [string(word)]
        if NUMBER.match(word):
            return [real(word)]
        if word == "#":
            return [binary(self.next()[1])]
        if word == "{":
            items, _ = self.seq({"}"})
            return [p(LIST) + sum(items, []) + p(SEMI)]
        if word == "\\<<":
            return [p(QUOTEPROG), self.program()]
        if len(word) > 2 and word[0] == "'" and word[-1] == "'":
            n = word[1:-1]
            return [p(QUOTE), name(n, self.islocal(n)), p(UNQUOTE)]
        if word == "\\->":
            names = []
            while self.peek() != "\\<<":
                names.append(self.next()[1])
            self.next()
            self.scopes.append(set(names))
            body, _ = self.seq({"\\>>"})
            self.scopes.pop()
            return ([p(LOCALS)] + [name(n, True) for n in names] + [p(PROGSTART)] + body
                    + [p(LOCALSEND)])
        if word == "IF":
            cond, _ = self.seq({"THEN"})
            then, stop = self.clause({"ELSE", "END"})
            out = [p(IF)] + cond + [p(THEN), then]
            if stop == "ELSE":
                other, _ = self.clause({"END"})
                out += [p(ELSE), other]
            return out + [p(END)]
        if word == "IFERR":
            body, _ = self.clause({"THEN"})
            then, _ = self.clause({"END"})
            return [p(IFERR), body, p(ERRTHEN), then, p(END)]
        if word == "CASE":
            body = []
            while True:
                cond, stop = self.seq({"THEN", "END"})
                body += cond
                if stop == "END":
                    break
                then, _ = self.clause({"END"})
                body += [p(CASETHEN), then, p(END)]
            wrapped = body[0] if len(body) == 1 else p(SECONDARY) + sum(body, []) + p(SEMI)
            return [p(CASE), wrapped, p(END)]
        if word == "DO":
            body, _ = self.seq({"UNTIL"})
            cond, _ = self.seq({"END"})
            return [p(DO)] + body + [p(UNTIL)] + cond + [p(DOEND)]
        if word == "FOR":
            var = self.next()[1]
            self.scopes.append({var})
            body, _ = self.seq({"NEXT"})
            self.scopes.pop()
            return [p(FOR), name(var, True)] + body + [p(NEXT)]
        if self.islocal(word):
            return [name(word, True)]
        if word in WORDS:
            return [p(WORDS[word])]
        raise RplError("%r is not a word this compiler knows" % word)

    def program(self):
        body, _ = self.seq({"\\>>"})
        return (nibbles(SECONDARY, 5) + nibbles(PROGSTART, 5) + sum(body, [])
                + nibbles(PROGEND, 5) + nibbles(SEMI, 5))


def compile_program(text):
    """The program's object, as nibbles."""
    toks = tokens(text)
    if not toks or toks[0] != ("word", "\\<<"):
        raise RplError("the text is not one program")
    c = Compiler(toks)
    c.next()
    obj = c.program()
    if c.at != len(toks):
        raise RplError("words after the program's end")
    return obj


def binary_form(obj, revision="R"):
    """The object as the calculator sends it in binary mode."""
    if len(obj) % 2:
        obj = obj + [0]
    pairs = bytes(obj[i] | (obj[i + 1] << 4) for i in range(0, len(obj), 2))
    return b"HPHP48-" + revision.encode() + pairs


# ------------------------------------------------------------------ decoding

STRUCTURE = {IF: "IF", THEN: "THEN", ELSE: "ELSE", END: "END", IFERR: "IFERR",
             ERRTHEN: "THEN", CASE: "CASE", CASETHEN: "THEN", DO: "DO", UNTIL: "UNTIL",
             DOEND: "END", FOR: "FOR", NEXT: "NEXT", LOCALS: "\\->", PROGSTART: "\\<<",
             PROGEND: "\\>>", LOCALSEND: "\\>>"}
BYADDRESS = {a: w for w, a in WORDS.items()}


def source_words(text):
    """The program's words as decode() gives them: numbers and binary
    integers by value, strings by text, every other word as written."""
    out, toks, i = [], tokens(text), 0
    while i < len(toks):
        kind, word = toks[i]
        if kind == "str":
            out.append(("str", word))
        elif NUMBER.match(word):
            out.append(("real", float(word)))
        elif word == "#":
            i += 1
            out.append(("bin", binary_value(toks[i][1])))
        else:
            out.append(("word", word))
        i += 1
    return out


def decode(obj):
    """The words of a program object (nibbles), the structures' secondaries
    unwrapped: what source_words() gives for its text."""
    out, pos = [], [0]

    def field(n):
        if pos[0] + n > len(obj):
            raise RplError("the object ends early")
        v = sum(obj[pos[0] + k] << (4 * k) for k in range(n))
        pos[0] += n
        return v

    def chars(n):
        return "".join(chr(field(2)) for _ in range(n))

    def one():
        p = field(5)
        if p in (SECONDARY, LIST):
            if p == LIST:
                out.append(("word", "{"))
            while obj[pos[0]:pos[0] + 5] != nibbles(SEMI, 5):
                one()
            field(5)
            if p == LIST:
                out.append(("word", "}"))
        elif p == REAL:
            exp = sum(field(1) * 10 ** k for k in range(3))
            digits = [field(1) for _ in range(12)]
            sign = -1 if field(1) == 9 else 1
            exp = exp - 1000 if exp >= 500 else exp
            value = sum(d * 10 ** k for k, d in enumerate(digits)) * 10.0 ** (exp - 11)
            out.append(("real", float("%.11E" % (sign * value))))
        elif p == BINARY:
            n = field(5) - 5
            out.append(("bin", sum(field(1) << (4 * k) for k in range(n))))
        elif p == STRING:
            out.append(("str", chars((field(5) - 5) // 2)))
        elif p in (GLOBALNAME, LOCALNAME):
            out.append(("word", chars(field(2))))
        elif DIGITS <= p <= DIGITS + 21 * 9 and (p - DIGITS) % 21 == 0:
            out.append(("real", float((p - DIGITS) // 21)))
        elif p == QUOTE:
            p = field(5)
            if p not in (GLOBALNAME, LOCALNAME):
                raise RplError("a quote holds no name")
            out.append(("word", "'%s'" % chars(field(2))))
            if field(5) != UNQUOTE:
                raise RplError("a quoted name is not closed")
        elif p == QUOTEPROG:
            pass
        elif p in STRUCTURE:
            out.append(("word", STRUCTURE[p]))
        elif p in BYADDRESS:
            out.append(("word", BYADDRESS[p]))
        else:
            raise RplError("no word at address %05X" % p)

    one()
    if obj[pos[0]:] not in ([], [0]):
        raise RplError("more than a pad nibble after the object")
    return out


def read_binary_form(data):
    """The object's nibbles from a binary-form file."""
    if data[:7] != b"HPHP48-" or len(data) < 9:
        raise RplError("no HPHP48- header")
    nibs = []
    for b in data[8:]:
        nibs += [b & 15, b >> 4]
    return nibs


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: rpl.py PROGRAM.hp > PROGRAM.bin\n")
        return 2
    with open(argv[1], encoding="ascii") as f:
        sys.stdout.buffer.write(binary_form(compile_program(f.read())))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
