// String functions on UTF-16 units, with Chinese text, and the Chinese code page.
#include "runtime/functions.h"
#include "runtime_test_util.h"

using namespace runtime;

namespace {
// Turns a UTF-8 literal into UTF-16, where each Chinese character used here is one unit, so
// positions count characters and not bytes.
QString u(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// Positions start at 1: 中 is 1, "abc" is 3 to 5, 商 is 6 and 品 is 7. A length beyond the end is cut
// short, and a start beyond it gives empty text; only a start below 1 or a negative length raises
// 5.
TEST(Strings, LeftMidRightOnChineseText) {
    const QString s = u("中文abc商品");
    EXPECT_EQ(Len(s), 7);
    EXPECT_EQ(Left(s, 2), u("中文"));
    EXPECT_EQ(Left(s, 99), s);
    EXPECT_EQ(Left(s, 0), "");
    EXPECT_EQ(Right(s, 2), u("商品"));
    EXPECT_EQ(Mid(s, 3, 3), "abc");
    EXPECT_EQ(Mid(s, 6), u("商品"));
    EXPECT_EQ(Mid(s, 7, 5), u("品"));
    EXPECT_EQ(Mid(s, 8), "");
    EXPECT_EQ(Mid(s, 10, 2), "");
    EXPECT_EQ(Mid(s, 1, 0), "");
    EXPECT_RUNTIME_ERROR(5, Mid(s, 0));
    EXPECT_RUNTIME_ERROR(5, Mid(s, 1, -1));
    EXPECT_RUNTIME_ERROR(5, Left(s, -1));
    EXPECT_RUNTIME_ERROR(5, Right(s, -1));
}

// Positions count from 1, and 0 means not found; 商 stands at 6 and 8. In InStrRev the start limits
// where a match may end: 商品 at 8 ends at 9, so a start of 8 gives 6.
TEST(Strings, InStrAndInStrRev) {
    const QString s = u("中文abc商品商品");
    const struct {
        int result, expected;
        const char* what;
    } cases[] = {
        {InStr(s, u("商")), 6, "first"},
        {InStr(7, s, u("商")), 8, "from a start"},
        {InStr(9, s, u("商")), 0, "past the last"},
        {InStr(s, u("货")), 0, "absent"},
        {InStr(s, ""), 1, "empty sought"},
        {InStr(4, s, ""), 4, "empty sought with a start"},
        {InStr(99, s, ""), 0, "start past the end"},
        {InStr("", "a"), 0, "empty searched"},
        {InStr(1, "ABC", "b", vbTextCompare), 2, "text compare"},
        {InStr(1, "ABC", "b"), 0, "binary compare"},
        {InStrRev(s, u("商品")), 8, "last"},
        {InStrRev(s, u("商品"), 8), 6, "must end within start"},
        {InStrRev("a,b,c", ","), 4, "comma"},
        {InStrRev("abcabc", "bc", 5), 2, "partial overlap"},
        {InStrRev("abc", "x"), 0, "absent"},
        {InStrRev("abc", "", 2), 2, "empty sought"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_RUNTIME_ERROR(5, InStr(0, s, "a"));
    EXPECT_RUNTIME_ERROR(5, InStrRev(s, "a", 0));
}

TEST(Strings, TrimRemovesBlanksOnly) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    // A tab is not a blank, and it also stops the trimming of what lies behind it.
    EXPECT_EQ(Trim(" \ta\t "), "\ta\t");
    EXPECT_EQ(Trim(u("\u3000商品 ")), u("\u3000商品"));  // the ideographic space stays
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(Trim("   "), "");
}

TEST(Strings, ReplaceSplitJoin) {
    EXPECT_EQ(Replace("a-b-c", "-", "+"), "a+b+c");
    // Starting at 3 drops "a-", and only "b-c" is searched and returned.
    EXPECT_EQ(Replace("a-b-c", "-", "+", 3), "b+c");  // the result starts at `start`
    // The last number caps the replacements at 2; -1, as in the next line, sets no cap.
    EXPECT_EQ(Replace("aaa", "a", "b", 1, 2), "bba");
    EXPECT_EQ(Replace("aAa", "a", "x", 1, -1, vbTextCompare), "xxx");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace(u("商品'名'"), "'", "''"), u("商品''名''"));
    EXPECT_EQ(Split("a,b,,c", ","), QStringList({"a", "b", "", "c"}));
    // Empty text gives no parts at all, not one empty part.
    EXPECT_EQ(Split("", ","), QStringList());
    // With a limit of 2 the last part keeps the rest unsplit, separators included.
    EXPECT_EQ(Split("a b c", " ", 2), QStringList({"a", "b c"}));
    EXPECT_EQ(Split("abc", ""), QStringList({"abc"}));
    EXPECT_EQ(Split("aXbxc", "x", -1, vbTextCompare), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Split(" a", " "), QStringList({"", "a"}));
    EXPECT_EQ(Join({"a", "b"}, ";"), "a;b");
    EXPECT_EQ(Join({"a", "b"}), "a b");
}

TEST(Strings, MakersAndCase) {
    EXPECT_EQ(Space(3), "   ");
    // Only the first character of the text is repeated, so an empty text raises 5 below. A number
    // is taken as a character code, 42 being "*".
    EXPECT_EQ(String(3, "ab"), "aaa");
    EXPECT_EQ(String(2, 42), "**");
    EXPECT_EQ(String(2, u("中")), u("中中"));
    EXPECT_RUNTIME_ERROR(5, String(2, ""));
    EXPECT_RUNTIME_ERROR(5, Space(-1));
    EXPECT_EQ(UCase(u("abc商品")), u("ABC商品"));
    EXPECT_EQ(LCase("ABC"), "abc");
    EXPECT_EQ(StrReverse("abc"), "cba");
    EXPECT_EQ(StrComp("a", "b"), -1);
    EXPECT_EQ(StrComp("B", "b"), -1);
    EXPECT_EQ(StrComp("B", "b", vbTextCompare), 0);
    EXPECT_EQ(StrConv("hello wORLD", vbProperCase), "Hello World");
    EXPECT_EQ(StrConv("ab 1", vbWide), u("ａｂ\u3000１"));
    EXPECT_EQ(StrConv(u("ａｂ\u3000１"), vbNarrow), "ab 1");
    EXPECT_EQ(StrConv("ab", vbUpperCase | vbWide), u("ＡＢ"));
}

TEST(Strings, CharacterCodesInTheChineseCodePage) {
    EXPECT_EQ(Asc("A"), 65);
    EXPECT_EQ(Asc("ABC"), 65);
    EXPECT_EQ(Asc(u("中")), -10544);  // 0xD6D0 as a signed 16-bit number
    EXPECT_EQ(Chr(-10544), u("中"));
    // The code is accepted unsigned as well as signed: 0xD6D0 is 54992, and 54992 - 65536 is
    // -10544.
    EXPECT_EQ(Chr(0xD6D0), u("中"));
    EXPECT_EQ(Chr(65), "A");
    EXPECT_EQ(Chr(13) + Chr(10), "\r\n");
    // Code 0 gives a text of one unit, not an empty text.
    EXPECT_EQ(Chr(0).size(), 1);
    EXPECT_EQ(AscW(u("中")), 20013);
    EXPECT_EQ(AscW(u("高")), 0x9AD8 - 65536);  // signed, as the runtime returns it
    EXPECT_EQ(ChrW(20013), u("中"));
    EXPECT_EQ(ChrW(-25896), u("高"));
    EXPECT_RUNTIME_ERROR(5, Asc(""));
    EXPECT_RUNTIME_ERROR(5, Chr(70000));
    // The literal is split because "\xD0a" would be read as one longer hex escape.
    EXPECT_EQ(toAnsi(u("中a")), QByteArray("\xD6\xD0" "a"));
    EXPECT_EQ(fromAnsi(QByteArray("\xC9\xCC\xC6\xB7")), u("商品"));
    // Chinese characters take two bytes each and ASCII one: 2 * 2 + 2 is 6.
    EXPECT_EQ(ansiLength(u("商品ab")), 6);
    EXPECT_EQ(ansiLength(u("——")), 4);
}
