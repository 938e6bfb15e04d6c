#!/usr/bin/python3
"""What can be checked of the reader without a calculator: its text is the
transfer form the calculator reads, and its binary form is that text
compiled."""

import os
import unittest

import rpl

HERE = os.path.dirname(os.path.abspath(__file__))


def read(name):
    with open(os.path.join(HERE, name), "rb") as f:
        return f.read()


class TransferForm(unittest.TestCase):
    def setUp(self):
        self.data = read("reader.hp")

    def test_header_then_seven_bit_text(self):
        self.assertTrue(self.data.startswith(rpl.HEADER.encode() + b"\n"))
        self.assertEqual([b for b in self.data if b > 127], [])
        self.assertNotIn(b"\r", self.data)

    def test_one_program_with_balanced_delimiters(self):
        words = [w for kind, w in rpl.tokens(self.data.decode("ascii")) if kind == "word"]
        self.assertEqual(words[0], "\\<<")
        self.assertEqual(words[-1], "\\>>")
        depth = 0
        for w in words:
            depth += {"\\<<": 1, "\\>>": -1}.get(w, 0)
            self.assertGreaterEqual(depth, 0)
        self.assertEqual(depth, 0)


class BinaryForm(unittest.TestCase):
    def test_is_the_text_compiled(self):
        text = read("reader.hp").decode("ascii")
        self.assertEqual(read("reader.bin"), rpl.binary_form(rpl.compile_program(text)))

    def test_decodes_to_the_same_program(self):
        obj = rpl.read_binary_form(read("reader.bin"))
        self.assertEqual(rpl.decode(obj), rpl.source_words(read("reader.hp").decode("ascii")))

    def test_file_length_is_the_header_and_the_nibbles(self):
        data = read("reader.bin")
        obj = rpl.compile_program(read("reader.hp").decode("ascii"))
        self.assertEqual(len(data), 8 + (len(obj) + 1) // 2)


class Compiler(unittest.TestCase):
    # Objects as the 48 ROMs compiled them (read from the calculator's memory).
    CASES = [
        ("\\<< 6 \\>>", "D9D20E1632233A293632B2130"),
        ("\\<< 10 .1 \\>>", "D9D20E163233920100000000000001033920999000000000001093632B2130"),
        ("\\<< -2.5E-3 1000 \\>>",
         "D9D20E163233920799000000000052933920300000000000001093632B2130"),
        ("\\<< # 131d \\>>", "D9D20E1632E4A2051000380000000000000093632B2130"),
        ("\\<< \"/\" \\>>", "D9D20E1632C2A2070000F293632B2130"),
        ("\\<< 1 \\-> x \\<< 'x' STO \\>> \\>>",
         "D9D20E16329C2A21C432D6E201087E163245632D6E20108797632DCC02EF53293632B2130"),
    ]

    def test_objects(self):
        for text, nibs in self.CASES:
            with self.subTest(text=text):
                obj = rpl.compile_program(rpl.HEADER + "\n" + text)
                self.assertEqual("".join("%X" % n for n in obj), nibs)
                self.assertEqual(rpl.decode(obj), rpl.source_words(rpl.HEADER + "\n" + text))

    def test_refuses_what_it_does_not_know(self):
        for text in ["\\<< FROB \\>>", "\\<< IF 1 THEN END \\>>", "\\<< 1 2", "{ 1 }"]:
            with self.subTest(text=text):
                self.assertRaises(rpl.RplError, rpl.compile_program, rpl.HEADER + "\n" + text)


if __name__ == "__main__":
    unittest.main()
