/*
 * Tests how the module reaches the services of its host: through getters that keep what they found
 * in a cell, through the log and trace, and through the exported start and stop calls. Most tests
 * set up a TestHost, change what it offers or make it fail, and compare the log, the trace or the
 * returned value. The main frame tests also cover calls from another thread and the lookup of the
 * sub-application.
 */
#include "host/f_BusinessIntf.h"
#include "host/f_DebugIntf.h"
#include "host/f_MainFrameIntf.h"
#include "host/f_ServiceIntf.h"
#include "tests/support/TestHost.h"

#include <thread>

namespace {

// Gives the message of the exception that the call throws, or an empty string if it throws none.
QString FailureOf(const std::function<void()>& call)
try {
    call();
    return {};
} catch (...) {
    return CurrentExceptionMessage();
}

TEST(Getters, AskTheFactoryOnlyWhileTheirCellIsEmpty)
{
    TestHost host;
    int requests = 0;
    host.services->OnRequest = [&] { ++requests; };
    const Ref<IMenuManager> first = GetMenuManager();
    EXPECT_EQ(GetMenuManager(), first);
    EXPECT_EQ(requests, 1);

    // An emptied cell makes the getter ask again, and the factory answers with the object it
    // already has. Requests rise from 1 to 2, but the pointer stays the same.
    GetMenuManager.Cell = nullptr;
    EXPECT_EQ(GetMenuManager(), first);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(host.services->GetService(IMenuManager::IID), first); // made once, then found

    host.services->Set<IMenuManager>(nullptr); // the host clears the cell that it was told of
    EXPECT_FALSE(GetMenuManager());
}

TEST(Getters, LogOrThrowWhenTheHostFails)
{
    TestHost host;
    // The same lack is treated in two ways: the first two getters log it and return nothing, while
    // the code dictionary getter throws.
    host.services->Set<ICZYManager>(nullptr);
    host.services->Set<IPLDRService>(nullptr);
    host.services->Set<ICodeDictManager>(nullptr);
    EXPECT_FALSE(GetCZYManager());
    EXPECT_FALSE(GetPLDRManager());
    EXPECT_EQ(FailureOf(GetZZLXCodeDict), "创建编码字典访问接口失败！");

    // Registers an object under the IID of an interface that it does not offer. The getter must
    // treat that like a missing service.
    host.services->RegisterService(IDLBManager::IID, host.services->Get<IMenuManager>());
    EXPECT_FALSE(GetDLBManager());
    // Now the request itself throws. GetTavikManager logs the message and returns nothing, while
    // GetSBInfo lets the exception through to its caller.
    host.services->OnRequest = [] { throw std::runtime_error("down"); };
    EXPECT_FALSE(GetTavikManager());
    EXPECT_EQ(FailureOf(GetSBInfo), "down");
    EXPECT_EQ(host.log,
              (QStringList{"[ICZYManager]创建操作员信息管理单元出错。", "[IPLDRService]创建批量导入接口失败！",
                           "[DLBManager]创建代理版管理接口失败！", "[TavikManager]down"}));
}

TEST(Getters, HoldNothingOnceTheModuleStops)
{
    TestHost host;
    {
        // The end of this block stops the module and empties the cells, although the host is still
        // there. Later calls find nothing and must not write to the log either.
        const TLibraryLifetime module;
        ASSERT_TRUE(GetDLBManager() && GetRDCJManager() && GetGlobalAccess());
    }
    EXPECT_FALSE(GetDLBManager() || GetRDCJManager() || GetServiceRegistry() || GetNewErrorInfo());
    EXPECT_EQ(FailureOf(GetUIService), "创建全局访问接口失败！");
    EXPECT_EQ(host.log, QStringList());
}

TEST(Bootstrap, KeepsTheRegistryButMakesNewErrorInfos)
{
    TestHost host;
    EXPECT_EQ(GetServiceRegistry(), GetServiceRegistry());
    EXPECT_NE(GetNewErrorInfo(), GetNewErrorInfo());
}

TEST(Log, WritesErrorsAlwaysAndTracesOnRequest)
{
    TestHost host;
    // Traced catches the exception, logs it under the name "A.B" and returns the fallback value
    // -1.
    const auto fail = [] { return Traced("A.B", -1, []() -> int { throw Exception("𠮷"); }); };
    EXPECT_EQ(fail(), -1);
    EXPECT_EQ(host.trace, QStringList());
    host.settings.trace = true;
    fail();
    LogError("错𠮷");
    // Only the second call is traced, but both have logged their error. LogError goes the narrow
    // way, where the character outside the code page turns into a question mark.
    EXPECT_EQ(host.trace, (QStringList{"> A.B", "< A.B"}));
    EXPECT_EQ(host.log, (QStringList{"[A.B]𠮷", "[A.B]𠮷", "narrow 错?"}));
}

TEST(Log, EachEntryPointStartsTheDebugger)
{
    const struct {
        const refhost::ScreenEntry& screen;
        QStringList opening;
    } cases[] = {
        {refhost::DeclareScreen, {"start", "> ShowDeclareAndFeedback", "code declare"}},
        {refhost::CorrectScreen, {"start", "> ShowCorrectDeclare", "code correct"}},
        {refhost::BatchScreen, {"start", "> ShowTaxBatchProcess"}}, // it keeps the function code for its form
    };
    TestHost host;
    host.settings.trace = true;
    for (const auto& [screen, opening] : cases) {
        host.trace.clear();
        ASSERT_TRUE(host.Open(screen));
        // Only the opening lines are compared, since the screen goes on tracing while it loads.
        EXPECT_EQ(host.trace.mid(0, opening.size()), opening) << screen.id;
    }
}

TEST(ServiceExports, ReadTheLibraryPathAndSurviveAFailingHook)
{
    const TLibraryLifetime module;
    // The value runs from the first "SERVICEDLL=" to the next semicolon, even if it is empty or
    // the key ends a longer name; case matters. The folder keeps its last separator, which may be
    // a backslash, a slash or a colon, so "C:y" gives "C:".
    const struct {
        const char* params;
        const char* path;
        const char* folder;
    } cases[] = {
        {R"(A=1;SERVICEDLL=C:\x\svc.dll;B=2)", R"(C:\x\svc.dll)", R"(C:\x\)"},
        {"XSERVICEDLL=/opt/誠.so", "/opt/誠.so", "/opt/"},
        {"SERVICEDLL=C:y", "C:y", "C:"},
        {"SERVICEDLL=;SERVICEDLL=x", "", ""},
        {"servicedll=x", "", ""},
    };
    for (const auto& [params, path, folder] : cases) {
        ServicesInit_50F165E61988(params);
        EXPECT_EQ(ServiceState().ServiceDllPath, path);
        EXPECT_EQ(ServiceState().ServiceDllDir, folder);
    }

    QString order;
    // Initialisation runs the list forwards and adds "ab"; the final call runs it backwards and
    // adds "ba". The null entry and the one that throws must not stop the others.
    ServiceState().ServiceInitProcs = ServiceState().ServiceFinalProcs = {
        [&] { order += 'a'; }, nullptr, [] { throw Exception("x"); }, [&] { order += 'b'; }};
    ServicesInit_50F165E61988("");
    ServicesFinal_50F165E61988();
    EXPECT_EQ(order, "abba");
}

TEST(MainFrame, RunsAProcedureOnTheMainThread)
{
    // The result -2 would show that the procedure ran on the wrong thread.
    constexpr TMainThreadProc procedure = [](void* data) { return OnMainThread() ? *static_cast<int*>(data) : -2; };
    int value = 42;
    // With no host there is no main frame to run it, and the call gives -1.
    EXPECT_EQ(RunInMainThread(procedure, &value), -1);

    TestHost host;
    host.mainFrame = 0; // leaves the search by class
    std::atomic<int> result = 0;
    const std::jthread caller([&] { result = RunInMainThread(procedure, &value); });
    // The wait must process events, because the other thread's call is carried out by this one. A
    // result of 0 means that it has not come back yet.
    ASSERT_TRUE(WaitFor([&] { return result != 0; }));
    EXPECT_EQ(result, 42);
}

TEST(MainFrame, KnowsTheSubApplicationOnlyByItsCode)
{
    TestHost host;
    host.subApp.Value = 7;
    // The sub-application is recognised by the file name of the running program.
    host.subAppFile = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(GetModuleSubAppCode().ToString(), "IIT");
    EXPECT_EQ(GetModuleSubAppValue(), 7);
    // The value 7 is still set, but without a code it no longer counts, and the path is empty too.
    host.subApp.CodeLength = 0;
    EXPECT_EQ(GetModuleSubAppValue(), 0);
    EXPECT_TRUE(GetModuleSubAppPath().IsEmpty());
}

} // namespace
