// SPDX-License-Identifier: MIT
// The application title from the executable's path.
#include <gtest/gtest.h>

#include "forms/ApplicationTitle.h"
#include "forms/Peers.h"

namespace {

// Checks ApplicationTitle against a table of paths: the title is the part after the last
// separator, cut at its first dot, with its first character kept and the rest lowered by the
// function passed in.
struct TitleCase {
  const char* name;
  std::u16string path;
  // Only this character splits the path, so under '/' a backslash stays in the title.
  char16_t separator;
  std::u16string title;
};

// For /opt/TOLVANE.Final the name is TOLVANE.Final, the dot cuts it to TOLVANE, and lowering all
// but the T gives Tolvane. A name that begins with a dot has nothing before it, hence the empty
// title.
const TitleCase kTitleCases[] = {
    {"Plain", u"/usr/bin/Tolvane", u'/', u"Tolvane"},
    {"WindowsPath", u"C:\\Games\\Tolvane.exe", u'\\', u"Tolvane"},
    {"SeveralDotsKeepWhatIsBeforeTheFirst", u"C:\\Games\\Tolvane.Final.v2.exe", u'\\', u"Tolvane"},
    {"AllCapitalsGiveFirstCapitalRestLower", u"/opt/TOLVANE.Final", u'/', u"Tolvane"},
    {"FirstCharacterIsNotChanged", u"/opt/tOLVANE", u'/', u"tolvane"},
    {"NoDot", u"/opt/games/Quiz", u'/', u"Quiz"},
    {"DotsInDirectoriesDoNotCount", u"/home/me.d/v1.2/Tolvane", u'/', u"Tolvane"},
    {"OtherSeparatorIsPartOfTheName", u"/tmp/a\\TOLVANE", u'/', u"a\\tolvane"},
    {"NonAsciiLetters", u"/srv/\u00C9COLE.bin", u'/', u"\u00C9cole"},
    {"LeadingDotGivesEmpty", u"/home/me/.Tolvane", u'/', u""},
    {"LongPathIsNotTruncated", u"/" + std::u16string(400, u'd') + u"/TOLVANE.Final", u'/',
     u"Tolvane"},
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class Title : public testing::TestWithParam<TitleCase> {};

TEST_P(Title, FollowsTheRule) {
  EXPECT_EQ(ApplicationTitle(GetParam().path, GetParam().separator, backend::LowerCase),
            GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(ApplicationTitle, Title, testing::ValuesIn(kTitleCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
