#include <gtest/gtest.h>

#include "services/nsdk_manager.h"
#include "support/test_world.h"

namespace cf {
namespace {

class Base64EncodeTest : public test::WorldTest {};

TEST_F(Base64EncodeTest, EncodesTheUtf8BytesWithPadding) {
    struct Case {
        std::string text, encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {"你好", "5L2g5aW9"},
        {"加载中...", "5Yqg6L295LitLi4u"},
        {std::string("a\0b", 3), "YQBi"},
        {"\xf0\x9f\x8d\xac", "8J+NrA=="},  // four bytes, the highest plane in use
        {"~~~", "fn5+"},
        {"\x7f\xc2\x80?", "f8KAPw=="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NSdkManager::Base64Encode(c.text), c.encoded) << c.text;
    EXPECT_EQ(NSdkManager::Base64Encode("foo", "utf-8"), "Zm9v");
}

TEST_F(Base64EncodeTest, TextThatIsNotValidComesBackUnchanged) {
    const std::string cases[] = {
        "\xff",                 // never a UTF-8 byte
        "ab\x80",               // a continuation byte alone
        "\xe4\xbd",             // cut short
        "\xc0\xaf",             // an overlong '/'
        "\xed\xa0\x80",         // a surrogate
        "\xf4\x90\x80\x80",     // above U+10FFFF
        "ok \xe4\xbd\xa0\xe5",  // valid, then cut short
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(NSdkManager::Base64Encode(text), text);
        EXPECT_TRUE(world().log().Contains("is not UTF-8", LogLevel::Warning));
    }
    EXPECT_EQ(NSdkManager::Base64Encode("foo", "Shift_JIS"), "foo");
}

}  // namespace
}  // namespace cf
