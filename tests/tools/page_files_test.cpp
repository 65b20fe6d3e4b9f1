// SPDX-License-Identifier: MIT
// The author's page's SHA-256 and zip, held to what nobody here wrote: the
// NIST example vectors and OpenSSL for SHA-256; unzip and Python's zipfile
// for the zip, which must read back every file as it went in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/OpenSslDigest.h"
#include "tools/core/Sha256.h"
#include "tools/core/Zip.h"

namespace {

TEST(Sha256, NistExamples) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& [message, digest] : cases) {
    EXPECT_EQ(Sha256Hex(message), digest) << message.size();
  }
}

// Every length around the 64-byte block and its 56-byte padding edge.
TEST(Sha256, AgreesWithOpenSslAtEveryLengthUpTo200) {
  std::string bytes;
  for (int length = 0; length <= 200; ++length) {
    EXPECT_EQ(Sha256Hex(bytes), OpenSslDigestHex(bytes, EVP_sha256(), "%02x")) << length;
    bytes.push_back(static_cast<char>(length * 37 + 11));
  }
}

TEST(Zip, ReadBackByUnzipAndPythonAsItWentIn) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("tolvane-zip-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string binary;
  for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>(i * 131));
  const std::vector<std::pair<std::string, std::string>> files = {
      {"Tolvane.exe", binary}, {"empty.txt", ""}, {"SHA256SUMS", "0123  x\n"}};
  const std::filesystem::path zip = folder / "made.zip";
  std::ofstream(zip, std::ios::binary) << StoredZip(files);
  for (const auto& [name, contents] : files) {
    std::ofstream(folder / name, std::ios::binary) << contents;
  }

  EXPECT_EQ(std::system(("unzip -tq '" + zip.string() + "' >/dev/null").c_str()), 0);
  // Python's reader: the names in order, each file's bytes as they are, CRCs checked.
  const std::string python =
      "import sys, zipfile, os\n"
      "d = sys.argv[1]\n"
      "z = zipfile.ZipFile(os.path.join(d, 'made.zip'))\n"
      "assert z.testzip() is None\n"
      "assert z.namelist() == ['Tolvane.exe', 'empty.txt', 'SHA256SUMS'], z.namelist()\n"
      "for n in z.namelist():\n"
      "    assert z.read(n) == open(os.path.join(d, n), 'rb').read(), n\n";
  std::ofstream(folder / "check.py") << python;
  const std::string run =
      "python3 '" + (folder / "check.py").string() + "' '" + folder.string() + "'";
  EXPECT_EQ(std::system(run.c_str()), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
