"""The whole-file write check on a small tree: what it refuses and what it lets through."""
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location("check_whole_file_writes",
                                              os.path.join(HERE, "..", "check-whole-file-writes.py"))
writes = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(writes)

LISTED = {"lib/Log.cpp": (r"fopen\s*\([^;]*\"a", "a log appended line by line")}


class WholeFileWriteCheck(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as source:
                    source.write(text)
            return writes.check(root, LISTED)

    def test_each_form_that_cuts_or_streams_is_refused_outside_the_list(self):
        log = {"lib/Log.cpp": 'FILE* f = std::fopen(p, "a");\n'}
        cases = [
            'std::ofstream out(path, std::ios::binary);',
            'std::ofstream(path) << text;',
            'FILE* f = std::fopen(path.c_str(), "wb");',
            'file.Open(path, CFile::modeCreate | CFile::modeWrite);',
            'CreateFile(p, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);',
            'file.open(QIODevice::WriteOnly | QIODevice::Truncate);',
            'int fd = ::open(p, O_WRONLY | O_TRUNC);',
            'FILE* f = std::fopen(p, "a");',
        ]
        for line in cases:
            with self.subTest(line=line):
                problems = self.check({**log, "lib/Save.cpp": line + "\n"})
                self.assertEqual(len(problems), 1, problems)
                self.assertIn("lib/Save.cpp:1:", problems[0])

    def test_whole_file_writes_comments_tests_and_listed_writers_pass(self):
        problems = self.check({
            "lib/Log.cpp": 'FILE* f = std::fopen(p, "a");\n',
            "lib/Save.cpp": "// never std::ofstream out(path);\nwin32::replaceFileContents(path, bytes);\n",
            "lib/tests/SaveTest.cpp": "std::ofstream out(path);\n",
            "lib/fuzz/Corpus.cpp": "std::ofstream out(path);\n",
            "lib/Read.cpp": "std::ifstream in(path);\n",
        })
        self.assertEqual(problems, [])

    def test_a_listed_writer_that_no_longer_streams_is_stale(self):
        problems = self.check({"lib/Log.cpp": "win32::replaceFileContents(path, bytes);\n"})
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("no longer uses", problems[0])
        self.assertEqual(len(self.check({})), 1)


if __name__ == "__main__":
    unittest.main()
