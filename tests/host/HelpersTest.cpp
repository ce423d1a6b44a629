/*
 * Tests the lookup of a value in a parameter string and the display of result texts, using a
 * TestHost that records what would be shown.
 */
#include "host/f_CommonIntf.h"
#include "refhost/objects/ErrorInfo.h"
#include "tests/support/TestHost.h"

namespace {

TEST(ParamValue, IsTheFirstThatIsNotEmpty)
{
    // The key is matched as a whole name, without regard to case but with its spaces. Empty values
    // are passed over, so the fourth case gives "two". In a value, &eq% becomes = and &lim%
    // becomes a semicolon.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"keyvalue=one", "one"},
        {"a=1;KeyValue=one;", "one"},
        {"KeyValue=;KeyValue=two;KeyValue=three", "two"},
        {"KeyValue=a&eq%b&lim%c", "a=b;c"},
        {"KeyValue=x=y", "x=y"},
        {"KeyValue; KeyValue =x;MyKeyValue=y", ""},
    };
    for (const auto& [params, value] : cases)
        EXPECT_EQ(GetParamValue(params, "KeyValue"), value) << params;
}

TEST(ResultInfo, FileIsShownThenDeletedAndNothingShowsNothing)
{
    TestHost host;
    const Ref<IErrorInfo> file = host.ResultFile({"甲", "乙"});
    ShowResultInfo("标题", file);
    ShowResultInfo("标题", Make<refhost::ErrorInfo>("", RESULTKIND_FILE));
    ShowResultInfo("标题", Make<refhost::ErrorInfo>(""));
    ShowResultInfo("标题", Make<refhost::ErrorInfo>("丙"));

    // Four calls leave one result window and one plain message.
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_EQ(host.results[0].text, "甲\r\n乙\r\n");
    EXPECT_EQ(host.results[0].buttons, "保存;关闭");
    EXPECT_FALSE(QFile::exists(file->GetText()));
    EXPECT_EQ(host.messages, QStringList{"丙"});
}

} // namespace
