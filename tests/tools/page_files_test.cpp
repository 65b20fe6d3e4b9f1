// SPDX-License-Identifier: MIT
// The author's page's SHA-256 and zip, held to what nobody here wrote: the
// NIST example vectors and OpenSSL for SHA-256; unzip and Python's zipfile
// for the zip, which must read back every file as it went in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// A folder of this test's own, and LENGTH bytes of every value.
std::filesystem::path NewFolder(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}
std::string Binary(int length, int step) {
  std::string bytes;
  for (int i = 0; i < length; ++i) bytes.push_back(static_cast<char>(i * step));
  return bytes;
}

TEST(Zip, ReadBackByUnzipAndPythonAsItWentIn) {
  const std::filesystem::path folder = NewFolder("tolvane-zip");
  const std::string binary = Binary(70000, 131);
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

// A zip as unzip tools read it, made by tools nobody here wrote: Python's
// zipfile, and Info-ZIP's zip with and without its extra fields (which differ
// between a file's own header and the directory).
TEST(Zip, ReadsZipsOthersMake) {
  const std::filesystem::path folder = NewFolder("tolvane-zips");
  const std::string binary = Binary(5000, 7);
  std::ofstream(folder / "Tolvane.exe", std::ios::binary) << binary;
  std::ofstream(folder / "NOTICES.txt", std::ios::binary) << "notices\n";
  const std::string in = "cd '" + folder.string() + "' && ";
  ASSERT_EQ(std::system((in + "python3 -c \"import zipfile; z = zipfile.ZipFile('python.zip', 'w'); "
                              "z.write('Tolvane.exe'); z.write('NOTICES.txt'); z.close()\"").c_str()), 0);
  ASSERT_EQ(std::system((in + "zip -q0 zip.zip Tolvane.exe NOTICES.txt").c_str()), 0);
  ASSERT_EQ(std::system((in + "zip -q0X zip-x.zip Tolvane.exe NOTICES.txt").c_str()), 0);
  for (const char* made : {"python.zip", "zip.zip", "zip-x.zip"}) {
    std::ifstream file(folder / made, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const ZipRead read = ReadStoredZip(bytes);
    ASSERT_TRUE(read.files) << made << ": " << read.fault;
    const std::vector<std::pair<std::string, std::string>> expected = {{"Tolvane.exe", binary},
                                                                       {"NOTICES.txt", "notices\n"}};
    EXPECT_EQ(*read.files, expected) << made;
  }
  std::filesystem::remove_all(folder);
}

// The parts of a zip, to craft one.
std::string Le(std::uint32_t value, int width) {
  std::string out;
  for (int i = 0; i < width; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}
std::string Local(const std::string& name, const std::string& data) {
  return Le(0x04034B50, 4) + Le(10, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) + Le(Crc32(data), 4) +
         Le(static_cast<std::uint32_t>(data.size()), 4) + Le(static_cast<std::uint32_t>(data.size()), 4) +
         Le(static_cast<std::uint32_t>(name.size()), 2) + Le(0, 2) + name + data;
}
std::string Central(const std::string& name, const std::string& data, std::size_t offset) {
  return Le(0x02014B50, 4) + Le(10, 2) + Le(10, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) + Le(Crc32(data), 4) +
         Le(static_cast<std::uint32_t>(data.size()), 4) + Le(static_cast<std::uint32_t>(data.size()), 4) +
         Le(static_cast<std::uint32_t>(name.size()), 2) + Le(0, 2) + Le(0, 2) + Le(0, 2) + Le(0, 2) +
         Le(0, 4) + Le(static_cast<std::uint32_t>(offset), 4) + name;
}
// RECORDS, then a directory of ENTRIES.
std::string Zip(const std::string& records, const std::string& entries, int count) {
  return records + entries + Le(0x06054B50, 4) + Le(0, 2) + Le(0, 2) + Le(count, 2) + Le(count, 2) +
         Le(static_cast<std::uint32_t>(entries.size()), 4) + Le(static_cast<std::uint32_t>(records.size()), 4) +
         Le(0, 2);
}

struct CraftedZip {
  const char* name;
  std::string zip;
  const char* fault;
};

class CraftedZips : public ::testing::TestWithParam<CraftedZip> {};

TEST_P(CraftedZips, ReadAsNoZipWithTheReason) {
  const ZipRead read = ReadStoredZip(GetParam().zip);
  EXPECT_FALSE(read.files);
  EXPECT_EQ(read.fault, GetParam().fault);
}

const std::string kGenuine = Local("Tolvane.exe", "genuine");
const std::string kChanged = Local("Tolvane.exe", "changed");
INSTANTIATE_TEST_SUITE_P(
    Table, CraftedZips,
    ::testing::Values(
        // A changed program hidden as the data of another file, with a
        // directory that lists only it: what the local headers say and what
        // unzip takes out disagree.
        CraftedZip{"HiddenBehindTheDirectory",
                   Zip(kGenuine + Local("readme.txt", kChanged),
                       Central("Tolvane.exe", "changed", kGenuine.size() + 30 + 10), 1),
                   "there is data between its files"},
        CraftedZip{"DuplicateNameInAnotherCase",
                   StoredZip({{"Tolvane.exe", "a"}, {"TOLVANE.EXE", "b"}}), "it holds two files of one name"},
        CraftedZip{"DataBetweenFiles",
                   Zip(kGenuine + "junk" + Local("NOTICES.txt", "n"),
                       Central("Tolvane.exe", "genuine", 0) +
                           Central("NOTICES.txt", "n", kGenuine.size() + 4),
                       2),
                   "there is data between its files"},
        CraftedZip{"Overlapping",
                   Zip(kGenuine, Central("Tolvane.exe", "genuine", 0) + Central("Tolvane.html", "genuine", 0), 2),
                   "a file's own header does not agree with the directory"},
        CraftedZip{"NameWithAFolder", StoredZip({{"../Tolvane.exe", "a"}}), "a file in it has a folder in its name"},
        CraftedZip{"DirectoryDisagrees", Zip(kGenuine, Central("Tolvane.exe", "changed", 0), 1),
                   "a file's own header does not agree with the directory"},
        CraftedZip{"NoDirectory", kGenuine, "it is no zip archive: it has no central directory"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
