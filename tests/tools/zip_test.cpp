// SPDX-License-Identifier: MIT
// The zip Tolvane writes and the reading of zips a solver is handed, held to
// what nobody here wrote: unzip and Python's zipfile must read back every
// file as it went in; zips made by Python, Info-ZIP and zip -r of a folder
// must read as they made them; raw deflate must unpack as zlib unpacks it;
// and every zip two tools could read differently is refused.
#include "tools/core/Zip.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/core/Gzip.h"
#include "tools/core/Inflate.h"

namespace {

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
  ASSERT_EQ(
      std::system((in + "python3 -c \"import zipfile; z = zipfile.ZipFile('python.zip', 'w'); "
                        "z.write('Tolvane.exe'); z.write('NOTICES.txt'); z.close()\"")
                      .c_str()),
      0);
  ASSERT_EQ(std::system((in + "zip -q0 zip.zip Tolvane.exe NOTICES.txt").c_str()), 0);
  ASSERT_EQ(std::system((in + "zip -q0X zip-x.zip Tolvane.exe NOTICES.txt").c_str()), 0);
  // Compressed, as desktops and forums re-zip: deflated by both, and by
  // Python into a stream it cannot seek back in (each file's sizes then
  // follow its data, in a data descriptor).
  ASSERT_EQ(std::system((in + "zip -q9 deflated.zip Tolvane.exe NOTICES.txt").c_str()), 0);
  ASSERT_EQ(
      std::system((in +
                   "python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.stdout.buffer, 'w', "
                   "zipfile.ZIP_DEFLATED); z.write('Tolvane.exe'); z.write('NOTICES.txt'); "
                   "z.close()\" | cat >streamed.zip")
                      .c_str()),
      0);
  for (const char* made : {"python.zip", "zip.zip", "zip-x.zip", "deflated.zip", "streamed.zip"}) {
    std::ifstream file(folder / made, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    const ZipRead read = ReadZip(bytes);
    ASSERT_TRUE(read.files) << made << ": " << read.fault;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Tolvane.exe", binary}, {"NOTICES.txt", "notices\n"}};
    EXPECT_EQ(*read.files, expected) << made;
  }
  // A puzzle zipped with its folder, as zip -r makes it: the folder itself
  // is no file, and each file keeps its path.
  ASSERT_EQ(std::system((in + "mkdir -p puzzle && cp Tolvane.exe NOTICES.txt puzzle/ && "
                              "zip -qr folder.zip puzzle")
                            .c_str()),
            0);
  std::ifstream file(folder / "folder.zip", std::ios::binary);
  const ZipRead read = ReadZip(
      std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
  ASSERT_TRUE(read.files) << read.fault;
  std::vector<std::string> names;
  for (const auto& [name, contents] : *read.files) names.push_back(name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"puzzle/NOTICES.txt", "puzzle/Tolvane.exe"}));
  std::filesystem::remove_all(folder);
}

// One zlib stream run over `data` into `out`, sized for all of it, to its
// end: what zlib's step said, and `out` cut to what it wrote.
int RunZlib(z_stream& z, int (*step)(z_streamp, int), const std::string& data, std::string& out) {
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = step(&z, Z_FINISH);
  out.resize(z.total_out);
  return rc;
}

// gzip as zlib writes it (with a name, a comment, an extra field and a
// header check, as gzip may), read back; what ours writes, read back by zlib.
std::optional<std::string> ZlibGzip(const std::string& data, bool allFields) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  static char name[] = "Tolvane.html", comment[] = "made here";
  static unsigned char extra[] = {'T', 'v', 2, 0, 1, 2};
  gz_header header{};
  if (allFields) {
    header.name = reinterpret_cast<Bytef*>(name);
    header.comment = reinterpret_cast<Bytef*>(comment);
    header.extra = extra, header.extra_len = sizeof extra, header.hcrc = 1;
    deflateSetHeader(&z, &header);
  }
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 128, '\0');
  const int rc = RunZlib(z, deflate, data, out);
  deflateEnd(&z);
  return rc == Z_STREAM_END ? std::optional(out) : std::nullopt;
}
std::optional<std::string> ZlibGunzip(const std::string& data) {
  z_stream z{};
  if (inflateInit2(&z, 16 + 15) != Z_OK) return std::nullopt;
  std::string out(data.size() + 1024, '\0');
  const int rc = RunZlib(z, inflate, data, out);
  const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return whole ? std::optional(out) : std::nullopt;
}

TEST(Gzip, ReadsZlibsAndZlibReadsOurs) {
  // Empty, one stored block's worth exactly, and more than one.
  for (const std::string& input : {std::string(), Binary(0xFFFF, 7), Binary(150000, 131)}) {
    for (bool allFields : {false, true}) {
      const std::optional<std::string> theirs = ZlibGzip(input, allFields);
      ASSERT_TRUE(theirs);
      EXPECT_EQ(Gunzip(*theirs).bytes, input) << input.size() << " " << allFields;
    }
    const std::string ours = GzipStored(input);
    EXPECT_EQ(ZlibGunzip(ours), input) << input.size();
    EXPECT_EQ(Gunzip(ours).bytes, input);
    EXPECT_EQ(ours, GzipStored(input)) << "the same bytes each time";
  }
}

TEST(Gzip, RefusesWhatIsNotOneWholeMember) {
  const std::string good = GzipStored("Tolvane");
  std::string badSum = good, badLength = good;
  badSum[badSum.size() - 5] ^= 1;
  badLength[badLength.size() - 1] ^= 1;
  for (const auto& [why, data] : std::vector<std::pair<std::string, std::string>>{
           {"a second member after it", good + good},
           {"a byte after it", good + "x"},
           {"cut short", good.substr(0, good.size() - 1)},
           {"its CRC-32 changed", badSum},
           {"its length changed", badLength},
           {"not gzip", "Tolvane"}}) {
    EXPECT_FALSE(Gunzip(data).bytes) << why;
    EXPECT_FALSE(Gunzip(data).fault.empty()) << why;
  }
}

// zlib as the oracle for raw deflate: what it makes, ours unpacks; and of
// the same streams with a byte changed, ours takes exactly what zlib takes,
// unpacking it alike.
std::optional<std::string> ZlibDeflate(const std::string& data, int level, int strategy) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) return std::nullopt;
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 16, '\0');
  const int rc = RunZlib(z, deflate, data, out);
  deflateEnd(&z);
  return rc == Z_STREAM_END ? std::optional(out) : std::nullopt;
}
std::optional<std::string> ZlibInflate(const std::string& data, std::size_t most) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
  std::string out(most + 1, '\0');
  const int rc = RunZlib(z, inflate, data, out);
  const bool whole = rc == Z_STREAM_END && z.avail_in == 0 && z.total_out <= most;
  inflateEnd(&z);
  return whole ? std::optional(out) : std::nullopt;
}

TEST(Inflate, AgreesWithZlib) {
  std::string text;
  for (int i = 0; text.size() < 60000; ++i)
    text += "Tolvane " + std::to_string(i * i % 977) + (i % 7 ? " " : "\n");
  const std::string inputs[] = {"", "a", Binary(3000, 131), text,
                                std::string(70000, 'x') + Binary(500, 3)};
  std::uint32_t seed = 12345;
  const auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  int mutants = 0, taken = 0;
  for (const std::string& input : inputs) {
    for (int level : {0, 1, 6, 9}) {
      for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE}) {
        const std::optional<std::string> packed = ZlibDeflate(input, level, strategy);
        ASSERT_TRUE(packed);
        EXPECT_EQ(Inflate(*packed, input.size()), input)
            << input.size() << " " << level << " " << strategy;
        EXPECT_FALSE(Inflate(*packed, input.size() - (input.empty() ? 0 : 1)) && !input.empty())
            << "more than the bound";
        EXPECT_FALSE(Inflate(*packed + "x", input.size())) << "followed by more";
        if (!packed->empty())
          EXPECT_FALSE(Inflate(packed->substr(0, packed->size() - 1), input.size())) << "cut";
        for (int i = 0; i < 40 && !packed->empty(); ++i, ++mutants) {
          std::string changed = *packed;
          changed[next() % changed.size()] ^= static_cast<char>(1 << (next() % 8));
          const std::optional<std::string> theirs = ZlibInflate(changed, 1 << 20);
          EXPECT_EQ(Inflate(changed, 1 << 20), theirs)
              << "mutant " << i << " of " << level << "/" << strategy;
          taken += theirs.has_value();
        }
      }
    }
  }
  // Both sides of the comparison were seen: mutants zlib takes and refuses.
  EXPECT_GT(taken, 0);
  EXPECT_LT(taken, mutants);
}

// The parts of a zip, to craft one.
std::string Le(std::uint64_t value, int width) {
  std::string out;
  for (int i = 0; i < width; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}
std::string Common(const std::string& name, const std::string& data, std::uint32_t flags,
                   const std::string& extra) {
  return Le(flags, 2) + Le(0, 2) + Le(0, 4) + Le(Crc32(data), 4) +
         Le(static_cast<std::uint32_t>(data.size()), 4) +
         Le(static_cast<std::uint32_t>(data.size()), 4) +
         Le(static_cast<std::uint32_t>(name.size()), 2) +
         Le(static_cast<std::uint32_t>(extra.size()), 2);
}
std::string Local(const std::string& name, const std::string& data, std::uint32_t flags = 0,
                  const std::string& extra = "") {
  return Le(0x04034B50, 4) + Le(10, 2) + Common(name, data, flags, extra) + name + extra + data;
}
std::string Central(const std::string& name, const std::string& data, std::size_t offset,
                    std::uint32_t flags = 0, const std::string& extra = "") {
  return Le(0x02014B50, 4) + Le(10, 2) + Le(10, 2) + Common(name, data, flags, extra) + Le(0, 2) +
         Le(0, 2) + Le(0, 2) + Le(0, 4) + Le(static_cast<std::uint32_t>(offset), 4) + name + extra;
}
// RECORDS, then a directory of ENTRIES, then the end record with COMMENT.
std::string Zip(const std::string& records, const std::string& entries, int count,
                const std::string& comment = "") {
  return records + entries + Le(0x06054B50, 4) + Le(0, 2) + Le(0, 2) + Le(count, 2) + Le(count, 2) +
         Le(static_cast<std::uint32_t>(entries.size()), 4) +
         Le(static_cast<std::uint32_t>(records.size()), 4) +
         Le(static_cast<std::uint32_t>(comment.size()), 2) + comment;
}
// One file, with these flags and extra field in both its records.
std::string OneFile(const std::string& name, const std::string& data, std::uint32_t flags = 0,
                    const std::string& extra = "", const std::string& comment = "") {
  return Zip(Local(name, data, flags, extra), Central(name, data, 0, flags, extra), 1, comment);
}
// A ZIP64 end record and its locator between the directory and the end
// record, pointing at a directory of their own.
std::string WithZip64(const std::string& records, const std::string& entries) {
  const std::string zip64 = Le(0x06064B50, 4) + Le(44, 4) + Le(0, 4) + Le(45, 2) + Le(45, 2) +
                            Le(0, 8) + Le(1, 8) + Le(1, 8) +
                            Le(static_cast<std::uint32_t>(entries.size()), 8) + Le(0, 8);
  const std::string locator = Le(0x07064B50, 4) + Le(0, 4) +
                              Le(static_cast<std::uint32_t>(records.size() + entries.size()), 8) +
                              Le(1, 4);
  return Zip(records, entries + zip64 + locator, 1);
}

struct CraftedZip {
  const char* name;
  std::string zip;
  const char* fault;
};

class CraftedZips : public ::testing::TestWithParam<CraftedZip> {};

TEST_P(CraftedZips, ReadAsNoZipWithTheReason) {
  const ZipRead read = ReadZip(GetParam().zip);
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
                   StoredZip({{"Tolvane.exe", "a"}, {"TOLVANE.EXE", "b"}}),
                   "it holds two files of one name"},
        CraftedZip{"DataBetweenFiles",
                   Zip(kGenuine + "junk" + Local("NOTICES.txt", "n"),
                       Central("Tolvane.exe", "genuine", 0) +
                           Central("NOTICES.txt", "n", kGenuine.size() + 4),
                       2),
                   "there is data between its files"},
        CraftedZip{
            "Overlapping",
            Zip(kGenuine,
                Central("Tolvane.exe", "genuine", 0) + Central("Tolvane.html", "genuine", 0), 2),
            "a file's own header does not agree with the directory"},
        CraftedZip{"PathLeavingItsFolder", StoredZip({{"../Tolvane.exe", "a"}}),
                   "a file in it has a path that leaves its folder"},
        CraftedZip{"DirectoryDisagrees", Zip(kGenuine, Central("Tolvane.exe", "changed", 0), 1),
                   "a file's own header does not agree with the directory"},
        CraftedZip{"NoDirectory", kGenuine, "it is no zip archive: it has no central directory"},
        // Where unzip, Python and this reader could each take another file.
        CraftedZip{"SecondEndRecordInTheComment",
                   OneFile("Tolvane.exe", "genuine", 0, "",
                           Le(0x06054B50, 4) + std::string(16, '\0') + Le(40, 2) + "x"),
                   "its comment holds zip records, which unzip tools read in different ways"},
        CraftedZip{"Zip64Records", WithZip64(kGenuine, Central("Tolvane.exe", "genuine", 0)),
                   "it is a ZIP64 archive, which unzip tools read in different ways"},
        CraftedZip{"UnicodePathField",
                   OneFile("readme.txt", "x", 0,
                           Le(0x7075, 2) + Le(22, 2) + Le(1, 1) + Le(0, 4) + "Start-Tolvane.bat"),
                   "a file in it carries an extra field (such as another name for it) that unzip "
                   "tools read in "
                   "different ways"},
        CraftedZip{"NulInTheName", OneFile(std::string("setup.bat\0.txt", 14), "x"),
                   "a file's name in it holds a character that shows as another or as nothing"},
        CraftedZip{"RightToLeftOverride", OneFile("gpj.\u202Eexe.bat", "x", 1 << 11),
                   "a file's name in it holds a character that shows as another or as nothing"},
        CraftedZip{"TrailingDot", OneFile("setup.bat.", "x"),
                   "a file's name in it ends in a dot or a space, which Windows drops"},
        CraftedZip{"TrailingSpace", OneFile("run.cmd ", "x"),
                   "a file's name in it ends in a dot or a space, which Windows drops"},
        CraftedZip{"AbsolutePath", OneFile("/etc/profile", "x"),
                   "a file in it has an absolute path"},
        CraftedZip{"DriveLetter", OneFile("C:Tolvane.exe", "x"),
                   "a file's name in it holds a character that shows as another or as nothing"},
        CraftedZip{"LegacyCodePage", OneFile("\xC4\xE3.txt", "x"),
                   "a file's name in it is in a legacy code page, which unzip tools read in "
                   "different ways"},
        CraftedZip{"FullWidthTwin",
                   Zip(Local("\uFF34olvane.exe", "a", 1 << 11) + Local("tolvane.exe", "b", 1 << 11),
                       Central("\uFF34olvane.exe", "a", 0, 1 << 11) +
                           Central("tolvane.exe", "b", 30 + 14 + 1, 1 << 11),
                       2),
                   "it holds two files of one name"},
        CraftedZip{"Encrypted", OneFile("Tolvane.exe", "x", 1), "a file in it is encrypted"},
        CraftedZip{"ZipInside", StoredZip({{"inner.zip", StoredZip({{"Tolvane.exe", "changed"}})}}),
                   "it holds another zip, which this check does not open"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
