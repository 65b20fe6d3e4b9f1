// SPDX-License-Identifier: MIT
// Windows only: the case mapping through the real LCMapStringW, and the error
// it raises when the system refuses.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "answer/AnswerCheck.h"
#include "answer/LocaleCaseMapping.h"
#include "answer/OsError.h"
#include "basics/Utf8.h"

namespace {

// Map is given a bare pointer and no capacity, so the output must already be as long as the text;
// the mapping has to be one unit for one unit.
Text MapWith(const CaseMapping& mapping, TextView text, LetterCase letterCase) {
  Text out(text.size(), u'\0');
  mapping.Map(text, letterCase, out.data());
  return out;
}

TEST(LocaleCaseMapping, MapsHexLettersBothWaysAndLeavesDigits) {
  const LocaleCaseMapping mapping(StartupLocale());
  EXPECT_EQ(MapWith(mapping, u"0123456789abcdef", LetterCase::Upper), u"0123456789ABCDEF");
  EXPECT_EQ(MapWith(mapping, u"0123456789ABCDEF", LetterCase::Lower), u"0123456789abcdef");
  EXPECT_EQ(MapWith(SystemCaseMapping(), u"9a0F", LetterCase::Upper), u"9A0F");
}

TEST(LocaleCaseMapping, StartupLocaleIsTheThreadLocale) {
  EXPECT_EQ(StartupLocale(), GetThreadLocale());
}

TEST(LocaleCaseMapping, RefusalRaisesTheSystemsCodeAndMessage) {
  const LocaleCaseMapping bogus(0x7FFF1234);  // no such locale
  try {
    // The result is dropped: the call is made only for the exception.
    MapWith(bogus, u"abc", LetterCase::Upper);
    FAIL() << "expected an OsError";
  } catch (const OsError& error) {
    EXPECT_EQ(error.Code(), static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
    wchar_t buffer[512] = {};
    // The expected words are asked of the system, because they depend on its language and can't be
    // written into the test.
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   ERROR_INVALID_PARAMETER, 0, buffer, 512, nullptr);
    Text description(reinterpret_cast<const char16_t*>(buffer));
    // System messages end in a line break, which the exception's text is expected to leave out.
    while (!description.empty() && (description.back() == u'\n' || description.back() == u'\r')) {
      description.pop_back();
    }
    // With an empty description the comparison below would test the prefix alone.
    ASSERT_FALSE(description.empty());
    EXPECT_EQ(std::string(error.what()), "System Error.  Code: 87.\n" + EncodeUtf8(description));
  }
}

TEST(LocaleCaseMapping, TheCheckPassesTheRefusalOn) {
  const LocaleCaseMapping bogus(0x7FFF1234);
  CaseMappingOverride override(bogus);
  EXPECT_THROW(AnswerMatches(u"Tolvane-Demo-15"), OsError);
  // The override is still active here, but five units fail the length gate before any mapping.
  EXPECT_FALSE(AnswerMatches(u"short"));
}

}  // namespace
